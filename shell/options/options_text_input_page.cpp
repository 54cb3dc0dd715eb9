// The text-input formats page.
#include "options/options_text_input_page.h"

#include <algorithm>
#include <utility>

#include "foundation/busy_flags.h"
#include "settings/env_file.h"
#include "app/txshell_app.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "textinput/text_input_format_dlg.h"

namespace {

using P = CTextInputSetting;
using T = CTextInputSettingTab;
// Edits two lists of text-input formats, one per kind, on copies. Each tab copies its kind's
// formats from the text-input manager when it opens, and its buttons and the editor change that
// copy alone. WriteValues then replaces the manager's formats with the copies and saves them. The
// list controls hold no text of their own: they ask OnCellInfo for each cell, so a change to a
// copy is followed by Refresh. New formats, and edited ones whose kind changed, go through the
// page's AddToTab, which finds the tab for the kind.
constexpr UINT kTextPage = IDD_OPTIONS_TEXT_INPUT, kTextNew = 27550, kTextEdit = 27551, kTextDelete = 27552,
               kTextUp = 27553, kTextDown = 27554, kTextNameColumn = 27555, kTextSummaryColumn = 27556,
               kTextNewFormat = 20645, kTextHeading = 27557;

#include "options/options_text_input_page.txres.inc"

// A double click opens the editor only while nothing holds the program: no one-block run
// waiting between blocks, no job or run, no busy tool window and no batch. The page shown
// outside the program has nothing that could hold it.
bool idleForDoubleClick()
{
    const CTxshellApp* app = DynamicDownCast<CTxshellApp>(AfxGetApp());
    if (!app)
        return true;
    // The one-block bit counts in UiBusyFlags alone, while the high bits hold the program in
    // either of the two words.
    return (app->UiBusyFlags & (kBusyOneBlock | kBusyHighBits)) == 0 && (app->UiViewFlags & kBusyHighBits) == 0 &&
           app->m_dwBatchMode == 0;
}

} // namespace

// ---- CTextInputSettingTab ----------------------------------------------------------------

const TxMessageMap* CTextInputSettingTab::GetThisMessageMap()
{
    return msgmap::Chain<CTextInputSettingTab, CTxFormDialog>({
        msgmap::OnMessage<&CTextInputSettingTab::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CTextInputSettingTab::OnDoubleClick>(UM_LIST_DBLCLK),
    });
}

// The page is still being constructed when it makes its tabs, so the reference is only stored
// here.
CTextInputSettingTab::CTextInputSettingTab(CTextInputSetting& page, int32_t kind)
    : TxDynamic(IDD), m_page(page), m_kind(kind)
{
}

BOOL CTextInputSettingTab::OnInitDialog()
{
    // Clearing first keeps a second opening from leaving earlier rows behind; without a manager
    // the list stays empty.
    m_formats.clear();
    if (const CTextInputManager* manager = TxTextInputManager())
        m_formats = manager->Formats(m_kind);
    CTxListCtrlEx& list = FormatList();
    // a tab filled again (its page opened again) keeps its columns
    if (list.GetColumnCount() == 0) {
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list.m_bDblClkNotify = TRUE; // a double click edits the format
        list.InsertColumn(0, TxLoadString(kTextNameColumn).c_str(), 150);
        list.InsertColumn(1, TxLoadString(kTextSummaryColumn).c_str(), 300);
    }
    Refresh(m_formats.empty() ? -1 : 0);
    return CTxPropertyPage::OnInitDialog();
}

// The row count is set before the selection, since a row just appended must exist in the list to
// be selected. A select outside the list, such as -1 for an empty one, selects nothing.
void CTextInputSettingTab::Refresh(int select)
{
    CTxListCtrlEx& list = FormatList();
    list.SetItemCountEx(static_cast<int>(m_formats.size()));
    if (select >= 0 && static_cast<size_t>(select) < m_formats.size())
        list.SelectItem(select);
}

LRESULT CTextInputSettingTab::OnCellInfo(WPARAM wParam, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    // Rows are checked against the copy because the index comes from the control.
    if (!cell || reinterpret_cast<CWnd*>(wParam) != &FormatList() || cell->nItem < 0 ||
        static_cast<size_t>(cell->nItem) >= m_formats.size())
        return 0;
    const TextInputFormat& format = m_formats[static_cast<size_t>(cell->nItem)];
    // The summary is worded with the page's own vocabulary object, not with the manager whose
    // formats are being edited.
    cell->strText = cell->nSubItem == 0 ? format.name : TxTextInputSummary(format, m_page.Vocabulary());
    return 0;
}

LRESULT CTextInputSettingTab::OnDoubleClick(WPARAM wParam, LPARAM lParam)
{
    // The row is passed on unchecked, as EditFormat turns away one outside the list.
    if (reinterpret_cast<CWnd*>(wParam) == &FormatList() && idleForDoubleClick())
        EditFormat(static_cast<int>(lParam));
    return 0;
}

