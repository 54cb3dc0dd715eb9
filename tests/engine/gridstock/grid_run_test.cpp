// Runs of NC programs through the run driver in the 3-axis grid edition: the stock loses
// what the program's moves sweep, and moves the grid cannot cut with say so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/engine_status.h"
#include "core/message_list.h"
#include "core/run_options.h"
#include "engine/core/fixture_definition.h"
#include "engine/gridstock/grid_run_fixture.h"
#include "engine/gridstock/grid_shapes.h"
#include "engine/work/work_fixture.h"
#include "gridstock/grid_cut3.h"
#include "gridstock/grid_measures.h"
#include "gridstock/scan_convert.h"
#include "gridstock/tool_mask.h"
#include "handlers/skip_move.h"
#include "plat_text.h"
#include "support/user_outline_tools.h"
#include "gui_files.h"
#include "gui_optimize.h"
#include "integration/stl_mesh_check.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "sl_angle.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_tool.h"
#include "tools/cut_warnings.h"
#include "work/tool_touch.h"
#include "work/work_build.h"
#include "work/work_draw.h"
#include "sl_surface_solid.h"
#include "drawing/view_postures.h"

namespace {

// A slot 30 long and 2 deep, then a pocket ringing a 10 x 20 centre path with a middle pass,
// 3 deep, with a 6 mm flat end mill: 2 (180 + 9 pi) + 3 (380 + 9 pi) = 1500 + 45 pi.
constexpr const char* kSmallCut = "G90 G17 G54 T1 M06\nG00 X10. Y8. Z5.\nG01 Z-2. F200.\nX40.\nG00 Z5.\n"
                                  "X20. Y20.\nG01 Z-3.\nX30.\nY40.\nX20.\nY20.\nX25. Y23.\nY37.\nG00 Z50.\nM30\n";
constexpr double kSmallCutVolume = 1500 + 45 * kPi;

class GridRun : public GridRunFixture {
protected:
    void run(const std::string& program)
    {
        ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
        treset_sw(0);
        contexec();
    }
    // The example job's 100 x 80 x 30 box as work 0, at pitch 0.2.
    void buildExampleBox()
    {
        tagWrkJigInterface r = boxRecord(0, 100, 80, 30);
        r.prec = 0.2;
        ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
        ASSERT_EQ(wrkBuildWorks(0, 1), 0);
    }
    // The feed optimisation on with the program's feeds as the default, F10 to F5000 in
    // steps of 1, the optimised program written with decimal points.
    static void optimiseProgramFeeds()
    {
        guiSetOptF(1);
        guiSetOptmsPeriodout(1);
        guiSetOptfsFs(2);
        guiSetOptfsMin(10.0);
        guiSetOptfsMax(5000.0);
        guiSetOptfsPitch(1.0);
    }
    std::vector<long> messageCodes()
    {
        std::vector<long> codes;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            codes.push_back(n->msg.code);
        return codes;
    }
};

TEST_F(GridRun, SmallProgramRemovesTheSweptVolume)
{
    loadTools("T1 FLAT 6 50 20 1\n");
    // edges on the cell lattice count whole: the grid removes a little more than the sweep
    const struct {
        double pitch, bound;
    } cases[] = {{0.2, 0.025}, {0.1, 0.013}};
    for (const auto& c : cases) {
        buildBox(c.pitch);
        const double before = gridVolume();
        run(kSmallCut);
        const double removed = before - gridVolume();
        std::printf("pitch %.1f: removed %.3f mm3, exact %.3f, error %+.2f %%\n", c.pitch, removed, kSmallCutVolume,
                    100 * (removed - kSmallCutVolume) / kSmallCutVolume);
        EXPECT_GT(removed, kSmallCutVolume * 0.995) << c.pitch;
        EXPECT_LT(removed, kSmallCutVolume * (1 + c.bound)) << c.pitch;
    }
}

// The feed optimisation takes each move's removed volume from the grid: of two slots cut at
// the same feed, the deeper keeps it and the one half as deep runs at about twice the feed
// (the feeds go as the removal per millimetre, d (6 L + 9 pi / 2) / L, the plunge having
// taken the start's half disc).
TEST_F(GridRun, TheFeedOptimisationReadsTheGridsRemovedVolume)
{
    loadTools("T1 FLAT 6 50 20 1\n");
    buildBox(0.2);
    optimiseProgramFeeds();
    const std::wstring program = writeFile("G90 G17 G54 T1 M06\nG00 X10. Y10. Z5.\nG01 Z-2. F200.\nX40.\nG00 Z5.\n"
                                           "X10. Y30.\nG01 Z-1.\nX41.\nG00 Z50.\nM30\n");
    ASSERT_EQ(prgOpenProgram(program.c_str()), 0);
    treset_sw(0);
    contexec();
    guiSetOptF(0);
    const std::string opt = readBytes(program + L".opt");
    auto feedOf = [&](const std::string& line) {
        const size_t at = opt.find("\n" + line + " F");
        return at == std::string::npos ? 0.0 : std::atof(opt.c_str() + at + line.size() + 3);
    };
    const double deep = feedOf("X40."), shallow = feedOf("X41.");
    ASSERT_EQ(deep, 200.0) << opt; // the tool's heaviest cut keeps the program's feed
    const double expected = (2 * (6 * 30 + 4.5 * kPi) / 30) / (1 * (6 * 31 + 4.5 * kPi) / 31);
    EXPECT_NEAR(shallow / deep, expected, 0.03 * expected) << opt;
}

// The segment distance on the grid: the second slot starts 60 mm out in the air. Measured in
// 10 mm segments its stretch through the stock keeps the feed of the first, full slot; as
// one move its rate is averaged over the air and it runs faster.
TEST_F(GridRun, TheSegmentDistanceMeasuresAStraightCutPieceByPiece)
{
    loadTools("T1 FLAT 6 50 20 1\n");
    optimiseProgramFeeds();
    const std::wstring program = writeFile("G90 G17 G54 T1 M06\nG00 X10. Y10. Z5.\nG01 Z-2. F200.\nX40.\nG00 Z5.\n"
                                           "X-60. Y30.\nG01 Z-2.\nX41.\nG00 Z50.\nM30\n");
    std::map<int, std::string> optimised;
    for (int distance : {10, 200}) {
        buildBox(0.2);
        guiSetOptfsDist(distance);
        ASSERT_EQ(prgOpenProgram(program.c_str()), 0);
        treset_sw(0);
        contexec();
        optimised[distance] = readBytes(program + L".opt");
    }
    guiSetOptF(0);
    auto feedOf = [&](int distance, const std::string& line) {
        const std::string& opt = optimised[distance];
        const size_t at = opt.find("\n" + line + " F");
        return at == std::string::npos ? 0.0 : std::atof(opt.c_str() + at + line.size() + 3);
    };
    EXPECT_NEAR(feedOf(10, "X41."), 200.0, 10.0) << optimised[10];
    EXPECT_GT(feedOf(200, "X41."), 400.0) << optimised[200];
    EXPECT_NEAR(feedOf(10, "X40."), 200.0, 10.0) << optimised[10];
}

// The tool-length optimisation: the cutting length must reach the deepest engagement, and the
// protrusion keep the holder (the default holder, 40 across) above the highest stock near
// the move. On the 50 x 50 x 10 box lowered by 5 where x < 25, a cut at Z-6 up to X15
// engages 1 mm, and the full-height stock from X25 stands 6 mm over the tip. A rapid at Z-4
// beside that stock passes 1 mm over the lowered part but leaves the holder 4 mm short of
// the full-height stock: with the stock collision check on the protrusion keeps the holder
// clear of it, without the check the rapids are not looked at.
TEST_F(GridRun, TheToolLengthOptimisationFindsTheLengthsTheCutNeeds)
{
    loadTools("T1 FLAT 6 50 20 1\n");
    const struct {
        const char* name;
        const char* moves;
        double edge, protrusion;
        bool check = false;
    } cases[] = {
        {"beside the step", "G00 X5. Y25. Z5.\nG01 Z-6. F200.\nX15.\n", 1, 6},
        {"air only: the last run's lengths are gone", "G00 X5. Y25. Z5.\nG01 X15. F200.\n", 0, 0},
        {"a rapid beside the step, checked", "G00 X5. Y25. Z5.\nG00 Z-4.\nX15.\n", 0, 4, true},
        {"a rapid beside the step, unchecked", "G00 X5. Y25. Z5.\nG00 Z-4.\nX15.\n", 0, 0, false},
    };
    guiSetOptT(1);
    const uint32_t switches = runOptions().simSwitches;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runOptions().simSwitches = c.check ? (switches | kSimStockCollisionCheck) : (switches & ~kSimStockCollisionCheck);
        buildBox(0.2);
        GridStock& g = grdModel();
        const auto lowered = static_cast<uint16_t>(grdHeight(g, g.maxz - 5));
        for (int32_t iy = 0; iy <= g.ny; ++iy)
            for (int32_t ix = 0; ix < grdCellX(g, g.originX + 25); ++ix)
                g.cells[static_cast<size_t>(iy) * g.rowLength + ix].height = lowered;
        run(std::string("G90 G17 G54 T1 M06\n") + c.moves + "G00 Z50.\nM30\n");
        const tagToolList* tool = toolGetCurrentToolList(0);
        ASSERT_NE(tool, nullptr);
        const double unit = 1 / g.hs;
        EXPECT_NEAR(tool->edgeAllowance, c.edge, unit);
        EXPECT_NEAR(tool->toolAllowance, c.protrusion, unit);
    }
    runOptions().simSwitches = switches;
    guiSetOptT(0);
}

