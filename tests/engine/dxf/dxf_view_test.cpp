// The overlay drawn as a layer of a 3D view on a headless surface: a layer's line shows at
// its projected end points, moves with the layer's placement and goes with the shown switch;
// a pick on it gives the adjust markers; in the turning mode it lies in the turning plane.
#include "engine/view/view_fixture.h"

#include "core/engine_state.h"
#include "dxf/dxf_overlay.h"
#include "engine/core/engine_start.h"
#include "engine/work/turning_bar.h"
#include "gui_dxf.h"
#include "view/view_measure.h"

#include <atomic>
#include <cmath>
#include <thread>
#include <fstream>

namespace {

const Rgb kOverlayColour{255, 0, 255};

class DxfViewTest : public ViewJobTest {
protected:
    std::wstring lineDrawing()
    {
        const std::wstring path = scratch_.file(L"line.dxf");
        std::ofstream(platToUtf8(path)) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nTOP\n10\n10\n20\n10\n30\n40\n11\n90\n"
                                           "21\n70\n31\n40\n0\nENDSEC\n0\nEOF\n";
        return path;
    }

    void colourEntry()
    {
        CEngineLockGuard lock;
        txDxfLayerDraw& entry = guiGetDxfLayerDraw()->front();
        entry.red = 255, entry.green = 0, entry.blue = 255;
    }

    void TearDown() override
    {
        guiAllUnloadDxfDisplay();
        ViewJobTest::TearDown();
    }
};

TEST_F(DxfViewTest, OverlayLineShowsAtItsProjectedEndPoints)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    ASSERT_EQ(guiLoadDxfDisplay(lineDrawing().c_str(), 1), 0);
    colourEntry();
    ASSERT_EQ(guiDrawTxView(view), 0);
    Picture shown = surfacePixels();
    for (const txpos& end : {txpos{10, 10, 40}, txpos{90, 70, 40}, txpos{50, 40, 40}}) {
        const auto at = shownAt(view, end);
        EXPECT_TRUE(shown.near(at[0], at[1], kOverlayColour)) << at[0] << "," << at[1];
    }

    // the layer moved by its placement
    {
        CEngineLockGuard lock;
        guiGetDxfLayerDraw()->front().translation = {0, -5, 0};
    }
    guiUpdateDxfLayerDrawDL();
    ASSERT_EQ(guiDrawTxView(view), 0);
    shown = surfacePixels();
    const auto moved = shownAt(view, {50, 35, 40});
    EXPECT_TRUE(shown.near(moved[0], moved[1], kOverlayColour)) << moved[0] << "," << moved[1];

    tagGUIPackParams hide{};
    guiSetDxfDisplaySetting(1, &hide);
    ASSERT_EQ(guiDrawTxView(view), 0);
    shown = surfacePixels();
    EXPECT_FALSE(shown.near(moved[0], moved[1], kOverlayColour));
}

// Switched on, every shown layer draws its X, Y and Z axes from its origin under its own
// placement, out to the drawing's reach (90 here); switched off, they go. The layer is
// lifted above the job's stock, which would hide it.
TEST_F(DxfViewTest, LayerAxesFollowTheLayerPlacementWhileSwitchedOn)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    ASSERT_EQ(guiLoadDxfDisplay(lineDrawing().c_str(), 1), 0);
    colourEntry();
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    struct Case {
        txpos translation, rotation;
        txpos at;
        Rgb colour;
    };
    const Case cases[] = {
        {{20, 20, 60}, {0, 0, 0}, {60, 20, 60}, red},
        {{20, 20, 60}, {0, 0, 0}, {20, 60, 60}, green},
        {{20, 20, 60}, {0, 0, 0}, {105, 20, 60}, red},   // near the reach
        {{20, 100, 60}, {90, 0, 0}, {60, 100, 60}, red},  // X stays
        {{20, 100, 60}, {90, 0, 0}, {20, 50, 60}, blue},  // Z turned onto -Y
    };
    for (const Case& c : cases) {
        {
            CEngineLockGuard lock;
            txDxfLayerDraw& entry = guiGetDxfLayerDraw()->front();
            entry.translation = c.translation;
            entry.rotation = c.rotation;
        }
        guiUpdateDxfLayerDrawDL();
        guiEnableDxfLayerDrawAxis(1);
        ASSERT_EQ(guiDrawTxView(view), 0);
        const auto at = shownAt(view, c.at);
        EXPECT_TRUE(surfacePixels().near(at[0], at[1], c.colour)) << c.at.x << "," << c.at.y;
        guiEnableDxfLayerDrawAxis(0);
        ASSERT_EQ(guiDrawTxView(view), 0);
        EXPECT_FALSE(surfacePixels().near(at[0], at[1], c.colour)) << c.at.x << "," << c.at.y;
    }
    // beyond the reach nothing is drawn
    guiEnableDxfLayerDrawAxis(1);
    ASSERT_EQ(guiDrawTxView(view), 0);
    const auto past = shownAt(view, {20, 100 - 95, 60});
    EXPECT_FALSE(surfacePixels().near(past[0], past[1], blue));
    guiEnableDxfLayerDrawAxis(0);
}

