// Cutting through the run driver: what a run leaves when it ends (the subtraction results
// collected, the work marked changed, failures reported, the run's cut volume for the host)
// and the tool of a tilted spindle head sweeping the stock at its tilt.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/run_options.h"
#include "engine/core/fixture_definition.h"
#include "engine/tilestock/tile_fixture.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "tools/tool_contact_report.h"
#include "gui_tools.h"
#include "kinematics/kin_path_record.h"
#include "sl_bass.h"
#include "sl_bass_pool.h"
#include "tilestock/bass_record.h"
#include "tilestock/bass_subtract.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_tool.h"
#include "txl_types.h"
#include "tools/current_tool.h"
#include "tilestock/tile_cut_move.h"
#include "stockengine/stock_engine.h"
#include "tools/cut_warnings.h"
#include "work/tool_resolution_check.h"
#include "tx_math.h"

namespace {

// A slot 10 wide and 5 deep straight through the 40 x 30 x 20 box along X, entered from
// outside: its volume is exact, without round ends inside the stock.
constexpr const char* kSlotProgram = "T1M6\nG90G00X-10.Y15.Z25.S3000M03M08\nG01Z15.F500\nX50.\nG00Z50.\nM30\n";
constexpr double kSlotVolume = 40 * 10 * 5;
constexpr const char* kAirProgram = "T1M6\nG90G00X-10.Y15.Z50.S3000M03M08\nG01X50.F500\nG00Z60.\nM30\n";

class TileRunTest : public TileEngineTest {
protected:
    void SetUp() override
    {
        TileEngineTest::SetUp();
        savedSwitches_ = runOptions().simSwitches;
        const std::string tools = std::string(TX_TEST_DATA_DIR) + "/milling_tools.tol";
        ASSERT_EQ(toolLoadTolFile(0, platFromUtf8(tools).c_str(), 0), 0);
        buildBox(0, 40, 30, 20, kFineness);
        runOptions().simSwitches |= kSimCutting;
    }

    void TearDown() override
    {
        runOptions().simSwitches = savedSwitches_;
        stkCutVolumeSwitch() = false;
        TileEngineTest::TearDown();
    }

    void openDefinition(const std::string& text)
    {
        ASSERT_EQ(guiFileOpenMch(writeFile(text, L"mch-").c_str()), 0);
        newMessageCodes();
    }

    // Opens and prepares the program; the run itself is the caller's.
    void prepare(const std::string& program)
    {
        ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
        treset_sw(0);
        newMessageCodes();
    }

    void run(const std::string& program)
    {
        prepare(program);
        contexec();
    }

    // The failures (negative codes) reported since the last look; information such as the
    // tool-change text depends on what ran before.
    std::vector<long> newFailures()
    {
        std::vector<long> failures;
        for (long code : newMessageCodes())
            if (code < 0)
                failures.push_back(code);
        return failures;
    }

    static constexpr int32_t kFineness = 5;
    uint32_t savedSwitches_ = 0;
};

class TileRunAccounting : public TileRunTest {
protected:
    void SetUp() override
    {
        TileRunTest::SetUp();
        openDefinition(fixtureDefinitionBytes());
    }

