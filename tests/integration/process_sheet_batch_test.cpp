// The project's process sheet as a batch user meets it, through txshell: the project beside
// the batch chooses the report's columns (the custom sheet's with the customer report variant
// of the user's settings), and its times-by-D option makes the report's entries the
// processes instead of the tool loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/csv_lines.h"
#include "support/example_batch.h"

namespace {

constexpr size_t kTotalTimeColumn = 8; // "Total time(min)" of the default columns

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

// The example job loads two tools: by tool it has two entries, by process one (the
// program has no stop and no sequence number to split it), with the same total.
TEST(ProcessSheetBatch, TimesByDGroupTheReportByProcess)
{
    const ExampleBatch byTool, byProcess;
    byProcess.append("job.prjx", ".ProcessSheetOption.OutputTimesByD ON\r\n");
    const std::vector<std::string> tools = reportOf(byTool), processes = reportOf(byProcess);
    ASSERT_EQ(tools.size(), 4u) << "headings, two tools, total";
    ASSERT_EQ(processes.size(), 3u) << "headings, one process, total";
    EXPECT_NEAR(csvNumberAt(processes.back(), kTotalTimeColumn), csvNumberAt(tools.back(), kTotalTimeColumn), 1e-4);
}

} // namespace