// Loading runs as a worker job while the view draws: both go through the engine lock.
TEST_F(DxfViewTest, LoadingOnOneThreadWhileAnotherDraws)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    const std::wstring path = lineDrawing();
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int i = 0; i < 30; ++i) {
            EXPECT_EQ(guiLoadDxfDisplay(path.c_str(), 1), 0);
            EXPECT_EQ(guiUnloadDxfDisplay(path.c_str()), 0);
        }
        done = true;
    });
    int frames = 0;
    while (!done && frames < 200) {
        EXPECT_EQ(guiDrawTxView(view), 0);
        ++frames;
    }
    loader.join();
    EXPECT_TRUE(guiGetDxfLayerDraw()->empty());
}

TEST_F(DxfViewTest, VerticalViewLooksAlongTheLayerNormal)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(guiLoadDxfDisplay(lineDrawing().c_str(), 1), 0);
    const txpos rotations[] = {{30, 0, 0}, {0, -50, 20}, {90, 0, 0}, {0, 0, 0}, {180, 0, 0}};
    for (const txpos& r : rotations) {
        {
            CEngineLockGuard lock;
            guiGetDxfLayerDraw()->front().rotation = r;
        }
        guiUpdateDxfLayerDrawDL();
        guiSetDxfLayerVerticalView(view, 0);
        // two points on one normal of the turned layer fall on one window point (to the
        // precision of the GL matrices the projection reads back)
        constexpr double kDeg = 3.14159265358979323846 / 180;
        const double ca = std::cos(r.x * kDeg), sa = std::sin(r.x * kDeg), cb = std::cos(r.y * kDeg),
                     sb = std::sin(r.y * kDeg), cc = std::cos(r.z * kDeg), sc = std::sin(r.z * kDeg);
        // Rz(C) Ry(B) Rx(A) applied to (0, 0, 1)
        const txpos n{cc * sb * ca + sc * sa, sc * sb * ca - cc * sa, cb * ca};
        const txpos p{20, 30, 40};
        double a[3] = {}, b[3] = {};
        ASSERT_EQ(viewProjectPoint(view, p, a), 0);
        ASSERT_EQ(viewProjectPoint(view, {p.x + 50 * n.x, p.y + 50 * n.y, p.z + 50 * n.z}, b), 0);
        EXPECT_NEAR(a[0], b[0], 1e-4) << r.x << " " << r.y << " " << r.z;
        EXPECT_NEAR(a[1], b[1], 1e-4) << r.x << " " << r.y << " " << r.z;
        EXPECT_LT(b[2], a[2]) << "the normal points at the eye";
    }
    guiSetDxfLayerVerticalView(view, 5); // outside the table: nothing
    guiFitDxfLayerView(view, 0);
    guiFitDxfLayerView(9, 0);
}

// A pick on the overlay's line gives the adjust dialog its base point in the overlay's own
// coordinates (the overall placement taken back) and the layer; a pick on the stock only
// serves as a target, and a refused pick clears what was picked.
TEST_F(DxfViewTest, PickedPointsBecomeTheAdjustMarkers)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    ASSERT_EQ(guiLoadDxfDisplay(lineDrawing().c_str(), 1), 0);
    const auto origin = shownAt(view, {0, 0, 40}), unit = shownAt(view, {10, 0, 40});
    const double mmPerPixel = 10.0 / std::hypot(unit[0] - origin[0], unit[1] - origin[1]);
    constexpr long kPick = 0x10000;
    const struct {
        txpos translation, rotation;
    } placements[] = {{{0, 0, 0}, {0, 0, 0}}, {{4, -3, 10}, {0, 0, 10}}};
    const txpos onLine{50, 40, 40}; // the line's middle on the drawing
    for (const auto& c : placements) {
        SCOPED_TRACE(testing::Message() << c.translation.x << "," << c.rotation.z);
        guiBuildMcDxfDisplay(c.translation, c.rotation);
        ASSERT_EQ(guiDrawTxView(view), 0);
        txpos world{};
        {
            CEngineLockGuard lock;
            world = dxfApply(dxfOverlay().entryMatrices.front(), onLine);
        }
        const auto at = shownAt(view, world);
        guiPickTxView(view, kPick, at[0], at[1]);
        tagGUIPackParams base{};
        ASSERT_EQ(guiGetDxfAdjustInfo(&base), 0);
        EXPECT_EQ(base.ints[0], 0);
        // the picked point lies on the line within the pick's pixel
        const double along = (base.trailDbls[0] - 10) / 80;
        EXPECT_NEAR(base.trailDbls[1], 10 + 60 * along, 2 * mmPerPixel);
        EXPECT_NEAR(base.trailDbls[0], onLine.x, 2 * mmPerPixel);
        EXPECT_NEAR(base.trailDbls[2], 40, 1e-9);
    }
    guiBuildMcDxfDisplay({0, 0, 0}, {0, 0, 0});
    ASSERT_EQ(guiDrawTxView(view), 0);

    // the stock well away from the line
    const auto stock = shownAt(view, {70, 15, 0});
    ASSERT_EQ(guiPickTxView(view, kPick, stock[0], stock[1]), 1);
    tagGUIPackParams target{};
    target.flags[0] = 1;
    ASSERT_EQ(guiGetDxfAdjustInfo(&target), 0);
    EXPECT_EQ(target.ints[0], -1);
    const txpos hit = viewLastPick().point; // the stock's own pick point
    EXPECT_EQ(target.trailDbls[0], hit.x);
    EXPECT_EQ(target.trailDbls[1], hit.y);
    EXPECT_EQ(target.trailDbls[2], hit.z);
    tagGUIPackParams base{};
    EXPECT_EQ(guiGetDxfAdjustInfo(&base), -1);
    EXPECT_EQ(guiGetDxfAdjustInfo(&target), -1) << "the refused pick was cleared";
}

