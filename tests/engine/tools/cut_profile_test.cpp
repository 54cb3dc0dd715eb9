// The height-grid profile of the tool a tool-change block mounts: tip levels by kind, the
// edge and top levels, the holder levels above the tool length.
#include <cmath>
#include <string>

#include "core/engine_state.h"
#include "engine/handlers/handler_fixture.h"
#include "engine/handlers/program_run_fixture.h"
#include "motion/motion_state.h"
#include "sl_angle.h"
#include "tools/channel_tools.h"
#include "tools/cut_profile.h"
#include "tools/cut_profile_sections.h"
#include "tools/cut_tool_setup.h"
#include "tools/tool_files.h"
#include "txl_types.h"

namespace {

class CutProfile : public HandlerBlocks {
protected:
    void SetUp() override
    {
        HandlerBlocks::SetUp();
        const std::wstring path = platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/milling_tools.tol");
        ASSERT_EQ(toolLoadTolFile(0, path.c_str(), 0), kToolOk);
    }
    void TearDown() override
    {
        toolCutState() = CutToolState{};
        HandlerBlocks::TearDown();
    }
};


double Radius(const CutToolProfile& p, int i) { return std::hypot(p.ring[i][0], p.ring[i][kProfileRing]); }

struct LevelCase {
    double r, z, sinAbove, sinBelow;
};

void ExpectLevels(const CutToolProfile& p, const std::vector<LevelCase>& levels)
{
    ASSERT_EQ(p.levelCount, static_cast<int>(levels.size()));
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_NEAR(Radius(p, static_cast<int>(i)), levels[i].r, 1e-4) << i;
        EXPECT_NEAR(p.z[i], levels[i].z, 1e-9) << i;
        EXPECT_NEAR(p.sinAbove[i], levels[i].sinAbove, 1e-4) << i;
        EXPECT_NEAR(p.sinBelow[i], levels[i].sinBelow, 1e-4) << i;
    }
}

TEST_F(CutProfile, FlatEndMillOnAStandardHolderGivesSixLevels)
{
    run(L"T1 M06");
    ASSERT_EQ(toolBuildCutProfile(0, 0), 0);
    const CutToolProfile& p = toolShapeBlock();
    ExpectLevels(p, {{0, 0, -1, -1}, {5, 0, 0, -1}, {5, 20, 0, 0}, {5, 50, -1, 0}, {20, 50.00001, 0, -1}, {20, 110, 1, 0}});
    EXPECT_EQ(p.edgeLevel, 2);
    EXPECT_EQ(p.holderStart, 4);
    EXPECT_NEAR(std::hypot(p.hexRing[1][0], p.hexRing[1][kProfileHex]), 10 / std::sqrt(3.0), 1e-12);
}

TEST_F(CutProfile, ToolChangeBuildsTheProfileOfTheExampleJobsFirstTool)
{
    const std::wstring path = platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/../../examples/job.tol");
    ASSERT_EQ(toolLoadTolFile(0, path.c_str(), 0), kToolOk);
    toolShapeBlock().levelCount = 0;
    run(L"T1 M06");
    ExpectLevels(toolShapeBlock(),
                 {{0, 0, -1, -1}, {5, 0, 0, -1}, {5, 25, 0, 0}, {5, 60, -1, 0}, {20, 60.00001, 0, -1}, {20, 120, 1, 0}});
}

TEST_F(CutProfile, HolderOfMoreArcStepsThanLevelsStopsAtTheLastLevel)
{
    // twenty arcs of radius 3 over chords of 5: five steps each, more than the levels left
    std::string holder = "/2 USER_HOLDER 20 0";
    for (int k = 1; k <= 20; ++k)
        holder += " 20 " + std::to_string(5 * k) + " R3";
    ASSERT_EQ(toolLoadTolFile(0, writeFile(holder + "\nT1 FLAT 10 50 20 1 /2\n", L"tol-").c_str(), 0), kToolOk);
    run(L"T1 M06");
    const CutToolProfile& p = toolShapeBlock();
    EXPECT_EQ(p.levelCount, kProfileLevels);
    for (int i = p.holderStart; i < p.levelCount; ++i) {
        EXPECT_TRUE(std::isfinite(p.z[i]) && std::isfinite(Radius(p, i))) << i;
        EXPECT_GE(p.z[i], p.z[i - 1]) << i;
    }
}

