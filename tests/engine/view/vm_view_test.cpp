// The machine model in the engine's 3D view: a view that shows the machine draws the loaded
// model during a run, fitted to the model's box and deep enough to hold it; hiding it gives
// back the plain view; the drawing settings go to the model library and back.
#include "engine/view/view_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "gui_vm.h"
#include "gui_work.h"
#include "motion/motion_state.h"
#include "motion/move_accounting.h"
#include "motion/vm_link.h"
#include "sl_view.h"
#include "support/machine_collision_switch.h"
#include "view/tool_path.h"
#include "view/view_measure.h"
#include "drawing/view_postures.h"
#include "tilestock/tile_stock.h"
#include "work/work_build.h"
#include "work/work_units.h"
#include "tools/channel_tools.h"
#include "vml_machine.h"

namespace {

constexpr long kShowMachine = 0x4;
// On the machine's base, clear of the column, the table and the works.
const txpos kBasePoint{350, -350, 0};

class VmViewTest : public ViewJobTest {
protected:
    // As the frame loads it: the model checks for collisions from the load on.
    long loadMill()
    {
        setMachineCollisionSwitch(true);
        const long model = guiVmLoad(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf").c_str());
        if (model >= 0)
            guiVmAttachWJ(0);
        return model;
    }
    static double depthOf(long number)
    {
        const SLview* view = viewSlot(number)->view;
        return view->boxMax.z - view->boxMin.z;
    }
};

// The user's way: a view set to show the machine, the model loaded, the job run. The run's
// own redraws put the base on screen; a second view that never showed the machine draws
// the same frame as the first once the first hides it again.
TEST_F(VmViewTest, AViewShowingTheMachineDrawsTheLoadedModelDuringTheRun)
{
    std::string error;
    const std::unique_ptr<PlatDrawSurface> plainSurface = platCreatePbufferSurface(kWidth, kHeight, &error);
    ASSERT_NE(plainSurface, nullptr) << error;
    const long view = openView();
    const long plain = openView(plainSurface.get());
    ASSERT_EQ(view, 0);
    ASSERT_EQ(plain, 1);
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    ASSERT_EQ(guiSetPlaneTxView(plain, 3), 0);
    ASSERT_EQ(guiSetVmShowMode(view, kShowMachine), 0) << "the switch is the view's even before a model";
    EXPECT_EQ(guiSetVmShowMode(7, kShowMachine), -1) << "no such view";
    ASSERT_GE(loadMill(), 0);

    ASSERT_EQ(guiSetActiveTxView(view), 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const Picture shown = surfacePixels(); // as the run left it: no draw call here
    const Rgb background = shown.at(2, 2);
    const auto base = shownAt(view, kBasePoint);
    ASSERT_GE(base[0], 0);
    ASSERT_LT(base[0], kWidth) << "the view was fitted to the model's box";
    ASSERT_GE(base[1], 0);
    ASSERT_LT(base[1], kHeight);
    EXPECT_NE(shown.at(base[0], base[1]), background) << "the base is drawn";
    const auto elsewhere = shownAt(plain, kBasePoint);
    EXPECT_FALSE(elsewhere[0] >= 0 && elsewhere[0] < kWidth && elsewhere[1] >= 0 && elsewhere[1] < kHeight)
        << "the plain view is fitted to the works only";

    const auto worldDiagonal = [] {
        txpos lo{}, hi{};
        EXPECT_EQ(vmlGetWorldMinMax(vmModelNumber(), &lo, &hi, nullptr, nullptr), 0);
        return std::sqrt((hi.x - lo.x) * (hi.x - lo.x) + (hi.y - lo.y) * (hi.y - lo.y) + (hi.z - lo.z) * (hi.z - lo.z));
    };
    const double diagonal = worldDiagonal();
    EXPECT_GE(depthOf(view), 10 * diagonal - 1e-9);
    EXPECT_EQ(VmFitViewDepth(), 0);
    EXPECT_GE(depthOf(view), 10 * diagonal - 1e-9);
    EXPECT_LT(depthOf(plain), 10 * diagonal) << "only views that show the machine";
    // a component added and given a shape larger than the machine: the views follow at once
    const long added = guiAddVmComp(2);
    ASSERT_GT(added, 0);
    tagGUIPackParams box{};
    box.ints[0] = 8451; // a box of 4000 each way
    box.dbls[0] = box.dbls[1] = box.dbls[4] = 4000;
    ASSERT_EQ(guiSetVmCompShape(added, &box), 0);
    const double grown = worldDiagonal();
    ASSERT_GT(grown, diagonal);
    EXPECT_GE(depthOf(view), 10 * grown - 1e-9);
    ASSERT_EQ(guiDeleteVmComp(added), 0);

    ASSERT_EQ(guiSetVmShowMode(view, 0), 0);
    ASSERT_EQ(guiDrawTxView(view), 0);
    ASSERT_EQ(guiDrawTxView(plain), 0);
    const Picture hidden = surfacePixels();
    EXPECT_EQ(hidden.rgba, surfacePixels(plainSurface.get()).rgba) << "hidden, the view is the plain view again";

    ASSERT_EQ(guiVmUnload(), 0);
    EXPECT_EQ(VmFitViewDepth(), -1) << "no model";
    EXPECT_EQ(guiSetVmShowMode(view, kShowMachine), 0);
    ASSERT_EQ(guiDrawTxView(plain), 0);
    EXPECT_EQ(surfacePixels().rgba, surfacePixels(plainSurface.get()).rgba) << "a shown view without a model draws no model";
    EXPECT_EQ(guiTermTxView(plain), 0);
}

// The view turns about the middle of what it shows: the joint box of two works; the machine model's box once a loaded model is shown; its last centre while it shows
// the machine with no model loaded.
TEST_F(VmViewTest, TheViewTurnsAboutTheMiddleOfWhatItShows)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    tagWrkJigInterface far{};
    far.id = 1;
    far.shape = kShapeBox;
    far.dims[0] = 300;
    far.dims[1] = 20;
    far.dims[4] = 150;
    far.pos = {600, 400, 50};
    far.col = 0x8080;
    ASSERT_EQ(wrkSetWorkParam(0, &far), 0);
    ASSERT_EQ(wrkBuildWorks(1, 1), 0);
    txpos lo0{}, hi0{}, lo1{}, hi1{};
    const txpos at0 = tileStockBoxOffset(0), at1 = tileStockBoxOffset(1);
    ASSERT_EQ(wrkGetStockBox(&hi0, &lo0, at0.x, at0.y, at0.z, 0), 0);
    ASSERT_EQ(wrkGetStockBox(&hi1, &lo1, at1.x, at1.y, at1.z, 1), 0);
    EXPECT_NEAR(lo1.x - lo0.x, 600, 1e-3) << "each work's box stands where the work is placed";
    ASSERT_GT(hi1.x, hi0.x + 100) << "the second work widens the box";
    ASSERT_GT(hi1.z, hi0.z + 50);
    const txpos joint{(std::min(lo0.x, lo1.x) + std::max(hi0.x, hi1.x)) / 2,
                      (std::min(lo0.y, lo1.y) + std::max(hi0.y, hi1.y)) / 2,
                      (std::min(lo0.z, lo1.z) + std::max(hi0.z, hi1.z)) / 2};
    const auto centre = [&] { return viewSlot(view)->view->rotateCentre; };
    const auto expectCentre = [&](const txpos& want, const char* label) {
        EXPECT_NEAR(centre().x, want.x, 1e-6) << label;
        EXPECT_NEAR(centre().y, want.y, 1e-6) << label;
        EXPECT_NEAR(centre().z, want.z, 1e-6) << label;
    };
    for (int32_t plane : {3, 1}) {
        ASSERT_EQ(guiSetPlaneTxView(view, plane), 0);
        expectCentre(joint, "two works");
    }
    const auto far0 = shownAt(view, {hi1.x, hi1.y, hi1.z});
    EXPECT_TRUE(far0[0] >= 0 && far0[0] < kWidth && far0[1] >= 0 && far0[1] < kHeight) << "both works in the window";

    ASSERT_EQ(guiSetVmShowMode(view, kShowMachine), 0);
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    expectCentre(joint, "the machine shown, none loaded");

    ASSERT_GE(loadMill(), 0);
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    txpos lo{}, hi{};
    ASSERT_EQ(vmlGetWorldMinMax(vmModelNumber(), &lo, &hi, nullptr, nullptr), 0);
    expectCentre({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2}, "the machine's box");
    const auto stillShown = shownAt(view, {hi1.x, hi1.y, hi1.z});
    EXPECT_TRUE(stillShown[0] >= 0 && stillShown[0] < kWidth && stillShown[1] >= 0 && stillShown[1] < kHeight)
        << "the far work stays in the window";
    ASSERT_EQ(guiVmUnload(), 0);
}

// The machine-model manager's engine: its views draw the model alone, fitted to it, with
// no show switch; a later ordinary start draws the works again.
TEST_F(VmViewTest, TheManagersViewsDrawTheModelAlone)
{
    guiTermDll();
    ASSERT_EQ(guiInitDll(2), 0);
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(guiDrawTxView(view), 0);
    const Picture empty = surfacePixels();
    ASSERT_GE(loadMill(), 0);
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    ASSERT_EQ(guiDrawTxView(view), 0);
    const Picture shown = surfacePixels();
    const auto base = shownAt(view, kBasePoint);
    ASSERT_TRUE(base[0] >= 0 && base[0] < kWidth && base[1] >= 0 && base[1] < kHeight) << "fitted to the model";
    EXPECT_NE(shown.at(base[0], base[1]), empty.at(base[0], base[1]));
    txpos lo{}, hi{};
    ASSERT_EQ(vmlGetWorldMinMax(vmModelNumber(), &lo, &hi, nullptr, nullptr), 0);
    const txpos turnsAbout = viewSlot(view)->view->rotateCentre;
    EXPECT_NEAR(turnsAbout.x, (lo.x + hi.x) / 2, 1e-6) << "the view turns about the model's middle";
    EXPECT_NEAR(turnsAbout.y, (lo.y + hi.y) / 2, 1e-6);
    EXPECT_NEAR(turnsAbout.z, (lo.z + hi.z) / 2, 1e-6);
    ASSERT_EQ(guiVmUnload(), 0);
    guiTermDll();

    ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
    ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobTestFineness()), 0);
    ASSERT_GE(loadMill(), 0);
    const long plain = openView();
    ASSERT_EQ(guiSetPlaneTxView(plain, 3), 0);
    const auto elsewhere = shownAt(plain, kBasePoint);
    EXPECT_FALSE(elsewhere[0] >= 0 && elsewhere[0] < kWidth && elsewhere[1] >= 0 && elsewhere[1] < kHeight)
        << "an ordinary view shows the machine only when asked";
}

