// The lathe example (examples/lathe.nc on examples/lathe.mch) run by the run driver: its
// cutting length and time are the figures examples/README.md gives.
#include <cmath>

#include "core/message_list.h"
#include "engine/cycles/lathe_cycle_fixture.h"
#include "motion/motion_state.h"

namespace {

std::string examplePath(const char* name) { return std::string(TX_TEST_DATA_DIR) + "/../../examples/" + name; }

class LatheExampleRun : public LatheRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        ASSERT_EQ(guiFileOpenMch(platFromUtf8(examplePath("lathe.mch")).c_str()), 0);
    }
};

TEST_F(LatheExampleRun, CuttingLengthAndTimeOfTheExample)
{
    ASSERT_EQ(prgOpenProgram(platFromUtf8(examplePath("lathe.nc")).c_str()), 0);
    treset_sw(0);
    msgResetList(0);
    for (int i = 0; i < 4 && !runState().mainProgramEnded; ++i)
        contexec();
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        ADD_FAILURE() << n->msg.code << " " << platToUtf8(n->msg.text) << " [" << platToUtf8(n->msg.detail) << "]";
    // seven strokes of 22 with their 45-degree retracts, and the contour (22 + 10 + 20)
    // twice: once closing the roughing, once as the finishing cycle
    const double strokes = 7 * (22 + std::sqrt(0.5));
    const double length = strokes + 2 * 52.0;
    const RunTotals& totals = motRunTotals();
    EXPECT_NEAR(totals.cutLength, length, 1e-6);
    EXPECT_NEAR(totals.cutTime, length / (0.2 * 500), 1e-6) << "F0.2 per revolution at S500";
}
} // namespace
