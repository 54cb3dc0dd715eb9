// The report table as a form: the sheet chooser above the owner-data list, the save
// buttons below it; the list asks the dialog for every cell.
#include "analysisdlg/report_dlg.h"

#include <algorithm>
#include <memory>

#include "analysisdlg/report_print.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_files_views.h"
#include "gui_report.h"
#include "gui_report_views.h"
#include "gui_tools.h"
#include "print_device.h"
#include "string_table.h"
#include "tx_file_path.h"
#include "tx_format.h"

namespace {

constexpr UINT kTitleProcess = 20465, kTitleHistory = 20468, kTitleHoles = 577, kTitleHolders = 564;
constexpr UINT kTextClose = 20209, kTextToolFile = 21011;
constexpr UINT kTextWritten = 40017, kTextOpenIt = 40016, kTextNotOpened = 40074;
// the header's labels: their usual numbers hold other texts of the program
constexpr UINT kTextColumn = 21409, kTextPrograms = 21410, kTextToolFiles = 21411, kTextMachine = 21412,
               kTextToolChangeTime = 20472, kTextOtherTime = 20471, kTextTotalTime = 20470;

#include "analysisdlg/report_dlg.txres.inc"

// File kinds go to chooseSavePath and path kinds to guiGetPathName. The tools entry is 3 in both,
// but the two constants serve different calls and are not interchangeable.
constexpr int kFileKindCsv = 13, kFileKindTools = 3, kPathKindTools = 3, kPathKindMachine = 2, kPathKindNc = 5;
// A mask of two bits; ReadHeader tests it for a non-zero result, so either bit alone is enough.
constexpr DWORD kTileStockEditions = 0x30;

// A kind without a case of its own gets the process title.
UINT titleOf(long kind)
{
    switch (kind) {
    case CReport::kCuttingHistory: return kTitleHistory;
    case CReport::kHoles: return kTitleHoles;
    case CReport::kHolders: return kTitleHolders;
    default: return kTitleProcess;
    }
}

// The query is a view onto the pack, so what is written through it travels with the returned
// pointer. Callers wrap the same pack in a view again to read what the engine put there.
std::unique_ptr<tagGUIPackParams> block(long kind, long extra)
{
    auto params = std::make_unique<tagGUIPackParams>();
    const GuiReportQuery query{*params};
    query.kind() = static_cast<int32_t>(kind);
    query.extra() = static_cast<int32_t>(extra);
    return params;
}

// Gives the bare file name, without its folder. The result is empty when the engine reports
// failure or the slot holds no path, and joinedNames relies on that to skip the slot.
std::wstring pathName(long kind, long slot)
{
    auto query = block(kind, slot);
    const GuiRegisteredPath found{*query};
    if (guiGetPathName(query.get()) != 0 || !found.path()[0])
        return {};
    CTxFilePath path;
    path.SetPath(found.path());
    return path.GetFileName();
}

// The file names of the paths of the kind in slots 0 to count - 1, joined with "/".
std::wstring joinedNames(long kind, long count)
{
    std::wstring joined;
    for (long slot = 0; slot < count; ++slot) {
        const std::wstring name = pathName(kind, slot);
        if (name.empty())
            continue;
        // The separator is added only once something is there, so skipped slots leave no stray
        // "/": the names "a", "" and "b" become "a/b".
        joined += (joined.empty() ? L"" : L"/") + name;
    }
    return joined;
}

} // namespace

CReport::CReport(long kind, TxAnalysisServices services, CWnd* parent)
    : TxDynamic(IDD, parent), m_nKind(kind), m_services(std::move(services))
{
}

// Ends the engine's report that OnInitDialog began with guiInitReport. It is tied to the object
// and not to the window, so the report data stay available until the dialog object goes.
CReport::~CReport() { guiTermReport(m_nKind); }

const TxMessageMap* CReport::GetThisMessageMap()
{
    return msgmap::Chain<CReport, CTxFormDialog>({
        msgmap::OnMessage<&CReport::OnCellInfo>(UM_LIST_CELLINFO),
    });
}

