// The report exports: rows of the recorded run built on demand for the current selection.
#include "gui_report.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <sstream>

#include "analysis/csv_writer.h"
#include "analysis/hole_check.h"
#include "analysis/report_holder.h"
#include "analysis/report_items.h"
#include "analysis/report_rows.h"
#include "core/engine_lock.h"
#include "core/message_list.h"
#include "core/tool_state.h"
#include "handlers/report_state.h"
#include "stockengine/stock_engine.h"
#include "core/engine_status.h"

namespace {

constexpr long kMsgProcessReportFailed = -3907;
constexpr long kMsgHistoryReportFailed = -3908;
constexpr int32_t kReportFunction = 0x1D0;
// Rows and hole or holder headings with more cells than this lose the surplus, since the loops
// that fill the texts of the exchange block stop here.
constexpr int kBlockTextSlots = 32;

// One pass over a report of entries. The rows stay as built until the cursor is reset or rebuilt,
// so a pass in progress does not follow later changes to the selection.
struct ReportCursor {
    std::vector<CsvRow> rows; // entry rows oldest first, then the total row
    size_t next = 0;          // counted from the newest entry row
};

constexpr long kReportHoles = 2, kReportHolders = 3;
constexpr int32_t kTableColumnWidth = 80; // pixels

// Set by guiGetReportItem and used by guiSetReportItem and guiSetOutputItem, which have no kind
// argument: the dialog has to ask for a report's items before it changes them.
long g_currentKind = kReportCuttingHistory;
// Indexed by the kind value itself, so a kind has to pass knownKind before it is used here.
ReportCursor g_cursors[2];
// The rows of the hole or holder report handed to the dialog, oldest first.
std::vector<CsvRow> g_tableRows;
// Index into g_tableRows. It restarts at 1 because row 0 holds the headings.
size_t g_nextTableRow = 0;
// The holder report as prepared when its dialog opened: the headings, the count and the rows
// the dialog reads come from one computation. Empty: none prepared.
std::vector<CsvRow> g_preparedHolderRows;

bool knownKind(long kind) { return kind == kReportProcess || kind == kReportCuttingHistory; }
bool tableKind(long kind) { return kind == kReportHoles || kind == kReportHolders; }

// The hole report (the extra selector is its hole filter; only the heading row for a filter
// it does not know) or the holder report, the heading row first.
std::vector<CsvRow> tableRows(long kind, long extra)
{
    std::vector<CsvRow> rows;
    if (kind == kReportHolders)
        rows = g_preparedHolderRows.empty() ? reportHolderRows() : g_preparedHolderRows;
    else if (!holeReportOf(extra, &rows))
        rows = std::vector<CsvRow>(1);
    return rows;
}

void copyText(wchar_t* to, const std::wstring& text)
{
    // wcsncpy writes no terminator when the text fills the length it is given, so the last
    // character is set to zero separately and longer texts are cut.
    std::wcsncpy(to, text.c_str(), kGuiTextChars - 1);
    to[kGuiTextChars - 1] = 0;
}

long reportFailed(long kind, const wchar_t* detail)
{
    // Without a detail the error text set earlier stays as it is; the message is reported either
    // way.
    if (detail)
        ncSetErrorText(detail);
    const long code = kind == kReportProcess ? kMsgProcessReportFailed : kMsgHistoryReportFailed;
    msgReport(code, 0, msgLocation(kReportFunction, 1), kMsgNoBlockPosition);
    return code;
}

} // namespace

