// The folder chooser: title and start folder cut to 259 characters, the answer taken from the
// back-end or the headless responder.
#include "folder_dialog.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "string_table.h"
#include "plat_text.h"

namespace {

constexpr size_t kMostChars = 259;

// The error_code overload reports a missing or unreadable path as false where the other overload
// would throw.
bool isFolder(const std::wstring& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(platToUtf8(path), error);
}

} // namespace

CTxFolderDialog::CTxFolderDialog(CWnd* owner, UINT titleId, std::wstring initialFolder, UINT flags)
    : TxDynamic(kTxFolderDialogTemplate, owner), m_nTitleId(titleId),
      m_strInitialFolder(initialFolder.substr(0, kMostChars)), m_nFlags(flags)
{
}

INT_PTR CTxFolderDialog::DoModal()
{
    // Emptied first, so a folder left by an earlier run cannot pass for the answer to this one.
    m_strFolder.clear();
    const INT_PTR shown = CDialogEx::DoModal();
    // OK counts only with an existing folder; otherwise the caller gets IDCANCEL and an empty
    // m_strFolder.
    if (shown == IDOK && isFolder(m_strFolder))
        return IDOK;
    m_strFolder.clear();
    return IDCANCEL;
}

std::wstring CTxFolderDialog::Title() const
{
    std::wstring title;
    // Title id 0 gives an empty title.
    if (m_nTitleId)
        AfxLoadString(m_nTitleId, title);
    return title.substr(0, kMostChars);
}

std::wstring CTxFolderDialog::StartFolder() const { return isFolder(m_strInitialFolder) ? m_strInitialFolder : std::wstring(); }