void CTextInputSettingTab::Append(const TextInputFormat& format)
{
    m_formats.push_back(format);
    Refresh(static_cast<int>(m_formats.size()) - 1);
    SetModified();
}

void CTextInputSettingTab::EditFormat(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_formats.size())
        return;
    CTextInputSettingDlg editor(m_kind, m_formats[static_cast<size_t>(row)], m_page.Vocabulary(), this);
    if (editor.DoModal() != IDOK)
        return;
    // A changed kind means the format no longer belongs in this list: it is removed here and
    // appended to the other tab, which is then shown.
    if (editor.Kind() != m_kind) {
        m_formats.erase(m_formats.begin() + row);
        // The row that moved up into the gap is selected, or the new last one. Removing row 2 of 3
        // gives min(2, 1) = 1; removing the only row gives min(0, -1) = -1, which selects none.
        Refresh(std::min(row, static_cast<int>(m_formats.size()) - 1));
        m_page.AddToTab(editor.Kind(), editor.Format());
        return;
    }
    m_formats[static_cast<size_t>(row)] = editor.Format();
    Refresh(row);
    SetModified();
}

void CTextInputSettingTab::OnButton(UINT id)
{
    const int row = FormatList().GetSelectedItem();
    // Delete, up and down index the copy directly and so need this check; edit leaves it to
    // EditFormat.
    const bool chosen = row >= 0 && static_cast<size_t>(row) < m_formats.size();
    if (id == kNew) {
        TextInputFormat format;
        format.name = TxLoadString(kTextNewFormat);
        CTextInputSettingDlg editor(m_kind, format, m_page.Vocabulary(), this);
        // The editor may have changed the kind, so the new format goes to the tab of the editor's
        // kind, which need not be this one.
        if (editor.DoModal() == IDOK)
            m_page.AddToTab(editor.Kind(), editor.Format());
    } else if (id == kEdit) {
        EditFormat(row);
    } else if (id == kDelete && chosen) {
        m_formats.erase(m_formats.begin() + row);
        Refresh(std::min(row, static_cast<int>(m_formats.size()) - 1));
        SetModified();
    } else if (id == kUp && chosen && row > 0) {
        // The selection follows the moved format, so pressing the button again moves the same one
        // further.
        std::swap(m_formats[static_cast<size_t>(row)], m_formats[static_cast<size_t>(row) - 1]);
        Refresh(row - 1);
        SetModified();
    } else if (id == kDown && chosen && static_cast<size_t>(row) + 1 < m_formats.size()) {
        std::swap(m_formats[static_cast<size_t>(row)], m_formats[static_cast<size_t>(row) + 1]);
        Refresh(row + 1);
        SetModified();
    }
}

// ---- CTextInputSetting -------------------------------------------------------------------

CTextInputSetting::CTextInputSetting()
    : TxDynamic(IDD_OPTIONS_TEXT_INPUT),
      m_tabs{CTextInputSettingTab(*this, kTextInputOffset), CTextInputSettingTab(*this, kTextInputCoord)}
{
}

BOOL CTextInputSetting::OnInitDialog()
{
    std::vector<std::wstring> tabs;
    // The captions must come in the order offsets, coordinates, because CurrentKind and AddToTab
    // take selection 1 for coordinates and 0 for offsets.
    for (const auto& kind : m_vocabulary.m_kinds)
        tabs.push_back(kind.caption);
    SetItems(kTabs, std::move(tabs));
    Control(kTabs).selection = 0;
    CreateChild(kOffsetTab, Tab(kTextInputOffset));
    CreateChild(kCoordTab, Tab(kTextInputCoord));
    return CTxPropertyPage::OnInitDialog();
}

void CTextInputSetting::AddToTab(int32_t kind, const TextInputFormat& format)
{
    // Tab() gives the offset tab for every kind but coordinates, so an unknown kind has to be
    // stopped here or it would land among the offsets.
    if (kind != kTextInputOffset && kind != kTextInputCoord)
        return;
    Tab(kind).Append(format);
    Control(kTabs).selection = kind == kTextInputCoord ? 1 : 0;
}

BOOL CTextInputSetting::WriteValues()
{
    CTextInputManager* manager = TxTextInputManager();
    if (!manager)
        return TRUE;
    for (const CTextInputSettingTab& tab : m_tabs) {
        // Removing the kind's formats before adding the copy carries over deletions and the new
        // order as well as edits, and keeps formats from being doubled.
        manager->RemoveFormats(tab.Kind());
        for (const TextInputFormat& format : tab.Formats())
            manager->AddFormat(tab.Kind(), format);
    }
    CEnvFile file;
    // The file gets the manager only after both kinds are refilled, so the lists saved are the new
    // ones.
    file.SetTextInputManager(manager);
    file.SaveTextInputFormats();
    return TRUE;
}
