// The hole report as a form: the filter and the coordinate choice above three owner-data
// lists (holes, the processes of the chosen hole, the stops of the chosen process), the
// process names beside them and the report button below; the two previews on the right.
#include "analysisdlg/hole_report_dlg.h"

#include <array>
#include <cmath>
#include <memory>

#include "analysisdlg/hole_report_select.h"
#include "analysisdlg/report_dlg.h"
#include "gui_hole.h"
#include "gui_hole_views.h"
#include "gui_view.h"
#include "gui_work.h"
#include "gui_work_views.h"
#include "string_table.h"
#include "tx_format.h"

namespace {

constexpr UINT kTitle = 577, kTextClose = 20209, kTextReport = 21031, kTextNoReport = 40039;
// Texts whose usual ids hold other texts of the program have ids of their own (21021 on).
constexpr UINT kFilterTexts[] = {21021, 21022, 21023, 21024};
constexpr UINT kTextCoordPrefix = 20700, kTextProgram = 21026, kTextMachineZero = 20699, kTextWork = 21025;
constexpr UINT kTextFilter = 21027, kTextCoord = 21028, kTextWorkColumn = 20246;
constexpr UINT kTextProcessNo = 21029, kTextProcessValue = 21030, kTextTool = 20248, kTextCycle = 20249;
constexpr UINT kTextDetail = 21401, kTextDetailOption = 21402, kTextMachineCoords = 21403, kTextAlongAxis = 21404,
               kTextStepFirst = 21405, kTextStepBack = 21406, kTextStepOn = 21407, kTextStepLast = 21408,
               kTextDistance = 21399;
using H = CHoleReport;

#include "analysisdlg/hole_report_dlg.txres.inc"

// One column of a list. An empty literal counts as a heading: L"" gives a blank header, and only a
// null heading falls back to the string of id.
struct Column {
    const wchar_t* heading; // null: the string of id
    UINT id;
    int width;
};
// wide enough for the heading and a position of four decimals (-100.0000)
constexpr Column kHoleColumns[] = {{L"No.", 0, 35}, {nullptr, kTextWorkColumn, 115}, {L"X", 0, 80}, {L"Y", 0, 80},
                                   {L"Z", 0, 80},   {L"I", 0, 65},                    {L"J", 0, 65}, {L"K", 0, 65}};
// The order is what ProcessCell decodes: columns 0 to 3 have a case each, while F and S fall to
// its default, which reads value(column - 4). A column inserted before F shifts both.
constexpr Column kProcessColumns[] = {{nullptr, kTextProcessNo, 40}, {nullptr, kTextProcessValue, 65},
                                      {nullptr, kTextTool, 85},      {nullptr, kTextCycle, 115},
                                      {L"F", 0, 50},                 {L"S", 0, 50}};
constexpr Column kMarkColumns[] = {{L"No.", 0, 40}, {L"Value", 0, 80}};
constexpr Column kDetailPointColumns[] = {{L"", 0, 30}, {L"X", 0, 70}, {L"Y", 0, 70}, {L"Z", 0, 70}};
constexpr Column kDetailDistanceColumns[] = {{L"Name", 0, 80}, {L"Dist", 0, 70}};
// Indexed by list row. The empty name is the gap row between the cycle's own points and the pecks.
constexpr const wchar_t* kDetailPointNames[] = {L"I", L"R", L"Z", L"", L"P1", L"P2", L"P3"};
// Indexed by list row and parallel to the distances array in DetailDistanceCell; the two must
// change together.
constexpr const wchar_t* kDetailDistanceNames[] = {L"Q |R - P1|", L"B |P1 - P2|", L"Q2 |P2 - P3|"};
// The blank row of the points list. Rows above it match the points array directly, rows below it
// are one ahead of their point.
constexpr int kGapRow = 3;
// Switched as one group by EnableDetailControls: off when the dialog opens, on once the detail
// mode is entered. The button that enters the mode is not among them.
constexpr UINT kDetailControls[] = {CHoleReport::kDetailOption, CHoleReport::kStepFirst, CHoleReport::kStepBack,
                                    CHoleReport::kStepOn,       CHoleReport::kStepLast,  CHoleReport::kDetailPoints,
                                    CHoleReport::kDetailDistances, CHoleReport::kCyclePreview};

// The current cycle's I, R, Z and the bottoms of its first three pecks.
std::array<txpos, 6> detailPoints(int16_t option)
{
    // Value-initialised, so a point that the two calls leave unwritten reads as zero. Slots 0 to 2
    // are I, R and Z; slots 3 to 5 are P1, P2 and P3.
    std::array<txpos, 6> points{};
    guiGetHoleDetailPos(option, &points[0], &points[1], &points[2]);
    guiGetHoleDetailOption(option, &points[3], &points[4], &points[5]);
    return points;
}
// A process the hole check flagged.
constexpr int32_t kProcessFlagged = 2;
// Upper bound of the process states looked through when a hole's row is coloured.
constexpr int kMostProcessStates = 30;
// Equals the position of the work entry in the full coordinate list, so that an index of that list
// can be handed to guiSetCoord as it is.
constexpr long kCoordWork = 2;

// N comes from the array itself, so the column count cannot drift from the table. The string
// loaded for a null heading is a temporary that lives until InsertColumn returns, which is long
// enough for its c_str().
template <size_t N>
void addColumns(CTxListCtrlEx& list, const Column (&columns)[N])
{
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (size_t c = 0; c < N; ++c)
        list.InsertColumn(static_cast<int>(c), columns[c].heading ? columns[c].heading : TxLoadString(columns[c].id).c_str(),
                          columns[c].width);
}

// Reads one hole of the filter into a block owned by the caller, or gives null when the row cannot
// be read. Callers test for null before they wrap the block in GuiHole, and keep the block alive
// while they use the wrapper.
std::unique_ptr<tagGUIPackParams> holeData(int row, long filter)
{
    auto block = std::make_unique<tagGUIPackParams>();
    if (guiGetHoleData(row, filter, block.get()) != 0)
        return nullptr;
    return block;
}

// A failed count reads as 0, so callers treat it like a filter without holes.
long holeCount(long filter)
{
    long count = 0;
    return guiGetHoleCount(filter, &count) == 0 ? count : 0;
}

} // namespace

