// The lathe example (examples/lathe.nc on examples/lathe.mch with examples/lathe.tol) run
// by the run driver: its cutting length and time, and the volume it turns off a bar's tile
// stock, are the figures docs/examples.md gives.
#include <cmath>
#include <string>

#include "analysis/cut_graph.h"
#include "analysis/load_analysis.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/run_options.h"
#include "engine/cycles/lathe_cycle_fixture.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "gui_load.h"
#include "gui_status.h"
#include "plat_text.h"
#include "motion/motion_state.h"
#include "sl_bass.h"
#include "sl_bass_pool.h"
#include "tools/tool_files.h"
#include "tilestock/tile_stock.h"
#include "tilestock/tile_turn_move.h"
#include "support/sanitizer_build.h"
#include "tx_math.h"

namespace {

// The sanitizer build turns the bar at the coarsest fineness to keep within its time; the
// figure holds there as well.
#if defined(TX_ADDRESS_SANITIZED)
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif
constexpr int kBassItemFirstStep = 3;

class LatheExampleRun : public ExampleMachineRun {
protected:
    LatheExampleRun() : ExampleMachineRun("lathe.mch") {}
    // a turning centre: M03 and M04 turn the work, whose direction the insert's hand is held to
    void SetUp() override
    {
        ExampleMachineRun::SetUp();
        engState().turning = true;
    }
    void TearDown() override
    {
        engState().turning = false;
        ExampleMachineRun::TearDown();
    }
};

TEST_F(LatheExampleRun, CuttingLengthAndTimeOfTheExample)
{
    runExampleToEnd("lathe.nc");
    // seven strokes of 22 with their 45-degree retracts, and the contour (22 + 10 + 20)
    // twice: once closing the roughing, once as the finishing cycle
    const double strokes = 7 * (22 + std::sqrt(0.5));
    const double length = strokes + 2 * 52.0;
    const RunTotals& totals = motRunTotals();
    EXPECT_NEAR(totals.cutLength, length, 1e-6);
    EXPECT_NEAR(totals.cutTime, length / (0.2 * 500), 1e-6) << "F0.2 per revolution at S500";
}

// The program leaves the tool at X60 on the diameter axis: the status line reads the
// diameter, as the status list does.
TEST_F(LatheExampleRun, TheStatusLineGivesXAsTheDiameter)
{
    runExampleToEnd("lathe.nc");
    wchar_t line[512];
    ASSERT_GT(guiStatNC_GetStatusLine(line, 512), 0);
    EXPECT_EQ(std::wstring(line).rfind(L"X 60.000  ", 0), 0u) << platToUtf8(line);
}

// The example as the batch runs it: its tool file and a bar of 42 by 50 whose end face is
// at Z0, cut in the tile edition. The roughing and finishing leave the shaft of the
// contour (radius 10 to Z-20, radius 20 to Z-40); the nose radius's fillet in the corner
// and the 5-degree wedge the 95-degree edge leaves where the contour ends take 15 mm3.
TEST_F(LatheExampleRun, TheRunTurnsTheBarsTileStock)
{
    const uint32_t switches = runOptions().simSwitches;
    runOptions().simSwitches |= kSimCutting;
    ASSERT_EQ(toolLoadTolFile(0, platFromUtf8(exampleFilePath("lathe.tol")).c_str(), 0), 0);
    ASSERT_EQ(guiBatchSetLoadBarMaterial(0, 42, 50, 1, txpos{0, 0, -50}, 0, txpos{}), 0);
    if (kSanitizerBuild) {
        double coarsest = 0;
        slGetBassItems(nullptr, kBassItemFirstStep, &coarsest);
        guiBatchSetFinenessSlider(static_cast<long>(coarsest));
    }
    SLbass* bass = wrkTileBassOf(0);
    ASSERT_NE(bass, nullptr);
    const double before = slVolumeBass(bass);
    ASSERT_EQ(prgOpenProgram(platFromUtf8(exampleFilePath("lathe.nc")).c_str()), 0);
    treset_sw(0);
    msgRebuildFilteredList(0);
    for (int i = 0; i < 4 && !engRunState().mainProgramEnded; ++i)
        contexec();
    slBassThreadPoolWait();
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        if (n->msg.code < 0)
            ADD_FAILURE() << n->msg.code << " " << platToUtf8(n->msg.text) << " [" << platToUtf8(n->msg.detail) << "]";
    const double removed = before - slVolumeBass(bass);
    const double shaft = kPi * (21 * 21 - 10 * 10) * 20 + kPi * (21 * 21 - 20 * 20) * 20;
    // Less what the tool leaves: its 0.8 nose in the corner at radius 10 (8.8 mm3) and, at
    // Z-40, the nose and the 95-degree edge (17.6); the bar and the revolve are polygons of
    // 36 sides with their corners on each other's, which keep that share of a round ring.
    const double hand = (shaft - 8.8 - 17.6) * 36 * std::sin(kPi / 18) / (2 * kPi);
    // The sanitizer build cuts on the coarsest tiles, whose steps leave 0.4 % more behind.
    EXPECT_NEAR(removed / hand, 1, kSanitizerBuild ? 0.006 : 0.002);
    runOptions().simSwitches = switches;
}

// The tile edition's turning of the example's bar by programs of its own (the bar keeps no
// revolved profile here: every turning move goes to the tile stock).
class LatheTileTurning : public LatheExampleRun {
protected:
    void SetUp() override
    {
        LatheExampleRun::SetUp();
        switches_ = runOptions().simSwitches;
        runOptions().simSwitches |= kSimCutting;
        ASSERT_EQ(toolLoadTolFile(0, platFromUtf8(exampleFilePath("lathe.tol")).c_str(), 0), 0);
        // The coarsest fineness keeps a revolve per chord quick.
        double coarsest = 0;
        slGetBassItems(nullptr, kBassItemFirstStep, &coarsest);
        guiBatchSetFinenessSlider(static_cast<long>(coarsest));
    }
    void TearDown() override
    {
        runOptions().simSwitches = switches_;
        LatheExampleRun::TearDown();
    }
    // Runs the program on a new bar; the volume its tile stock lost.
    double turn(const std::string& program)
    {
        EXPECT_EQ(guiBatchSetLoadBarMaterial(0, 42, 50, 1, txpos{0, 0, -50}, 0, txpos{}), 0);
        SLbass* bass = wrkTileBassOf(0);
        if (!bass)
            return -1;
        const double before = slVolumeBass(bass);
        runLathe("T0101\nG99 S500 M04\nM08\n" + program + "G00 X60. Z10.\n");
        slBassThreadPoolWait();
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code < 0)
                ADD_FAILURE() << n->msg.code << " " << platToUtf8(n->msg.text);
        return before - slVolumeBass(wrkTileBassOf(0));
    }
    uint32_t switches_ = 0;
};

