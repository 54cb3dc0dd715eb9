// The 3D view through runs of the example job: view slots, the tool path the run leaves,
// drawing on the view's surface and screenshots as PNG.
#include "engine/view/view_fixture.h"

#include "core/message_list.h"
#include "core/program_text.h"
#include "engine/core/engine_fixture.h"
#include "motion/motion_sinks.h"
#include "motion/motion_state.h"
#include "view/tool_path.h"
#include "view/view_playback.h"
#include "core/run_options.h"
#include "gui_engine.h"
#include "core/engine_lock.h"
#include "motion/mof_file.h"
#include "core/lock_hand_over.h"
#include "session/run_driver.h"
#include "sl_view.h"
#include "drawing/view_postures.h"

#include <GL/glu.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <filesystem>
#include <thread>
#include <tuple>

namespace {

const Rgb kCuttingColour{0, 255, 255};
const Rgb kRapidColour{255, 255, 0};

// A point of the facing pass along X at Y 40 and a point of the rapid to the pocket.
const txpos kFacingPoint{50, 40, 29};
const txpos kRapidPoint{40, 40, 35};

TEST_F(ViewJobTest, SixMainViewsThenRefusedAndNumbersBeyondEightRefused)
{
    std::vector<std::unique_ptr<PlatDrawSurface>> surfaces;
    std::string error;
    for (long expected = 0; expected < 6; ++expected) {
        surfaces.push_back(platCreatePbufferSurface(kWidth, kHeight, &error));
        ASSERT_NE(surfaces.back(), nullptr) << error;
        EXPECT_EQ(openView(surfaces.back().get()), expected);
    }
    EXPECT_EQ(openView(), -9996);
    EXPECT_EQ(allMessageCodes().back(), -9996);

    EXPECT_EQ(guiTermTxView(2), 0);
    EXPECT_EQ(openView(), 2) << "a closed slot is free again";
    for (const long number : {9L, 15L, -1L}) {
        EXPECT_EQ(guiDrawTxView(number), -1) << number;
        EXPECT_EQ(guiSetSizeTxView(number, 10, 10), -1) << number;
        EXPECT_EQ(guiSetPlaneTxView(number, 0), -1) << number;
    }
    EXPECT_EQ(guiInitTxView(nullptr, nullptr, kWidth, kHeight, nullptr), -1);
    for (long number = 0; number < 6; ++number)
        EXPECT_EQ(guiTermTxView(number), 0);
}

TEST_F(ViewJobTest, BadSizesAndPlanesLeaveTheViewAsItWas)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    ASSERT_EQ(guiDrawTxView(view), 0);
    const std::array<int, 2> before = shownAt(view, kFacingPoint);
    for (const auto& size : {std::array<long, 2>{0, 300}, {400, 0}, {-5, 300}})
        EXPECT_EQ(guiSetSizeTxView(view, size[0], size[1]), -1);
    for (const long plane : {-1L, 4L, 10L})
        EXPECT_EQ(guiSetPlaneTxView(view, plane), -1);
    EXPECT_EQ(shownAt(view, kFacingPoint), before);
}

TEST_F(ViewJobTest, TheRunsToolPathIsChainedAndAResetLeavesOneBlock)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const std::vector<ToolPathBlock>& chain = viewPathDisplayChain();
    ASSERT_FALSE(chain.empty());
    size_t points = 0;
    bool passedFacingPoint = false;
    for (const ToolPathBlock& block : chain)
        for (const ToolPathPoint& p : block.points) {
            ++points;
            passedFacingPoint |= p.point.z == 29 && p.point.x == 110 && p.stepType == 3;
        }
    EXPECT_GT(points, 39u) << "every cutting move and the rapids";
    EXPECT_TRUE(passedFacingPoint);

    treset_sw(0);
    ASSERT_EQ(viewPathDisplayChain().size(), 1u);
    EXPECT_EQ(viewPathDisplayChain()[0].number, 9999);
    EXPECT_TRUE(viewPathDisplayChain()[0].points.empty());
}