// Builds one row per settled entry and a total row at the end, so the result holds at least one
// row even when nothing was recorded. It takes no lock itself; the exported functions that call it
// hold the engine lock.
std::vector<CsvRow> reportBuildRows(long kind)
{
    const ReportSelection& selection = reportSelection(kind);
    const std::vector<int> items = reportShownItems(selection);
    std::vector<ReportEntry> entries = reportSettledEntries();
    ReportEntry total;
    // The sum has to be taken before the entries without cutting are erased below.
    total.figures = reportSum(entries); // the total keeps what the left-out rows spent
    if (selection.options & kReportOptionOnlyCuttingRows)
        std::erase_if(entries, [](const ReportEntry& e) { return e.figures.cutLength <= 0.0; });
    std::vector<CsvRow> rows;
    for (size_t e = 0; e < entries.size(); ++e) {
        CsvRow row;
        // Numbers are given after the filter: of five entries with two left out, the rows are
        // numbered 1 to 3 without gaps. The total row passes 0 instead.
        for (const int item : items)
            row.push_back(reportItemCell(item, entries[e], static_cast<int>(e + 1), selection));
        rows.push_back(std::move(row));
    }
    CsvRow row;
    for (const int item : items)
        row.push_back(reportItemCell(item, total, 0, selection));
    rows.push_back(std::move(row));
    return rows;
}

// Goes through the same shown items as reportBuildRows, which keeps headings and cells in the same
// columns.
CsvRow reportHeadings(long kind)
{
    CsvRow headings;
    const ReportSelection& selection = reportSelection(kind);
    for (const int item : reportShownItems(selection))
        headings.push_back(reportItemHeading(item, selection));
    return headings;
}

void guiClearReport()
{
    CEngineLockGuard guard;
    reportClearEntries();
    // The slot may be unset, in which case there are no checks to forget.
    if (const auto forget = stkSlots().forgetRunChecks)
        forget(); // what the checks recorded belongs to the report's run
    for (ReportCursor& c : g_cursors)
        c = ReportCursor{};
}

// Only the holder report is prepared ahead; for other kinds this succeeds without doing anything,
// as their rows are built when they are asked for.
long guiInitReport(long kind)
{
    if (kind != kReportHolders)
        return 0;
    CEngineLockGuard guard;
    g_preparedHolderRows = reportHolderRows();
    return 0;
}

// Drops what the dialog's report held. After the holder report is closed, tableRows computes its
// rows afresh on each request; closing the process report also clears its sections.
void guiTermReport(long kind)
{
    if (kind == kReportHolders) {
        CEngineLockGuard guard;
        g_preparedHolderRows.clear();
        return;
    }
    if (!knownKind(kind))
        return;
    CEngineLockGuard guard;
    g_cursors[kind] = ReportCursor{};
    if (kind == kReportProcess)
        reportClearSections();
}

long guiGetReportItem(long* options, long* decimals, tagGUIPackParams* items)
{
    if (!items)
        return kEngFailed;
    // ints[0] brings the kind in and is overwritten with the first item's position below, so it is
    // read first, and a caller reusing the block has to set it again.
    const long kind = items->ints[0];
    if (!knownKind(kind))
        return kEngFailed;
    CEngineLockGuard guard;
    g_currentKind = kind;
    const ReportSelection& s = reportSelection(kind);
    if (options)
        *options = s.options;
    if (decimals)
        *decimals = s.decimals;
    const int count = static_cast<int>(reportItems().size());
    items->leadInts[0] = items->leadInts[3] = items->leadInts[5] = count;
    for (int i = 0; i < count; ++i) {
        items->ints[i] = s.positions[i];
        items->flags[i] = 1;
        if (wchar_t* name = guiPackItemName(*items, i))
            copyText(name, reportItems()[i].name);
    }
    return 0;
}

// Stores the dialog's choice for the current kind and builds the rows at once, so guiGetReport can
// go on with a negative ints[2] without building them again.
long guiSetReportItem(long options, long decimals, tagGUIPackParams* items)
{
    // Taken before the check for null because the failure path reads g_currentKind.
    CEngineLockGuard guard;
    if (!items)
        return reportFailed(g_currentKind, nullptr);
    ReportSelection& s = reportSelection(g_currentKind);
    // Any negative position becomes -1, the one value for an item that is not shown.
    for (size_t i = 0; i < reportItems().size(); ++i)
        s.positions[i] = items->ints[i] < 0 ? -1 : items->ints[i];
    s.options = options;
    // Decimals out of range leave the previous number in force, while the other settings are still
    // taken.
    if (decimals >= kReportDecimalsMin && decimals <= kReportDecimalsMax)
        s.decimals = static_cast<int>(decimals);
    reportApplyGrouping(options);
    // Has to follow the assignments above, since reportBuildRows reads the selection they change.
    g_cursors[g_currentKind] = ReportCursor{reportBuildRows(g_currentKind), 0};
    if (g_currentKind == kReportProcess)
        reportAddSection();
    return 0;
}

