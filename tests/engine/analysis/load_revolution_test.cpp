// The cutting-load analysis per spindle revolution on the tile stock, through runs of a slot
// program: each revolution of a cutting straight move becomes a step of its own with its
// own cutting-graph record, and the steps' volumes make up what the run removed.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "analysis/cut_graph.h"
#include "analysis/load_analysis.h"
#include "core/run_options.h"
#include "engine/core/fixture_definition.h"
#include "engine/tilestock/tile_fixture.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_load.h"
#include "sl_bass_pool.h"
#include "tools/tool_files.h"
#include "stockengine/stock_engine.h"
#include "tx_math.h"

namespace {

// A slot 10 wide and 5 deep through the 40 x 30 x 20 box along X, F500 at S100: 5 mm a
// revolution, so the 60 mm move is 12 steps and the 10 mm plunge in air 2.
constexpr const char* kSlot = "T1M6\nG90G00X-10.Y15.Z25.S100M3\nG01Z15.F500\nX50.\nG00Z50.\nM30\n";
constexpr const char* kSlotNoSpeed = "T1M6\nG90G00X-10.Y15.Z25.M3\nG01Z15.F500\nX50.\nG00Z50.\nM30\n";
constexpr double kSlotVolume = 40 * 10 * 5;
constexpr double kStepVolume = 5 * 10 * 5; // one revolution's advance through the full slot

class LoadPerRevolution : public TileEngineTest {
protected:
    void SetUp() override
    {
        TileEngineTest::SetUp();
        saved_ = runOptions().simSwitches;
        const std::string tools = std::string(TX_TEST_DATA_DIR) + "/milling_tools.tol";
        ASSERT_EQ(toolLoadTolFile(0, platFromUtf8(tools).c_str(), 0), 0);
        ASSERT_EQ(guiFileOpenMch(writeFile(fixtureDefinitionBytes(), L"mch-").c_str()), 0);
        runOptions().simSwitches |= kSimCutting;
    }

    void TearDown() override
    {
        runOptions().simSwitches = saved_;
        loadState() = LoadState{};
        stkCutVolumeSwitch() = false;
        graphFreeData();
        TileEngineTest::TearDown();
    }

    void run(const char* program)
    {
        graphFreeData();
        ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
        treset_sw(0);
        newMessageCodes();
        contexec();
        slBassThreadPoolWait();
    }

    uint32_t saved_ = 0;
};

TEST_F(LoadPerRevolution, EachRevolutionIsAStepWithItsOwnLoad)
{
    struct Case {
        const char* name;
        const char* program;
        int32_t settings;
        int16_t cutVolume;  // the run's cut-volume accounting as well
        int16_t toolChosen; // the tool's analyse flag
        size_t records;
        double maxRecord;   // the largest record's volume
        double recordSum;
        double lastLength;  // the last record's length
        double runVolume;
        bool noSpeedReported;
    };
    const int32_t perTurn = kLoadAnalysisOn | kLoadPerSpindleTurn;
    const int32_t onlyMax = perTurn | kLoadOnlyMaximum;
    const Case cases[] = {
        // the slot's last revolution is the last record
        {"per revolution", kSlot, perTurn, 0, 1, 14, kStepVolume, kSlotVolume, 5.0, kSlotVolume, false},
        // the steps did the moves' accounting: no record of a whole move on top
        {"with the run's accounting", kSlot, perTurn, 1, 1, 14, kStepVolume, kSlotVolume, 5.0, kSlotVolume, false},
        // one record a move (the plunge in air and the slot), holding its largest step
        {"load maximum only", kSlot, onlyMax, 0, 1, 2, kStepVolume, kStepVolume, 60.0, kSlotVolume, false},
        {"load maximum only with the run's accounting", kSlot, onlyMax, 1, 1, 2, kStepVolume, kStepVolume, 60.0,
         kSlotVolume, false},
        // each step's volume is taken at once, so the same records and totals
        {"load rate tracking", kSlot, perTurn | kLoadRateTracking, 0, 1, 14, kStepVolume, kSlotVolume, 5.0,
         kSlotVolume, false},
        {"tool not chosen", kSlot, perTurn, 0, 0, 0, 0, 0, 0, 0, false},
        {"analysis without its per-revolution evaluation", kSlot, kLoadAnalysisOn, 0, 1, 0, 0, 0, 0, 0, false},
        {"no spindle speed: stepped as usual", kSlotNoSpeed, perTurn, 0, 1, 0, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        loadState() = LoadState{};
        loadState().settings = c.settings;
        ASSERT_EQ(guiSetLoadTool(0, 1, c.toolChosen), 0) << c.name;
        ASSERT_EQ(guiBatchSetCutVolume(c.cutVolume), 0) << c.name;
        buildBox(0, 40, 30, 20, 5);
        const double before = stockVolume(0);
        run(c.program);
        // a spindle standing still cuts nothing
        const double removed = c.noSpeedReported ? 0.0 : kSlotVolume;
        EXPECT_NEAR(before - stockVolume(0), removed, kSlotVolume * 0.01) << c.name;
        const auto& records = graphRecords();
        ASSERT_EQ(records.size(), c.records) << c.name;
        double sum = 0, largest = 0;
        for (const CutGraphRecord& r : records) {
            sum += r.volume;
            largest = std::max<double>(largest, r.volume);
        }
        if (c.records > 0) {
            EXPECT_NEAR(sum, c.recordSum, c.recordSum * 0.02) << c.name;
            EXPECT_NEAR(largest, c.maxRecord, c.maxRecord * 0.02) << c.name;
            EXPECT_NEAR(records.back().length, c.lastLength, 1e-4) << c.name;
        }
        EXPECT_NEAR(guiGetRunCutVolume(), c.runVolume, kSlotVolume * 0.01) << c.name;
        const std::vector<long> codes = newMessageCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), -1205) > 0, c.noSpeedReported) << c.name;
    }
}