TEST_F(GridRun, RoundedAndTaperedToolsCutThroughTheRun)
{
    // a straight groove through the box along X at a Y between lattice rows, and an arc; a
    // cone of 10 degrees over a flat tip of radius 3 cuts a trapezoid, a T-slot cutter with
    // corners of 1 cuts as a bull nose of radius 5 with that corner
    struct Case {
        const char* name;
        const char* tools;
        double crossSection;
    };
    const Case cases[] = {
        {"ball 6, 3 deep", "T1 BALL 6 50 20 1\n", kPi * 9 / 2},
        {"bull nose 6 k1, 3 deep", "T1 BULLNOSE 6 50 20 1 1\n", 18 - 2 * (1 - kPi / 4)},
        {"tapered 6, 10 degrees", "T1 TAPERED 6 50 20 0 10 15 1\n", 3 * (6 + 3 * std::tan(10 * kPi / 180))},
        {"T-slot 10, corner 1", "T1 TSLOT 10 50 4 6 1 1\n", 30 - 2 * (1 - kPi / 4)},
    };
    for (const Case& c : cases) {
        loadTools(c.tools);
        buildBox(0.2);
        const double before = gridVolume();
        run("G90 G17 G54 T1 M06\nG00 X-10. Y25.1 Z5.\nG01 Z-3. F500.\nX60.\nG00 Z50.\nM30\n");
        const double exact = c.crossSection * 50.2, removed = before - gridVolume();
        std::printf("%s: removed %.3f mm3, exact %.3f, error %+.3f %%\n", c.name, removed, exact,
                    100 * (removed - exact) / exact);
        EXPECT_NEAR(removed, exact, exact * 0.005) << c.name;
    }
    // a half circle of radius 15 with a ball: the groove's length is the arc's
    loadTools("T1 BALL 6 50 20 1\n");
    buildBox(0.1);
    const double before = gridVolume();
    run("G90 G17 G54 T1 M06\nG00 X10. Y25. Z5.\nG01 Z-3. F500.\nG02 X40. Y25. R15.\nG00 Z50.\nM30\n");
    // the groove along the arc plus the two quarter-sphere ends
    const double exact = kPi * 9 / 2 * kPi * 15 + 2.0 / 3.0 * kPi * 27;
    EXPECT_NEAR(before - gridVolume(), exact, exact * 0.01);
}

