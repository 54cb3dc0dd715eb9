// The hole comparison as a form: the hole directions and the drawing's page (its layers, in
// a tab) side by side, the tolerance and the compare button under them, then the filter, the results and the
// processes of the chosen result.
#include "analysisdlg/hole_comp_dlg.h"

#include <cwchar>

#include "gui_dxf.h"
#include "gui_dxf_views.h"
#include "gui_hole_views.h"
#include "string_table.h"
#include "tx_format.h"

namespace {

constexpr UINT kTitle = 782, kTextClose = 20209, kTextCompared = 40073;
// The program has other texts under several of the Parts' ids: the dialog's own (21150 on).
constexpr UINT kTextHoleOnly = 21150, kTextHoles = 21151, kTextMismatches = 21152, kTextMatched = 21153,
               kTextAll = 21154, kTextCompare = 21155, kTextErrors = 21156, kTextCircles = 21157,
               kTextLayer = 21158, kTextTolerance = 21159, kTextProcess = 21160, kTextTool = 21161,
               kTextVerdict = 21162, kTextShowLine = 29130, kTextLayerNote = 20228;
using H = CHoleComp;

using L = CHoleCompDxfLayer;
#include "analysisdlg/hole_comp_dlg.txres.inc"

// The typed tolerance must exceed this to be tried at all.
constexpr double kLeastTolerance = 1e-10;

// Columns are numbered in the order given, and the cell handlers pick their text by these numbers,
// so a column moved here must be moved there too.
void addColumns(CTxListCtrlEx& list, std::initializer_list<std::pair<std::wstring, int>> columns)
{
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    int c = 0;
    for (const auto& [heading, width] : columns)
        list.InsertColumn(c++, heading.c_str(), width);
}

// The list messages carry the address of their list control in WPARAM, which tells one handler
// which of several lists is meant.
bool isList(WPARAM list, CTxListCtrlEx& control) { return list == reinterpret_cast<WPARAM>(&control); }

} // namespace

// ---- CHoleCompDxfLayer ------------------------------------------------------------------

CHoleCompDxfLayer::CHoleCompDxfLayer(TxAnalysisServices services) : TxDynamic(IDD), m_services(std::move(services)) {}

const TxMessageMap* CHoleCompDxfLayer::GetThisMessageMap()
{
    return msgmap::Chain<CHoleCompDxfLayer, CTxFormDialog>({
        msgmap::OnMessage<&CHoleCompDxfLayer::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CHoleCompDxfLayer::OnListClick>(UM_LIST_CLICK),
    });
}

// Shows the visible layers of the drawing, each with its circle count. A list row is therefore not
// a layer number; m_layers translates between them.
BOOL CHoleCompDxfLayer::OnInitDialog()
{
    const BOOL result = CTxFormDialog::OnInitDialog();
    CTxListCtrlEx& list = List(kLayers);
    // The columns are added only to a list that has none, so initialising the page again does not
    // double them.
    if (list.GetColumnCount() == 0)
        addColumns(list, {{L"No.", 40}, {TxLoadString(kTextCircles), 55}, {TxLoadString(kTextLayer), 180}});
    const std::vector<txDxfLayerDraw>& table = *guiGetDxfLayerDraw();
    m_layers.clear();
    m_layerCircles.clear();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].visible == 1) {
            // With layers 0 and 2 visible and layer 1 hidden, m_layers becomes 0, 2, and row 1
            // stands for layer 2. The circle counts are stored in step with it.
            m_layers.push_back(static_cast<long>(i));
            m_layerCircles.push_back(guiGetDxfCircleCenterCount(static_cast<long>(i)));
        }
    // The list gets only its row count; it asks for each cell's text through UM_LIST_CELLINFO.
    list.SetItemCountEx(static_cast<int>(m_layers.size()));
    // Without a visible layer the row is -1.
    m_nLayer = m_layers.empty() ? -1 : 0;
    if (!m_layers.empty())
        list.SelectItem(0);
    return result;
}

