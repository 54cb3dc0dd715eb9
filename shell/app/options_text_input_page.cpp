// The text-input formats page.
#include "app/options_text_input_page.h"

#include <algorithm>
#include <utility>

#include "app/busy_flags.h"
#include "app/env_file.h"
#include "app/txshell_app.h"
#include "mfc/list_ctrl_ex.h"
#include "mfc/string_table.h"
#include "textinput/text_input_format_dlg.h"

namespace {

using P = CTextInputSetting;
// Keeps a working copy of the text-input formats, one vector per kind, and lets the user add,
// edit, delete and reorder them. The buttons and a double click act on the kind whose tab is
// shown; each edit changes the vector first and then calls Refresh, as the lists fetch their texts
// from it through OnCellInfo. An editor may return a format of the other kind, which then moves to
// that tab. WriteValues replaces the manager's formats with the copies and has the settings file
// written from the manager.
constexpr UINT kTextPage = IDD_OPTIONS_TEXT_INPUT, kTextNew = 27550, kTextEdit = 27551, kTextDelete = 27552,
               kTextUp = 27553, kTextDown = 27554, kTextNameColumn = 27555, kTextSummaryColumn = 27556,
               kTextNewFormat = 20645, kTextHeading = 27557;
constexpr TxStringEntry kStrings[] = {
    {kTextPage, L"Text input"},
    {kTextHeading, L"Formats for reading tool offsets and work coordinates from text files"},
    {kTextNew, L"New..."},
    {kTextEdit, L"Edit..."},
    {kTextDelete, L"Delete"},
    {kTextUp, L"Up"},
    {kTextDown, L"Down"},
    {kTextNameColumn, L"Format"},
    {kTextSummaryColumn, L"Fields and layout"},
    {kTextNewFormat, L"New format"},
};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

using K = TxFormKind;
// The two lists share one place in the form, and their last values, 0 and 1, follow the order of
// the tabs. CurrentKind counts on the same order when it takes tab 1 for the coordinates.
constexpr TxFormItem kItems[] = {
    {kTextHeading, K::Label, kTextHeading, 0, 0, 1, 5},
    {P::kNew, K::PushButton, kTextNew, 1, 0},
    {P::kEdit, K::PushButton, kTextEdit, 1, 1},
    {P::kDelete, K::PushButton, kTextDelete, 1, 2},
    {P::kUp, K::PushButton, kTextUp, 1, 3},
    {P::kDown, K::PushButton, kTextDown, 1, 4},
    {P::kTabs, K::Tab, 0, 2, 0, 7, 5},
    {P::kOffsetList, K::List, 0, 3, 0, 6, 5, 0},
    {P::kCoordList, K::List, 0, 3, 0, 6, 5, 1},
};
[[maybe_unused]] const bool g_layoutAdded = (AfxAddFormLayout({IDD_OPTIONS_TEXT_INPUT, kTextPage, kItems}), true);

std::wstring text(UINT id)
{
    std::wstring value;
    AfxLoadString(id, value);
    return value;
}

} // namespace

const TxMessageMap* CTextInputSetting::GetThisMessageMap()
{
    static constexpr TxMsgMapEntry entries[] = {
        msgmap::OnMessage<&CTextInputSetting::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CTextInputSetting::OnDoubleClick>(UM_LIST_DBLCLK),
    };
    static constexpr TxMessageMap map{&CTxFormDialog::GetThisMessageMap, entries};
    return &map;
}

CTextInputSetting::CTextInputSetting() : TxDynamic(IDD_OPTIONS_TEXT_INPUT) {}

BOOL CTextInputSetting::OnInitDialog()
{
    std::vector<std::wstring> tabs;
    for (const auto& kind : m_vocabulary.m_kinds)
        tabs.push_back(kind.caption);
    SetItems(kTabs, std::move(tabs));
    Control(kTabs).selection = 0;
    for (int32_t kind = 0; kind < kTextInputKinds; ++kind) {
        // Without a manager the vectors start empty and the page can still be used.
        if (const CTextInputManager* manager = TxTextInputManager())
            m_formats[kind] = manager->Formats(kind);
        CTxListCtrlEx& list = KindList(kind);
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list.m_bDblClkNotify = TRUE; // a double click edits the format
        list.InsertColumn(0, text(kTextNameColumn).c_str(), 150);
        list.InsertColumn(1, text(kTextSummaryColumn).c_str(), 300);
        Refresh(kind, m_formats[kind].empty() ? -1 : 0);
    }
    return CTxPropertyPage::OnInitDialog();
}

// The row count is set before the selection so that a row just added exists when it is chosen.
// With -1, as for an empty list, only the count is set.
void CTextInputSetting::Refresh(int32_t kind, int select)
{
    CTxListCtrlEx& list = KindList(kind);
    list.SetItemCountEx(static_cast<int>(m_formats[kind].size()));
    if (select >= 0 && static_cast<size_t>(select) < m_formats[kind].size())
        list.SelectItem(select);
}

LRESULT CTextInputSetting::OnCellInfo(WPARAM wParam, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    // Any sender other than the coordinate list is first taken for the offset list; the next check
    // compares it with that list and turns strangers away.
    const int32_t kind = reinterpret_cast<CWnd*>(wParam) == &KindList(kTextInputCoord) ? kTextInputCoord : kTextInputOffset;
    if (!cell || reinterpret_cast<CWnd*>(wParam) != &KindList(kind) || cell->nItem < 0 ||
        static_cast<size_t>(cell->nItem) >= m_formats[kind].size())
        return 0;
    const TextInputFormat& format = m_formats[kind][static_cast<size_t>(cell->nItem)];
    cell->strText = cell->nSubItem == 0 ? format.name : TxTextInputSummary(format, m_vocabulary);
    return 0;
}

