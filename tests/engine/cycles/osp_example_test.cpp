// The OSP turning example (examples/osp_lathe.nc on examples/osp_lathe.mch) run by the run
// driver: its cutting length and time are the figures examples/README.md gives.
#include "core/message_list.h"
#include "engine/cycles/lathe_cycle_fixture.h"
#include "motion/motion_state.h"

namespace {

std::string examplePath(const char* name) { return std::string(TX_TEST_DATA_DIR) + "/../../examples/" + name; }

class OspExampleRun : public LatheRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        ASSERT_EQ(guiFileOpenMch(platFromUtf8(examplePath("osp_lathe.mch")).c_str()), 0);
    }
};

TEST_F(OspExampleRun, CuttingLengthAndTimeOfTheExample)
{
    ASSERT_EQ(prgOpenProgram(platFromUtf8(examplePath("osp_lathe.nc")).c_str()), 0);
    treset_sw(0);
    msgResetList(0);
    for (int i = 0; i < 4 && !runState().mainProgramEnded; ++i)
        contexec();
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        ADD_FAILURE() << n->msg.code << " " << platToUtf8(n->msg.text) << " [" << platToUtf8(n->msg.detail) << "]";
    const RunTotals& totals = motRunTotals();
    // seven roughing levels, the finishing contour, the pecks of the groove and the seven
    // thread passes; all at F0.2 per revolution and S500 (100 mm/min)
    EXPECT_NEAR(totals.cutLength, 304.3829, 1e-4);
    EXPECT_NEAR(totals.cutTime, totals.cutLength / 100.0, 1e-6);
}
} // namespace