LRESULT CHoleCompDxfLayer::OnCellInfo(WPARAM, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    const int row = cell->nItem, column = cell->nSubItem;
    if (row < 0 || row >= static_cast<int>(m_layers.size()))
        return 0;
    // The number and the circle count come from what was gathered at the start, the name straight
    // from the engine's table.
    cell->strText = column == 0   ? TxFormatString(L"%d", row + 1)
                    : column == 1 ? TxFormatString(L"%ld", m_layerCircles[row])
                                  : (*guiGetDxfLayerDraw())[m_layers[row]].name;
    return 0;
}

LRESULT CHoleCompDxfLayer::OnListClick(WPARAM, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    // A click that hit no row keeps the current layer.
    if (click->nItem < 0 || click->nItem >= static_cast<int>(m_layers.size()))
        return 0;
    m_nLayer = click->nItem;
    // The engine wants the index into its own table, not the list row.
    guiSetDxfCurrentLayer(m_layers[m_nLayer]);
    if (m_services.redrawViews)
        m_services.redrawViews();
    return 0;
}

// ---- CHoleComp --------------------------------------------------------------------------

CHoleComp::CHoleComp(TxAnalysisServices services, CWnd* parent)
    : TxDynamic(IDD, parent), m_services(std::move(services)), m_layerPage(m_services)
{
}

const TxMessageMap* CHoleComp::GetThisMessageMap()
{
    return msgmap::Chain<CHoleComp, CTxFormDialog>({
        msgmap::OnMessage<&CHoleComp::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CHoleComp::OnListClick>(UM_LIST_CLICK),
        msgmap::OnMessage<&CHoleComp::OnListDoubleClick>(UM_LIST_DBLCLK),
    });
}

std::wstring CHoleComp::FormOkText() { return TxLoadString(kTextClose); }

bool CHoleComp::FormSize(int& width, int& height)
{
    width = 720;
    height = 600;
    return true;
}

BOOL CHoleComp::OnInitDialog()
{
    const BOOL result = CTxFormDialog::OnInitDialog();
    // The comparison object belongs to the engine and is only borrowed. The other methods use it
    // without a test, so none that touches it may run before this line.
    m_pCompare = guiGetHoleCompareInstance();
    m_pCompare->Init(1);
    // The hole display switched on here is switched off again in Close.
    guiSetShowHole(1);
    tagGUIPackParams shown{};
    const GuiDxfDisplay dxf{shown};
    dxf.shown() = 1;
    guiSetDxfDisplaySetting(1, &shown);
    // Passing 0 changes nothing and returns the tolerance in force; TakeTolerance uses the same
    // call to get the old value back.
    Control(kTolerance).text = Number(m_pCompare->SetTolerance(0), true);
    addColumns(List(kDirections), {{L"No.", 40}, {TxLoadString(kTextHoles), 55}, {L"I", 60}, {L"J", 60}, {L"K", 60}});
    addColumns(List(kResults), {{L"No.", 45}, {TxLoadString(kTextVerdict), 130}, {L"X", 80}, {L"Y", 80}, {L"Z", 80}});
    addColumns(List(kProcesses), {{TxLoadString(kTextProcess), 60}, {TxLoadString(kTextTool), 60}});
    // Only the process list reports double clicks, which lead to the NC line.
    List(kProcesses).m_bDblClkNotify = TRUE;
    FillDirections();
    // the drawing's page is the tab's only page, its tab without a caption
    SetItems(kDrawingTab, {L""});
    CreateChild(kDrawingPage, m_layerPage);
    // Comes after the columns, the directions and the page, because it fills the filter, the
    // results and the processes and selects a first row in them.
    RebuildLists();
    return result;
}

