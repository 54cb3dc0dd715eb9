// Which classic tools the tile stock cuts in closed form, and the dimensions it takes from
// their solids.
#include <gtest/gtest.h>

#include "cut/fixtures/tool_fixtures.h"
#include "stockcut/sweep/standard_tool_sweep.h"
#include "txl_toolshape.h"
#include "txl_types.h"

namespace {

struct ToolCase {
    const char* name;
    int kind;
    double dia, length, edge, corner;
    bool closedForm;
    BassSweepEnd end;
    double radius, rise, height;
};

TEST(StandardToolSweep, TakesBallEndsWithTheirDimensions)
{
    const ToolCase cases[] = {
        {"ball D6", kToolBall, 6, 50, 15, 0, true, BassSweepEnd::Ball, 3, 0, 15},
        {"ball D10 short", kToolBall, 10, 40, 8, 0, true, BassSweepEnd::Ball, 5, 0, 8},
        {"drill D8", kToolDrill, 8, 70, 2.4, 0, false, {}, 0, 0, 0},
        {"flat D10", kToolFlat, 10, 60, 25, 0, false, {}, 0, 0, 0},
        {"bull-nose D10 R2", kToolBullnose, 10, 50, 20, 2, false, {}, 0, 0, 0},
        {"tapered", kToolTapered, 10, 50, 20, 0, false, {}, 0, 0, 0},
    };
    for (const ToolCase& c : cases) {
        tagToolList tool = MillingTool(c.kind, c.dia, c.length, c.edge);
        tool.param3 = c.corner;
        ASSERT_EQ(txlBuildToolShape(&tool, nullptr, 1, 0, 36), 0) << c.name;
        ASSERT_NE(tool.millShape, nullptr) << c.name;
        tagBassSweepTool sweep;
        EXPECT_EQ(txl::StandardToolSweep(*tool.millShape, tool.edgeLength, 140, sweep), c.closedForm) << c.name;
        if (!c.closedForm)
            continue;
        EXPECT_EQ(sweep.end, c.end) << c.name;
        EXPECT_NEAR(sweep.radius, c.radius, 1e-9) << c.name;
        EXPECT_NEAR(sweep.coneRise, c.rise, 1e-9) << c.name;
        EXPECT_NEAR(sweep.height, c.height, 1e-4) << c.name;
        EXPECT_EQ(sweep.colour, 140) << c.name;
    }
}

TEST(StandardToolSweep, OnlyAnUprightToolIsTaken)
{
    tagSLm4x4s identity{}, turned{};
    identity.m[0] = identity.m[5] = identity.m[10] = identity.m[15] = 1;
    turned = identity;
    turned.m[5] = turned.m[10] = 0;
    turned.m[6] = 1;
    turned.m[9] = -1;
    EXPECT_TRUE(txl::ToolStandsUpright(identity, identity));
    EXPECT_FALSE(txl::ToolStandsUpright(turned, identity));
    EXPECT_FALSE(txl::ToolStandsUpright(identity, turned));
}

} // namespace
