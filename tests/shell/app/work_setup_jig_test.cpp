// A jig set up in the window is what a run collides with: a box jig under the example's
// stock added in the set-up dialogs, then a program that plunges the tool into it beside the
// stock reports the jig collision with its text.
#include <gtest/gtest.h>

#include "picks/point_dialogs.h"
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

// The jig's page under its tab shows what the set-up does to the jig: a new reference point
// keeps the jig where it stands in the machine, and the page's position edits show its
// position from the new point at once.
TEST_F(WorkSetUp, TheJigsPageShowsItsPositionFromANewReferencePointAtOnce)
{
    answerJigUnderTheStock(boxes_);
    boxes_.AddResponder(IDD_SET_POINT, [](CDialogEx& dialog) {
        auto& point = dynamic_cast<CSetPoint&>(dialog);
        point.EditText(IDC_POINT_X) = L"10";
        point.OnOK();
        return IDOK;
    });
    std::wstring shownX;
    double keptX = 0;
    openSetUp([&](CSetWrkJigDlg& setup) {
        pressAdd(setup, CSetWrkJigAdd::kAddJig);
        typeJigUnderTheStock(setup);
        setup.FormClicked(CSetWrkJigDlg::kRefUser);
        setup.FormClicked(CSetWrkJigDlg::kRefPoint);
        shownX = setup.FormChild(CSetWrkJigDlg::kItemPage)->FormState(CJigChuckDlg::kPosX).text;
        keptX = setup.CurrentUnit().m_pages.at(1)->m_ptPos.x;
        setup.OnCancel();
    });
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    EXPECT_DOUBLE_EQ(keptX, -30.0) << "-20 from the origin is -30 from a point at 10";
    EXPECT_EQ(shownX, L"-30.0");
}

} // namespace