TEST_F(CutProfile, DrillPointIsAConeOfThreeLevels)
{
    run(L"T4 M06");
    CuttingData& c = motPathMotion().cutting;
    c.diameter = 10;
    c.edgeLength = 20;
    ASSERT_EQ(toolBuildCutProfile(0, 0), 0);
    const CutToolProfile& p = toolShapeBlock();
    const double g = std::sin(-14.036243467926479 * 0.017453292519943295);
    EXPECT_NEAR(p.sinAbove[0], g, 1e-9);
    const double expected[3][2] = {{1.6667, 6.6667}, {3.3333, 13.3333}, {5, 20}};
    for (int j = 1; j <= 3; ++j) {
        EXPECT_NEAR(Radius(p, j), expected[j - 1][0], 1e-4);
        EXPECT_NEAR(p.z[j], expected[j - 1][1], 1e-4);
    }
    EXPECT_EQ(p.edgeLevel, 3);
    EXPECT_NEAR(p.sinBelow[3], g, 1e-9);
}

TEST_F(CutProfile, KindsWithoutAProfileEmptyTheTable)
{
    run(L"T1 M06");
    CuttingData& c = motPathMotion().cutting;
    c.toolValue = 90014.0 * kToolKindFactor + 1;
    EXPECT_EQ(toolBuildCutProfile(0, 0), -1);
    EXPECT_EQ(toolShapeBlock().levelCount, 0);
    for (const double faceMillOrChamfer : {90015.0, 90016.0}) {
        c.toolValue = faceMillOrChamfer * kToolKindFactor + 1;
        EXPECT_EQ(toolBuildCutProfile(0, 0), 0) << faceMillOrChamfer;
        EXPECT_EQ(toolShapeBlock().levelCount, 0) << faceMillOrChamfer;
    }
    c.toolValue = 90001.0 * kToolKindFactor + 1;
    c.holderNumber = 77;
    EXPECT_EQ(toolBuildCutProfile(0, 0), -1) << "no such holder";
    EXPECT_EQ(toolShapeBlock().levelCount, toolShapeBlock().holderStart);
}

// Tool lines of every kind with a rule of its own; holder 1 is 40 x 60.
constexpr const char* kKindTools = "/1 STD_HOLDER 40 60\n"
                                   "T5 TAPERED 10 50 20 2 10 15 1 /1\n"
                                   "T6 TSLOT2 10 50 20 1 2 1 /1\n"
                                   "T7 TSLOT 20 50 5 8 2 6 /1\n"
                                   "T8 STEPTAPER 10 60 30 10 10 15 5 1 /1\n"
                                   "T9 BULLNOSE 10 50 20 5 3 /1\n"
                                   "T10 BULLNOSE 10 50 20 0 3 /1\n"
                                   "T11 TAPERED 10 50 20 2 0 15 1 /1\n"
                                   "T12 USERDEFTOOL 20 1 3 0 3 10 R5 6 14 6 30 /1\n"
                                   "T13 USERDEFTOOL 20 1 5 0 5 10 3 10 3 20 /1\n";

class CutProfileKinds : public CutProfile {
protected:
    void SetUp() override
    {
        HandlerBlocks::SetUp();
        ASSERT_EQ(toolLoadTolFile(0, writeFile(kKindTools, L"tol-").c_str(), 0), kToolOk);
    }
    void TearDown() override
    {
        engState().ncEngineModeFlags &= ~(kModeGrid3Axis | kModeGridMultiAxis);
        profileFreeSections();
        CutProfile::TearDown();
    }
    // The profile the tool change itself builds.
    const CutToolProfile& Mount(const wchar_t* block)
    {
        run(block);
        return toolShapeBlock();
    }
    static int32_t RecordKind() { return static_cast<int32_t>(motPathMotion().cutting.toolValue / kToolKindFactor); }
};