CHoleReport::CHoleReport(TxAnalysisServices services, CWnd* parent)
    : TxDynamic(IDD, parent), m_services(std::move(services))
{
}

const TxMessageMap* CHoleReport::GetThisMessageMap()
{
    return msgmap::Chain<CHoleReport, CTxFormDialog>({
        msgmap::OnMessage<&CHoleReport::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CHoleReport::OnListClick>(UM_LIST_CLICK),
    });
}

std::wstring CHoleReport::FormOkText() { return TxLoadString(kTextClose); }

bool CHoleReport::FormSize(int& width, int& height)
{
    width = 1040;
    height = 760;
    return true;
}

// The order matters: columns and choices are in place before ShowFilter fills the lists and takes
// the first hole. The previews open after that, and OpenPreviews then faces the cycle again for
// the hole already selected.
BOOL CHoleReport::OnInitDialog()
{
    const BOOL result = CTxFormDialog::OnInitDialog();
    std::vector<std::wstring> filters;
    for (UINT id : kFilterTexts)
        filters.push_back(TxLoadString(id));
    SetItems(kFilter, std::move(filters));
    Control(kFilter).selection = 0;
    FillCoordChoice();
    addColumns(List(kHoles), kHoleColumns);
    addColumns(List(kProcesses), kProcessColumns);
    addColumns(List(kMarks), kMarkColumns);
    addColumns(List(kDetailPoints), kDetailPointColumns);
    addColumns(List(kDetailDistances), kDetailDistanceColumns);
    List(kDetailPoints).SetItemCountEx(kDetailPointRows);
    List(kDetailDistances).SetItemCountEx(kDetailDistanceRows);
    SetItems(kDetailOption, {TxLoadString(kTextMachineCoords), TxLoadString(kTextAlongAxis)});
    Control(kDetailOption).selection = 0;
    guiInitHoleReport();
    guiSetShowHole(1);
    guiInitHoleState(0);
    ShowFilter(0);
    OpenPreviews();
    // Written after ShowFilter. TakeHole leaves the names box alone while this check gives 0, so
    // the message stays when other holes are chosen.
    if (guiCheckHoleReport() == 0)
        Control(kProcessNames).text = TxLoadString(kTextNoReport);
    Control(kDetail).enabled = guiEnableHoleDetail() != 0;
    EnableDetailControls(false);
    return result;
}

