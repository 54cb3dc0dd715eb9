// Contours with every corner rounded or chamfered, written the way programmers write them
// on the machines as shipped: each corner block is also the move that follows the corner
// before it. txshell cuts them into the box, and the lengths of the moves in the cut-volume
// file are held against the figures worked out by hand.
#include <gtest/gtest.h>

#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "support/machine_batch.h"
#include "support/batch_exit.h"
#include "tx_math.h"

namespace {

// The D10 end mill from (10, 10) along X to 60, along Y to 60, back along X to 10, 2 deep.
// A rounding of 5 at each corner shortens each straight move by 5 at that corner and puts a
// quarter circle of 5 pi / 2 between them; a chamfer of legs 5 puts 5 sqrt 2.
const double kQuarter = kPi * 5.0 / 2.0;
const double kChamfer = 5.0 * std::numbers::sqrt2;

struct CornerCase {
    const char* name;
    const char* machine; // a definition of machines/ as shipped
    std::string corners;
    std::vector<double> lengths; // the plunge, then each move of the contour
};

void PrintTo(const CornerCase& c, std::ostream* out) { *out << c.name; }

std::string fanucContour(const std::string& first, const std::string& second)
{
    return "G90 G17 G54\nT1 M06\nG00 X10. Y10. Z35. S3000 M03 M08\nG01 Z28. F300.\nG01 X60. " + first + " F1000\nG01 Y60. " +
           second + "\nG01 X10.\nG00 Z35.\nM30\n";
}

std::vector<CornerCase> cases()
{
    return {
        {"FanucRoundingAfterRounding", "fanuc_mill.mch", fanucContour(",R5.", ",R5."), {7, 45, kQuarter, 40, kQuarter, 45}},
        {"FanucRoundingAfterChamfer", "fanuc_mill.mch", fanucContour(",C5.", ",R5."), {7, 45, kChamfer, 40, kQuarter, 45}},
        {"FanucChamferAfterRounding", "fanuc_mill.mch", fanucContour(",R5.", ",C5."), {7, 45, kQuarter, 40, kChamfer, 45}},
        {"SiemensRndAfterRnd", "siemens.mch",
         "G90 G17 G54\nT1 M06\nG0 X10 Y10 Z35 S3000 M03 M08\nG1 Z28 F300\nG1 X60 RND=5 F1000\nY60 RND=5\nX10\nG0 Z35\nM30\n",
         {7, 45, kQuarter, 40, kQuarter, 45}},
    };
}

class CornerRun : public ::testing::TestWithParam<CornerCase> {
protected:
    const MachineBatch batch_{};
};

TEST_P(CornerRun, EveryCornerOfTheContourIsMade)
{
    const CornerCase& c = GetParam();
    const ProgramOutcome outcome = batch_.run(c.machine, c.corners, "CUTVOLUME on\nCUT part.h\n");
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(batch_.report(), "0,0,3\n") << outcome.output;
    const std::vector<std::string> rows = csvLines(readBytes(batch_.file(L"part.csv")));
    ASSERT_EQ(rows.size(), c.lengths.size() + 2) << outcome.output; // the header and the total
    for (size_t i = 0; i < c.lengths.size(); ++i)
        EXPECT_NEAR(csvNumberAt(rows[i + 1], 4), c.lengths[i], 1e-3) << rows[i + 1];
}

INSTANTIATE_TEST_SUITE_P(CornerAfterCorner, CornerRun, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<CornerCase>& info) { return info.param.name; });

// A corner larger than its moves allow would start before the move does or end past the
// next one, and the path would run back along the move to reach it: the block is refused in
// words and moves nothing, and the next move starts where the tool stands.
TEST(CornerRunMessages, ACornerLargerThanItsMovesIsRefused)
{
    const struct {
        const char* name;
        std::string program;
        std::vector<double> lengths; // the plunge, then each move that runs
    } cases[] = {
        {"RoundingLongerThanTheMove", fanucContour(",R60.", ""), {7, 50}},
        {"ChamferLongerThanTheMove", fanucContour(",C55.", ""), {7, 50}},
        {"RoundingLongerThanTheNextMove",
         "G90 G17 G54\nT1 M06\nG00 X10. Y10. Z35. S3000 M03 M08\nG01 Z28. F300.\nG01 X60. ,R8. F1000\nG01 Y15.\n"
         "G00 Z35.\nM30\n",
         {7, 5}},
        // legs of 9 on a quarter circle of 5 about (15, 10) meet its circle only beyond the
        // arc's start: cut back to there the arc would turn almost a full circle
        {"ChamferLongerThanTheArc",
         "G90 G17 G54\nT1 M06\nG00 X10. Y10. Z35. S3000 M03 M08\nG01 Z28. F300.\nG02 X15. Y15. R5. ,C9. F1000\n"
         "G01 X60.\nG00 Z35.\nM30\n",
         {7, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MachineBatch batch;
        const ProgramOutcome outcome = batch.run("fanuc_mill.mch", c.program, "CUTVOLUME on\nCUT part.h\n");
        ASSERT_EQ(outcome.status, kBatchRanWithErrorsExit) << outcome.output;
        EXPECT_NE(outcome.output.find("The corner point does not lie within the move."), std::string::npos)
            << outcome.output;
        EXPECT_EQ(batch.report().rfind("1,", 0), 0u) << batch.report() << outcome.output;
        const std::vector<std::string> rows = csvLines(readBytes(batch.file(L"part.csv")));
        ASSERT_EQ(rows.size(), c.lengths.size() + 2) << outcome.output;
        for (size_t i = 0; i < c.lengths.size(); ++i)
            EXPECT_NEAR(csvNumberAt(rows[i + 1], 4), c.lengths[i], 1e-3) << rows[i + 1];
    }
}

// An arc whose radius cannot span its chord is refused once, with both figures and the block
// each readable on its own.
TEST(CornerRunMessages, ArcTooSmallForItsChordIsOneErrorWithTheFiguresApartFromTheBlock)
{
    const MachineBatch batch;
    const ProgramOutcome outcome =
        batch.run("fanuc_mill.mch",
                  "G90 G17 G54\nT1 M06\nG00 X10. Y10. Z35. S3000 M03 M08\nG01 Z28. F300.\nG02 X60. Y10. R5. F1000\nM30\n",
                  "CUT part.h\n");
    ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    EXPECT_NE(outcome.output.find("(chord=50.000000, R=5.000000: G02 X60. Y10. R5. F1000)"), std::string::npos)
        << outcome.output;
    EXPECT_EQ(batch.report(), "1,0,3\n") << "the run that prepares the program does not report it too: "
                                          << outcome.output;
}

// On a definition without the comma among its addresses the corner word is refused, and the
// message says that the address is missing rather than blaming the value.
TEST(CornerRunMessages, ACornerWordWithoutTheCommaAddressNamesTheMissingAddress)
{
    std::string definition = MachineBatch::definitionText("fanuc_mill.mch");
    const size_t comma = definition.find("GM/%,");
    ASSERT_NE(comma, std::string::npos);
    definition.erase(comma + 4, 1);
    const MachineBatch batch;
    const ProgramOutcome outcome = batch.runDefinition(
        definition, "G90 G17 G54\nT1 M06\nG00 X0 Y0 Z25. S1000 M03\nG01 X50. ,R10. F1000.\nG01 Y50.\nM30\n", "CUT part.h\n");
    ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    EXPECT_NE(outcome.output.find("part.h:4: error -2004: The block does not allow this word value. "
                                  "(the machine definition has no address \",\": G01 X50. ,R10. F1000.)"),
              std::string::npos)
        << outcome.output;
}

} // namespace
