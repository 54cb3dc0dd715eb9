// The status-views page and its macro variable dialog.
#include "options/options_stat_page.h"

#include <algorithm>
#include <iterator>

#include "app/app_strings.h"
#include "gui_engine.h"
#include "list_ctrl_ex.h"
#include "modal_host.h"
#include "string_table.h"
#include "plat_text.h"

namespace {

using S = CStatSetting;
using T = CStatSettingTab;
// Lets the user choose, channel by channel, which items a status view shows. CStatSetting reads
// the engine's records into one layout object, and each channel's tab draws its three lists from
// that object and edits it directly. After a change the page is marked modified and the tabs
// rebuild their rows, so rows and selections are only a view of the layout. The engine sees
// nothing until ApplyToEngine, which does its work only once WriteValues has run.
constexpr UINT kTextAddable = 1054, kTextShown = 1055, kTextMacros = 2155, kTextNotANumber = 40064,
               kTextNumberShown = 40065, kTextNumber = 2156;

constexpr UINT kDefaultsText = 1527; // "Defaults", as the view sizes' page says it

#include "options/options_stat_page.txres.inc"
// The form holds one item per possible channel and one more, so raising kMostChannels needs new
// items in the layout.
static_assert(std::size(kItems) == 1 + CStatSetting::kMostChannels);

// The order gives each list its slot in m_rows and m_selected. ShowRows fills slots 0, 1 and 2 by
// number, so it has to change with this table. An id that is not here gets slot 3, past the end.
constexpr UINT kLists[] = {T::kAddable, T::kShown, T::kMacros};
constexpr int kNoItem = -1;

size_t slotOf(UINT list)
{
    return static_cast<size_t>(std::find(std::begin(kLists), std::end(kLists), list) - std::begin(kLists));
}

} // namespace

// ---- CMacroValue ----------------------------------------------------------------------

CMacroValue::CMacroValue(std::vector<long> used, CWnd* parent) : TxDynamic(IDD, parent), m_used(std::move(used)) {}

void CMacroValue::DoDataExchange(TxFormExchange& exchange) { exchange.Text(kNumber, m_strValue); }

void CMacroValue::OnOK()
{
    UpdateData(true);
    std::wstring number;
    switch (TxCheckMacroNumber(m_strValue, m_used, number)) {
    case TxMacroNumber::Refused: AfxMessageBox(kTextNotANumber, MB_ICONERROR); return;
    case TxMacroNumber::Duplicate: AfxMessageBox(kTextNumberShown, MB_ICONERROR); return;
    case TxMacroNumber::Accepted: break;
    }
    // Keeps the text as the check returned it, since AddMacro passes this member on to the layout.
    // The refusals above return before EndDialog, so the dialog stays open.
    m_strValue = number;
    EndDialog(IDOK);
}

// ---- CStatSettingTab ------------------------------------------------------------------

CStatSettingTab::CStatSettingTab(bool macros, CStatSetting& page, int channel)
    : TxDynamic(IDD), m_bMacros(macros), m_page(page), m_nChannel(channel)
{
}

const TxMessageMap* CStatSettingTab::GetThisMessageMap()
{
    return msgmap::Chain<CStatSettingTab, CTxFormDialog>({
        msgmap::OnMessage<&CStatSettingTab::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CStatSettingTab::OnListClick>(UM_LIST_CLICK),
    });
}

BOOL CStatSettingTab::OnInitDialog()
{
    // the labels above name the first two lists; the macro list, without one, names itself
    for (const auto& [id, heading] : {std::pair{kAddable, std::wstring()}, std::pair{kShown, std::wstring()},
                                      std::pair{kMacros, TxshellString(kTextMacros)}}) {
        CTxListCtrlEx& list = List(id);
        // Tabs are kept when the page opens again; a list that has its column must not get a
        // second one.
        if (list.GetColumnCount() > 0)
            continue;
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list.InsertColumn(0, heading.c_str(), 200);
    }
    Control(kAddMacro).enabled = m_bMacros;
    return CTxFormDialog::OnInitDialog();
}

const std::vector<int>& CStatSettingTab::Rows(UINT list) const { return m_rows[slotOf(list)]; }

int CStatSettingTab::Selected(UINT list) const { return m_selected[slotOf(list)]; }

void CStatSettingTab::Select(UINT list, int row)
{
    const size_t slot = slotOf(list);
    // A row outside the list becomes -1, which also covers the selection of an empty list.
    m_selected[slot] = row >= 0 && row < static_cast<int>(m_rows[slot].size()) ? row : -1;
    if (m_selected[slot] >= 0)
        List(list).SelectItem(m_selected[slot]);
    else
        List(list).ClearSelection();
}

int CStatSettingTab::SelectedItem(UINT list) const
{
    const int row = Selected(list);
    // Rows are positions in the list, items are the layout's own numbers. If the rows hold 2, 5
    // and 7, selecting row 1 yields item 5.
    return row >= 0 ? Rows(list)[static_cast<size_t>(row)] : kNoItem;
}

void CStatSettingTab::ShowRows()
{
    const TxStatViewLayout* layout = m_page.Layout();
    // A tab can outlive its channel when the page is opened again with fewer channels; its lists
    // are then emptied.
    const bool any = layout && m_nChannel < layout->Channels();
    m_rows[0] = any ? layout->Addable(m_nChannel) : std::vector<int>{};
    m_rows[1] = any ? layout->Shown(m_nChannel) : std::vector<int>{};
    m_rows[2] = any ? layout->MacroAddable(m_nChannel) : std::vector<int>{};
    for (UINT id : kLists) {
        // The count goes first, so that the selection refers to a row that exists. Selecting the
        // old row again also drops it if the list has become too short: row 3 of a list now 3 long
        // turns into -1.
        List(id).SetItemCountEx(static_cast<int>(Rows(id).size()));
        Select(id, Selected(id));
    }
    Control(kMacros).enabled = m_bMacros;
    Control(kAddMacro).enabled = m_bMacros;
}

