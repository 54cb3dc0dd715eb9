// The tool report after the example job has run through the run driver: the summary of
// the run, then one section per tool the run loaded, appended to the run report.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/run_report.h"
#include "engine/tools/tool_gui_fixture.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_optimize.h"
#include "gui_report.h"
#include "gui_tools.h"
#include "handlers/report_state.h"
#include "motion/motion_state.h"
#include "session/tool_report.h"
#include "tools/channel_tools.h"
#include "txl_magazine.h"
#include "txl_tool.h"

namespace {

std::vector<std::string> lines(const std::wstring& path)
{
    std::vector<std::string> out;
    std::istringstream in(readBytes(path));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

// The number at the end of a report line.
double trailingNumber(const std::string& line) { return std::stod(line.substr(line.find_last_of(' ') + 1)); }

class ToolReport : public ExampleToolsLoaded {
protected:
    void SetUp() override
    {
        ExampleToolsLoaded::SetUp();
        runlogSetReportPath(log_.c_str());
    }
    void TearDown() override
    {
        runlogSetReportPath(L"");
        ExampleToolsLoaded::TearDown();
    }

    const std::wstring log_ = scratch_.file(L"run.txt");
};

// eight written lines, the first of them starting with an empty line
constexpr size_t kHeaderLines = 9;
// ":::::", the tool line, total, cutting and rapid time, cutting and rapid length, and the
// optimised tool length (the tile stock has no optimised edge length).
constexpr size_t kToolSectionLines = 8;

TEST_F(ToolReport, AfterTheJobListsEachLoadedToolWhoseLengthsAddUpToTheRun)
{
    const std::wstring program = jobExampleFiles().nc;
    ASSERT_EQ(guiFileOpenNc(0, 0, program.c_str()), 0); // as the user opens it: registered
    ASSERT_EQ(jobRun(program), 0);
    ASSERT_EQ(guiToolReport(), 0);

    const std::vector<std::string> text = lines(log_);
    ASSERT_EQ(text.size(), kHeaderLines + 2 * kToolSectionLines) << readBytes(log_);
    EXPECT_EQ(text[0], "");
    EXPECT_EQ(text[1], "Tool report");
    EXPECT_EQ(text[2], "Files: job.nc / job.mch / job.tol");
    const RunTotals& run = motRunTotals();
    EXPECT_NEAR(trailingNumber(text[7]), run.cutLength, 1e-4);
    EXPECT_NEAR(trailingNumber(text[8]), run.rapidLength, 1e-4);

    const size_t t1 = kHeaderLines, t3 = kHeaderLines + kToolSectionLines;
    EXPECT_EQ(text[t1], ":::::");
    EXPECT_EQ(text[t1 + 1].rfind("T01  FLAT", 0), 0u) << text[t1 + 1];
    EXPECT_EQ(text[t3 + 1].rfind("T03  DRILL", 0), 0u) << text[t3 + 1];
    EXPECT_EQ(text[t1 + 5].rfind("Cutting length", 0), 0u);
    const double cutT1 = trailingNumber(text[t1 + 5]), cutT3 = trailingNumber(text[t3 + 5]);
    EXPECT_GT(cutT1, 0.0);
    EXPECT_GT(cutT3, 0.0);
    EXPECT_NEAR(cutT1 + cutT3, run.cutLength, 2e-4); // two figures rounded to 4 decimals
    // unrounded, the entries the two sections sum make up the run's cutting length
    std::vector<ReportEntry> ofT1AndT3;
    for (const ReportEntry& e : reportSettledEntries())
        if (!e.tools.empty() && (e.tools.front() == 1 || e.tools.front() == 3))
            ofT1AndT3.push_back(e);
    EXPECT_NEAR(reportSum(ofT1AndT3).cutLength, run.cutLength, 1e-6);
    // tool optimisation is off: the optimised length is written as 0
    EXPECT_EQ(text[t1 + 7].rfind("Optimised tool length", 0), 0u);
    EXPECT_EQ(trailingNumber(text[t1 + 7]), 0.0);
}

// The tool dialog's usage figures after the job (the getter's group 5): each tool's run time,
// cutting time and cutting length are those of the run's report entries the tool began.
TEST_F(ToolReport, TheToolDialogShowsEachToolsShareOfTheRun)
{
    const std::wstring program = jobExampleFiles().nc;
    ASSERT_EQ(guiFileOpenNc(0, 0, program.c_str()), 0);
    ASSERT_EQ(jobRun(program), 0);
    const auto asFloat = [](int32_t bits) {
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    double cutLength = 0.0;
    for (const int32_t number : {1, 3}) {
        SCOPED_TRACE(number);
        std::vector<ReportEntry> began;
        for (const ReportEntry& e : reportSettledEntries())
            if (!e.tools.empty() && e.tools.front() == number)
                began.push_back(e);
        const ReportFigures figures = reportSum(began);
        tagToolList* tool = toolChannelRecord(0).magazine ? toolChannelRecord(0).magazine->toolList : nullptr;
        while (tool && !(tool->letter == L'T' && tool->number == number))
            tool = tool->next;
        ASSERT_NE(tool, nullptr);
        toolCurrentEntry() = tool;
        tagGUIPackParams usage{};
        ASSERT_EQ(guiGetCurToollistData(1u << 5, &usage, nullptr, nullptr, nullptr), 0);
        EXPECT_GT(asFloat(usage.ints[34]), 0.0f);
        EXPECT_EQ(asFloat(usage.ints[32]), static_cast<float>(figures.rapidTime + figures.cutTime));
        EXPECT_EQ(asFloat(usage.ints[33]), static_cast<float>(figures.cutTime));
        EXPECT_EQ(asFloat(usage.ints[34]), static_cast<float>(figures.cutLength));
        cutLength += asFloat(usage.ints[34]);
    }
    EXPECT_NEAR(cutLength, motRunTotals().cutLength, 1e-3); // the two tools cut the whole run
}

// With the tool optimisation on, each section's optimised length is the tool margin plus
// the stick-out the tool's holder needed: T1 starts the run with its tip at the stock's
// lower corner (all 30 mm of stock above it), T3 drills 10 mm deep; the search stops a
// tenth of a tile or so above the contact.
TEST_F(ToolReport, TheOptimisedLengthIsTheMarginPlusTheMeasuredStickOut)
{
    const std::wstring program = jobExampleFiles().nc;
    ASSERT_EQ(guiFileOpenNc(0, 0, program.c_str()), 0);
    guiSetOptT(1);
    guiSetOptmsTool(70.0);
    jobRun(program); // stops at the start inside the stock: a rapid collision
    for (int stop = 0; stop < 3; ++stop)
        contexec(); // on past the collision stops to the program's end
    ASSERT_EQ(guiToolReport(), 0);
    guiSetOptT(0);

    const std::vector<std::string> text = lines(log_);
    ASSERT_EQ(text.size(), kHeaderLines + 2 * kToolSectionLines) << readBytes(log_);
    const struct {
        size_t line;
        double stickOut;
    } tools[] = {{kHeaderLines + 7, 30.0}, {kHeaderLines + kToolSectionLines + 7, 10.0}};
    for (const auto& t : tools) {
        EXPECT_EQ(text[t.line].rfind("Optimised tool length", 0), 0u) << text[t.line];
        EXPECT_GE(trailingNumber(text[t.line]), 70.0 + t.stickOut) << text[t.line];
        EXPECT_LE(trailingNumber(text[t.line]), 70.0 + t.stickOut + 0.1) << text[t.line];
    }
}

// The program's end marks the automatic optimisation's run as reached: the optimising run
// (tool lengths on, the verification not switched off) and the verification run; a plain
// run leaves the mark clear.
TEST_F(ToolReport, TheProgramsEndMarksTheAutomaticOptimisationsRunsAsReached)
{
    const std::wstring program = jobExampleFiles().nc;
    ASSERT_EQ(guiFileOpenNc(0, 0, program.c_str()), 0);
    const struct {
        const char* name;
        int16_t lengths, noVerify;
        long phase;
        wchar_t reached;
    } cases[] = {
        {"the optimising run", 1, 0, 1, 1},
        {"the verification run", 0, 0, 2, 1},
        {"tool lengths without the verification", 1, 1, 1, 0},
        {"a plain run", 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        guiSetOptT(c.lengths);
        guiSetOptNoAutoVerify(c.noVerify);
        SetOptVerifyStatus(c.phase);
        SetOptStartFlag(0);
        jobRun(program);
        for (int stop = 0; stop < 3 && !GetOptStartFlag(); ++stop)
            contexec(); // on past the collision stops to the program's end
        EXPECT_EQ(GetOptStartFlag(), c.reached);
    }
    guiSetOptT(0);
    guiSetOptNoAutoVerify(0);
    SetOptVerifyStatus(0);
    SetOptStartFlag(0);
}

// T1's tool-life cut length as the tool dialog stores it (cutting-condition group).
void setToolLife(double length)
{
    ASSERT_EQ(guiSetNextToolItem(0, 3, 1, nullptr), 0);
    tagGUIPackParams block{};
    ASSERT_EQ(guiGetCurToollistData(1u << 6, &block, nullptr, nullptr, nullptr), 0);
    block.dbls[49] = length;
    ASSERT_EQ(guiSetCurToollistData(1u << 6, &block, nullptr, nullptr, nullptr), 0);
}

void setToolLifeReport(bool on)
{
    constexpr int32_t kToolLifeReport = 0x8000000;
    tagGUIPackParams block{};
    block.ints[0] = on ? kToolLifeReport : 0;
    block.ints[1] = kToolLifeReport;
    ASSERT_EQ(guiSetSimSetting(1, &block, false), 0);
}

// The tool-life line follows the run's cutting length of the tool; it needs the switch and
// a tool-life length (above what T1 cuts: exceeding it stops the run), and T3 (no tool-life
// length) never gets it.
TEST_F(ToolReport, TheToolLifeLineNeedsTheSwitchAndALifeLength)
{
    struct Case {
        bool switchOn;
        double life;
        bool lineWritten;
    };
    const std::wstring program = jobExampleFiles().nc;
    ASSERT_EQ(guiFileOpenNc(0, 0, program.c_str()), 0);
    for (const Case c : {Case{true, 0.0, false}, Case{true, 2000.0, true},
                         Case{false, 2000.0, false}}) {
        SCOPED_TRACE(testing::Message() << "switch " << c.switchOn << ", life " << c.life);
        runlogSetReportPath(L"");
        std::filesystem::remove(std::filesystem::path(log_));
        runlogSetReportPath(log_.c_str());
        setToolLife(c.life);
        setToolLifeReport(c.switchOn);
        guiClearReport(); // the tool sections sum every run since the last clear
        ASSERT_EQ(jobRun(program), 0);
        ASSERT_EQ(guiToolReport(), 0);

        const std::vector<std::string> text = lines(log_);
        const size_t t1 = kHeaderLines, lifeLines = c.lineWritten ? 1 : 0;
        ASSERT_EQ(text.size(), kHeaderLines + 2 * kToolSectionLines + lifeLines) << readBytes(log_);
        const size_t t3 = t1 + kToolSectionLines + lifeLines;
        EXPECT_EQ(text[t3], ":::::");
        if (!c.lineWritten) {
            EXPECT_EQ(text[t1 + 7].rfind("Optimised tool length", 0), 0u) << text[t1 + 7];
            continue;
        }
        EXPECT_EQ(text[t1 + 7].rfind("Tool life used", 0), 0u) << text[t1 + 7];
        const double cutT1 = trailingNumber(text[t1 + 5]);
        EXPECT_GT(cutT1, 0.0);
        EXPECT_NEAR(trailingNumber(text[t1 + 7]), cutT1 / c.life, 1e-4);
    }
}

TEST_F(ToolReport, WithoutARunOnlyTheSummaryIsWrittenAndEachReportAppends)
{
    ASSERT_EQ(guiToolReport(), 0);
    ASSERT_EQ(guiToolReport(), 0);
    const std::vector<std::string> text = lines(log_);
    ASSERT_EQ(text.size(), 2 * kHeaderLines);
    EXPECT_EQ(text[2], "Files:  / job.mch / job.tol");
    EXPECT_EQ(text[kHeaderLines], "");
    EXPECT_EQ(text[kHeaderLines + 1], "Tool report");
}

TEST_F(ToolReport, AnUnwritableRunReportFailsWithItsMessage)
{
    runlogSetReportPath(scratch_.file(L"missing/run.txt").c_str());
    EXPECT_EQ(guiToolReport(), -1);
    EXPECT_TRUE(reported(kMsgToolReportWrite));
    EXPECT_TRUE(ncPendingMessageText().empty()) << "the failed line stays pending";
}

} // namespace