void CHoleComp::FillDirections()
{
    tagGUIPackParams block{};
    const GuiHoleDirections dirs{block};
    // The call fills the block and returns the number of directions, which bounds the reads
    // through the view.
    const long count = m_pCompare->GetHoleDirParam(&block);
    m_directions.clear();
    m_directionHoles.clear();
    for (long i = 0; i < count; ++i) {
        // One entry per list row, with the hole count kept in a second vector at the same index.
        m_directions.push_back({dirs.direction(i, 0), dirs.direction(i, 1), dirs.direction(i, 2)});
        m_directionHoles.push_back(dirs.holes(i));
    }
    List(kDirections).SetItemCountEx(static_cast<int>(count));
    // Without directions this is -1, which makes Compare stop before it runs anything.
    m_nDirection = count > 0 ? 0 : -1;
    if (count > 0) {
        List(kDirections).SelectItem(0);
        // Selecting the row marks it only in the list; the comparison must be told the direction
        // separately.
        m_pCompare->SetCurrentHoleDir(0, -1);
    }
}

void CHoleComp::OnButton(UINT id)
{
    if (id == kCompare)
        Compare();
    else if (id == kShowLine)
        ShowProcessLine();
}

// Runs in two stages: the old results are dropped and the emptied lists shown, then the comparison
// runs and the lists are built again.
void CHoleComp::Compare()
{
    m_pCompare->Init(0);
    // The lists hold indices into the old results, so they are rebuilt even when the missing
    // direction or layer ends the method just below.
    RebuildLists();
    const long layer = m_layerPage.CurrentLayer();
    if (m_nDirection < 0 || layer < 0)
        return;
    m_pCompare->Exec({layer});
    RebuildLists();
    const long errors = m_pCompare->m_nErrorCount;
    // A negative count means there is no outcome to report: the text is cleared and no message
    // appears.
    if (errors < 0) {
        Control(kErrorCount).text.clear();
    } else {
        Control(kErrorCount).text = TxFormatString(L"%s : %d", TxLoadString(kTextErrors).c_str(), static_cast<int>(errors));
        AfxMessageBox((TxLoadString(kTextCompared) + L"\n" + Control(kErrorCount).text).c_str(), MB_OK | MB_ICONINFORMATION,
                      kTextCompared);
    }
    if (m_services.redrawViews)
        m_services.redrawViews();
}

// Sorts the results into the filters' lists in one pass. The lists hold indices into m_results, so
// one result can stand in several of them without being copied.
void CHoleComp::RebuildLists()
{
    for (auto& list : m_lists)
        list.clear();
    // A failed call may leave something behind, so the results are emptied and every filter then
    // shows none.
    if (!m_pCompare->GetResult(m_results))
        m_results.clear();
    for (size_t i = 0; i < m_results.size(); ++i) {
        const txHoleCompResult& r = m_results[i];
        m_lists[kAll].push_back(i);
        if (r.matched) {
            m_lists[kMatched].push_back(i);
            continue;
        }
        // An unmatched result with a hole index of 0 or more also goes to the holes-only list, one
        // without a hole but with a position to the drawing-only list. With neither it appears
        // only under mismatches and under all.
        m_lists[kMismatches].push_back(i);
        if (r.hole >= 0)
            m_lists[kHolesOnly].push_back(i);
        else if (r.position >= 0)
            m_lists[kDrawingOnly].push_back(i);
    }
    FillFilter();
}

void CHoleComp::FillFilter()
{
    // The same index picks the label and the list, so the labels must stand in the order of the
    // filter constants.
    const std::wstring labels[kFilters] = {TxLoadString(kTextMismatches), TxLoadString(kTextHoleOnly), L"DXF", TxLoadString(kTextMatched),
                                           TxLoadString(kTextAll)};
    std::vector<std::wstring> items;
    // A filter with results shows their number, as in "DXF : 3"; an empty one shows the bare
    // label.
    for (int f = 0; f < kFilters; ++f)
        items.push_back(m_lists[f].empty() ? labels[f] : TxFormatString(L"%s : %d", labels[f].c_str(),
                                                                         static_cast<int>(m_lists[f].size())));
    SetItems(kFilter, std::move(items));
    // The chosen filter is kept over a new comparison; only the row goes back to the first.
    Control(kFilter).selection = m_nFilter;
    List(kResults).SetItemCountEx(static_cast<int>(Shown().size()));
    TakeResult(Shown().empty() ? -1 : 0);
}