// The options page's block: colours as bytes, the highlight bit both as integer 1 and as
// bit 0 of the option word, the status colours set see-through.
TEST_F(VmViewTest, TheDrawingSettingsGoToTheLibraryAndComeBack)
{
    EXPECT_EQ(guiGetVmShowSetting(nullptr), -1);
    EXPECT_EQ(guiSetVmShowSetting(nullptr), -1);

    tagGUIPackParams block{};
    block.ints[0] = 0x40;
    block.ints[1] = 1;
    const int16_t colours[6] = {255, 0, 0, 0, 0, 255};
    std::copy(colours, colours + 6, block.flags);
    ASSERT_EQ(guiSetVmShowSetting(&block), 0);
    EXPECT_EQ(vmlGetOptionRenderMode(), 0x41);
    float rgba[4] = {};
    ASSERT_EQ(vmlGetCompStatusColor(2, rgba), 0);
    EXPECT_FLOAT_EQ(rgba[0], 1);
    EXPECT_FLOAT_EQ(rgba[2], 0);
    EXPECT_FLOAT_EQ(rgba[3], 0.4f);
    ASSERT_EQ(vmlGetCompStatusColor(4, rgba), 0);
    EXPECT_FLOAT_EQ(rgba[2], 1);

    tagGUIPackParams back{};
    ASSERT_EQ(guiGetVmShowSetting(&back), 0);
    EXPECT_EQ(back.ints[0], 0x41);
    EXPECT_EQ(back.ints[1], 1);
    EXPECT_TRUE(std::equal(colours, colours + 6, back.flags));

    block.ints[0] = 0x41;
    block.ints[1] = 0; // the switch wins over bit 0 of the word
    block.flags[1] = 300; // out of range: the strongest colour
    ASSERT_EQ(guiSetVmShowSetting(&block), 0);
    ASSERT_EQ(guiGetVmShowSetting(&back), 0);
    EXPECT_EQ(back.ints[0], 0x40);
    EXPECT_EQ(back.ints[1], 0);
    EXPECT_EQ(back.flags[1], 255);
}