std::wstring CReport::FormOkText()
{
    std::wstring text;
    AfxLoadString(kTextClose, text);
    return text;
}

bool CReport::FormSize(int& width, int& height)
{
    width = 900;
    height = 420;
    return true;
}

BOOL CReport::OnInitDialog()
{
    const BOOL result = CTxFormDialog::OnInitDialog();
    std::wstring title;
    AfxLoadString(titleOf(m_nKind), title);
    SetWindowText(title.c_str());
    // Must come before the header and the rows are asked for, since both are read from the
    // engine's report of this kind.
    guiInitReport(m_nKind);
    sheetCount = 1;
    multipleCount = 1;
    if (SplitsByToolFile()) {
        // With no tool file there is still one sheet, so the table always has something to show;
        // tool files beyond kMostSheets get no sheet.
        sheetCount = std::clamp(static_cast<int>(guiGetTUDCnt()), 1, kMostSheets);
        std::vector<std::wstring> names;
        for (int s = 1; s <= sheetCount; ++s)
            names.push_back(TxFormatString(L"TUD%ld", static_cast<long>(s)));
        SetItems(kSheet, std::move(names));
        Control(kSheet).selection = 0;
        multipleCount = static_cast<int>(guiGetMultipleSheetSize());
        // A negative size is an error from the engine. ReadSheets then loops zero times, so the
        // dialog still opens, with an empty table and its save and print buttons disabled.
        if (multipleCount < 0 && m_services.showErrors)
            m_services.showErrors();
    } else {
        Control(kSheet).visible = false;
    }
    // The sheets must exist before ReadSheets, because ReadRowList indexes them and only appends
    // rows.
    m_sheets.assign(static_cast<size_t>(sheetCount), Sheet{});
    ReadHeader();
    ReadSheets(multipleCount);
    ShowSheet(0);
    return result;
}

// Fetches the columns once for both the list and the printout: headings and widths are kept in
// m_headings and m_columnWidths, which Printout copies.
void CReport::ReadHeader()
{
    auto header = block(m_nKind, m_nExtra);
    guiGetReportHeader(header.get());
    const GuiReportQuery headings{*header};
    const bool tileStock = (m_services.edition & kTileStockEditions) != 0;
    // Three states that ShowSheet turns into the button's look: -1 hides it, 0 shows it disabled,
    // 1 lets it be used while the sheet has rows.
    toolFileButtonState = m_nKind == kCuttingHistory && tileStock ? (headings.optimisedToolFile() != 0 ? 1 : 0) : -1;
    CTxListCtrlEx& list = List(kList);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    const int columns = std::clamp(static_cast<int>(GuiPackCounts{*header}.ints()), 0, 32);
    for (int c = 0; c < columns; ++c) {
        m_headings.emplace_back(headings.text(c));
        m_columnWidths.push_back(headings.width(c));
        list.InsertColumn(c, headings.text(c), headings.width(c));
    }
}

// Takes all sheets of one row list before the next list. With two lists, each sheet ends up with
// the rows of list 0 followed by those of list 1.
void CReport::ReadSheets(int rowLists)
{
    for (int list = 0; list < rowLists; ++list)
        for (int sheet = 0; sheet < SheetCount(); ++sheet)
            ReadRowList(sheet, list);
}

