// The library page: the mode and the location shown and taken back; the per-user folder is
// stored as no location at all, so that the library follows the user's folder.
#include "options/options_library_page.h"

#include "settings/env_file.h"
#include "settings/option_record.h"
#include "filedlg/tx_file_dialog.h"
#include "folder_dialog.h"
#include "string_table.h"

namespace {

constexpr UINT kTextPage = 20139, kTextHeading = 28502, kTextFolder = 20633, kTextFolderTitle = 28500,
               kTextFile = 28501;
constexpr int kLibraryFileKind = 30;

using P = CLibrarySetting;
#include "options/options_library_page.txres.inc"

std::wstring withSlash(std::wstring folder)
{
    if (folder.empty() || folder.back() != L'/')
        folder += L'/';
    return folder;
}

} // namespace

CLibrarySetting::CLibrarySetting(std::wstring userFolder)
    : TxDynamic(IDD_OPTIONS_LIBRARY), m_strUserFolder(std::move(userFolder))
{
}

BOOL CLibrarySetting::OnInitDialog()
{
    CTxPropertyPage::OnInitDialog();
    const TxOptionRecord& o = Options();
    const bool folderMode = o.workJigLibraryMachine != 0;
    Control(kFolderMode).checked = folderMode;
    Control(kFileMode).checked = !folderMode;
    if (folderMode) {
        Control(kFolder).text = o.workJigLibraryPath.empty() ? m_strUserFolder : o.workJigLibraryPath;
    } else {
        Control(kFile).text = o.workJigLibraryPath;
        Control(kFolder).text = m_strUserFolder;
    }
    OnModeChange();
    return TRUE;
}

void CLibrarySetting::OnModeChange()
{
    const bool folderMode = Control(kFolderMode).checked;
    Control(kFolderLabel).enabled = folderMode;
    Control(kFolder).enabled = folderMode;
    Control(kTextFile).enabled = !folderMode;
    Control(kFile).enabled = !folderMode;
    Control(kNewFile).enabled = !folderMode;
}

void CLibrarySetting::FormClicked(UINT id)
{
    // the page sees the click first: it marks the page changed only while the clicked radio
    // button is still off
    CTxPropertyPage::FormClicked(id);
    if (id == kFolderMode || id == kFileMode) {
        // the form leaves radio groups to the page; a button that took no click stays off
        if (Control(id).checked) {
            Control(kFolderMode).checked = id == kFolderMode;
            Control(kFileMode).checked = id == kFileMode;
        }
        OnModeChange();
        return;
    }
    if (id == kNewFile)
        OnNewFile();
}

void CLibrarySetting::OnBrowse(UINT id)
{
    if (id == kFolder)
        OnBrowseFolder();
    else if (id == kFile)
        OnOpenFile();
}

void CLibrarySetting::OnBrowseFolder()
{
    CTxFolderDialog chooser(this, kTextFolderTitle, Control(kFolder).text, BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE);
    if (chooser.DoModal() == IDOK) {
        Control(kFolder).text = chooser.m_strFolder;
        SetModified();
    }
}

void CLibrarySetting::OnOpenFile()
{
    CTxFileDialog chooser(TRUE, this, kLibraryFileKind, 0, FALSE, -1);
    if (!Control(kFile).text.empty())
        chooser.SetInitialPath(Control(kFile).text.c_str());
    if (chooser.DoModal() == IDOK) {
        Control(kFile).text = chooser.GetPathName();
        SetModified();
    }
}

void CLibrarySetting::OnNewFile()
{
    CTxFileDialog chooser(FALSE, this, kLibraryFileKind, 0, FALSE, -1);
    if (chooser.DoModal() == IDOK) {
        Control(kFile).text = chooser.GetPathName();
        SetModified();
    }
}

BOOL CLibrarySetting::WriteValues()
{
    TxOptionRecord& o = Options();
    if (Control(kFolderMode).checked) {
        o.workJigLibraryMachine = 1;
        // an empty field is the per-user folder as well
        const std::wstring& typed = Control(kFolder).text;
        const std::wstring folder = typed.empty() ? std::wstring() : withSlash(typed);
        o.workJigLibraryPath =
            folder.empty() || folder == withSlash(m_strUserFolder) ? std::wstring() : folder.substr(0, kLocationChars);
    } else {
        o.workJigLibraryMachine = 0;
        o.workJigLibraryPath = Control(kFile).text.substr(0, kLocationChars);
    }
    CEnvFile().SaveWorkJigLibrary();
    StoreActivePage();
    return TRUE;
}