    // Spoils one board of work 0 at (x, y) so that the next subtraction there fails on
    // the pool, long after the move that pushed it returned.
    static void spoilBoardAt(double x, double y)
    {
        SLbass* bass = wrkTileBassOf(0);
        slBassThreadPoolWait();
        const auto column = static_cast<int32_t>((x - bass->BassOriginInWorld.x) / bass->dTileSize);
        const auto row = static_cast<int32_t>((y - bass->BassOriginInWorld.y) / bass->dTileSize);
        BassBarVector& board = bass->pTiles->pStore->XBoards()[static_cast<size_t>(
            BassTileNumber(*bass->pTiles, column, row))];
        ASSERT_FALSE(board.empty());
        // the board's last bar becomes a solid run that never ends
        board.back().SetWord(1024, 0x1FFF00);
        board.back().Aux = kBarXBoard | kBarUpperSolid;
        slBassSubtractUpdateZMap(bass);
    }
};

TEST_F(TileRunAccounting, TheRunsCutVolumeIsWhatItsMovesRemoved)
{
    struct Case {
        const char* name;
        int16_t accounting;
        const char* program;
        double removed, accounted;
    };
    const Case cases[] = {
        {"slot, accounting on", 1, kSlotProgram, kSlotVolume, kSlotVolume},
        {"slot, accounting off", 0, kSlotProgram, kSlotVolume, 0.0},
        {"moves in air", 1, kAirProgram, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        buildBox(0, 40, 30, 20, kFineness);
        ASSERT_EQ(guiBatchSetCutVolume(c.accounting), 0) << c.name;
        const double before = stockVolume(0);
        run(c.program);
        const double removed = before - stockVolume(0);
        EXPECT_NEAR(removed, c.removed, kSlotVolume * 0.01) << c.name;
        // the accessor against the stock's own loss, and against the slot's volume
        EXPECT_NEAR(guiGetRunCutVolume(), c.accounting ? removed : 0.0, kSlotVolume * 0.005) << c.name;
        EXPECT_NEAR(guiGetRunCutVolume(), c.accounted, kSlotVolume * 0.005) << c.name;
        treset_sw(0);
        EXPECT_EQ(guiGetRunCutVolume(), 0.0) << c.name << ": the reset starts the count afresh";
    }
}

// A cutter wider below than above must not plunge into material along its axis: on the
// tile stock such a move that removed material is reported once, naming the block; plunges
// that remove nothing, rapids, sideways moves and cutters that may plunge are not.
TEST_F(TileRunAccounting, APlungeOfACutterWiderBelowIntoTheStockIsReported)
{
    ASSERT_EQ(toolLoadTolFile(0,
                              writeFile("/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\nT3 BULLNOSE 10 50 20 2 3 /1\n"
                                        "T7 TSLOT 20 50 5 8 2 6 /1\n",
                                        L"tol-")
                                  .c_str(),
                              0),
              0);
    const struct {
        const char* name;
        const char* moves;
        long reports;
    } cases[] = {
        {"T-slot plunge into the stock", "T7M6\nG90G00X20.Y15.Z30.S3000M03M08\nG01Z10.F500\n", 1},
        {"T-slot rapid plunge", "T7M6\nG90G00X20.Y15.Z30.S3000M03M08\nZ10.\n", 0},
        {"T-slot plunge ending above the stock", "T7M6\nG90G00X20.Y15.Z30.S3000M03M08\nG01Z25.F500\n", 0},
        {"T-slot sideways into the stock", "T7M6\nG90G00X-20.Y15.Z30.S3000M03M08\nZ15.\nG01X20.F500\n", 0},
        {"flat mill plunge", "T1M6\nG90G00X20.Y15.Z30.S3000M03M08\nG01Z10.F500\n", 0},
        {"bull nose plunge", "T3M6\nG90G00X20.Y15.Z30.S3000M03M08\nG01Z10.F500\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buildBox(0, 40, 30, 20, kFineness);
        const double before = stockVolume(0);
        run(std::string(c.moves) + "G00Z50.\nM30\n");
        const std::vector<long> codes = newFailures();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), kMsgToolMustNotCut), c.reports);
        if (c.reports > 0) {
            EXPECT_NE(lastDetail().find(L"G01Z10."), std::wstring::npos);
            EXPECT_LT(stockVolume(0), before) << "the plunge cut";
        }
    }
}

TEST_F(TileRunAccounting, SwitchingTheCutVolumeOnNeedsTools)
{
    toolLoadTolFile(0, writeFile("# no tools\n", L"tol-").c_str(), 0);
    EXPECT_EQ(guiBatchSetCutVolume(1), -1);
    EXPECT_EQ(guiBatchSetCutVolume(0), 0);
    EXPECT_FALSE(stkCutVolumeSwitch());
}

TEST_F(TileRunAccounting, ARunThatCutsMakesASavedWorkModifiedAgain)
{
    const std::wstring file = tempPath(L"work0.wrk");
    for (const char* program : {kAirProgram, kSlotProgram}) {
        ASSERT_EQ(guiFileSaveWrk(0, 0, file.c_str()), 0);
        ASSERT_EQ(guiIsModifiedStock(0), 0);
        run(program);
        EXPECT_EQ(guiIsModifiedStock(0), program == kSlotProgram ? 1 : 0) << program;
    }
}

TEST_F(TileRunAccounting, AFailedSubtractionOfTheLastMoveIsReportedWhenTheRunEnds)
{
    prepare(kSlotProgram);
    spoilBoardAt(20, 15);
    contexec();
    EXPECT_EQ(newFailures(), std::vector<long>{kMsgSubtractFailed});
    EXPECT_EQ(guiIsModifiedStock(0), 1);
}