TEST_F(LatheTileTurning, AnArcAboutTheSpindleTurnsAsItsChordsDo)
{
    // A 6 mm round on the bar's end corner: as an arc, cut chord by chord every few steps,
    // and as 24 programmed chords.
    const std::string approach = "G00 X32. Z2.\nX30.\nG01 Z-0.5 F0.2\n";
    const double arc = turn(approach + "G03 X42. Z-6.5 R6.\n");
    const double chords = turn(approach + "X30.785 Z-0.513\nX31.566 Z-0.551\nX32.341 Z-0.615\nX33.106 Z-0.704\nX33.857 Z-0.818\nX34.592 Z-0.957\nX35.307 Z-1.119\nX36.000 Z-1.304\nX36.667 Z-1.511\nX37.305 Z-1.740\nX37.912 Z-1.989\nX38.485 Z-2.257\nX39.022 Z-2.544\nX39.520 Z-2.847\nX39.978 Z-3.167\nX40.392 Z-3.500\nX40.763 Z-3.846\nX41.087 Z-4.204\nX41.363 Z-4.571\nX41.591 Z-4.947\nX41.769 Z-5.330\nX41.897 Z-5.717\nX41.974 Z-6.108\nX42.000 Z-6.500\n");
    EXPECT_GT(chords, 0);
    EXPECT_NEAR(arc / chords, 1, 0.02) << arc << " against " << chords;
}

