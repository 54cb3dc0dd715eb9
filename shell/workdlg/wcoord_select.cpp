// The work-coordinate chooser: each channel's list read from the engine when the dialog
// opens; OK takes the chosen row of the channel shown.
#include "workdlg/wcoord_select.h"

#include <algorithm>

#include "gui_axis_settings.h"
#include "gui_engine.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "workdlg/work_coord_views.h"

namespace {

constexpr UINT kTextCaption = CWCoordSelect::IDD, kTextAddOffsets = CWCoordSelect::kAddOffsets, kTextName = 20246;
constexpr int kNameWidth = 110, kAxisWidth = 70;
// Page answers null for this number, so a cell request from a list that belongs to no channel ends
// quietly in OnCellInfo.
constexpr int kNoChannel = -1;
constexpr int kFirstAdditionalCode = 56, kLastAdditionalCode = 58;
using S = CWCoordSelect;

constexpr int kListRows = 6;
#include "workdlg/wcoord_select.txres.inc"
// Raising kMostChannels without adding a list to the form stops the build here. ChannelList also
// counts on the lists having consecutive ids from kFirstList on.
static_assert(std::size(kItems) == 2 + S::kMostChannels, "a list per channel");

} // namespace

// Works on a copy, so the caller's position stays as it was. An axis flagged with second code 57
// adds third.y to y: y = 10 and third.y = 2 give 12. Two axes with the same second code both add,
// and a channel without axes gives the position back unchanged.
txpos AddAxisOffsets(const txpos& position, long channel, const txpos& third)
{
    txpos out = position;
    double* const along[] = {&out.x, &out.y, &out.z};
    const double offsets[] = {third.x, third.y, third.z};
    const long count = guiGetAxisCnt(channel);
    for (int i = 0; i < count; ++i) {
        int code = 0, second = 0;
        wchar_t letter = 0, flag = 0;
        guiGetAddrname(static_cast<int>(channel), i, &code, &letter, &second, &flag);
        // The range test also guards the two array accesses below, since the second code less 56
        // is the index: 56 gives 0 (x), 58 gives 2 (z).
        if (flag == 1 && second >= kFirstAdditionalCode && second <= kLastAdditionalCode)
            *along[second - kFirstAdditionalCode] += offsets[second - kFirstAdditionalCode];
    }
    return out;
}

const TxMessageMap* CWCoordSelect::GetThisMessageMap()
{
    return msgmap::Chain<CWCoordSelect, CTxFormDialog>({
        msgmap::OnMessage<&CWCoordSelect::OnCellInfo>(UM_LIST_CELLINFO),
    });
}

// The engine's count is held to 0..kMostChannels because m_apPages and the form's lists end there.
// It is read once, so a chooser keeps the count it was made with.
CWCoordSelect::CWCoordSelect(CWnd* parent)
    : TxDynamic(IDD, parent), m_nChannels(static_cast<int>(std::clamp<long>(guiGetChCount(), 0, kMostChannels)))
{
}

// Checks against the array's size, not m_nChannels, so the answer is also null for a channel whose
// page OnInitDialog has not made.
CProcessCoord* CWCoordSelect::Page(int channel) const
{
    return channel >= 0 && channel < kMostChannels ? m_apPages[static_cast<size_t>(channel)].get() : nullptr;
}

// Has to be called before the dialog opens: OnInitDialog is where the table's values are laid over
// the pages.
void CWCoordSelect::SetCoordItems(const CoordValueTable& table)
{
    if (!m_pCoordValues)
        m_pCoordValues.reset(new CoordValueTable);
    m_pCoordValues->Assign(table);
}

CTxListCtrlEx* CWCoordSelect::ChannelList(int channel)
{
    return channel >= 0 && channel < m_nChannels ? &List(kFirstList + static_cast<UINT>(channel)) : nullptr;
}

// The message names its list by the address of the list object, so the channel is found by
// comparing addresses.
int CWCoordSelect::ChannelOfList(WPARAM list)
{
    for (int channel = 0; channel < m_nChannels; ++channel)
        if (reinterpret_cast<WPARAM>(ChannelList(channel)) == list)
            return channel;
    return kNoChannel;
}