// Reads one row list through a single pack that the engine refills with each call, then appends
// the rows to the sheet. Rows and rowFlags grow together and must keep the same length and order,
// since OnCellInfo looks up both with one index.
void CReport::ReadRowList(int sheet, int list)
{
    auto params = block(m_nKind, m_nExtra);
    const GuiReportQuery query{*params};
    query.rowList() = list;
    const long expected = guiGetReportListCnt(params.get());
    Sheet& into = m_sheets[static_cast<size_t>(sheet)];
    std::vector<std::vector<std::wstring>> rows;
    std::vector<int16_t> flags;
    query.rowStart() = sheet;
    // Ends at the announced number of rows or at the first zero return, whichever comes first, so
    // a list shorter than announced does not loop forever.
    while (static_cast<long>(rows.size()) < expected && guiGetReport(params.get()) != 0) {
        const int cells = std::clamp(static_cast<int>(GuiPackCounts{*params}.texts()), 0, 32);
        // The cells are copied into strings here, because the next guiGetReport call reuses the
        // same pack.
        rows.emplace_back(&query.text(0), &query.text(0) + cells);
        flags.push_back(query.totalRow());
        // The first call passes the sheet number to begin at; -1 makes the following calls carry
        // on from the row last read.
        query.rowStart() = -1;
    }
    // The process report and the cutting history come newest first with the total last;
    // the sheet shows them oldest first, the total still last.
    if (SplitsByToolFile() && rows.size() > 1) {
        // Leaves the last element out: 3, 2, 1, total becomes 1, 2, 3, total. It is done before
        // the rows join the sheet, so lists appended earlier are not turned round again.
        std::reverse(rows.begin(), rows.end() - 1);
        std::reverse(flags.begin(), flags.end() - 1);
    }
    into.rows.insert(into.rows.end(), rows.begin(), rows.end());
    into.rowFlags.insert(into.rowFlags.end(), flags.begin(), flags.end());
}

// currentSheet has to be set first, because RowCount and Cell work on it. The list is told only
// the number of rows and then fetches the texts through OnCellInfo.
void CReport::ShowSheet(int sheet)
{
    currentSheet = std::clamp(sheet, 0, SheetCount() - 1);
    List(kList).SetItemCountEx(RowCount());
    const bool rows = RowCount() > 0;
    Control(kSaveCsv).enabled = rows;
    Control(kPrint).enabled = rows;
    Control(kSaveTools).visible = toolFileButtonState >= 0;
    Control(kSaveTools).enabled = rows && toolFileButtonState == 1;
}

int CReport::RowCount() const
{
    return m_sheets.empty() ? 0 : static_cast<int>(m_sheets[static_cast<size_t>(currentSheet)].rows.size());
}

// A row may hold fewer cells than the list has columns; the missing ones, like any position
// outside the table, read as empty.
std::wstring CReport::Cell(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column < 0)
        return {};
    const auto& cells = m_sheets[static_cast<size_t>(currentSheet)].rows[static_cast<size_t>(row)];
    return column < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(column)] : std::wstring();
}

LRESULT CReport::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (list != reinterpret_cast<WPARAM>(&List(kList)) || cell->nItem < 0 || cell->nItem >= RowCount())
        return 0;
    cell->strText = Cell(cell->nItem, cell->nSubItem);
    cell->nFormat = 2;
    const Sheet& sheet = m_sheets[static_cast<size_t>(currentSheet)];
    // In the reports split by tool file the last row takes the total's colours whatever its flag
    // says. Other rows are coloured only when the engine flagged them, and the rest keep the
    // list's own colours.
    if (SplitsByToolFile() && cell->nItem == RowCount() - 1) {
        cell->clrBack = kTotalBack;
        cell->clrText = kMarkedText;
    } else if (sheet.rowFlags[static_cast<size_t>(cell->nItem)] != 0) {
        cell->clrBack = kFlaggedBack;
        cell->clrText = kMarkedText;
    }
    return 0;
}

void CReport::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    if (id == kSheet && index >= 0)
        ShowSheet(index);
}

void CReport::OnButton(UINT id)
{
    if (id == kSaveCsv)
        SaveCsv();
    else if (id == kSaveTools)
        SaveToolFile();
    else if (id == kPrint)
        Print();
}

