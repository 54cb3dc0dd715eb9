// The folder chooser: the caller fills the record (owner, title string, folder to start at,
// browse flags) and DoModal lets the user choose a folder. DoModal goes to the back-end like
// every dialog: headless a responder keyed by kTxFolderDialogTemplate fills m_strFolder, a
// GUI back-end shows its own folder chooser. Only an existing folder counts as chosen.
#pragma once
#include <string>

#include "modal_host.h"

constexpr UINT kTxFolderDialogTemplate = 0x7E01;
// Browse flags: folders of the file system only, the chooser's newer look.
constexpr UINT BIF_RETURNONLYFSDIRS = 0x1;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x40;

class CTxFolderDialog : public TxDynamic<CTxFolderDialog, CDialogEx, "CTxFolderDialog"> {
public:
    CTxFolderDialog() : TxDynamic(kTxFolderDialogTemplate) {}
    CTxFolderDialog(CWnd* owner, UINT titleId, std::wstring initialFolder, UINT flags = BIF_RETURNONLYFSDIRS);

    // IDOK (1) with m_strFolder set when a folder was chosen; IDCANCEL (2) with it empty
    // otherwise, also when the choice names no existing folder.
    INT_PTR DoModal() override;
    // The title's text, at most 259 characters.
    std::wstring Title() const;
    // The folder to start at; empty when it does not exist (the chooser's own default).
    std::wstring StartFolder() const;

    UINT m_nTitleId = 0;
    std::wstring m_strInitialFolder;
    UINT m_nFlags = BIF_RETURNONLYFSDIRS;
    std::wstring m_strFolder;
};
