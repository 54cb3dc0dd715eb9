// The display switches a window sets on its engine view, seen in what the view draws after
// a run of the example job: shading and render type on the machine model, the tool-path
// bits, fine display on the tile stock, and the tool circles the run leaves on the path.
#include "engine/view/view_fixture.h"

#include "core/engine_state.h"
#include "gui_view.h"
#include "gui_vm.h"
#include "gui_work.h"
#include "motion/motion_state.h"
#include "motion/vm_link.h"
#include "support/machine_collision_switch.h"
#include "view/tool_circles.h"
#include "drawing/view_postures.h"
#include "sl_view.h"
#include "work/work_placement.h"
#include "work/work_units.h"

#include <cmath>

namespace {

const Rgb kCuttingColour{0, 255, 255};
const Rgb kCircleColour{192, 192, 192};
const txpos kFirstFacingPoint{50, 0, 29}; // on "G01 X110. F1200." at Y0
constexpr long kShowMachine = 0x4;

size_t pixelsUnlike(const Picture& picture, const Rgb& background)
{
    size_t count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            count += picture.at(x, y) != background;
    return count;
}

class ViewDisplayTest : public ViewJobTest {
protected:
    Picture drawn(long view)
    {
        EXPECT_EQ(guiDrawTxView(view), 0);
        return surfacePixels();
    }
};

TEST_F(ViewDisplayTest, SwitchesOfAMissingViewAreRefused)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    EXPECT_EQ(guiGetShadeTxView(view), 1) << "a new view is shaded";
    for (long missing : {1L, 8L, 9L, -2L}) {
        EXPECT_EQ(guiSetShadeTxView(missing, 0), -1) << missing;
        EXPECT_EQ(guiGetShadeTxView(missing), -1) << missing;
        EXPECT_EQ(guiSetShowRvlMode(missing, 1), -1) << missing;
        EXPECT_EQ(guiSetShowFine(missing, 1), -1) << missing;
        EXPECT_EQ(guiSetShowToolPath(missing, 0x40), -1) << missing;
        EXPECT_EQ(guiSetSolidTypeView(missing, 1), -1) << missing;
    }
    EXPECT_EQ(guiSetSolidTypeView(view, 3), -1);
    EXPECT_EQ(guiSetSolidTypeView(view, -1), -1);
    EXPECT_EQ(guiGetShadeTxView(view), 1) << "unchanged";

    EXPECT_EQ(guiSetShadeTxView(view, 0), 0);
    EXPECT_EQ(guiGetShadeTxView(view), 0);
    EXPECT_EQ(guiSetShadeTxView(-1, 1), 0) << "every view";
    EXPECT_EQ(guiGetShadeTxView(view), 1);

    for (long number = 0; number <= 8; ++number)
        EXPECT_EQ(guiGetDefaultPlaneTxView(number), 3) << number;
    EXPECT_EQ(guiGetDefaultPlaneTxView(9), -1);
    EXPECT_EQ(guiGetDefaultPlaneTxView(-1), -1);
}

// Bit 0x40 draws the path's steps, bit 0x20 leaves the whole layer out.
TEST_F(ViewDisplayTest, TheToolPathBitsDecideWhetherThePathIsDrawn)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const struct {
        long flags;
        bool drawn;
    } cases[] = {{0x40, true}, {0x60, false}, {0x20, false}, {0, false}, {0x40 | 0x1, true}};
    for (const auto& c : cases) {
        ASSERT_EQ(guiSetShowToolPath(view, c.flags), 0);
        const Picture picture = drawn(view);
        const auto at = shownAt(view, kFirstFacingPoint);
        EXPECT_EQ(picture.near(at[0], at[1], kCuttingColour), c.drawn) << std::hex << c.flags;
    }
}

// The run leaves a circle of the tool's diameter at the end of every move; they are drawn
// with the path.
TEST_F(ViewDisplayTest, TheRunLeavesAToolCircleAtEachMovesEnd)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    ASSERT_FALSE(viewToolCircles().empty());
    bool facingEnd = false;
    for (const ToolCircle& c : viewToolCircles())
        facingEnd |= std::fabs(c.centre.x - 110) < 1e-9 && std::fabs(c.centre.y) < 1e-9 &&
                     std::fabs(c.centre.z - 29) < 1e-9 && std::fabs(c.diameter - 10) < 1e-9;
    EXPECT_TRUE(facingEnd) << "the first facing cut ends at X110 Y0 Z29 with the D10 end mill";

    const Picture picture = drawn(view);
    const auto rim = shownAt(view, {110, -5, 29});
    EXPECT_TRUE(picture.near(rim[0], rim[1], kCircleColour, 2)) << "the circle's rim is drawn";
    ASSERT_EQ(guiSetShowToolPath(view, 0), 0);
    EXPECT_FALSE(drawn(view).near(rim[0], rim[1], kCircleColour, 2)) << "and goes with the path";
}