TEST_F(TileRunAccounting, ASingleBlockReportsTheFailureOfItsOwnMove)
{
    prepare(kSlotProgram);
    spoilBoardAt(20, 15);
    // T1M6, the rapid, the plunge beside the stock: nothing fails yet
    for (int block = 0; block < 3; ++block) {
        blockexec();
        EXPECT_EQ(newFailures(), std::vector<long>{}) << "block " << block;
    }
    blockexec(); // the slot through the spoiled tile
    EXPECT_EQ(newFailures(), std::vector<long>{kMsgSubtractFailed});
    blockexec();
    EXPECT_EQ(newFailures(), std::vector<long>{}) << "reported once";
}

// The tool of a spindle head turned about Y: a flat end mill (radius 5) moved along Y
// straight through the 40 x 30 x 20 box, so the removed volume is the tool's section in
// the XZ plane below the top, times the box's 30 in Y.
class TileRunTiltedHead : public TileRunTest {
protected:
    void TearDown() override
    {
        // the head and its handler are engine-wide: the next test's machine has neither
        kinPathRecords().fill(KinPathRecord{});
        kinEngine().slots.fill(nullptr);
        TileRunTest::TearDown();
    }

    // Runs the slot on a machine with that head, turned to b degrees, with the tool tip at
    // (x, 17); the volume the run removed.
    double cutSlot(const char* head, double b, double x)
    {
        std::string definition = fixtureDefinitionBytes();
        definition.insert(definition.find("Z_AXIS"), std::string("MULTIAXIS   ") + head + "\r\n");
        openDefinition(definition);
        buildBox(0, 40, 30, 20, kFineness);
        EXPECT_EQ(guiBatchSetCutVolume(1), 0);
        char program[128];
        std::snprintf(program, sizeof program, "T1M6\nG90G00X%.3fY-10.Z30.S3000M03M08\nG01Z17.F500\nY40.\nG00Z60.\nM30\n", x);
        prepare(program);
        txpos out{};
        // No block turns the head yet (the rotary moves are not built): set it for the run.
        EXPECT_TRUE(kinCallHandler(out, KIN_CMD_SET_ANGLES, nullptr, &b, nullptr, nullptr));
        const double before = stockVolume(0);
        contexec();
        EXPECT_EQ(newFailures(), std::vector<long>{});
        const double removed = before - stockVolume(0);
        EXPECT_NEAR(guiGetRunCutVolume(), removed, removed * 0.005) << head << " B" << b;
        return removed;
    }
};

TEST_F(TileRunTiltedHead, TheSlotIsCutWithTheToolAtTheHeadsTilt)
{
    // At 45 degrees the section is the part of the tool's 10-wide band below the top:
    // with h = 3 / cos 45 along the axis, the area is (r + h)^2 / 2.
    const double h = 3 / std::cos(kPi / 4);
    struct Case {
        const char* head;
        double b, x, section;
    };
    const Case cases[] = {
        {"SPN_B", 0, 20, 10 * 3},                  // upright, 3 deep
        {"SPN_B", 45, 20, (5 + h) * (5 + h) / 2},  // leaning towards +X
        {"SPN_B90", 0, 30, 10 * 8},                // lying along +X: the last 10 of X, 8 high
    };
    for (const Case& c : cases) {
        const double expected = c.section * 30;
        EXPECT_NEAR(cutSlot(c.head, c.b, c.x), expected, expected * 0.01) << c.head << " B" << c.b;
    }
}

TEST_F(TileRunAccounting, ATurningToolWithoutItsInsertShapeCutsNothing)
{
    ASSERT_EQ(toolSetCurrentStation(0, 1), 0);
    tagToolList* tool = toolCurrentTool();
    ASSERT_NE(tool, nullptr);
    const int32_t kind = tool->kind;
    tool->kind = kFirstBiteKind; // a turning kind whose shape was never built
    const double before = stockVolume(0);
    EXPECT_EQ(wrkTileCutMove(0, {{-10, 15, 15}, {50, 15, 15}, 3, false, tool}), 0);
    EXPECT_EQ(wrkTileCutMove(0, {{-10, 5, 15}, {50, 5, 15}, 5, false, tool}), 0);
    tool->kind = kind;
    slBassThreadPoolWait();
    EXPECT_EQ(stockVolume(0), before);
    EXPECT_EQ(newFailures(), std::vector<long>{});
}

