// The graph window and the report dialogs' settings over the example job run with the cut
// volume on: totals per tool, picks, axis codes, the stored item order and decimals, the
// customer variant's items and sections, the report date.
#include <gtest/gtest.h>

#include <ctime>
#include <cwchar>
#include <memory>
#include <regex>

#include "analysis/cut_graph.h"
#include "analysis/graph_window.h"
#include "core/program_text.h"
#include "gui_engine.h"
#include "gui_graph.h"
#include "gui_report.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

// The report kinds, handed over in ints[0] of the parameter block.
constexpr long kProcess = 0, kHistory = 1;

// The kind goes in through ints[0] and the number of items comes back in leadInts[0]; the options
// and decimals are read only because the call delivers them too.
long itemCount(long kind)
{
    tagGUIPackParams items{};
    items.ints[0] = kind;
    long options = 0, decimals = 0;
    guiGetReportItem(&options, &decimals, &items);
    return items.leadInts[0];
}

// The job is run once for the whole suite and the tests read its records through engine state they
// share. TearDown resets just the tool number and the customer variant, so a test that changes the
// pick mode, the item order, the decimals or the sheet has to put them back itself.
class ReportDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        scratch_ = std::make_unique<TempFolder>("report-dialogs-");
        ASSERT_FALSE(scratch_->folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_->folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), ExampleJob{}, jobTestFineness()), 0);
        guiClearReport();
        // Has to come before the run, since the records the tests read are made during it.
        ASSERT_EQ(guiBatchSetCutVolume(1), 0);
        ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
        // The stock's full volume less what is left after the run, the reference for the graph's
        // total.
        removed_ = ExampleJob{}.stockVolume() - jobStockVolume();
    }
    static void TearDownTestSuite()
    {
        // The engine is shut down before the scratch folder it was started in is deleted.
        guiBatchSetCutVolume(0);
        guiTermDll();
        scratch_.reset();
    }
    void TearDown() override
    {
        guiSetToolNumGraph(0);
        guisetPrsheetCustom(0);
    }

    static inline std::unique_ptr<TempFolder> scratch_;
    static inline double removed_ = 0;
};

TEST_F(ReportDialogs, GraphTotalsPerToolHoldTheRemovedVolume)
{
    double volume = 0, minutes = 0;
    // Both outputs are required: with one pointer null the call reports -1.
    EXPECT_EQ(guiGetTotalValueGraph(&volume, nullptr), -1);
    ASSERT_EQ(guiGetTotalValueGraph(&volume, &minutes), 0);
    EXPECT_NEAR(volume, removed_, removed_ * 0.005);
    const ExampleJob job;
    EXPECT_NEAR(minutes, job.cuttingTime(), job.cuttingTime() * 0.001);

    guiSetToolNumGraph(3);
    EXPECT_EQ(guiGetToolNumGraph(), 3);
    ASSERT_EQ(guiGetTotalValueGraph(&volume, &minutes), 0);
    EXPECT_NEAR(volume, 2533.4, 2533.4 * 0.01);
    // Drilling length over feed gives minutes, the unit of this total.
    EXPECT_NEAR(minutes, job.drillLength() / job.drillFeed, 1e-3);
    guiSetToolNumGraph(2); // the spare tool cut nothing
    // A tool without records is no error: the call succeeds and overwrites the earlier volume with
    // zero.
    ASSERT_EQ(guiGetTotalValueGraph(&volume, &minutes), 0);
    EXPECT_EQ(volume, 0);
    EXPECT_EQ(guiCheckListCntGraph(), 0);
}

