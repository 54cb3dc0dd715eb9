// The process settings sheet and its three pages.
#include "workdlg/process_setting_sheet.h"

#include <algorithm>

#include "gui_axis_settings.h"
#include "gui_axis_settings_views.h"
#include "gui_engine.h"
#include "gui_work.h"
#include "gui_work_views.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "tx_format.h"
#include "workdlg/setup_format.h"

namespace {

using A = CProcessAxisSetting;
using C = CProcessCoordSetting;
using T = CProcessTableSetting;

// Fills the three pages from the engine, holds the edits in the pages and hands them back when
// WriteValues runs. The axis and table pages share one path: a view object laid over a zeroed
// tagGUIPackParams block gives access to its numbers, which are kept as texts and become numbers
// again on writing. The coordinate page holds no values itself; it opens one modal CProcessCoord
// per channel and leaves the loading and storing to it. An accepted edit has to call SetModified
// to mark its page as changed.
constexpr UINT kTextSheet = 20320, kTextAxes = A::IDD, kTextCoords = C::IDD, kTextTable = T::IDD,
               kTextInitial = 20306, kTextFirstReference = 20307, kTextClear = 33020, kTextChannelNote = 2473,
               kTextCentreA = 1144, kTextCentreB = 1145, kTextCentreC = 1146, kTextX = 1842, kTextY = 1843,
               kTextZ = 1844, kTextTableNote = 2474, kTextTableSetting = 2475;

#include "workdlg/process_setting_sheet.txres.inc"

constexpr int kLabelWidth = 55, kStartWidth = 95, kReferenceWidth = 100;

} // namespace

// ---- CProcessAxisSetting ---------------------------------------------------------------

const TxMessageMap* CProcessAxisSetting::GetThisMessageMap()
{
    return msgmap::Chain<CProcessAxisSetting, CTxPropertyPage>({
        msgmap::OnMessage<&CProcessAxisSetting::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CProcessAxisSetting::OnBeginEdit>(UM_LIST_BEGINEDIT),
        msgmap::OnMessage<&CProcessAxisSetting::OnEndEdit>(UM_LIST_ENDEDIT),
    });
}

CProcessAxisSetting::CProcessAxisSetting() : TxDynamic(IDD) {}

// Rebuilds the rows from the engine. A refused axis gets no row, so a row index is not an axis
// number: if axis 1 of three is refused, rows 0 and 1 stand for axes 0 and 2. Row::axis keeps the
// real number for WriteValues.
void CProcessAxisSetting::Load()
{
    m_rows.clear();
    for (long axis = 0; axis < guiGetAllAxisCnt(); ++axis) {
        tagGUIPackParams block{};
        const GuiAxisPositions positions{block};
        if (guiGetAxisPosSetting(axis, &block) < 0)
            continue; // the engine keeps no settings for the axis
        Row row;
        row.axis = axis;
        // The label counts axes from 1, so axis 0 with the letter X reads "X (1)".
        row.label = TxFormatString(L"%lc (%ld)", static_cast<wchar_t>(positions.letter()), axis + 1);
        // A row with the rotary flag at 1 is shown but takes no edits; WriteValues still sends it,
        // with the values loaded here.
        row.settable = positions.rotary() != 1;
        for (int i = 0; i < kValues; ++i)
            row.values[static_cast<size_t>(i)] = TxSetupNumberText(positions.position(i));
        m_rows.push_back(std::move(row));
    }
    m_initialToolFromM = guiGetInitialToolFromM() != 0;
}

BOOL CProcessAxisSetting::OnInitDialog()
{
    Load();
    CTxListCtrlEx& list = List();
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // The columns are inserted only into an empty header, so running this again on the same list
    // does not double them.
    if (list.GetColumnCount() == 0) {
        list.InsertColumn(0, TxLoadString(kTextAxes).c_str(), kLabelWidth);
        list.InsertColumn(1, TxLoadString(kTextInitial).c_str(), kStartWidth);
        for (int reference = 0; reference < 4; ++reference)
            list.InsertColumn(2 + reference, TxLoadString(kTextFirstReference + reference).c_str(), kReferenceWidth);
    }
    // The list gets only a row count; OnCellInfo supplies the texts from m_rows, which is why Load
    // has to run before this.
    list.SetItemCountEx(RowCount());
    list.m_bCellFocus = TRUE;
    if (RowCount() > 0)
        list.SelectItem(0);
    return CTxPropertyPage::OnInitDialog();
}