TEST_F(TileRunAccounting, AToolFinerThanTheStocksTilesIsReportedAtItsLoad)
{
    buildBox(0, 40, 30, 20, 1);
    const double resolution = slGetBassTileSize(wrkTileBassOf(0)) * 1.4142135623730951 * 1.2;
    // T8 is thinner and shorter-edged than the tiles, T9 comfortably larger, T7 a drill
    // (whose edge is not checked) as thin as T8.
    wchar_t tools[256];
    std::swprintf(tools, 256, L"/1 STD_HOLDER 40 60\nT7 DRILL %.4f 60 %.4f 4 /1\nT8 FLAT %.4f 50 %.4f 1 /1\n"
                              L"T9 FLAT %.4f 50 %.4f 1 /1\n",
                  resolution / 2, resolution / 2, resolution / 2, resolution / 2, resolution * 2, resolution * 2);
    ASSERT_EQ(toolLoadTolFile(0, writeFile(platToUtf8(tools), L"tol-").c_str(), 0), 0);
    struct Case {
        const char* program;
        std::vector<long> codes;
    };
    const Case cases[] = {
        {"T8M6\nM30\n", {kMsgToolFinerThanStockWarn, kMsgEdgeShorterThanStockWarn}},
        {"T7M6\nM30\n", {kMsgToolFinerThanStockWarn}},
        {"T9M6\nM30\n", {}},
    };
    for (const Case& c : cases) {
        run(c.program);
        EXPECT_EQ(newFailures(), c.codes) << c.program;
    }
    // Outside a run the same tool is an error.
    ASSERT_EQ(toolSetCurrentStation(0, 8), 0);
    wrkCheckMillToolsForStock(toolCurrentTool(), true);
    EXPECT_EQ(newFailures(), (std::vector<long>{kMsgToolFinerThanStock, kMsgEdgeShorterThanStock}));
}

// Asked by the set-up, the next reset checks the tools the last run used against the works
// as they are then: errors, once.
TEST_F(TileRunAccounting, TheResetChecksTheToolsOfTheLastRunWhenAsked)
{
    buildBox(0, 40, 30, 20, 1);
    const double resolution = slGetBassTileSize(wrkTileBassOf(0)) * 1.4142135623730951 * 1.2;
    auto loadT9 = [&](double diameter) {
        wchar_t tools[128];
        std::swprintf(tools, 128, L"/1 STD_HOLDER 40 60\nT9 FLAT %.4f 50 %.4f 1 /1\n", diameter, resolution * 2);
        ASSERT_EQ(toolLoadTolFile(0, writeFile(platToUtf8(tools), L"tol-").c_str(), 0), 0);
    };
    loadT9(resolution * 2);
    run("T9M6\nM30\n");
    EXPECT_EQ(newFailures(), std::vector<long>{});
    loadT9(resolution / 2); // T9 is now finer than the tiles
    treset_sw(0);
    EXPECT_EQ(newFailures(), std::vector<long>{}) << "not asked";

    run("T9M6\nM30\n");
    newFailures(); // the load's own warning
    guiSetMinToolDia();
    treset_sw(0);
    EXPECT_EQ(newFailures(), std::vector<long>{kMsgToolFinerThanStock});
    guiSetMinToolDia();
    treset_sw(0);
    EXPECT_EQ(newFailures(), std::vector<long>{}) << "the reset before emptied the used tools";
}

} // namespace

namespace {

// A right-angle head mounted by an index-head command sweeps with the move: with the stock
// collision check on, its parts that meet the stock are reported once per work.
class TileRunAttachment : public TileRunTest {
protected:
    void SetUp() override
    {
        TileRunTest::SetUp();
        openDefinition(fixtureDefinitionWith({}, "CHANGE_INDEXHEAD  M60  IDX0\nCANCEL_INDEXHEAD  M62\n"));
        ASSERT_EQ(guiLoadIdxFile(writeFile("IDX0 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n", L"idx-").c_str()), 0);
        runOptions().simSwitches |= kSimStockCollisionCheck;
    }
};

TEST_F(TileRunAttachment, HeadMeetingTheStockIsReported)
{
    const struct {
        const char* name;
        const char* program;
        bool collides;
    } cases[] = {
        // the head goes on (and off) beside the stock, then the move passes the stock
        {"through the stock", "G90G00Z300.\nX-300.Y15.\nZ10.\nM60\nX300.\nM30\n", true},
        {"far above it", "G90G00Z300.\nX-300.Y15.\nM60\nX300.\nM30\n", false},
        {"head taken off first", "G90G00Z300.\nX-300.Y15.\nZ10.\nM60\nM62\nX300.\nM30\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.program);
        const std::vector<long> failures = newFailures();
        EXPECT_EQ(std::count(failures.begin(), failures.end(), kMsgAttachmentCollision), c.collides ? 1 : 0);
    }
}

} // namespace