// The run lists the tools and work coordinates its steps used, for the tool-path pane to
// list alone: those of the path's steps, each once.
TEST_F(ViewJobTest, TheRunListsTheToolsAndWorkCoordinatesOfItsSteps)
{
    guiClearRunNCData();
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    std::set<int32_t> pathTools, pathCoords;
    for (const ToolPathBlock& block : viewPathDisplayChain())
        for (const ToolPathPoint& p : block.points) {
            pathTools.insert(p.tool);
            if (p.workCoord >= 0)
                pathCoords.insert(p.workCoord);
        }
    ASSERT_GT(pathTools.size(), 1u) << "the example changes tools";
    ASSERT_FALSE(pathCoords.empty());
    std::set<int32_t> tools, coords;
    guiGetRunNCData(1, &tools);
    guiGetRunNCData(2, &coords);
    EXPECT_EQ(tools, pathTools);
    EXPECT_EQ(coords, pathCoords);
}

// Every step the run hands the view, as the view was handed it.
struct HandedStep {
    txpos point;
    int stepType;
};
// The centre and stepping of each arc move at its first step, as the view reads them.
struct HandedArc {
    txpos centre;
    ArcStepping stepping;
};
struct HandedToView {
    std::vector<HandedStep> steps;
    std::vector<HandedArc> arcs;
};
HandedToView& handedToView()
{
    static HandedToView handed;
    return handed;
}
std::vector<HandedStep>& handedSteps() { return handedToView().steps; }
std::vector<HandedArc>& handedArcs() { return handedToView().arcs; }
void (*g_viewSink)(const txpos&, int) = nullptr;
void recordHandedStep(const txpos& point, int stepType)
{
    if (stepType == 3 || stepType == 5)
        handedSteps().push_back({point, stepType});
    const ArcStepping& stepping = motArcStepping();
    if (motionExecState().stepIndex == 0 && motLastArcStep().serial == stepping.serial && motLastArcStep().step > 0 &&
        (handedArcs().empty() || handedArcs().back().stepping.serial != stepping.serial))
        handedArcs().push_back({motionExecState().centre, stepping});
    g_viewSink(point, stepType);
}

// The path keeps arcs as arcs and makes their steps again when walked: the walked chain must
// be the steps the run made, bit for bit, in blocks of 1024 joined by a repeated point.
TEST_F(ViewJobTest, TheWalkedToolPathHoldsEveryStepTheRunMade)
{
    const std::wstring program = scratch_.folder() + L"/arcs.nc";
    std::ofstream(platToUtf8(program)) << "G90 G17 G00 X0. Y0. Z60.\n"
                                          "G01 X10. F1000.\n"
                                          "G03 X10. Y0. I-10. J0.\n"          // a full circle
                                          "G02 X30. Y0. Z55. I10. J0.\n"      // a helical half
                                          "G03 X30. Y0. Z50. I-10. J0.\n"     // a helical full turn
                                          "G00 X0. Y0.\n"
                                          "G03 X0. Y0. I5. J0.\n"
                                          "G18 G02 X20. Z50. I10. K0.\n"      // ZX plane
                                          "G19 G03 Y20. Z50. J10. K0.\n"      // YZ plane
                                          "G17 G02 X20. Y0. I0. J-10.\n"
                                          "G01 X25.\n"
                                          "G03 X25. Y0. I-12.5 J0.\n"
                                          "G03 X25. Y0. I-12.5 J0.\n"
                                          "G00 Z60.\n"
                                          "M30\n";
    handedSteps().clear();
    handedArcs().clear();
    g_viewSink = motSinks().toolView;
    ASSERT_NE(g_viewSink, nullptr);
    motSinks().toolView = recordHandedStep;
    const long rc = jobRun(program);
    motSinks().toolView = g_viewSink;
    ASSERT_EQ(rc, 0);

    const std::vector<ToolPathBlock> chain = viewPathDisplayChain();
    const std::vector<HandedStep>& handed = handedSteps();
    ASSERT_GT(handed.size(), 2 * kToolPathBlockPoints) << "the path spans several blocks";
    std::vector<ToolPathPoint> walked;
    for (size_t b = 0; b < chain.size(); ++b) {
        EXPECT_EQ(chain[b].number, static_cast<int32_t>(b));
        if (b + 1 < chain.size()) {
            EXPECT_EQ(chain[b].points.size(), kToolPathBlockPoints);
        }
        if (b > 0) {
            EXPECT_EQ(std::memcmp(&chain[b].points.front().point, &chain[b - 1].points.back().point, sizeof(txpos)), 0)
                << "block " << b << " starts where the last one ended";
        }
        walked.insert(walked.end(), chain[b].points.begin() + (b > 0 ? 1 : 0), chain[b].points.end());
    }
    ASSERT_EQ(walked.size(), handed.size());
    size_t arcSteps = 0;
    for (size_t i = 0; i < handed.size(); ++i) {
        ASSERT_EQ(std::memcmp(&walked[i].point, &handed[i].point, sizeof(txpos)), 0)
            << "step " << i << " at " << handed[i].point.x << "," << handed[i].point.y << "," << handed[i].point.z;
        ASSERT_EQ(walked[i].stepType, handed[i].stepType) << i;
        arcSteps += walked[i].arc >= 0;
    }
    EXPECT_GT(arcSteps, handed.size() / 2);
    ASSERT_EQ(viewToolPathArcCount(), 9u) << "each arc block one arc";
    EXPECT_EQ(viewToolPathArc(4).plane, 1);
    EXPECT_EQ(viewToolPathArc(5).plane, 2);
    // the path gives each arc back as the run handed it, to the bit
    ASSERT_EQ(handedArcs().size(), 9u);
    for (size_t i = 0; i < handedArcs().size(); ++i) {
        SCOPED_TRACE(i);
        const ToolPathArc kept = viewToolPathArc(i);
        const HandedArc& h = handedArcs()[i];
        EXPECT_EQ(std::memcmp(&kept.centre, &h.centre, sizeof(txpos)), 0);
        const ArcStepping &a = kept.stepping, &b = h.stepping;
        EXPECT_EQ(std::tie(a.first, a.second, a.normal, a.direction, a.helical, a.stepCount),
                  std::tie(b.first, b.second, b.normal, b.direction, b.helical, b.stepCount));
        const double keptValues[] = {a.centre1, a.centre2, a.startAngle, a.stepAngle, a.startRadius,
                                     a.growPerRadian, a.startNormal, a.risePerRadian, a.end.x, a.end.y, a.end.z};
        const double handedValues[] = {b.centre1, b.centre2, b.startAngle, b.stepAngle, b.startRadius,
                                       b.growPerRadian, b.startNormal, b.risePerRadian, b.end.x, b.end.y, b.end.z};
        EXPECT_EQ(std::memcmp(keptValues, handedValues, sizeof keptValues), 0);
    }
}

