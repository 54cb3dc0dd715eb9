// The hole report as a form: the filter and the coordinate choice above three owner-data
// lists (holes, the processes of the chosen hole, the stops of the chosen process), the
// process names beside them and the report button below.
#include "analysisdlg/hole_report_dlg.h"

#include <memory>

#include "analysisdlg/hole_report_select.h"
#include "analysisdlg/report_dlg.h"
#include "gui_hole.h"
#include "gui_work.h"
#include "mfc/string_table.h"
#include "tx_format.h"

namespace {

constexpr UINT kTitle = 577, kTextClose = 20209, kTextReport = 21031, kTextNoReport = 40039;
// Texts whose usual ids hold other texts of the program have ids of their own (21021 on).
constexpr UINT kFilterTexts[] = {21021, 21022, 21023, 21024};
constexpr UINT kTextCoordPrefix = 20700, kTextProgram = 21026, kTextMachineZero = 20699, kTextWork = 21025;
constexpr UINT kTextFilter = 21027, kTextCoord = 21028, kTextWorkColumn = 20246;
constexpr UINT kTextProcessNo = 21029, kTextProcessValue = 21030, kTextTool = 20248, kTextCycle = 20249;
using H = CHoleReport;
constexpr TxStringEntry kStrings[] = {
    {kTitle, L"Hole report"},
    {kTextReport, L"Report..."},
    {kTextNoReport, L"The last run recorded no holes. Switch the hole check on and run the program."},
    {kFilterTexts[0], L"Every hole"},
    {kFilterTexts[1], L"Holes made in one process"},
    {kFilterTexts[2], L"Holes made in several processes"},
    {kFilterTexts[3], L"Holes the check flagged"},
    {kTextCoordPrefix, L"Coordinates:"},
    {kTextProgram, L"of the program"},
    {kTextMachineZero, L"from the machine zero"},
    {kTextWork, L"Work coordinates"},
    {kTextFilter, L"Holes"},
    {kTextCoord, L"Shown in"},
    {kTextWorkColumn, L"Work coordinate"}, // the coordinate list titles its name column with it too
    {kTextProcessNo, L"No."},
    {kTextProcessValue, L"Process"},
    {kTextTool, L"Tool"},
    {kTextCycle, L"Cycle"},
};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

using K = TxFormKind;
constexpr TxFormItem kItems[] = {
    {H::kFilter, K::ComboDropList, kTextFilter, 0, 0, 1, 1},
    {H::kCoord, K::ComboDropList, kTextCoord, 0, 2, 1, 1},
    {H::kHoles, K::List, 0, 1, 0, 1, 4},
    {H::kProcesses, K::List, 0, 2, 0, 1, 3},
    {H::kMarks, K::List, 0, 2, 3, 1, 1},
    {H::kProcessNames, K::Label, 0, 3, 0, 1, 3},
    {H::kReport, K::PushButton, kTextReport, 3, 3},
};
[[maybe_unused]] const bool g_layoutAdded = (AfxAddFormLayout({H::IDD, kTitle, kItems}), true);

struct Column {
    const wchar_t* heading; // null: the string of id
    UINT id;
    int width;
};
constexpr Column kHoleColumns[] = {{L"No.", 0, 35}, {nullptr, kTextWorkColumn, 55}, {L"X", 0, 55}, {L"Y", 0, 55},
                                   {L"Z", 0, 55},   {L"I", 0, 50},                   {L"J", 0, 50}, {L"K", 0, 50}};
constexpr Column kProcessColumns[] = {{nullptr, kTextProcessNo, 40}, {nullptr, kTextProcessValue, 65},
                                      {nullptr, kTextTool, 85},      {nullptr, kTextCycle, 115},
                                      {L"F", 0, 50},                 {L"S", 0, 50}};
constexpr Column kMarkColumns[] = {{L"No.", 0, 40}, {L"Value", 0, 80}};
// A process the hole check flagged.
constexpr int32_t kProcessFlagged = 2;
constexpr int kMostProcessStates = 30;
constexpr long kCoordWork = 2;

std::wstring text(UINT id)
{
    std::wstring out;
    AfxLoadString(id, out);
    return out;
}

template <size_t N>
void addColumns(CTxListCtrlEx& list, const Column (&columns)[N])
{
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (size_t c = 0; c < N; ++c)
        list.InsertColumn(static_cast<int>(c), columns[c].heading ? columns[c].heading : text(columns[c].id).c_str(),
                          columns[c].width);
}

std::unique_ptr<tagGUIPackParams> holeData(int row, long filter)
{
    auto block = std::make_unique<tagGUIPackParams>();
    if (guiGetHoleData(row, filter, block.get()) != 0)
        return nullptr;
    return block;
}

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
    static constexpr TxMsgMapEntry entries[] = {
        msgmap::OnMessage<&CHoleReport::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CHoleReport::OnListClick>(UM_LIST_CLICK),
    };
    static constexpr TxMessageMap map{&CTxFormDialog::GetThisMessageMap, entries};
    return &map;
}