TEST_F(CutProfileKinds, TaperedCornerStepsAndTaperTop)
{
    const CutToolProfile& p = Mount(L"T5 M06");
    // w = 40 degrees: d = 2 tan 40, seven corner levels 13.333 degrees apart
    EXPECT_NEAR(Radius(p, 1), 3.3218, 1e-4);
    EXPECT_NEAR(p.z[1], 0.00001, 1e-12);
    EXPECT_NEAR(p.cornerStepDegrees, 80.0 / 6, 1e-12);
    EXPECT_NEAR(Radius(p, 7), 5.2914, 1e-4);
    EXPECT_NEAR(p.z[7], 1.6527, 1e-4);
    EXPECT_NEAR(Radius(p, 8), 7.6449, 1e-4);
    EXPECT_NEAR(p.z[8], 15, 1e-12);
    EXPECT_NEAR(p.sinBelow[8], std::sin(-10 * kDegree), 1e-12);
    EXPECT_EQ(p.edgeLevel, 9) << "Vl < E: the common part adds the edge level";
    EXPECT_EQ(RecordKind(), kToolTapered);
}

TEST_F(CutProfileKinds, ThreeAxisGridCutsTSlotsAsSimplerKindsAndWritesThemBack)
{
    engState().ncEngineModeFlags |= kModeGrid3Axis;
    const CutToolProfile& p = Mount(L"T6 M06");
    const CuttingData& c = motPathMotion().cutting;
    EXPECT_EQ(RecordKind(), kToolTapered);
    EXPECT_NEAR(c.angleValue, 21.8014, 1e-4);
    EXPECT_DOUBLE_EQ(c.diameter, 2);
    EXPECT_DOUBLE_EQ(c.lengthValue, 20);
    EXPECT_DOUBLE_EQ(c.valueC, 0);
    // the cone from the tip radius 1 through (5, 10) up to its length 20
    EXPECT_NEAR(Radius(p, 1), 1, 1e-12);
    EXPECT_NEAR(Radius(p, 2), 9, 1e-9);
    EXPECT_NEAR(p.z[2], 20, 1e-12);
    EXPECT_NEAR(std::hypot(p.hexRing[1][0], p.hexRing[1][kProfileHex]), 10 / std::sqrt(3.0), 1e-9)
        << "the hexagon keeps the old diameter's offset";
    // a T-slot with a corner radius becomes a bull-nose of that radius
    Mount(L"T7 M06");
    EXPECT_EQ(RecordKind(), kToolBullnose);
    EXPECT_DOUBLE_EQ(c.valueC, 2);
}

TEST_F(CutProfileKinds, TSlotHeadsOutsideTheGrid)
{
    // T-slot: 17 levels up to the neck, then the top of the common part
    const CutToolProfile& slot = Mount(L"T7 M06");
    EXPECT_EQ(slot.edgeLevel, 15);
    EXPECT_EQ(slot.holderStart, 18);
    EXPECT_NEAR(Radius(slot, 1), 8, 1e-12);
    EXPECT_NEAR(Radius(slot, 7), 10, 1e-12) << "lower arc ends at the full radius";
    EXPECT_NEAR(Radius(slot, 15), 4, 1e-12) << "neck radius Vc / 2";
    EXPECT_NEAR(slot.z[15], 5, 1e-12);
    EXPECT_EQ(RecordKind(), kToolTSlot) << "outside the grid nothing is written back";
    // double cone: out from the tip to the full radius at E / 2 and back, then the neck
    const CutToolProfile& cone = Mount(L"T6 M06");
    const double g = std::atan2(10.0, 4.0) / kDegree - 90;
    ExpectLevels(cone, {{0, 0, -1, -1},
                        {1, 0, std::sin(g * kDegree), -1},
                        {5, 10, std::sin(-g * kDegree), std::sin(g * kDegree)},
                        {1, 20, 1, std::sin(-g * kDegree)},
                        {0.5, 20, 0, 1},
                        {0.5, 50, 0, 0},
                        {0.5, 50.00001, -1, 0},
                        {20, 50, 0, -1},
                        {20, 110, 1, 0}});
    EXPECT_EQ(cone.edgeLevel, 4);
}

