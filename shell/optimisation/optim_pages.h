// The feed optimisation sheet's main and feed pages. The main page: which optimisation
// runs (with an index head, or the tool lengths T, the Z moves, the feeds F and the holders
// H), how the optimised program is named and written, and the margins; the tile-stock
// editions show only the tool lengths, the tool margin and the verification run. The feed
// page: the feeds' mode (calculated, specified or an override) and the feed limits.
#pragma once
#include <functional>

#include "gui_types.h"
#include "property_sheet.h"
#include "toolparts/tool_select_holder.h"

constexpr UINT IDD_OPTIM_MAIN = 340, IDD_OPTIM_FEED = 341;
// Sent by the feed page to its sheet when the user chooses another feed mode (wParam: 0
// calculated, 1 specified, 2 override).
constexpr UINT UM_OPTIM_FEED_MODE = 11047;

class COptimMainSetting : public TxDynamic<COptimMainSetting, CTxPropertyPage, "COptimMainSetting"> {
public:
    static constexpr UINT kFmt = 1193, kIndexHead = 2230, kLengths = 1192, kZ = 1194, kFeeds = 1195, kHolders = 1196,
                          kTapeout = 1205, kProgramName = 1206, kDecimalPoint = 1207, kIncrements = 1208,
                          kNoMacros = 1197, kNoVerify = 2750, kEdgeMargin = 1022, kToolMargin = 1023, kZRetract = 1024;
    static constexpr int32_t kFmtBit = 0x1, kLengthsBit = 0x2, kZBit = 0x4, kFeedsBit = 0x8, kHoldersBit = 0x10,
                             kTapeoutBit = 0x20, kDecimalPointBit = 0x40, kNoMacrosBit = 0x80, kNoVerifyBit = 0x100;

    // tileStock: the short layout of the tile-stock editions.
    explicit COptimMainSetting(bool tileStock = false);

    // Kind 10 of the engine's settings.
    void LoadFromBlock(const tagGUIPackParams& block);
    void StoreToBlock(tagGUIPackParams& block) const;
    int32_t Flags() const { return m_nFlags; }
    // The switch word as the boxes show it (as loaded while the page was never shown).
    int32_t CurrentFlags();
    // The feed option off, its box cleared (the cutting load analysis was switched on).
    void ClearFeedOption();
    // Asked when the feed option is ticked: true when it may stay on (the analysis, if on,
    // was switched off).
    void SetFeedOptionCheck(std::function<bool()> check) { m_feedOptionCheck = std::move(check); }

    BOOL OnInitDialog() override;
    void FormClicked(UINT id) override;
    BOOL WriteValues() override;
    // The index head's browse: channel 0's index heads to choose from.
    void OnBrowse(UINT id) override;

private:
    void ShowFlags();
    void EnableByLengths();
    void EnableByFmt();
    void Collect();

    bool m_bTileStock;
    bool m_bCreated = false;
    int32_t m_nFlags = 0;
    int32_t m_nIndexHead = -1;
    double m_margins[3] = {};
    std::function<bool()> m_feedOptionCheck;
    // channel 0's index heads to choose from
    CToolSelectHolderBrowseEdit m_indexHeadEdit{kIndexHead, CToolSelectHolder::kMillAttachments | 0x2};
};

class COptimFeedSetting : public TxDynamic<COptimFeedSetting, CTxPropertyPage, "COptimFeedSetting"> {
public:
    static constexpr UINT kCalculated = 1210, kSpecified = 1211, kOverride = 1212, kMaximum = 1022, kMinimum = 1023,
                          kDefault = 1024, kPitch = 1025, kDistance = 1026, kWithoutCompensation = 1220,
                          kPicture = 1221;

    COptimFeedSetting();

    // Kind 11 of the engine's settings.
    void LoadFromBlock(const tagGUIPackParams& block);
    void StoreToBlock(tagGUIPackParams& block) const;

    BOOL OnInitDialog() override;
    void FormClicked(UINT id) override;
    BOOL WriteValues() override;

private:
    void EnableByMode();

    bool m_bCreated = false;
    int16_t m_nMode = 0;
    double m_values[5] = {};
    int16_t m_bWithoutCompensation = 0;
};