void CProcessAxisSetting::DoDataExchange(TxFormExchange& exchange) { exchange.Check(kInitialToolFromM, m_initialToolFromM); }

// Column 0 is the label and columns 1 to 5 are values 0 to 4, so column 3 gives values[2], the
// second reference point. The empty string is static because a reference to it is returned for
// cells out of range.
const std::wstring& CProcessAxisSetting::Cell(int row, int column) const
{
    static const std::wstring none;
    if (row < 0 || row >= RowCount() || column < 0 || column > kValues)
        return none;
    const Row& r = m_rows[static_cast<size_t>(row)];
    return column == 0 ? r.label : r.values[static_cast<size_t>(column - 1)];
}

bool CProcessAxisSetting::Settable(int row) const { return row >= 0 && row < RowCount() && m_rows[static_cast<size_t>(row)].settable; }

// The text goes to a number and back to text, so the cell shows what was understood and not what
// was typed. A refused cell leaves both the row and the modified mark alone.
void CProcessAxisSetting::EditCell(int row, int column, const std::wstring& text)
{
    if (!Settable(row) || column < 1 || column > kValues)
        return;
    m_rows[static_cast<size_t>(row)].values[static_cast<size_t>(column - 1)] = TxSetupNumberText(TxSetupTypedNumber(text));
    SetModified();
}

// Settable also turns away a negative or too large row, so the button handler can pass the list's
// selection on unchecked.
void CProcessAxisSetting::ClearRow(int row)
{
    if (!Settable(row))
        return;
    m_rows[static_cast<size_t>(row)].values.fill(TxSetupNumberText(0));
    SetModified();
}

void CProcessAxisSetting::OnButton(UINT id)
{
    if (id == kClear)
        ClearRow(List().GetSelectedItem());
}

// Answers the list's request for one cell. The sender is compared with this page's list first, and
// a cell outside the rows is left as it came. The label column keeps the default format and
// editor.
LRESULT CProcessAxisSetting::OnCellInfo(WPARAM wParam, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (reinterpret_cast<CWnd*>(wParam) != &List() || !cell || cell->nItem < 0 || cell->nItem >= RowCount())
        return 0;
    cell->strText = Cell(cell->nItem, cell->nSubItem);
    if (cell->nSubItem > 0) {
        cell->nFormat = 2;
        cell->nEditKind = Settable(cell->nItem) ? kListEditText : kListEditNone;
    }
    return 0;
}

// Answers 1 under the same condition that makes OnCellInfo offer a text editor: a settable row and
// a column after the label. The two have to stay in step.
LRESULT CProcessAxisSetting::OnBeginEdit(WPARAM wParam, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
    return reinterpret_cast<CWnd*>(wParam) == &List() && info && Settable(info->item.iItem) && info->item.iSubItem > 0 ? 1 : 0;
}

// The list view reports a cancelled edit with a null text, and nothing is stored then.
LRESULT CProcessAxisSetting::OnEndEdit(WPARAM wParam, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
    if (reinterpret_cast<CWnd*>(wParam) == &List() && info && info->item.pszText)
        EditCell(info->item.iItem, info->item.iSubItem, info->item.pszText);
    return 0;
}

BOOL CProcessAxisSetting::WriteValues()
{
    // Ending the edits first lets a cell that is still open reach m_rows through OnEndEdit before
    // the rows are read.
    List().EndAllEdits();
    bool failed = false;
    for (const Row& row : m_rows) {
        tagGUIPackParams block{};
        const GuiAxisPositions positions{block};
        for (int i = 0; i < kValues; ++i)
            positions.position(i) = TxSetupNumber(row.values[static_cast<size_t>(i)]);
        // The call stands to the right of |=, so it runs for each row even after a refusal. One
        // refused axis does not hold back the others, and the errors are shown once after the
        // loop. The result stays TRUE either way.
        failed |= guiSetAxisPosSetting(row.axis, &block) < 0;
    }
    guiSetInitialToolFromM(m_initialToolFromM ? 1 : 0);
    if (failed && m_showErrors)
        m_showErrors();
    return TRUE;
}

// ---- CProcessCoordSetting --------------------------------------------------------------

CProcessCoordSetting::CProcessCoordSetting()
    : TxDynamic(IDD), m_channelCount(std::clamp<long>(guiGetChCount(), 1, kMostChannels))
{
}