namespace {

// A double click opens the editor only while nothing holds the program: no one-block run
// waiting between blocks, no job or run, no busy tool window and no batch. The page shown
// outside the program has nothing that could hold it.
bool idleForDoubleClick()
{
    const CTxshellApp* app = DynamicDownCast<CTxshellApp>(AfxGetApp());
    if (!app)
        return true;
    return (app->UiBusyFlags & (kBusyOneBlock | kBusyHighBits)) == 0 && (app->UiViewFlags & kBusyHighBits) == 0 &&
           app->m_dwBatchMode == 0;
}

} // namespace

LRESULT CTextInputSetting::OnDoubleClick(WPARAM wParam, LPARAM lParam)
{
    // Only the list of the shown tab may open the editor, since EditFormat looks the row up in the
    // current kind. It also checks the row's range itself.
    if (reinterpret_cast<CWnd*>(wParam) == &KindList(CurrentKind()) && idleForDoubleClick())
        EditFormat(static_cast<int>(lParam));
    return 0;
}

// Other kinds are ignored because the kind indexes m_formats. The tab is switched along with the
// append, so the buttons act on the kind that was just extended: with three formats there before,
// the new one is chosen as row 3.
void CTextInputSetting::AddToTab(int32_t kind, const TextInputFormat& format)
{
    if (kind != kTextInputOffset && kind != kTextInputCoord)
        return;
    m_formats[kind].push_back(format);
    Control(kTabs).selection = kind == kTextInputCoord ? 1 : 0;
    Refresh(kind, static_cast<int>(m_formats[kind].size()) - 1);
    SetModified();
}

void CTextInputSetting::EditFormat(int row)
{
    const int32_t kind = CurrentKind();
    std::vector<TextInputFormat>& formats = m_formats[kind];
    if (row < 0 || static_cast<size_t>(row) >= formats.size())
        return;
    CTextInputSettingDlg editor(kind, formats[static_cast<size_t>(row)], m_vocabulary, this);
    if (editor.DoModal() != IDOK)
        return;
    // A changed kind means a move: the format leaves this vector and is appended to the other one.
    // The reference held here stays valid, as AddToTab grows a different vector.
    if (editor.Kind() != kind) {
        formats.erase(formats.begin() + row);
        Refresh(kind, std::min(row, static_cast<int>(formats.size()) - 1));
        AddToTab(editor.Kind(), editor.Format());
        return;
    }
    formats[static_cast<size_t>(row)] = editor.Format();
    Refresh(kind, row);
    SetModified();
}

void CTextInputSetting::OnButton(UINT id)
{
    const int32_t kind = CurrentKind();
    std::vector<TextInputFormat>& formats = m_formats[kind];
    // The row is read once, before any change. New needs none and Edit leaves the check to
    // EditFormat, while the other buttons do nothing unless a row is chosen.
    const int row = KindList(kind).GetSelectedItem();
    const bool chosen = row >= 0 && static_cast<size_t>(row) < formats.size();
    if (id == kNew) {
        TextInputFormat format;
        format.name = text(kTextNewFormat);
        CTextInputSettingDlg editor(kind, format, m_vocabulary, this);
        if (editor.DoModal() == IDOK)
            AddToTab(editor.Kind(), editor.Format());
    } else if (id == kEdit) {
        EditFormat(row);
    } else if (id == kDelete && chosen) {
        formats.erase(formats.begin() + row);
        // The selection stays at the same row or falls back to the new last one: deleting row 2 of
        // three gives min(2, 1) = 1, and deleting the only row gives -1.
        Refresh(kind, std::min(row, static_cast<int>(formats.size()) - 1));
        SetModified();
    } else if (id == kUp && chosen && row > 0) {
        // The first row has nothing above it and is kept out by the condition. The selection
        // follows the format to its new row.
        std::swap(formats[static_cast<size_t>(row)], formats[static_cast<size_t>(row) - 1]);
        Refresh(kind, row - 1);
        SetModified();
    } else if (id == kDown && chosen && static_cast<size_t>(row) + 1 < formats.size()) {
        // The condition keeps the partner inside the vector: of three formats, row 1 can still
        // move down, row 2 cannot.
        std::swap(formats[static_cast<size_t>(row)], formats[static_cast<size_t>(row) + 1]);
        Refresh(kind, row + 1);
        SetModified();
    }
}

BOOL CTextInputSetting::WriteValues()
{
    CTextInputManager* manager = TxTextInputManager();
    // TRUE even though nothing is stored, so a missing manager does not fail the page's writing.
    if (!manager)
        return TRUE;
    for (int32_t kind = 0; kind < kTextInputKinds; ++kind) {
        // Emptying the kind first carries deletions and the new order over; adding alone would put
        // the copies behind the formats already there.
        manager->RemoveFormats(kind);
        for (const TextInputFormat& format : m_formats[kind])
            manager->AddFormat(kind, format);
    }
    CEnvFile file;
    // The file gets its formats by way of the manager, so the manager has to be refilled before
    // the save and handed over ahead of it.
    file.SetTextInputManager(manager);
    file.SaveTextInputFormats();
    return TRUE;
}
