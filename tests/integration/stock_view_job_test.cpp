// What the user does with the cut stock shown in a view of the example job: points picked
// on it found again by a run in feature mode (the first move that cut each, with its
// block), a part cut free from a plate picked and removed as scrap in the work edit, and
// the coarse outline of the stock that the machine model gets with each drawing.
#include "engine/view/view_fixture.h"

#include <cmath>

#include "glview/bass_view.h"
#include "gui_messages.h"
#include "core/program_text.h"
#include "gui_pick.h"
#include "gui_view.h"
#include "gui_vm.h"
#include "gui_work.h"
#include "motion/motion_state.h"
#include "motion/vm_link.h"
#include "sl_bass.h"
#include "sl_bass_pick.h"
#include "sl_bass_pool.h"
#include "sl_surface_solid.h"
#include "sl_view_bass.h"
#include "tilestock/bass_record.h"
#include "view/pick_list.h"
#include "view/view_measure.h"
#include "drawing/view_postures.h"
#include "vml_machine.h"
#include "txl_toolshape.h"
#include "tools/current_tool.h"
#include "tilestock/tile_feature_pick.h"
#include "tilestock/tile_stock.h"
#include "view/view_preview.h"
#include "work/work_draw.h"
#include "work/work_edit.h"

namespace {

constexpr long kPlainPickTool = 0x10000;
constexpr long kTwoPointPickTool = 0x40000;

struct PickedFeature {
    txpos at;                   // where the user picks
    txpos moveStart, moveEnd;   // the first move of the program that cuts it
    const wchar_t* block;
};

// A view from above of the stock as a program cut it.
class StockView : public ViewJobTest {
protected:
    void SetUp() override
    {
        ViewJobTest::SetUp();
        if (IsSkipped())
            return;
        view_ = openView();
        ASSERT_EQ(view_, 0);
        ASSERT_EQ(guiSetPlaneTxView(view_, 0), 0);
    }
    void TearDown() override
    {
        tileClearFeaturePicks();
        ViewJobTest::TearDown();
    }
    void cut(const std::wstring& program)
    {
        ASSERT_EQ(jobRun(program), 0);
        ASSERT_EQ(guiDrawTxView(view_), 0);
    }
    // A 100 x 80 x 10 plate slotted through by the D10 end mill along Y at X25: the 20 wide
    // strip left of the slot is cut free.
    void slotPlate()
    {
        ExampleJob plate;
        plate.stockZ = 10;
        ASSERT_EQ(jobBuildStock(plate, jobTestFineness()), 0);
        const std::wstring slot = scratch_.file(L"slot.nc");
        writeBytes(slot, "T1 M06\nG00 X25. Y-10.\nG00 Z-1.\nG01 Y90. F600.\nG00 Z40.\nM30\n");
        cut(slot);
    }
    // Picks the stock at the world point as the view shows it, with the plain pick tool and
    // the pick's action (none by default): the result of the pick. The pick pass draws: the
    // view's context is current, as in the window the user clicks.
    long pick(const txpos& world, long action = 0) { return pickWith(world, kPlainPickTool | action); }
    // The same with the pick flags as the window gives them.
    long pickWith(const txpos& world, long flags)
    {
        const std::array<int, 2> at = shownAt(view_, world);
        EXPECT_TRUE(surface_->MakeCurrent());
        const long picked = guiPickTxView(view_, flags, at[0], at[1]);
        surface_->Done();
        return picked;
    }
    // A feature pick that hits the stock: the number of picked features then.
    long pickFeature(const txpos& world)
    {
        EXPECT_EQ(pick(world, kViewPickFeature), 1) << world.x << " " << world.y;
        return static_cast<long>(tilePickList().size());
    }
    long view_ = -1;
};

class FeaturePickJob : public StockView {
protected:
    void SetUp() override
    {
        StockView::SetUp();
        if (!IsSkipped())
            cut(jobExampleFiles().nc);
    }
};

void expectNear(const txpos& a, const txpos& b, double tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(FeaturePickJob, ARunInFeatureModeFindsTheMovesThatCutThePickedPoints)
{
    const PickedFeature features[] = {
        {{52, 40, 24}, {40, 40, 24}, {60, 40, 24}, L"G01 X60. F600."}, // pocket floor: the first clearing move
        {{20, 10, 29}, {110, 8, 29}, {-10, 8, 29}, L"G01 X-10."},      // faced top: the second facing pass
    };
    for (size_t k = 0; k < std::size(features); ++k)
        ASSERT_EQ(pickFeature(features[k].at), static_cast<long>(k + 1));
    const double cut = jobStockVolume();

    ASSERT_EQ(guiSetFeaturePickMode(1), 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    ASSERT_EQ(guiSetFeaturePickMode(0), 0);
    EXPECT_EQ(jobStockVolume(), cut) << "a search cuts nothing";
    EXPECT_TRUE(tileAllFeaturesReached());

    const std::vector<WrkPickEntry>& list = tilePickList();
    ASSERT_EQ(list.size(), std::size(features));
    const double tile = slGetBassTileSize(wrkTileBassOf(0));
    for (size_t k = 0; k < list.size(); ++k) {
        const WrkPickEntry& e = list[k];
        const PickedFeature& f = features[k];
        ASSERT_TRUE(e.isHit && e.hit) << k;
        EXPECT_EQ(e.hit->blockText, f.block) << k;
        expectNear(e.hit->moveStart, f.moveStart, 1e-6, "move start");
        expectNear(e.hit->moveEnd, f.moveEnd, 1e-6, "move end");
        expectNear(e.position, f.at, 2 * tile, "picked point");
        EXPECT_EQ(e.hit->toolNumber, 1);
        EXPECT_DOUBLE_EQ(e.hit->diameter, 10);
        EXPECT_NEAR(e.hit->distance, 0, 0.05) << "the point lies at the tool's tip";
        EXPECT_EQ(e.hit->segment.index, 0) << "the tip's face";
        EXPECT_EQ(e.hit->segment.kind, 0);
    }
}

// Without the feature mode a run cuts again and finds nothing; a pick off the stock or
// without the feature action adds no feature.
TEST_F(FeaturePickJob, PicksWaitForTheFeatureModeAndMissesAreNoFeatures)
{
    ASSERT_EQ(pickFeature({52, 40, 24}), 1);
    EXPECT_EQ(pick({-20, 40, 24}, kViewPickFeature), 0) << "beside the stock";
    EXPECT_EQ(pick({20, 10, 29}), 1) << "a plain pick";
    ASSERT_EQ(tilePickList().size(), 1u);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    ASSERT_EQ(tilePickList().size(), 1u);
    EXPECT_FALSE(tilePickList()[0].isHit);
    EXPECT_FALSE(tileAllFeaturesReached());
    EXPECT_EQ(tileAddFeaturePick(5), -1) << "a work without a stock";
    EXPECT_EQ(tilePickList().size(), 1u);
}

// On the example's cut stock the detail build finds the pocket floor's first clearing move
// and reports none of the run's messages again. A picked feature the replay found on the
// way keeps that hit through a later feature search (the stock reports a pick only once).
TEST_F(FeaturePickJob, TheDetailBuildOnTheExamplesStockKeepsTheRunsMessages)
{
    ASSERT_EQ(guiInitPickTxView(0x10004), 0);
    ASSERT_EQ(pick({52, 40, 24}), 1);
    ASSERT_EQ(pickFeature({20, 10, 29}), 1);
    const long messages = guiGetMessageTotalCount();
    EXPECT_EQ(guiBuildPickDetail(), 2);
    EXPECT_EQ(guiGetMessageTotalCount(), messages) << "the replay reports nothing again";
    int16_t f[6] = {};
    int32_t n[3] = {};
    double e[11] = {};
    txpos q[8] = {};
    ASSERT_EQ(guiGetPickDetail(0, nullptr, f, n, e, q), 0);
    expectNear(q[6], {40, 40, 24}, 1e-6, "move start");
    expectNear(q[7], {60, 40, 24}, 1e-6, "move end");
    EXPECT_DOUBLE_EQ(e[1], 600);
    ASSERT_EQ(guiGetPickDetail(1, nullptr, f, n, e, q), 0);
    expectNear(q[6], {110, 8, 29}, 1e-6, "the faced top's move");

    ASSERT_EQ(guiSetFeaturePickMode(1), 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    ASSERT_EQ(guiSetFeaturePickMode(0), 0);
    ASSERT_EQ(tilePickList().size(), 1u);
    ASSERT_TRUE(tilePickList()[0].hit);
    EXPECT_EQ(tilePickList()[0].hit->blockText, L"G01 X-10.");
}

// A click on the pocket floor gives the measuring tools the floor's height and an upward
// normal.
// A click on the pocket floor at (52, 40): the hit of work 0 within two tiles and a Z step.
const ViewPickPoint& expectPocketFloorHit(long picked)
{
    EXPECT_EQ(picked, 1);
    const ViewPickPoint& hit = viewLastPick();
    EXPECT_TRUE(hit.valid);
    EXPECT_EQ(hit.work, 0);
    const double tile = slGetBassTileSize(wrkTileBassOf(0));
    EXPECT_NEAR(hit.point.z, 24, wrkTileBassOf(0)->pTiles->dZStep);
    EXPECT_NEAR(hit.point.x, 52, 2 * tile);
    EXPECT_NEAR(hit.point.y, 40, 2 * tile);
    return hit;
}

TEST_F(FeaturePickJob, AClickOnThePocketFloorGivesItsPointAndNormal)
{
    const ViewPickPoint& hit = expectPocketFloorHit(pick({52, 40, 24}));
    EXPECT_EQ(hit.normal.x, 0);
    EXPECT_EQ(hit.normal.y, 0);
    EXPECT_NEAR(hit.normal.z, 1, 1e-9);
}

// On the coarsest stock a tile spans pixels: the view draws it in tile mode, sweeping whole
// tiles, and a click on the pocket floor is found by the same sweep.
TEST_F(StockView, OnTheCoarsestStockTheViewSweepsTilesAndAClickFindsThePocketFloor)
{
    ASSERT_EQ(jobBuildStock(job_, jobCoarsestFineness()), 0);
    cut(jobExampleFiles().nc);
    ASSERT_EQ(viewSlot(view_)->view->bassShowMode, static_cast<uint32_t>(kBassTileMode));
    expectPocketFloorHit(pick({52, 40, 24}));
}

// The detail build traces points picked on the tile stock's slot floors to the moves that
// cut them, with the tool, feed and speed of each; no move left the uncut top. The build's
// replay cuts nothing and leaves the run's figures as the run made them.
TEST_F(StockView, ThePickDetailNamesTheMoveAndTheToolThatCutEachPickedPoint)
{
    const std::wstring slots = scratch_.file(L"slots.nc");
    writeBytes(slots, "G90 G54\nT1 M06\nS1000 M03\nG00 X20. Y40. Z35.\nG01 Z25. F500.\nX80.\n"
                      "G00 Z35.\nX30. Y60.\nG01 Z27.\nY75.\nG00 Z50.\nM30\n");
    cut(slots);
    ASSERT_EQ(guiInitPickTxView(0x10004), 0);
    struct Case {
        txpos shown;
        bool cut;
        txpos start, end; // of the move that must be found
        const wchar_t* block; // and its block, where the program pane shows it
    } cases[] = {
        {{60, 40, 25}, true, {20, 40, 25}, {80, 40, 25}, L"X80."},
        {{30, 68, 27}, true, {30, 60, 27}, {30, 75, 27}, L"Y75."},
        {{90, 10, 30}, false, {}, {}, nullptr},
    };
    for (const Case& c : cases)
        ASSERT_EQ(pick(c.shown), 1) << c.shown.x << " " << c.shown.y;
    int32_t count = 0;
    ASSERT_EQ(guiGetPickInfo(nullptr, &count), 0);
    ASSERT_EQ(count, 3);
    const double volume = jobStockVolume();
    const RunTotals totals = motRunTotals();
    EXPECT_EQ(guiBuildPickDetail(), 2);
    EXPECT_EQ(jobStockVolume(), volume) << "the replay cuts nothing";
    EXPECT_EQ(motRunTotals().cutTime, totals.cutTime) << "nor adds to the run's figures";
    EXPECT_EQ(motRunTotals().cutLength, totals.cutLength);
    EXPECT_EQ(motRunTotals().rapidLength, totals.rapidLength);
    EXPECT_TRUE(tilePickList().empty()) << "the detail's picks are no picked features";
    const double tile = slGetBassTileSize(wrkTileBassOf(0));
    for (long i = 0; i < count; ++i) {
        const Case& c = cases[i];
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
        EXPECT_EQ(n[2], 0) << "a straight move";
        EXPECT_DOUBLE_EQ(e[1], 500);
        EXPECT_DOUBLE_EQ(e[2], 1000);
        EXPECT_DOUBLE_EQ(e[0], 0.5) << "feed per revolution";
        EXPECT_DOUBLE_EQ(e[3], 5) << "the D10's radius";
        expectNear(q[6], c.start, 1e-6, "move start");
        expectNear(q[7], c.end, 1e-6, "move end");
        expectNear(q[2], c.shown, 2 * tile, "picked point");
        EXPECT_EQ(f[1], 1) << "the tool's axis stands normal to a level move";
        EXPECT_NEAR(q[0].z, c.shown.z, 1e-6) << "the tip on the move, at the floor";
        EXPECT_LE(e[5], 2 * tile) << "the point lies on the tool's path";
    }
    EXPECT_EQ(guiBuildPickDetail(), 2) << "built once";
    EXPECT_EQ(jobStockVolume(), volume);
    ASSERT_EQ(jobRun(slots), 0);
    ASSERT_EQ(guiGetPickInfo(nullptr, &count), 0);
    EXPECT_EQ(count, 0) << "a new run's moves are other moves";
    EXPECT_EQ(guiTermPickTxView(), 0);
}

// The profile segment of a feature hit on the D6 ball end mill the groove program mounts:
// the ball's arc from the tip to its equator; heights past the profile and unmeasured ones.
TEST_F(StockView, AFeatureHitNamesTheToolProfileSegmentAtItsHeight)
{
    const std::wstring groove = scratch_.file(L"groove.nc");
    writeBytes(groove, "T2 M06\nG00 X-10. Y40.\nG00 Z7.\nG01 X110. F600.\nG00 Z40.\nM30\n");
    cut(groove);
    const tagToolList* ball = toolCurrentTool();
    ASSERT_TRUE(ball && ball->millShape);
    const tagToolShape* shape = ball->millShape;
    ASSERT_EQ(shape->outlinecount, 1) << "the ball's arc from the tip to its equator";
    struct Height {
        double height;
        int32_t index, kind;
        double radius;
    };
    const Height heights[] = {
        {0, 0, 1, 3}, {0.764, 0, 1, 3}, {3 + 5e-5, 0, 1, 3}, // on the arc, up to its end
        {3.1, 1, 0, 0},                                    // above the profile: the next index
        {-1, 0, 0, 0},                                     // not measured
    };
    for (const Height& h : heights) {
        const WrkToolSegment s = tileToolSegmentAt(shape, h.height);
        EXPECT_EQ(s.index, h.index) << h.height;
        EXPECT_EQ(s.kind, h.kind) << h.height;
        EXPECT_DOUBLE_EQ(s.radius, h.radius) << h.height;
    }
    EXPECT_EQ(tileToolSegmentAt(nullptr, 1).index, 0);
}

// Loose scrap only where a cut parts the plate: an uncut plate and one with a slot half
// through are one body each; the slot through the plate cuts its strip loose.
TEST_F(StockView, OnlyACutThatPartsThePlateLeavesLooseScrap)
{
    const struct {
        const char* what;
        const char* program; // none: the plate as built
        bool loose;
    } plates[] = {
        {"uncut", nullptr, false},
        {"slotted half through", "T1 M06\nG00 X25. Y-10.\nG00 Z5.\nG01 Y90. F600.\nG00 Z40.\nM30\n", false},
        {"slotted through", "T1 M06\nG00 X25. Y-10.\nG00 Z-1.\nG01 Y90. F600.\nG00 Z40.\nM30\n", true},
    };
    for (const auto& p : plates) {
        ExampleJob plate;
        plate.stockZ = 10;
        ASSERT_EQ(jobBuildStock(plate, jobTestFineness()), 0) << p.what;
        if (p.program) {
            const std::wstring program = scratch_.file(L"plate.nc");
            writeBytes(program, p.program);
            cut(program);
        }
        EXPECT_EQ(guiIsValidWorkEditScrap(0), p.loose) << p.what;
    }
}

// A 100 × 80 × 10 plate slotted through by the D10 end mill along Y at X25, in the work
// edit: a pick with an erase removes, in turn, nothing beside the plate or outside an edit,
// the bars of the picked tile (a column through the plate), and the 20 wide strip the slot
// cut free as scrap.
TEST_F(StockView, PicksInTheWorkEditEraseWhatTheyHit)
{
    slotPlate();
    const double slotted = jobStockVolume();
    EXPECT_NEAR(slotted, 100 * 80 * 10 - 10 * 80 * 10, 0.01 * slotted);
    EXPECT_TRUE(guiIsValidWorkEditScrap(0));
    EXPECT_FALSE(guiIsValidWorkEditScrap(3)) << "a work without a stock";

    SLbass* stock = wrkTileBassOf(0);
    const double tile = slGetBassTileSize(stock);
    const double column = tile * tile * 10;
    struct Erase {
        const char* what;
        long action;
        txpos at;
        bool editing;
        long result;
        bool tileEmptied;
        double removed, tolerance;
    };
    const Erase erases[] = {
        {"scrap beside the plate", kViewPickEraseScrap, {-20, 40, 0}, true, 0, false, 0, 0},
        {"a tile outside an edit", kViewPickEraseBoard, {60, 40, 10}, false, 0, false, 0, 0},
        // the erased tile borrows no section from its neighbours: its whole column goes
        {"a tile's column", kViewPickEraseBoard, {60, 40, 10}, true, 1, true, column, 0.01 * column},
        {"the strip as scrap", kViewPickEraseScrap, {10, 40, 10}, true, 1, true, 20 * 80 * 10, 0.01 * 16000},
    };
    for (const Erase& e : erases) {
        tagGUIPackParams edit{}; // the begin writes the shape code over the work id
        edit.ints[0] = 0;
        if (e.editing)
            guiInitWorkEdit(&edit);
        const double before = jobStockVolume();
        EXPECT_EQ(pick(e.at, e.action), e.result) << e.what;
        EXPECT_EQ(wrkEditPickMode(), e.result) << e.what;
        EXPECT_NEAR(before - jobStockVolume(), e.removed, e.tolerance) << e.what;
        long picked[3] = {0, 0, 0};
        slBassDebugPickedTile(stock, picked[0], picked[1], picked[2]);
        if (e.result == 1) {
            EXPECT_EQ(slGetTileBassSize(stock, static_cast<int>(picked[2])) == 0, e.tileEmptied) << e.what;
        }
        guiTermWorkEdit();
    }
    // the window's pick-list modes are pick tools, not actions: a two-point pick in an edit
    // hits the stock and erases nothing
    tagGUIPackParams edit{};
    guiInitWorkEdit(&edit);
    const double kept = jobStockVolume();
    EXPECT_EQ(pickWith({80, 60, 10}, kTwoPointPickTool), 1);
    EXPECT_EQ(jobStockVolume(), kept);
    guiTermWorkEdit();
    EXPECT_EQ(wrkEditPickEraseScrap(nullptr), 0) << "no view";

    // the board erase takes the picked height in the stock's Z units: the top of the plate
    // is the last of them
    ASSERT_EQ(pick({70, 40, 10}), 1);
    long zUnit = -1;
    ASSERT_EQ(slGetBassPickUnit(stock, nullptr, nullptr, &zUnit), 1);
    EXPECT_NEAR(zUnit, 0x1FFFFF, 2);
}

// The scrap removal's preview shows the edited work alone; a pick there with the scrap erase
// removes the strip the slot cut free, as a pick in the main view does; the temporary copy
// made before the erase gives it back.
TEST_F(StockView, APickInTheEditPreviewErasesTheScrapUnderIt)
{
    slotPlate();
    std::string error;
    std::unique_ptr<PlatDrawSurface> surface = platCreatePbufferSurface(kWidth, kHeight, &error);
    ASSERT_TRUE(surface) << error;
    tagGUIPackParams edit{};
    edit.flags[0] = 1; // no shape code back
    ASSERT_GE(guiInitWorkEdit(&edit), 0);
    const long p = guiInitPreview(nullptr, surface.get(), kPreviewWorkScrap, kWidth, kHeight, nullptr);
    ASSERT_GE(p, 6);
    ASSERT_EQ(guiSetPlaneTxView(p, 0), 0);
    ASSERT_EQ(guiSetMinMaxPreview(p, 0, kPreviewWorkScrap, 1), 0);
    const double before = jobStockVolume();
    ASSERT_EQ(guiSaveTmpWrkWorkEdit(0), 0);
    EXPECT_NE(std::wstring(wrkTempWorkFileName()), L"");
    struct Pick {
        txpos at;
        long result;
        double removed;
    } picks[] = {
        {{-20, 40, 0}, 0, 0},         // beside the plate
        {{10, 40, 10}, 1, 20 * 80 * 10}, // the strip left of the slot
        {{10, 40, 10}, 0, 0},         // gone: nothing left to erase there
    };
    double removed = 0;
    for (const Pick& c : picks) {
        const std::array<int, 2> at = shownAt(p, c.at);
        ASSERT_TRUE(surface->MakeCurrent());
        const long result = guiPickTxView(p, kPlainPickTool | kViewPickEraseScrap, at[0], at[1]);
        surface->Done();
        EXPECT_EQ(result, c.result) << c.at.x;
        removed += c.removed;
        EXPECT_NEAR(before - jobStockVolume(), removed, 0.01 * 16000) << c.at.x;
    }
    EXPECT_EQ(guiResetWorkEdit(0, 1), 0);
    EXPECT_NEAR(jobStockVolume(), before, 1e-6 * before) << "the strip is back";
    EXPECT_EQ(std::wstring(wrkTempWorkFileName()), L"") << "the copy is spent";
    EXPECT_EQ(guiTermPreview(p, kPreviewWorkScrap), 0);
    guiTermWorkEdit();
}

// A drawing hands the machine model loaded after the run the outline of the stock as the
// run left it: the faced top and the pocket floor, within the stock's box; freeing the
// outline takes it back.
TEST_F(StockView, TheMachineModelGetsTheStocksOutlineWithEachDrawing)
{
    cut(jobExampleFiles().nc);
    ASSERT_GE(guiVmLoad(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf").c_str()), 0);
    ASSERT_EQ(guiVmAttachWJ(0), 0);
    ASSERT_EQ(guiDrawTxView(view_), 0);
    const long component = vmlGetSpecCompID(vmModelNumber(), kVmSpecWork);
    ASSERT_GT(component, 0);
    tagVmComponents work{};
    ASSERT_EQ(vmlGetVmComp(vmModelNumber(), component, &work), 0);
    ASSERT_TRUE(work.shape);
    const tagSLpolygon4* outline = wrkStockPolygon(0);
    ASSERT_TRUE(outline && outline->count > 0);
    EXPECT_EQ(work.shape->stockOutline, outline);
    bool faced = false, pocket = false;
    const double tile = slGetBassTileSize(wrkTileBassOf(0));
    for (int32_t q = 0; q < outline->count; ++q)
        for (const auto& c : outline->quads[q].corners) {
            EXPECT_GE(c[0], -tile);
            EXPECT_LE(c[0], 100 + tile);
            EXPECT_GE(c[1], -tile);
            EXPECT_LE(c[1], 80 + tile);
            EXPECT_GE(c[2], -1e-3);
            EXPECT_LE(c[2], 29 + 1e-3) << "nothing above the faced top";
            faced = faced || std::fabs(c[2] - 29) < 0.01;
            pocket = pocket || std::fabs(c[2] - 24) < 0.01;
        }
    EXPECT_TRUE(faced);
    EXPECT_TRUE(pocket);
    wrkFreeStockPolygons(0);
    EXPECT_EQ(wrkStockPolygon(0), nullptr);
    ASSERT_EQ(vmlGetVmComp(vmModelNumber(), component, &work), 0);
    EXPECT_EQ(work.shape->stockOutline, nullptr);
    guiVmUnload();
}

} // namespace