// An arc is stepped by revolutions too: a half circle of radius 10 (31.4 mm at 5 mm a
// revolution) after a plunge of two revolutions gives 2 + 7 records, each full revolution's
// record 5 mm along the arc.
TEST_F(LoadPerRevolution, AnArcIsAccountedRevolutionByRevolution)
{
    constexpr const char* kArc = "T1M6\nG90G00X10.Y15.Z25.S100M3\nG01Z15.F500\nG03X30.Y15.I10.J0.\nG00Z50.\nM30\n";
    loadState().settings = kLoadAnalysisOn | kLoadPerSpindleTurn;
    buildBox(0, 40, 30, 20, 5);
    const double before = stockVolume(0);
    run(kArc);
    const double removed = before - stockVolume(0);
    ASSERT_GT(removed, 1000);
    const auto& records = graphRecords();
    ASSERT_EQ(records.size(), 9u);
    double sum = 0;
    for (const CutGraphRecord& r : records)
        sum += r.volume;
    EXPECT_NEAR(sum, removed, removed * 0.01);
    EXPECT_NEAR(guiGetRunCutVolume(), removed, removed * 0.01);
    double along = 0;
    for (size_t i = 2; i < records.size(); ++i) {
        along += records[i].length;
        if (i + 1 < records.size()) {
            EXPECT_NEAR(records[i].length, 5.0, 1e-4) << i;
        }
    }
    EXPECT_NEAR(along, 10 * kPi, 1e-3) << "the revolutions make up the half circle";
}

// Load rate tracking keeps the block's lowest and highest removal rate: a full revolution
// through the slot removes 250 mm3 in 0.6 s; the entry into the material removes less.
TEST_F(LoadPerRevolution, RateTrackingKeepsTheBlocksLowestAndHighestRemovalRate)
{
    loadState().settings = kLoadAnalysisOn | kLoadPerSpindleTurn | kLoadRateTracking;
    buildBox(0, 40, 30, 20, 5);
    run(kSlot);
    const RateExtremes& rates = loadState().rates;
    EXPECT_NEAR(rates.highest, kStepVolume / 0.6, kStepVolume / 0.6 * 0.02);
    EXPECT_GT(rates.lowest, 0.0);
    EXPECT_LT(rates.lowest, rates.highest * 0.9);
    // they belong to the slot's block, the last that cut
    EXPECT_GE(rates.block, 0);

    // without the tracking nothing is kept
    loadState() = LoadState{};
    loadState().settings = kLoadAnalysisOn | kLoadPerSpindleTurn;
    buildBox(0, 40, 30, 20, 5);
    run(kSlot);
    EXPECT_LT(loadState().rates.lowest, 0.0);
}

// The settings the project file switches on read back as set in the tile-stock edition, so
// the settings sheet writing back what it read keeps the run evaluating per revolution.
TEST_F(LoadPerRevolution, TheSettingsReadBackKeepTheRevolutionSteps)
{
    loadState() = LoadState{};
    tagGUIPackParams block{};
    block.ints[0] = kLoadAnalysisOn;
    ASSERT_EQ(guiSetLoadSetting(&block), 0);
    guiSetLoadPerSpin(1);
    ASSERT_EQ(guiGetLoadSetting(&block), 0);
    EXPECT_EQ(block.ints[0], kLoadAnalysisOn | kLoadPerSpindleTurn | kLoadOptionsOffered);
    ASSERT_EQ(guiSetLoadSetting(&block), 0);
    EXPECT_EQ(block.flags[1], 0) << "written back unchanged";
    ASSERT_EQ(guiSetLoadTool(0, 1, 1), 0);
    ASSERT_EQ(guiBatchSetCutVolume(0), 0);
    buildBox(0, 40, 30, 20, 5);
    run(kSlot);
    EXPECT_EQ(graphRecords().size(), 14u) << "one record a revolution";
}

} // namespace