// A tool the tool-path filter hides takes its circles with its path; shown again, they return.
TEST_F(ViewDisplayTest, AHiddenToolsCirclesAreNotDrawn)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const auto rim = shownAt(view, {110, -5, 29}); // T1's first facing cut ends at X110 Y0
    const std::vector<int32_t> firstTool{1}, thirdTool{3};
    const struct {
        long show;
        const std::vector<int32_t>* hidden;
        bool drawn;
    } cases[] = {{0, &thirdTool, true}, {0, &firstTool, false}, {1, nullptr, true}};
    for (const auto& c : cases) {
        ASSERT_EQ(guiSetPostureValue(c.show, c.hidden, 1), 0);
        EXPECT_EQ(drawn(view).near(rim[0], rim[1], kCircleColour, 2), c.drawn)
            << "hidden: " << (c.hidden ? c.hidden->front() : 0);
    }
}

// A long run's circles outgrow the memory the paged lists may keep: the older ones go to a
// file and still come back, every one in order.
TEST_F(ViewDisplayTest, ToolCirclesComeBackInOrderBeyondTheMemoryBudget)
{
    CuttingData& tool = motPathMotion().cutting;
    const CuttingData saved = tool;
    const size_t savedLimit = pagedListMemoryLimit();
    pagedListSetMemoryLimit(0);
    tool.toolValue = 100000001; // T1
    tool.toolNumber = 1;
    tool.diameter = 10;
    viewResetToolCircles();
    constexpr int kCircles = 5000; // more than two chunks
    for (int i = 0; i < kCircles; ++i)
        viewAddToolCircle(i, 0);

    tool.toolValue = -1; // no cutting tool
    viewAddToolCircle(0, 0);
    tool.toolValue = 100000001;
    tool.diameter = 0;
    viewAddToolCircle(0, 0);
    viewAddToolCircle(NAN, 0);
    const PagedList<ToolCircle>& circles = viewToolCircles();
    ASSERT_EQ(circles.size(), static_cast<size_t>(kCircles)) << "no circle without a tool, a diameter or a point";
    int next = 0;
    for (const ToolCircle& c : circles) {
        ASSERT_EQ(c.centre.x, next) << "circle " << next;
        ASSERT_EQ(c.diameter, 10);
        ++next;
    }
    EXPECT_EQ(circles[1].centre.x, 1) << "read back by index from the file";
    viewResetToolCircles();
    EXPECT_TRUE(circles.empty());
    pagedListSetMemoryLimit(savedLimit);
    tool = saved;
}

// Close up, where the tiles are wider than a pixel, fine display renders the tile stock
// board by board instead of in whole tiles: the same image of the stock.
TEST_F(ViewDisplayTest, FineDisplayDrawsTheSameStockCloseUp)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    ASSERT_EQ(guiSetShowToolPath(view, 0x20), 0);
    const Rgb background = drawn(view).at(2, 2);
    ASSERT_EQ(guiZoomKeyTxView(view, 5), 0);
    const Picture coarse = drawn(view);
    ASSERT_GT(pixelsUnlike(coarse, background), 1000u);
    ASSERT_EQ(guiSetShowFine(view, 1), 0);
    EXPECT_EQ(drawn(view).rgba, coarse.rgba);
}

// The tile stock's draw slot shows the cut block; the revolved display shows only revolved
// profiles, so a milled block that keeps none leaves the view empty rather than falling
// back to its tiles.
TEST_F(ViewDisplayTest, TheTileStockIsDrawnAndTheRevolvedDisplayShowsOnlyProfiles)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    const Rgb background = drawn(view).at(2, 2);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    ASSERT_EQ(guiSetShowToolPath(view, 0x20), 0);
    const Picture stock = drawn(view);
    EXPECT_GT(pixelsUnlike(stock, background), 1000u);
    const auto floor = shownAt(view, {50, 40, ExampleJob{}.topZ()});
    EXPECT_NE(stock.at(floor[0], floor[1]), background) << "the stock's top is drawn";

    ASSERT_EQ(guiSetShowRvlMode(view, 1), 0);
    EXPECT_EQ(pixelsUnlike(drawn(view), background), 0u);
    EXPECT_FALSE(viewSlot(view)->cutSection) << "no profile, no section drawn";
    ASSERT_EQ(guiSetShowRvlMode(view, 0), 0);
    EXPECT_EQ(drawn(view).rgba, stock.rgba);
}

