// The options sheet's animation page: the speed level of the run's animation, the frame
// time of each level, an optional fixed feed the animation runs at and whether a run draws at
// all. The frame hands its values to the engine after OK, moves its speed slider to the
// level and keeps the display lock itself.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "gui_types.h"
#include "property_sheet.h"

constexpr UINT IDD_OPTIONS_ANIMATION = 336;

class CAnimSetting : public TxDynamic<CAnimSetting, CTxPropertyPage, "CAnimSetting"> {
public:
    static constexpr UINT kSpeed = 1161, kFirstStep = 1022, kFixedFeedOn = 1164, kFixedFeed = 1027,
                          kDisplayLock = 1275;
    static constexpr int kLevels = 5;

    CAnimSetting();

    // Kind 6 of the engine's settings.
    void LoadParams(const tagGUIPackParams& block);
    void SaveParams(tagGUIPackParams& block) const;

    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    // A value the user typed that is not above zero, or that breaks the levels' ascending
    // order, is refused with its text and the page stays open.
    BOOL WriteValues() override;
    void FormClicked(UINT id) override;
    // A finished edit is checked at once: a value not above zero or out of the levels' order
    // is refused and replaced by its neighbour's, the user sent back into the field.
    void FormCommitted(UINT id) override;
    void FormTyped(UINT id, const std::wstring& text) override;

    // Whether OK wrote the page (the user changed it).
    bool Written() const { return m_bWritten; }
    int Speed() const { return m_nSpeed; }

private:
    // The text id of what is wrong with edit index (0-4 a level, 5 the fixed feed); 0 when
    // nothing is.
    UINT Refusal(size_t index, const std::array<double, kLevels + 1>& values) const;
    // The edit's index (0-4 a level, 5 the fixed feed); none for another control.
    static std::optional<size_t> EditIndex(UINT id);
    // The values the edits show now (a text that is no number counts as 0).
    std::array<double, kLevels + 1> ShownValues();

    std::array<double, kLevels> m_steps{};
    double m_dFixedFeed = 0.0;
    bool m_bFixedFeed = false;
    bool m_bDisplayLock = false; // the frame's, not the engine's: flags[1]
    int m_nSpeed = 0;
    bool m_bWritten = false;
    // The edits' texts as shown and as loaded: an edit the user left alone is not checked.
    std::array<std::wstring, kLevels + 1> m_texts, m_loadedTexts;
    // Edits typed into since their last check: leaving an edit the user did not change
    // (the focus passing through it) checks nothing.
    std::array<bool, kLevels + 1> m_typed{};
};