// The previews may turn, zoom and scroll the hole but keep the plane they opened in.
void CHoleReport::OpenPreviews()
{
    for (auto [preview, kind] : {std::pair{&m_holeView, kHolePreviewKind}, std::pair{&m_cycleView, kCyclePreviewKind}}) {
        preview->SetLockFlags(CTxPreview::kNoViewSwitch | CTxPreview::kNoRotation);
        // A preview that fails to open reports its error and is skipped; the other one is still
        // tried.
        if (preview->Init(kind) != 0) {
            if (m_services.showErrors)
                m_services.showErrors();
            continue;
        }
        preview->ApplyFit(true);
    }
    FaceCycle(List(kHoles).GetSelectedItem());
}

// The cycle preview looks at the hole from the side, across the hole's axis, and is fitted
// to the cycle.
void CHoleReport::FaceCycle(int row)
{
    constexpr long kFrontPlane = 1, kSidePlane = 2; // looking along Y, along X
    const auto hole = row >= 0 ? holeData(row, m_nFilter) : nullptr;
    if (hole && m_cycleView.PreviewId() >= 0)
        guiSetPlaneTxView(m_cycleView.PreviewId(),
                          std::abs(GuiHole{*hole}.value(4)) > std::abs(GuiHole{*hole}.value(3)) ? kSidePlane : kFrontPlane);
    m_cycleView.ApplyFit(true);
}

// Null for a control that is not a preview; the form callbacks below depend on that to ignore
// other ids.
CTxPreview* CHoleReport::PreviewOf(UINT id)
{
    return id == kHolePreview ? &m_holeView : id == kCyclePreview ? &m_cycleView : nullptr;
}

void CHoleReport::FormSurface(UINT id, PlatDrawSurface* surface)
{
    CTxFormDialog::FormSurface(id, surface);
    if (CTxPreview* preview = PreviewOf(id))
        preview->OnSurface(surface);
}

void CHoleReport::OnPreviewPaint(UINT id, PlatDrawSurface& surface)
{
    if (CTxPreview* preview = PreviewOf(id))
        preview->OnPaint(surface);
}

unsigned CHoleReport::FormCaptionButtons(UINT id)
{
    const CTxPreview* preview = PreviewOf(id);
    return preview ? preview->CaptionButtons() : 0;
}

void CHoleReport::FormCaptionClicked(UINT id, int button)
{
    if (CTxPreview* preview = PreviewOf(id))
        preview->OnCaptionButton(button);
}

void CHoleReport::EnableDetailControls(bool on)
{
    for (UINT id : kDetailControls)
        Control(id).enabled = on;
}

// Once on, the detail mode stays until the dialog closes: every process taken lays out its
// cycle's moves for the steps.
void CHoleReport::EnterDetailMode()
{
    // The flag must be set before TakeProcess below, which passes it to guiSetCurProcess. The
    // service is told just on the first entry; Close sends the matching false.
    if (m_nDetail == 0) {
        m_nDetail = 1;
        if (m_services.holeDetailShown)
            m_services.holeDetailShown(true);
    }
    EnableDetailControls(true);
    TakeProcess(m_nProcessRow);
    m_cycleView.ApplyFit(true);
}

