// Which classic tools the tile stock cuts in closed form, and the dimensions it takes from
// their solids.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cut/fixtures/tool_fixtures.h"
#include "stockcut/sweep/standard_tool_sweep.h"
#include "txl_toolshape.h"
#include "txl_types.h"
#include "tx_math.h"

namespace {

constexpr double kDegree = kPi / 180;

// One row of the table. The fields from end to height are compared only where closedForm is true,
// so a refused tool carries zeros there. rise is the height a cone gains per unit of radius.
struct ToolCase {
    const char* name;
    int kind;
    double dia, length, edge, corner, taper;
    bool closedForm;
    BassSweepEnd end;
    double radius, cornerRadius, rise, height;
};

TEST(StandardToolSweep, TakesTheStandardEndsWithTheirDimensions)
{
    const ToolCase cases[] = {
        {"ball D6", kToolBall, 6, 50, 15, 0, 0, true, BassSweepEnd::Ball, 3, 0, 0, 15},
        {"ball D10 short", kToolBall, 10, 40, 8, 0, 0, true, BassSweepEnd::Ball, 5, 0, 0, 8},
        // A drill's cutting part is its point: a 118-degree cone rises cot 59 a unit of radius.
        {"drill D8", kToolDrill, 8, 70, 2.4, 0, 0, true, BassSweepEnd::Cone, 4, 0, 1 / std::tan(59 * kDegree), 2.4},
        {"flat D10", kToolFlat, 10, 60, 25, 0, 0, true, BassSweepEnd::Flat, 5, 0, 0, 25},
        // The neck (0.8 of the radius) starts at the cutting length: the sweep stops there.
        {"bull-nose D10 R2", kToolBullnose, 10, 50, 20, 2, 0, true, BassSweepEnd::Bull, 5, 2, 0, 20},
        {"bull-nose D10 R5", kToolBullnose, 10, 50, 20, 5, 0, true, BassSweepEnd::Bull, 5, 5, 0, 20},
        {"taper without angle", kToolTapered, 10, 50, 20, 0, 0, true, BassSweepEnd::Flat, 5, 0, 0, 20},
        {"tapered 5 degrees", kToolTapered, 10, 50, 20, 0, 5, false, {}, 0, 0, 0, 0},
        {"ball cut shorter than its radius", kToolBall, 10, 40, 3, 0, 0, false, {}, 0, 0, 0, 0},
    };
    for (const ToolCase& c : cases) {
        tagToolList tool = MillingTool(c.kind, c.dia, c.length, c.edge);
        // The three parameters must be set before txlBuildToolShape, since the sweep is taken from
        // the solid built there and not from the tool record.
        tool.param3 = c.corner;
        tool.param1 = c.taper;
        tool.param2 = c.edge;
        ASSERT_EQ(txlBuildToolShape(&tool, nullptr, 1, 0, 36), 0) << c.name;
        ASSERT_NE(tool.millShape, nullptr) << c.name;
        tagBassSweepTool sweep;
        EXPECT_EQ(txl::StandardToolSweep(*tool.millShape, tool.edgeLength, 140, sweep), c.closedForm) << c.name;
        // A refused tool ends here, because what the call left in sweep is not part of the
        // expectation.
        if (!c.closedForm)
            continue;
        EXPECT_EQ(sweep.end, c.end) << c.name;
        EXPECT_NEAR(sweep.radius, c.radius, 1e-9) << c.name;
        EXPECT_NEAR(sweep.cornerRadius, c.cornerRadius, 1e-9) << c.name;
        // The tolerance is wider than for the radius because the drill row rounds its length: 1 /
        // tan 59° is about 0.60086, while height over radius, 2.4 / 4, gives 0.6. Both lie within
        // 1e-3 of each other.
        EXPECT_NEAR(sweep.coneRise, c.rise, 1e-3) << c.name;
        EXPECT_NEAR(sweep.height, c.height, 1e-4) << c.name;
        EXPECT_EQ(sweep.colour, 140) << c.name;
    }
}

TEST(StandardToolSweep, OnlyAnUprightToolIsTaken)
{
    tagSLm4x4s identity{}, turned{};
    identity.m[0] = identity.m[5] = identity.m[10] = identity.m[15] = 1;
    turned = identity;
    // Clearing the two diagonal entries and setting 1 and -1 beside them makes a quarter turn
    // about x, which lays the z axis level.
    turned.m[5] = turned.m[10] = 0;
    turned.m[6] = 1;
    turned.m[9] = -1;
    EXPECT_TRUE(txl::ToolStandsUpright(identity, identity));
    // Each matrix is turned on its own, so a check that looked at just one of them would fail
    // here.
    EXPECT_FALSE(txl::ToolStandsUpright(turned, identity));
    EXPECT_FALSE(txl::ToolStandsUpright(identity, turned));
}

} // namespace
