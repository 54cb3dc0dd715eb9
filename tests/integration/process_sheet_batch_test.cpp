// The project's process sheet as a batch user meets it, through txshell: the project beside
// the batch chooses the report's columns (the custom sheet's with the customer report variant
// of the user's settings), and its times-by-D option makes the report's entries the
// processes instead of the tool loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "integration/example_job.h"
#include "support/csv_lines.h"
#include "support/example_batch.h"

namespace {

constexpr size_t kCutTimeColumn = 6, kTotalTimeColumn = 8; // of the default columns

std::vector<std::string> reportOf(const ExampleBatch& batch)
{
    const ProgramOutcome outcome = batch.run();
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    return csvLines(batch.read("out/report.csv"));
}

TEST(ProcessSheetBatch, TheProjectChoosesTheReportColumns)
{
    const ExampleBatch batch;
    // the first text is the process report's, the second the cutting history's (REPORT time)
    batch.append("job.prjx", ".ProcessSheet.Item No,Tool No,TotalTime,Tool\r\n");
    const std::vector<std::string> report = reportOf(batch);
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report.front(), "No,Total time(min),Tool");
    EXPECT_EQ(report.back().substr(0, 6), "Total,");
}

// With the customer report variant chosen in the user's settings the custom sheet's items
// are the report's.
TEST(ProcessSheetBatch, TheCustomerVariantTakesTheCustomSheet)
{
    const ExampleBatch batch;
    batch.settings("<config><Common><ProcessSheetCustom>1</ProcessSheetCustom></Common></config>");
    batch.append("job.prjx", ".ProcessSheet.Item No,Tool No,Tool\r\n.ProcessSheetEx.Item No No,TotalTime\r\n");
    const std::vector<std::string> report = reportOf(batch);
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report.front(), "No,Total time(min)");
}

// The REPORT line's item text names the columns by their names or by the headings the report
// shows, a heading's blanks its own; a word that names nothing is warned about and left out.
TEST(ProcessSheetBatch, TheReportLineNamesColumnsByNameOrHeading)
{
    const struct Case {
        const char* items;
        const char* headings;
        const char* unknown; // the detail of the warning, or none
    } cases[] = {
        {"Tool Cutting length", "Tool,Cutting length(mm)", nullptr},
        {"tool, cutting length(mm)", "Tool,Cutting length(mm)", nullptr},
        {"CutLength Tool", "Cutting length(mm),Tool", nullptr},
        {"Rapid time Tool changes", "Rapid time(min),Tool changes", nullptr},
        {"Process Name", "Process,Name", nullptr}, // two names, not the heading "Process name"
        {"Tool Cutting depth", "Tool", "(Cutting)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        const ExampleBatch batch;
        batch.replaceLine("job.txb", "REPORT time out/report.csv",
                          std::string("REPORT time out/report.csv \"") + c.items + "\"");
        const ProgramOutcome outcome = batch.run();
        EXPECT_EQ(outcome.status, 0) << outcome.output;
        const std::vector<std::string> report = csvLines(batch.read("out/report.csv"));
        ASSERT_GE(report.size(), 3u);
        EXPECT_EQ(report.front(), c.headings);
        EXPECT_EQ(outcome.output.find("-3993") != std::string::npos, c.unknown != nullptr) << outcome.output;
        if (c.unknown)
            EXPECT_NE(outcome.output.find(c.unknown), std::string::npos) << outcome.output;
    }
}

// The example job loads two tools: by tool it has two entries, by process one (the program
// has no stop and no sequence number to split it), and with the split at M01 an M01 after the
// facing ends the first process there; the total stays the same.
TEST(ProcessSheetBatch, TimesByDGroupTheReportByProcess)
{
    const ExampleJob job;
    const struct Case {
        const char* name;
        const char* sheet;   // project lines
        const char* program; // the line "G00 X40. Y40." after the facing becomes this
        size_t entries;
    } cases[] = {
        {"by process", ".ProcessSheetOption.OutputTimesByD ON\r\n", nullptr, 1},
        {"by process split at M01",
         ".ProcessSheetOption.OutputTimesByD ON\r\n.ProcessSheetOption.optstop ON\r\n", "\nM01\nG00 X40. Y40.\n", 2},
    };
    const ExampleBatch byTool;
    const std::vector<std::string> tools = reportOf(byTool);
    ASSERT_EQ(tools.size(), 4u) << "headings, two tools, total";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExampleBatch batch(c.program ? "\nG00 X40. Y40.\n" : "", c.program ? c.program : "");
        batch.append("job.prjx", c.sheet);
        const std::vector<std::string> report = reportOf(batch);
        ASSERT_EQ(report.size(), c.entries + 2) << "headings, the entries, total";
        EXPECT_NEAR(csvNumberAt(report.back(), kTotalTimeColumn), csvNumberAt(tools.back(), kTotalTimeColumn), 1e-4);
        if (c.program) {
            EXPECT_NEAR(csvNumberAt(report[1], kCutTimeColumn), job.facingLength() / job.faceFeed, 1e-4)
                << "the first process is the facing";
        }
    }
}

} // namespace
