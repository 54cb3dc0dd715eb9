// The pattern repeating cycle run by the run driver on the lathe fixture: the repetitions
// at the shrinking relief (plus the finishing allowance), the finishing pass and the
// return, the count written in the one-block form, the feed as given.
#include "engine/cycles/lathe_cycle_fixture.h"
#include "support/record_codes.h"

namespace {

class LathePatternRun : public LatheRun {
protected:
    // The first point of each walk along the contour: the rapids that follow a rapid.
    static std::vector<LatheMove> walkStarts()
    {
        std::vector<LatheMove> out;
        const std::vector<LatheMove> all = moves();
        for (size_t i = 1; i < all.size(); ++i)
            if (all[i].type == kRapid && all[i - 1].type == kCut)
                out.push_back(all[i]);
        return out;
    }
};

constexpr const char* kContour = "N10 G00 X20. Z2.\nN20 G01 Z-20.\nN30 X40. Z-30.\n";

TEST_F(LathePatternRun, RepetitionsAtTheShrinkingReliefThenTheFinishingPass)
{
    runLathe(std::string("G99 S500 M03\nG00 X60. Z5.\nG73 U6. W4. R3\nG73 P10 Q30 U0 W0 F0.25\n") + kContour);
    EXPECT_TRUE(reported().empty());
    const std::vector<LatheMove> expected{
        {kRapid, 60, 5},  {kRapid, 72, 9},   {kRapid, 32, 6},   {kCut, 32, -16}, {kCut, 52, -26},
        {kRapid, 66, 7},  {kRapid, 26, 4},   {kCut, 26, -18},   {kCut, 46, -28}, {kRapid, 60, 5},
        {kRapid, 20, 2},  {kCut, 20, -20},   {kCut, 40, -30},   {kRapid, 60, 5}};
    EXPECT_EQ(moves(), expected);
    bool feedAsGiven = false;
    for (const MofRecord& r : mofRecordedMotions())
        feedAsGiven = feedAsGiven || (r.code == kFeedChangeRecord && r.values[0] == 0.25 * 500);
    EXPECT_TRUE(feedAsGiven) << "F0.25 per revolution";
}

// The repetitions keep the finishing allowance: the first lies at relief plus allowance.
TEST_F(LathePatternRun, RepetitionsKeepTheFinishingAllowance)
{
    runLathe(std::string("G99 S500 M03\nG00 X60. Z5.\nG73 U6. W4. R3\nG73 P10 Q30 U1. W0.5 F0.25\n") + kContour);
    const std::vector<LatheMove> all = moves();
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all[1], (LatheMove{kRapid, 73, 9.5}));
    EXPECT_EQ(all[2], (LatheMove{kRapid, 33, 6.5}));
}

TEST_F(LathePatternRun, OneBlockCountAsWritten)
{
    loadLathe({{"L_CYCLE73_16T       G73", "L_CYCLE73  G73"}});
    runLathe(std::string("G99 S500 M03\nG00 X60. Z5.\nG73 P10 Q30 I6. K4. U0 W0 D3 F0.25\n") + kContour);
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(walkStarts(), (std::vector<LatheMove>{{kRapid, 66, 7}, {kRapid, 60, 5}, {kRapid, 60, 5}}))
        << "three walks: two repetitions and the finishing pass";
}
} // namespace
