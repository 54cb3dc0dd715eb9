// The report and the cutting graph as a run fills them: the example job and small programs
// of its tools run through treset_sw/contexec on the job's stock.
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "analysis/cut_graph.h"
#include "core/message_list.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_report.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "motion/motion_state.h"
#include "support/csv_lines.h"
#include "support/scratch_folder.h"

namespace {

constexpr long kHistory = 1;

std::string joined(const tagGUIPackParams& block, int count)
{
    std::string out;
    for (int c = 0; c < count; ++c)
        out += (c ? "," : "") + platToUtf8(block.texts[c]);
    return out;
}

// Every row the getter hands, in its order.
std::vector<std::string> getterRows(long kind)
{
    std::vector<std::string> rows;
    tagGUIPackParams block{};
    block.ints[0] = kind;
    block.ints[2] = 0;
    while (guiGetReport(&block) == 1) {
        rows.push_back(joined(block, block.leadInts[3]) + (block.flags[0] ? " [total]" : ""));
        block = {};
        block.ints[0] = kind;
        block.ints[2] = -1;
    }
    return rows;
}

class ReportRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0);
        guiClearReport();
    }
    void TearDown() override { guiTermDll(); }

    std::wstring program(const std::string& text)
    {
        const std::wstring path = scratch_.file(L"p" + std::to_wstring(++programs_) + L".nc");
        writeBytes(path, text);
        return path;
    }
    // Columns chosen by name through the output-item text.
    static void chooseItems(const wchar_t* names)
    {
        long options = 0, decimals = 0;
        tagGUIPackParams items{};
        items.ints[0] = kHistory;
        guiGetReportItem(&options, &decimals, &items);
        guiSetOutputItem(names);
    }
    static void setOptions(long options, long decimals)
    {
        long ignored = 0, ignoredDecimals = 0;
        tagGUIPackParams items{};
        items.ints[0] = kHistory;
        guiGetReportItem(&ignored, &ignoredDecimals, &items);
        guiSetReportItem(options, decimals, &items);
    }

    // The cutting history as the CSV file writes it.
    std::string csvOf(const wchar_t* name)
    {
        const std::wstring csv = scratch_.file(name);
        EXPECT_EQ(guiOutputCSVReport(csv.c_str()), 0);
        return readBytes(csv);
    }

    // A fresh report of the program run with the options on past its M00 and M01, as CSV
    // lines with the items.
    std::vector<std::string> runPastTheStops(const std::wstring& nc, long options, const wchar_t* items)
    {
        guiClearReport();
        setOptions(options, 4);
        guiSetOpStop(1);
        EXPECT_EQ(jobRun(nc), 0);
        contexec(); // on past M00
        contexec(); // and past M01
        chooseItems(items);
        return csvLines(csvOf(L"stops.csv"));
    }

    const TempFolder scratch_{"report-run-"};
    const ExampleJob job_{};
    int programs_ = 0;
};

// The example job: one row per tool load, the total row's cutting time the run's and the
// hand value, and the CSV's header row the getter's headings.
TEST_F(ReportRun, ExampleJobGivesARowPerToolAndTheRunsTotals)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    chooseItems(L"No Tool Name CutTime CutLength ToolChanges F");
    const std::wstring csv = scratch_.file(L"out/report.csv");
    std::filesystem::create_directory(platToUtf8(scratch_.file(L"out")));
    ASSERT_EQ(guiOutputCSVReport(csv.c_str()), 0);
    const std::vector<std::string> lines = csvLines(readBytes(csv));
    ASSERT_EQ(lines.size(), 4u) << readBytes(csv);

    tagGUIPackParams header{};
    header.ints[0] = kHistory;
    ASSERT_EQ(guiGetReportHeader(&header), 0);
    EXPECT_EQ(lines[0], joined(header, header.leadInts[0]));
    EXPECT_EQ(lines[0], "No,Tool,Name,Cutting time(min),Cutting length(mm),Tool changes,F(mm/min)");

    EXPECT_EQ(csvCells(lines[1]).at(1), "T1");
    EXPECT_EQ(csvCells(lines[2]).at(1), "T3");
    EXPECT_EQ(csvCells(lines[3]).at(0), "Total");
    const double t1 = (job_.facingLength() / job_.faceFeed + job_.pocketPlungeLength() / job_.plungeFeed +
                       job_.pocketPathLength() / job_.pocketFeed);
    EXPECT_NEAR(csvNumberAt(lines[1], 3), t1, 0.001);
    EXPECT_NEAR(csvNumberAt(lines[2], 3), job_.drillLength() / job_.drillFeed, 0.001);
    const double total = csvNumberAt(lines[3], 3);
    EXPECT_NEAR(total, motRunTotals().cutTime, 0.0005);
    EXPECT_NEAR(total, 1.8697, 1.8697 * 0.001);
    EXPECT_NEAR(csvNumberAt(lines[3], 4), motRunTotals().cutLength, 0.001);
    EXPECT_EQ(csvCells(lines[3]).at(5), "2");
    EXPECT_NEAR(csvNumberAt(lines[2], 6), job_.drillFeed, 0.01);

    // the getter hands the same rows, the entries newest first and the total last
    const std::vector<std::string> rows = getterRows(kHistory);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], lines[2]);
    EXPECT_EQ(rows[1], lines[1]);
    EXPECT_EQ(rows[2], lines[3] + " [total]");
    tagGUIPackParams count{};
    count.ints[0] = kHistory;
    EXPECT_EQ(guiGetReportListCnt(&count), 3);
    // the file export of the same kind writes the same file
    const std::wstring exported = scratch_.file(L"exported.csv");
    ASSERT_EQ(guiFileSaveCsvReport(kHistory, 0, exported.c_str()), 0);
    EXPECT_EQ(readBytes(exported), readBytes(csv));
}

