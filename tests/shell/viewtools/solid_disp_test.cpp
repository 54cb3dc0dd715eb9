// The section display through the frame over the cut example: the plane and side read at
// opening, the slider's range from the works' extent, typed and slid positions applied at
// once, Cancel giving the engine back the opening's settings, a pick placing the plane, and
// the cut shown in the view. The turning sector's angles as the engine keeps them.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "app/main_frame.h"
#include "framecmds/view_tool_commands.h"
#include "gui_section.h"
#include "gui_view.h"
#include "gui_work.h"
#include "cut_example_frame.h"
#include "view/view_layers.h"
#include "viewtools/solid_disp_dlg.h"

namespace {

using S = CSolidDisp;

// Holds one full argument set of guiGetSolidDisp and guiSetSolidDisp. The sign of plane carries
// the side: SECTION_PLANE_Y is one side of Y and -SECTION_PLANE_Y the other.
struct Settings {
    int16_t first = 0, second = 0, third = 0;
    txpos point{};
    long plane = 0, colour = 0;
};

Settings engineSettings()
{
    Settings s;
    guiGetSolidDisp(&s.first, &s.second, &s.point, &s.plane, &s.third, &s.colour);
    return s;
}

// Every field goes to the engine, defaults included, so a test that sets only plane and point also
// sends both switches as 0.
void storeSettings(const Settings& s)
{
    guiSetSolidDisp(&s.first, &s.second, &s.point, &s.plane, &s.third, &s.colour);
}

class SolidDisplay : public CutExampleFrame {
protected:
    // The section is switched off before the base fixture's teardown, with a real plane code
    // instead of the default 0. Without surface_ the engine is not called.
    void TearDown() override
    {
        if (surface_) {
            Settings off;
            off.plane = SECTION_PLANE_Z;
            storeSettings(off);
        }
        CutExampleFrame::TearDown();
    }
    // SendMessage returns only after the command has been handled, so the window can be fetched
    // straight away. The pointer is good until OnOK or OnCancel, after which the command group
    // returns null.
    S* open(UINT command = ID_SOLID_DISP)
    {
        frame_.SendMessage(WM_COMMAND, command);
        return frame_.CommandGroup<CViewToolCommands>()->SolidDispWindow();
    }
    // The view drawn now, bottom row first.
    std::vector<uint8_t> drawn()
    {
        EXPECT_EQ(guiDrawTxView(view_), 0);
        // The size_t operand comes first so that the whole product, four bytes a pixel, is
        // computed in size_t.
        std::vector<uint8_t> rgba(size_t{kWidth} * kHeight * 4);
        EXPECT_TRUE(surface_->MakeCurrent());
        // Rows are packed without padding, which the buffer size above relies on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        surface_->Done();
        return rgba;
    }
    txpos extentMin()
    {
        txpos lo{}, hi{};
        extent(lo, hi);
        return lo;
    }
    txpos extentMax()
    {
        txpos lo{}, hi{};
        extent(lo, hi);
        return hi;
    }
    // Returns through references because ASSERT_ macros can only be used in a function returning
    // void. If one fails, the caller's zeroed corners come back and the test is marked failed.
    void extent(txpos& lo, txpos& hi)
    {
        long count = 0;
        guiGetAllItemCntWJ(&count, nullptr, nullptr);
        ASSERT_EQ(count, 1);
        tagWrkJigInterface work{};
        ASSERT_GE(guiGetWorkParamsWJ(-1, 1, &work), 0);
        guiGetMinMaxWork(work.id, &lo, &hi, work.pos);
    }

};

TEST_F(SolidDisplay, TheOtherSideOfYOpensAsStoredAndOkSendsItBack)
{
    Settings stored;
    stored.first = 1;
    stored.point = {0, 30, 0};
    stored.plane = -SECTION_PLANE_Y;
    storeSettings(stored);

    S* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(app_.UiViewFlags & VIEWSTATE_SECTION_OPEN);
    EXPECT_TRUE(w->Control(S::kPlaneY).checked);
    EXPECT_FALSE(w->Control(S::kPlaneX).checked || w->Control(S::kPlaneZ).checked);
    EXPECT_TRUE(w->Control(S::kOtherSide).checked);
    EXPECT_TRUE(w->Control(S::kFirst).checked);
    EXPECT_TRUE(w->Control(S::kPointY).enabled);
    EXPECT_FALSE(w->Control(S::kPointX).enabled || w->Control(S::kPointZ).enabled) << "only Y's edit takes input";
    EXPECT_FALSE(w->IsShown(S::kThird)) << "the tile stock has no third switch";

    // the slider spans the works' extent along Y, rounded, with one to spare each side
    const long lo = std::lround(extentMin().y), hi = std::lround(extentMax().y);
    // Rounding comes before the margin: an extent from 0 to 79.6 would give a slider from -1 to
    // 81.
    EXPECT_EQ(w->Control(S::kSlider).lower, lo - 1);
    EXPECT_EQ(w->Control(S::kSlider).upper, hi + 1);
    EXPECT_EQ(w->Control(S::kSlider).position, 30);

    w->OnOK();
    // OK without any edit must keep the minus sign, since the side is stored nowhere else.
    EXPECT_EQ(engineSettings().plane, -SECTION_PLANE_Y);
    EXPECT_EQ(frame_.CommandGroup<CViewToolCommands>()->SolidDispWindow(), nullptr);
    EXPECT_FALSE(app_.UiViewFlags & VIEWSTATE_SECTION_OPEN);
}

TEST_F(SolidDisplay, TypedAndSlidPositionsApplyAtOnceAndCancelGivesTheOpeningBack)
{
    Settings stored;
    stored.point = {10, 20, 5};
    stored.plane = SECTION_PLANE_Y;
    storeSettings(stored);
    S* w = open();
    ASSERT_NE(w, nullptr);

    // 12.9 tells truncation from rounding, which would put the slider at 13. The engine still gets
    // the fraction.
    w->FormTyped(S::kPointY, L"12.9");
    EXPECT_EQ(w->Control(S::kSlider).position, 12) << "the slider takes the whole number";
    EXPECT_DOUBLE_EQ(engineSettings().point.y, 12.9);

    // The opposite direction: moving the slider rewrites the edit of the chosen plane and the
    // engine's point together.
    w->FormMoved(S::kSlider, 7);
    EXPECT_EQ(w->Control(S::kPointY).text, frame_.ViewToolServices().formatNumber(7)) << "in the number format";
    EXPECT_DOUBLE_EQ(engineSettings().point.y, 7);

    w->FormClicked(S::kFirst);
    // The stored point has a different value on each axis, so the slider's 10 can only come from
    // X.
    w->FormClicked(S::kPlaneX);
    EXPECT_EQ(engineSettings().plane, SECTION_PLANE_X);
    EXPECT_TRUE(w->Control(S::kPointX).enabled);
    EXPECT_EQ(w->Control(S::kSlider).position, 10) << "the slider follows X's edit";
    w->FormClicked(S::kOtherSide);
    EXPECT_EQ(engineSettings().plane, -SECTION_PLANE_X);
    EXPECT_EQ(engineSettings().first, 1);

    w->OnCancel();
    // Plane, side, first switch and Y have all been changed in the engine by now, so each value
    // read here shows that Cancel restored it.
    const Settings back = engineSettings();
    EXPECT_EQ(back.plane, SECTION_PLANE_Y);
    EXPECT_EQ(back.first, 0);
    EXPECT_DOUBLE_EQ(back.point.y, 20);
    EXPECT_EQ(frame_.CommandGroup<CViewToolCommands>()->SolidDispWindow(), nullptr);
}

TEST_F(SolidDisplay, APickInTheViewPlacesThePlaneAndTheCutShowsInTheView)
{
    // The uncut picture has to be taken before the window opens, as it is the reference for the
    // pixel count below.
    const std::vector<uint8_t> whole = drawn();

    S* w = open(ID_SOLID_DISP_PICK);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Control(S::kPick).checked);
    EXPECT_TRUE(frame_.m_lPickMode & PICKMODE_SECTION);
    // The plane is chosen before the pick because the check afterwards reads the point's Y.
    w->FormClicked(S::kPlaneY);
    w->FormClicked(S::kFirst);

