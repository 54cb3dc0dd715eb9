// The lathe cycle's contour as a layer of the view: drawn over the works, and a click on one
// of its elements lists that element with its ends in program coordinates and the block that
// made it, for the NC pane to show.
#include "engine/view/view_fixture.h"

#include <cmath>
#include <fstream>

#include "core/program_text.h"
#include "cycles/lathe_cycles.h"
#include "gui_files.h"
#include "gui_pick.h"
#include "view/pick_list.h"
#include "drawing/view_postures.h"
#include "sl_view.h"

namespace {

constexpr long kPickAny = 0x10000;

// The middle of a contour element as the layer draws it.
txpos drawnMiddle(const tagPrimList& e)
{
    const txpos& a = e.polyline[0];
    const txpos& b = e.polyline[e.polylineCount - 1];
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

// A click on the third drawn element of the contour picks that element. G71 roughs to the
// contour N10-N40 (X as a diameter) from X42. Z2.: its third element is the shoulder N30 from
// radius 10 to 20 at Z-20, 10 long. G72 faces to its contour from X82. Z2. in the frame it
// swaps at 45 degrees: its third element N30 still comes back from Z-20 to Z-10 at radius
// 30. A click beside the contour picks no element of it.
TEST_F(ViewJobTest, AClickOnTheLatheCyclesContourPicksTheElementAndItsBlock)
{
    struct Case {
        const char* name;
        const char* program;
        txpos start, end;
        const wchar_t* block;
    } cases[] = {
        {"G71", "G00 X42. Z2.\nG71 U1.5 R0.5\nG71 P10 Q40 U0 W0 F0.2\nN10 G00 X20.\nN20 G01 Z-20.\nN30 X40.\n"
                "N40 Z-40.\n",
         {10, 0, -20}, {20, 0, -20}, L"N30 X40."},
        {"G72", "G00 X82. Z2.\nG72 W1. R0.5\nG72 P10 Q40 U0 W0 F0.2\nN10 G00 Z-20.\nN20 G01 X60.\nN30 Z-10.\n"
                "N40 X30.\n",
         {30, 0, -20}, {30, 0, -10}, L"N30 Z-10."},
    };
    ASSERT_EQ(guiFileOpenMch(platFromUtf8(TX_TEST_DATA_DIR "/fanuc_lathe.mch").c_str()), 0);
    const long view = openView();
    ASSERT_GE(view, 0);
    ASSERT_EQ(guiSetPlaneTxView(view, 1), 0); // the front: X across, Z up
    if (postures* slot = viewSlot(view)) // the view's range over the contours
        slSetViewRange(slot->view, 60, 60, 20, -60, -60, -60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring program = scratch_.folder() + L"/contour.nc";
        {
            std::ofstream out(platToUtf8(program), std::ios::binary);
            out << "G99 S500 M03\n" << c.program << "G00 X90. Z10.\nM05\nM30\n";
        }
        ASSERT_EQ(jobRun(program), 0);
        const tagLatheCycle* cycle = lcLastCycle();
        ASSERT_TRUE(cycle && cycle->contour);
        const tagPrimList* third = cycle->contour->first;
        for (int k = 1; third && k < 3; ++k)
            third = third->next;
        ASSERT_TRUE(third && third->polylineCount > 1);
        ASSERT_EQ(guiDrawTxView(view), 0);
        ASSERT_EQ(guiInitPickTxView(kPickAny), 0);
        const auto at = shownAt(view, drawnMiddle(*third));
        ASSERT_EQ(guiPickTxView(view, kPickAny, at[0], at[1]), 1);
        ASSERT_EQ(pickList().elements.size(), 1u);
        const PickElement& e = pickList().elements.back();
        EXPECT_EQ(e.kind & 0x10000u, 0x10000u) << "a line";
        EXPECT_NEAR(e.start.x, c.start.x, 1e-6);
        EXPECT_NEAR(e.start.z, c.start.z, 1e-6);
        EXPECT_NEAR(e.end.x, c.end.x, 1e-6);
        EXPECT_NEAR(e.end.z, c.end.z, 1e-6);
        EXPECT_NEAR(e.values[0], 10, 1e-6);
        EXPECT_EQ(prgBlockTextAt(pickedBlockPosition(0), 511), c.block);
        EXPECT_EQ(guiPickTxView(view, kPickAny, 2, 2), 0);
        EXPECT_EQ(pickList().elements.size(), 1u) << "nothing of the contour there";
        guiTermPickTxView();
    }
}

} // namespace
