// The single lathe cycles run by the run driver on the lathe fixture: one pass per block,
// X taken as the diameter it is written as, the taper and the target repeated by the
// blocks after, the thread pass locked to the spindle with its start angle.
#include "core/modal_state.h"
#include "engine/cycles/lathe_cycle_fixture.h"
#include "motion/motion_buffer.h"
#include "ncdata/block_words.h"
#include "support/record_codes.h"

namespace {

class LatheSingleRun : public LatheRun {};

TEST_F(LatheSingleRun, TurningPassesRepeatTheTaperAndTheTarget)
{
    runLathe("G99 S500 M03\nG00 X50. Z2.\nG90 X45. Z-30. R-2. F0.2\nG90 X40. Z-30.\nX35.\nG00 X60.\n");
    EXPECT_TRUE(reported().empty());
    std::vector<LatheMove> expected{{kRapid, 50, 2}};
    for (double x : {45.0, 40.0, 35.0})
        for (const LatheMove& m : std::vector<LatheMove>{
                 {38, 50, 2}, {kRapid, x - 4, 2}, {kCut, x, -30}, {kCut, 50, -30}, {kRapid, 50, 2}})
            expected.push_back(m);
    expected.push_back({kRapid, 60, 2});
    EXPECT_EQ(moves(), expected);
}

TEST_F(LatheSingleRun, FacingPassWithItsTaper)
{
    runLathe("G99 S500 M03\nG00 X50. Z2.\nG94 X20. Z-2. R-1. F0.2\n");
    EXPECT_EQ(moves(), (std::vector<LatheMove>{
                           {kRapid, 50, 2}, {40, 50, 2}, {kRapid, 50, -3}, {kCut, 20, -2}, {kCut, 20, 2}, {kRapid, 50, 2}}));
}

// The thread cut carries the thread state and the start angle of Q; the feed is the lead
// times the speed, and stays after the pass.
struct ThreadCut {
    double z;
    double angle;
};
std::vector<ThreadCut> g_threadCuts;
long recordThreadCut(int code, const double* values, int16_t, int)
{
    if (code == kLineRecord && ncModal().threadCutting)
        g_threadCuts.push_back({values[2], ncModal().threadStartAngle});
    return 0;
}

TEST_F(LatheSingleRun, ThreadPassAtTheLeadWithItsStartAngle)
{
    struct Case {
        const char* q;
        double angle;
    };
    for (const Case& c : {Case{"Q540000", 180.0}, Case{"Q360000", 360.0}, Case{"", 0.0}}) {
        SCOPED_TRACE(c.q);
        g_threadCuts.clear();
        open(std::string("G98 S500 M03\nG00 X50. Z2.\nG92 X38. Z-20. F1.5 ") + c.q + "\nM30\n");
        step(2);
        mofMotionHook() = recordThreadCut;
        step();
        mofMotionHook() = nullptr;
        ASSERT_EQ(g_threadCuts.size(), 1u);
        EXPECT_DOUBLE_EQ(g_threadCuts[0].z, -20.0);
        EXPECT_DOUBLE_EQ(g_threadCuts[0].angle, c.angle);
        EXPECT_DOUBLE_EQ(ncModal().threadStartAngle, 0.0);
        EXPECT_DOUBLE_EQ(ncModal().feedModal, 750.0) << "the lead times the speed stays";
        EXPECT_DOUBLE_EQ(ncBlockWords().at(L'F').value, 1.5) << "the block's F word stays the lead";
    }
}
} // namespace
