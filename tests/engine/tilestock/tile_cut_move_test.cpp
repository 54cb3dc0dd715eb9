// The tile cut slot: move classification and cut flags, a milling move with a real tool
// removing its analytic volume, the work edit's new colour of the cut faces, and the warning
// states that misuse and rapid collisions raise.
#include <cmath>
#include <cwchar>
#include <set>
#include <string>

#include "analysis/cutting_conditions.h"
#include "core/modal_state.h"
#include "core/run_options.h"
#include "engine/core/fixture_definition.h"
#include "engine/tilestock/tile_fixture.h"
#include "gui_batch.h"
#include "gui_files.h"
#include "sl_bass_debug.h"
#include "sl_bass_pool.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "tools/current_tool.h"
#include "tilestock/tile_cut_move.h"
#include "tilestock/tile_cut_volume.h"
#include "tools/cut_warnings.h"
#include "tx_math.h"

namespace {

tagSLm4x4s identity()
{
    tagSLm4x4s m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1;
    return m;
}

TEST(TileMoveAxis, ClassifiesPlungeRetractLevelAndObliqueMoves)
{
    struct Case {
        txpos end;
        long expected;
        uint8_t oblique;
    };
    const Case cases[] = {
        {{0, 0, -5}, 1, 0},        // down the tool axis
        {{0, 0, 5}, -1, 0},        // up the tool axis
        {{5, 3, 0}, 0, 0},         // across the axis
        {{5, 0, -5}, 0, 1},        // a ramp
        {{1e-4, 0, -10}, 1, 0},    // within a tenth of a degree of the axis
        {{0.05, 0, -10}, 0, 1},    // just outside it
        {{0, 0, 0}, 0, 0},         // no move at all
    };
    for (const Case& c : cases) {
        uint8_t oblique = 7;
        EXPECT_EQ(wrkClassifyMoveAxis({0, 0, 0}, c.end, identity(), &oblique), c.expected)
            << c.end.x << " " << c.end.y << " " << c.end.z;
        EXPECT_EQ(oblique, c.oblique) << c.end.x << " " << c.end.y << " " << c.end.z;
    }
}

class TileCut : public TileEngineTest {
protected:
    void SetUp() override
    {
        TileEngineTest::SetUp();
        savedSwitches_ = runOptions().simSwitches;
        savedOutputs_ = runOptions().optOutputs;
        const std::string tools = std::string(TX_TEST_DATA_DIR) + "/milling_tools.tol";
        ASSERT_EQ(toolLoadTolFile(0, platFromUtf8(tools).c_str(), 0), 0);
        toolResetCutWarnings(true);
        buildBox(0, 40, 30, 20);
        newMessageCodes();
    }

    void TearDown() override
    {
        runOptions().simSwitches = savedSwitches_;
        runOptions().optOutputs = savedOutputs_;
        toolResetCutWarnings(true);
        TileEngineTest::TearDown();
    }

    static void mount(long number)
    {
        ASSERT_EQ(toolSetCurrentStation(0, number), 0);
        ASSERT_NE(toolCurrentTool(), nullptr);
    }

    // Cuts one move and waits for the pool; the slot's result.
    static int32_t cut(const txpos& from, const txpos& to, int16_t motionType, bool checkCollisions = false)
    {
        const int32_t result = wrkTileCutMove(0, {from, to, motionType, checkCollisions, toolCurrentTool()});
        slBassThreadPoolWait();
        return result;
    }