// An arc whose centre, plane or sense the packed stepping does not tell is kept whole.
TEST_F(ViewJobTest, AnArcTheSteppingDoesNotDescribeComesBackWhole)
{
    viewResetToolPath();
    ArcStepping stepping{.first = 0, .second = 1, .normal = 2, .stepCount = 4, .serial = 7, .centre1 = 1,
                         .centre2 = 2, .startNormal = 3};
    const struct {
        txpos centre;
        int32_t plane;
        int8_t direction; // the packed form keeps one bit of it
    } cases[] = {{{1, 2, 3}, 0, 1},   {{1, 2, 4.5}, 0, 1}, {{1, 2.5, 3}, 0, 1},
                 {{1, 2, 3}, 1, 1},   {{1, 2, 3}, 0, -1},  {{1, 2, 3}, 0, 0}, {{1, 2, 3}, 0, -2}};
    for (const auto& c : cases) {
        stepping.direction = c.direction;
        const ToolPathArc arc{c.centre, stepping, c.plane};
        ToolPathPoint step{{0, 0, 0}, 3};
        viewAddToolPathPoint(step, &arc, true);
        ++stepping.serial;
    }
    ASSERT_EQ(viewToolPathArcCount(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const ToolPathArc kept = viewToolPathArc(i);
        EXPECT_EQ(std::memcmp(&kept.centre, &cases[i].centre, sizeof(txpos)), 0);
        EXPECT_EQ(kept.plane, cases[i].plane);
        EXPECT_EQ(kept.stepping.direction, cases[i].direction);
        EXPECT_EQ(kept.stepping.stepCount, 4);
    }
}

// Steps share what they look like (step type, tool, work coordinates, feed) with earlier
// steps: more looks than the path looks back over, coming back in a shuffled order, must
// each come back with its own step.
TEST_F(ViewJobTest, EveryStepComesBackWithItsOwnLook)
{
    viewResetToolPath();
    std::vector<ToolPathPoint> added;
    for (int i = 0; i < 120; ++i) {
        // 12 looks that come back within the look back, then 29 that outgrow it
        const int look = i < 60 ? (i * 5) % 12 : 12 + (i * 7) % 29;
        ToolPathPoint step{{static_cast<double>(i), 0, 0}, static_cast<int16_t>(look % 2 ? 3 : 5)};
        step.tool = look % 4;
        step.workCoord = look % 3 - 1;
        step.feed = 100.0 * (look / 2);
        step.motionBits = static_cast<uint16_t>(1u << (look % 2));
        viewAddToolPathPoint(step);
        added.push_back(step);
    }
    const std::vector<ToolPathBlock> chain = viewPathDisplayChain();
    ASSERT_EQ(chain.size(), 1u);
    ASSERT_EQ(chain[0].points.size(), added.size());
    for (size_t i = 0; i < added.size(); ++i) {
        const ToolPathPoint &a = added[i], &b = chain[0].points[i];
        EXPECT_EQ(std::tie(b.point.x, b.stepType, b.tool, b.workCoord, b.feed, b.motionBits),
                  std::tie(a.point.x, a.stepType, a.tool, a.workCoord, a.feed, a.motionBits))
            << "step " << i;
    }
}

TEST_F(ViewJobTest, ARunDrawsItsToolPathIntoTheView)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    // the run redrew the view at each step: no explicit draw here
    const Picture shown = surfacePixels();
    const auto facing = shownAt(view, kFacingPoint);
    const auto rapid = shownAt(view, kRapidPoint);
    EXPECT_TRUE(shown.near(facing[0], facing[1], kCuttingColour)) << facing[0] << "," << facing[1];
    EXPECT_TRUE(shown.near(rapid[0], rapid[1], kRapidColour)) << rapid[0] << "," << rapid[1];
    EXPECT_EQ(shown.at(2, 2), shown.at(kWidth - 3, kHeight - 3)) << "the background";

    // hiding the tool-path layer is the view's own display word; guiSetRedraw(0) stops drawing
    guiSetRedraw(0);
    guiSetRedraw(0);
    guiSetRedraw(1);
    guiSetRedraw(1);
    guiSetRedraw(1); // one too many: the count stays at zero
    ASSERT_EQ(guiDrawTxView(view), 0);
    EXPECT_TRUE(surfacePixels().near(facing[0], facing[1], kCuttingColour));
}

