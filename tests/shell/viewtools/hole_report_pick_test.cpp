// Run > Hole report over the hole example, through the frame: the report opens beside the
// views with the views picking holes, a hole clicked in the view becomes the chosen row, and
// the second pick shows its distance from the first; closing the report leaves the pick, and
// another tool's pick closes the report.
#include <gtest/gtest.h>

#include <string>

#include "analysisdlg/hole_report_dlg.h"
#include "analysiscmds/analysis_commands.h"
#include "app/main_frame.h"
#include "cut_example_frame.h"
#include "gui_hole.h"
#include "plat_text.h"

namespace {

using H = CHoleReport;

class HoleReportPick : public CutExampleFrame {
protected:
    // A click from above on the hole at (x, y) of the program, passed to the frame as the
    // view does; the hole list's chosen row then.
    int pick(double x, double y)
    {
        const auto at = shownAt({x, y, 30});
        const long hit = guiPickTxView(view_, PICKMODE_HOLE, at[0], at[1]);
        EXPECT_EQ(hit, 1) << x << " " << y;
        frame_.SendMessage(UM_VIEW_PICKED, 0, hit);
        return frame_.CommandGroup<CAnalysisCommands>()->HoleReportWindow()->List(H::kHoles).GetSelectedItem();
    }
    std::wstring distance() { return frame_.CommandGroup<CAnalysisCommands>()->HoleReportWindow()->Control(H::kPickDistance).text; }
};

TEST_F(HoleReportPick, TwoHolesPickedInTheViewShowTheirDistance)
{
    guiSetHoleCheck(1);
    ASSERT_EQ(jobRun(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/holes.nc")), 0);
    frame_.SendMessage(WM_COMMAND, ID_HOLE_REPORT);
    H* report = frame_.CommandGroup<CAnalysisCommands>()->HoleReportWindow();
    ASSERT_NE(report, nullptr) << "open beside the views";
    EXPECT_TRUE(frame_.m_lPickMode & PICKMODE_HOLE);
    ASSERT_EQ(guiDrawTxView(view_), 0);

    // holes.nc drills (20, 20), (80, 20), (80, 60), (20, 60) and (50, 40) in that order
    EXPECT_EQ(pick(80, 20), 1);
    EXPECT_EQ(distance(), L"") << "nothing picked before";
    EXPECT_EQ(pick(20, 60), 3);
    EXPECT_EQ(report->List(H::kHoles).GetCellInfo(3, 0).clrBack, H::kSelectedBack) << "drawn as the chosen hole";
    EXPECT_EQ(distance(), L"Distance from the hole picked before : 72.1110 (X -60.0000, Y 40.0000, Z 0.0000)");
    EXPECT_EQ(pick(20, 60), 3);
    EXPECT_EQ(distance(), L"Distance from the hole picked before : 0.0000 (X 0.0000, Y 0.0000, Z 0.0000)");
    report->List(H::kHoles).Click(0, 0);
    EXPECT_EQ(distance(), L"") << "a row chosen in the list";

    // another coordinate choice forgets the pick: the next pick shows no distance
    report->FormSelected(H::kCoord, 1);
    pick(50, 40);
    EXPECT_EQ(distance(), L"");

    report->OnCancel();
    EXPECT_EQ(frame_.CommandGroup<CAnalysisCommands>()->HoleReportWindow(), nullptr);
    EXPECT_FALSE(frame_.m_lPickMode & PICKMODE_HOLE) << "the views pick nothing once it closed";
}

// Another tool's pick mode closes the report, which would otherwise go on picking holes.
TEST_F(HoleReportPick, AnotherToolsPickClosesTheReport)
{
    guiSetHoleCheck(1);
    ASSERT_EQ(jobRun(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/holes.nc")), 0);
    frame_.SendMessage(WM_COMMAND, ID_HOLE_REPORT);
    ASSERT_NE(frame_.CommandGroup<CAnalysisCommands>()->HoleReportWindow(), nullptr);
    frame_.SendMessage(WM_COMMAND, ID_PICK_POINT);
    EXPECT_EQ(frame_.CommandGroup<CAnalysisCommands>()->HoleReportWindow(), nullptr);
    EXPECT_EQ(frame_.m_lPickMode, 0x80000) << "the point pick goes on";
    frame_.SetPickMode(0, true);
}

} // namespace
