// Runs of NC programs through the run driver in the 5-axis grid edition: rapids remove
// nothing, tool kinds the grid has no outline for say so, the faults a cut meets leave no hit
// records behind, and a pick replay names the move that cut a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/gridstock/five_axis_run_fixture.h"
#include "engine/gridstock/grid_shapes.h"
#include "gridstock/grid_cut3.h"
#include "stockengine/stock_engine.h"
#include "support/user_outline_tools.h"
#include "tools/current_tool.h"
#include "tools/tool_contact_report.h"
#include "gui_section.h"
#include "work/tool_touch.h"
#include "sl_vec.h"
#include "tx_math.h"

namespace {

TEST_F(FiveAxisRun, RapidsChangeNothing)
{
    const double before = gridVolume5();
    run("T1M6\nS3000M03M08\nG90G00X-20.Y10.Z30.\nZ-10.\nX120.Y90.\nM30\n", 30);
    EXPECT_EQ(gridVolume5(), before);
    EXPECT_EQ(grdFiveAxisState().pairsWritten, 0);
}

// The skip move's touch query on the 5-axis grid: where along a move the mounted D10 flat
// mill first meets the box, upright and with the head turned 30 degrees (its rim then reaches
// 2.5 below the tip).
TEST_F(FiveAxisRun, TheTouchQueryFindsWhereTheToolFirstMeetsTheStock)
{
    const struct {
        const char* label;
        double b;
        txpos from, to;
        bool touched;
        double fraction;
    } cases[] = {
        {"towards the face 20 away", 0, {-20, 50, -5}, {80, 50, -5}, true, 0.15},
        {"starting in the stock", 0, {20, 50, -5}, {80, 50, -5}, true, 0.0},
        {"over the top", 0, {-20, 50, 5}, {80, 50, 5}, false, 1.0},
        {"plunging onto the top", 0, {50, 50, 20}, {50, 50, -5}, true, 0.8},
        {"plunging turned", 30, {50, 50, 20}, {50, 50, -5}, true, 0.7},
    };
    for (const auto& c : cases) {
        run("T1M6\nS3000M03M08\nG90G00X-30.Y50.Z30.\nM30\n", c.b);
        double fraction = -1;
        EXPECT_EQ(wrkToolTouchWorks(c.from, c.to, &fraction), c.touched) << c.label;
        EXPECT_NEAR(fraction, c.fraction, 0.015) << c.label;
    }
}

// The grid has no outline for a face mill, nor for a ball or flat taper, whose tool line
// gives no taper, nor for a user-defined tool whose outline has no point or takes more
// levels than a tool may: neither a plunge nor a sideways move cuts, and the run says so
// once, naming the tool and why.
TEST_F(FiveAxisRun, ToolsWithoutAnOutlineAreRefusedInWords)
{
    const std::wstring noOutline = L": the height grid has no outline to cut with it";
    const struct {
        const char* name;
        std::string tools;
        int number;
        std::wstring why;
    } cases[] = {
        {"face mill",
         "/1 STD_HOLDER 60 40\nT7 FACEMILL CIRCLE 10 /1\n<    FACEMILLSHANKTYPE_1 40 50\n"
         "<    FACEMILLSHANK_POSZ 5\n<    FACEMILLTIP_POSX 24\n",
         7, L"T7 is a face mill" + noOutline},
        {"flat taper", kFiveAxisTools, 2, L"T2 is a tapered flat end mill" + noOutline},
        {"ball taper", "/1 STD_HOLDER 40 60\nT3 BALLTAPER 10 50 20 1 /1\n", 3, L"T3 is a tapered ball end mill" + noOutline},
        {"user-defined outline without a point", kUserToolsWithoutGridLevels, 5,
         L"T5 is a user-defined tool whose outline gives the height grid no point to cut with"},
        {"user-defined outline of 50 levels", kUserToolsWithoutGridLevels, 6,
         L"T6 is a user-defined tool whose outline takes more than 47 levels (an arc takes at least 5), too fine "
         L"for the height grid to cut with"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadTools(c.tools);
        buildBox(100, 100, 50, 0.5);
        const double before = gridVolume5();
        run("T" + std::to_string(c.number) + "M6\nS3000M03M08\nG90G00X50.Y50.Z30.\nG01Z-1.F500\nX60.\nG00Z30.\nM30\n",
            0);
        EXPECT_EQ(gridVolume5(), before);
        EXPECT_EQ(failures(), std::vector<long>{kMsgNoCuttingTool});
        EXPECT_EQ(std::wstring(msgList()->last->msg.detail), c.why + L", so its moves remove no material");
    }
}

// A cutter wider below than above must not plunge into material along its axis: the first
// removal of such a move is reported once, naming the block; plunges that remove nothing,
// rapids and cutters that may plunge are not.
TEST_F(FiveAxisRun, APlungeOfACutterWiderBelowIntoTheStockIsReported)
{
    loadTools(std::string(kFiveAxisTools) + "T7 TSLOT 20 50 5 8 2 6 /1\nT8 BULLNOSE 10 50 20 2 /1\n");
    const struct {
        const char* name;
        const char* moves;
        long reports;
    } cases[] = {
        {"T-slot plunge into the stock", "T7M6\nS3000M03M08\nG90G00X50.Y50.Z30.\nG01Z-10.F500\n", 1},
        {"T-slot rapid plunge", "T7M6\nS3000M03M08\nG90G00X50.Y50.Z30.\nZ-10.\n", 0},
        {"T-slot plunge ending above the stock", "T7M6\nS3000M03M08\nG90G00X50.Y50.Z30.\nG01Z5.F500\n", 0},
        {"T-slot sideways after the plunge", "T7M6\nS3000M03M08\nG90G00X-20.Y50.Z30.\nZ-5.\nG01X50.F500\n", 0},
        {"flat mill plunge", "T1M6\nS3000M03M08\nG90G00X50.Y50.Z30.\nG01Z-10.F500\n", 0},
        {"bull nose plunge", "T8M6\nS3000M03M08\nG90G00X50.Y50.Z30.\nG01Z-10.F500\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buildBox(100, 100, 50, 0.5);
        run(std::string(c.moves) + "M30\n", 0);
        const std::vector<long> codes = failures();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), kMsgToolMustNotCut), c.reports);
        if (c.reports > 0) {
            EXPECT_NE(std::wstring(msgList()->last->msg.detail).find(L"G01Z-10."), std::wstring::npos);
        }
    }
}