void CHoleReport::StepCycle(UINT id)
{
    switch (id) {
    case kStepFirst: guiHoleCycleInit(); break;
    case kStepBack: guiHoleCyclePre(); break;
    case kStepOn: guiHoleCycleNext(); break;
    // OnButton sends nothing but the four step ids here, so the default is kStepLast.
    default: guiHoleCycleEnd(); break;
    }
    RedrawPreview(kCyclePreview);
    if (m_services.redrawViews)
        m_services.redrawViews();
}

std::wstring CHoleReport::DetailPointCell(int row, int column) const
{
    if (row < 0 || row >= kDetailPointRows || column < 0 || column > 3)
        return {};
    // The name comes before the gap test, so the gap row takes its empty name from the table like
    // the others.
    if (column == 0)
        return kDetailPointNames[row];
    if (row == kGapRow)
        return {};
    const std::array<txpos, 6> points = detailPoints(m_nDetailOption);
    // Skips the gap: row 2 (Z) reads point 2, row 4 (P1) reads point 3 and row 6 (P3) reads point
    // 5.
    const txpos& p = points[static_cast<size_t>(row < kGapRow ? row : row - 1)];
    const double values[] = {p.x, p.y, p.z};
    return Number(values[column - 1]);
}

std::wstring CHoleReport::DetailDistanceCell(int row, int column) const
{
    if (row < 0 || row >= kDetailDistanceRows || column < 0 || column > 1)
        return {};
    if (column == 0)
        return kDetailDistanceNames[row];
    const std::array<txpos, 6> p = detailPoints(1); // along the axis: the depths differ in z
    // Signed differences, positive when the cycle pecks downwards. With R at 2, P1 at -3, P2 at -2
    // and P3 at -8 they are Q = 2 - (-3) = 5, B = -2 - (-3) = 1 and Q2 = -2 - (-8) = 6.
    const double distances[] = {p[1].z - p[3].z, p[4].z - p[3].z, p[4].z - p[5].z};
    return Number(distances[row]);
}

// Along the axis only the depth tells; the pecks and their distances mean something only for
// a cycle that pecks.
bool CHoleReport::DetailPointEnabled(int row, int column) const
{
    // Columns 1 and 2 are X and Y; the name and Z stay enabled.
    if (m_nDetailOption != 0 && (column == 1 || column == 2))
        return false;
    return row <= kGapRow || guiHoleIsIntermittent() != 0;
}

void CHoleReport::FillCoordChoice()
{
    // Looks through the holes of filter 0 until one has a work coordinate above 0. If there are
    // holes but none has one, the choice shrinks to the single work entry. With no holes at all
    // the three entries are offered.
    const long holes = holeCount(0);
    bool anyWork = false;
    for (int i = 0; i < holes && !anyWork; ++i)
        if (const auto hole = holeData(i, 0))
            anyWork = GuiHole{*hole}.workCoord() > 0;
    m_bCoordFixed = holes > 0 && !anyWork;
    if (m_bCoordFixed) {
        SetItems(kCoord, {TxLoadString(kTextWork)});
        Control(kCoord).selection = 0;
        guiSetCoord(kCoordWork);
        return;
    }
    const std::wstring prefix = TxLoadString(kTextCoordPrefix) + L" ";
    SetItems(kCoord, {prefix + TxLoadString(kTextProgram), prefix + TxLoadString(kTextMachineZero), TxLoadString(kTextWork)});
    // The entries stand in the order of the guiSetCoord values, so the current value is also the
    // index to select.
    Control(kCoord).selection = static_cast<int>(guiGetCoord());
}

