// The conversational drilling cycles inside a run: one hole at the current position from
// the Q parameters, the pecks accounted, the second set-up clearance as the return level.
#include "controllers/conversational_holes.h"
#include "cycles/hole_cycles.h"
#include "engine/cycles/hole_cycle_fixture.h"
#include "macro/calc_variables.h"
#include "motion/motion_state.h"

namespace {

// Runs drilling cycles by setting Q parameters and calling heidDrillingCycle from Z50, then
// compares the recorded moves and the growth of the run totals with values worked out by hand. A
// pecked hole is recorded as one plunge and one retraction, and the pecks show up only as extra
// length in the totals. Totals are therefore read before and after a cycle and compared as
// differences. The last test skips the Q parameters and hands cycAccountPecks a request directly.
constexpr int kRapid = kMotionTypeRapid, kFeed = kMotionTypeCutting, kCycle = kLineKindCycle1;

class ConversationalHoleRun : public HoleCycleRun {
protected:
    // A run standing at (0, 0, 50) with a feed of 100 and G98 in force; the Q parameters of a
    // drilling cycle.
    void SetUp() override
    {
        HoleCycleRun::SetUp();
        calcFreeVariables();
        open("G90 G01 X0 Y0 Z50. F100.\nM30\n");
        // The first block has to run before the clear: it puts the position and F100 in force, and
        // its own move must not appear among the cycle's moves.
        step();
        mofClearRecordedMotions();
        // The hole these values give runs from the clearance at Z2 to Z-20, 22 mm, with the
        // surface at Z0. Infeeds of 5 reach 20 in four steps, so three come after the first.
        for (const auto& [number, value] : {std::pair{200, 2.0}, {201, -20.0}, {202, 5.0}, {203, 0.0}, {206, 150.0}})
            calcSetVariable(number, value);
    }
};

TEST_F(ConversationalHoleRun, DrillingMakesOneHoleAndAccountsTheFurtherInfeeds)
{
    const RunTotals before = motRunTotals();
    heidDrillingCycle(ncCurrentBlockWords(), 200, 0);
    const std::vector<CycleMove> expected = {{kFeed, kCycle, 0, 0, 50}, {95, kLineKindCycle2, 0, 0, 50},
                                             {kRapid, kCycle, 0, 0, 2}, {kFeed, kCycle, 0, 0, -20},
                                             {kRapid, kCycle, 0, 0, 2}, {kRapid, kCycle, 0, 0, 50}};
    EXPECT_EQ(cycleMoves(), expected);
    // three further infeeds: two retractions of Q200 (L = 4), back out 5 + 10 (S = 15), A = 11
    EXPECT_NEAR(motRunTotals().cutLength - before.cutLength, 22.0 + 4.0, 1e-9);
    // The moves give 48 down from Z50 to Z2, 22 out of the hole and 48 back up. The pecks add 15
    // and 11, where 11 is S less L.
    EXPECT_NEAR(motRunTotals().rapidLength - before.rapidLength, 48.0 + 22.0 + 48.0 + 15.0 + 11.0, 1e-9);
    EXPECT_NEAR(ncModal().feedModal, 150.0, 1e-9) << "the plunge feed stays modal";
}

TEST_F(ConversationalHoleRun, AnIncrementalProgramKeepsItsModeAndTheHoleItsLevels)
{
    // Switched only after the set-up has positioned in G90. A level taken as incremental would
    // show at once: Z2 from Z50 would end at Z52.
    ncModal().incrementalMode = 1;
    heidDrillingCycle(ncCurrentBlockWords(), 200, 0);
    const std::vector<CycleMove> expected = {{kFeed, kCycle, 0, 0, 50}, {95, kLineKindCycle2, 0, 0, 50},
                                             {kRapid, kCycle, 0, 0, 2}, {kFeed, kCycle, 0, 0, -20},
                                             {kRapid, kCycle, 0, 0, 2}, {kRapid, kCycle, 0, 0, 50}};
    EXPECT_EQ(cycleMoves(), expected) << "the levels are absolute whatever the program's mode";
    for (const MofRecord& r : mofRecordedMotions())
        EXPECT_FALSE(r.header.flags & kMofFlagIncremental) << r.code;
    EXPECT_EQ(ncModal().incrementalMode, 1) << "the program stays incremental";
}

TEST_F(ConversationalHoleRun, NoDepthMeansNothingAtAll)
{
    calcSetVariable(201, 0.0);
    heidDrillingCycle(ncCurrentBlockWords(), 200, 0);
    EXPECT_TRUE(cycleMoves().empty());
    EXPECT_NEAR(ncModal().feedModal, 100.0, 1e-9) << "F is not touched";
    // The depth is put back so that the empty result of cycle 240 comes from Q343 and not from a
    // zero depth.
    calcSetVariable(201, -20.0);
    calcSetVariable(343, 1.0);
    heidDrillingCycle(ncCurrentBlockWords(), 240, 0);
    EXPECT_TRUE(cycleMoves().empty()) << "a centering by diameter";
}

TEST_F(ConversationalHoleRun, TheSecondClearanceIsTheReturnLevelForThisCycleOnly)
{
    // The start is at Z50, so ending at Z30 shows that Q204 replaced the initial level as the
    // return height.
    calcSetVariable(204, 30.0);
    const uint16_t mode = ncHoleCycleState().cycReturnMode;
    heidDrillingCycle(ncCurrentBlockWords(), 200, 0);
    EXPECT_EQ(cycleMoves().back(), (CycleMove{kRapid, kCycle, 0, 0, 30}));
    EXPECT_NEAR(ncModal().programPos.z, 30.0, 1e-9);
    EXPECT_EQ(ncHoleCycleState().cycReturnMode, mode);
}

TEST_F(ConversationalHoleRun, ChipBreakingAccountsOnlyTheShortRetractions)
{
    // A depth of 10 with infeeds of 5 needs only one further infeed, so the 3 from Q213 is the
    // larger count and decides.
    for (const auto& [number, value] : {std::pair{201, -10.0}, {213, 3.0}, {208, 0.0}})
        calcSetVariable(number, value);
    const RunTotals before = motRunTotals();
    heidDrillingCycle(ncCurrentBlockWords(), 203, 0);
    // n = max(1, 3): two retractions of Q200 there and back, none to the top
    EXPECT_NEAR(motRunTotals().cutLength - before.cutLength, 12.0 + 4.0, 1e-9);
    EXPECT_NEAR(motRunTotals().rapidLength - before.rapidLength, 48.0 + 12.0 + 48.0 + 4.0, 1e-9);
}

TEST_F(ConversationalHoleRun, TappingRetractsAtItsOwnFeedTimesThePlungeFeed)
{
    // pitch 1.5 at S1000: in at 1500 mm/min over 22 mm, out again over 22 mm at Q403 times that
    ncModal().spindleSpeedModal = 1000.0;
    calcSetVariable(239, 1.5);
    // A factor of 0.5 gives 750 and 2 gives 3000, while 20 and 0 are not applied and the tool
    // leaves at the plunge feed of 1500. Q206 is still 150 here, so the feed comes from pitch
    // times speed.
    for (const auto& [factor, outFeed] : {std::pair{0.5, 750.0}, {2.0, 3000.0}, {20.0, 1500.0}, {0.0, 1500.0}}) {
        calcSetVariable(403, factor);
        const double before = motRunTotals().cutTime;
        heidDrillingCycle(ncCurrentBlockWords(), 209, 0);
        EXPECT_NEAR(motRunTotals().cutTime - before, 22.0 / 1500.0 + 22.0 / outFeed, 1e-9) << "Q403 " << factor;
        EXPECT_NEAR(ncModal().feedModal, 1500.0, 1e-9) << "the plunge feed stays modal";
    }
}

TEST_F(ConversationalHoleRun, BackBoringShiftsTheSurfaceBelowThePart)
{
    for (const auto& [number, value] : {std::pair{250, 10.0}, {252, 2.0}, {249, 5.0}, {254, 80.0}})
        calcSetVariable(number, value);
    heidDrillingCycle(ncCurrentBlockWords(), 204, 0);
    const std::vector<CycleMove> moves = cycleMoves();
    // Stops the test before the indexing below if the cycle made fewer moves.
    ASSERT_EQ(moves.size(), 6u);
    // The level is 10 + 2 + 2 below the surface at Z0. The next one is 5 + 2 above it, so this
    // cycle feeds upwards.
    EXPECT_NEAR(moves[2].z, -14.0, 1e-9) << "R level at the shifted surface, no clearance";
    EXPECT_NEAR(moves[3].z, -7.0, 1e-9) << "depth Q249 + Q200 from it";
    EXPECT_NEAR(ncModal().feedModal, 80.0, 1e-9);
}

TEST_F(ConversationalHoleRun, AnInfeedThatNeverArrivesIsRefused)
{
    HoleRequest r;
    r.depth = -10.0;
    // A depth of 10 in steps of 1e-9 would take 1e10 infeeds, so the request must be refused
    // rather than counted through.
    r.firstInfeed = 1e-9;
    r.minimumInfeed = 1e-9;
    r.retractType = kRapid;
    cycAccountPecks(r);
    EXPECT_EQ(timesReported(kMsgCycleWordRefused), 1);
    // The infeed is made reasonable again, which leaves the chip break count as the only reason
    // for the second refusal. The report count is cumulative, hence 2.
    r.firstInfeed = 5.0;
    r.chipBreaking = 1;
    r.chipBreakCount = 20000;
    const RunTotals before = motRunTotals();
    cycAccountPecks(r);
    EXPECT_EQ(timesReported(kMsgCycleWordRefused), 2);
    // Exact equality is right here, since a refused request must add nothing at all.
    EXPECT_EQ(motRunTotals().rapidLength, before.rapidLength);
}

} // namespace