std::wstring CHoleReport::FormOkText() { return text(kTextClose); }

bool CHoleReport::FormSize(int& width, int& height)
{
    width = 720;
    height = 560;
    return true;
}

BOOL CHoleReport::OnInitDialog()
{
    const BOOL result = CTxFormDialog::OnInitDialog();
    std::vector<std::wstring> filters;
    for (UINT id : kFilterTexts)
        filters.push_back(text(id));
    SetItems(kFilter, std::move(filters));
    Control(kFilter).selection = 0;
    FillCoordChoice();
    addColumns(List(kHoles), kHoleColumns);
    addColumns(List(kProcesses), kProcessColumns);
    addColumns(List(kMarks), kMarkColumns);
    guiInitHoleReport();
    guiSetShowHole(1);
    guiInitHoleState(0);
    ShowFilter(0);
    if (guiCheckHoleReport() == 0)
        Control(kProcessNames).text = text(kTextNoReport);
    return result;
}

void CHoleReport::FillCoordChoice()
{
    const long holes = holeCount(0);
    bool anyWork = false;
    for (int i = 0; i < holes && !anyWork; ++i)
        if (const auto hole = holeData(i, 0))
            anyWork = hole->ints[0] > 0;
    m_bCoordFixed = holes > 0 && !anyWork;
    if (m_bCoordFixed) {
        SetItems(kCoord, {text(kTextWork)});
        Control(kCoord).selection = 0;
        guiSetCoord(kCoordWork);
        return;
    }
    const std::wstring prefix = text(kTextCoordPrefix) + L" ";
    SetItems(kCoord, {prefix + text(kTextProgram), prefix + text(kTextMachineZero), text(kTextWork)});
    Control(kCoord).selection = static_cast<int>(guiGetCoord());
}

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
    TakeHole(holes > 0 ? 0 : -1);
}

void CHoleReport::TakeHole(int row)
{
    long processes = 0;
    std::wstring names;
    if (row >= 0 && guiSetCurHole(row, m_nFilter) == 0) {
        guiSetCurProcess(0, 0);
        guiGetHoleProcessCount(&processes);
        if (const auto hole = holeData(row, m_nFilter))
            for (int p = 0; p < std::min<int>(hole->leadInts[3], 32); ++p)
                names += TxFormatString(L"%s\r\n", hole->texts[p]);
    }
    List(kProcesses).SetItemCountEx(static_cast<int>(processes));
    if (processes > 0) {
        List(kProcesses).SelectItem(0);
        ShowProcessLine();
    }
    if (guiCheckHoleReport() != 0)
        Control(kProcessNames).text = names;
    CountMarks();
    if (m_services.redrawViews)
        m_services.redrawViews();
}

void CHoleReport::TakeProcess(int row)
{
    guiSetCurProcess(row, 0);
    CountMarks();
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
    guiGetHoleMarkPoints(&marks);
    List(kMarks).SetItemCountEx(std::max(0, static_cast<int>(marks.ints[0])));
}

