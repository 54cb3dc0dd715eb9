// The add-ins page.
#include "options/options_addins_page.h"

#include "settings/env_file.h"
#include "app/txshell_app.h"
#include "folder_dialog.h"
#include "list_ctrl_ex.h"
#include "modal_host.h"
#include "string_table.h"

namespace {

// Lists the add-in libraries and edits copies of their entries, so a tick reaches the manager only
// in WriteValues. OnInitDialog takes the copies and the folder, OnCellInfo supplies the cells from
// them, and OnListClick ticks a row or selects it for the advanced button. WriteValues hands the
// ticks to the manager first and then saves folder and names through CEnvFile, which gets the
// names by asking the manager. With a null manager the list stays empty and nothing is saved.
constexpr UINT kTextPage = 658, kTextFolderTitle = 27004, kTextLibrary = 27005, kTextKind = 27006,
               kTextDescription = 27007, kTextFolder = 27008, kTextNote = 27009, kTextNextStart = 27010;
constexpr int kListWidth = 500, kListHeight = 180;
constexpr int kColumnCheck = 0, kColumnName = 1, kColumnKind = 2, kColumnDescription = 3;

using S = CAddInsSetting;

#include "options/options_addins_page.txres.inc"

// Without an application object the answer is yes. Otherwise bit 0 and the upper 16 bits of
// UiBusyFlags, the upper 16 bits of UiViewFlags and the batch mode must all be zero: a UiBusyFlags
// of 0x2 does not count as busy, 0x10000 does.
bool guiIdle()
{
    const auto* app = DynamicDownCast<CTxshellApp>(AfxGetApp());
    return !app || ((app->UiBusyFlags & 0x1) == 0 && (app->UiBusyFlags & 0xFFFF0000) == 0 &&
                    (app->UiViewFlags & 0xFFFF0000) == 0 && !app->m_dwBatchMode);
}

} // namespace

// The page keeps the pointer without owning it, so the manager must outlive the page.
CAddInsSetting::CAddInsSetting(CTxAddInManager* manager) : TxDynamic(IDD_OPTIONS_ADDINS), m_pManager(manager) {}

const TxMessageMap* CAddInsSetting::GetThisMessageMap()
{
    return msgmap::Chain<CAddInsSetting, CTxFormDialog>({
        msgmap::OnMessage<&CAddInsSetting::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CAddInsSetting::OnListClick>(UM_LIST_CLICK),
        msgmap::OnMessage<&CAddInsSetting::OnListDoubleClick>(UM_LIST_DBLCLK),
    });
}

BOOL CAddInsSetting::OnInitDialog()
{
    // Cleared first, so that a second call rebuilds the list instead of adding to it.
    m_entries.clear();
    m_strFolder.clear();
    if (m_pManager) {
        for (const CTxAddInData& e : m_pManager->entries)
            if (e.kind & kAddInKindMask)
                m_entries.push_back(e);
        m_strFolder = m_pManager->folder;
    }
    CTxListCtrlEx& list = List(kList);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.InsertColumn(kColumnCheck, L"", 20);
    list.InsertColumn(kColumnName, TxLoadString(kTextLibrary).c_str(), 120);
    list.InsertColumn(kColumnKind, TxLoadString(kTextKind).c_str(), 100);
    list.InsertColumn(kColumnDescription, TxLoadString(kTextDescription).c_str(), 250);
    list.SetClientSize(kListWidth, kListHeight);
    // Only the number of rows is set here; the contents are read from m_entries in OnCellInfo, so
    // the two must stay the same length.
    list.SetItemCountEx(static_cast<int>(m_entries.size()));
    m_nSelected = -1;
    Control(kAdvanced).enabled = false;
    return CTxPropertyPage::OnInitDialog();
}

void CAddInsSetting::DoDataExchange(TxFormExchange& exchange) { exchange.Text(kFolder, m_strFolder); }

LRESULT CAddInsSetting::OnCellInfo(WPARAM, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (!cell || cell->nItem < 0 || static_cast<size_t>(cell->nItem) >= m_entries.size())
        return 0;
    const CTxAddInData& e = m_entries[static_cast<size_t>(cell->nItem)];
    switch (cell->nSubItem) {
    case kColumnCheck:
        cell->bButton = TRUE;
        cell->nButtonState = e.enabled ? DFCS_CHECKED : 0;
        break;
    case kColumnName: cell->strText = e.name; break;
    case kColumnKind: cell->strText = e.label; break;
    case kColumnDescription:
        cell->strText = e.description;
        cell->strTip = e.description;
        break;
    default: break;
    }
    return 0;
}