// A new arc segmentation draws the run's path again from the record file alone: the path
// comes back point for point in place of the one shown, the stock is not cut twice, and
// setting the segmentation it already has draws nothing. The run's times and lengths stay
// the run's (replayed at the program's last feed, its moves would add up to other figures).
TEST_F(VmViewTest, ANewArcSegmentationRebuildsTheToolPathFromTheRecordFile)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const double volume = jobStockVolume();
    const RunTotals totals = motRunTotals();
    const double toolCut = motToolCutLength(1);
    ASSERT_GT(toolCut, 0);
    std::vector<ToolPathPoint> run;
    for (const ToolPathBlock& block : viewPathDisplayChain())
        run.insert(run.end(), block.points.begin(), block.points.end());
    ASSERT_GT(run.size(), 39u);

    const auto setSegmentation = [](int32_t bits) {
        tagGUIPackParams block{};
        block.ints[0] = bits;
        block.ints[1] = 0xC00;
        return guiSetSimSetting(5, &block, true);
    };
    ASSERT_GE(setSegmentation(0), 0);
    viewResetToolPath();
    ASSERT_GE(setSegmentation(0), 0);
    EXPECT_TRUE(viewPathDisplayChain()[0].points.empty()) << "no change, no rebuild";

    ASSERT_GE(setSegmentation(0xC00), 0);
    std::vector<ToolPathPoint> rebuilt;
    for (const ToolPathBlock& block : viewPathDisplayChain())
        rebuilt.insert(rebuilt.end(), block.points.begin(), block.points.end());
    ASSERT_EQ(rebuilt.size(), run.size());
    for (size_t i = 0; i < run.size(); ++i) {
        EXPECT_EQ(0, std::memcmp(&rebuilt[i].point, &run[i].point, sizeof(txpos))) << i;
        EXPECT_EQ(rebuilt[i].stepType, run[i].stepType) << i;
    }
    EXPECT_DOUBLE_EQ(jobStockVolume(), volume);
    EXPECT_EQ(motRunTotals().cutTime, totals.cutTime);
    EXPECT_EQ(motRunTotals().cutLength, totals.cutLength);
    EXPECT_EQ(motRunTotals().rapidTime, totals.rapidTime);
    EXPECT_EQ(motToolCutLength(1), toolCut);

    // each rebuild takes the place of the path shown, never adds to it
    ASSERT_GE(setSegmentation(0), 0);
    ASSERT_GE(setSegmentation(0xC00), 0);
    size_t points = 0;
    for (const ToolPathBlock& block : viewPathDisplayChain())
        points += block.points.size();
    EXPECT_EQ(points, run.size());
}