TEST_F(ReportDialogs, PicksGiveTheRecordsAndTheirSums)
{
    // Picks count within the records shown, so with tool 3 set, index 1 is that tool's second
    // record.
    guiSetToolNumGraph(3);
    tagGUIPackParams block{};
    EXPECT_EQ(guiGetPickResultGraph(&block), -1);
    EXPECT_FALSE(graphPickShownRecord(0)); // no pick mode on
    EXPECT_EQ(guiSetPickModeGraph(0), 1);
    ASSERT_TRUE(graphPickShownRecord(1));
    // An index past the list is refused and leaves the earlier pick standing, as the next call
    // still delivers record 1.
    EXPECT_FALSE(graphPickShownRecord(999));
    ASSERT_EQ(guiGetPickResultGraph(&block), 0);
    EXPECT_EQ(block.dbls[4], 3);
    EXPECT_NEAR(block.dbls[7], 150, 1e-9);
    EXPECT_GT(block.dbls[0], 0);
    // dbls[9] is a running sum up to and including the picked record, here the second, hence twice
    // the single volume in dbls[0].
    EXPECT_NEAR(block.dbls[9], 2 * block.dbls[0], block.dbls[0] * 0.01); // two equal holes so far
    EXPECT_EQ(guiSetPickModeGraph(0), 0); // the same mode again: off, and the pick forgotten
    EXPECT_EQ(guiGetPickResultGraph(&block), -1);

    // Mode 1 takes two picks as the ends of a range, and the sums cover the records between them.
    EXPECT_EQ(guiSetPickModeGraph(1), 1);
    block = {};
    block.flags[0] = 1;
    EXPECT_EQ(guiGetPickResultGraph(&block), -1);
    ASSERT_TRUE(graphPickShownRecord(0));
    block = {};
    block.flags[0] = 1;
    ASSERT_EQ(guiGetPickResultGraph(&block), 0);
    // After a single pick the flags show one end set and the other still open.
    EXPECT_EQ(block.flags[0], 1);
    EXPECT_EQ(block.flags[1], 0);
    ASSERT_TRUE(graphPickShownRecord(5));
    block = {};
    block.flags[0] = 1;
    ASSERT_EQ(guiGetPickResultGraph(&block), 0);
    double volume = 0, minutes = 0;
    guiGetTotalValueGraph(&volume, &minutes);
    // Records 0 to 5 are all that tool 3 has, so the range's sum must match the tool's total.
    EXPECT_NEAR(block.dbls[10], volume, 1e-6 * volume); // six records, ends included
    // The pick gives seconds while the total is in minutes.
    EXPECT_NEAR(block.dbls[11], minutes * 60, 1e-9);
    // Asking for the mode already on switches it off, so no pick reaches the next test.
    guiSetPickModeGraph(1);

    tagGUIPackParams band{};
    band.flags[0] = 1;
    band.dbls[0] = 2;
    band.dbls[1] = 5;
    guiShowUserRectGraph(&band);
    double from = 0, to = 0;
    EXPECT_TRUE(graphUserBand(&from, &to));
    EXPECT_EQ(to, 5);
    band.flags[0] = 0;
    guiShowUserRectGraph(&band);
    // With the band hidden the answer is false, and the outputs may be null.
    EXPECT_FALSE(graphUserBand(nullptr, nullptr));
}

TEST_F(ReportDialogs, AClickPicksTheNearestRecordAndLeadsToItsBlock)
{
    // Any drawing size would do; the pick scales the click by the width and height passed in.
    constexpr long kWidth = 400, kHeight = 300;
    const std::vector<GraphPoint> points = graphShownPoints();
    ASSERT_GT(points.size(), 2u);
    EXPECT_EQ(guiPickGraph(0, kHeight / 2, kWidth, kHeight), -1) << "no pick mode on";
    ASSERT_EQ(guiSetPickModeGraph(0), 1);
    EXPECT_EQ(guiPickGraph(0, 0, 0, kHeight), -1) << "no drawing";
    // the time summed across: the first record is drawn leftmost, the last rightmost
    const struct {
        long x;
        size_t record;
    } cases[] = {{0, 0}, {kWidth - 1, points.size() - 1}};
    for (const auto& c : cases) {
        ASSERT_EQ(guiPickGraph(c.x, kHeight / 2, kWidth, kHeight), 0) << c.x;
        tagGUIPackParams block{};
        ASSERT_EQ(guiGetPickResultGraph(&block), 0);
        // No tool is selected here, so an index among the shown points is also the index among all
        // records.
        const CutGraphRecord r = graphRecords()[c.record];
        const std::wstring blockText = graphBlockText(r);
        EXPECT_EQ(block.dbls[4], r.tool) << c.x;
        EXPECT_NEAR(block.dbls[2], r.seconds, 1e-9) << c.x;
        // the picked point leads to the block that made the record
        int32_t channel = -1;
        const wchar_t* picked = guiGetGraphObj(&channel);
        ASSERT_NE(picked, nullptr) << c.x;
        EXPECT_EQ(channel, 0);
        // Reads up to 256 characters from the picked place, which may run on past the block, so
        // just the beginning is compared below.
        const std::wstring text = prgBlockTextAt(prgPositionOf(picked), 256);
        // An empty block text would match any beginning and make the next check pass for nothing.
        EXPECT_NE(blockText, L"");
        EXPECT_EQ(text.substr(0, blockText.size()), blockText) << c.x;
    }
    guiSetPickModeGraph(0);
    // Starts at 0 so that the -1 below can only have been written by the call.
    int32_t channel = 0;
    EXPECT_EQ(guiGetGraphObj(&channel), nullptr) << "switched off, nothing is picked";
    EXPECT_EQ(channel, -1);
}