// Makes a filter current: clears the hole states, marks the filter's holes, then takes the first
// one. The row numbers used from here on count within this filter, which is why m_nFilter goes
// along with a row in the gui calls.
void CHoleReport::ShowFilter(long filter)
{
    m_nFilter = filter;
    guiInitHoleState(0);
    const long holes = holeCount(filter);
    for (int i = 0; i < holes; ++i)
        guiSetHoleState(i, filter, 1);
    List(kHoles).SetItemCountEx(static_cast<int>(holes));
    Control(kReport).enabled = holes > 0;
    if (holes > 0)
        List(kHoles).SelectItem(0);
    // Taking row -1 empties the process list and, if the report check passes, the names box, so
    // nothing of the previous filter's hole remains.
    TakeHole(holes > 0 ? 0 : -1);
}

// Makes a hole current and refreshes what depends on it, starting again at its first process. With
// a row of -1, or when the hole cannot be set, the process count stays 0 and the names stay empty.
void CHoleReport::TakeHole(int row)
{
    long processes = 0;
    std::wstring names;
    m_nProcessRow = 0;
    if (row >= 0 && guiSetCurHole(row, m_nFilter) == 0) {
        // Comes before the process count, marks and views below are refreshed. The detail flag
        // goes along so that an entered detail mode carries over to the new hole.
        guiSetCurProcess(0, m_nDetail);
        guiGetHoleProcessCount(&processes);
        if (const auto hole = holeData(row, m_nFilter))
            for (int p = 0; p < std::min<int>(GuiPackCounts{*hole}.texts(), 32); ++p)
                names += TxFormatString(L"%s\r\n", GuiHole{*hole}.processName(p));
    }
    List(kProcesses).SetItemCountEx(static_cast<int>(processes));
    if (processes > 0) {
        List(kProcesses).SelectItem(0);
        ShowProcessLine();
    }
    if (guiCheckHoleReport() != 0)
        Control(kProcessNames).text = names;
    // HolePicked writes its distance after calling TakeHole, so a distance is shown just until
    // another hole is taken.
    Control(kPickDistance).text.clear();
    CountMarks();
    m_holeView.ApplyFit(true);
    FaceCycle(row);
    if (m_services.redrawViews)
        m_services.redrawViews();
}

void CHoleReport::TakeProcess(int row)
{
    // Remembered so that EnterDetailMode can take the same process again with the detail flag set.
    m_nProcessRow = row;
    guiSetCurProcess(row, m_nDetail);
    CountMarks();
    RedrawPreview(kHolePreview);
    m_cycleView.ApplyFit(true); // another cycle: another length
    ShowProcessLine();
}

void CHoleReport::ShowProcessLine()
{
    constexpr int kCurrentHoleProcess = 0x40;
    if (m_services.showSourceLine)
        m_services.showSourceLine(kCurrentHoleProcess);
}

void CHoleReport::CountMarks()
{
    tagGUIPackParams marks{};
    const GuiHoleMarks m{marks};
    guiGetHoleMarkPoints(&marks);
    // A negative count is shown as an empty list.
    List(kMarks).SetItemCountEx(std::max(0, static_cast<int>(m.count())));
}

// Uses the program's own number format if that service is set, else four decimals: 12.5 becomes
// 12.5000.
std::wstring CHoleReport::Number(double value) const
{
    return m_services.formatNumber ? m_services.formatNumber(value) : TxFormatString(L"%.4lf", value);
}

std::wstring CHoleReport::HoleCell(int row, int column) const
{
    const auto hole = holeData(row, m_nFilter);
    if (!hole)
        return {};
    const GuiHole h{*hole};
    if (column == 0)
        return TxFormatString(L"%ld", static_cast<long>(row + 1));
    if (column == 1) {
        // A negative work coordinate leaves the cell blank; the name is looked up for 0 and above.
        if (h.workCoord() < 0)
            return {};
        tagGUIPackParams work{};
        const GuiWorkCoordEntry entry{work};
        guiGetWorkCoordData(0, h.workCoord(), &work);
        return entry.name();
    }
    // Columns 2 to 7 are X, Y, Z, I, J, K and read values 0 to 5.
    return Number(h.value(column - 2));
}