void reportApplyGrouping(long options)
{
    reportGroupingMode().grouping = (options & kReportOptionByProcess) ? 1 : 0;
    reportGroupingMode().splitAtM00 = (options & kReportOptionSplitM00) ? 1 : 0;
    reportGroupingMode().splitAtM01 = (options & kReportOptionSplitM01) ? 1 : 0;
    reportGroupingMode().breakAtM00 = (options & kReportOptionBreakM00) ? 1 : 0;
    reportGroupingMode().breakAtM01 = (options & kReportOptionBreakM01) ? 1 : 0;
}

// Turns a list of item names into column positions, counted from 0 in the order of the text. Items
// not named get -1 and are hidden.
void reportChooseItems(long kind, const wchar_t* text, bool keepWhenNoneKnown)
{
    ReportSelection& s = reportSelection(kind);
    std::vector<int> positions(s.positions.size(), -1);
    int column = 0;
    // a comma ends a name; blanks part names but may also be a heading's own
    std::wistringstream pieces{std::wstring(text)};
    std::wstring piece;
    while (std::getline(pieces, piece, L',')) {
        std::wistringstream split(piece);
        const std::vector<std::wstring> words{std::istream_iterator<std::wstring, wchar_t>(split), {}};
        // A heading may span several words, so the lookup reports through taken how many it used
        // and the loop moves on by that many. An empty piece, as in "A,,B", has no words and uses
        // up no column.
        for (size_t at = 0, taken = 1; at < words.size(); at += taken) {
            const int item = reportFindItemAt(words, at, &taken);
            if (item < 0) {
                // An unknown name is reported and skipped; the names after it are still read.
                ncSetErrorText(words[at].c_str());
                msgReport(kMsgReportItemUnknown, 0, msgLocation(kReportFunction, 2), kMsgNoBlockPosition);
            } else if (positions[item] < 0) {
                // A name given twice keeps its first column, and the repeat does not advance the
                // count.
                positions[item] = column++;
            }
        }
    }
    // Without keepWhenNoneKnown, a text with no known name hides every item.
    if (column > 0 || !keepWhenNoneKnown)
        s.positions = positions;
}

void guiSetOutputItem(const wchar_t* text)
{
    if (!text)
        return;
    CEngineLockGuard guard;
    reportChooseItems(g_currentKind, text);
}

long guiGetReportHeader(tagGUIPackParams* block)
{
    if (block && tableKind(block->ints[0])) {
        CEngineLockGuard guard;
        // The headings are asked for with the filter for all holes, so ints[1] plays no part here.
        const CsvRow headings = tableRows(block->ints[0], kHoleFilterAll).front();
        const size_t columns = std::min(headings.size(), size_t{kBlockTextSlots});
        block->leadInts[0] = static_cast<int32_t>(columns);
        for (size_t c = 0; c < columns; ++c) {
            block->ints[c] = kTableColumnWidth;
            copyText(block->texts[c], headings[c]);
        }
        block->flags[0] = 0;
        return 0;
    }
    if (!block || !knownKind(block->ints[0]))
        return kEngFailed;
    CEngineLockGuard guard;
    // Copied before the loop, which overwrites ints[0] with the first column's width.
    const long kind = block->ints[0];
    const ReportSelection& selection = reportSelection(kind);
    const std::vector<int> items = reportShownItems(selection);
    block->leadInts[0] = static_cast<int32_t>(items.size());
    for (size_t c = 0; c < items.size(); ++c) {
        block->ints[c] = reportItems()[items[c]].width;
        copyText(block->texts[c], reportItemHeading(items[c], selection));
    }
    block->flags[0] = 0;
    return 0;
}