void CReport::SaveCsv()
{
    // Without a chooser the path stays empty, which ends the save just as an empty answer from the
    // chooser does.
    const std::wstring path = m_services.chooseSavePath ? m_services.chooseSavePath(this, kFileKindCsv, {}) : L"";
    if (path.empty())
        return;
    // The engine writes the file itself from the kind and the extra value; neither the rows held
    // here nor the sheet on show are passed to it.
    if (guiFileSaveCsvReport(m_nKind, m_nExtra, path.c_str()) < 0) {
        if (m_services.showErrors)
            m_services.showErrors();
        return;
    }
    if (TxAnalysisBox({kTextWritten, kTextOpenIt}, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // A missing openFile service counts as a failure to open, so the user who answered Yes still
    // gets a message.
    if (!m_services.openFile || !m_services.openFile(path))
        TxAnalysisBox({kTextNotOpened}, MB_OK | MB_ICONWARNING);
}

// The sheet index doubles as the tool file's slot, both for the proposed name and for the save. If
// the path cannot be found, the chooser still opens, with an empty proposal.
void CReport::SaveToolFile()
{
    auto query = block(kPathKindTools, currentSheet);
    std::wstring proposal;
    const GuiRegisteredPath found{*query};
    if (guiGetPathName(query.get()) == 0 && found.path()[0]) {
        CTxFilePath tools;
        tools.SetPath(found.path());
        proposal = tools.AddFileNameSuffix(L"_opt");
    }
    const std::wstring path =
        m_services.chooseSavePath ? m_services.chooseSavePath(this, kFileKindTools, proposal) : L"";
    if (!path.empty() && guiSaveOptimTolFile(currentSheet, path.c_str()) < 0 && m_services.showErrors)
        m_services.showErrors();
}

// Gathers copies of all sheets, not just the one on show, with the header cells. The cutting
// history adds three time cells to the three common ones.
TxReportPrintout CReport::Printout() const
{
    TxReportPrintout report;
    report.title = TxLoadString(titleOf(m_nKind));
    if (const wchar_t* date = guiGetReportDate())
        report.date = date;
    report.headings = m_headings;
    report.screenWidths = m_columnWidths;
    for (const Sheet& sheet : m_sheets)
        report.sheets.push_back(sheet.rows);
    report.headerCells = {{TxLoadString(kTextPrograms), joinedNames(kPathKindNc, guiGetChCount())},
                          {TxLoadString(kTextToolFiles), joinedNames(kPathKindTools, guiGetTUDCnt())},
                          {TxLoadString(kTextMachine), pathName(kPathKindMachine, 0)}};
    if (m_nKind == kCuttingHistory) {
        auto times = std::make_unique<tagGUIPackParams>();
        guiGetReportTime(times.get());
        const auto number = [this](double value) {
            // Without a formatting service the times get three decimals, so 12.5 prints as 12.500.
            return m_services.formatNumber ? m_services.formatNumber(value) : TxFormatString(L"%.3lf", value);
        };
        const GuiReportTimes time{*times};
        report.headerCells.push_back({TxLoadString(kTextToolChangeTime), number(time.toolChange())});
        report.headerCells.push_back({TxLoadString(kTextOtherTime), number(time.rest())});
        report.headerCells.push_back({TxLoadString(kTextTotalTime), number(time.total())});
    }
    return report;
}

// A table too wide for the page or a No to printing it in blocks prints nothing, silently.
void CReport::Print()
{
    CTxPrintDialog dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    std::unique_ptr<CTxPrintDevice> device = AfxCreatePrintDevice(dialog.m_choice);
    if (!device) {
        TxAnalysisBox({kTextPrintFailed}, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const TxReportPrintout report = Printout();
    CTxReportPrinter printer(report);
    // The layout depends on the chosen device, so it can only follow the print dialog, and
    // BlockCount is asked after it.
    if (!printer.Layout(*device))
        return;
    if (printer.BlockCount() > 1) {
        const std::wstring question = TxLoadString(kTextTooWide) + L"\n" + TxLoadString(kTextColumn) + L" : " +
                                      printer.SecondBlockHeading() + L"\n" + TxLoadString(kTextPrintInBlocks);
        if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION, kTextTooWide) != IDYES)
            return;
    }
    bool started = false;
    // The box appears only when printing failed before it started; a failure after that ends
    // without a message here.
    if (!printer.Print(*device, &started) && !started)
        TxAnalysisBox({kTextPrintFailed}, MB_OK | MB_ICONINFORMATION);
}