std::wstring CHoleReport::ProcessCell(int row, int column) const
{
    tagGUIPackParams process{};
    const GuiHoleProcess p{process};
    if (guiGetHoleProcessData(row, &process) != 0)
        return {};
    switch (column) {
    case 0: return TxFormatString(L"%ld", static_cast<long>(row + 1));
    case 1: return TxFormatString(L"%ld", static_cast<long>(p.processValue()));
    case 2: {
        const std::wstring tool = TxFormatString(L"T%ld", static_cast<long>(p.tool()));
        // Tool 5 named DRILL shows as "T5 (DRILL)"; without a name it is just "T5".
        return p.toolName()[0] ? tool + TxFormatString(L" (%s)", p.toolName()) : tool;
    }
    // Depth and R level are values 2 and 3, always with four decimals here, unlike the F and S
    // cells, which go through Number.
    case 3: return TxFormatString(L"%s /Z%.4lf /R%.4lf", p.cycle(), p.value(2), p.value(3));
    default: return Number(p.value(column - 4));
    }
}

std::wstring CHoleReport::MarkCell(int row, int column) const
{
    // The marks are read again for each cell, so the row is checked against the count of this
    // reading and not against the one CountMarks gave the list.
    tagGUIPackParams marks{};
    const GuiHoleMarks m{marks};
    guiGetHoleMarkPoints(&marks);
    if (row < 0 || row >= m.count())
        return {};
    return column == 0 ? TxFormatString(L"H%ld", static_cast<long>(row + 1)) : Number(m.level(row));
}

// Supplies the cells of all five lists, which hold no text of their own. The sender is recognised
// by the address of its list object, passed as the message's WPARAM.
LRESULT CHoleReport::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (list == reinterpret_cast<WPARAM>(&List(kHoles))) {
        cell->strText = HoleCell(cell->nItem, cell->nSubItem);
        const auto hole = holeData(cell->nItem, m_nFilter);
        // The selection colour wins over the flagged one. Otherwise one flagged process is enough
        // to colour the whole row, and a hole without process texts keeps the colours the cell
        // came with.
        if (cell->nItem == List(kHoles).GetSelectedItem()) {
            cell->clrBack = kSelectedBack;
            cell->clrText = kSelectedText;
        } else if (hole && GuiPackCounts{*hole}.texts() > 0) {
            bool flagged = false;
            for (int p = 0; p < kMostProcessStates; ++p)
                flagged = flagged || GuiHole{*hole}.processState(p) == kProcessFlagged;
            cell->clrBack = flagged ? kFlaggedBack : kDrilledBack;
            cell->clrText = flagged ? kFlaggedText : kDrilledText;
        }
    } else if (list == reinterpret_cast<WPARAM>(&List(kProcesses))) {
        cell->strText = ProcessCell(cell->nItem, cell->nSubItem);
    } else if (list == reinterpret_cast<WPARAM>(&List(kMarks))) {
        cell->strText = MarkCell(cell->nItem, cell->nSubItem);
    } else if (list == reinterpret_cast<WPARAM>(&List(kDetailPoints))) {
        cell->strText = DetailPointCell(cell->nItem, cell->nSubItem);
        cell->bEnabled = DetailPointEnabled(cell->nItem, cell->nSubItem);
    } else if (list == reinterpret_cast<WPARAM>(&List(kDetailDistances))) {
        cell->strText = DetailDistanceCell(cell->nItem, cell->nSubItem);
        cell->bEnabled = guiHoleIsIntermittent() != 0;
    }
    return 0;
}

LRESULT CHoleReport::OnListClick(WPARAM list, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    // A click beside the rows keeps the current hole and process.
    if (click->nItem < 0)
        return 0;
    if (list == reinterpret_cast<WPARAM>(&List(kHoles)))
        TakeHole(click->nItem);
    else if (list == reinterpret_cast<WPARAM>(&List(kProcesses)))
        TakeProcess(click->nItem);
    return 0;
}