// Makes a row of the shown list the current result everywhere: in the list, in the comparison, in
// the process list and in the views. A row of -1 stands for none.
void CHoleComp::TakeResult(int row)
{
    // OnCellInfo colours the selected row by this value.
    m_nResult = row;
    m_processes.clear();
    if (row < 0) {
        m_pCompare->SetCurrentResult(-1);
    } else {
        List(kResults).SelectItem(row);
        // Translates the row into a result index: if the filter shows results 1 and 4, row 1 is
        // result 4. It must come before the next call, which returns the processes of the
        // comparison's current result.
        m_pCompare->SetCurrentResult(static_cast<long>(Shown()[row]));
        if (!m_pCompare->GetCurrentProcessParam(m_processes))
            m_processes.clear();
    }
    List(kProcesses).SetItemCountEx(static_cast<int>(m_processes.size()));
    // The process index belonged to the previous result and might lie beyond the new list, so it
    // starts again at the first.
    m_pCompare->m_nCurrentProcess = 0;
    if (!m_processes.empty())
        List(kProcesses).SelectItem(0);
    Control(kShowLine).enabled = !m_processes.empty();
    if (m_services.redrawViews)
        m_services.redrawViews();
}

void CHoleComp::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    if (id == kFilter && index >= 0 && index < kFilters) {
        m_nFilter = index;
        // Rows mean other results under another filter, so the count is renewed and the first row
        // taken, or none when the filter is empty.
        List(kResults).SetItemCountEx(static_cast<int>(Shown().size()));
        TakeResult(Shown().empty() ? -1 : 0);
    }
}

void CHoleComp::FormTyped(UINT id, const std::wstring& typed)
{
    CTxFormDialog::FormTyped(id, typed);
    if (id == kTolerance)
        TakeTolerance();
}

// The typed value as it is shown becomes the tolerance; one the comparison refuses leaves
// the tolerance in force in the edit.
void CHoleComp::TakeTolerance()
{
    // Formatting and reading back makes the tolerance exactly the shown number. With the fallback
    // format, 0.12345678 is shown as 0.123457 and that is the value used.
    const std::wstring shown = Number(std::wcstod(Control(kTolerance).text.c_str(), nullptr), true);
    const double wanted = std::wcstod(shown.c_str(), nullptr);
    // A value too small is replaced by 0, which only asks for the tolerance in force. That differs
    // from the wanted value, so such input takes the refusal branch below: typing -1 brings the
    // old tolerance back.
    const double kept = m_pCompare->SetTolerance(wanted > kLeastTolerance ? wanted : 0);
    if (kept != wanted) {
        Control(kTolerance).text = Number(kept, false);
        return;
    }
    Control(kTolerance).text = shown;
    // Reached only for an accepted tolerance, so a refused one is never stored.
    if (m_services.storeHoleCompTolerance)
        m_services.storeHoleCompTolerance(shown);
}

std::wstring CHoleComp::Number(double value, bool trimmed) const
{
    const auto& format = trimmed ? m_services.formatTrimmed : m_services.formatNumber;
    return format ? format(value) : TxFormatString(trimmed ? L"%g" : L"%.4lf", value);
}

std::wstring CHoleComp::ResultCell(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(Shown().size()))
        return {};
    const txHoleCompResult& r = m_results[Shown()[row]];
    switch (column) {
    case 0: return TxFormatString(L"%d", row + 1);
    // Any unmatched result without a hole index is labelled DXF.
    case 1: return r.matched ? L"-" : r.hole >= 0 ? TxLoadString(kTextHoleOnly) : L"DXF";
    case 2: return Number(r.x, false);
    case 3: return Number(r.y, false);
    default: return Number(r.z, false);
    }
}