// The cases build on each other: a refused code leaves what the case before had set, so 3 and 2,
// then -1 and 9, still read back as 1 and 5.
TEST_F(ReportDialogs, AxisCodesOutsideTheirRangesAreKept)
{
    const struct {
        long horizontal, vertical, expectH, expectV;
    } cases[] = {{1, 5, 1, 5}, {3, 2, 1, 5}, {-1, 9, 1, 5}, {2, 8, 2, 8}, {0, 3, 0, 3}};
    for (const auto& c : cases) {
        guiSetUnitGraph(&c.horizontal, &c.vertical);
        long h = -1, v = -1;
        guiGetUnitGraph(&h, &v);
        EXPECT_EQ(h, c.expectH) << c.horizontal;
        EXPECT_EQ(v, c.expectV) << c.vertical;
    }
    const long minutes = 1;
    guiSetUnitGraph(&minutes, nullptr);
    long v = -1;
    guiGetUnitGraph(nullptr, &v);
    // A null pointer leaves its axis alone, so the vertical code is still the 3 of the last case.
    EXPECT_EQ(v, 3);
}

TEST_F(ReportDialogs, OrderTextAndDecimalsRoundTrip)
{
    EXPECT_EQ(itemCount(kHistory), 32);
    tagGUIPackParams env{};
    env.flags[0] = 0;
    guiGetReportEnv(&env);
    const std::wstring order = env.texts[0];
    // 31 colons separate 32 numbers, one for each item of the history report.
    EXPECT_EQ(std::count(order.begin(), order.end(), L':'), 31);

    tagGUIPackParams set{};
    set.flags[0] = 0;
    set.leadInts[3] = 1;
    std::wcscpy(set.texts[0], L"1:0:-1");
    set.leadInts[0] = 1;
    set.ints[0] = 5; // decimals 5: ignored
    guiSetReportEnv(&set);
    guiGetReportEnv(&env);
    // An order shorter than the item list is filled up with -1.
    EXPECT_EQ(std::wstring(env.texts[0]).substr(0, 12), L"1:0:-1:-1:-1");
    EXPECT_EQ(env.ints[0], 4);
    set.ints[0] = 2;
    // One bad entry rejects the whole text, the valid leading 0 included, but the decimals sent in
    // the same call still take effect.
    std::wcscpy(set.texts[0], L"0:x:2"); // no number: the order is kept
    guiSetReportEnv(&set);
    guiGetReportEnv(&env);
    EXPECT_EQ(std::wstring(env.texts[0]).substr(0, 6), L"1:0:-1");
    EXPECT_EQ(env.ints[0], 2);

    guiSetReportItemSetting(L"No Tool Name Diameter H RapidTime CutTime OtherTime TotalTime RapidLength CutLength F S "
                            L"ToolChanges",
                            L"No Tool Name Diameter H RapidTime CutTime OtherTime TotalTime RapidLength CutLength F S "
                            L"ToolChanges",
                            0);
    // Puts the decimals back to the 4 found at the start, as TearDown does not restore them.
    set.leadInts[3] = 0;
    set.ints[0] = 4;
    guiSetReportEnv(&set);
}

// Returns the item names and, if asked, the option bits; both come from one call.
std::wstring sheetText(long* options = nullptr)
{
    wchar_t text[260] = {};
    long bits = 0;
    guiGetReportItemSetting(text, &bits);
    if (options)
        *options = bits;
    return text;
}

long processOptions()
{
    tagGUIPackParams items{};
    items.ints[0] = kProcess;
    long options = 0, decimals = 0;
    guiGetReportItem(&options, &decimals, &items);
    return options;
}

