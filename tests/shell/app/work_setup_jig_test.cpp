// A jig set up in the window is what a run collides with: a box jig under the example's
// stock added in the set-up dialogs, then a program that plunges the tool into it beside the
// stock reports the jig collision with its text.
#include <gtest/gtest.h>

#include "shell/app/setup_add.h"

#include "shell/app/jig_collision_runs.h"
#include "shell/app/work_setup_fixture.h"

namespace {

TEST_F(WorkSetUp, AToolPlungedIntoTheJigSetUpInTheWindowIsReported)
{
    answerJigUnderTheStock(boxes_);
    openSetUp([](CSetWrkJigDlg& setup) {
        pressAdd(setup, CSetWrkJigAdd::kAddJig);
        typeJigUnderTheStock(setup);
        setup.OnOK();
    });
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    waitForJobEnd();
    pump();

    const JigCollisionCase cases[] = {
        // beside the stock, down to 10 below its bottom: into the jig
        {"into", "G90 G17 G40 G80 G54\nT1 M06\nG00 X-10. Y-5.\nG00 Z20.\nG01 Z-10. F500.\nG00 Z50.\nM30\n", true},
        // the same beside the jig
        {"beside", "G90 G17 G40 G80 G54\nT1 M06\nG00 X-60. Y-5.\nG00 Z20.\nG01 Z-10. F500.\nG00 Z50.\nM30\n", false},
    };
    expectJigCollisions(platToUtf8(job_.file(L"jig.nc")), cases);
}

} // namespace
