// The checks a 3-axis grid run makes beside cutting, through the run driver: how the grid is
// laid out over a work, moves clipped above the stock, refused moves, rapids into the stock,
// the shank above the cutting length and protected (jig) cells with their detail records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/message_list.h"
#include "core/run_options.h"
#include "engine/gridstock/grid_run_fixture.h"
#include "engine/gridstock/grid_shapes.h"
#include "gridstock/grid_cut3.h"
#include "gridstock/grid_setup.h"
#include "core/tool_state.h"
#include "gui_engine.h"
#include "gui_messages.h"
#include "gui_view.h"
#include "motion/motion_state.h"
#include "session/sim_reset.h"
#include "motion/col_detail.h"
#include "stockengine/cut_observers.h"
#include "tools/cut_warnings.h"
#include "tx_math.h"

namespace {

constexpr uint32_t kStockCollisionCheck = 0x40;

class GridChecks : public GridRunFixture {
protected:
    void SetUp() override
    {
        GridRunFixture::SetUp();
        savedOpt_ = runOptions().optOutputs;
    }
    void TearDown() override
    {
        runOptions().optOutputs = savedOpt_;
        stkCutObserver(kCutObserverLoad) = {};
        GridRunFixture::TearDown();
    }
    void run(const std::string& program)
    {
        seen_ = messages().size();
        ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
        treset_sw(0);
        contexec();
    }
    static std::vector<const MessageNode*> messages()
    {
        std::vector<const MessageNode*> out;
        for (const MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            out.push_back(n);
        return out;
    }
    // The messages of the last run with the code.
    std::vector<const MessageNode*> reported(long code) const
    {
        std::vector<const MessageNode*> out;
        const std::vector<const MessageNode*> all = messages();
        for (size_t i = seen_; i < all.size(); ++i)
            if (all[i]->msg.code == code)
                out.push_back(all[i]);
        return out;
    }
    void protect(double x0, double y0, double x1, double y1)
    {
        GridStock& g = grdModel();
        for (int32_t iy = grdCellY(g, y0); iy <= grdCellY(g, y1); ++iy)
            for (int32_t ix = grdCellX(g, x0); ix <= grdCellX(g, x1); ++ix)
                g.cells[static_cast<size_t>(iy) * g.rowLength + ix].height |= kGridProtectedBit;
    }
    uint32_t savedOpt_ = 0;
    size_t seen_ = 0;
};

TEST_F(GridChecks, SetupSizesTheGridAndReportsWhatItChanged)
{
    struct Case {
        const char* name;
        int32_t mode;
        txpos max;
        double pitch;
        int64_t budget;
        long result;
        std::vector<long> codes;
        double pitchUsed; // 0: not checked
        int32_t nx, ny;   // -1: not checked
        int32_t fewCellsKind = kMsgError; // of the too-few-cells message, when there is one
    };
    const Case cases[] = {
        {"100 x 100 x 50 at 1", kGridMode3Axis, {100, 100, 50}, 1, 64 << 20, 0, {}, 1, 100, 100},
        {"10 x 10 x 10: 75 cells", kGridMode3Axis, {10, 10, 10}, 1, 64 << 20, 0, {kMsgGridPitchOfSmallBox}, 10.0 / 75, 75,
         75},
        {"100 x 50 at 5, 3-axis", kGridMode3Axis, {100, 50, 10}, 5, 64 << 20, -1,
         {kMsgGridPitchOfSmallBox, kMsgGridTooFewCells}, 0, -1, -1},
        {"100 x 50 at 5, 5-axis", kGridMode5Axis, {100, 50, 10}, 5, 64 << 20, 0,
         {kMsgGridPitchOfSmallBox, kMsgGridTooFewCells}, 100.0 / 75, 75, 38, kMsgWarning}, // the grid is built
        // the pitch grows by 1 / 0.97 until the cells fit: 101 x 101 cells of 6 bytes do not
        // fit 60,000 bytes, 98 x 98 do
        {"a small budget", kGridMode3Axis, {100, 100, 10}, 1, 60000, 0, {}, 1 / 0.97, 97, 97},
        {"a flat box", kGridMode3Axis, {100, 0, 10}, 1, 64 << 20, -1, {}, 0, -1, -1},
    };
    for (const Case& c : cases) {
        const size_t before = messages().size();
        EXPECT_EQ(wrkBuildGridFromBox(c.mode, {0, 0, 0}, c.max, kShapeBox, c.pitch, c.budget), c.result) << c.name;
        std::vector<long> codes;
        const std::vector<const MessageNode*> all = messages();
        for (size_t i = before; i < all.size(); ++i) {
            codes.push_back(all[i]->msg.code);
            if (all[i]->msg.code == kMsgGridTooFewCells)
                EXPECT_EQ(all[i]->msg.kind, c.fewCellsKind) << c.name;
        }
        EXPECT_EQ(codes, c.codes) << c.name;
        const GridStock& g = grdModel();
        if (c.result != 0) {
            EXPECT_EQ(g.mode, 0) << c.name;
            continue;
        }
        EXPECT_NEAR(g.pitch, c.pitchUsed, 1e-12) << c.name;
        EXPECT_EQ(g.nx, c.nx) << c.name;
        EXPECT_EQ(g.ny, c.ny) << c.name;
        EXPECT_EQ(g.cellCount, (g.nx + 1) * (g.ny + 1)) << c.name;
        EXPECT_EQ(g.rowLength, g.nx + 1) << c.name;
        EXPECT_LE(static_cast<int64_t>(g.cellCount) * (c.mode == kGridMode3Axis ? 6 : 32), c.budget) << c.name;
        EXPECT_DOUBLE_EQ(g.hs, (c.mode == kGridMode3Axis ? 16383 : 16382) / c.max.z) << c.name;
    }
    EXPECT_EQ(grdShapeFields(kGridMode3Axis, kShapeCylinderX, {0, 0, 0}, {10, 20, 30}).code, kShapeCylinder);
    EXPECT_EQ(grdShapeFields(kGridMode5Axis, kShapeCylinderX, {0, 0, 0}, {10, 20, 30}).code, kShapeCylinderX);
}

TEST_F(GridChecks, WorkBuildRaisesTheToleranceToThePitchUsed)
{
    // 50 x 50 cells of 0.01 mm do not fit 1 MB: the work's tolerance follows the grid's pitch
    engState().modelMemoryBytes = 1 << 20;
    tagWrkJigInterface r = boxRecord(0, 50, 50, 10);
    r.prec = 0.01;
    ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
    seen_ = messages().size();
    ASSERT_EQ(wrkBuildWorks(0, 1), 0);
    engState().modelMemoryBytes = 0;
    const GridStock& g = grdModel();
    ASSERT_EQ(g.mode, kGridMode3Axis);
    EXPECT_GT(g.pitch, 0.01);
    EXPECT_LE(static_cast<int64_t>(g.cellCount) * 6, 1 << 20);
    EXPECT_EQ(reported(kMsgGridPitchRaised).size(), 1u);
    EXPECT_DOUBLE_EQ(wrkFindWork(0)->shape.prec, g.pitch);
}

// The ends of every cutting sweep, as the load analysis's slot sees them.
std::vector<std::pair<txpos, txpos>>& sweeps()
{
    static std::vector<std::pair<txpos, txpos>> s;
    return s;
}

TEST_F(GridChecks, MovesAboveTheStockAreClippedToATenthOfItsHeight)
{
    loadTools("T1 FLAT 6 50 20 1\n");
    buildBox(0.5); // 10 high: moves are clipped 1 above the top (model z 11)
    CutObserver& o = stkCutObserver(kCutObserverLoad);
    o.begin = [](const txpos& a, const txpos& b, double) { sweeps().push_back({a, b}); };
    struct Case {
        const char* name;
        bool optimiseZ;
        const char* move; // from X10 Y25 at Z-2 (model z 8)
        size_t count;
        txpos end; // model frame
    };
    const Case cases[] = {
        {"within the margin", false, "G01 X20. Z0.5", 1, {20, 25, 10.5}},
        {"high end clipped", false, "G01 X20. Z48.", 1, {10.6, 25, 11}},
        {"not with Z optimisation", true, "G01 X20. Z48.", 1, {20, 25, 58}},
    };
    for (const Case& c : cases) {
        runOptions().optOutputs = c.optimiseZ ? (savedOpt_ | kOptZ) : (savedOpt_ & ~kOptZ);
        sweeps().clear();
        run(std::string("G90 G17 G54 T1 M06\nG00 X10. Y25. Z5.\nG00 Z-2.\n") + c.move + " F500.\nM30\n");
        ASSERT_EQ(sweeps().size(), c.count) << c.name;
        const auto& [a, b] = sweeps().back();
        EXPECT_NEAR(a.z, 8, 1e-9) << c.name; // the low end is never moved
        EXPECT_NEAR(b.x, c.end.x, 1e-9) << c.name;
        EXPECT_NEAR(b.z, c.end.z, 1e-9) << c.name;
    }
    // wholly above the margin: no sweep at all
    runOptions().optOutputs = savedOpt_ & ~kOptZ;
    sweeps().clear();
    run("G90 G17 G54 T1 M06\nG00 X10. Y25. Z5.\nG01 X40. F500.\nM30\n");
    EXPECT_TRUE(sweeps().empty());
}

TEST_F(GridChecks, RefusedMovesNameTheToolAndLeaveTheStock)
{
    const struct {
        const char* name;
        const char* tools;
        bool stamped;
        long code;
    } cases[] = {
        {"comparison result", "T1 FLAT 6 50 20 1\n", true, kMsgStockBlocked},
        {"turning tool", "T1 0 1 RIGHTBITE OUTERCUT 3 95 25 20 20 16 5 S 12.7 0.8\n", false, kMsgGridTurningTool},
    };
    for (const auto& c : cases) {
        loadTools(c.tools);
        buildBox(0.5);
        if (c.stamped)
            std::strcpy(grdModel().referenceDate, "2026/12/19 10:00:00");
        const double before = gridVolume();
        run("G90 G17 G54 T1 M06\nG00 X10. Y25. Z5.\nG01 Z-2. F500.\nX40.\nM30\n");
        EXPECT_EQ(gridVolume(), before) << c.name;
        const std::vector<const MessageNode*> found = reported(c.code);
        ASSERT_FALSE(found.empty()) << c.name;
        EXPECT_NE(std::wcsstr(found[0]->msg.detail, L"T1"), nullptr) << c.name;
    }
}

TEST_F(GridChecks, RapidsIntoTheStockAreCutAndReportedWithTheCheckOn)
{
    loadTools("T1 FLAT 6 50 20 1\n");
    // a rapid slot 2 deep across the 50 mm box with a 6 mm tool: 600 mm3
    for (const bool check : {false, true}) {
        runOptions().simSwitches = check ? (runOptions().simSwitches | kStockCollisionCheck)
                                         : (runOptions().simSwitches & ~kStockCollisionCheck);
        buildBox(0.2);
        const double before = gridVolume();
        run("G90 G17 G54 T1 M06\nG00 X-10. Y25. Z5.\nZ-2.\nX60.\nZ50.\nM30\n");
        const double removed = before - gridVolume();
        if (check) {
            EXPECT_NEAR(removed, 600, 600 * 0.025);
            EXPECT_EQ(reported(kMsgRapidCollision).size(), 1u);
            const GridStock& g = grdModel();
            const GridCell3& slot = g.cells[static_cast<size_t>(grdCellY(g, 25)) * g.rowLength + grdCellX(g, 25)];
            EXPECT_EQ(slot.top & 0xFF00, kGridCollisionColour) << "the rapid's cut shows as a collision";
        } else {
            EXPECT_EQ(removed, 0);
            EXPECT_TRUE(reported(kMsgRapidCollision).empty());
        }
    }
}

// A user-defined profile is probed for stock over its tip diameter only, and its rapids are
// always cut: a rapid beside the box whose tip stays clear while the profile's wide part
// runs through the box's edge cuts the edge without a report; a flat mill as wide reports
// it; a rapid with the tip in the stock reports it for both.
TEST_F(GridChecks, AUserDefinedProfilesRapidsAreProbedOverItsTipDiameter)
{
    // tip diameter 4 up to 5 above the tip, widening to 12 at 10 above it
    const char* userDefined = "T1 USERDEFTOOL 20 1 2 0 2 5 6 10 6 50\n";
    const char* flat = "T1 FLAT 12 50 20 1\n";
    // beside the box: the tip 4 to 12 below its bottom at X-4 (clear of the box by 2), the
    // radius 6 from 2 below its top upward, reaching 2 into it
    const std::string beside = "G90 G17 G54 T1 M06\nG00 X-4. Y-10. Z50.\nZ-12.\nY60.\nZ50.\nM30\n";
    const std::string through = "G90 G17 G54 T1 M06\nG00 X-10. Y25. Z5.\nZ-2.\nX60.\nZ50.\nM30\n";
    const struct {
        const char* tool;
        const std::string& program;
        size_t reports;
    } cases[] = {
        {userDefined, beside, 0},
        {flat, beside, 1},
        {userDefined, through, 1},
        {flat, through, 1},
    };
    runOptions().simSwitches |= kStockCollisionCheck;
    for (const auto& c : cases) {
        loadTools(c.tool);
        buildBox(0.2);
        const double before = gridVolume();
        run(c.program);
        EXPECT_EQ(reported(kMsgRapidCollision).size(), c.reports) << c.tool << c.program;
        EXPECT_GT(before - gridVolume(), 100) << "cut all the same: " << c.tool << c.program;
    }
}

TEST_F(GridChecks, TheShankMeetsMaterialAboveTheCuttingLength)
{
    // cutting length 2, a groove 3 deep: with the stock collision check on the plunge
    // already meets the stock with the shank, and the run stops after it
    loadTools("T1 FLAT 6 50 2 1\n");
    const double groove = 3 * (6 * 30 + 9 * kPi), plunge = 3 * 9 * kPi;
    const struct {
        bool check;
        size_t reports;
        double removed;
    } cases[] = {{false, 0, groove}, {true, 1, plunge}};
    for (const auto& c : cases) {
        runOptions().simSwitches = c.check ? (runOptions().simSwitches | kStockCollisionCheck)
                                           : (runOptions().simSwitches & ~kStockCollisionCheck);
        buildBox(0.2);
        const double before = gridVolume();
        run("G90 G17 G54 T1 M06\nG00 X10. Y25. Z5.\nG01 Z-3. F500.\nX40.\nG00 Z50.\nM30\n");
        EXPECT_EQ(reported(kMsgFeedShankCollision).size(), c.reports) << c.check;
        EXPECT_NEAR(before - gridVolume(), c.removed, c.removed * 0.025) << c.check;
    }
}

TEST_F(GridChecks, ProtectedCellsGiveOneReportPerMotionWithItsDetailRecord)
{
    // as in a batch run, the collisions do not stop the run
    const bool savedQueue = msgSwitches().noErrorQueue;
    msgSwitches().noErrorQueue = true;
    loadTools("T1 FLAT 6 50 20 1\n");
    buildBox(0.2);
    protect(22, 22, 28, 28); // a jig standing in the stock's middle
    const double before = gridVolume();
    // two motions through the jig 2 deep, one beside it
    run("G90 G17 G54 T1 M06\nG00 X10. Y25. Z5.\nG01 Z-2. F200.\nX40.\nY10.\nX10. F300.\nG00 Z50.\nM30\n");
    const std::vector<const MessageNode*> found = reported(kMsgGridProtectedCut);
    ASSERT_EQ(found.size(), 1u);
    const ColDetailRecord* r = motFindColDetail(found[0]->msg.linkedRecord);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->tool, 1);
    EXPECT_DOUBLE_EQ(r->feed, 200);
    EXPECT_NEAR(r->nearest, 3, 0.2);  // the flank runs into the jig
    EXPECT_NEAR(r->depth, 2, 0.01);   // 2 below its top
    EXPECT_TRUE(reported(kMsgGridWarning).empty());
    // the jig is whole: the path's sweep 2 deep (an L of 30 and 15 then 30 back, a 6 mm
    // tool) lacks the jig's 6 x 6
    const double sweep = 2 * (432 + 13.5 * kPi), jig = 2 * 36;
    EXPECT_NEAR(before - gridVolume(), sweep - jig, sweep * 0.03);
    // a second run through the jig twice: one report for each motion
    buildBox(0.2);
    protect(22, 22, 28, 28);
    run("G90 G17 G54 T1 M06\nG00 X10. Y25. Z5.\nG01 Z-2. F200.\nX40.\nX10.\nG00 Z50.\nM30\n");
    const std::vector<const MessageNode*> twice = reported(kMsgGridProtectedCut);
    msgSwitches().noErrorQueue = savedQueue;
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_NE(twice[0]->msg.linkedRecord, twice[1]->msg.linkedRecord);
}

// What the GUI shows of a collision: its detail record by the message's link, and its
// tool put in place of the current one until cleared; a run reset puts the current back.
TEST_F(GridChecks, ACollisionsDetailAndToolAreShownByItsMessagesLink)
{
    const bool savedQueue = msgSwitches().noErrorQueue;
    msgSwitches().noErrorQueue = true;
    loadTools("T1 FLAT 6 50 20 1\nT2 FLAT 4 50 20 2\n");
    buildBox(0.2);
    protect(22, 22, 28, 28);
    run("G90 G17 G54 T1 M06\nS1500\nG00 X10. Y25. Z5.\nG01 Z-2. F200.\nX40.\nG00 Z50.\nT2 M06\nG00 X0. Y0.\nM30\n");
    const std::vector<const MessageNode*> found = reported(kMsgGridProtectedCut);
    ASSERT_EQ(found.size(), 1u);
    const long serial = found[0]->msg.linkedRecord;

    auto params = std::make_unique<tagGUIPackParams>();
    ASSERT_EQ(guiGetColDetail(serial, params.get()), 0);
    EXPECT_EQ(params->ints[0], 1);
    EXPECT_NEAR(params->dbls[0], 3, 0.2);
    EXPECT_NEAR(params->dbls[1], 2, 0.01);
    EXPECT_DOUBLE_EQ(params->dbls[2], 200);
    EXPECT_DOUBLE_EQ(params->dbls[3], 1500);
    EXPECT_EQ(guiGetColDetail(serial, nullptr), 0);
    EXPECT_EQ(guiGetColDetail(serial + 1, params.get()), -1);

    const int32_t tool = ncToolState().currentToolNumber;
    const txpos at = motPathMotion().toolPosition;
    ASSERT_EQ(tool, 2);
    EXPECT_EQ(guiSetColDetailTool(serial + 1), -1);
    EXPECT_EQ(ncToolState().currentToolNumber, tool);
    ASSERT_EQ(guiSetColDetailTool(serial), 0);
    EXPECT_EQ(ncToolState().currentToolNumber, 1);
    const txpos shown = motPathMotion().toolPosition;
    EXPECT_NEAR(shown.z, -2, 1e-9) << "the tool stands where it ran into the jig";
    ASSERT_EQ(guiSetColDetailTool(serial), 0);
    guiClearColDetailTool();
    EXPECT_EQ(ncToolState().currentToolNumber, tool) << "the first saved posture comes back";
    EXPECT_DOUBLE_EQ(motPathMotion().toolPosition.x, at.x);
    guiClearColDetailTool();
    EXPECT_EQ(ncToolState().currentToolNumber, tool);

    ASSERT_EQ(guiSetColDetailTool(serial), 0);
    guiInitColDetailTool();
    guiClearColDetailTool();
    EXPECT_EQ(ncToolState().currentToolNumber, 1) << "a forgotten posture is not put back";
    // A full message reset takes the details with the messages and puts the tool back.
    ncToolState().currentToolNumber = tool;
    ASSERT_EQ(guiSetColDetailTool(serial), 0);
    guiResetMessage(1);
    EXPECT_EQ(guiGetColDetail(serial, params.get()), 0) << "a reset of some kinds keeps them";
    guiResetMessage(0);
    EXPECT_EQ(guiGetColDetail(serial, params.get()), -1);
    EXPECT_EQ(ncToolState().currentToolNumber, tool);
    ASSERT_EQ(guiSetColDetailTool(serial), -1);

    run("G90 G17 G54 T1 M06\nS1500\nG00 X10. Y25. Z5.\nG01 Z-2. F200.\nX40.\nG00 Z50.\nM30\n");
    const std::vector<const MessageNode*> again = reported(kMsgGridProtectedCut);
    ASSERT_FALSE(again.empty());
    const long rerun = again.back()->msg.linkedRecord;
    ncToolState().currentToolNumber = tool;
    ASSERT_EQ(guiSetColDetailTool(rerun), 0);
    simReset();
    EXPECT_EQ(guiGetColDetail(rerun, params.get()), -1) << "the details belong to the run";
    const int32_t afterReset = ncToolState().currentToolNumber;
    EXPECT_NE(afterReset, 1) << "the reset put the shown collision's tool away";
    guiClearColDetailTool();
    EXPECT_EQ(ncToolState().currentToolNumber, afterReset) << "nothing is left to put back";
    msgSwitches().noErrorQueue = savedQueue;
}

TEST_F(GridChecks, TheHolderBesideAWallIsReportedWithTheCheckOn)
{
    // a tool of 30 on a holder of diameter 40 goes down 40 beside the 50 high box: the tool
    // cuts nothing, the holder reaches 10 into the box's side
    loadTools("/1 STD_HOLDER 40 60\nT1 FLAT 6 30 30 1 /1\n");
    for (const bool check : {false, true}) {
        runOptions().simSwitches = check ? (runOptions().simSwitches | kStockCollisionCheck)
                                         : (runOptions().simSwitches & ~kStockCollisionCheck);
        tagWrkJigInterface r = boxRecord(0, 50, 50, 50);
        r.pos = txpos{0, 0, -50};
        r.prec = 0.5;
        ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
        ASSERT_EQ(wrkBuildWorks(0, 1), 0);
        const double before = gridVolume();
        run("G90 G17 G54 T1 M06\nG00 X-5. Y-10. Z5.\nG01 Z-40. F500.\nY60.\nG00 Z50.\nM30\n");
        EXPECT_EQ(gridVolume(), before) << check;
        EXPECT_EQ(reported(kMsgHolderCollision).size(), check ? 1u : 0u) << check;
        EXPECT_TRUE(reported(kMsgFeedShankCollision).empty()) << check;
    }
}

TEST_F(GridChecks, TheRunsCutVolumeIsWhatTheGridLost)
{
    loadTools("T1 FLAT 6 50 20 1\n");
    const std::string program = "G90 G17 G54 T1 M06\nG00 X10. Y8. Z5.\nG01 Z-2. F200.\nX40.\nG00 Z5.\n"
                                "X20. Y20.\nG01 Z-3.\nX30.\nY40.\nG00 Z50.\nM30\n";
    for (const bool accounting : {false, true}) {
        ASSERT_EQ(guiBatchSetCutVolume(accounting), 0);
        buildBox(0.2);
        const double before = gridVolume();
        run(program);
        const double removed = before - gridVolume();
        EXPECT_GT(removed, 600);
        EXPECT_NEAR(guiGetRunCutVolume(), accounting ? removed : 0.0, 1e-6 * removed) << accounting;
    }
    guiBatchSetCutVolume(0);
}

} // namespace
