// How the program's stops and ends end a CUT of a batch run as a user runs it, through
// txshell: M02 with the sub-program after it ends the run as M30 does; M00, and M01 with the
// optional stop on, stop the run, the log says where, and the CUT's outputs are still
// written from the stock as it stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "integration/example_job.h"
#include "support/csv_lines.h"
#include "support/example_batch.h"

namespace {

constexpr size_t kCutTimeColumn = 6; // "Cutting time(min)" of the report

double reportCuttingTime(const ExampleBatch& batch)
{
    const std::vector<std::string> report = csvLines(batch.read("out/report.csv"));
    EXPECT_GE(report.size(), 2u);
    return report.size() < 2 ? -1.0 : csvNumberAt(report.back(), kCutTimeColumn);
}

// The usual layout: the main program ends with M02 and its sub-program follows in the file.
TEST(ProgramStopBatch, ProgramEndWithSubProgramAfterItWritesWhatM30Writes)
{
    const ExampleBatch m30, m02("\nM30\n", "\nM02\n");
    ASSERT_NE(m02.read("job.nc").find("M02\n\nO9010"), std::string::npos);
    const ProgramOutcome byM30 = m30.run(), byM02 = m02.run();
    ASSERT_EQ(byM30.status, 0) << byM30.output;
    EXPECT_EQ(byM02.status, 0) << byM02.output;
    for (const char* output : {"job.wrk", "job.csv", "out/report.csv"}) {
        SCOPED_TRACE(output);
        ASSERT_TRUE(m02.exists(output));
        EXPECT_EQ(m02.read(output), m30.read(output));
    }
}

// The run stops after the stop's block: only the facing before it is cut, and the batch
// goes on to its report, ending as stopped.
TEST(ProgramStopBatch, ProgramStopIsLoggedAndTheOutputsAreWritten)
{
    const ExampleJob job;
    const double facingMinutes = job.facingLength() / job.faceFeed;
    struct Case {
        const char* name;
        const char* stop;
        const char* batchLine; // before the CUT
        int cutLine;           // the CUT's line in the batch
    };
    const Case cases[] = {
        {"M00", "M00 (CHECK THE FACE)", "", 10},
        {"M01 with the optional stop on", "M01 (CHECK THE FACE)", "OPSTOP on", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExampleBatch batch("\nG00 X40. Y40.\n", std::string("\n") + c.stop + "\nG00 X40. Y40.\n",
                                 c.batchLine);
        const ProgramOutcome outcome = batch.run();
        EXPECT_EQ(outcome.status, 5) << outcome.output;
        const std::string said = std::string("The run stopped at the program stop in line 32: ") + c.stop;
        EXPECT_NE(batch.read("job.log").find(said), std::string::npos) << batch.read("job.log");
        EXPECT_NE(outcome.output.find("job.txb:" + std::to_string(c.cutLine) + ": information 9403: " + said),
                  std::string::npos)
            << "said on stderr as warnings are: " << outcome.output;
        EXPECT_TRUE(batch.exists("job.wrk"));
        EXPECT_GE(csvLines(batch.read("job.csv")).size(), 3u);
        EXPECT_NEAR(reportCuttingTime(batch), facingMinutes, 1e-4);
    }
}

// With the optional stop off M01 stops nothing: the job runs to its end.
TEST(ProgramStopBatch, OptionalStopOffRunsOn)
{
    const ExampleBatch batch("\nG00 X40. Y40.\n", "\nM01\nG00 X40. Y40.\n");
    const ProgramOutcome outcome = batch.run();
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(batch.read("job.log").find("program stop"), std::string::npos);
    EXPECT_NEAR(reportCuttingTime(batch), ExampleJob{}.cuttingTime(), 1e-3);
}

} // namespace