// Under the cutting-load analysis per spindle revolution every step of the round cuts, so
// each revolution's record holds what that revolution turned off: none is left empty while
// a later one takes its share.
TEST_F(LatheTileTurning, ARoundAnalysedPerRevolutionCutsAtEveryStep)
{
    const std::string program = "G00 X32. Z2.\nX30.\nG01 Z-0.5 F0.2\nG03 X42. Z-6.5 R6.\n";
    const double thinned = turn(program);
    loadState().settings = kLoadAnalysisOn | kLoadPerSpindleTurn;
    graphFreeData();
    const double analysed = turn(program);
    loadState() = LoadState{};
    EXPECT_NEAR(analysed / thinned, 1, 0.02);
    const auto& records = graphRecords();
    ASSERT_GT(records.size(), 40u);
    double sum = 0;
    for (const CutGraphRecord& r : records)
        sum += r.volume;
    EXPECT_NEAR(sum, analysed, analysed * 0.01);
    // from the first revolution in the material to the last, none is empty
    size_t first = 0, last = records.size();
    while (first < last && records[first].volume <= 0)
        ++first;
    while (last > first && records[last - 1].volume <= 0)
        --last;
    ASSERT_GT(last - first, 40u);
    for (size_t i = first; i < last; ++i)
        EXPECT_GT(records[i].volume, 0) << i;
    graphFreeData();
}

// A roughing contour that ends at X30 without a move back out: the bar's 6 mm of stock
// over radius comes off in four cuts of 1.5, each the ring between its level and the one
// above over the 30 mm of bar, less the share the 36-sided bar and revolve keep.
TEST_F(LatheTileTurning, AnOpenRoughingContourIsTurnedOneLevelAtATime)
{
    ASSERT_EQ(guiBatchSetCutVolume(1), 0);
    graphFreeData();
    const double removed = turn("G00 X42. Z2. F0.2\nG71 U1.5 R0.5\nG71 P10 Q20 U0 W0 F0.2\nN10 G00 X30.\n"
                                "N20 G01 Z-30.\n");
    std::vector<double> cuts;
    for (const CutGraphRecord& r : graphRecords())
        if (r.volume > 1)
            cuts.push_back(r.volume);
    const double polygonShare = 36 * std::sin(kPi / 18) / (2 * kPi);
    const double radii[] = {21, 19.5, 18, 16.5, 15};
    ASSERT_EQ(cuts.size(), std::size(radii) - 1);
    for (size_t i = 0; i < cuts.size(); ++i) {
        const double ring = kPi * (radii[i] * radii[i] - radii[i + 1] * radii[i + 1]) * 30 * polygonShare;
        EXPECT_NEAR(cuts[i] / ring, 1, 0.01) << "level " << i;
    }
    EXPECT_NEAR(removed / (kPi * (21 * 21 - 15 * 15) * 30 * polygonShare), 1, 0.01);
    guiBatchSetCutVolume(0);
    graphFreeData();
}

TEST_F(LatheTileTurning, AThreadPassCutsAHelicalGrooveOnlyWithThreadCuttingOn)
{
    const std::string thread = "G00 X41. Z4.\nG32 Z-20. F4.\n";
    const double ring = turn(thread);
    EXPECT_GT(ring, 0);
    runOptions().simSwitches |= kSimThreadCutting;
    const double groove = turn(thread);
    EXPECT_GT(groove, 0.2 * ring);
    EXPECT_LT(groove, 0.75 * ring);
}

TEST_F(LatheTileTurning, AThreadMoveRightAfterAnotherContinuesItsGroove)
{
    runOptions().simSwitches |= kSimThreadCutting;
    const std::string start = "G00 X41. Z4.\n";
    const double oneMove = turn(start + "G32 Z-18. F4.\n"); // five and a half turns
    ASSERT_GT(oneMove, 0);
    struct Case {
        const char* name;
        std::string program;
    };
    for (const Case& c : {Case{"chained at a quarter turn", start + "G32 Z-5. F4.\nG32 Z-18.\n"},
                          Case{"chained at half a turn", start + "G32 Z-14. F4.\nG32 Z-18.\n"},
                          Case{"a second pass after a rapid",
                               start + "G32 Z-18. F4.\nG00 X44.\nZ4.\nX41.\nG32 Z-18.\n"}})
        EXPECT_NEAR(turn(c.program) / oneMove, 1.0, 0.01) << c.name;
}

} // namespace