long guiGetReportListCnt(tagGUIPackParams* block)
{
    if (block && tableKind(block->ints[0])) {
        CEngineLockGuard guard;
        // The heading row is not counted, whereas the count for the other two reports below
        // includes their total row.
        return static_cast<long>(tableRows(block->ints[0], block->ints[1]).size() - 1);
    }
    if (!block || !knownKind(block->ints[0]))
        return 0;
    CEngineLockGuard guard;
    return static_cast<long>(reportBuildRows(block->ints[0]).size());
}

namespace {

// Hands out the next table row, oldest first, and returns 0 when none is left. A value of 0 or
// more in ints[2] builds the rows again and starts over; a negative one continues.
long nextTableRow(tagGUIPackParams* block)
{
    if (block->ints[2] >= 0 || g_tableRows.empty()) {
        g_tableRows = tableRows(block->ints[0], block->ints[1]);
        g_nextTableRow = 1;
    }
    if (g_nextTableRow >= g_tableRows.size())
        return 0;
    const CsvRow& row = g_tableRows[g_nextTableRow++];
    const size_t cells = std::min(row.size(), size_t{kBlockTextSlots});
    block->leadInts[3] = static_cast<int32_t>(cells);
    for (size_t c = 0; c < cells; ++c)
        copyText(block->texts[c], row[c]);
    block->flags[0] = 0;
    return 1;
}

} // namespace

long guiGetReport(tagGUIPackParams* block)
{
    if (block && tableKind(block->ints[0])) {
        CEngineLockGuard guard;
        return nextTableRow(block);
    }
    if (!block || !knownKind(block->ints[0]))
        return 0;
    CEngineLockGuard guard;
    // Entry rows go out newest first and the total last. With three entries the rows are 0 to 3,
    // and successive calls give 2, 1, 0 and then 3 with flags[0] set; the fifth call returns 0.
    // With no entries the first call already gives the total.
    ReportCursor& cursor = g_cursors[block->ints[0]];
    if (block->ints[2] >= 0 || cursor.rows.empty())
        cursor = ReportCursor{reportBuildRows(block->ints[0]), 0};
    if (cursor.next >= cursor.rows.size())
        return 0;
    const size_t entryRows = cursor.rows.size() - 1;
    const bool totalRow = cursor.next == entryRows;
    const CsvRow& row = totalRow ? cursor.rows.back() : cursor.rows[entryRows - 1 - cursor.next];
    ++cursor.next;
    const size_t cells = std::min(row.size(), size_t{kBlockTextSlots});
    block->leadInts[3] = static_cast<int32_t>(cells);
    for (size_t c = 0; c < cells; ++c)
        copyText(block->texts[c], row[c]);
    block->flags[0] = totalRow ? 1 : 0;
    return 1;
}

long guiGetReportTime(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard guard;
    const ReportFigures f = reportSum(reportSettledEntries());
    // The total is the sum of the three times that follow. The tool change time goes out in a slot
    // of its own and is not added here.
    block->dbls[0] = f.rapidTime + f.cutTime + f.otherTime;
    block->dbls[1] = f.cutTime;
    block->dbls[2] = f.rapidTime;
    block->dbls[3] = f.otherTime;
    block->dbls[4] = ncToolState().toolChangeTimeTotal;
    return 0;
}

long guiOutputCSVReport(const wchar_t* path)
{
    if (!path)
        return 0;
    CEngineLockGuard guard;
    const long result = reportWriteCsv(kReportCuttingHistory, path);
    // Only a negative result counts as failure; the path then becomes the error text.
    return result < 0 ? reportFailed(kReportCuttingHistory, path) : 0;
}

// Writes the headings and then the rows oldest first with the total last, with no limit on the
// cells of a row. The caller holds the engine lock.
long reportWriteCsv(long kind, const wchar_t* path)
{
    std::vector<CsvRow> rows = reportBuildRows(kind);
    rows.insert(rows.begin(), reportHeadings(kind));
    return csvWriteFile(path, rows);
}

// reportHolderRows already puts the headings first, so none are added. The rows are computed anew,
// not taken from those prepared for the dialog.
long reportWriteCsvColumns(const wchar_t* path) { return csvWriteFile(path, reportHolderRows()); }
