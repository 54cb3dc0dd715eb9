// The status-views page and its macro variable dialog.
#include "app/options_stat_page.h"

#include <algorithm>
#include <iterator>

#include "app/app_strings.h"
#include "gui_engine.h"
#include "mfc/list_ctrl_ex.h"
#include "mfc/modal_host.h"
#include "mfc/string_table.h"
#include "plat_text.h"

namespace {

using S = CStatSetting;
// Lets the user arrange, channel by channel, which items a status view shows. OnInitDialog reads
// the engine's records into m_layout, the buttons change that layout only, and ShowRows rebuilds
// the three lists from it after a change of content or channel. The lists hold no text: they ask
// for each cell through OnCellInfo, which looks the item up in m_rows. WriteValues merely marks
// the page as confirmed, and ApplyToEngine, called after it, sends the records.
constexpr UINT kTextAddable = 1054, kTextShown = 1055, kTextMacros = 2155, kTextNotANumber = 40064,
               kTextNumberShown = 40065, kTextNumber = 2156;

constexpr TxStringEntry kStrings[] = {
    {IDD_OPTIONS_STATUS_VIEWS, L"Status views"},
    {kTextAddable, L"Items you can add"},
    {kTextShown, L"Items shown, in order"},
    {kTextMacros, L"Macro variables you can add"},
    // as the report's item chooser names them
    {S::kAdd, L"Add >"},
    {S::kAddAll, L"Add all >>"},
    {S::kRemove, L"< Remove"},
    {S::kRemoveAll, L"<< Remove all"},
    {S::kUp, L"Up"},
    {S::kDown, L"Down"},
    {S::kAddMacro, L"Add with variable number..."},
    {CMacroValue::IDD, L"Macro variable"},
    {kTextNumber, L"Variable number"},
    {kTextNotANumber, L"Enter a whole number greater than 0 of at most 14 digits."},
    {kTextNumberShown, L"This channel shows that variable already."},
};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

// The channels' tabs over the page; the lists of what can be added left, the buttons that
// move items between, the shown items right with their order buttons; the macro-variable
// items below. Each list's heading says what it holds.
using K = TxFormKind;
constexpr UINT kDefaultsText = 1527; // "Defaults", as the view sizes' page says it
constexpr TxFormItem kItems[] = {
    {S::kChannels, K::Tab, 0, 0, 0, 1, 4},
    {S::kAddable, K::List, 0, 2, 0, 6, 1},
    {S::kAddAll, K::PushButton, S::kAddAll, 2, 1},
    {S::kAdd, K::PushButton, S::kAdd, 3, 1},
    {S::kRemove, K::PushButton, S::kRemove, 4, 1},
    {S::kRemoveAll, K::PushButton, S::kRemoveAll, 5, 1},
    {S::kShown, K::List, 0, 2, 2, 6, 2},
    {S::kUp, K::PushButton, S::kUp, 8, 2},
    {S::kDown, K::PushButton, S::kDown, 8, 3},
    {S::kDefaults, K::PushButton, kDefaultsText, 9, 2, 1, 2},
    {S::kMacros, K::List, 0, 10, 0, 3, 1},
    {S::kAddMacro, K::PushButton, S::kAddMacro, 10, 1},
};
[[maybe_unused]] const bool g_layoutAdded = (AfxAddFormLayout({IDD_OPTIONS_STATUS_VIEWS, IDD_OPTIONS_STATUS_VIEWS, kItems}), true);

constexpr TxFormItem kMacroItems[] = {
    {CMacroValue::kNumber, K::Edit, kTextNumber, 0, 1},
};
[[maybe_unused]] const bool g_macroLayoutAdded = (AfxAddFormLayout({CMacroValue::IDD, CMacroValue::IDD, kMacroItems}), true);

// The order here is the slot order of m_rows and m_selected. ShowRows fills the slots by the plain
// indices 0, 1 and 2, so a reordering has to be made there too.
constexpr UINT kLists[] = {S::kAddable, S::kShown, S::kMacros};
constexpr int kNoItem = -1;

// An id outside kLists yields 3, one past the last slot, so callers may pass only the three list
// ids.
size_t slotOf(UINT list)
{
    return static_cast<size_t>(std::find(std::begin(kLists), std::end(kLists), list) - std::begin(kLists));
}

} // namespace

// ---- CMacroValue ----------------------------------------------------------------------

CMacroValue::CMacroValue(std::vector<long> used, CWnd* parent) : TxDynamic(IDD, parent), m_used(std::move(used)) {}