// The process sheet is one text per report (names joined by commas, the two texts by a
// blank) and the sheet's option bits, three of which are the process report's grouping.
TEST_F(ReportDialogs, TheProcessSheetCarriesBothReportsItemsAndItsOptions)
{
    // Kept so that the end of the test can restore the items for the tests after it.
    const std::wstring before = sheetText();
    // Names may be separated by blanks or commas on the way in; the unknown one is dropped and the
    // rest keep their order.
    guiSetReportItemSetting(L"No CutTime Bogus Tool", L"No,Tool", 0);
    EXPECT_EQ(sheetText(), L"No,CutTime,Tool No,Tool");
    guiSetReportItemSetting(L"Bogus", L"", 0);
    EXPECT_EQ(sheetText(), L"No,CutTime,Tool No,Tool") << "no known name, or none, keeps a report's items";

    // The sheet and the report number the grouping bits differently: 0x2, 0x80 and 0x100 of the
    // sheet are 0x1, 0x2 and 0x4 of the report, while 0x8 and 0x20 are the same in both.
    const struct {
        long sheet;
        long report; // of the report options 0x1 to 0x20
    } cases[] = {
        {0x2, 0x1},         // times by D: the entries are the processes
        {0x2 | 0x80, 0x3},  // and split at M00
        {0x2 | 0x100, 0x5}, // and split at M01
        {0x8 | 0x20, 0x8 | 0x20}, // the diameter with the radius, the feed per revolution
        {0x1 | 0x40 | 0x200, 0}, // print choices of the sheet only: held
    };
    for (const auto& c : cases) {
        // Null texts leave the items as they are and change the options alone.
        guiSetReportItemSetting(nullptr, nullptr, c.sheet);
        EXPECT_EQ(processOptions() & 0x3F, c.report) << c.sheet;
        long options = 0;
        sheetText(&options);
        EXPECT_EQ(options, c.sheet);
    }

    // the report dialog's grouping comes back as the sheet's, its held bits kept
    tagGUIPackParams items{};
    items.ints[0] = kProcess;
    long options = 0, decimals = 0;
    guiGetReportItem(&options, &decimals, &items);
    // The last case left 0x241 in the sheet. The report's 0x1 and 0x4 return as 0x2 and 0x100,
    // which makes 0x343. The items just read are passed back unchanged.
    ASSERT_EQ(guiSetReportItem(0x1 | 0x4, decimals, &items), 0);
    guiTermReport(kProcess);
    sheetText(&options);
    EXPECT_EQ(options, 0x1 | 0x40 | 0x200 | 0x2 | 0x100);

    // Names within a text are joined by commas, so the first blank is the border between the two
    // reports.
    const size_t blank = before.find(L' ');
    guiSetReportItemSetting(before.substr(0, blank).c_str(), before.substr(blank + 1).c_str(), 0);
    EXPECT_EQ(processOptions() & 0x7, 0);
}

TEST_F(ReportDialogs, TheCustomerVariantAddsItemsAndASectionPerBuild)
{
    EXPECT_EQ(itemCount(kProcess), 32);
    guisetPrsheetCustom(1);
    EXPECT_EQ(itemCount(kProcess), 35);
    EXPECT_EQ(guiGetMultipleSheetSize(), 1);
    tagGUIPackParams items{};
    items.ints[0] = kProcess;
    long options = 0, decimals = 0;
    guiGetReportItem(&options, &decimals, &items);
    // Positions count from zero: 14 is the fifteenth column, so the row below has 15 columns and
    // the clock stands in texts[14].
    items.ints[31] = 14; // the total time as a clock after the default columns
    // Each build followed by its program name makes a section, so two programs give two sections.
    for (const wchar_t* program : {L"O1000", L"O9010"}) {
        ASSERT_EQ(guiSetReportItem(options, decimals, &items), 0);
        guiSetCheckedSheet(program);
    }
    EXPECT_EQ(guiGetMultipleSheetSize(), 2);
    tagGUIPackParams row{};
    row.ints[0] = kProcess;
    row.ints[2] = 0;
    ASSERT_EQ(guiGetReport(&row), 1);
    ASSERT_EQ(row.leadInts[3], 15);
    // Hours, minutes and seconds; the job's total time stays under two minutes.
    EXPECT_TRUE(std::regex_match(platToUtf8(row.texts[14]), std::regex(R"(0:0[01]:\d\d)"))) << platToUtf8(row.texts[14]);
    guiTermReport(kProcess);
    // Closing the report drops the sections and leaves the count at 1, as before the builds.
    EXPECT_EQ(guiGetMultipleSheetSize(), 1);
    guisetPrsheetCustom(0);
    EXPECT_EQ(itemCount(kProcess), 32);
    EXPECT_EQ(guiInitReport(3), 0);
    guiTermReport(3);
}

// The whole date is checked for its form, year/month/day with leading zeros, but only the year
// against the local clock.
TEST_F(ReportDialogs, TheReportDateIsToday)
{
    const std::wstring date = guiGetReportDate();
    ASSERT_TRUE(std::regex_match(platToUtf8(date), std::regex(R"(\d{4}/\d{2}/\d{2})"))) << platToUtf8(date);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900.
    EXPECT_EQ(std::stoi(platToUtf8(date.substr(0, 4))), local.tm_year + 1900);
}

} // namespace