    // a pick on the faced top in the middle of the stock
    const txpos at{50, 40, 29};
    const auto click = shownAt(at);
    // The pick only returns a hit; the frame learns of it through the message sent next, which
    // carries the hit as its last argument.
    const long hit = guiPickTxView(view_, PICKMODE_SECTION, click[0], click[1]);
    ASSERT_EQ(hit, 1);
    frame_.SendMessage(UM_VIEW_PICKED, 0, hit);
    EXPECT_NEAR(engineSettings().point.y, 40, 0.5);
    EXPECT_NEAR(TxLeadingNumber(w->Control(S::kPointY).text), engineSettings().point.y, 1e-3);

    // half the stock is cut away: seen from above, a large part of the picture changes
    const std::vector<uint8_t> cut = drawn();
    long changed = 0;
    // Steps pixel by pixel and compares red, green and blue; alpha is left out.
    for (size_t i = 0; i + 3 < cut.size(); i += 4)
        changed += cut[i] != whole[i] || cut[i + 1] != whole[i + 1] || cut[i + 2] != whole[i + 2];
    // The bound is a twentieth of all pixels, enough to rule out a few stray differences.
    EXPECT_GT(changed, kWidth * kHeight / 20) << "the section is not drawn";

    // leaving the pick mode releases the button and keeps the window
    frame_.SetPickMode(0, true);
    EXPECT_FALSE(w->Control(S::kPick).checked);
    EXPECT_EQ(frame_.CommandGroup<CViewToolCommands>()->SolidDispWindow(), w);
    w->OnOK();
    EXPECT_FALSE(frame_.m_lPickMode & PICKMODE_SECTION);
}