void CWCoordSelect::SetUpChannelList(int channel)
{
    CProcessCoord& page = *m_apPages[static_cast<size_t>(channel)];
    CTxListCtrlEx& list = *ChannelList(channel);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Columns go in only while the list has none, so setting up the same list again does not
    // double them.
    if (list.GetColumnCount() == 0) {
        list.InsertColumn(0, TxLoadString(kTextName).c_str(), kNameWidth);
        for (int axis = 0; axis < page.AxisCount(); ++axis) {
            const wchar_t title[2] = {page.AxisLetter(axis), 0};
            list.InsertColumn(axis + 1, title, kAxisWidth);
        }
    }
    // The list gets a row count and no texts; OnCellInfo supplies each cell when it is asked for.
    list.SetItemCountEx(page.RowCount());
    // A first row is chosen so that OK has a row to take; a selection already there is kept.
    if (page.RowCount() > 0 && list.GetSelectedItem() < 0)
        list.SelectItem(0);
}

BOOL CWCoordSelect::OnInitDialog()
{
    const BOOL shown = CTxFormDialog::OnInitDialog();
    std::vector<std::wstring> titles;
    for (int channel = 0; channel < m_nChannels; ++channel) {
        titles.push_back(L"CH" + std::to_wstring(channel + 1));
        if (!m_apPages[static_cast<size_t>(channel)])
            m_apPages[static_cast<size_t>(channel)] = std::make_unique<CProcessCoord>(channel, true, this);
        CProcessCoord& page = *m_apPages[static_cast<size_t>(channel)];
        // The engine's values go in first and the owner's table over them. The other order would
        // lose the values not yet stored.
        page.LoadFromEngine();
        CoordValueTable::Row values;
        for (int row = 0; m_pCoordValues && m_pCoordValues->GetRow(row, values); ++row)
            page.SetRowValues(row, values, false);
        SetUpChannelList(channel);
    }
    SetItems(kTabs, std::move(titles));
    // The inner max keeps the upper limit at 0 when there are no channels; std::clamp needs a
    // lower limit that is not above the upper one.
    m_nCurChannel = std::clamp(m_nCurChannel, 0, std::max(m_nChannels - 1, 0));
    Control(kTabs).selection = m_nCurChannel;
    return shown;
}

void CWCoordSelect::DoDataExchange(TxFormExchange& dx) { dx.Check(kAddOffsets, m_bAddOffsets); }

void CWCoordSelect::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    if (id == kTabs)
        m_nCurChannel = std::max(Control(kTabs).selection, 0);
}

// Column 0 is the row's name and column n the axis n - 1, so sub-item 2 reads axis 1. A row
// outside the page leaves the cell untouched.
LRESULT CWCoordSelect::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    const int channel = ChannelOfList(list);
    const CProcessCoord* page = Page(channel);
    if (!cell || !page || cell->nItem < 0 || cell->nItem >= page->RowCount())
        return 0;
    if (cell->nSubItem == 0) {
        cell->strText = page->RowName(cell->nItem);
        return 0;
    }
    cell->strText = page->Cell(cell->nItem, cell->nSubItem - 1);
    cell->nFormat = 2;
    return 0;
}

void CWCoordSelect::OnOK()
{
    // Brings the tick box into m_bAddOffsets, which is tested further down.
    UpdateData(true);
    const CProcessCoord* page = Page(m_nCurChannel);
    CTxListCtrlEx* list = ChannelList(m_nCurChannel);
    if (page && list) {
        auto pack = std::make_unique<tagGUIPackParams>();
        page->GetRowCoord(list->GetSelectedItem(), pack.get());
        const TxWorkCoordRow row{*pack};
        m_vPos = {row.point(0), row.point(1), row.point(2)};
        m_vSecond = {row.rotation(0), row.rotation(1), row.rotation(2)};
        m_vThird = {row.shift(0), row.shift(1), row.shift(2)};
        // m_vThird is still handed out whole, so an owner that adds it to m_vPos again would count
        // the flagged axes twice.
        if (m_bAddOffsets)
            m_vPos = AddAxisOffsets(m_vPos, m_nCurChannel, m_vThird);
        // The length is bounded by the field's size, so a name that fills the field without a
        // closing zero is still read correctly.
        m_strName.assign(row.name(), wcsnlen(row.name(), kGuiTextChars));
    }
    EndDialog(IDOK);
}