TEST_F(CutProfileKinds, StepTaperTwoCones)
{
    // first taper 10 degrees over 10, second 15 degrees over 5; the edge 30 lies above both
    const CutToolProfile& p = Mount(L"T8 M06");
    const double r2 = 5 + 10 * std::tan(10 * kDegree), rt = r2 + 5 * std::tan(15 * kDegree);
    ExpectLevels(p, {{0, 0, -1, -1},
                     {5, 0.00001, std::sin(-10 * kDegree), -1},
                     {r2, 10, std::sin(-15 * kDegree), std::sin(-10 * kDegree)},
                     {rt, 15, 0, std::sin(-15 * kDegree)},
                     {rt, 30, 0, 0},
                     {rt, 60, -1, 0},
                     {20, 60.00001, 0, -1},
                     {20, 120, 1, 0}});
    EXPECT_EQ(p.levelKind[0], kLevelCorner);
}

TEST_F(CutProfileKinds, BullNoseLimits)
{
    // a corner as large as the radius is a quarter circle from the axis
    const CutToolProfile& quarter = Mount(L"T9 M06");
    EXPECT_NEAR(Radius(quarter, 1), 0, 1e-12);
    for (int j = 1; j <= 6; ++j)
        EXPECT_NEAR(std::hypot(Radius(quarter, j + 1), quarter.z[j + 1] - 5), 5, 1e-9) << j;
    EXPECT_EQ(quarter.edgeLevel, 11) << "the bull-nose's own edge level comes from the common part";
    EXPECT_NEAR(Radius(quarter, 11), 4, 1e-12);
    // no corner: cut as a MILL, written back
    const CutToolProfile& mill = Mount(L"T10 M06");
    EXPECT_EQ(RecordKind(), kToolMill);
    EXPECT_NEAR(Radius(mill, 3), 4, 1e-12);
    // a tapered tool without an angle and with a tip radius: a bull-nose without a neck
    const CutToolProfile& neckless = Mount(L"T11 M06");
    EXPECT_EQ(RecordKind(), kToolBullnose);
    EXPECT_EQ(neckless.edgeLevel, 9);
    EXPECT_NEAR(Radius(neckless, 10), 5, 1e-12);
    // a corner radius just above the tool radius: the ball rule's 10-degree steps
    CuttingData& c = motPathMotion().cutting;
    c.toolValue = 90003.0 * kToolKindFactor + 9;
    c.valueC = 5.0001;
    ASSERT_EQ(toolBuildCutProfile(0, 0), 0);
    EXPECT_EQ(RecordKind(), kToolBall);
    EXPECT_NEAR(Radius(toolShapeBlock(), 1), 5 * std::sin(10 * kDegree), 1e-12);
}

TEST_F(CutProfileKinds, UserDefinedOutlineEndsTheToolItself)
{
    // (3, 0), a half circle of radius 5 to (3, 10), (6, 14), (6, 30): the holder follows at once
    const CutToolProfile& p = Mount(L"T12 M06");
    EXPECT_NEAR(Radius(p, 1), 3, 1e-12);
    EXPECT_EQ(p.levelKind[2], kLevelArcStep);
    const int top = p.holderStart - 1;
    EXPECT_NEAR(p.z[top], 30, 1e-9);
    EXPECT_NEAR(Radius(p, top), 6, 1e-9);
    EXPECT_NEAR(p.z[top + 1], 30.00001, 1e-12) << "holder base at the outline's top";
    // five steps of the half circle about (3, 5), bulging out to radius 8
    for (int i = 2; i <= 6; ++i)
        EXPECT_NEAR(std::hypot(Radius(p, i) - 3, p.z[i] - 5), 5, 1e-9) << i;
    EXPECT_NEAR(p.z[6], 10, 1e-9);
    EXPECT_EQ(p.edgeLevel, 7) << "(6, 14): the last level at or below the edge length 20";
    // the multi-axis grid sweeps an outline that steps inward in two sections
    engState().ncEngineModeFlags |= kModeGridMultiAxis;
    const CutToolProfile& stepped = Mount(L"T13 M06");
    int sections = 0;
    for (const CutToolProfile* s = stepped.cuttingSections; s; s = s->next)
        ++sections;
    EXPECT_EQ(sections, 2);
}