// The second switch cuts the machine model open along the stock's plane, on the side the
// stock keeps: below the point for a plane's code, above it for the other side.
TEST_F(SolidDisplay, TheSecondSwitchCutsTheMachineOpenOnTheSideTheStockKeeps)
{
    // The kept numbers are a plane equation a, b, c, d, with the kept side where ax + by + cz + d
    // >= 0. For X at 12, -x + 12 >= 0 keeps x up to 12; for the other side of Y at 34, y - 34 >= 0
    // keeps y from 34 up. The last two cases show that either switch alone clips nothing.
    const struct {
        long plane;
        int16_t first, second;
        bool clipped;
        std::array<double, 4> kept;
    } cases[] = {
        {SECTION_PLANE_X, 1, 1, true, {-1, 0, 0, 12}},
        {-SECTION_PLANE_Y, 1, 1, true, {0, 1, 0, -34}},
        {SECTION_PLANE_Z, 1, 1, true, {0, 0, -1, 5}},
        {SECTION_PLANE_Y, 1, 0, false, {}},
        {SECTION_PLANE_Y, 0, 1, false, {}},
    };
    for (const auto& c : cases) {
        Settings s;
        s.first = c.first;
        s.second = c.second;
        s.point = {12, 34, 5};
        s.plane = c.plane;
        storeSettings(s);
        double plane[4] = {};
        ASSERT_EQ(viewSectionClip(plane), c.clipped) << c.plane << " " << c.first << c.second;
        // Without clipping there is no plane to compare.
        if (c.clipped)
            for (int i = 0; i < 4; ++i)
                EXPECT_DOUBLE_EQ(plane[i], c.kept[static_cast<size_t>(i)]) << c.plane << " " << i;
    }
}

TEST(SolidDisplayTurning, TheSectorsAnglesReachTheEngineWithinOneTurn)
{
    CSolidDispT dialog;
    // Set before OnInitDialog so that the dialog opens switched off, with its angles disabled.
    dialog.m_lMode = CSolidDispT::kModeOff;
    dialog.OnInitDialog();
    EXPECT_FALSE(dialog.IsShown(CSolidDispT::kHidden));
    EXPECT_FALSE(dialog.Control(CSolidDispT::kFirst).enabled) << "the angles follow the switch";
    EXPECT_EQ(dialog.Control(CSolidDispT::kFirst).items.size(), 12u);
    dialog.FormClicked(CSolidDispT::kOn);
    EXPECT_TRUE(dialog.Control(CSolidDispT::kSecond).enabled);
    dialog.FormTyped(CSolidDispT::kFirst, L"-30");
    dialog.FormTyped(CSolidDispT::kSecond, L"360");
    dialog.FormClicked(CSolidDispT::kFlag);
    dialog.OnOK();
    EXPECT_EQ(dialog.m_lMode, CSolidDispT::kModeOn);
    // The test itself passes on the members that OnOK has filled; closing the dialog is not relied
    // on to reach the engine.
    guiSetSolidDispT(&dialog.m_lMode, &dialog.m_dFirst, &dialog.m_dSecond, &dialog.m_lFlag);

    long mode = 0, flag = 0;
    double first = 0, second = 0;
    guiGetSolidDispT(&mode, &first, &second, &flag);
    EXPECT_EQ(mode, CSolidDispT::kModeOn);
    // -30 + 360 = 330, while 360 wraps to 0, so the upper end of the range is excluded.
    EXPECT_DOUBLE_EQ(first, 330);
    EXPECT_DOUBLE_EQ(second, 0) << "a whole turn is 0";
    EXPECT_EQ(flag, 1);
    const long off = CSolidDispT::kModeOff;
    // This test has no fixture to clean up after it, so the sector is switched off here; only the
    // mode is passed.
    guiSetSolidDispT(&off, nullptr, nullptr, nullptr);
}

} // namespace
