// The window's debug settings: recording the address words the block parser reads, and
// writing what it recorded as three word lists into the project's folder.
#pragma once
#include <string>

#include "form_dialog.h"

class CDebugSettingsDlg : public TxDynamic<CDebugSettingsDlg, CTxFormDialog, "CDebugSettingsDlg"> {
public:
    static constexpr UINT IDD = 9470;
    static constexpr UINT kExplanation = 2791, kRecordWords = 2792, kWriteLists = 2793, kWritten = 2794;

    // projectFile: the project loaded now, empty when none; the lists go into its folder.
    explicit CDebugSettingsDlg(std::wstring projectFile, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnButton(UINT id) override;
    void DoDataExchange(TxFormExchange& exchange) override;

    // The three lists written from what the runs since the last reset recorded: where they
    // went, or why nothing was written, in words.
    std::wstring WriteWordLists() const;

    bool m_bRecordWords = false;

private:
    std::wstring m_strProjectFile;
};