// A click on the machine in a view that shows it: the nearest component under the cursor
// (the head, not the base behind it) is picked and its surface point becomes the view's
// pick; nothing is picked off the model or while the view hides the machine.
TEST_F(VmViewTest, APickInTheViewFindsTheNearestComponentAndItsSurfacePoint)
{
    constexpr long kPickKind = 0x10000, kHead = 5;
    const long view = openView();
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    ASSERT_EQ(guiSetVmShowMode(view, kShowMachine), 0);
    ASSERT_GE(loadMill(), 0);
    tagVmComponents head{};
    ASSERT_EQ(vmlGetVmComp(vmModelNumber(), kHead, &head), 0);
    const txpos lo{head.origin.x + head.localBox.minx, head.origin.y + head.localBox.miny,
                   head.origin.z + head.localBox.minz};
    const txpos hi{head.origin.x + head.localBox.maxx, head.origin.y + head.localBox.maxy,
                   head.origin.z + head.localBox.maxz};
    const auto at = shownAt(view, {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2});

    ASSERT_EQ(guiPickTxView(view, kPickKind, at[0], at[1]), 1);
    EXPECT_EQ(guiGetVmPickedCompID(), kHead);
    const ViewPickPoint& pick = viewLastPick();
    ASSERT_TRUE(pick.valid);
    EXPECT_EQ(pick.work, -1) << "not a stock pick";
    const double p[3] = {pick.point.x, pick.point.y, pick.point.z};
    const double min[3] = {lo.x, lo.y, lo.z}, max[3] = {hi.x, hi.y, hi.z};
    int onFace = 0;
    for (int a = 0; a < 3; ++a) {
        EXPECT_GE(p[a], min[a] - 1e-6);
        EXPECT_LE(p[a], max[a] + 1e-6);
        onFace += std::fabs(p[a] - min[a]) < 1e-6 || std::fabs(p[a] - max[a]) < 1e-6;
    }
    EXPECT_GE(onFace, 1) << "the point lies on the head's surface";
    const double n = std::sqrt(pick.normal.x * pick.normal.x + pick.normal.y * pick.normal.y +
                               pick.normal.z * pick.normal.z);
    EXPECT_NEAR(n, 1, 1e-9);
    const auto shown = shownAt(view, pick.point);
    EXPECT_LE(std::abs(shown[0] - at[0]) + std::abs(shown[1] - at[1]), 2) << "the point is under the cursor";

    EXPECT_EQ(guiPickTxView(view, kPickKind, 2, 2), 0) << "the corner shows no component";
    EXPECT_EQ(guiGetVmPickedCompID(), 0);
    ASSERT_EQ(guiSetVmShowMode(view, 0), 0);
    guiPickTxView(view, kPickKind, at[0], at[1]); // the refitted view may show a stock there
    EXPECT_EQ(guiGetVmPickedCompID(), 0) << "a hidden machine is not picked";
}

