// The height-grid profile of the tool a tool-change block mounts: tip levels by kind, the
// edge and top levels, the holder levels above the tool length.
#include <cmath>

#include "engine/handlers/handler_fixture.h"
#include "motion/motion_state.h"
#include "tools/channel_tools.h"
#include "tools/cut_profile.h"
#include "tools/cut_tool_setup.h"
#include "tools/tool_files.h"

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
    const CutToolProfile& p = toolCutProfile();
    ExpectLevels(p, {{0, 0, -1, -1}, {5, 0, 0, -1}, {5, 20, 0, 0}, {5, 50, -1, 0}, {20, 50.00001, 0, -1}, {20, 110, 1, 0}});
    EXPECT_EQ(p.edgeLevel, 2);
    EXPECT_EQ(p.holderStart, 4);
    EXPECT_NEAR(std::hypot(p.hexRing[1][0], p.hexRing[1][kProfileHex]), 10 / std::sqrt(3.0), 1e-12);
}

TEST_F(CutProfile, DrillPointIsAConeOfThreeLevels)
{
    run(L"T4 M06");
    CuttingData& c = motPathMotion().cutting;
    c.diameter = 10;
    c.edgeLength = 20;
    ASSERT_EQ(toolBuildCutProfile(0, 0), 0);
    const CutToolProfile& p = toolCutProfile();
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
    EXPECT_EQ(toolCutProfile().levelCount, 0);
    c.toolValue = 90015.0 * kToolKindFactor + 1;
    EXPECT_EQ(toolBuildCutProfile(0, 0), 0);
    EXPECT_EQ(toolCutProfile().levelCount, 0);
    c.toolValue = 90001.0 * kToolKindFactor + 1;
    c.holderNumber = 77;
    EXPECT_EQ(toolBuildCutProfile(0, 0), -1) << "no such holder";
    EXPECT_EQ(toolCutProfile().levelCount, toolCutProfile().holderStart);
}

} // namespace
