// The grid stock in the 3D view: the example job's stock built into the 3-axis grid is drawn
// as the renderer's image, redrawn from the kept image while nothing changed, rendered again
// after a cut, and a pick over the cut slot's floor finds the floor's height.
#include "engine/view/view_fixture.h"

#include <GL/gl.h>

#include <algorithm>
#include <limits>
#include <cmath>
#include <fstream>
#include <memory>

#include "analysis/model_comp.h"
#include "core/cut_colors.h"
#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "gridstock/grid_image.h"
#include "view/view_preview.h"
#include "txl_magazine.h"
#include "tools/tool_preview.h"
#include "tools/tool_gui_state.h"
#include "tools/channel_tools.h"
#include "plat_draw_surface.h"
#include "gridstock/col_preview.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_work_file.h"
#include "gui_modelcomp.h"
#include "gridstock/grid_path_pick.h"
#include "gui_measure.h"
#include "core/program_text.h"
#include "gui_pick.h"
#include "gui_pick_debug.h"
#include "gui_section.h"
#include "sl_angle.h"
#include "sl_color.h"
#include "gui_work.h"
#include "motion/motion_state.h"
#include "sl_view.h"
#include "view/pick_list.h"
#include "view/tool_path.h"
#include "view/view_measure.h"
#include "drawing/view_postures.h"
#include "stockengine/stock_engine.h"
#include "tilestock/tile_stock.h"
#include "work/work_build.h"
#include "work/work_units.h"

namespace {

constexpr long kPickAny = 0x10000;

class GridImageTest : public ViewJobTest {
protected:
    // The grid edition the engine runs in.
    virtual int32_t edition() const { return kModeGrid3Axis; }
    void SetUp() override
    {
        ViewJobTest::SetUp();
        if (IsSkipped())
            return;
        engFreeStockModels(); // the job's tile stocks, before the engine turns to the grid
        engState().ncEngineModeFlags = (engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock)) | edition();
        cutColorInit(engState().ncEngineModeFlags);
        wrkSelectStockEngine();
        // the example job's stock, 100 x 80 x 30 from the program's zero, at pitch 0.5
        tagWrkJigInterface r{};
        r.id = 0;
        r.shape = kShapeBox;
        r.dims[0] = 100, r.dims[1] = 80, r.dims[4] = 30;
        r.prec = 0.5;
        r.col = 0x8080;
        ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
        ASSERT_EQ(wrkBuildWorks(0, 1), 0);
        ASSERT_EQ(grdModel().mode, edition() == kModeGrid3Axis ? kGridMode3Axis : kGridMode5Axis);
        view_ = openView();
        ASSERT_EQ(view_, 0);
    }
    postures* slot() { return viewSlot(view_); }
    // T1 cuts two slots: X20 -> X80 at Y40 down to Z25, Y60 -> Y75 at X30 down to Z27.
    void runSlots()
    {
        const std::wstring program = scratch_.folder() + L"/slots.nc";
        std::ofstream(platToUtf8(program)) << "G90 G54\nT1 M06\nS1000 M03\nG00 X20. Y40. Z35.\nG01 Z25. F500.\nX80.\n"
                                              "G00 Z35.\nX30. Y60.\nG01 Z27.\nY75.\nG00 Z50.\nM30\n";
        ASSERT_EQ(jobRun(program), 0);
    }
    // The plane that looks straight down the Z axis.
    long topPlane()
    {
        for (long plane = 0; plane < 10; ++plane) {
            if (guiSetPlaneTxView(view_, plane) != 0)
                continue;
            double a[3], b[3];
            viewProjectPoint(view_, {50, 40, 0}, a);
            viewProjectPoint(view_, {50, 40, 30}, b);
            if (std::hypot(a[0] - b[0], a[1] - b[1]) < 1e-6)
                return plane;
        }
        return -1;
    }
    long view_ = -1;
};