TEST_F(GridRun, AirMovesAndRapidsLeaveTheStock)
{
    loadTools("T1 FLAT 6 50 20 1\n");
    buildBox(0.5);
    const double before = gridVolume();
    run("G90 G17 G54 T1 M06\nG00 X-10. Y25. Z5.\nG01 X60. F500.\nG00 Z50.\nM30\n");
    EXPECT_EQ(gridVolume(), before);
}

} // namespace

namespace {

std::string exampleFile(const char* name)
{
    std::FILE* f = std::fopen((std::string(TX_TEST_DATA_DIR) + "/../../examples/" + name).c_str(), "rb");
    std::string bytes;
    if (!f)
        return bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

TEST_F(GridRun, ExampleJobRunsWithoutErrors)
{
    ASSERT_EQ(guiFileOpenMch(writeFile(exampleFile("job.mch"), L"mch-").c_str()), 0);
    loadTools(exampleFile("job.tol"));
    ASSERT_NO_FATAL_FAILURE(buildExampleBox());
    const double before = gridVolume();
    const size_t seen = messageCodes().size();
    run(exampleFile("job.nc"));
    const std::vector<long> codes = messageCodes();
    std::vector<long> warnings;
    for (size_t i = seen; i < codes.size(); ++i)
        if (codes[i] < 0)
            warnings.push_back(codes[i]);
    // the job has no M03 and no M08 on purpose: its first cut says both, once, and the drill's
    // first cut after its tool change the coolant again
    EXPECT_EQ(warnings, (std::vector<long>{-6000, -6001, -6000}));
    // the hand value of the job's removed volume; the grid's lattice adds a little
    EXPECT_NEAR(before - gridVolume(), 16258.7, 16258.7 * 0.01);
}

} // namespace

namespace {

TEST_F(GridRun, BatchBoxMaterialBuildsTheGrid)
{
    ASSERT_EQ(guiFileOpenMch(writeFile(exampleFile("job.mch"), L"mch-").c_str()), 0);
    const size_t seen = messageCodes().size();
    EXPECT_EQ(guiBatchSetLoadBoxMaterial(0, 100, 80, 30, 0, {}, 0, {}), 0);
    const std::vector<long> codes = messageCodes();
    for (size_t i = seen; i < codes.size(); ++i)
        EXPECT_GE(codes[i], 0) << "message " << i;
    EXPECT_EQ(grdModel().mode, kGridMode3Axis);
}

// The batch's box turned a quarter about Z lies over X -80 to 0: a D10 slot 2 deep along Y
// at X-40 crosses its 100 mm and takes 10 x 100 x 2.
TEST_F(GridRun, BatchBoxMaterialTakesItsTurn)
{
    loadTools("T1 FLAT 10 60 25 1\n");
    ASSERT_EQ(guiBatchSetLoadBoxMaterial(0, 100, 80, 30, 1, {0, 0, 0}, 1, {0, 0, 90}), 0);
    const double before = gridVolume();
    run("G90 G17 G54 T1 M06\nS3000 M03 M08\nG00 X-40. Y-10. Z40.\nG01 Z28. F300.\nY110. F600.\nG00 Z40.\nM30\n");
    EXPECT_NEAR(before - gridVolume(), 2000, 2000 * 0.015);
}

} // namespace

namespace {

TEST_F(GridRun, CutStockExportsAsAClosedStl)
{
    loadTools("T1 FLAT 6 50 20 1\n");
    buildBox(0.2);
    run(kSmallCut);
    const std::wstring path = tempFolder_ + L"cut.stl";
    files_.push_back(path);
    ASSERT_EQ(guiFileSaveWrkToStl(0, path.c_str()), 0);
    GridMeasures m;
    ASSERT_TRUE(wrkGridVolume3(&m));
    const StlMeshReport report = stlMeshCheck(path);
    EXPECT_EQ(report.openEdges, 0);
    EXPECT_EQ(report.overusedEdges, 0);
    EXPECT_NEAR(report.volume, m.volume, m.volume * 0.001);
}

} // namespace

namespace {

// The outline the machine model draws and checks for the work follows the cut grid: at pitch
// 1 every cell is a top quad, with walls along the four borders, the pocket floor among them.
TEST_F(GridRun, TheOutlineOfTheWorkFollowsTheCutGrid)
{
    loadTools("T1 FLAT 6 50 20 1\n");
    buildBox(1.0);
    run(kSmallCut);
    postures view;
    wrkUpdateStockPolygons(&view);
    const tagSLpolygon4* outline = wrkStockPolygon(0);
    ASSERT_NE(outline, nullptr);
    const GridStock& g = grdModel();
    EXPECT_EQ(outline->count, g.cellCount + 4 * g.rowLength);
    bool floor = false, top = false;
    for (int32_t q = 0; q < outline->count; ++q)
        for (const auto& c : outline->quads[q].corners) {
            floor = floor || std::fabs(c[2] - (g.maxz - 3)) < 0.01;
            top = top || std::fabs(c[2] - g.maxz) < 0.01;
        }
    EXPECT_TRUE(floor && top);
    wrkFreeStockPolygons(0);
    EXPECT_EQ(wrkStockPolygon(0), nullptr);
    wrkUpdateStockPolygons(&view);
    EXPECT_NE(wrkStockPolygon(0), nullptr);
    grdFreeModel();
    wrkUpdateStockPolygons(&view);
    EXPECT_EQ(wrkStockPolygon(0), nullptr) << "no grid, no outline";
}

TEST_F(GridRun, DrillMovedSidewaysIsReportedEvenAboveTheStock)
{
    loadTools("T1 DRILL 8 60 2.4 4\n");
    const struct {
        const char* name;
        const char* moves;
        long code;
    } cases[] = {
        {"above the stock", "G00 X-10. Y25. Z5.\nG01 X60. F500.\nX70.\n", kMsgSidewaysDrillAir},
        {"in the stock", "G00 X25. Y25. Z5.\nG01 Z-3. F500.\nX30.\nX35.\n", kMsgSidewaysDrillCut},
    };
    for (const auto& c : cases) {
        buildBox(0.5);
        const size_t seen = messageCodes().size();
        run(std::string("G90 G17 G54 T1 M06\n") + c.moves + "G00 Z50.\nM30\n");
        const std::vector<long> codes = messageCodes();
        int reports = 0;
        for (size_t i = seen; i < codes.size(); ++i)
            reports += codes[i] == kMsgSidewaysDrillAir || codes[i] == kMsgSidewaysDrillCut;
        EXPECT_GE(reports, 1) << c.name;
        EXPECT_NE(std::find(codes.begin() + static_cast<long>(seen), codes.end(), c.code), codes.end()) << c.name;
    }
    // a drilled hole: a cylinder of 3 - 2.4 deep under a cone of 2.4
    buildBox(0.2);
    const double before = gridVolume();
    run("G90 G17 G54 T1 M06\nG00 X25. Y25. Z5.\nG01 Z-3. F500.\nG00 Z50.\nM30\n");
    const double hole = kPi * 16 * (3 - 2.4) + kPi * 16 * 2.4 / 3;
    EXPECT_NEAR(before - gridVolume(), hole, hole * 0.05);
}

} // namespace

namespace {

// The grid has no outline for a face mill or a chamfer tool, tipped or not, nor for a ball
// or flat taper, whose tool line gives no taper, nor for a user-defined tool whose outline
// has no point it can read or takes more levels than a tool may: every move of one is
// refused, the stock keeps all its material, and the run says so once for the tool (the
// facing program has three passes), naming it and why.
TEST_F(GridRun, ToolsWithoutAnOutlineAreRefusedInWords)
{
    ASSERT_EQ(guiFileOpenMch(writeFile(exampleFile("job.mch"), L"mch-").c_str()), 0);
    const auto pass = [](int tool) {
        return "T" + std::to_string(tool) + " M06\nS3000 M03 M08\nG00 X-15. Y40.1 Z35.\nG01 Z27. F500\nX115.\nG00 Z50.\nM30\n";
    };
    const std::wstring noOutline = L": the height grid has no outline to cut with it";
    const struct {
        const char* name;
        std::string tools, program;
        std::wstring why;
    } cases[] = {
        {"face mill", exampleFile("facemill.tol"), exampleFile("facemill.nc"), L"T7 is a face mill" + noOutline},
        {"tipped chamfer", "T1 CHAMFER 20 50 45 4 1\n", pass(1), L"T1 is a chamfer tool" + noOutline},
        {"chamfer without a tip", "T1 CHAMFER 20 50 45 0 1\n", pass(1), L"T1 is a chamfer tool" + noOutline},
        {"flat taper", "T1 FLATTAPER 10 50 20 1\n", pass(1), L"T1 is a tapered flat end mill" + noOutline},
        {"ball taper", "T1 BALLTAPER 10 50 20 1\n", pass(1), L"T1 is a tapered ball end mill" + noOutline},
        {"user-defined outline without a point", kUserToolsWithoutGridLevels, pass(5),
         L"T5 is a user-defined tool whose outline gives the height grid no point to cut with"},
        {"user-defined outline of 50 levels", kUserToolsWithoutGridLevels, pass(6),
         L"T6 is a user-defined tool whose outline takes more than 47 levels (an arc takes at least 5), too fine "
         L"for the height grid to cut with"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadTools(c.tools);
        ASSERT_NO_FATAL_FAILURE(buildExampleBox());
        const double before = gridVolume();
        const size_t seen = messageCodes().size();
        run(c.program);
        EXPECT_EQ(gridVolume(), before);
        std::vector<std::wstring> refusals;
        size_t i = 0;
        for (MessageNode* n = msgList()->first; n; n = n->next, ++i)
            if (i >= seen && n->msg.code < 0)
                refusals.push_back(std::to_wstring(n->msg.code) + L" " + n->msg.detail);
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_EQ(refusals[0], std::to_wstring(kMsgNoCuttingTool) + L" " + c.why + L", so its moves remove no material");
    }
}

// The tool change builds the grid tool mask of the new tool, and a skip move asks the grid
// where the tool first meets the stock: it stops with the tool's side on the box's face.
TEST_F(GridRun, TheToolChangeMasksTheToolAndASkipMoveStopsAtTheStock)
{
    // a controller whose G31 is the skip move
    const std::string mch = std::string(TX_TEST_DATA_DIR) + "/siemens_840d.mch";
    ASSERT_EQ(guiFileOpenMch(platFromUtf8(mch).c_str()), 0);
    engState().ncEngineModeFlags = (engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock)) | kModeGrid3Axis;
    wrkSelectStockEngine();
    loadTools("T1 FLAT 10 50 20 1\nT2 FLAT 4 50 20 1\n");
    buildBox(0.5);
    const struct {
        const char* program;
        int32_t maskRadius;
        double skipX, skipZ;
    } cases[] = {
        {"T1 M06\nG90 G00 X-50. Y25. Z-5.\nG31 X50.\nM30\n", 10, -5.0, -5.0},
        {"T2 M06\nG90 G00 X-50. Y25. Z-5.\nG31 X50.\nM30\n", 4, -2.0, -5.0},
        // over the top: no touch, the move runs to its end
        {"T1 M06\nG90 G00 X-50. Y25. Z5.\nG31 X50.\nM30\n", 10, 50.0, 5.0},
        // a plunge stops on the top; inclined, the side meets the face
        {"T1 M06\nG90 G00 X25. Y25. Z20.\nG31 Z-5.\nM30\n", 10, 25.0, 0.0},
        {"T1 M06\nG90 G00 X-50. Y25. Z-5.\nG31 X50. Z-9.\nM30\n", 10, -5.0, -6.8},
    };
    for (const auto& c : cases) {
        run(c.program);
        const ToolMask& m = gridToolMask();
        EXPECT_EQ(m.valid, 1) << c.program;
        EXPECT_EQ(m.radius, c.maskRadius) << c.program;
        EXPECT_EQ(m.width, 2 * c.maskRadius + 3) << c.program;
        EXPECT_EQ(m.cutMode, kMaskCutModeSetUp);
        EXPECT_TRUE(ncSkipPosition().stored) << c.program;
        EXPECT_NEAR(ncSkipPosition().program.x, c.skipX, 0.5) << c.program;
        EXPECT_NEAR(ncSkipPosition().program.z, c.skipZ, 0.5) << c.program;
    }
    // a stock built again at another pitch under the mounted tool: its mask follows the grid
    buildBox(0.25);
    double fraction = 0;
    EXPECT_TRUE(wrkToolTouchWorks({-50, 25, -5}, {50, 25, -5}, &fraction));
    EXPECT_EQ(gridToolMask().radius, 20);
    EXPECT_NEAR(fraction, 0.45, 0.003);
}

} // namespace

namespace {

// A slot 3 deep from X10 to X40 at Y25 with a 10 mm flat end mill on the 0.5 mm grid: the
// tool's rim leaves the shade of the wall it cut in the marks of the cells it reached, the
// corner word of the mask's outer ring where it faces that wall (ten cells from the axis):
// along both flanks and around the plunge and the end. A deeper pass beside it cuts
// through the one flank's marks and leaves its own. With the stock collision check on, a
// tool whose cutting length (2 mm) is short of the slot's depth marks the plunge's ring in
// the contact colour.
TEST_F(GridRun, TheToolsRimMarksTheCellsOfTheWallsItCut)
{
    constexpr const char* kSlot = "M06\nG90 G00 X10. Y25. Z5.\nG01 Z-3. F300.\nX40. F600.\nG00 Z5.\nX40. Y25.\n";
    constexpr const char* kDeeperPass = "G01 Y28. Z-4.\nX10.\nG00 Z5.\n";
    constexpr int32_t kNoMark = 99;
    loadTools("T1 FLAT 10 50 20 1\nT2 FLAT 10 50 2 1\n");
    const struct {
        const char* name;
        const char* passes;
        double x, y;
        int32_t maskX, maskY; // the outer ring's cell whose word the mark is, or none
        const char* tool = "T1";
        bool contact = false;
    } cases[] = {
        {"the +Y flank", "", 25, 30, 0, 10},
        {"the -Y flank", "", 25, 20, 0, -10},
        {"the end's front", "", 45, 25, 10, 0},
        {"the plunge's back", "", 5, 25, -10, 0},
        {"the floor within the rim", "", 25, 25, kNoMark, 0},
        {"the stock beside the slot", "", 25, 31, kNoMark, 0},
        {"a deeper pass cuts through the flank", kDeeperPass, 25, 30, kNoMark, 0},
        {"and marks its own", kDeeperPass, 25, 33, 0, 10},
        {"the shank met the stock at the plunge", "", 5, 25, -10, 0, "T2", true},
        // a pass on to a metre off the grid: its walk ends where the tool leaves its reach
        {"a pass running off the grid", "G01 Y15. Z-3.\nX-1000.\n", 25, 10, 0, -10},
    };
    const uint32_t switches = runOptions().simSwitches;
    for (const auto& c : cases) {
        runOptions().simSwitches = c.contact ? (switches | kSimStockCollisionCheck) : (switches & ~kSimStockCollisionCheck);
        buildBox(0.5);
        run(std::string(c.tool) + kSlot + c.passes + "M30\n");
        const GridStock& g = grdModel();
        const ToolMask& m = gridToolMask();
        ASSERT_EQ(m.radius, 10);
        const GridCell3& cell = g.cells[static_cast<size_t>(grdCellX(g, c.x) + grdCellY(g, c.y) * g.rowLength)];
        if (c.maskX == kNoMark) {
            EXPECT_EQ(cell.mark, 0) << c.name;
            continue;
        }
        const uint16_t word = m.at(c.maskX, c.maskY).cornerShade;
        EXPECT_EQ(word & 0xFF00, m.shadeBase) << c.name << ": the tool's colour";
        EXPECT_EQ(cell.mark, c.contact ? (word & 0x1F) | kGridCollisionColour : word) << c.name;
    }
    runOptions().simSwitches = switches;
}

} // namespace

namespace {

// A steep ramp of a 10 mm flat end mill on the 0.5 mm grid from X10 Z0 down to X12 Z-3 at
// Y25 (ten cells of radius). After the plunge before it, the floor cells the tool's corner
// left on its trailing half (from its left flank round the back, 90 to 285 degrees) take the
// shades of the ring faces the ramp swept; the steep descent leaves no corner ring of the end
// stamp, so the leading half stays unmarked, and so does the whole ring when the ramp follows
// a level move. The cell at the back (180 degrees) is where the face from 180 to 195 degrees
// begins: the plane through (-5, 0, 0), (5 cos 195, 5 sin 195, 0) and that point moved by the
// ramp (2, 0, -3) has the unit normal (0.8271, 0.1089, 0.5514).
TEST_F(GridRun, ASlopedMoveAfterAnotherShadesTheRowBehindItsEnd)
{
    loadTools("T1 FLAT 10 50 20 1\n");
    const int32_t kNone = -1, kBack = -2;
    const struct {
        const char* name;
        const char* lead;
        int32_t dx, dy; // cell offset from the end's axis cell
        int32_t expected;
    } cases[] = {
        {"the back, after a plunge", "G01 Z0. F300.\n", -10, 0, kBack},
        {"the back corner on the diagonal", "G01 Z0. F300.\n", -7, -7, kBack},
        {"the front half", "G01 Z0. F300.\n", 10, 0, kNone},
        {"the front half's diagonal", "G01 Z0. F300.\n", 7, -7, kNone},
        {"the back, after a level move", "G00 Z0.\nG01 X10.5 F300.\n", -10, 0, kNone},
    };
    for (const auto& c : cases) {
        buildBox(0.5);
        run(std::string("T1 M06\nG90 G00 X10. Y25. Z5.\n") + c.lead + "X12. Z-3.\nG00 Z5.\nM30\n");
        const GridStock& g = grdModel();
        const ToolMask& m = gridToolMask();
        ASSERT_EQ(m.radius, 10);
        const GridCell3& cell = g.cells[static_cast<size_t>(24 + c.dx + (50 + c.dy) * g.rowLength)];
        if (c.expected == kNone) {
            EXPECT_EQ(cell.mark, 0) << c.name;
            continue;
        }
        EXPECT_EQ(cell.mark & 0xFF00, m.shadeBase) << c.name << ": the tool's colour";
        if (c.dy == 0)
            EXPECT_EQ(cell.mark, m.shadeBase + shadeFromNormal(0.8271, 0.1089, 0.5514)) << c.name;
    }
}

} // namespace