TEST_F(FiveAxisRun, ASectionCutEmptiesTheCellsOnTheRightOfItsLine)
{
    tagGUIPackParams block{};
    guiGetSectionInfo(&block);
    block.ints[0] = 4;
    const double line[6] = {0, 40, 0, 10, 40, 0};
    std::copy(line, line + 6, block.trailDbls);
    guiSetSectionInfo(&block);
    const GridStock& g = grdModel();
    const int64_t free = g.freeCount + g.freshLeft;
    ASSERT_EQ(guiCalcSectionInfo(), 0);
    int wrong = 0;
    for (int32_t iy = 0; iy <= g.ny; ++iy)
        for (int32_t ix = 0; ix <= g.nx; ++ix)
            wrong += cellStack(ix, iy).empty() != (iy / g.sx <= 40 + 1e-9);
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(g.freeCount + g.freshLeft, free);
    // the section across the cut: the wall at y 40 and the untouched top beyond it
    block.ints[0] = 0;
    block.ints[1] = 1;
    const double across[6] = {50, 0, 0, 50, 100, 0};
    std::copy(across, across + 6, block.trailDbls);
    guiSetSectionInfo(&block);
    EXPECT_GT(guiCalcSectionInfo(), 100);
    guiTermSectionInfo();
}

} // namespace