TEST_F(GridImageTest, TheGridIsDrawnAsAnImageRenderedOnlyWhenItChanged)
{
    const long plane = topPlane();
    ASSERT_GE(plane, 0);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    const int64_t rendered = gridImageRenders(slot());
    ASSERT_GE(rendered, 1);
    const Picture first = surfacePixels();
    const Rgb background = first.at(1, 1);
    const auto middle = shownAt(view_, {50, 40, 30});
    GridImagePick seen;
    EXPECT_TRUE(gridPickImage(slot(), middle[0], kHeight - 1 - middle[1], &seen)) << middle[0] << "," << middle[1];
    EXPECT_NE(first.at(middle[0], middle[1]), background) << "the stock's top is drawn";

    // nothing changed: the kept image is drawn again
    ASSERT_EQ(guiDrawTxView(view_), 0);
    EXPECT_EQ(gridImageRenders(slot()), rendered);
    EXPECT_EQ(surfacePixels().rgba, first.rgba);

    // a slot 5 deep across the middle: the image is rendered again and shows it
    const std::wstring program = scratch_.folder() + L"/slot.nc";
    std::ofstream(platToUtf8(program)) << "G90 G54\nT1 M06\nG00 X20. Y40. Z35.\nG01 Z25. F500.\nX80.\nG00 Z50.\nM30\n";
    ASSERT_EQ(jobRun(program), 0);
    ASSERT_EQ(guiSetPlaneTxView(view_, plane), 0);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    EXPECT_EQ(gridImageRenders(slot()), rendered) << "only the columns over the cut are rendered again";
    EXPECT_GT(gridImageRenders(slot(), true), 0);
    const Picture partial = surfacePixels();
    grdImageInvalidate();
    ASSERT_EQ(guiDrawTxView(view_), 0);
    EXPECT_EQ(gridImageRenders(slot()), rendered + 1);
    EXPECT_EQ(surfacePixels().rgba, partial.rgba) << "the columns rendered again match a whole render";
    const auto floor = shownAt(view_, {50, 40, 25});
    GridImagePick pick;
    ASSERT_TRUE(gridPickImage(slot(), floor[0], kHeight - 1 - floor[1], &pick));
    EXPECT_NEAR(pick.world.z, 25.0, 1.0 / grdModel().hs + 1e-9) << "within one height unit";
    EXPECT_NEAR(pick.world.x, 50.0, 2 * grdModel().cellSize);
    const auto top = shownAt(view_, {50, 70, 30});
    ASSERT_TRUE(gridPickImage(slot(), top[0], kHeight - 1 - top[1], &pick));
    EXPECT_NEAR(pick.world.z, 30.0, 1.0 / grdModel().hs + 1e-9);
    EXPECT_FALSE(gridPickImage(slot(), 0, 0, &pick)) << "the background shows no cell";

    // the user's pick in the view finds the same floor
    ASSERT_EQ(guiPickTxView(view_, kPickAny, floor[0], floor[1]), 1);
    long work = -1, tile[2] = {};
    double z = 0;
    ASSERT_EQ(guiGetPickTxView(view_, &work, tile, &z), 0);
    EXPECT_EQ(work, 0);
    EXPECT_NEAR(z, 25.0, 1.0 / grdModel().hs + 1e-9);
    EXPECT_EQ(guiPickTxView(view_, kPickAny, 2, 2), 0) << "beside the stock";

    // zoomed in until the grid runs past every edge of the window: every pixel shows it
    ASSERT_EQ(guiZoomKeyTxView(view_, 3), 0);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    const Picture filled = surfacePixels();
    for (const auto& corner : {std::array<int, 2>{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
        EXPECT_NE(filled.at(corner[0], corner[1]), background) << corner[0] << "," << corner[1];

    // panned so that the grid lies wholly outside the window: no image is drawn
    ASSERT_EQ(guiSetPlaneTxView(view_, plane), 0);
    ASSERT_EQ(guiScrollKeyTxView(view_, 30, 0), 0);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    const Picture away = surfacePixels();
    EXPECT_EQ(away.at(kWidth / 2, kHeight / 2), background);

    // no view, or a view of no size, renders nothing
    EXPECT_EQ(gridDrawCallbackA(nullptr, nullptr, 0), -1);
    EXPECT_EQ(guiSetSizeTxView(view_, 0, kHeight), -1) << "a window of no size is refused";
    const int64_t renders = gridImageRenders(slot()), partials = gridImageRenders(slot(), true);
    grdImageInvalidate();
    for (const auto& size : {std::array<int32_t, 2>{0, kHeight}, {kWidth, 0}}) {
        slot()->width = size[0], slot()->height = size[1];
        EXPECT_EQ(gridDrawCallbackA(nullptr, slot(), 0), 0) << size[0] << " x " << size[1];
    }
    slot()->width = kWidth, slot()->height = kHeight;
    EXPECT_EQ(gridImageRenders(slot()), renders);
    EXPECT_EQ(gridImageRenders(slot(), true), partials);
}

// The collision detail's preview in the grid edition, fitted to the colliding tool (the
// example's T1, D10 on a holder of radius 20, 120 long together) side on: red marks what of
// the tool lies beyond the collision's limit point, x past x0 and z below z0; a limit beyond
// the holder's radius marks nothing, and a preview of another kind draws no overlay.
TEST_F(GridImageTest, TheCollisionPreviewMarksTheToolBeyondTheLimit)
{
    constexpr int kSide = 200;
    std::string error;
    const std::unique_ptr<PlatDrawSurface> surface = platCreatePbufferSurface(kSide, kSide, &error);
    ASSERT_TRUE(surface) << error;
    const tagToolList* tool = txlGetToolList(toolChannelRecord(0).magazine, 1, L'T');
    ASSERT_NE(tool, nullptr);
    toolPreviewTool() = *tool;
    toolPreviewTool().next = nullptr;
    ASSERT_EQ(toolBuildPreviewShape(toolPreviewTool()), 0);
    // The red and the limit lines' magenta pixels of the preview; red pixels that lie on the
    // near side of the limit (left of x0 or above z0, one pixel of rounding aside) count as
    // misplaced.
    struct Counts {
        int red = 0, magenta = 0, misplaced = 0;
    };
    const auto drawn = [&](long kind) {
        const long number = guiInitPreview(nullptr, surface.get(), kind, kSide, kSide, nullptr);
        EXPECT_GE(number, 6);
        EXPECT_EQ(guiSetPlaneTxView(number, 1), 0); // along -Y: x to the right, z up
        EXPECT_EQ(guiSetMinMaxPreview(number, 0, kind, 1), 0);
        EXPECT_EQ(guiDrawTxView(number), 0);
        const Picture shown = surfacePixels(surface.get());
        double limit[3] = {};
        viewProjectPoint(number, {motColPreviewLimit().x0, 0, motColPreviewLimit().z0}, limit); // y up
        EXPECT_EQ(guiTermPreview(number, kind), 0);
        Counts counts;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const Rgb c = shown.at(x, y);
                const bool red = c == Rgb{255, 0, 0};
                counts.red += red;
                counts.magenta += c == Rgb{255, 0, 255};
                counts.misplaced += red && (x < limit[0] - 1 || kSide - 1 - y > limit[1] + 1);
            }
        return counts;
    };
    // the cutter is z 0..60 and x within 5 of the axis, the holder z 60..120 within 20
    const struct {
        const char* name;
        long kind;
        ColPreviewLimit limit;
        bool marked, lines;
    } cases[] = {
        {"the tool's whole length beyond its axis", kPreviewCollision, {0, 200}, true, true},
        {"the cutter below the limit", kPreviewCollision, {0, 45}, true, true},
        {"the cutter's rim below the limit", kPreviewCollision, {4, 20}, true, true},
        {"the holder's side", kPreviewCollision, {19, 200}, true, true},
        {"beyond the holder's radius", kPreviewCollision, {25, 200}, false, true},
        {"a shapes preview", kPreviewShapes, {0, 10}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        motColPreviewLimit() = c.limit;
        const Counts counts = drawn(c.kind);
        EXPECT_EQ(counts.red > 0, c.marked) << counts.red;
        EXPECT_EQ(counts.magenta > 0, c.lines) << counts.magenta;
        EXPECT_EQ(counts.misplaced, 0);
    }
    // opened as the collision detail opens it, without choosing a plane: the side view, where
    // the limit's horizontal line runs along one row of the window
    motColPreviewLimit() = {4, 45};
    const long number = guiInitPreview(nullptr, surface.get(), kPreviewCollision, kSide, kSide, nullptr);
    ASSERT_GE(number, 6);
    EXPECT_EQ(guiSetMinMaxPreview(number, 0, kPreviewCollision, 1), 0);
    EXPECT_EQ(guiDrawTxView(number), 0);
    const Picture shown = surfacePixels(surface.get());
    EXPECT_EQ(guiTermPreview(number, kPreviewCollision), 0);
    int longestRow = 0;
    for (int y = 0; y < kSide; ++y) {
        int magenta = 0;
        for (int x = 0; x < kSide; ++x)
            magenta += shown.at(x, y) == Rgb{255, 0, 255};
        longestRow = std::max(longestRow, magenta);
    }
    EXPECT_GE(longestRow, kSide / 8) << "the horizontal limit line lies along a row";
    motColPreviewLimit() = {};
}

// The grid's extent in the window: the box its projected corners span, turned upright with
// the view; a click beside it picks nothing without rendering the image for the click.
TEST_F(GridImageTest, TheGridsExtentInTheWindowBoundsWhatAClickCanFind)
{
    constexpr int kFront = 1; // along -Y: x to the right, z up
    ASSERT_EQ(guiSetPlaneTxView(view_, kFront), 0);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    // the extent at the view's matrices, turned first by `turn` degrees in the window and
    // scaled by `scale`
    const auto extentAt = [&](double turn, double scale) {
        CEngineLockGuard lock;
        EXPECT_TRUE(slBeginDraw(slot()->view, 0));
        GLdouble m[16];
        glMatrixMode(GL_MODELVIEW);
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        glLoadIdentity();
        glRotated(turn, 0, 0, 1);
        glScaled(scale, scale, scale);
        glMultMatrixd(m);
        grdUpdateViewExtent(slot());
        slEndDraw(slot()->view, 0);
        return slot()->gridExtent;
    };
    const GridViewExtent front = extentAt(0, 1);
    ASSERT_TRUE(front.set);
    EXPECT_DOUBLE_EQ(front.angle, 0);
    // the stock's corners lie inside, the window's corner outside
    for (const txpos& corner : {txpos{0, 0, 0}, txpos{100, 80, 30}}) {
        double w[3] = {};
        ASSERT_EQ(viewProjectPoint(view_, corner, w), 0);
        EXPECT_TRUE(grdViewExtentHolds(*slot(), w[0], w[1])) << corner.x;
        EXPECT_GE(w[0], front.corners[0]);
        EXPECT_LE(w[0], front.corners[2]);
        EXPECT_GE(w[1], front.corners[1]);
    }
    EXPECT_FALSE(grdViewExtentHolds(*slot(), 1, 1));
    EXPECT_NEAR(extentAt(30, 1).angle * 180 / kPi, 30, 1e-6) << "turned with the view";
    const GridViewExtent huge = extentAt(0, 1e9);
    EXPECT_EQ(huge.corners[0], std::numeric_limits<int32_t>::min()) << "beyond the 32-bit range";
    EXPECT_TRUE(grdViewExtentHolds(*slot(), 1, 1)) << "an extent beyond the range bounds nothing";
    const long top = topPlane();
    ASSERT_GE(top, 0);
    EXPECT_DOUBLE_EQ(extentAt(0, 1).angle, 0) << "the vertical seen end on";

    ASSERT_EQ(guiSetPlaneTxView(view_, kFront), 0);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    grdImageInvalidate(); // the next pick on the grid renders it whole
    const int64_t renders = gridImageRenders(slot());
    EXPECT_EQ(guiPickTxView(view_, kPickAny, 1, 1), 0) << "beside the stock";
    EXPECT_EQ(gridImageRenders(slot()), renders);
    const auto at = shownAt(view_, {50, 40, 15});
    EXPECT_EQ(guiPickTxView(view_, kPickAny, at[0], at[1]), 1) << "on it";
    EXPECT_EQ(gridImageRenders(slot()), renders + 1);
}

// The works' extent the section display's slider spans: the grid's box where the work stands,
// or where a given placement point would put it.
TEST_F(GridImageTest, TheWorksBoxIsTheGridsBoxAtThePlacement)
{
    const double cell = grdModel().cellSize;
    const struct {
        txpos at, min, max;
    } cases[] = {{{0, 0, 0}, {0, 0, 0}, {100, 80, 30}}, {{10, -5, 2}, {10, -5, 2}, {110, 75, 32}}};
    for (const auto& c : cases) {
        txpos lo{}, hi{};
        ASSERT_EQ(guiGetMinMaxWork(0, &lo, &hi, c.at), 0);
        EXPECT_NEAR(lo.x, c.min.x, cell) << c.at.x;
        EXPECT_NEAR(lo.y, c.min.y, cell) << c.at.x;
        EXPECT_NEAR(lo.z, c.min.z, cell) << c.at.x;
        EXPECT_NEAR(hi.x, c.max.x, cell) << c.at.x;
        EXPECT_NEAR(hi.y, c.max.y, cell) << c.at.x;
        EXPECT_NEAR(hi.z, c.max.z, cell) << c.at.x;
    }
}

// Measuring the example job's cut stock in both grid editions, through the view's pick: the
// pocket floor 24 above the bottom, the faced top at 29, the pocket's wall at X 70.
class GridMeasureTest : public GridImageTest, public ::testing::WithParamInterface<int32_t> {
protected:
    int32_t edition() const override { return GetParam(); }
    // Picks the world point where the view shows it; false when the pick misses.
    bool pickAt(const txpos& at)
    {
        const auto w = shownAt(view_, at);
        return guiPickTxView(view_, kPickAny, w[0], w[1]) == 1;
    }
    double unit() const { return 1.0 / grdModel().hs; }
};

TEST_P(GridMeasureTest, ThicknessAndDistancesAtGridPicks)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    ASSERT_GE(topPlane(), 0);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    const double cell = grdModel().cellSize;

    ASSERT_TRUE(pickAt({45, 40, 24}));
    tagGUIPackParams m{};
    ASSERT_EQ(guiInitMeasureThick(&m), 0);
    ASSERT_EQ(guiPickMeasureThick(&m), 1);
    const double* t = m.trailDbls;
    EXPECT_NEAR(t[2], 24, 2 * unit());
    EXPECT_NEAR(t[5], 0, 2 * unit()) << "through to the stock's bottom";
    EXPECT_NEAR(t[8], -1, 1e-12) << "into the material, down the top face's normal";
    m.flags[0] = 1;
    EXPECT_EQ(guiPickMeasureThick(&m), 2) << "nothing stands over the open pocket";
    tagGUIPackParams x{};
    x.flags[0] = 1, x.flags[1] = 1;
    x.trailDbls[0] = 1;
    ASSERT_EQ(guiPickMeasureThick(&x), 1);
    EXPECT_NEAR(x.trailDbls[3], 70, cell) << "the pocket's wall";

    // the floor as a plane, then the faced top as a point: 5 apart
    tagGUIPackParams two{};
    two.ints[0] = 2, two.ints[1] = 0;
    two.flags[0] = 1;
    ASSERT_EQ(guiPickMeasureTwoElm(&two), 1);
    EXPECT_NEAR(two.trailDbls[5], 1, 1e-12) << "the floor's normal";
    ASSERT_TRUE(pickAt({50, 70, 29}));
    two.flags[0] = 0;
    ASSERT_EQ(guiPickMeasureTwoElm(&two), 1);
    EXPECT_NEAR(two.dbls[0], 5, 2 * unit());
    EXPECT_EQ(two.flags[0], 0) << "a distance, not an angle";

    tagGUIPackParams top{};
    ASSERT_EQ(guiPickMeasureThick(&top), 1);
    EXPECT_NEAR(top.trailDbls[2] - top.trailDbls[5], 29, 2 * unit());
}

// Seen at a slant from above the pocket, the pocket's wall that faces the viewer (at X 30
// or X 70) is picked as a side face: the normal points out of the material into the open
// pocket, and the thickness runs through the 30 mm of material to the stock's end.
TEST_P(GridMeasureTest, ASideFaceIsPickedOnTheSideTheViewShows)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const struct {
        txpos wall;
        double inward, end;
    } walls[] = {{{30.1, 40, 27}, -1, 0}, {{69.9, 40, 27}, 1, 100}};
    int measured = 0;
    for (long plane = 0; plane < 10; ++plane)
        for (const auto& w : walls) {
            if (guiSetPlaneTxView(view_, plane) != 0)
                continue;
            double open[3], face[3], below[3];
            viewProjectPoint(view_, {w.wall.x - w.inward, w.wall.y, w.wall.z}, open);
            viewProjectPoint(view_, w.wall, face);
            viewProjectPoint(view_, {w.wall.x, w.wall.y, w.wall.z - 1}, below);
            if (!(open[2] < face[2] - 1e-9 && below[2] > face[2] + 1e-9))
                continue; // the view does not look at this wall from the pocket, from above
            ASSERT_EQ(guiDrawTxView(view_), 0);
            ASSERT_TRUE(pickAt(w.wall)) << plane;
            tagGUIPackParams m{};
            ASSERT_EQ(guiPickMeasureThick(&m), 1) << plane;
            const double* t = m.trailDbls;
            if (std::fabs(t[1] - w.wall.y) > 2 * grdModel().cellSize || std::fabs(t[2] - w.wall.z) > 1)
                continue; // the pixel shows the pocket's rim in front of the wall
            EXPECT_NEAR(t[0], w.wall.x + 0.1 * w.inward, grdModel().cellSize) << plane << ": the pick moved onto the wall";
            EXPECT_NEAR(t[3], w.end, grdModel().cellSize) << plane;
            EXPECT_NEAR(t[6], w.inward, 1e-12) << plane << ": into the material, across the wall";
            ++measured;
        }
    EXPECT_GT(measured, 0) << "no plane looks at either wall from the pocket";
}

// The picked cell as the pick pane's diagnostic groups read it: the 3-axis grid's cell with
// its height, the 5-axis grid's span list of the cell; each grid answers only its own call.
TEST_P(GridMeasureTest, ThePickedCellIsReadForDiagnosis)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    ASSERT_GE(topPlane(), 0);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    tagGUIPackParams none{};
    EXPECT_EQ(GetParam() == kModeGrid3Axis ? guiGetPickDebug3(&none) : guiGetPickCntDebug5(), GetParam() == kModeGrid3Axis ? -1 : 0)
        << "nothing picked yet";
    ASSERT_TRUE(pickAt({45, 40, 24}));
    long work = -1, tile[2] = {};
    ASSERT_EQ(guiGetPickTxView(view_, &work, tile, nullptr), 0);
    const GridStock& g = grdModel();
    const double floorUnits = (24 - g.originZ) * g.hs;
    tagGUIPackParams p{};
    if (GetParam() == kModeGrid3Axis) {
        ASSERT_EQ(guiGetPickDebug3(&p), 0);
        EXPECT_EQ(p.ints[0], tile[0]);
        EXPECT_EQ(p.ints[1], tile[1]);
        EXPECT_NEAR(p.ints[3], floorUnits, 2);
        EXPECT_EQ(p.ints[3], p.ints[2] & kGridHeightBits);
        EXPECT_EQ(p.flags[2], p.flags[0] & 0x1F);
        EXPECT_EQ(guiGetPickCntDebug5(), 0) << "no span list in a 3-axis grid";
    } else {
        const long count = guiGetPickCntDebug5();
        ASSERT_GE(count, 1);
        ASSERT_EQ(guiGetPickDebug5(count - 1, &p), 0);
        EXPECT_EQ(p.ints[0], tile[0]);
        EXPECT_EQ(p.ints[1], tile[1]);
        EXPECT_EQ(p.ints[3], tile[0] + tile[1] * g.rowLength + 1);
        EXPECT_NEAR(p.ints[4], floorUnits, 2) << "the highest span's top is the floor";
        EXPECT_LT(p.ints[5], p.ints[4]);
        EXPECT_EQ(p.flags[0], p.ints[6] >> 8);
        EXPECT_EQ(p.flags[1], p.ints[6] & 0x1F);
        EXPECT_EQ(guiGetPickDebug5(count, &p), -1) << "past the last span";
        EXPECT_EQ(guiGetPickDebug3(&p), -1) << "no height cell in a 5-axis grid";
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, GridMeasureTest, ::testing::Values(kModeGrid3Axis, kModeGridMultiAxis),
                         [](const auto& info) { return info.param == kModeGrid3Axis ? "ThreeAxis" : "MultiAxis"; });

// The model comparison with a design work file colours the grid where it departs from the
// design: against the uncut box the slots' floors are gouges (their top faces in the gouge
// colour); the uncut box against the cut grid stands above it in the slots, the material
// above the design in the uncut colour. Elsewhere, and once the comparison ends, the cells
// keep their own colour.
TEST_F(GridImageTest, AComparedGridShowsItsGougesAndItsUncutMaterial)
{
    const auto colourOf = [](const auto& classes) {
        return Rgb{static_cast<int>(std::lround(classes[0] * 255)), static_cast<int>(std::lround(classes[1] * 255)),
                   static_cast<int>(std::lround(classes[2] * 255))};
    };
    const Rgb gouge = colourOf(compState().settings.gougeColours), uncut = colourOf(compState().settings.uncutColours);
    const std::wstring box = scratch_.folder() + L"/box.wrk", slots = scratch_.folder() + L"/slots.wrk";
    ASSERT_EQ(wrkSaveGridWork(0, box.c_str()), 0);
    runSlots();
    ASSERT_EQ(wrkSaveGridWork(0, slots.c_str()), 0);
    const long plane = topPlane();
    ASSERT_GE(plane, 0);
    const auto compareWith = [&](const std::wstring& design) {
        tagGUIPackParams p{};
        std::wcsncpy(p.paths[0], design.c_str(), kGuiPathChars - 1);
        ASSERT_EQ(guiSetDesignModelComp(&p), 0);
        ASSERT_EQ(guiDoModelComp(), 0);
    };
    // 3 off the first slot's path, whose line is drawn over the stock
    const txpos floor{50, 43, 25}, top{50, 10, 30};
    const auto shown = [&](const txpos& at) {
        EXPECT_EQ(guiSetPlaneTxView(view_, plane), 0);
        EXPECT_EQ(guiDrawTxView(view_), 0);
        const auto w = shownAt(view_, at);
        return surfacePixels().at(w[0], w[1]);
    };
    const Rgb ownFloor = shown(floor), ownTop = shown(top);
    ASSERT_NE(ownFloor, gouge);
    ASSERT_NE(shown({floor.x, floor.y, 30}), uncut);

    compareWith(box);
    EXPECT_EQ(shown(floor), gouge);
    EXPECT_EQ(shown(top), ownTop);
    guiTermModelComp();
    EXPECT_EQ(shown(floor), ownFloor) << "the comparison ended";

    ASSERT_EQ(wrkBuildWorks(0, 1), 0); // the uncut box again
    compareWith(slots);
    EXPECT_EQ(shown({floor.x, floor.y, 30}), uncut);
    EXPECT_EQ(shown(top), ownTop);
    guiTermModelComp();
}

// The section display over the example job's cut grid, whose pocket (X 30 to 70 along Y 40)
// is 24 deep into the top faced to 29.
class GridSectionTest : public GridMeasureTest {
protected:
    static constexpr long kSectionColour = 1;
    static constexpr long kPlaneY = 57, kPlaneZ = 58; // the section plane codes
    void TearDown() override
    {
        const int16_t off = 0;
        guiSetSolidDisp(&off, nullptr, nullptr, nullptr, nullptr, nullptr);
        GridMeasureTest::TearDown();
    }
    void section(long plane, const txpos& point, bool colourFace)
    {
        const int16_t on = 1, third = colourFace ? 1 : 0;
        ASSERT_EQ(guiSetSolidDisp(&on, nullptr, &point, &plane, &third, &kSectionColour), 0);
    }
    // The standard plane that looks along the axis (0 X, 1 Y, 2 Z) from its high side, or from
    // its low side, with Z up unless it looks along Z; -1 when there is none.
    long lookingAlong(int axis, bool fromHigh)
    {
        const txpos at{50, 40, 15};
        txpos step = at;
        (axis == 0 ? step.x : axis == 1 ? step.y : step.z) += 1;
        for (long plane = 0; plane < 10; ++plane)
            for (double turn : {0.0, 180.0}) { // turned half round about Z
                if (guiSetPlaneTxView(view_, plane) != 0 || (turn != 0 && guiRotateKeyTxView(view_, 0, turn) != 0))
                    continue;
                double a[3], b[3], up[3];
                viewProjectPoint(view_, at, a);
                viewProjectPoint(view_, step, b);
                viewProjectPoint(view_, {at.x, at.y, at.z + 1}, up);
                const bool upright = axis == 2 || (std::fabs(up[0] - a[0]) < 1e-4 && up[1] > a[1]);
                if (std::hypot(a[0] - b[0], a[1] - b[1]) < 1e-4 && (b[2] < a[2]) == fromHigh && upright)
                    return plane;
            }
        return -1;
    }
    Rgb sectionRgb() const
    {
        const tagColorEntry& e = engState().colorMap->entry[kSectionColour];
        return {e.red, e.green, e.blue};
    }
    Rgb shown(const Picture& p, const txpos& at)
    {
        const auto w = shownAt(view_, at);
        return p.at(w[0], w[1]);
    }
};

// Cut along Y 40 and seen from the side that is cut away, the face shows the profile the
// plane crosses: the top up to 29, the pocket's floor at 24 between its walls at X 30 and
// 70. With the third switch the face is in the section colour, without it in the cells'
// own; the half cut away shows nothing from above, and with the cut off the stock is whole.
TEST_P(GridSectionTest, TheCutFaceAlongYShowsThePocketsDepth)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const long top = lookingAlong(2, true);
    ASSERT_GE(top, 0);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    const Picture whole = surfacePixels();
    const Rgb background = whole.at(1, 1);
    ASSERT_NE(shown(whole, {50, 40, 24}), sectionRgb()) << "the section colour is one the stock has not";

    const struct {
        long plane;
        bool fromHigh;
        double kept, cutAway; // a Y on each side
    } sides[] = {{kPlaneY, true, 15, 65}, {-kPlaneY, false, 65, 15}};
    const struct {
        double x, depth;
    } profile[] = {{15, 29}, {27, 29}, {33, 24}, {50, 24}, {67, 24}, {73, 29}, {85, 29}}; // clear of the drill paths
    for (const auto& side : sides)
        for (bool colourFace : {true, false}) {
            SCOPED_TRACE(testing::Message() << "plane " << side.plane << (colourFace ? ", coloured face" : ", own colours"));
            section(side.plane, {0, 40, 0}, colourFace);
            ASSERT_EQ(guiSetPlaneTxView(view_, top), 0);
            ASSERT_EQ(guiDrawTxView(view_), 0);
            const Picture above = surfacePixels();
            EXPECT_EQ(shown(above, {85, side.cutAway, 29}), background) << "the half cut away";
            EXPECT_EQ(shown(above, {85, side.kept, 29}), shown(whole, {85, side.kept, 29})) << "the half kept";

            const long facing = lookingAlong(1, side.fromHigh);
            ASSERT_GE(facing, 0);
            ASSERT_EQ(guiDrawTxView(view_), 0);
            const Picture face = surfacePixels();
            for (const auto& p : profile) {
                const Rgb below = shown(face, {p.x, 40, p.depth - 1}), over = shown(face, {p.x, 40, p.depth + 1});
                if (colourFace) {
                    EXPECT_EQ(below, sectionRgb()) << "X " << p.x << ": the face reaches " << p.depth;
                } else {
                    EXPECT_TRUE(below != sectionRgb() && below != background) << "X " << p.x << ": the cells' own colour";
                }
                EXPECT_NE(over, sectionRgb()) << "X " << p.x << ": the face ends at " << p.depth;
                if (p.depth > 28) {
                    EXPECT_EQ(over, background) << "X " << p.x << ": nothing above the top";
                }
            }
            // the pick on the face finds the material at the plane
            GridImagePick pick;
            const auto w = shownAt(view_, {50, 40, 12});
            ASSERT_TRUE(gridPickImage(slot(), w[0], kHeight - 1 - w[1], &pick));
            EXPECT_NEAR(pick.world.y, 40, grdModel().cellSize);
            EXPECT_NEAR(pick.world.z, 12, 0.5);
        }

    const int16_t off = 0;
    ASSERT_EQ(guiSetSolidDisp(&off, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(guiSetPlaneTxView(view_, top), 0);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    EXPECT_EQ(surfacePixels().rgba, whole.rgba) << "the cut switched off draws the stock whole again";
}

// Cut at Z 26 and seen from above: below the plane the face runs all round the pocket, whose
// floor at 24 shows in its own colour and is picked at its height, the face at the plane's;
// keeping the other side leaves the pocket open down to nothing.
TEST_P(GridSectionTest, TheCutFaceAlongZRingsThePocket)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const long top = lookingAlong(2, true);
    ASSERT_GE(top, 0);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    const Picture whole = surfacePixels();
    const Rgb background = whole.at(1, 1);

    section(kPlaneZ, {0, 0, 26}, true);
    ASSERT_EQ(guiSetPlaneTxView(view_, top), 0);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    const Picture below = surfacePixels();
    // between the facing passes along Y 40 and 48, whose paths are drawn over the stock
    for (const txpos& at : {txpos{15, 44, 26}, txpos{27, 44, 26}, txpos{73, 44, 26}, txpos{50, 15, 26}, txpos{50, 65, 26}})
        EXPECT_EQ(shown(below, at), sectionRgb()) << at.x << ", " << at.y << ": the face around the pocket";
    for (const txpos& at : {txpos{32, 40, 24}, txpos{50, 40, 24}, txpos{68, 40, 24}})
        EXPECT_EQ(shown(below, at), shown(whole, at)) << at.x << ", " << at.y << ": the pocket's floor below the plane";
    GridImagePick pick;
    for (const txpos& at : {txpos{15, 44, 26}, txpos{50, 44, 24}}) {
        const auto w = shownAt(view_, at);
        ASSERT_TRUE(gridPickImage(slot(), w[0], kHeight - 1 - w[1], &pick));
        EXPECT_NEAR(pick.world.z, at.z, 1.0 / grdModel().hs + 1e-9) << at.x;
    }

    section(-kPlaneZ, {0, 0, 26}, true);
    ASSERT_EQ(guiSetPlaneTxView(view_, top), 0);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    const Picture kept = surfacePixels();
    EXPECT_EQ(shown(kept, {50, 40, 26}), background) << "the pocket is open down through the stock";
    EXPECT_EQ(shown(kept, {15, 40, 29}), shown(whole, {15, 40, 29})) << "the faced top stays";
}

INSTANTIATE_TEST_SUITE_P(Editions, GridSectionTest, ::testing::Values(kModeGrid3Axis, kModeGridMultiAxis),
                         [](const auto& info) { return info.param == kModeGrid3Axis ? "ThreeAxis" : "MultiAxis"; });


// A point picked on the cut grid in the view is traced to the move that cut it: the run's
// records replayed through the 3-axis cut name the slot's move and where the tool stood,
// and the stock stays as the run left it.
TEST_F(GridImageTest, APickedFloorPointIsTracedToTheMoveThatCutIt)
{
    const long plane = topPlane();
    ASSERT_GE(plane, 0);
    runSlots();
    const std::vector<GridCell3> cut = grdModel().cells;
    const RunTotals totals = motRunTotals();
    const auto pathPoints = [] {
        size_t n = 0;
        viewForEachToolPathBlock([&](const ToolPathBlock& b) { n += b.points.size(); });
        return n;
    };
    const size_t shownPath = pathPoints();
    struct Case {
        txpos shown;                  // where the pick is made
        double startX, startY, endX, endY; // the move that must be found
        txpos direction;              // its unit direction
        double angleZ, angleX, angleY; // and that direction's angles to the axes
    } cases[] = {
        {{60, 40, 25}, 20, 40, 80, 40, {1, 0, 0}, 90, 0, 90},
        {{30, 68, 27}, 30, 60, 30, 75, {0, 1, 0}, 90, 90, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(guiSetPlaneTxView(view_, plane), 0);
        ASSERT_EQ(guiDrawTxView(view_), 0);
        const auto at = shownAt(view_, c.shown);
        ASSERT_EQ(guiPickTxView(view_, kPickAny, at[0], at[1]), 1);
        ASSERT_TRUE(viewLastPick().valid);
        ASSERT_EQ(grdPathPickReplay(0, {viewLastPick().point}), 1) << c.shown.y;
        const GridPathPickState& s = grdPathPickState();
        ASSERT_EQ(s.points.size(), 1u);
        const GridPathContact& found = s.points[0].contact;
        EXPECT_TRUE(s.points[0].hit);
        ASSERT_TRUE(found.found);
        EXPECT_NEAR(found.moveStart.x, c.startX, 1e-6);
        EXPECT_NEAR(found.moveStart.y, c.startY, 1e-6);
        EXPECT_NEAR(found.moveEnd.x, c.endX, 1e-6);
        EXPECT_NEAR(found.moveEnd.y, c.endY, 1e-6);
        EXPECT_NEAR(found.moveEnd.z, c.shown.z, 1e-6);
        EXPECT_EQ(found.flags, kPathPickCuttingPart);
        EXPECT_NEAR(found.axes.direction.x, c.direction.x, 1e-12);
        EXPECT_NEAR(found.axes.direction.y, c.direction.y, 1e-12);
        EXPECT_NEAR(found.axes.direction.z, c.direction.z, 1e-12);
        EXPECT_NEAR(found.axes.angleZ, c.angleZ, 1e-9);
        EXPECT_NEAR(found.axes.angleX, c.angleX, 1e-9);
        EXPECT_NEAR(found.axes.angleY, c.angleY, 1e-9);
        EXPECT_GE(found.level, 0);
        // measured between cells: the tool's cell is the tip's, rounded to the lattice
        EXPECT_LE(found.distance, found.radius + grdModel().cellSize);
        const std::vector<GridCell3>& now = grdModel().cells;
        EXPECT_TRUE(std::equal(now.begin(), now.end(), cut.begin(), cut.end(), [](const GridCell3& a, const GridCell3& b) {
            return a.height == b.height && a.top == b.top && a.mark == b.mark;
        })) << "the replay cuts nothing";
        EXPECT_EQ(motRunTotals().cutTime, totals.cutTime) << "nor adds to the run's times";
        EXPECT_EQ(motRunTotals().cutLength, totals.cutLength);
        EXPECT_EQ(pathPoints(), shownPath) << "nor to the drawn tool path";
    }
    // the uncut top was left by no move
    ASSERT_EQ(guiDrawTxView(view_), 0);
    const auto top = shownAt(view_, {90, 10, 30});
    ASSERT_EQ(guiPickTxView(view_, kPickAny, top[0], top[1]), 1);
    EXPECT_EQ(grdPathPickReplay(0, {viewLastPick().point}), 0);
    EXPECT_EQ(grdPathPickReplay(0, {{1e6, 0, 0}}), -1) << "a point off the grid";
}

// Picks collect in the engine's pick list; the detail build names, for each point on a cut
// floor, the tool, feed and speed of the move that cut it, where the move ran and where the
// tool stood. A point no move reached has no detail, and a new run empties the list.
using GridPickDetailTest = GridMeasureTest;

TEST_P(GridPickDetailTest, ThePickDetailNamesTheMoveAndTheToolThatCutEachPickedPoint)
{
    const bool threeAxis = edition() == kModeGrid3Axis;
    const long plane = topPlane();
    ASSERT_GE(plane, 0);
    runSlots();
    ASSERT_EQ(guiInitPickTxView(kPickAny | 4), 0);
    EXPECT_EQ(guiInitPickTxView(4), -1) << "no pick tool";
    ASSERT_EQ(guiSetPlaneTxView(view_, plane), 0);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    struct Case {
        txpos shown;
        bool cut;
        txpos start, end; // of the move that must be found
        const wchar_t* block; // and its block, where the program pane shows it
    } cases[] = {
        {{60, 42, 25}, true, {20, 40, 25}, {80, 40, 25}, L"X80."},
        {{32, 68, 27}, true, {30, 60, 27}, {30, 75, 27}, L"Y75."},
        {{90, 10, 30}, false, {}, {}, nullptr},
    };
    for (const Case& c : cases) {
        const auto at = shownAt(view_, c.shown);
        ASSERT_EQ(guiPickTxView(view_, kPickAny, at[0], at[1]), 1);
    }
    const auto hover = shownAt(view_, cases[0].shown);
    guiPickTxView(view_, kPickAny | 0x100, hover[0], hover[1]);
    int32_t attribute = 0, count = 0;
    ASSERT_EQ(guiGetPickInfo(&attribute, &count), 0);
    EXPECT_EQ(attribute, kPickAny | 4);
    ASSERT_EQ(count, 3) << "a hover picks nothing";
    const RunTotals totals = motRunTotals();
    EXPECT_EQ(guiBuildPickDetail(), 2);
    EXPECT_EQ(motRunTotals().cutTime, totals.cutTime);
    for (long i = 0; i < count; ++i) {
        const Case& c = cases[i];
        tagGUIPackParams element{};
        ASSERT_EQ(guiGetPickElm(i, &element), 0);
        EXPECT_EQ(element.ints[0], static_cast<int32_t>(kPickKindStockPoint));
        EXPECT_EQ(element.ints[1], 0) << "the work";
        EXPECT_NEAR(element.trailDbls[2], c.shown.z, 1.0 / grdModel().hs) << "the picked point";
        int32_t kind = 0, n[3] = {};
        int16_t f[6] = {};
        double e[11] = {};
        txpos q[8] = {};
        if (!c.cut) {
            EXPECT_EQ(guiGetPickDetail(i, &kind, f, n, e, q), -1) << "no move left the uncut top";
            EXPECT_EQ(pickedBlockPosition(i), 0) << "nor a block";
            continue;
        }
        ASSERT_EQ(guiGetPickDetail(i, &kind, f, n, e, q), 0) << i;
        EXPECT_EQ(prgBlockTextAt(pickedBlockPosition(i), 64), c.block) << i;
        EXPECT_EQ(kind, static_cast<int32_t>(kPickKindStockPoint));
        EXPECT_EQ(n[0], 1) << "T1";
        EXPECT_EQ(n[1], 0) << "no hole";
        EXPECT_EQ(n[2], 0) << "a straight move";
        EXPECT_DOUBLE_EQ(e[1], 500);
        EXPECT_DOUBLE_EQ(e[2], 1000);
        EXPECT_DOUBLE_EQ(e[0], 0.5) << "feed per revolution";
        for (const auto& [got, want] : {std::pair{q[6], c.start}, std::pair{q[7], c.end}}) {
            EXPECT_NEAR(got.x, want.x, 1e-6) << i;
            EXPECT_NEAR(got.y, want.y, 1e-6) << i;
            EXPECT_NEAR(got.z, want.z, 1e-6) << i;
        }
        EXPECT_NEAR(q[5].x * q[5].x + q[5].y * q[5].y, 1, 1e-9) << "along the move, in plan";
        EXPECT_EQ(f[1], 1) << "the tool's axis stands normal to a level move";
        EXPECT_EQ(f[4], 0) << "the floor was cut by the cutting part";
        EXPECT_NEAR(q[0].z, c.shown.z, 1e-6) << "the tool on the floor";
        // the tip lies on the move's line, within the tool's radius of the point
        const bool alongX = c.start.y == c.end.y;
        EXPECT_NEAR(alongX ? q[0].y : q[0].x, alongX ? c.start.y : c.start.x, 1e-6) << i;
        EXPECT_NEAR(e[3], 5, 1e-9) << "T1 is D10";
        EXPECT_LE(std::hypot(q[0].x - q[2].x, q[0].y - q[2].y), e[3] + grdModel().cellSize);
        EXPECT_NEAR(e[5], std::hypot(q[1].x - q[2].x, q[1].y - q[2].y), grdModel().cellSize);
        if (threeAxis)
            continue; // the first tip whose tool reached the point's cell: a place along the move
        // by hand: the tip on the move where it passes nearest the point, the tool upright
        // there, the point off the move's line by its distance from the axis
        const txpos tip = alongX ? txpos{q[2].x, c.start.y, c.start.z} : txpos{c.start.x, q[2].y, c.start.z};
        const std::pair<txpos, txpos> figures[] = {
            {q[0], tip}, {q[1], {tip.x, tip.y, q[2].z}}, {q[4], {0, 0, 1}}};
        for (const auto& [got, want] : figures) {
            EXPECT_NEAR(got.x, want.x, 1e-9) << i;
            EXPECT_NEAR(got.y, want.y, 1e-9) << i;
            EXPECT_NEAR(got.z, want.z, 1e-9) << i;
        }
        EXPECT_NEAR(e[5], alongX ? std::fabs(q[2].y - tip.y) : std::fabs(q[2].x - tip.x), 1e-9) << "the axis distance";
        EXPECT_GT(e[5], 0.5) << "a point beside the move's line";
        EXPECT_EQ(f[2], 1) << "off the axis";
    }
    runSlots();
    ASSERT_EQ(guiGetPickInfo(nullptr, &count), 0);
    EXPECT_EQ(count, 0) << "the new run's moves are other moves";
    EXPECT_EQ(guiGetPickDetail(0, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(guiTermPickTxView(), 0);
    ASSERT_EQ(guiGetPickInfo(&attribute, nullptr), 0);
    EXPECT_EQ(attribute, 4) << "the attribute byte stays";
}

INSTANTIATE_TEST_SUITE_P(Editions, GridPickDetailTest, ::testing::Values(kModeGrid3Axis, kModeGridMultiAxis),
                         [](const auto& info) { return info.param == kModeGrid3Axis ? "ThreeAxis" : "MultiAxis"; });

// While a work edit runs, the view shows the edit's axis triad (pure red arms) at the point
// the dialog gives; it goes with a null point and with the edit's end.
TEST_F(GridImageTest, TheWorkEditShowsItsAxisTriadAtThePoint)
{
    const long plane = topPlane();
    ASSERT_GE(plane, 0);
    const auto redAround = [this](const std::array<int, 2>& at) {
        const Picture p = surfacePixels();
        int count = 0;
        for (int y = std::max(0, at[1] - 40); y < std::min(kHeight, at[1] + 40); ++y)
            for (int x = std::max(0, at[0] - 40); x < std::min(kWidth, at[0] + 40); ++x)
                count += p.at(x, y) == Rgb{255, 0, 0};
        return count;
    };
    tagGUIPackParams block{};
    ASSERT_EQ(guiInitWorkEdit(&block), 0);
    const txpos point{50, 40, 30};
    const auto at = shownAt(view_, point);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    EXPECT_EQ(redAround(at), 0);
    guiShowAxisWorkEdit(&point);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    EXPECT_GT(redAround(at), 10);
    guiShowAxisWorkEdit(nullptr);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    EXPECT_EQ(redAround(at), 0);
    guiShowAxisWorkEdit(&point);
    ASSERT_EQ(guiTermWorkEdit(), 0);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    EXPECT_EQ(redAround(at), 0) << "the edit's end removes it";
}

} // namespace