// Entries by tool or by process, and split at the stops when asked; a clear empties them.
TEST_F(ReportRun, GroupingDecidesTheRows)
{
    const std::wstring nc = program("O1\nG90 G17 G54\nT1 M06\nG00 X-10. Y0.\nG00 Z40.\nG01 X0. F600.\nM00\n"
                                    "G01 X30. F600.\nM01\nT3 M06\nG01 Z35. F100.\nM30\n");
    struct Case {
        const char* what;
        long options;
        std::vector<std::string> toolsAndTimes; // tool cell and cutting time per row, oldest first
    };
    const Case cases[] = {
        {"by tool", 0x0, {"T1 0.0667", "T3 0.0500"}},
        {"by tool, split at M00", 0x2, {"T1 0.0167", "T1 0.0500", "T3 0.0500"}},
        {"by process", 0x1, {"T1 T3 0.1167"}},
        {"by process, split at M00 and M01", 0x7, {"T1 0.0167", "T1 0.0500", "T1 T3 0.0500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = runPastTheStops(nc, c.options, L"Tool CutTime");
        ASSERT_EQ(lines.size(), c.toolsAndTimes.size() + 2);
        for (size_t r = 0; r < c.toolsAndTimes.size(); ++r) {
            const std::vector<std::string> row = csvCells(lines[r + 1]);
            EXPECT_EQ(row.at(0) + " " + row.at(1), c.toolsAndTimes[r]);
        }
        EXPECT_NEAR(csvNumberAt(lines.back(), 1), motRunTotals().cutTime, 0.0001);
    }
    setOptions(0, 4);
    guiClearReport();
    EXPECT_EQ(getterRows(kHistory).size(), 1u) << "only the total row is left";
}

// A stop that only starts a new row keeps the process: the rows break at M00 and M01
// where a split would count new processes.
TEST_F(ReportRun, StopsStartNewRowsOfTheSameProcessWhenTheyDoNotSplit)
{
    const std::wstring nc = program("O1\nG90 G17 G54\nT1 M06\nG00 X-10. Y0.\nG00 Z40.\nG01 X0. F600.\nM00\n"
                                    "G01 X30. F600.\nM01\nT3 M06\nG01 Z35. F100.\nM30\n");
    struct Case {
        const char* what;
        long options;
        std::vector<std::string> rows; // tool, process and cutting time per row, oldest first
    };
    const Case cases[] = {
        {"by process, split", 0x1 | 0x2 | 0x4, {"T1 1 0.0167", "T1 2 0.0500", "T1 T3 3 0.0500"}},
        {"by process, new rows", 0x1 | 0x80 | 0x100, {"T1 1 0.0167", "T1 1 0.0500", "T1 T3 1 0.0500"}},
        // by tool the run's start counts a process before the first load
        {"by tool, new row at M00", 0x80, {"T1 2 0.0167", "T1 2 0.0500", "T3 3 0.0500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = runPastTheStops(nc, c.options, L"Tool Process CutTime");
        ASSERT_EQ(lines.size(), c.rows.size() + 2);
        for (size_t r = 0; r < c.rows.size(); ++r) {
            const std::vector<std::string> row = csvCells(lines[r + 1]);
            EXPECT_EQ(row.at(0) + " " + row.at(1) + " " + row.at(2), c.rows[r]);
        }
    }
    setOptions(0, 4);
}

// The cell options: the diameter with the radius, F per revolution of the spindle speed in
// force (10 mm at F600 with S2000: 0.3 mm/rev; 5 mm at F100 with S500: 0.2), and only the
// rows that cut, the total keeping the tool change of the row left out.
TEST_F(ReportRun, CellOptionsChangeTheDiameterTheFeedAndTheRows)
{
    const std::wstring nc = program("O1\nG90 G17 G54\nT1 M06\nS2000 M03\nG00 X-10. Y0.\nG00 Z40.\nG01 X0. F600.\n"
                                    "T2 M06\nT3 M06\nS500 M03\nG01 Z35. F100.\nM30\n");
    ASSERT_EQ(jobRun(nc), 0);
    struct Case {
        const char* what;
        long options;
        std::vector<std::string> lines; // the CSV: headings, rows, total
    };
    const Case cases[] = {
        {"plain", 0x0,
         {"Tool,Diameter(mm),F(mm/min),Tool changes", "T1,10.0000,600.0000,1", "T2,6.0000,0.0000,1",
          "T3,8.0000,100.0000,1", ",,225.0000,3"}},
        {"with the radius, per revolution, only cutting rows", 0x8 | 0x10 | 0x20,
         {"Tool,Diameter(mm),F(mm/rev),Tool changes", "T1,10.0000 R5.0000,0.3000,1", "T3,8.0000 R4.0000,0.2000,1",
          ",,,3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setOptions(c.options, 4);
        chooseItems(L"Tool Diameter F ToolChanges");
        EXPECT_EQ(csvLines(csvOf(L"cells.csv")), c.lines);
    }
    setOptions(0, 4);
}

// Entries by process split at the stops: a process is named by the first sequence number
// it meets, the next one by the stop block's own number, and takes the comment of the line
// after its stop (the outer one of nested comments, which closes last).
TEST_F(ReportRun, ProcessesTakeTheirNamesAndCommentsAtTheStops)
{
    const std::wstring nc = program("O1\nG90 G17 G54\nN10 T1 M06\nG00 X-10. Y0.\nG00 Z40.\nG01 X0. F600.\nN20 M00\n"
                                    "(FINISH PASS)\nG01 X30. F600.\nN30 M01\n(DRILL (DEEP))\nT3 M06\nG01 Z35. F100.\n"
                                    "M00\n(NOT NAMED)\nG01 Z34. F100.\nM30\n");
    setOptions(0x7, 4);
    guiSetOpStop(1);
    ASSERT_EQ(jobRun(nc), 0);
    for (int stop = 0; stop < 3; ++stop)
        contexec(); // on past each stop
    chooseItems(L"Process ProcessName Comment Tool");
    const std::wstring csv = scratch_.file(L"processes.csv");
    ASSERT_EQ(guiOutputCSVReport(csv.c_str()), 0);
    const std::vector<std::string> lines = csvLines(readBytes(csv));
    const std::vector<std::string> expected = {
        "Process,Process name,Comment,Tool",
        "1,N10,,T1",
        "2,N20,FINISH PASS,T1",
        "3,N30,DRILL (DEEP),T1 T3",
        "4,,NOT NAMED,T3", // a stop without a number leaves the next process unnamed
    };
    ASSERT_GE(lines.size(), expected.size()) << readBytes(csv);
    for (size_t r = 0; r < expected.size(); ++r)
        EXPECT_EQ(lines[r], expected[r]);
    setOptions(0, 4);
}

// The output-item text orders the columns; an unknown name is a warning and is skipped.
TEST_F(ReportRun, OutputItemsChooseAndOrderColumns)
{
    msgRebuildFilteredList(0);
    chooseItems(L"CutTime  bogus Tool cuttime");
    tagGUIPackParams header{};
    header.ints[0] = kHistory;
    ASSERT_EQ(guiGetReportHeader(&header), 0);
    EXPECT_EQ(joined(header, header.leadInts[0]), "Cutting time(min),Tool");
    ASSERT_NE(msgList()->first, nullptr);
    EXPECT_NE(platToUtf8(msgList()->first->msg.detail).find("bogus"), std::string::npos);
    guiSetOutputItem(nullptr); // ignored
    header = {};
    header.ints[0] = kHistory;
    ASSERT_EQ(guiGetReportHeader(&header), 0);
    EXPECT_EQ(header.leadInts[0], 2);
}

// A CSV path that cannot be written is reported and returned; nothing is left behind.
TEST_F(ReportRun, UnwritableCsvIsReported)
{
    msgRebuildFilteredList(0);
    const std::wstring path = scratch_.file(L"missing/report.csv");
    EXPECT_EQ(guiOutputCSVReport(path.c_str()), -3908);
    ASSERT_NE(msgList()->first, nullptr);
    EXPECT_EQ(msgList()->first->msg.code, -3908);
    EXPECT_FALSE(platPathExists(scratch_.file(L"missing").c_str()));
    EXPECT_EQ(guiOutputCSVReport(nullptr), 0);
    // the file export reports its own number
    msgRebuildFilteredList(0);
    EXPECT_LT(guiFileSaveCsvReport(1, 0, path.c_str()), 0);
    EXPECT_EQ(msgList()->first->msg.code, -1962);
    EXPECT_EQ(guiFileSaveCsvReport(7, 0, path.c_str()), 0) << "other kinds do nothing";
}

// With the cut volume on, every cutting move of the run has a graph record and their
// volumes add up to what the stock lost; the CSV carries them with a totals line.
TEST_F(ReportRun, CutVolumeGraphSumsToTheRemovedVolume)
{
    ASSERT_EQ(guiBatchSetCutVolume(1), 0);
    const double before = jobStockVolume();
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const double removed = before - jobStockVolume();
    EXPECT_GT(graphRecordCount(), 30u);
    EXPECT_NEAR(graphTotalVolume(), removed, removed * 0.005);
    EXPECT_NEAR(graphTotalVolume(), guiGetRunCutVolume(), 1e-3 * removed);

    const std::wstring csv = scratch_.file(L"graph.csv");
    ASSERT_GE(guiFileSaveCsvGraph(csv.c_str()), 0);
    const std::vector<std::string> lines = csvLines(readBytes(csv));
    ASSERT_EQ(lines.size(), graphRecordCount() + 2);
    EXPECT_EQ(lines[0], "No,Tool,Volume(mm3),Time(s),Length(mm),F,S,Block");
    double volume = 0.0, seconds = 0.0;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        volume += csvNumberAt(lines[i], 2);
        seconds += csvNumberAt(lines[i], 3);
    }
    EXPECT_NEAR(volume, removed, removed * 0.005);
    EXPECT_NEAR(csvNumberAt(lines.back(), 2), volume, 1.0);
    EXPECT_NEAR(seconds / 60.0, motRunTotals().cutTime, 0.01);
    EXPECT_EQ(csvCells(lines[1]).at(1), "T1");
    EXPECT_EQ(csvCells(lines[1]).at(7), "G01 X110. F1200.");

    // a new run starts a new graph
    guiBatchSetCutVolume(0);
    ASSERT_EQ(jobRun(program("O2\nT1 M06\nG00 X-10. Y0. Z40.\nM30\n")), 0);
    EXPECT_EQ(graphRecordCount(), 0u);
}

// A run with more cutting moves than a page of graph records, with no memory for finished
// pages: the records and their block texts go to files, and every volume the pool writes
// late still lands in its record.
TEST_F(ReportRun, CutVolumeGraphKeepsEveryRecordOfALongRun)
{
    const size_t savedLimit = pagedListMemoryLimit();
    pagedListSetMemoryLimit(0);
    ASSERT_EQ(guiBatchSetCutVolume(1), 0);
    const size_t moves = 2 * CutGraphRecords::kChunkItems + 10;
    std::ostringstream text;
    text << std::fixed << std::setprecision(3) << "O3\nT1 M06\nG00 X-10. Y0. Z40.\nG00 Z29.\nG01 X0. F6000.\n";
    for (size_t i = 1; i <= moves; ++i)
        text << "G01 X" << (i % 2 ? 100 : 0) << ". Y" << 80.0 * static_cast<double>(i) / static_cast<double>(moves)
             << "\n";
    text << "G00 Z40.\nM30\n";
    const double before = jobStockVolume();
    ASSERT_EQ(jobRun(program(text.str())), 0);
    const double removed = before - jobStockVolume();
    ASSERT_EQ(graphRecordCount(), moves + 1);
    EXPECT_NEAR(graphTotalVolume(), removed, removed * 0.005);

    const std::wstring csv = scratch_.file(L"long.csv");
    ASSERT_GE(guiFileSaveCsvGraph(csv.c_str()), 0);
    const std::vector<std::string> lines = csvLines(readBytes(csv));
    ASSERT_EQ(lines.size(), moves + 3);
    double volume = 0.0;
    for (size_t i = 1; i + 1 < lines.size(); ++i)
        volume += csvNumberAt(lines[i], 2);
    EXPECT_NEAR(volume, removed, removed * 0.005);
    EXPECT_EQ(csvCells(lines[1]).at(7), "G01 X0. F6000.");
    const CutGraphRecord last = graphRecords()[moves];
    EXPECT_EQ(csvCells(lines[moves + 1]).at(7), "G01 X0. Y80.000") << "the last text, from the file";
    EXPECT_EQ(graphBlockText(last), L"G01 X0. Y80.000");
    pagedListSetMemoryLimit(savedLimit);
}

} // namespace