namespace {

// Faults a cut meets: they are reported, and no cell is left with hit records hanging from it.
class FiveAxisRunFaults : public FiveAxisRun {
protected:
    // Flagged links (hit or touched records) in any cell's chain, at most `limit` per chain.
    static int64_t flaggedLinks()
    {
        const GridStock& g = grdModel();
        int64_t flagged = 0;
        for (int32_t iy = 0; iy <= g.ny; ++iy)
            for (int32_t ix = 0; ix <= g.nx; ++ix) {
                const CellRecord* r = gridCellPtr(grdHeadRecord(g, ix, iy));
                for (int steps = 0; r->link != 0 && steps < 64; ++steps) {
                    if (r->link & ~kLinkNumber) {
                        ++flagged;
                        break;
                    }
                    r = gridCellPtr(static_cast<int32_t>(r->link));
                }
            }
        return flagged;
    }
    static constexpr const char* kPass = "T1M6\nS3000M03M08\nG90G00X-20.Y10.Z30.\nG01Z-10.F500\nX120.Y90.\nM30\n";
};

TEST_F(FiveAxisRunFaults, ASilhouetteCollapsedOntoThreePointsIsReportedAndLeavesNoHitRecords)
{
    loadTools("/1 STD_HOLDER 40 60\nT3 FLAT 0.01 0.01 0.005 1 /1\n");
    const double before = gridVolume5();
    run("T3M6\nS3000M03M08\nG90G00X-20.Y50.Z30.\nG01Z-10.F500\nX120.\nM30\n", 30);
    EXPECT_EQ(failures(), std::vector<long>{kMsgSubtractFailed});
    EXPECT_EQ(gridVolume5(), before);
    EXPECT_EQ(flaggedLinks(), 0);
    EXPECT_EQ(grdModel().touchedCount, 0);
}

TEST_F(FiveAxisRunFaults, DroppedPairsGoBackToThePool)
{
    GridStock& g = grdModel();
    const int64_t free = g.freeCount + g.freshLeft;
    const int32_t heights[2] = {100, 50};
    const uint16_t shades[2] = {3, 3};
    for (int32_t ix = 10; ix < 20; ++ix)
        grdSweepCellWrite(ix, 7, heights, shades, kFacetUp, 0);
    EXPECT_EQ(g.touchedCount, 10);
    EXPECT_EQ(flaggedLinks(), 10);
    EXPECT_EQ(g.freeCount + g.freshLeft, free - 20);
    grdDropSweepPairs();
    EXPECT_EQ(flaggedLinks(), 0);
    EXPECT_EQ(g.touchedCount, 0);
    EXPECT_EQ(g.freeCount + g.freshLeft, free);
}

TEST_F(FiveAxisRunFaults, AnExhaustedPoolLeavesNoHalfWrittenCellAndStopsCuttingUntilARebuild)
{
    GridStock& g = grdModel();
    g.freshLeft = 100; // room for 50 pairs: the pass needs thousands
    g.freeHead = 0;
    g.freeCount = 0;
    const double before = gridVolume5();
    run(kPass, 30);
    EXPECT_EQ(failures(), std::vector<long>{-7001});
    EXPECT_EQ(flaggedLinks(), 0);
    EXPECT_EQ(gridVolume5(), before);
    EXPECT_EQ(g.freeCount + g.freshLeft, 100) << "every record taken came back";
    run(kPass, 30);
    EXPECT_EQ(gridVolume5(), before) << "no cut until the grid is rebuilt";
    buildBox(100, 100, 50, 0.5);
    run(kPass, 30);
    EXPECT_LT(gridVolume5(), before - 10000);
}

TEST_F(FiveAxisRunFaults, ADamagedCellChainIsReportedAndItsWalkEnds)
{
    GridStock& g = grdModel();
    // the cell under the middle of the pass links to itself, as a damaged work file can
    const int32_t head = grdHeadRecord(g, grdCellX(g, 50), grdCellY(g, 50));
    gridCellPtr(head)->link = static_cast<uint32_t>(head);
    run(kPass, 30);
    EXPECT_EQ(failures(), std::vector<long>{kEngOperationFailed});
    wchar_t expected[64];
    std::swprintf(expected, 64, L"5AxisWork nz5=%ld chain=%X", static_cast<long>(head), static_cast<unsigned>(head));
    EXPECT_EQ(std::wstring(msgList()->last->msg.detail), expected);
    EXPECT_EQ(g.touchedCount, 0);
}

TEST_F(FiveAxisRunFaults, BadPosturesAndFarMovesNeverReachTheIntegerCells)
{
    run("T1M6\nS3000M03M08\nG90G00X50.Y50.Z60.\nM30\n", 30);
    const double before = gridVolume5();
    const txpos origin = grdWorkOrigin(0);
    const auto at = [&](double x, double y, double z) { return txpos{origin.x + x, origin.y + y, origin.z + z}; };
    // wholly far away: nothing; through the box from far away: a slot, no overflow
    EXPECT_EQ(grdCutMove5Axis(0, {at(1e12, 50, 40), at(2e12, 50, 40), 3, false, toolCurrentTool()}), 1);
    EXPECT_EQ(gridVolume5(), before);
    EXPECT_EQ(grdCutMove5Axis(0, {at(-1e12, 50, 45), at(1e12, 50, 45), 3, false, toolCurrentTool()}), 1);
    const double slot = before - gridVolume5();
    EXPECT_GT(slot, 100 * 5 * 5);
    EXPECT_LT(slot, 100 * 10 * 10);
    const double nan = std::nan("");
    EXPECT_EQ(grdCutMove5Axis(0, {at(nan, 50, 40), at(50, 50, 40), 3, false, toolCurrentTool()}), 0);
    // a head turned to a non-finite angle gives no tool axis to cut with
    double b = nan;
    txpos out{};
    kinCallHandler(out, KIN_CMD_SET_ANGLES, nullptr, &b, nullptr, nullptr);
    const double afterSlot = gridVolume5();
    EXPECT_EQ(grdCutMove5Axis(0, {at(50, -20, 40), at(50, 120, 40), 3, false, toolCurrentTool()}), 0);
    EXPECT_EQ(gridVolume5(), afterSlot);
}

} // namespace