// Ticking an entry unticks every other one that shares a kind bit with it: ticking kind 0x3 clears
// entries of kind 0x1 and 0x2 but not 0x4. Unticking touches no other entry, so a kind may end up
// with no library.
void CAddInsSetting::ToggleEntry(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_entries.size())
        return;
    CTxAddInData& e = m_entries[static_cast<size_t>(row)];
    e.enabled = e.enabled ? 0 : 1;
    if (e.enabled)
        for (CTxAddInData& other : m_entries)
            if (&other != &e && (other.kind & e.kind))
                other.enabled = 0; // one library per kind
    SetModified();
    List(kList).SetItemCountEx(static_cast<int>(m_entries.size()));
}

LRESULT CAddInsSetting::OnListClick(WPARAM, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    // A click off the rows drops the selection, and the advanced button goes with it, since it has
    // no row to act on.
    if (!click || click->nItem < 0) {
        m_nSelected = -1;
        Control(kAdvanced).enabled = false;
        return 0;
    }
    // A click in the check column but beside the box only selects the row.
    if (click->bOnButton && click->nSubItem == kColumnCheck)
        ToggleEntry(click->nItem);
    m_nSelected = click->nItem;
    Control(kAdvanced).enabled = true;
    return 0;
}

// Here the LPARAM is the row number itself, not a pointer to a structure as in the other two list
// handlers.
LRESULT CAddInsSetting::OnListDoubleClick(WPARAM, LPARAM row)
{
    if (m_pManager && guiIdle() && static_cast<int>(row) >= 0)
        m_pManager->ShowAdvanced(static_cast<int>(row));
    return 0;
}

void CAddInsSetting::OnButton(UINT id)
{
    if (id == kAdvanced && m_pManager && m_nSelected >= 0)
        m_pManager->ShowAdvanced(m_nSelected);
}

void CAddInsSetting::OnBrowse(UINT id)
{
    if (id != kFolder)
        return;
    // The chooser starts from what the edit shows now, which may be newer than m_strFolder.
    CTxFolderDialog chooser(this, kTextFolderTitle, Control(kFolder).text);
    if (chooser.DoModal() != IDOK || chooser.m_strFolder.empty())
        return;
    const auto warn = [](const std::wstring& why) { AfxMessageBox(why.c_str(), MB_ICONEXCLAMATION); };
    // a refused folder leaves the edit as it was; the check says why
    if (CheckAddInFolder(chooser.m_strFolder, warn)) {
        // Only the control changes here; m_strFolder, which WriteValues reads, follows through
        // DoDataExchange.
        Control(kFolder).text = chooser.m_strFolder;
        SetModified();
    }
}

BOOL CAddInsSetting::WriteValues()
{
    if (!m_pManager)
        return TRUE;
    // ClearNames has to come before the first SetAddInName and ApplyNames after the last, or a
    // kind just unticked could keep its earlier name.
    m_pManager->ClearNames();
    for (size_t i = 0; i < m_entries.size() && i < m_pManager->entries.size(); ++i) {
        m_pManager->entries[i].enabled = m_entries[i].enabled;
        if (m_entries[i].enabled)
            m_pManager->SetAddInName(m_entries[i].kind, m_pManager->entries[i].name);
    }
    m_pManager->ApplyNames();
    std::wstring folder = m_strFolder;
    // Trailing slashes are cut so that "/a/b/" compares equal to "/a/b" below; the length test
    // keeps the root "/" whole.
    while (folder.size() > 1 && folder.back() == L'/')
        folder.pop_back();
    const auto warn = [](const std::wstring& why) { AfxMessageBox(why.c_str(), MB_ICONEXCLAMATION); };
    CEnvFile env;
    // A refused folder keeps what the file holds: an earlier OK of this session may have
    // stored a folder other than the one the program started with.
    if (!folder.empty() && folder != m_pManager->folder && !CheckAddInFolder(folder, warn))
        folder = env.StoredAddInFolder();
    CTxAddInManager* manager = m_pManager;
    // The callback turns a kind's number into its bit, 3 into 0x8. It asks the manager, so the
    // ticks must have been handed over before this call. The bindings are saved even when the
    // folder was refused.
    env.SaveAddInSettings(folder, [manager](int k) { return manager->GetEnabledAddInName(1u << k); });
    return TRUE;
}
