// The multiple threading cycle run by the run driver on the lathe fixture: the pass depths
// of the two-block form and of the one-block infeed modes, the run-out and the flank shift
// the parameters give, and the blocks refused for a value out of range.
#include <algorithm>
#include <cmath>

#include "engine/cycles/lathe_cycle_fixture.h"
#include "tx_math.h"

namespace {

constexpr long kMsgWordValue = -2059;

class LatheThreadRun : public LatheRun {
protected:
    // The X (diameter) of each thread cut: the cuts that end at the run-out's start z.
    static std::vector<double> threadCutsAt(double z)
    {
        std::vector<double> out;
        for (const LatheMove& m : movesOfType(kCut))
            if (std::fabs(m.z - z) < 1e-9)
                out.push_back(m.x);
        return out;
    }
    // The Z of the first approach of each pass: the rapids from the start level down.
    static std::vector<double> approachZ(double startX)
    {
        std::vector<double> out;
        const std::vector<LatheMove> all = moves();
        for (size_t i = 1; i < all.size(); ++i)
            if (all[i].type == kRapid && all[i - 1].type == kRapid && all[i - 1].x == startX &&
                all[i - 1].z > all[i].z - 1.0 && all[i].x < startX && all[i].z > -1.0)
                out.push_back(all[i].z);
        return out;
    }
};

TEST_F(LatheThreadRun, TwoBlockFormTakesItsParametersFromP)
{
    runLathe("G99 S500 M03\nG00 X42. Z5.\nG76 P012060 Q100 R0.05\nG76 X36.8 Z-30. P1600 Q400 F2.\n");
    EXPECT_TRUE(reported().empty());
    // run-out over r x lead = 4 of Z: the cuts end at Z-26, then out to Z-30
    const std::vector<double> cuts = threadCutsAt(-26);
    ASSERT_EQ(cuts.size(), 11u + 1 + 1) << "eleven roughing passes, the closing one, m = 1 finishing";
    EXPECT_DOUBLE_EQ(cuts[0], 39.2);
    EXPECT_DOUBLE_EQ(cuts[1], round4(40 - 2 * 0.4 * std::sqrt(2.0)));
    EXPECT_DOUBLE_EQ(cuts[4], 38.2) << "dmin 0.1 once the root steps grow less";
    EXPECT_DOUBLE_EQ(cuts[10], 37.0);
    EXPECT_DOUBLE_EQ(cuts[11], 36.9) << "the closing pass leaves the allowance";
    EXPECT_DOUBLE_EQ(cuts[12], 36.8) << "the finishing pass at the full height";
    const std::vector<LatheMove> all = moves();
    EXPECT_EQ(all[1], (LatheMove{kRapid, 41.2, round4(5 - 0.4 * std::tan(kPi / 6))})) << "flank shift of 60 degrees";
    EXPECT_EQ(all[4], (LatheMove{kCut, 47.2, -30})) << "the run-out";
}

// CHAMFERING_OFF (M24) cuts the thread to its end without a run-out, in both forms; the
// switch is on again after a reset and after CHAMFERING_ON (M23).
TEST_F(LatheThreadRun, ChamferingSwitchDecidesTheRunOut)
{
    struct Case {
        const char* program;
        size_t cutsToTheRunOut; // thread cuts ending where a 4 mm run-out starts
    };
    const std::string twoBlock = "G76 P012060 Q100 R0.05\nG76 X36.8 Z-30. P1600 Q400 F2.\n";
    const std::string oneBlock = "G76 X36.8 Z-30. K1. D0.4 F2. P1\n";
    for (const Case& c : {Case{"M24\n", 0}, Case{"M24\nM23\n", 13}, Case{"", 13}}) {
        SCOPED_TRACE(c.program);
        runLathe(std::string("G99 S500 M03\nG00 X42. Z5.\n") + c.program + twoBlock);
        EXPECT_TRUE(reported().empty());
        EXPECT_EQ(threadCutsAt(-26).size(), c.cutsToTheRunOut);
        if (!c.cutsToTheRunOut) {
            const std::vector<double> atEnd = threadCutsAt(-30);
            EXPECT_EQ(std::count_if(atEnd.begin(), atEnd.end(), [](double x) { return x < 40; }), 2 * 13)
                << "every pass cut to the thread's end, its run-out of no length";
        }
    }
    // the one-block form still checks its run-out against the lead, then drops it
    runLathe("G99 S500 M03\nG00 X42. Z5.\nM24\n" + oneBlock);
    EXPECT_EQ(timesReported(kMsgWordValue), 1) << "option 1 missing: refused whatever the switch";
}

TEST_F(LatheThreadRun, ValuesOutOfRangeAreRefusedWithoutAMove)
{
    for (const char* first : {"G76 P1000000 Q100 R0.05", "G76 P010081", "G76 P010060 R-0.1"}) {
        SCOPED_TRACE(first);
        runLathe(std::string("G99 S500 M03\nG00 X42. Z5.\n") + first + "\nG76 X36.8 Z-30. P1600 Q400 F2.\n");
        EXPECT_EQ(timesReported(kMsgWordValue), 1);
        EXPECT_EQ(moves().size(), 1u) << "only the positioning";
    }
    runLathe("G99 S500 M03\nG00 X42. Z5.\nG76 U-2. X36.8 Z-30. P1600 Q400 F2.\n");
    EXPECT_EQ(timesReported(kMsgWordValue), 1) << "U and X in one block";
    EXPECT_EQ(moves().size(), 1u);
}

// Infeed mode 4 (zig-zag at constant depth): straight steps, then half the rest, k - d,
// and the fifth depth (k) ends the roughing; the odd passes are shifted along the flank.
TEST_F(LatheThreadRun, OneBlockZigzagAtConstantDepth)
{
    loadLathe({{"L_CYCLE76_16T       G76", "L_CYCLE76  G76  1.0  60  0.1  0"}});
    runLathe("G99 S500 M03\nG00 X42. Z5.\nG76 X36.8 Z-30. K1. D0.4 F2. P4\n");
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(threadCutsAt(-29), (std::vector<double>{38.0, 37.2, 37.1, 37.0, 37.0, 36.8}));
    const std::vector<double> starts = approachZ(42);
    ASSERT_EQ(starts.size(), 6u);
    EXPECT_NE(starts[0], 5.0);
    EXPECT_EQ(starts[1], 5.0);
    EXPECT_NE(starts[2], 5.0);
    EXPECT_EQ(starts[3], 5.0);
    EXPECT_EQ(starts[5], 5.0) << "the finishing pass is not shifted";
}

// Without a finishing allowance the steps would repeat k - d = k for ever: the roughing
// ends at k.
TEST_F(LatheThreadRun, OneBlockZigzagWithoutAllowanceEnds)
{
    loadLathe({{"L_CYCLE76_16T       G76", "L_CYCLE76  G76  1.0  60  0  0"}});
    runLathe("G99 S500 M03\nG00 X42. Z5.\nG76 X36.8 Z-30. K1. D0.4 F2. P4\n");
    EXPECT_EQ(threadCutsAt(-29), (std::vector<double>{38.0, 37.2, 37.0, 36.8, 36.8, 36.8}));
}

TEST_F(LatheThreadRun, OneBlockWithoutARunOutIsRefused)
{
    loadLathe({{"L_CYCLE76_16T       G76", "L_CYCLE76  G76"}});
    runLathe("G99 S500 M03\nG00 X42. Z5.\nG76 X36.8 Z-30. K1. D0.4 F2. P1\n");
    EXPECT_EQ(timesReported(kMsgWordValue), 1);
    EXPECT_EQ(moves().size(), 1u);
}

TEST_F(LatheThreadRun, SeicosFormFinishesAtTheFullHeight)
{
    loadLathe({{"L_CYCLE76_16T       G76", "L_CYCLE76_SEICOS  G76  0  0.1  0"}});
    runLathe("G99 S500 M03\nG00 X42. Z5.\nG76 X36.8 Z-30. K1. D0.4 F2. A60\n");
    EXPECT_TRUE(reported().empty());
    const std::vector<double> cuts = threadCutsAt(-30);
    ASSERT_FALSE(cuts.empty());
    EXPECT_DOUBLE_EQ(cuts.back(), 36.8);
}
} // namespace