void CHoleReport::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    if (id == kFilter && index >= 0) {
        ShowFilter(index);
    } else if (id == kCoord && index >= 0) {
        // When the choice is fixed its single entry has index 0, which would mean the program
        // coordinates, so the work value is sent instead.
        guiSetCoord(m_bCoordFixed ? kCoordWork : index);
        m_bPicked = false; // the next pick's distance would mix two coordinate systems
        // The number of rows is set anew because the positions in them now read differently.
        List(kHoles).SetItemCountEx(static_cast<int>(holeCount(m_nFilter)));
    } else if (id == kDetailOption && index >= 0) {
        m_nDetailOption = index == 0 ? 0 : 1;
        List(kDetailPoints).SetItemCountEx(kDetailPointRows); // shown again in the other form
    }
}

void CHoleReport::OnButton(UINT id)
{
    if (id == kDetail) {
        EnterDetailMode();
        return;
    }
    if (id == kStepFirst || id == kStepBack || id == kStepOn || id == kStepLast) {
        StepCycle(id);
        return;
    }
    // The test for kReport comes first, so the selection dialog opens for that button alone; the
    // report follows if it ends with OK and is given the current filter.
    if (id != kReport || CHoleReportSelect(this).DoModal() != IDOK)
        return;
    CReport report(CReport::kHoles, m_services, this);
    report.m_nExtra = m_nFilter;
    report.DoModal();
}

void CHoleReport::OnOK() { Close(IDOK); }

void CHoleReport::OnCancel() { Close(IDCANCEL); }

// Shared by OK and Cancel, which differ only in the result: the coordinate choice is stored either
// way. It is read before guiTermHoleReport ends the report, and the views are redrawn after the
// hole display has been switched off.
void CHoleReport::Close(INT_PTR result)
{
    m_holeView.Term();
    m_cycleView.Term();
    if (m_services.storeHoleCoord)
        m_services.storeHoleCoord(guiGetCoord());
    if (m_nDetail && m_services.holeDetailShown)
        m_services.holeDetailShown(false);
    guiTermHoleReport();
    guiSetShowHole(0);
    guiInitHoleState(0);
    if (m_services.redrawViews)
        m_services.redrawViews();
    EndDialog(static_cast<int>(result));
    if (m_ended)
        m_ended();
}

// Brings the lists to a hole picked in the view and shows its distance from the previous pick.
// Clicks in the hole list do not move m_lastPick, so the distance runs from pick to pick.
void CHoleReport::HolePicked()
{
    long row = 0;
    if (guiGetCurHoleIndex(&row, m_nFilter) != 0)
        return; // no hole of the filter
    List(kHoles).SelectItem(static_cast<int>(row));
    List(kHoles).EnsureVisible(static_cast<int>(row));
    TakeHole(static_cast<int>(row));
    const auto hole = holeData(static_cast<int>(row), m_nFilter);
    if (!hole) {
        ShowStatesAgain();
        return;
    }
    const GuiHole h{*hole};
    const std::array<double, 3> at{h.value(0), h.value(1), h.value(2)};
    // The first pick, or the first after a change of coordinates, has nothing to measure from and
    // is just remembered. From (0, 0, 0) to (30, 40, 0) the text gives 50.0000 with X 30.0000, Y
    // 40.0000 and Z 0.0000.
    if (m_bPicked) {
        const double dx = at[0] - m_lastPick[0], dy = at[1] - m_lastPick[1], dz = at[2] - m_lastPick[2];
        Control(kPickDistance).text = TxLoadString(kTextDistance) + TxFormatString(L" : %.4lf (X %.4lf, Y %.4lf, Z %.4lf)",
                                                                           std::sqrt(dx * dx + dy * dy + dz * dz),
                                                                           dx, dy, dz);
    }
    m_bPicked = true;
    m_lastPick = at;
    ShowStatesAgain(); // the pick came from the view, not from the report's own controls
}