// The option word's overlays, drawn with the model in a view that shows it: each one adds
// pixels of its own colour that the plain model does not have, and taking it away again
// gives back the plain frame.
TEST_F(VmViewTest, EachOverlayOfTheOptionWordDrawsInItsColour)
{
    const long view = openView();
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    ASSERT_EQ(guiSetVmShowMode(view, kShowMachine), 0);
    ASSERT_GE(loadMill(), 0);
    ASSERT_EQ(guiSetCurVmCompID(3), 0); // the table: the X axis moves it, it holds the work's set-up point
    ASSERT_EQ(guiSetHiLightVmComp(), 0);
    ASSERT_EQ(guiSetShowMoveAxis(0), 0);
    txpos from{0, -300, 200}, to{0, -300, 320};
    ASSERT_EQ(guiSetVmArrowPosition(5, &from, &to), 0);
    const auto count = [](const Picture& picture, const Rgb& colour) {
        int n = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const Rgb c = picture.at(x, y);
                n += std::abs(c[0] - colour[0]) <= 2 && std::abs(c[1] - colour[1]) <= 2 && std::abs(c[2] - colour[2]) <= 2;
            }
        return n;
    };
    guiSetVmOptionRender(0);
    ASSERT_EQ(guiDrawTxView(view), 0);
    const Picture plain = surfacePixels();

    const struct {
        long option;
        Rgb colour;
        const char* what;
    } overlays[] = {
        {0x2, {255, 0, 0}, "the highlighted component's axes"},
        {0x4, {255, 128, 0}, "the markers of the shown axis"},
        {0x8, {255, 255, 255}, "the machine axes"},
        {0x10, {204, 51, 51}, "the world axes"},
        {0x20, {255, 0, 0}, "the set-up point labels"},
        {0x40, {255, 255, 0}, "the arrow"},
    };
    for (const auto& overlay : overlays) {
        guiSetVmOptionRender(overlay.option);
        ASSERT_EQ(guiDrawTxView(view), 0);
        EXPECT_GT(count(surfacePixels(), overlay.colour), count(plain, overlay.colour) + 10) << overlay.what;
    }
    guiSetVmOptionRender(0);
    ASSERT_EQ(guiDrawTxView(view), 0);
    EXPECT_EQ(surfacePixels().rgba, plain.rgba) << "the arrow preview put the head back";
}