// In the turning mode the overlay lies in the turning plane over the bar: drawing X along
// the spindle, drawing Y as the radius, from the stock's setting position moved by the
// overlay's translation.
class DxfTurnViewTest : public ViewJobTest {
protected:
    // A turning engine with the bar instead of the example job.
    void SetUp() override
    {
        std::string error;
        surface_ = platCreatePbufferSurface(kWidth, kHeight, &error);
        if (!surface_)
            GTEST_SKIP() << "no headless GL context here: " << error;
        ASSERT_EQ(startEngineIn(scratch_.folder(), false, kFlagDravik), 0);
        ASSERT_EQ(buildTurningBar(), 0);
    }
    void TearDown() override
    {
        if (surface_)
            guiAllUnloadDxfDisplay();
        ViewJobTest::TearDown();
    }

    // The front view fitted to a box round the bar (the works' box leaves the turning
    // stock out).
    void fitAroundTheBar(long view)
    {
        wchar_t text[512];
        ASSERT_GT(guiGetPostureTxView(view, text, 512), 0);
        std::wstring posture(text);
        size_t box = 0;
        for (int field = 0; field < 4; ++field)
            box = posture.find(L';', box) + 1;
        const size_t end = posture.find(L';', box);
        posture.replace(box, end - box, L"60,60,-40,-60,-60,-160");
        ASSERT_EQ(guiSetPostureTxView(view, posture.c_str()), 0) << platToUtf8(posture);
    }

    static constexpr txpos kSetting = kTurningBarSetting;
};

TEST_F(DxfTurnViewTest, OverlayLiesInTheTurningPlaneOverTheBar)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(guiSetPlaneTxView(view, 1), 0);
    fitAroundTheBar(view);
    const std::wstring path = scratch_.file(L"profile.dxf");
    // from (10, 20) to (70, 20) on the drawing: 20 above the axis, 10 to 70 along it
    std::ofstream(platToUtf8(path)) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nP\n10\n10\n20\n20\n30\n0\n11\n70\n"
                                       "21\n20\n31\n0\n0\nENDSEC\n0\nEOF\n";
    ASSERT_EQ(guiLoadDxfDisplay(path.c_str(), 1), 0);
    const Rgb kColour10{173, 132, 118}; // the colour map's entry 10
    for (const txpos& t : {txpos{0, 0, 0}, txpos{5, 0, -20}}) {
        SCOPED_TRACE(testing::Message() << t.x << "," << t.z);
        guiBuildMcDxfDisplay(t, txpos{0, 0, 0});
        for (const bool on : {true, false}) {
            tagGUIPackParams display{};
            display.flags[0] = on;
            guiSetDxfDisplaySetting(1, &display);
            ASSERT_EQ(guiDrawTxView(view), 0);
            const Picture picture = surfacePixels();
            // points along the drawing's X from 25 to 55 at its Y of 20
            for (const double along : {25.0, 40.0, 55.0}) {
                const auto at = shownAt(view, {kSetting.x + t.x + 20, 0, kSetting.z + t.z + along});
                EXPECT_EQ(picture.near(at[0], at[1], kColour10), on) << along << " at " << at[0] << "," << at[1];
            }
        }
    }
}

} // namespace