std::wstring CHoleReport::Number(double value) const
{
    return m_services.formatNumber ? m_services.formatNumber(value) : TxFormatString(L"%.4lf", value);
}

std::wstring CHoleReport::HoleCell(int row, int column) const
{
    const auto hole = holeData(row, m_nFilter);
    if (!hole)
        return {};
    if (column == 0)
        return TxFormatString(L"%ld", static_cast<long>(row + 1));
    if (column == 1) {
        if (hole->ints[0] < 0)
            return {};
        tagGUIPackParams work{};
        guiGetWorkCoordData(0, hole->ints[0], &work);
        return work.texts[0];
    }
    return Number(hole->dbls[column - 2]);
}

std::wstring CHoleReport::ProcessCell(int row, int column) const
{
    tagGUIPackParams process{};
    if (guiGetHoleProcessData(row, &process) != 0)
        return {};
    switch (column) {
    case 0: return TxFormatString(L"%ld", static_cast<long>(row + 1));
    case 1: return TxFormatString(L"%ld", static_cast<long>(process.ints[0]));
    case 2: {
        const std::wstring tool = TxFormatString(L"T%ld", static_cast<long>(process.ints[2]));
        return process.texts[0][0] ? tool + TxFormatString(L" (%s)", process.texts[0]) : tool;
    }
    case 3: return TxFormatString(L"%s /Z%.4lf /R%.4lf", process.texts[1], process.dbls[2], process.dbls[3]);
    default: return Number(process.dbls[column - 4]);
    }
}

std::wstring CHoleReport::MarkCell(int row, int column) const
{
    tagGUIPackParams marks{};
    guiGetHoleMarkPoints(&marks);
    if (row < 0 || row >= marks.ints[0])
        return {};
    return column == 0 ? TxFormatString(L"H%ld", static_cast<long>(row + 1)) : Number(marks.dbls[row]);
}

LRESULT CHoleReport::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (list == reinterpret_cast<WPARAM>(&List(kHoles))) {
        cell->strText = HoleCell(cell->nItem, cell->nSubItem);
        const auto hole = holeData(cell->nItem, m_nFilter);
        if (hole && hole->leadInts[3] > 0) {
            bool flagged = false;
            for (int p = 0; p < kMostProcessStates; ++p)
                flagged = flagged || hole->ints[2 + p] == kProcessFlagged;
            cell->clrBack = flagged ? kFlaggedBack : kDrilledBack;
            cell->clrText = flagged ? kFlaggedText : kDrilledText;
        }
    } else if (list == reinterpret_cast<WPARAM>(&List(kProcesses))) {
        cell->strText = ProcessCell(cell->nItem, cell->nSubItem);
    } else if (list == reinterpret_cast<WPARAM>(&List(kMarks))) {
        cell->strText = MarkCell(cell->nItem, cell->nSubItem);
    }
    return 0;
}

LRESULT CHoleReport::OnListClick(WPARAM list, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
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
        guiSetCoord(m_bCoordFixed ? kCoordWork : index);
        List(kHoles).SetItemCountEx(static_cast<int>(holeCount(m_nFilter)));
    }
}

void CHoleReport::OnButton(UINT id)
{
    if (id != kReport || CHoleReportSelect(this).DoModal() != IDOK)
        return;
    CReport report(CReport::kHoles, m_services, this);
    report.m_nExtra = m_nFilter;
    report.DoModal();
}

void CHoleReport::OnOK() { Close(IDOK); }

void CHoleReport::OnCancel() { Close(IDCANCEL); }

void CHoleReport::Close(INT_PTR result)
{
    if (m_services.storeHoleCoord)
        m_services.storeHoleCoord(guiGetCoord());
    guiTermHoleReport();
    guiSetShowHole(0);
    guiInitHoleState(0);
    if (m_services.redrawViews)
        m_services.redrawViews();
    EndDialog(static_cast<int>(result));
}
