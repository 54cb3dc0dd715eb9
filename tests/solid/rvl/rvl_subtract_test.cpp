// The turning subtraction: grooves and facings cut from a bar, checked against
// the closed-form volumes of the remaining solid, and the walk's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "sl_rvl_ops.h"
#include "tx_math.h"

namespace {

using Corners = std::vector<std::pair<double, double>>; // (z, x), clockwise

// Outlines are written as (z, x) corner lists, turned into closed chains of lines, and one is cut
// from the other in place. The tests then judge the status, the volume and the element count of
// what is left. The corner lists leave out the closing side, since the last corner is joined back
// to the first. Stock and tool get different bits, which lets a test tell where a remaining
// element came from.
tagRvls* Polygon(const Corners& zx, long bits = 0)
{
    tagRvls* solid = slCreateRvl();
    for (size_t i = 0; i < zx.size(); ++i) {
        const auto& a = zx[i];
        const auto& b = zx[(i + 1) % zx.size()];
        slPutRvlForm(&solid->forms, kRvlLine, txpos{a.second, 0, a.first}, txpos{b.second, 0, b.first}, txpos{}, 1,
                     bits, tagRvlAux{}, 1);
    }
    return solid;
}

// The outline starts at the axis point (0, 0), climbs the face at z 0, runs along the outside and
// comes back along the axis. That first point matters: the subtraction refuses a tool that covers
// it.
tagRvls* Bar(double radius, double length)
{
    return Polygon({{0, 0}, {0, radius}, {length, radius}, {length, 0}}, 1);
}

struct Subtracted {
    long status;
    double volume;
    long count;
};

// Changes the stock itself and frees the tool whatever the status. The volume is given as 0 when
// no element is left, without asking for the volume of an empty outline.
Subtracted Subtract(tagRvls* stock, const Corners& tool)
{
    tagRvls* t = Polygon(tool, 0x20);
    const long status = slSubtRvl(stock, t);
    slDestroyRvl(t);
    return {status, stock->forms ? slVolumeRvl(stock) : 0.0, slCountRvlForm(stock)};
}

TEST(RvlSubtract, CutsMatchClosedFormVolumes)
{
    const double bar = kPi * 25 * 25 * 100;
    struct Case {
        const char* name;
        Corners tool;
        double volume;
    };
    // Each volume is worked out by hand. For the chamfer, 95 of full bar remain plus a cone
    // frustum of height 5 between radii 25 and 20, hence 5/3 * (25*25 + 25*20 + 20*20).
    const Case cases[] = {
        {"groove z 40-50 to radius 20", {{40, 20}, {40, 30}, {50, 30}, {50, 20}}, bar - kPi * (625 - 400) * 10},
        {"facing the end to z 90", {{90, -5}, {90, 30}, {110, 30}, {110, -5}}, kPi * 625 * 90},
        {"turning to radius 15 from z 60",
         {{60, 15}, {60, 30}, {120, 30}, {120, 15}},
         kPi * 625 * 60 + kPi * 225 * 40},
        {"parting at z 40-50: the part through the first point stays",
         {{40, -5}, {40, 30}, {50, 30}, {50, -5}},
         kPi * 625 * 40},
        {"chamfer 5 at the end",
         {{95, 25}, {95, 30}, {110, 30}, {110, 20}, {100, 20}},
         kPi * 625 * 95 + kPi * 5 / 3 * (625 + 500 + 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagRvls* stock = Bar(25, 100);
        const Subtracted r = Subtract(stock, c.tool);
        EXPECT_EQ(r.status, 1);
        EXPECT_NEAR(r.volume / c.volume, 1, 1e-9);
        // Pieces from the tool carry its bits, the stock's keep theirs.
        bool toolPiece = false;
        for (const tagRvlForms* f = stock->forms; f; f = f->next)
            toolPiece = toolPiece || f->attr == 0x20;
        EXPECT_TRUE(toolPiece);
        slDestroyRvl(stock);
    }
}

// A miss returns 0 but is not without effect: the tool's elements are gone afterwards, and the
// stock's radius 25.00003 has been rounded to 25. The first element runs up the face, so its end
// holds that radius.
TEST(RvlSubtract, ToolThatMissesLeavesTheOutlineSnapped)
{
    tagRvls* stock = Polygon({{0, 0}, {0, 25.00003}, {100, 25.00003}, {100, 0}});
    tagRvls* tool = Polygon({{200, 10}, {200, 30}, {220, 30}, {220, 10}});
    EXPECT_EQ(slSubtRvl(stock, tool), 0);
    EXPECT_EQ(tool->forms, nullptr);
    EXPECT_EQ(slCountRvlForm(stock), 4);
    EXPECT_NEAR(stock->forms->end.x, 25, 1e-12);
    slDestroyRvl(tool);
    slDestroyRvl(stock);
}

TEST(RvlSubtract, RefusalsLeaveTheStock)
{
    // The first start point (the axis at z 0) lies inside the tool.
    tagRvls* stock = Bar(25, 100);
    const double before = slVolumeRvl(stock);
    EXPECT_EQ(Subtract(stock, {{-10, -5}, {-10, 30}, {10, 30}, {10, -5}}).status, kRvlErrStartInside);
    EXPECT_EQ(slVolumeRvl(stock), before);
    // ... or on its boundary.
    EXPECT_EQ(Subtract(stock, {{0, 0}, {0, 30}, {10, 30}, {10, 0}}).status, kRvlErrStartInside);
    EXPECT_EQ(slCountRvlForm(stock), 4);
    // Two elements on either side: nothing to do.
    tagRvls* two = Polygon({{0, 0}, {0, 10}});
    // Two corners give a line out and the same line back, which encloses nothing.
    EXPECT_EQ(Subtract(two, {{40, 20}, {40, 30}, {50, 30}, {50, 20}}).status, 0);
    EXPECT_EQ(slCountRvlForm(two), 2);
    EXPECT_EQ(Subtract(stock, {{40, 20}, {40, 30}}).status, 0);
    EXPECT_EQ(slVolumeRvl(stock), before);
    slDestroyRvl(two);
    slDestroyRvl(stock);
}

// Each cut works on the outline left by the one before, so errors would add up. A groove removes
// (625 - 484) * 4 = 564 pi, and the eight leave 57988 of the bar's 62500 pi.
TEST(RvlSubtract, RepeatedGroovesAlongTheBar)
{
    tagRvls* stock = Bar(25, 100);
    double expected = kPi * 625 * 100;
    for (int k = 0; k < 8; ++k) {
        const double z = 10 + 10 * k;
        ASSERT_EQ(Subtract(stock, {{z, 22}, {z, 30}, {z + 4, 30}, {z + 4, 22}}).status, 1) << k;
        expected -= kPi * (625 - 22 * 22) * 4;
    }
    EXPECT_NEAR(slVolumeRvl(stock) / expected, 1, 1e-9);
    slDestroyRvl(stock);
}

// The bow-tie's slanted sides cross at z 45, radius 25, exactly on the bar's surface. The second
// tool is the ordinary groove with its corners in the opposite order.
TEST(RvlSubtract, CrossingToolsEndWithinTheirBudget)
{
    // A bow-tie tool and a tool running the wrong way: whatever the walk decides,
    // it ends, and a refusal leaves the stock as it was.
    for (const Corners& tool :
         {Corners{{40, 20}, {50, 30}, {50, 20}, {40, 30}}, Corners{{40, 20}, {50, 20}, {50, 30}, {40, 30}}}) {
        tagRvls* stock = Bar(25, 100);
        const double before = slVolumeRvl(stock);
        const Subtracted r = Subtract(stock, tool);
        // A refused cut must give exactly the old volume; a completed one only may not add
        // material.
        if (r.status < 0)
            EXPECT_EQ(r.volume, before);
        else
            EXPECT_LE(r.volume, before + 1e-6);
        slDestroyRvl(stock);
    }
}

} // namespace
