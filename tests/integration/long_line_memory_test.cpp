// Programs of one long line cut through txshell: the run holds the line's bytes once and no
// wide copy of the whole line, so its peak stays within three times the line's bytes above
// the idle engine's. The words behind a long comment still run; a line of words longer than
// the block buffer is refused with one error, and the blocks after it run.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/machine_batch.h"
#include "support/sanitizer_build.h"

namespace {

// The largest resident set of the programs this test has run and waited for, in bytes.
double childrenPeakBytes()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// The peak of the programs run since idlePeak was read stays within bound above it. Under
// AddressSanitizer the shadow memory and the freed-block quarantine are no memory of the
// program's, so only the results are checked there.
void expectPeakWithin(double idlePeak, double bound)
{
#if defined(TX_ADDRESS_SANITIZED)
    (void)idlePeak;
    (void)bound;
#else
    EXPECT_LE(childrenPeakBytes() - idlePeak, bound);
#endif
}

// The report's cut length of all tools.
double cutLength(const MachineBatch& batch, const ProgramOutcome& outcome)
{
    const std::vector<std::string> rows = csvLines(readBytes(batch.file(L"r.csv")));
    EXPECT_GE(rows.size(), 2u) << outcome.output;
    return rows.size() < 2 ? 0.0 : csvNumberAt(rows.back(), 0);
}

constexpr const char* kReportCommands = "CUT part.h\nREPORT time r.csv \"CutLength RapidLength\"\n";

size_t occurrences(const std::string& text, const std::string& word)
{
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++count;
    return count;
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
    const ProgramOutcome outcome = batch.run("fanuc_mill.mch", program, kReportCommands);
    expectPeakWithin(idlePeak, 3.0 * kCommentBytes);
    // the diagonal behind the comment: from (-20, 40) to (-10, 30)
    EXPECT_NEAR(cutLength(batch, outcome), 14.1421, 1e-4);
}

struct LongWordsCase {
    const char* name;
    const char* before; // the blocks before the line
    const char* start;  // the line's first words
    const char* unit;   // repeated to the line's length
};

void PrintTo(const LongWordsCase& c, std::ostream* out) { *out << c.name; }

class LongWords : public testing::TestWithParam<LongWordsCase> {};

TEST_P(LongWords, AreRefusedOnceWithinTheMemoryBound)
{
    const MachineBatch idle;
    ASSERT_EQ(idle.run("fanuc_mill.mch", "O1\nM30\n", "CUT part.h\n").status, 0);
    const double idlePeak = childrenPeakBytes();

    constexpr size_t kLineBytes = 20000000;
    std::string line = GetParam().start;
    const std::string unit = GetParam().unit;
    line.reserve(kLineBytes + unit.size());
    while (line.size() < kLineBytes)
        line += unit;
    const auto program = [&](const std::string& longLine) {
        return "O1\nG90 G00 X-20. Y40. Z40.\n" + std::string(GetParam().before) + longLine +
               "\nG01 X-10. Y30. F600.\nG40 X-20.\nM30\n";
    };
    const MachineBatch batch;
    const ProgramOutcome outcome = batch.run("fanuc_mill.mch", program(line), kReportCommands);
    expectPeakWithin(idlePeak, 3.0 * kLineBytes);
    EXPECT_EQ(occurrences(outcome.output, "error -2027: The block is too long."), 1u) << outcome.output.substr(0, 2000);
    EXPECT_EQ(occurrences(outcome.output, "error"), 1u) << outcome.output.substr(0, 2000);
    // the refused line does nothing: the cut is the one of the program without it
    const MachineBatch without;
    const ProgramOutcome reference = without.run("fanuc_mill.mch", program(""), kReportCommands);
    EXPECT_NEAR(cutLength(batch, outcome), cutLength(without, reference), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(LongLine, LongWords,
                         testing::Values(LongWordsCase{"AddressWords", "", "G01 X-10. F600. ", "X1."},
                                         LongWordsCase{"SequenceNumbers", "", "", "N1"},
                                         LongWordsCase{"MacroExpression", "", "#1=-10.", "+0"},
                                         LongWordsCase{"Blanks", "", "G01 X-10.", " "},
                                         // the compensation reads the line ahead of the run
                                         LongWordsCase{"ReadAheadByCompensation", "T1 M06\nG41 D1 G01 X-15. F600.\n",
                                                       "G01 X-10. F600. ", "X1."}),
                         [](const testing::TestParamInfo<LongWordsCase>& info) { return info.param.name; });

// A comment after a macro statement is not part of the statement: the statement runs however
// long the comment is. Refused, #1 would stay vacant and the move go along Y only.
TEST(LongLine, AStatementBeforeALongCommentRuns)
{
    for (const size_t commentChars : {300u, 5000u, 100000u}) {
        const std::string comment = "(" + std::string(commentChars, 'C') + ")";
        for (const std::string& statements : {"#1=-10." + comment + "\n",
                                              "#1=-10.\nGOTO5" + comment + "\n#1=-20.\nN5"}) {
            const MachineBatch batch;
            const ProgramOutcome outcome = batch.run(
                "fanuc_mill.mch", "O1\nG90 G00 X-20. Y40. Z40.\n" + statements + " G01 X#1 Y30. F600.\nM30\n",
                kReportCommands);
            EXPECT_EQ(outcome.output.find("error"), std::string::npos) << outcome.output.substr(0, 2000);
            EXPECT_NEAR(cutLength(batch, outcome), 14.1421, 1e-4) << statements.substr(0, 20) << commentChars;
        }
    }
}

} // namespace