TEST_F(ViewJobTest, TheRemovedVolumeIsTheSameWithAViewFollowingTheRun)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const double withoutView = jobStockVolume();
    ASSERT_EQ(jobBuildStock(job_, jobTestFineness()), 0);
    ASSERT_EQ(openView(), 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    EXPECT_DOUBLE_EQ(jobStockVolume(), withoutView);
}

TEST_F(ViewJobTest, AScreenshotIsAPngOfTheViewAtTheAskedSize)
{
    const long view = openView();
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const std::wstring path = scratch_.file(L"view.png");
    const auto sink = platCreatePngFileSink(path);
    ASSERT_EQ(guiPrintTxView(view, sink.get(), 1, 800, 600), 0);
    const Picture picture = readPng(path);
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 600);
    // the same view at twice the size: a point lands at twice its place within a pixel
    const auto facing = shownAt(view, kFacingPoint);
    EXPECT_TRUE(picture.near(facing[0] * 2, facing[1] * 2, kCuttingColour, 3));
    EXPECT_FALSE(std::filesystem::exists(platToUtf8(path) + ".tmp"));
}

// The convex outline of points on the screen, counter-clockwise (monotone chain).
std::vector<std::array<double, 2>> convexOutline(std::vector<std::array<double, 2>> points)
{
    std::sort(points.begin(), points.end());
    const auto turn = [](const auto& o, const auto& a, const auto& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    std::vector<std::array<double, 2>> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

// How far a point lies outside a counter-clockwise convex outline (negative: inside).
double outsideBy(const std::vector<std::array<double, 2>>& hull, double x, double y)
{
    double worst = -1e300;
    for (size_t i = 0; i < hull.size(); ++i) {
        const auto& a = hull[i];
        const auto& b = hull[(i + 1) % hull.size()];
        const double ex = b[0] - a[0], ey = b[1] - a[1];
        worst = std::max(worst, ((x - a[0]) * ey - (y - a[1]) * ex) / std::hypot(ex, ey));
    }
    return worst;
}

// A screenshot at twice the window's size shows the cut stock exactly where its box
// projects: no stock pixel more than 2 px outside the box's outline, none missing more than
// 2 px inside it; and the view's projection is GL's own.
TEST_F(ViewJobTest, AScreenshotShowsTheCutStockWhereItsBoxProjects)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    ASSERT_EQ(guiSetShowToolPath(view, 0x20), 0); // the stock alone
    const std::wstring path = scratch_.file(L"stock.png");
    const auto sink = platCreatePngFileSink(path);
    ASSERT_EQ(guiPrintTxView(view, sink.get(), 1, 2 * kWidth, 2 * kHeight), 0);
    const Picture picture = readPng(path);
    ASSERT_EQ(picture.width, 2 * kWidth);

    std::vector<std::array<double, 2>> corners;
    {
        CEngineLockGuard lock;
        postures* slot = viewSlot(view);
        ASSERT_NE(slot, nullptr);
        ASSERT_TRUE(slBeginDraw(slot->view, 0));
        GLdouble model[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        for (const double x : {0., 100.})
            for (const double y : {0., 80.})
                for (const double z : {0., 29.}) {
                    double window[3] = {}, gl[3] = {};
                    EXPECT_EQ(viewProjectPoint(view, {x, y, z}, window), 0);
                    gluProject(x, y, z, model, projection, viewport, &gl[0], &gl[1], &gl[2]);
                    EXPECT_NEAR(window[0], gl[0], 1) << x << "," << y << "," << z;
                    EXPECT_NEAR(window[1], gl[1], 1) << x << "," << y << "," << z;
                    // the picture is the window at twice the size, rows from the top
                    corners.push_back({2 * window[0], 2 * kHeight - 2 * window[1]});
                }
        slEndDraw(slot->view, 0);
    }
    const std::vector<std::array<double, 2>> outline = convexOutline(corners);
    ASSERT_GE(outline.size(), 4u);
    const Rgb background = picture.at(1, 1);
    long strays = 0, holes = 0, stock = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const bool isStock = picture.at(x, y) != background;
            const double outside = outsideBy(outline, x + 0.5, y + 0.5);
            stock += isStock;
            strays += isStock && outside > 2;
            holes += !isStock && outside < -2;
        }
    EXPECT_GT(stock, 10000);
    EXPECT_EQ(strays, 0) << "stock pixels outside the box grown by 2 px";
    EXPECT_EQ(holes, 0) << "pixels inside the box shrunk by 2 px that show no stock";
}

TEST_F(ViewJobTest, AGraphicDumpWritesEveryDrawingOfTheViewUntilClosed)
{
    const long view = openView();
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const std::wstring folder = scratch_.file(L"dump");
    std::filesystem::create_directory(platToUtf8(folder));
    const auto frame = [&](int n) { return folder + L"/frame_000" + std::to_wstring(n) + L".png"; };
    EXPECT_EQ(guiOpenGraphicDump(view, L""), -1);
    EXPECT_EQ(guiOpenGraphicDump(9, folder.c_str()), -1);
    ASSERT_EQ(guiOpenGraphicDump(view, folder.c_str()), 0);
    ASSERT_EQ(guiDrawTxView(view), 0);
    ASSERT_EQ(guiRotateKeyTxView(view, 30, 0), 0);
    const Picture shown = surfacePixels();
    const Picture first = readPng(frame(1)), second = readPng(frame(2));
    ASSERT_EQ(second.width, kWidth);
    ASSERT_EQ(second.height, kHeight);
    EXPECT_EQ(second.rgba, shown.rgba) << "the dump holds what the view shows";
    EXPECT_NE(first.rgba, second.rgba);
    ASSERT_EQ(guiCloseGraphicDump(view), 0);
    ASSERT_EQ(guiDrawTxView(view), 0);
    EXPECT_FALSE(std::filesystem::exists(platToUtf8(frame(3))));

    // A folder that cannot take the files costs the dump, not the drawing.
    ASSERT_EQ(guiOpenGraphicDump(view, scratch_.file(L"missing/dump").c_str()), 0);
    EXPECT_EQ(guiDrawTxView(view), 0);
    EXPECT_EQ(guiCloseGraphicDump(view), 0);
}

TEST_F(ViewJobTest, AScreenshotToAnUnwritablePathFailsWithoutAFile)
{
    const long view = openView();
    const std::wstring path = scratch_.file(L"missing-folder/view.png");
    const auto sink = platCreatePngFileSink(path);
    EXPECT_EQ(guiPrintTxView(view, sink.get(), 1, 80, 60), -1);
    EXPECT_EQ(allMessageCodes().back(), -3);
    EXPECT_FALSE(std::filesystem::exists(platToUtf8(path)));
    EXPECT_EQ(guiPrintTxView(view, sink.get(), 1, 0, 60), -1);
    EXPECT_EQ(guiPrintTxView(9, sink.get(), 1, 80, 60), -1);
}

} // namespace

