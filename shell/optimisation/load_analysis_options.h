// The cutting load analysis's options: the feed limits and steps it optimises feeds with and
// the file the optimised NC program goes to, either a bare name written beside the NC
// program or a full path. The values live in the engine; OK hands them over, Cancel leaves
// them.
#pragma once
#include <string>

#include "form_dialog.h"

class CLoadAnalysisOpt : public TxDynamic<CLoadAnalysisOpt, CTxFormDialog, "CLoadAnalysisOpt"> {
public:
    static constexpr UINT IDD = 583;
    static constexpr UINT kMaximumFeed = 2031, kMinimumFeed = 2032, kFeedStep = 2036, kFeedStepPerTurn = 2037,
                          kFile = 2039, kNameOnly = 2040, kBrowse = 1475;
    // The file proposed when the engine has none.
    static constexpr const wchar_t* kDefaultFile = L"TAPEOUT.nc";

    explicit CLoadAnalysisOpt(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    void FormClicked(UINT id) override;
    void OnButton(UINT id) override;
    void OnOK() override;

private:
    // The file as a bare name, or as a path in the folder of the engine's NC program.
    void ShowNameOnly();

    std::wstring m_strNumbers[4];
    std::wstring m_strFile;
    bool m_bNameOnly = false;
};