namespace {

// The cut-point pick: the moves replayed in pick mode name the move and tool level that cut
// a picked point, and cut nothing themselves.
TEST_F(FiveAxisRun, APointPickedOnACutFloorFindsItsMoveAtToolLevelZero)
{
    EXPECT_EQ(grdAtan2Safe(-1, 0), -kPi / 2);
    EXPECT_EQ(grdAtan2Safe(0, 0), kPi / 2);
    EXPECT_EQ(grdAtan2Safe(1, 0), kPi / 2);
    EXPECT_NEAR(grdAtan2Safe(1, 1), kPi / 4, 1e-15);
    // an upright slot 5 deep along X at Y50, then a second one along Y at X20
    constexpr const char* kSlots = "T1M6\nS3000M03M08\nG90G00X-20.Y50.Z30.\nG01Z-5.F500\nX120.\nG00Z30.\nX20.Y-20.\nG01Z-3.\n"
                                   "Y120.\nG00Z30.\nM30\n";
    run(kSlots, 0);
    const double cut = gridVolume5();
    const GridStock& g = grdModel();
    // on the floor of the first slot, on the floor of the second, and in the air
    const txpos floorA{70 - grdWorkOrigin(0).x, 50 - grdWorkOrigin(0).y, g.maxz - 5};
    const txpos floorB{20 - grdWorkOrigin(0).x, 80 - grdWorkOrigin(0).y, g.maxz - 3};
    grdStartPickReplay({floorA, floorB});
    run(kSlots, 0);
    grdEndPickReplay();
    EXPECT_EQ(gridVolume5(), cut) << "a replay cuts nothing";
    const std::vector<GridPickPoint>& picked = grdPickPoints();
    ASSERT_EQ(picked.size(), 2u);
    for (const GridPickPoint& p : picked)
        ASSERT_TRUE(p.contact.found);
    EXPECT_EQ(picked[0].contact.level, 0);
    EXPECT_NEAR(picked[0].contact.moveStart.x - picked[0].contact.moveEnd.x, -140, 1e-9);
    EXPECT_NEAR(picked[0].contact.moveEnd.z, floorA.z, 1e-9);
    EXPECT_EQ(picked[1].contact.level, 0);
    EXPECT_NEAR(picked[1].contact.moveEnd.y - picked[1].contact.moveStart.y, 140, 1e-9);
    EXPECT_NEAR(picked[1].contact.contact.z, floorB.z, 1e-9);
    // the slots run along +X and +Y: level, square to the other axis
    EXPECT_EQ(picked[0].contact.axes.angleX, 0);
    EXPECT_EQ(picked[0].contact.axes.angleZ, 90);
    EXPECT_EQ(picked[1].contact.axes.angleY, 0);
    EXPECT_EQ(picked[1].contact.axes.angleX, 90);
}

// Where the tool stood when it cut a picked floor point, by hand: on an arc, on the arc's
// circle towards the point; on a straight move, where the move passes the point, but never
// past the move's end, whose end pose cut a point beyond it.
TEST_F(FiveAxisRun, APickedPointsToolTipLiesOnTheMoveThatCutIt)
{
    const double r = 22 / std::sqrt(2.0); // 22 from the arc centre at 225 degrees
    const struct {
        const char* name;
        const char* move; // from X30 Y50 on the floor at Z-4
        txpos picked;
        txpos tip, end;
        bool arc;
        double axisDistance;
    } cases[] = {
        {"a quarter circle", "G03X50.Y30.I20.J0.", {50 - r, 50 - r, -4}, {50 - 20 / std::sqrt(2.0), 50 - 20 / std::sqrt(2.0), -4},
         {50, 30, -4}, true, 2},
        {"a half circle", "G03X70.Y50.I20.J0.", {50, 32, -4}, {50, 30, -4}, {70, 50, -4}, true, 2},
        {"beyond a straight move's end", "X60.", {63, 51, -4}, {60, 50, -4}, {60, 50, -4}, false, std::sqrt(10.0)},
    };
    const txpos origin = grdWorkOrigin(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string program = std::string("T1M6\nS3000M03\nG90G00X30.Y50.Z10.\nG01Z-4.F500\n") + c.move +
                                    "\nG00Z10.\nM30\n";
        buildBox(100, 100, 50, 0.5);
        run(program, 0);
        grdStartPickReplay({slvec::Sub(c.picked, origin)});
        run(program, 0);
        grdEndPickReplay();
        const GridPickContact& found = grdPickPoints().front().contact;
        ASSERT_TRUE(found.found);
        EXPECT_EQ(found.arc, c.arc);
        if (c.arc) {
            EXPECT_NEAR(found.arcRadius, 20, 1e-9);
        }
        for (const auto& [got, want] : {std::pair{slvec::Add(found.tip, origin), c.tip},
                                        std::pair{slvec::Add(found.moveEnd, origin), c.end},
                                        std::pair{slvec::Add(found.axisPoint, origin), c.tip}}) {
            EXPECT_NEAR(got.x, want.x, 1e-9);
            EXPECT_NEAR(got.y, want.y, 1e-9);
            EXPECT_NEAR(got.z, want.z, 1e-9);
        }
        EXPECT_NEAR(found.axisDistance, c.axisDistance, 1e-9);
        EXPECT_NEAR(found.radius, 5, 1e-12) << "T1 is D10";
    }
    GridPickContact none;
    EXPECT_EQ(grdPickContactPoint(&none, nullptr, nullptr), -1) << "no point, no tool";
}

} // namespace
