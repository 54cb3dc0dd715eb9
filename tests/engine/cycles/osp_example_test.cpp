// The OSP turning example (examples/osp_lathe.nc on examples/osp_lathe.mch) run by the run
// driver: its cutting length and time are the figures docs/examples.md gives.
#include "core/message_list.h"
#include "engine/cycles/lathe_cycle_fixture.h"
#include "motion/motion_state.h"

namespace {

class OspExampleRun : public ExampleMachineRun {
protected:
    OspExampleRun() : ExampleMachineRun("osp_lathe.mch") {}
};

TEST_F(OspExampleRun, CuttingLengthAndTimeOfTheExample)
{
    runExampleToEnd("osp_lathe.nc");
    const RunTotals& totals = motRunTotals();
    // seven roughing levels, the finishing contour, the pecks of the groove and the seven
    // thread passes; all at F0.2 per revolution and S500 (100 mm/min)
    EXPECT_NEAR(totals.cutLength, 338.6317, 1e-4);
    EXPECT_NEAR(totals.cutTime, totals.cutLength / 100.0, 1e-6);
}
} // namespace
