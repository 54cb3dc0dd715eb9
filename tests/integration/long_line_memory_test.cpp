// A program of one long commented line cut through txshell: the run holds the line's bytes
// once and no wide copy of the whole line, so its peak stays within three times the line's
// bytes above the idle engine's, and the words behind the comment still run.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <string>
#include <vector>

#include "support/machine_batch.h"

namespace {

// The largest resident set of the programs this test has run and waited for, in bytes.
double childrenPeakBytes()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

TEST(LongLine, ACommentedLineIsHeldOnceAndItsWordsRun)
{
    const MachineBatch idle;
    ASSERT_EQ(idle.run("fanuc_mill.mch", "O1\nM30\n", "CUT part.h\n").status, 0);
    const double idlePeak = childrenPeakBytes();

    constexpr size_t kCommentBytes = 30000000;
    const std::string program = "O1\nG90 G00 X-20. Y40. Z40.\nG01 X-10. F600. (" + std::string(kCommentBytes, 'C') +
                                ") Y30.\nM30\n";
    const MachineBatch batch;
    const ProgramOutcome outcome =
        batch.run("fanuc_mill.mch", program, "CUT part.h\nREPORT time r.csv \"CutLength RapidLength\"\n");
    EXPECT_LE(childrenPeakBytes() - idlePeak, 3.0 * kCommentBytes);
    // the diagonal behind the comment: from (-20, 40) to (-10, 30)
    const std::vector<std::string> rows = csvLines(readBytes(batch.file(L"r.csv")));
    ASSERT_GE(rows.size(), 2u) << outcome.output;
    EXPECT_NEAR(csvNumberAt(rows[1], 0), 14.1421, 1e-4) << rows[1];
}

} // namespace