    uint32_t savedSwitches_ = 0, savedOutputs_ = 0;
};

TEST_F(TileCut, CutFlagsFollowTheMotionTypeAndTheCheckSettings)
{
    struct Case {
        int16_t motionType;
        uint32_t simSwitches, optOutputs;
        int32_t modalMotion;
        long expected;
    };
    const Case cases[] = {
        {3, 0, 0, kMoveCutting, 0x3},       {5, 0, 0, kMoveRapid, 0x2},
        {3, 0x40, 0, kMoveCutting, 0x1003}, {5, 0x40, 0, kMoveRapid, 0x1802},
        {3, 0, 0x2, kMoveCutting, 0x5003},  {5, 0x40, 0x2, kMoveRapid, 0x5802},
        // a measuring move never removes material nor checks its edge on the way
        {3, 0x40, 0, kMoveSkip, 0x1002},    {5, 0x40, 0, kMoveSkip, 0x1002},
    };
    const int32_t savedMotion = ncModal().motionCode;
    for (const Case& c : cases) {
        runOptions().simSwitches = c.simSwitches;
        runOptions().optOutputs = c.optOutputs;
        ncModal().motionCode = c.modalMotion;
        TileCutRequest r;
        r.motionType = c.motionType;
        r.checkCollisions = (c.simSwitches & kSimStockCollisionCheck) != 0;
        EXPECT_EQ(wrkCutFlags(r, false), c.expected) << c.motionType << " " << c.simSwitches << " " << c.optOutputs
                                                     << " " << c.modalMotion;
    }
    ncModal().motionCode = savedMotion;
}

TEST_F(TileCut, FeedMoveRemovesTheSweptVolumeOfTheTool)
{
    mount(1); // flat end mill, diameter 10
    const double before = stockVolume(0);
    wrkTotalCutVolume(true);
    // Enter from outside at depth 5 and stop inside: a 30 mm slot with a round end.
    EXPECT_EQ(cut({-10, 15, 15}, {30, 15, 15}, 3), 0);
    const double expected = 5 * (30 * 10 + kPi * 25 / 2);
    const double removed = before - stockVolume(0);
    EXPECT_NEAR(removed, expected, expected * 0.002);
    // The subtractions count by the boards alone: a wall along the boards is off by up to a
    // board's share of the slot (-0.8 % here), where the stock's measure takes the crossing
    // boards.
    EXPECT_NEAR(wrkTotalCutVolume(true), expected, expected * 0.01) << "the subtractions' own count";

    wrkCollectSubtractResults();
    for (long code : newMessageCodes())
        EXPECT_GT(code, 0) << "only information, no failure";

    EXPECT_EQ(cut({50, 50, 50}, {60, 50, 50}, 3), 0) << "a move in air";
    EXPECT_EQ(wrkTotalCutVolume(true), 0);
}

// Holder optimisation: the first slot 5 deep makes the tool stick out 5 (its holder placed
// at the tip is raised until clear), a shallower one changes nothing, and the optimised
// length is the tool's length offset less the part of the tool its holder may cover.
TEST_F(TileCut, HolderOptimisationMeasuresTheStickOutAndTheOptimisedLength)
{
    const struct {
        const char* name;
        double lengthOffset; // of H1; the tool is 50 long
        double allowanceOverProtrusion;
    } cases[] = {{"offset equal to the length", 50.0, 0.0}, {"offset 5 longer", 55.0, 5.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buildBox(0, 40, 30, 20);
        mount(1);
        tagToolList* tool = toolCurrentTool();
        tool->requiredProtrusion = 0;
        for (tagToolList* r = toolChannelRecord(0).magazine->toolList; r; r = r->next)
            if (r->letter == L'H' && r->number == 1)
                r->lengthOffset = c.lengthOffset;
        runOptions().optOutputs |= kOptT;
        cut({-10, 15, 15}, {50, 15, 15}, 3);
        const double first = tool->requiredProtrusion;
        EXPECT_GE(first, 5.0);
        EXPECT_LE(first, 5.05);
        cut({-10, 5, 18}, {50, 5, 18}, 3);
        EXPECT_EQ(tool->requiredProtrusion, first);
        EXPECT_NEAR(tool->toolAllowance, first + c.allowanceOverProtrusion, 1e-9);
    }
}

// The optimised length of a length offset: the tool's optimised length plus the tool margin
// while the tool optimisation is on; only for a milling tool used since the load.
TEST_F(TileCut, TheOptimisedLengthOffsetIsThatOfAToolUsedInTheRun)
{
    const double savedMargin = runOptions().optValues[kOptToolMargin];
    mount(1);
    runOptions().optOutputs |= kOptT;
    runOptions().optValues[kOptToolMargin] = 2.0;
    cut({-10, 15, 15}, {50, 15, 15}, 3);
    const double allowance = toolCurrentTool()->toolAllowance;
    ASSERT_GT(allowance, 0.0);
    const struct {
        long number;
        bool toolOptimisation, found;
        double length;
    } cases[] = {
        {1, true, true, allowance + 2.0},
        {1, false, true, allowance}, // the margin only counts with the tool optimisation on
        {2, true, false, 0.0},       // in the file, never mounted
        {0, true, false, 0.0},
        {99, true, false, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "T" << c.number << (c.toolOptimisation ? " T on" : " T off"));
        runOptions().optOutputs = c.toolOptimisation ? (runOptions().optOutputs | kOptT) : (runOptions().optOutputs & ~kOptT);
        double length = -7.0;
        EXPECT_EQ(GetOptLengthOffset(c.number, &length), c.found);
        EXPECT_DOUBLE_EQ(length, c.found ? c.length : -7.0) << "untouched when not found";
    }
    runOptions().optValues[kOptToolMargin] = savedMargin;
}

TEST_F(TileCut, RebuildWaitsForTheCutsStillQueuedOnTheOldStock)
{
    mount(1);
    for (int i = 0; i < 2; ++i)
        wrkTileCutMove(0, {{-10, 10.0 + 10 * i, 15}, {50, 10.0 + 10 * i, 15}, 3, false, toolCurrentTool()});
    buildBox(0, 40, 30, 20);
    slBassThreadPoolWait();
    EXPECT_NEAR(stockVolume(0), 40 * 30 * 20, 40 * 30 * 20 * 0.005);
}

// The colour codes of every bar end in the stock's boards, read from the element dump.
std::set<long> barColours(SLbass* stock)
{
    std::set<long> colours;
    std::wstring text(1 << 16, L'\0');
    for (int tile = 1;; ++tile)
        for (int set = 0; set < 2; ++set) {
            if (slDumpBassElmTxt(stock, tile, set, 0, text.data(), static_cast<unsigned>(text.size()), 1) < 0)
                return colours;
            for (const wchar_t* at = std::wcsstr(text.c_str(), L")=("); at; at = std::wcsstr(at + 3, L")=(")) {
                long lower = 0, upper = 0;
                if (std::swscanf(at + 3, L"%ld,%ld", &lower, &upper) == 2)
                    colours.insert({lower, upper});
            }
        }
}

TEST_F(TileCut, TheWorkEditsColourRecoloursTheCutFacesOnly)
{
    mount(1);
    ASSERT_EQ(cut({-10, 15, 15}, {30, 15, 15}, 3), 0);
    const std::set<long> cutColours = barColours(wrkTileBassOf(0));
    ASSERT_GT(cutColours.size(), 1u) << "the uncut faces (0) and the tool's colour";
    ASSERT_TRUE(cutColours.count(0));

    constexpr long kChosen = 140; // the third colour of the edit's palette
    ASSERT_NE(stkSlots().edit.recolour, nullptr);
    EXPECT_EQ(stkSlots().edit.recolour(0, kChosen), 0);
    EXPECT_EQ(barColours(wrkTileBassOf(0)), (std::set<long>{0, kChosen}));
    EXPECT_EQ(stkSlots().edit.recolour(1, kChosen), kEngOperationFailed) << "a work without a stock";
}

TEST_F(TileCut, RapidIntoTheStockRaisesARapidCollisionWhenCheckingIsOn)
{
    mount(1);
    EXPECT_EQ(cut({-10, 15, 15}, {20, 15, 15}, 5), 0) << "without checking a rapid does nothing";
    EXPECT_EQ(toolCutWarnings().rows[kWarnRapidCollision][0], kWarnNone);

    EXPECT_EQ(cut({-10, 15, 15}, {20, 15, 15}, 5, true), 1);
    EXPECT_EQ(toolCutWarnings().rows[kWarnRapidCollision][0], kWarnRaised);
    wrkReportCutWarnings(0, L"Block", toolCurrentTool());
    EXPECT_EQ(newMessageCodes(), std::vector<long>{kMsgRapidCollision});
}

TEST_F(TileCut, DrillMovedSidewaysRaisesItsStateAndTellsWhetherItCut)
{
    mount(4); // drill
    EXPECT_EQ(cut({50, 50, 50}, {60, 50, 50}, 3), 0) << "in air: state only";
    EXPECT_EQ(toolCutWarnings().sidewaysDrill, kWarnRaised);
    EXPECT_EQ(toolCutWarnings().cutHappened, 0);

    toolResetCutWarnings(false);
    EXPECT_EQ(cut({-10, 15, 15}, {10, 15, 15}, 3), 1);
    EXPECT_EQ(toolCutWarnings().sidewaysDrill, kWarnRaised);
    EXPECT_EQ(toolCutWarnings().cutHappened, 1);
    wrkReportCutWarnings(0, L"Block", toolCurrentTool());
    EXPECT_EQ(newMessageCodes(), std::vector<long>{kMsgSidewaysDrillCut});

    toolResetCutWarnings(false);
    EXPECT_EQ(cut({20, 15, 25}, {20, 15, 10}, 3), 0) << "a plunge is what a drill is for";
    EXPECT_EQ(toolCutWarnings().sidewaysDrill, kWarnNone);
}

TEST_F(TileCut, WorkWithoutStockOrOutsideTheTable)
{
    mount(1);
    const StockCutMove move{{0, 0, 0}, {1, 0, 0}, 3, false, toolCurrentTool()};
    EXPECT_EQ(wrkTileCutMove(8, move), -1);
    EXPECT_EQ(wrkTileCutMove(-1, move), -1);
    EXPECT_EQ(wrkTileCutMove(4, move), 0);
}

} // namespace

namespace {

class TileRun : public TileCut {
protected:
    void SetUp() override
    {
        TileCut::SetUp();
        ASSERT_EQ(openFixtureDefinition(), 0);
    }
};

TEST_F(TileRun, ProgramCutsTheWorkAndTheVolumeIsCollectedAfterTheRun)
{
    wrkTotalCutVolume(true);
    // A plunge beside the stock, then the same slot as above.
    ASSERT_EQ(prgOpenProgram(writeFile("T1M6\nS3000M03M08\nG90G00X-10.Y15.Z25.\nG01Z15.F500\nX30.\nG00Z50.\nM30\n").c_str()),
              0);
    runOptions().simSwitches |= kSimCutting;
    treset_sw(0);
    const double before = stockVolume(0);
    contexec();
    for (long code : newMessageCodes())
        EXPECT_GT(code, 0) << "only information, no failure";
    const double expected = 5 * (30 * 10 + kPi * 25 / 2);
    EXPECT_NEAR(before - stockVolume(0), expected, expected * 0.002);
    EXPECT_NEAR(wrkTotalCutVolume(true), expected, expected * 0.01); // by the boards alone, as above
    const WorkItem* work = wrkFindWork(0);
    ASSERT_NE(work, nullptr);
    EXPECT_TRUE(work->state & kWrkStateModified);
}

} // namespace