namespace {

// The GUI thread turns, draws and prints the view while the run thread cuts and redraws it
// at every step: the engine lock keeps one thread at a time in GL, and the run removes
// what it removes without a view.
TEST_F(ViewJobTest, TheGuiThreadDrawsWhileTheRunRedraws)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const double withoutView = jobStockVolume();
    ASSERT_EQ(jobBuildStock(job_, jobTestFineness()), 0);
    const long view = openView();
    ASSERT_EQ(view, 0);
    const std::wstring program = jobExampleFiles().nc;
    ASSERT_EQ(prgOpenProgram(program.c_str()), 0);
    treset_sw(0);
    std::atomic<bool> done{false};
    std::thread run([&] {
        contexec();
        done = true;
    });
    const std::wstring path = scratch_.file(L"during.png");
    const auto sink = platCreatePngFileSink(path);
    int rounds = 0;
    while (!done || rounds < 3) {
        EXPECT_EQ(guiRotateTxView(view, 1, 0, 0), 0);
        EXPECT_EQ(guiRotateTxView(view, 0, 3, 2), 0);
        EXPECT_EQ(guiDrawTxView(view), 0);
        EXPECT_EQ(guiPrintTxView(view, sink.get(), 1, 64, 48), 0);
        ++rounds;
    }
    run.join();
    EXPECT_DOUBLE_EQ(jobStockVolume(), withoutView);
    EXPECT_EQ(readPng(path).width, 64);
}

} // namespace

