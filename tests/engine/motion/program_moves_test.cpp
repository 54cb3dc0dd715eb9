// Blocks of a milling program run through the parser and handlers into the executor:
// the moves they put are cut and accounted.
#include <cmath>
#include <numbers>

#include "engine/handlers/handler_fixture.h"
#include "motion/motion_state.h"
#include "motion/run_reset.h"
#include "tx_math.h"

namespace {

class ProgramMoves : public HandlerBlocks {
protected:
    void SetUp() override
    {
        HandlerBlocks::SetUp();
        motResetRunState();
    }
};

TEST_F(ProgramMoves, LineAndQuarterArcAreAccountedAsCut)
{
    run(L"G90 G17 G00 X0. Y0. Z0.");
    run(L"G01 X10. F1000.");
    run(L"G03 X0. Y10. R10.");
    EXPECT_NEAR(motRunTotals().cutLength, 10 + 5 * kPi, 1e-6);
    EXPECT_NEAR(motRunTotals().cutTime, (10 + 5 * kPi) / 1000, 1e-9);
    EXPECT_NEAR(motPathMotion().lastPosition.y, 10.0, 1e-9);
}

} // namespace