// An unshaded view draws the machine model's outlines: far fewer pixels than its faces;
// render type 1 draws the same wire frame in a shaded view, type 2 fills it flat.
TEST_F(ViewDisplayTest, UnshadedAndWireTypesDrawTheMachineAsOutlines)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(guiSetVmShowMode(view, kShowMachine), 0);
    setMachineCollisionSwitch(true);
    ASSERT_GE(guiVmLoad(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf").c_str()), 0);
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    const Picture shaded = drawn(view);
    const Rgb background = shaded.at(2, 2);

    ASSERT_EQ(guiSetShadeTxView(view, 0), 0);
    const Picture unshaded = drawn(view);
    EXPECT_LT(pixelsUnlike(unshaded, background), pixelsUnlike(shaded, background) * 8 / 10);

    ASSERT_EQ(guiSetShadeTxView(view, 1), 0);
    ASSERT_EQ(guiSetSolidTypeView(view, 1), 0);
    EXPECT_EQ(drawn(view).rgba, unshaded.rgba) << "type 1 is the wire frame";
    ASSERT_EQ(guiSetSolidTypeView(view, 2), 0);
    const Picture flat = drawn(view);
    EXPECT_NE(flat.rgba, shaded.rgba) << "type 2 has no lighting";
    EXPECT_GT(pixelsUnlike(flat, background), pixelsUnlike(unshaded, background));
    ASSERT_EQ(guiSetSolidTypeView(view, 0), 0);
    EXPECT_EQ(drawn(view).rgba, shaded.rgba) << "type 0 gives back the view's shading";
    guiVmUnload();
}

} // namespace

namespace {

size_t pixelsChanged(const Picture& a, const Picture& b)
{
    size_t count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            count += a.at(x, y) != b.at(x, y);
    return count;
}

// Every view gets the system font's 256 character lists, so the work edit's axis triad
// carries its letters, in the window and in a screenshot of it.
TEST_F(ViewDisplayTest, ViewsGetTheSystemFontAndTheEditTriadIsLettered)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    SLview* gl = viewSlot(view)->view;
    {
        CEngineLockGuard lock;
        EXPECT_EQ(gl->font.built, 1);
        ASSERT_TRUE(surface_->MakeCurrent());
        for (const GLuint list : {1000u, 1000u + 'X', 1255u})
            EXPECT_TRUE(glIsList(list)) << list;
        surface_->Done();
    }
    tagGUIPackParams block{};
    ASSERT_EQ(guiInitWorkEdit(&block), 0);
    const txpos point{50, 40, 30};
    guiShowAxisWorkEdit(&point);
    const Picture lettered = drawn(view);
    const std::wstring path = scratch_.file(L"triad.png");
    const auto sink = platCreatePngFileSink(path);
    ASSERT_EQ(guiPrintTxView(view, sink.get(), 1, kWidth, kHeight), 0);
    const Picture printed = readPng(path);
    {
        CEngineLockGuard lock;
        gl->font.built = 0; // the triad without its letters
    }
    const Picture plain = drawn(view);
    {
        CEngineLockGuard lock;
        gl->font.built = 1;
    }
    ASSERT_EQ(guiTermWorkEdit(), 0);
    EXPECT_GT(pixelsChanged(lettered, plain), 20u) << "three letters";
    ASSERT_EQ(printed.width, kWidth);
    EXPECT_LT(pixelsChanged(printed, lettered), pixelsChanged(lettered, plain) / 4) << "the screenshot's letters";
}

// A jig is drawn in the colour the set-up gave it; once a tool or holder has met it the jig
// shows red, so the user sees which one was hit.
TEST_F(ViewDisplayTest, AJigShowsItsSetUpColourAndRedOnceAToolHasMetIt)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(guiSetPlaneTxView(view, 0), 0);
    tagGUIPackParams show{};
    show.ints[0] = show.ints[1] = 0x10000; // the jigs and chucks shown
    guiSetSimSetting(5, &show, false);
    tagWrkJigInterface jig{};
    guiGetDefaultParamWJ(kGuiJigKind, &jig);
    jig.shape = kShapeBox;
    jig.dims[0] = jig.dims[1] = 20;
    jig.dims[4] = 100;
    jig.pos = {40, 30, 0};
    jig.col = 0x00C000; // green
    ASSERT_EQ(guiSetJigParamsWJ(0, &jig), 0);
    ASSERT_EQ(guiReBuildWJ(), 0);
    ASSERT_EQ(guiSetShowToolPath(view, 0x20), 0);
    WorkItem* item = wrkFindItem(kWrkKindJig, 0);
    ASSERT_NE(item, nullptr);
    txpos top{50, 40, 100};
    wrkToMachinePos(&top);
    const auto at = shownAt(view, top);
    const Rgb plain = drawn(view).at(at[0], at[1]);
    EXPECT_GT(plain[1], 2 * plain[0]) << "green";
    item->motItemCollisionMarks[1] = 1; // its holder met it
    const Rgb hit = drawn(view).at(at[0], at[1]);
    EXPECT_GT(hit[0], 2 * hit[1]) << "red";
}

} // namespace