namespace {

size_t pathPoints()
{
    size_t points = 0;
    for (const ToolPathBlock& block : viewPathDisplayChain())
        points += block.points.size();
    return points;
}

// A thread asking for the engine lock while the run is in the middle of a block gets it at
// the next step or redraw, not at the block's end; the path cannot be replayed under the
// half-done move meanwhile, and the run cuts what it cuts with nobody asking.
TEST_F(ViewJobTest, AWaitingThreadGetsTheLockInsideABlockWithoutChangingTheCut)
{
    std::atomic<bool> done{false};
    std::thread run;
    const double alone = startExampleRunWithView(run, done);
    int insideBlock = 0;
    size_t pathBefore = 0, pathAfter = 0;
    while (!done) {
        CEngineLockGuard lock;
        if (runHandingOverInsideBlock() && insideBlock++ == 20) {
            pathBefore = pathPoints();
            EXPECT_EQ(mofReplayAllPaths(), 0);
            pathAfter = pathPoints();
        }
    }
    run.join();
    EXPECT_GT(insideBlock, 20) << "the lock came (almost) only between blocks";
    EXPECT_EQ(pathAfter, pathBefore) << "the path was replayed inside the block";
    EXPECT_DOUBLE_EQ(jobStockVolume(), alone);
}

} // namespace

// The animation page's frame times set the playback's speed at each slider level: a level's
// frame time of 400 ms of machine time shows four times faster than real time; the fastest
// level runs flat out, and a zero from a stored file plays as the default does.
TEST_F(ViewJobTest, TheSpeedLevelsFrameTimeSetsThePlaybacksSpeed)
{
    tagGUIPackParams block{};
    guiGetSimSetting(6, &block);
    EXPECT_DOUBLE_EQ(viewPlaybackFactor(0), block.dbls[0] / 100) << "the default levels";
    const double frameTimes[5] = {100, 400, 0, 6400, 9000};
    std::copy_n(frameTimes, 5, block.dbls);
    guiSetSimSetting(6, &block, false);
    EXPECT_DOUBLE_EQ(viewPlaybackFactor(0), 1.0);
    EXPECT_DOUBLE_EQ(viewPlaybackFactor(1), 4.0);
    EXPECT_DOUBLE_EQ(viewPlaybackFactor(2), kDefaultAnimSpeeds[2] / 100);
    EXPECT_DOUBLE_EQ(viewPlaybackFactor(3), 64.0);
    EXPECT_EQ(viewPlaybackFactor(4), 0.0);
    EXPECT_EQ(viewPlaybackFactor(-1), 0.0);
    std::copy(kDefaultAnimSpeeds.begin(), kDefaultAnimSpeeds.end(), block.dbls);
    guiSetSimSetting(6, &block, false);
}