// The constructor clamps the channel count to 1 to 5, the size of m_lists, so a count of 0 still
// gives the tab CH1 and a count of 8 gives CH1 to CH5.
BOOL CProcessCoordSetting::OnInitDialog()
{
    std::vector<std::wstring> tabs;
    for (long channel = 0; channel < m_channelCount; ++channel)
        tabs.push_back(TxFormatString(L"CH%ld", channel + 1));
    SetItems(kChannels, std::move(tabs));
    Control(kChannels).selection = m_channel;
    return CTxPropertyPage::OnInitDialog();
}

// The range check keeps m_channel a valid index for ChannelList, which uses it unchecked.
void CProcessCoordSetting::FormSelected(UINT id, int index)
{
    if (id == kChannels && index >= 0 && index < m_channelCount)
        m_channel = index;
}

// The page owns the list through m_lists, so later openings and WriteValues meet the same object
// with its edits.
CProcessCoord& CProcessCoordSetting::ChannelList()
{
    auto& list = m_lists[static_cast<size_t>(m_channel)];
    if (!list)
        list = std::make_unique<CProcessCoord>(m_channel, false, this);
    return *list;
}

void CProcessCoordSetting::OnButton(UINT id)
{
    if (id != kEdit)
        return;
    CProcessCoord& list = ChannelList();
    // Closing with OK is not enough to mark the page; an offset must have changed as well.
    if (list.DoModal() == IDOK && list.IsModified())
        SetModified();
}

// Covers the channels edited earlier too, not just the chosen one. A channel whose list was never
// opened has a null entry and is passed over.
BOOL CProcessCoordSetting::WriteValues()
{
    for (const auto& list : m_lists)
        if (list && list->IsModified())
            list->SaveToEngine();
    return TRUE;
}

// ---- CProcessTableSetting --------------------------------------------------------------

CProcessTableSetting::CProcessTableSetting(bool editable) : TxDynamic(IDD), m_editable(editable) {}

BOOL CProcessTableSetting::OnInitDialog()
{
    tagGUIPackParams block{};
    const GuiAxisCentres centres{block};
    guiGetAxisCenter(&block);
    for (int n = 0; n < kCentres; ++n) {
        m_texts[static_cast<size_t>(n)] = TxSetupNumberText(centres.value(n));
        // The nine edits have consecutive ids from kFirstEdit, 1022 to 1030, in the order of the
        // block's centres. The loops in DoDataExchange and WriteValues rely on the same numbering.
        Control(kFirstEdit + static_cast<UINT>(n)).enabled = m_editable;
    }
    Control(kTextTableNote).visible = !m_editable;
    Control(kTextTableSetting).visible = !m_editable;
    return CTxPropertyPage::OnInitDialog();
}

void CProcessTableSetting::DoDataExchange(TxFormExchange& exchange)
{
    for (int n = 0; n < kCentres; ++n)
        exchange.Text(kFirstEdit + static_cast<UINT>(n), m_texts[static_cast<size_t>(n)]);
}

// One block carries all nine centres, so a change to one of them sends the other eight again from
// their texts.
BOOL CProcessTableSetting::WriteValues()
{
    tagGUIPackParams block{};
    const GuiAxisCentres centres{block};
    for (int n = 0; n < kCentres; ++n)
        centres.value(n) = TxSetupNumber(m_texts[static_cast<size_t>(n)]);
    guiSetAxisCenter(&block);
    return TRUE;
}

// ---- CProcessSettingPropSheet ----------------------------------------------------------

CProcessSettingPropSheet::CProcessSettingPropSheet(UINT startPage, bool tableEditable, std::function<void()> showErrors, CWnd* parent)
    : TxDynamic(IDD, kTextSheet, startPage, parent), m_tablePage(tableEditable)
{
    // Only the axis page reports refusals, so the callback is moved there.
    m_axisPage.m_showErrors = std::move(showErrors);
    // PSH_NOAPPLYNOW removes the Apply button.
    m_dwFlags = PSH_HASHELP | PSH_NOAPPLYNOW;
    const int category = AddCategory(TxLoadString(kTextSheet));
    // The pages are members of the sheet and are added by address, so they live as long as the
    // sheet does.
    AddPage(&m_axisPage, category);
    AddPage(&m_coordPage, category);
    AddPage(&m_tablePage, category);
}