void CMacroValue::DoDataExchange(TxFormExchange& exchange) { exchange.Text(kNumber, m_strValue); }

// A refused or duplicate number returns without EndDialog, so the dialog stays open for another
// try.
void CMacroValue::OnOK()
{
    UpdateData(true);
    std::wstring number;
    switch (TxCheckMacroNumber(m_strValue, m_used, number)) {
    case TxMacroNumber::Refused: AfxMessageBox(kTextNotANumber, MB_ICONERROR); return;
    case TxMacroNumber::Duplicate: AfxMessageBox(kTextNumberShown, MB_ICONERROR); return;
    case TxMacroNumber::Accepted: break;
    }
    // The checked form of the number replaces the typed text, because the caller reads m_strValue
    // once the dialog has closed.
    m_strValue = number;
    EndDialog(IDOK);
}

// ---- CStatSetting ---------------------------------------------------------------------

CStatSetting::CStatSetting() : TxDynamic(IDD_OPTIONS_STATUS_VIEWS) {}

const TxMessageMap* CStatSetting::GetThisMessageMap()
{
    static constexpr TxMsgMapEntry entries[] = {
        msgmap::OnMessage<&CStatSetting::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CStatSetting::OnListClick>(UM_LIST_CLICK),
    };
    static constexpr TxMessageMap map{&CTxFormDialog::GetThisMessageMap, entries};
    return &map;
}

BOOL CStatSetting::OnInitDialog()
{
    std::vector<tagStatSettingItems> records;
    std::vector<std::wstring> titles;
    const long channels = std::min<long>(guiGetChCount(), kMostChannels);
    for (long channel = 0; channel < channels; ++channel) {
        // A record's place in the vector is its channel number, which ApplyToEngine relies on when
        // it sends the records back. Stopping at the first failure keeps that true: if the second
        // of three channels fails, only CH1 is shown, whereas skipping it would put the third
        // channel's record in the second place.
        tagStatSettingItems record{};
        if (guiGetStatSetting(channel, &record) != 0)
            break; // the channels after one without a status view get no tab
        records.push_back(record);
        titles.push_back(L"CH" + std::to_wstring(channel + 1));
    }
    m_layout.emplace(std::move(records));
    SetItems(kChannels, std::move(titles));
    Control(kChannels).selection = 0;
    for (const auto& [id, heading] : {std::pair{kAddable, kTextAddable}, std::pair{kShown, kTextShown},
                                      std::pair{kMacros, kTextMacros}}) {
        CTxListCtrlEx& list = List(id);
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list.InsertColumn(0, TxshellString(heading).c_str(), 200);
    }
    ShowRows();
    return CTxPropertyPage::OnInitDialog();
}

const std::vector<int>& CStatSetting::Rows(UINT list) const { return m_rows[slotOf(list)]; }

int CStatSetting::Selected(UINT list) const { return m_selected[slotOf(list)]; }

// Keeps the remembered row and the list's own selection in step. A row outside the list, such as
// -1 from a click beside the rows, becomes -1 and clears the selection.
void CStatSetting::Select(UINT list, int row)
{
    const size_t slot = slotOf(list);
    m_selected[slot] = row >= 0 && row < static_cast<int>(m_rows[slot].size()) ? row : -1;
    if (m_selected[slot] >= 0)
        List(list).SelectItem(m_selected[slot]);
    else
        List(list).ClearSelection();
}

// Turns the chosen row into the item number standing there. Adding and removing work with item
// numbers, while moving up and down works with rows of the shown list.
int CStatSetting::SelectedItem(UINT list) const
{
    const int row = Selected(list);
    return row >= 0 ? Rows(list)[static_cast<size_t>(row)] : kNoItem;
}

void CStatSetting::ShowRows()
{
    // False when the engine gave no record at all; the lists are then emptied and the buttons
    // disabled instead of asking the layout for a channel it lacks.
    const bool any = m_layout && m_nChannel < m_layout->Channels();
    m_rows[0] = any ? m_layout->Addable(m_nChannel) : std::vector<int>{};
    m_rows[1] = any ? m_layout->Shown(m_nChannel) : std::vector<int>{};
    m_rows[2] = any ? m_layout->MacroAddable(m_nChannel) : std::vector<int>{};
    for (UINT id : kLists) {
        List(id).SetItemCountEx(static_cast<int>(Rows(id).size()));
        // Choosing the remembered row again checks it against the new length: row 4 in a list that
        // now has four rows turns into no selection.
        Select(id, Selected(id));
    }
    for (UINT id : {kAddAll, kAdd, kRemove, kRemoveAll, kUp, kDown, kDefaults})
        Control(id).enabled = any;
    Control(kMacros).enabled = any && m_bMacros;
    Control(kAddMacro).enabled = any && m_bMacros;
}