LRESULT CHoleComp::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    const int row = cell->nItem, column = cell->nSubItem;
    if (isList(list, List(kDirections)) && row < static_cast<int>(m_directions.size())) {
        const txpos& d = m_directions[row];
        const double values[] = {d.x, d.y, d.z};
        // The direction list has five columns, so columns 2 to 4 map to the components 0 to 2.
        cell->strText = column == 0   ? TxFormatString(L"%d", row + 1)
                        : column == 1 ? TxFormatString(L"%ld", m_directionHoles[row])
                                      : Number(values[column - 2], false);
    } else if (isList(list, List(kResults))) {
        cell->strText = ResultCell(row, column);
        if (row < static_cast<int>(Shown().size())) {
            const txHoleCompResult& r = m_results[Shown()[row]];
            // The selection colour takes precedence, but a selected mismatch still has a
            // background of its own. An unselected match keeps the list's normal colours.
            const bool selected = row == m_nResult;
            if (selected) {
                cell->clrBack = r.matched ? kSelectedBack : kMismatchSelectedBack;
                cell->clrText = kSelectedText;
            } else if (!r.matched) {
                cell->clrBack = r.hole >= 0 ? kHoleOnlyBack : kDrawingOnlyBack;
            }
        }
    } else if (isList(list, List(kProcesses)) && row < static_cast<int>(m_processes.size())) {
        cell->strText = column == 0 ? TxFormatString(L"%d", row + 1) : TxFormatString(L"%ld", m_processes[row]);
    }
    return 0;
}

LRESULT CHoleComp::OnListClick(WPARAM list, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    // A negative row means that the click hit no item, so no selection changes.
    if (click->nItem < 0)
        return 0;
    if (isList(list, List(kDirections)) && click->nItem < static_cast<int>(m_directions.size())) {
        m_nDirection = click->nItem;
        m_pCompare->SetCurrentHoleDir(m_nDirection, -1);
        if (m_services.redrawViews)
            m_services.redrawViews();
    } else if (isList(list, List(kResults))) {
        TakeResult(click->nItem);
    } else if (isList(list, List(kProcesses)) && click->nItem < static_cast<int>(m_processes.size())) {
        // A single click only notes the process; the NC panes follow with the double click or the
        // button, both of which read this index.
        m_pCompare->m_nCurrentProcess = click->nItem;
    }
    return 0;
}

// A process's row double-clicked, or the button: the NC panes show the block that made it.
LRESULT CHoleComp::OnListDoubleClick(WPARAM list, LPARAM row)
{
    // This message carries the row itself in LPARAM, not a pointer to a click record as the single
    // click does.
    if (isList(list, List(kProcesses)) && static_cast<int>(row) >= 0 &&
        static_cast<int>(row) < static_cast<int>(m_processes.size())) {
        // Set before the call, because ShowProcessLine passes only the kind, not which process is
        // meant.
        m_pCompare->m_nCurrentProcess = static_cast<long>(row);
        ShowProcessLine();
    }
    return 0;
}

void CHoleComp::ShowProcessLine()
{
    constexpr int kHoleComparisonProcess = 0x100;
    if (!m_processes.empty() && m_services.showSourceLine)
        m_services.showSourceLine(kHoleComparisonProcess);
}

// Takes back what the dialog switched on in the engine: the hole display, the current drawing
// layer and the current result.
void CHoleComp::Close(INT_PTR result)
{
    guiTermHoleReport();
    guiSetShowHole(0);
    guiInitHoleState(0);
    guiSetDxfCurrentLayer(-1);
    m_pCompare->SetCurrentResult(-1);
    // The views are redrawn only after all of that is reset, so that they no longer show this
    // dialog's selection.
    if (m_services.redrawViews)
        m_services.redrawViews();
    EndDialog(static_cast<int>(result));
    // The services are still read after EndDialog, so the dialog object must outlive that call.
    if (m_services.closed)
        m_services.closed();
}
