// A face mill through the run driver: the face-milling example's tool file and program,
// set up by the tool change and cut with the face mill's section-based swept volumes.
// Facing the top of the example box 1 mm deep removes 100 x 80 x 1; a ramp steeper than the
// tool's ramping angle raises the face-mill warning, a level pass does not.
#include <algorithm>
#include <string>

#include "core/run_options.h"
#include "engine/core/fixture_definition.h"
#include "engine/tilestock/tile_fixture.h"
#include "support/scratch_folder.h"
#include "gui_files.h"
#include "tools/tool_files.h"
#include "sl_bass_pool.h"
#include "tools/channel_tools.h"
#include "txl_types.h"
#include "tools/current_tool.h"
#include "tilestock/tile_cut_move.h"
#include "tools/cut_warnings.h"

namespace {

std::string ExampleFile(const char* name)
{
    return readBytes(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/" + name));
}

// Into the side of the box at atan(10 / 50) = 11.3 degrees.
constexpr const char* kRampProgram = "T7M6\nG90G00X-30.Y40.Z35.S1000M03M08\nG01X20.Z25.F1000\nG00Z50.\nM30\n";

class FaceMillRun : public TileEngineTest {
protected:
    void SetUp() override
    {
        TileEngineTest::SetUp();
        savedSwitches_ = runOptions().simSwitches;
        ASSERT_EQ(guiFileOpenMch(writeFile(fixtureDefinitionBytes(), L"mch-").c_str()), 0);
        // Tip circle D10 with its outermost point at radius 24, shank D40 from height 5; it
        // ramps at 10 degrees at most.
        ASSERT_EQ(toolLoadTolFile(0, writeFile(ExampleFile("facemill.tol"), L"tol-").c_str(), 0), 0);
        buildBox(0, 100, 80, 30, 5);
        runOptions().simSwitches |= kSimCutting;
        newMessageCodes();
    }

    void TearDown() override
    {
        runOptions().simSwitches = savedSwitches_;
        TileEngineTest::TearDown();
    }

    // The volume the program removes and the messages it reported.
    double run(const std::string& program, std::vector<long>& codes)
    {
        const double before = stockVolume(0);
        EXPECT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
        treset_sw(0);
        newMessageCodes();
        contexec();
        codes = newMessageCodes();
        return before - stockVolume(0);
    }

    uint32_t savedSwitches_ = 0;
};

bool Has(const std::vector<long>& codes, long code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

TEST_F(FaceMillRun, FacingTheTopRemovesOneMillimetreOfTheBox)
{
    std::vector<long> codes;
    // Three passes along X, 35 apart, entered and left outside the box; the cut is 44 wide.
    const double removed = run(ExampleFile("facemill.nc"), codes);
    EXPECT_NEAR(removed, 8000, 80);
    EXPECT_FALSE(Has(codes, kMsgSteepFaceMillRamp));
    for (long code : codes)
        EXPECT_GE(code, 0) << "failure " << code;
}

TEST_F(FaceMillRun, ARampSteeperThanTheToolAllowsIsReported)
{
    std::vector<long> codes;
    const double removed = run(kRampProgram, codes);
    EXPECT_GT(removed, 0);
    EXPECT_TRUE(Has(codes, kMsgSteepFaceMillRamp));
}

// With the stock collision checks on, the shank is checked between the face mill's swept
// volumes (a level pass and a descending ramp take different orders): the shank stays above
// what the inserts cut and is never reported. The run's first move starts with the tool at
// the box's corner, a rapid collision it goes on past.
TEST_F(FaceMillRun, TheShankCheckedBetweenTheVolumesFindsNothingTheInsertsCut)
{
    constexpr uint32_t kStockCollisionChecks = 0x40;
    runOptions().simSwitches |= kStockCollisionChecks;
    const struct {
        const char* name;
        std::string program;
    } cases[] = {{"facing", ExampleFile("facemill.nc")}, {"ramp", kRampProgram}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buildBox(0, 100, 80, 30, 5);
        std::vector<long> codes;
        EXPECT_GT(run(c.program, codes), 0);
        for (int stop = 0; stop < 3; ++stop) {
            contexec(); // on past the stops to the program's end
            const std::vector<long> more = newMessageCodes();
            codes.insert(codes.end(), more.begin(), more.end());
        }
        EXPECT_TRUE(Has(codes, kMsgRapidCollision)) << "the start in the box's corner";
        // no shank or holder contact, and no failing cut (-7905, -9001)
        for (long code : {kMsgFeedShankCollision, kMsgUserToolShankCollision, kMsgHolderCollision, -7905L, -9001L})
            EXPECT_FALSE(Has(codes, code)) << code;
    }
}

// Rapids past the box through the cut slot: the insert reaches 4 beyond the shank and 5
// below it, so these moves meet the stock where only the insert does.
TEST_F(FaceMillRun, RapidsMeetTheStockWithTheInsert)
{
    constexpr int16_t kRapid = 5;
    ASSERT_EQ(toolSetCurrentStation(0, 7), 0);
    ASSERT_NE(toolCurrentTool(), nullptr);
    const struct {
        const char* name;
        txpos from, to;
        bool collides;
    } cases[] = {
        {"insert beside the box", {-30, -22, 20}, {130, -22, 20}, true},
        {"clear of the insert", {-30, -25, 20}, {130, -25, 20}, false},
        {"insert under the top", {-30, 40, 29}, {130, 40, 29}, true},
        {"insert above the top", {-30, 40, 30.5}, {130, 40, 30.5}, false},
    };
    for (const auto& c : cases) {
        toolCutWarnings().rows[kWarnRapidCollision][0] = kWarnNone;
        wrkTileCutMove(0, {c.from, c.to, kRapid, true, toolCurrentTool()}); // with the collision check
        slBassThreadPoolWait();
        EXPECT_EQ(toolCutWarnings().rows[kWarnRapidCollision][0] == kWarnRaised, c.collides) << c.name;
    }
}


// Straight plunges at the box's middle and the retract out of each. The inserts sweep the
// ring between radius 14 and 24 from the top down to their lowest point (hand: the integral
// of 2 pi x (d - 5 + sqrt(25 - (x - 19)^2)), where positive, over that ring). Deeper than 5
// they reach below the shank, the shank meets the stock: the shank is no cutter, so only the
// collision check sees it, reports it and takes off the disc inside the ring as it passes
// (pi 14^2 (d - 5) more). The tool's 36 sections keep 99.5 % of each circle's area, and the
// chords of the insert's arc leave about 25 mm^3 more once the whole arc is in.
TEST_F(FaceMillRun, APlungeDeeperThanTheInsertsCutsWithTheShankOnlyUnderTheCheck)
{
    constexpr int16_t kFeed = 3;
    const struct {
        double depth, ring, body;
    } cases[] = {{1, 488.0, 488.0}, {5, 4688.1, 4688.1}, {8, 8269.5, 10116.7}, {12, 13044.7, 17355.0}};
    ASSERT_EQ(toolSetCurrentStation(0, 7), 0);
    ASSERT_NE(toolCurrentTool(), nullptr);
    for (const auto& c : cases)
        for (bool check : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.depth << (check ? " mm, checked" : " mm"));
            buildBox(0, 100, 80, 30, 5);
            toolCutWarnings().rows[kWarnFeedShank][0] = kWarnNone;
            const txpos top{50, 40, 40}, bottom{50, 40, 30 - c.depth};
            double before = stockVolume(0);
            wrkTileCutMove(0, {top, bottom, kFeed, check, toolCurrentTool()});
            slBassThreadPoolWait();
            const double hand = (check ? c.body : c.ring) * 0.99493;
            EXPECT_NEAR(before - stockVolume(0), hand, std::max(hand * 0.01, 15.0));
            EXPECT_EQ(toolCutWarnings().rows[kWarnFeedShank][0] == kWarnRaised, check && c.depth > 5);
            before = stockVolume(0);
            wrkTileCutMove(0, {bottom, top, kFeed, check, toolCurrentTool()});
            slBassThreadPoolWait();
            EXPECT_NEAR(before - stockVolume(0), 0, 5) << "the retract passes through what the plunge left";
        }
}

} // namespace