// The list messages carry the sender's address, which is compared with the page's own lists; 0
// means that none of them sent it.
UINT CStatSetting::ListId(WPARAM list)
{
    for (UINT id : kLists)
        if (reinterpret_cast<WPARAM>(&List(id)) == list)
            return id;
    return 0;
}

LRESULT CStatSetting::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    const UINT id = ListId(list);
    // A request for a row the list no longer has leaves the cell's text untouched.
    if (!id || !m_layout || cell->nItem < 0 || cell->nItem >= static_cast<int>(Rows(id).size()))
        return 0;
    const int item = Rows(id)[static_cast<size_t>(cell->nItem)];
    cell->strText = id == kShown ? m_layout->ShownText(m_nChannel, item) : m_layout->Name(m_nChannel, item);
    return 0;
}

LRESULT CStatSetting::OnListClick(WPARAM list, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    if (const UINT id = ListId(list))
        Select(id, click->nItem);
    return 0;
}

void CStatSetting::FormSelected(UINT id, int index)
{
    // The mark is taken before the base class handles the selection and put back afterwards, so
    // edits made earlier still count as changes.
    const bool modified = IsModified();
    CTxPropertyPage::FormSelected(id, index);
    if (id != kChannels)
        return;
    SetModified(modified); // choosing a channel changes nothing
    m_nChannel = std::max(Control(kChannels).selection, 0);
    // The remembered rows belong to the channel just left; ShowRows would otherwise choose the
    // same row numbers among the new channel's items.
    for (int& selected : m_selected)
        selected = -1;
    ShowRows();
}

void CStatSetting::OnButton(UINT id)
{
    if (!m_layout || m_nChannel >= m_layout->Channels())
        return;
    TxStatViewLayout& layout = *m_layout;
    const int shownRow = Selected(kShown);
    int selectShown = -1;
    switch (id) {
    case kAddAll: layout.AddAll(m_nChannel); break;
    case kAdd: layout.Add(m_nChannel, SelectedItem(kAddable)); break;
    case kRemove: layout.Remove(m_nChannel, SelectedItem(kShown)); break;
    case kRemoveAll: layout.RemoveAll(m_nChannel); break;
    case kUp:
        // The row returned by the layout becomes the selection after the refresh, so that the
        // button can be pressed repeatedly on the same item.
        if (shownRow >= 0)
            selectShown = layout.MoveUp(m_nChannel, shownRow);
        break;
    case kDown:
        if (shownRow >= 0)
            selectShown = layout.MoveDown(m_nChannel, shownRow);
        break;
    case kDefaults: layout.Defaults(m_nChannel); break;
    case kAddMacro: AddMacro(); break;
    default: return;
    }
    SetModified();
    // The selections are set directly and not through Select, which would check them against the
    // rows from before the change. ShowRows reloads the rows first and then validates each
    // selection.
    m_selected[slotOf(kAddable)] = -1;
    m_selected[slotOf(kMacros)] = -1;
    m_selected[slotOf(kShown)] = selectShown;
    ShowRows();
}

void CStatSetting::AddMacro()
{
    const int item = SelectedItem(kMacros);
    if (item < 0 || !m_bMacros)
        return;
    // The numbers this channel already shows go to the dialog, which refuses a duplicate before it
    // can close with OK. The layout changes only after that.
    CMacroValue dialog(m_layout->MacroNumbers(m_nChannel), this);
    if (dialog.DoModal() == IDOK)
        m_layout->AddMacro(m_nChannel, item, dialog.m_strValue);
}

BOOL CStatSetting::WriteValues()
{
    // Nothing reaches the engine here; the flag lets ApplyToEngine tell a confirmed page from one
    // that was cancelled or never opened.
    m_bWritten = true;
    return TRUE;
}

bool CStatSetting::ApplyToEngine() const
{
    if (!m_bWritten || !m_layout)
        return false;
    // Every loaded channel is sent, changed or not, under the index it was read with.
    for (int channel = 0; channel < m_layout->Channels(); ++channel)
        guiSetStatSetting(channel, &m_layout->Record(channel));
    return true;
}
