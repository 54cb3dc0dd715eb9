// The contour cycles of a lathe program run by the run driver: the stock removal cycle
// roughs down to the contour the blocks after it describe, the finishing cycle cuts that
// contour once and the run goes on after it; the contour checks and the frame the contour
// is turned into.
#include <algorithm>

#include "core/modal_state.h"
#include "engine/cycles/lathe_cycle_fixture.h"
#include "support/record_codes.h"

namespace {

constexpr long kMsgCycleOpen = -2055;
constexpr long kMsgContour = -2056;
constexpr long kMsgWordValue = -2059;
constexpr long kMsgNoSequence = -2516;

const char* const kTurningProgram = "G99 S500 M03\n"
                                    "G00 X42. Z2.\n"
                                    "G71 U1.5 R0.5\n"
                                    "G71 P10 Q40 U0 W0 F0.2\n"
                                    "N10 G00 X20.\n"
                                    "N20 G01 Z-20.\n"
                                    "N30 X40.\n"
                                    "N40 Z-40.\n";

class LatheContourRun : public LatheRun {};

TEST_F(LatheContourRun, TurningRoughsToTheShoulderThenCutsTheContourAndFinishingRunsOnce)
{
    runLathe(std::string(kTurningProgram) + "G70 P10 Q40\nG00 X50.\n");
    EXPECT_TRUE(reported().empty()) << reported().front();
    const std::vector<LatheMove> all = moves();
    std::vector<LatheMove> expected{{kRapid, 42, 2}};
    for (double x : {39.0, 36.0, 33.0, 30.0, 27.0, 24.0, 21.0}) {
        expected.push_back({kRapid, x, 2});
        expected.push_back({kCut, x, -20});
        expected.push_back({kCut, x + 1, -19.5}); // the retract at 45 degrees
        expected.push_back({kRapid, x + 1, 2});
        expected.push_back({kRapid, x, 2});
    }
    // the contour pass and the return
    for (const LatheMove& m : std::vector<LatheMove>{{kRapid, 20, 2}, {kCut, 20, -20}, {kCut, 40, -20},
                                                     {kCut, 40, -40}, {kRapid, 42, 2}})
        expected.push_back(m);
    // the finishing cycle: the contour once, back to its start
    for (const LatheMove& m : std::vector<LatheMove>{{kRapid, 20, 2}, {kCut, 20, -20}, {kCut, 40, -20},
                                                     {kCut, 40, -40}, {kRapid, 42, 2}})
        expected.push_back(m);
    expected.push_back({kRapid, 50, 2}); // the run goes on after the finishing cycle
    ASSERT_GE(all.size(), expected.size());
    EXPECT_EQ(std::vector<LatheMove>(all.end() - static_cast<long>(expected.size()), all.end()), expected);
    for (const LatheMove& m : all)
        EXPECT_FALSE(m.x < 40 - 1e-9 && m.z < -20 - 1e-9 && m.type == kCut) << "a cut inside the contour";
    EXPECT_TRUE(engRunState().mainProgramEnded);
}

// A type-1 contour may come back towards the axis by the tolerance, not more.
TEST_F(LatheContourRun, ContourComingBackTowardsTheAxis)
{
    struct Case {
        const char* backX; // diameter: twice the way back
        long expected;
    };
    for (const Case& c : {Case{"19.997", 0}, Case{"19.995", kMsgWordValue}}) {
        SCOPED_TRACE(c.backX);
        runLathe(std::string("G99 S500 M03\nG00 X42. Z2.\nG71 U1.5 R0.5\nG71 P10 Q50 F0.2\nN10 G00 X20.\n"
                             "N20 G01 Z-10.\nN30 X") +
                 c.backX + " Z-15.\nN40 X40.\nN50 Z-40.\nG00 X60.\n");
        EXPECT_EQ(timesReported(kMsgWordValue), c.expected ? 1 : 0);
        EXPECT_EQ(movesOfType(kCut).empty(), c.expected != 0) << "a failed contour cuts nothing";
        ASSERT_FALSE(moves().empty());
        EXPECT_EQ(moves().back(), (LatheMove{kRapid, 60, 2})) << "the run goes on";
    }
}

// A contour that starts outwards (boring) is turned for the cycle and its moves turned
// back: the strokes lie on the programmed side and retract towards the axis.
TEST_F(LatheContourRun, BoringContourIsCutOnItsProgrammedSide)
{
    runLathe("G99 S500 M03\nG00 X18. Z2.\nG71 U1.5 R0.5\nG71 P10 Q40 F0.2\nN10 G00 X30.\nN20 G01 Z-20.\n"
             "N30 X20.\nN40 Z-40.\n");
    EXPECT_TRUE(reported().empty());
    std::vector<LatheMove> expected;
    for (double x : {21.0, 24.0, 27.0})
        for (const LatheMove& m : std::vector<LatheMove>{
                 {kRapid, x, 2}, {kCut, x, -20}, {kCut, x - 1, -19.5}, {kRapid, x - 1, 2}, {kRapid, x, 2}})
            expected.push_back(m);
    for (const LatheMove& m : std::vector<LatheMove>{
             {kRapid, 30, 2}, {kCut, 30, -20}, {kCut, 20, -20}, {kCut, 20, -40}, {kRapid, 18, 2}})
        expected.push_back(m);
    const std::vector<LatheMove> all = moves();
    ASSERT_GE(all.size(), expected.size());
    EXPECT_EQ(std::vector<LatheMove>(all.end() - static_cast<long>(expected.size()), all.end()), expected);
}

// Facing runs as turning after the 45-degree swap: the depth is along Z, the strokes run
// along X, and the allowances change roles (W on the faces, U on the diameters).
TEST_F(LatheContourRun, FacingSwapsTheAxesAndTheAllowances)
{
    runLathe("G99 S500 M03\nG00 X82. Z2.\nG72 W1. R0.5\nG72 P10 Q40 U0.4 W0.2 F0.2\nN10 G00 Z-20.\n"
             "N20 G01 X60.\nN30 Z-10.\nN40 X30.\n");
    EXPECT_TRUE(reported().empty());
    std::vector<LatheMove> strokes;
    for (const LatheMove& m : movesOfType(kCut))
        if (std::fabs(m.x - 60.4) < 1e-9 && m.z < -10.5 && m.z > -19.5)
            strokes.push_back(m);
    ASSERT_EQ(strokes.size(), 9u);
    EXPECT_EQ(strokes.front(), (LatheMove{kCut, 60.4, -10.8}));
    EXPECT_EQ(strokes.back(), (LatheMove{kCut, 60.4, -18.8}));
    const std::vector<LatheMove> all = moves();
    EXPECT_NE(std::find(all.begin(), all.end(), LatheMove{kRapid, 82.4, -10.8}), all.end()) << "stroke start";
    EXPECT_NE(std::find(all.begin(), all.end(), LatheMove{kCut, 61.4, -10.3}), all.end()) << "45-degree retract";
    EXPECT_NE(std::find(all.begin(), all.end(), LatheMove{kCut, 30.4, -9.8}), all.end()) << "contour pass";
}

// Wrong P and Q give their message and consume the block (its X and Z cut nothing). A
// block P that is not there leaves no cycle open: the next one runs. A refused record stays
// until the next cycle block, which reports it and is refused in turn.
TEST_F(LatheContourRun, FinishingCycleWithWrongSequenceNumbers)
{
    struct Case {
        const char* block;
        long expected;
        bool nextRuns;
    };
    for (const Case& c : {Case{"G70 P10 Q10 X0 Z0", kMsgWordValue, false},
                          Case{"G70 P20 Q10 X0 Z0", kMsgWordValue, false},
                          Case{"G70 P90 Q99 X0 Z0", kMsgNoSequence, true}}) {
        SCOPED_TRACE(c.block);
        runLathe(std::string("G99 S500 M03\nG00 X42. Z2.\n") + c.block + "\nG01 X41. F0.2\nG70 P10 Q20\n"
                 "G00 X50.\nN10 G00 X30.\nN20 G01 Z-5.\n");
        EXPECT_EQ(timesReported(c.expected), 1);
        EXPECT_EQ(timesReported(kMsgCycleOpen), c.nextRuns ? 0 : 1);
        const std::vector<LatheMove> all = moves();
        ASSERT_GE(all.size(), 5u);
        EXPECT_EQ(all[0], (LatheMove{kRapid, 42, 2})) << "the wrong block moves nowhere";
        EXPECT_EQ(all[1], (LatheMove{kCut, 41, 2})) << "the moves after it run";
        const std::vector<LatheMove> next = c.nextRuns
                                                ? std::vector<LatheMove>{{kRapid, 30, 2}, {kCut, 30, -5}, {kRapid, 41, 2}}
                                                : std::vector<LatheMove>{{kRapid, 50, 2}, {kRapid, 30, 2}, {kCut, 30, -5}};
        EXPECT_EQ(std::vector<LatheMove>(all.begin() + 2, all.begin() + 5), next);
    }
}

// A second cycle while a capture is open is refused and ends the open one; a block Q that
// moves nothing still ends the contour; a contour without any move is reported and the
// moves after it run.
TEST_F(LatheContourRun, OpenCapturesAndEmptyContours)
{
    runLathe("G99 S500 M03\nG00 X42. Z2.\nG71 U1.5 R0.5\nG71 P10 Q20 F0.2\nN10 G00 X20.\nG70 P10 Q20\n"
             "G01 X41.\n");
    EXPECT_EQ(timesReported(kMsgCycleOpen), 1);
    EXPECT_EQ(moves().back(), (LatheMove{kCut, 41, 2}));

    runLathe("G99 S500 M03\nG00 X42. Z2.\nG71 U1.5 R0.5\nG71 P10 Q40 F0.2\nN10 G00 X20.\nN20 G01 Z-20.\n"
             "N30 X40.\nN40 M08\n");
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(movesOfType(kCut).size(), 7u * 2 + 2) << "seven strokes with their retracts, the contour";

    runLathe("G99 S500 M03\nG00 X42. Z2.\nG71 U1.5 R0.5\nG71 P10 Q20 F0.2\nN10 M08\nN20 M09\nG01 X41.\n");
    EXPECT_EQ(timesReported(kMsgContour), 1);
    EXPECT_EQ(moves().back(), (LatheMove{kCut, 41, 2}));
}

// Contours the cycle cannot take are reported when the last block ends; nothing is cut
// and the run goes on.
TEST_F(LatheContourRun, ContoursTheCycleCannotTake)
{
    struct Case {
        const char* cycle;
        const char* contour;
        long expected;
    };
    const Case cases[] = {
        {"G71 P10 Q40 U-1. F0.2", "N10 G00 X20.\nN20 G01 Z-20.\nN30 X40.\nN40 Z-40.\n", kMsgWordValue},
        {"G71 P10 Q30 F0.2", "N10 G01 Z-5.\nN20 X40.\nN30 Z-40.\n", kMsgContour},
        {"G71 P10 Q30 F0.2", "N10 G00 X20.\nN20 G01 Z-20.\nN30 Z2.\n", kMsgContour},
        {"G71 P10 Q40 F0.2", "N10 G00 X20.\nN20 G01 Z-20.\nN30 X40.\nN40 Z-10.\n", kMsgWordValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contour);
        runLathe(std::string("G99 S500 M03\nG00 X42. Z2.\nG71 U1.5 R0.5\n") + c.cycle + "\n" + c.contour +
                 "G00 X60.\n");
        EXPECT_EQ(timesReported(c.expected), 1);
        EXPECT_TRUE(movesOfType(kCut).empty());
        EXPECT_EQ(moves().back(), (LatheMove{kRapid, 60, 2}));
    }
}
// The cycle's F is read in the feed mode in force: per revolution it is multiplied by the
// speed, per minute it is the feed itself (G98 F200 cuts at 200 mm/min, not 200 times S).
TEST_F(LatheContourRun, TheCyclesFeedIsReadInTheFeedModeInForce)
{
    const std::string turning = "N10 G00 X20.\nN20 G01 Z-20.\nN30 X40.\nN40 Z-40.\n";
    const std::string facing = "N10 G00 Z-20.\nN20 G01 X30.\nN30 Z-10.\nN40 X20.\n";
    struct Case {
        const char* name;
        std::string program;
        double feed;
    };
    const Case cases[] = {
        {"G71 per revolution", "G99 S500 M03\nG71 U1.5 R0.5\nG71 P10 Q40 F0.2\n" + turning, 100},
        {"G71 per minute", "G98 S500 M03\nG71 U1.5 R0.5\nG71 P10 Q40 F200.\n" + turning, 200},
        {"G71 per minute, spindle stopped", "G98 M05\nG71 U1.5 R0.5\nG71 P10 Q40 F200.\n" + turning, 200},
        {"G72 per revolution", "G99 S400 M03\nG72 W1. R0.5\nG72 P10 Q40 F0.25\n" + facing, 100},
        {"G72 per minute", "G98 S400 M03\nG72 W1. R0.5\nG72 P10 Q40 F150.\n" + facing, 150},
        {"G73 per revolution", "G99 S500 M03\nG73 U6. W4. R3\nG73 P10 Q40 F0.3\n" + turning, 150},
        {"G73 per minute", "G98 S500 M03\nG73 U6. W4. R3\nG73 P10 Q40 F250.\n" + turning, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runLathe("G00 X42. Z2.\n" + c.program + "G00 X50.\n");
        EXPECT_TRUE(reported().empty());
        std::vector<double> feeds;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == kFeedChangeRecord)
                feeds.push_back(r.values[0]);
        ASSERT_FALSE(feeds.empty());
        EXPECT_DOUBLE_EQ(feeds.front(), c.feed);
    }
}
} // namespace
