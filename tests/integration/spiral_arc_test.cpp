// Spiral arcs (centre words and a radius change per turn, Q) cut through txshell: the length
// and time of each move in the cut-volume file are those of the spiral itself, worked out by
// hand as the integral of sqrt(r^2 + k^2 + h^2) over the sweep (r growing by k and the tool
// sinking by h per radian), not those of a circle at the start radius.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/machine_batch.h"
#include "support/batch_exit.h"

namespace {

struct SpiralCase {
    const char* name;
    std::string moves; // from X30 Y40 Z40 (X25 for the inward spiral), above the box
    double length;     // of the spiral, by hand
};

void PrintTo(const SpiralCase& c, std::ostream* out) { *out << c.name; }

std::vector<SpiralCase> cases()
{
    return {
        // two turns about X50 Y40 from r20 to r25: 4 pi x 22.5 = 282.743 plus the growth's share
        {"OutwardTwoTurns", "G00 X30. Y40.\nG03 X25. Y40. I20. Q2.5\n", 282.78773},
        {"InwardClockwise", "G00 X25. Y40.\nG02 X30. Y40. I25. Q-2.5\n", 282.78773},
        {"SinkingWhileItGrows", "G00 X30. Y40. Z45.\nG03 X25. Y40. Z35. I20. Q2.5\n", 282.96522},
    };
}

class SpiralRun : public ::testing::TestWithParam<SpiralCase> {
protected:
    const MachineBatch batch_{};
};

TEST_P(SpiralRun, LengthAndTimeAreTheSpiralsOwn)
{
    const SpiralCase& c = GetParam();
    const ProgramOutcome outcome =
        batch_.run("fanuc_mill.mch", "G90 G17 G54\nT1 M06\nG00 X0. Y0. Z40. S3000 M03 M08\nG01 F1000.\n" + c.moves +
                                         "M30\n",
                   "CUTVOLUME on\nCUT part.h\n");
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const std::vector<std::string> rows = csvLines(readBytes(batch_.file(L"part.csv")));
    ASSERT_EQ(rows.size(), 3u) << outcome.output; // the header, the spiral and the total
    EXPECT_NEAR(csvNumberAt(rows[1], 4), c.length, 1e-3) << rows[1];
    EXPECT_NEAR(csvNumberAt(rows[1], 3), c.length / 1000.0 * 60.0, 1e-3) << rows[1];
}

INSTANTIATE_TEST_SUITE_P(Spirals, SpiralRun, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<SpiralCase>& info) { return info.param.name; });

} // namespace