TEST(ProfilePointReader, StopsAtAMalformedEntryAndSkipsNarrowPoints)
{
    const udefps list[] = {{0, 2}, {0, 0}, {0, 1}, {0, 5}, {'R', -3}, {0, 4}, {0, 8}, {'H', 1}, {0, 9}};
    ProfilePoint point;
    int i = toolReadProfilePoint(list, 0, 9, 0, false, point);
    EXPECT_EQ(i, 2);
    EXPECT_TRUE(point.found);
    i = toolReadProfilePoint(list, i, 9, 0, false, point);
    EXPECT_EQ(i, 5);
    EXPECT_DOUBLE_EQ(point.arc, -3);
    // narrower than 2: passed over in the grid's reading
    EXPECT_EQ(toolReadProfilePoint(list, 2, 9, 2, true, point), 7);
    EXPECT_DOUBLE_EQ(point.x, 4);
    // an 'H' where a coordinate belongs ends the outline
    EXPECT_EQ(toolReadProfilePoint(list, 7, 9, 0, false, point), 9);
    EXPECT_FALSE(point.found);
}

// A definition whose tool change carries "OSG_HOLDER_LEN" extends each milling tool up to the
// length its H entry registers for its tool number.
class LengthTableRun : public ProgramRun {
protected:
    void load(bool switchOn, const std::string& tools)
    {
        loadMachine("", {{"CHANGE_TOOL         M06", switchOn ? "CHANGE_TOOL         M06 OSG_HOLDER_LEN"
                                                               : "CHANGE_TOOL         M06"}});
        ASSERT_EQ(toolLoadTolFile(0, writeFile("/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\n" + tools, L"tol-").c_str(), 0),
                  kToolOk);
        toolShapeBlock().levelCount = 0;
        runWhole("T1 M06\nM30\n");
    }
    void TearDown() override
    {
        toolCutState() = CutToolState{};
        ProgramRun::TearDown();
    }
};

TEST_F(LengthTableRun, ToolReachesUpToItsRegisteredLength)
{
    const std::vector<LevelCase> sixLevels = {{0, 0, -1, -1}, {5, 0, 0, -1},         {5, 20, 0, 0},
                                              {5, 50, -1, 0}, {20, 50.00001, 0, -1}, {20, 110, 1, 0}};
    std::vector<LevelCase> extended = sixLevels;
    extended.back().sinAbove = 0; // the old top is now the wall below the new one
    extended.push_back({20, 150, 1, 0});
    std::vector<LevelCase> atTheTop = sixLevels;
    atTheTop.back().sinAbove = 0;
    atTheTop.push_back({20, 110.00001, 1, 0});
    const struct {
        const char* name;
        bool switchOn;
        std::string tools;
        std::vector<LevelCase> levels;
        long message; // 0: neither -7908 nor 9410
    } cases[] = {
        {"registered above the holder", true, "H1 150\n", extended, 9410},
        {"registered at the holder's top", true, "H1 110\n", atTheTop, 9410},
        {"registered below the holder's top", true, "H1 100\n", sixLevels, -7908},
        {"another tool's entry", true, "H2 150\n", sixLevels, 0},
        {"switch off", false, "H1 150\n", sixLevels, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.switchOn, c.tools);
        ExpectLevels(toolShapeBlock(), c.levels);
        EXPECT_EQ(timesReported(9410), c.message == 9410 ? 1 : 0);
        EXPECT_EQ(timesReported(-7908), c.message == -7908 ? 1 : 0);
    }
}

} // namespace