// The job's tile stock hung on the machine carries the stock's box as its component's box
// (the model's boxes, highlight and fit read it), not an empty one.
TEST_F(VmViewTest, TheAttachedTileStockTakesTheStocksBox)
{
    ASSERT_GE(loadMill(), 0);
    tagVmComponents work{};
    bool found = false;
    for (long id = 1000; id < 1100 && !found; ++id)
        found = vmlGetVmComp(vmModelNumber(), id, &work) == 0 && work.shapeKind == 2;
    ASSERT_TRUE(found) << "the job's tile stock hangs on the machine";
    const double got[6] = {work.localBox.minx, work.localBox.miny, work.localBox.minz,
                           work.localBox.maxx, work.localBox.maxy, work.localBox.maxz};
    const double want[6] = {0, 0, 0, job_.stockX, job_.stockY, job_.stockZ};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(got[i], want[i], 0.5) << i;
    EXPECT_NEAR(work.localCentre.z, job_.stockZ / 2, 0.5);
}

} // namespace

// A table that carries X and Y stands the spindle mirrored against the program: at program
// X-50 Y-20 the spindle is 50 to the plus side of the table's set-up point in X, and the
// head's 150 behind the table's centre plus 20 in Y. A model opened after the tool change
// carries no tool of its own, so the view draws it: with the spindle-frame switch on, the
// tool hangs below the model's spindle; with it off, it stands at the program's position.
// The switch goes through the settings block and changes nothing without a model.
TEST_F(VmViewTest, TheToolIsDrawnAtTheModelsSpindleWhenTheSwitchIsOn)
{
    const long view = openView();
    ASSERT_EQ(guiSetPlaneTxView(view, 1), 0);
    ASSERT_EQ(guiSetVmShowMode(view, kShowMachine), 0);
    guiSetToolShow(3);
    const std::wstring program = scratch_.file(L"spindle.nc");
    {
        std::ofstream out(platToUtf8(program));
        out << "G90 G17 G54\nT1 M06\nG00 X-50. Y-20. Z60.\nM30\n";
    }
    ASSERT_EQ(jobRun(program), 0);
    ASSERT_GE(loadMill(), 0);
    ASSERT_EQ(toolChannelRecord(0).station.componentSet, 0) << "the model does not carry the tool";
    txpos spindle{}, table{};
    ASSERT_EQ(vmlGetSetSpecPointMchPos(vmModelNumber(), kVmTypeTool, 0, 0, &spindle, nullptr), 0);
    ASSERT_EQ(vmlGetSetSpecPointMchPos(vmModelNumber(), kVmTypeWork, 0, 0, &table, nullptr), 0);
    EXPECT_NEAR(spindle.x - table.x, 50, 1e-6);
    EXPECT_NEAR(spindle.y - table.y, 150 + 20, 1e-6);

    const auto drawn = [&](bool on) {
        tagGUIPackParams block{};
        EXPECT_EQ(guiGetVmShowSetting(&block), 0);
        block.ints[2] = on ? 1 : 0;
        EXPECT_EQ(guiSetVmShowSetting(&block), 0);
        tagGUIPackParams back{};
        EXPECT_EQ(guiGetVmShowSetting(&back), 0);
        EXPECT_EQ(back.ints[2], on ? 1 : 0);
        EXPECT_EQ(guiDrawTxView(view), 0);
        return surfacePixels();
    };
    const Picture off = drawn(false), on = drawn(true);
    const txpos tip = motPathMotion().toolPosition;
    const struct {
        txpos at;
        const char* what;
    } places[] = {
        {{spindle.x, spindle.y, spindle.z - 3}, "below the spindle"},
        {{tip.x, tip.y, tip.z + 3}, "above the program's tip"},
    };
    for (const auto& place : places) {
        const auto p = shownAt(view, place.at);
        ASSERT_TRUE(p[0] >= 0 && p[0] < kWidth && p[1] >= 0 && p[1] < kHeight) << place.what;
        EXPECT_NE(on.at(p[0], p[1]), off.at(p[0], p[1])) << place.what;
    }
    EXPECT_EQ(drawn(false).rgba, off.rgba) << "off again, the tool is back at the program's position";
    ASSERT_EQ(guiVmUnload(), 0);
    EXPECT_EQ(drawn(true).rgba, drawn(false).rgba) << "without a model the switch changes nothing";
}