UINT CStatSettingTab::ListId(WPARAM list)
{
    // The message carries the list's address, which is compared with the tab's own lists; a
    // stranger gives 0.
    for (UINT id : kLists)
        if (reinterpret_cast<WPARAM>(&List(id)) == list)
            return id;
    return 0;
}

LRESULT CStatSettingTab::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    const UINT id = ListId(list);
    const TxStatViewLayout* layout = m_page.Layout();
    // A request outside the current rows leaves the cell's text as it was.
    if (!id || !layout || cell->nItem < 0 || cell->nItem >= static_cast<int>(Rows(id).size()))
        return 0;
    const int item = Rows(id)[static_cast<size_t>(cell->nItem)];
    cell->strText = id == kShown ? layout->ShownText(m_nChannel, item) : layout->Name(m_nChannel, item);
    return 0;
}

LRESULT CStatSettingTab::OnListClick(WPARAM list, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    if (const UINT id = ListId(list))
        Select(id, click->nItem);
    return 0;
}

void CStatSettingTab::OnButton(UINT id)
{
    TxStatViewLayout* layout = m_page.Layout();
    if (!layout || m_nChannel >= layout->Channels())
        return;
    const int shownRow = Selected(kShown);
    int selectShown = -1;
    switch (id) {
    case kAddAll: layout->AddAll(m_nChannel); break;
    case kAdd: layout->Add(m_nChannel, SelectedItem(kAddable)); break;
    case kRemove: layout->Remove(m_nChannel, SelectedItem(kShown)); break;
    case kRemoveAll: layout->RemoveAll(m_nChannel); break;
    case kUp:
        if (shownRow >= 0)
            selectShown = layout->MoveUp(m_nChannel, shownRow);
        break;
    case kDown:
        if (shownRow >= 0)
            selectShown = layout->MoveDown(m_nChannel, shownRow);
        break;
    case kDefaults: layout->Defaults(m_nChannel); break;
    case kAddMacro: AddMacro(); break;
    default: return;
    }
    // The rows are about to be rebuilt, so an old row number could point at another item. Only a
    // move keeps a selection, on the row returned by MoveUp or MoveDown, so that the button can be
    // pressed repeatedly.
    m_selected[slotOf(kAddable)] = -1;
    m_selected[slotOf(kMacros)] = -1;
    m_selected[slotOf(kShown)] = selectShown;
    m_page.SetModified();
    m_page.TabChanged();
}

void CStatSettingTab::AddMacro()
{
    const int item = SelectedItem(kMacros);
    if (item < 0 || !m_bMacros)
        return;
    // OnButton has already checked that the layout exists. The dialog gets the numbers in use in
    // this channel, so that it can refuse a duplicate.
    CMacroValue dialog(m_page.Layout()->MacroNumbers(m_nChannel), this);
    if (dialog.DoModal() == IDOK)
        m_page.Layout()->AddMacro(m_nChannel, item, dialog.m_strValue);
}

// ---- CStatSetting ---------------------------------------------------------------------

CStatSetting::CStatSetting() : TxDynamic(IDD_OPTIONS_STATUS_VIEWS) {}

CStatSetting::~CStatSetting() = default;

BOOL CStatSetting::OnInitDialog()
{
    std::vector<tagStatSettingItems> records;
    std::vector<std::wstring> titles;
    const long channels = std::min<long>(guiGetChCount(), kMostChannels);
    for (long channel = 0; channel < channels; ++channel) {
        tagStatSettingItems record{};
        // With three channels and a failure at index 1, only CH1 gets a tab. Stopping here keeps
        // the tab number equal to the channel number.
        if (guiGetStatSetting(channel, &record) != 0)
            break; // the channels after one without a status view get no tab
        records.push_back(record);
        titles.push_back(L"CH" + std::to_wstring(channel + 1));
    }
    // Replaces any earlier layout, so edits from a previous opening are gone. It must be in place
    // before TabChanged, because the tabs read their rows from it.
    m_layout.emplace(std::move(records));
    SetItems(kChannels, std::move(titles));
    Control(kChannels).selection = 0;
    // a page opened again keeps its tabs and fills them again
    for (int channel = 0; channel < m_layout->Channels(); ++channel) {
        // Only missing tabs are made. Each one refers back to this page, which owns it.
        if (channel >= static_cast<int>(m_tabs.size()))
            m_tabs.push_back(std::make_unique<CStatSettingTab>(m_bMacros, *this, channel));
        if (!CreateChild(kFirstTab + static_cast<UINT>(channel), *m_tabs[static_cast<size_t>(channel)]))
            break;
    }
    TabChanged();
    return CTxPropertyPage::OnInitDialog();
}

CStatSettingTab* CStatSetting::Tab(int channel) const
{
    return channel >= 0 && channel < static_cast<int>(m_tabs.size()) ? m_tabs[static_cast<size_t>(channel)].get()
                                                                      : nullptr;
}

void CStatSetting::TabChanged()
{
    for (const auto& tab : m_tabs)
        tab->ShowRows();
}

BOOL CStatSetting::WriteValues()
{
    // Records only that the page was accepted; the edits stay in the layout.
    m_bWritten = true;
    return TRUE;
}

bool CStatSetting::ApplyToEngine() const
{
    // False means that nothing was sent, either because the page was not written or because it was
    // never opened.
    if (!m_bWritten || !m_layout)
        return false;
    for (int channel = 0; channel < m_layout->Channels(); ++channel)
        guiSetStatSetting(channel, &m_layout->Record(channel));
    return true;
}
