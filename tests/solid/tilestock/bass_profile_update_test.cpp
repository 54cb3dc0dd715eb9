// The revolved profile brought up to date from a tile stock turned from another profile: a
// stock that matches the profile leaves it as it was, a thinner stock moves the profile onto
// it in the stock's colour, and a profile that fails part way or finds no covered cell at
// its start is left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "sl_bass_analysis.h"
#include "sl_bass_build.h"
#include "sl_bass_pool.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "sl_rvl_primitives.h"
#include "solid/tilestock/bass_test_util.h"
#include "solid/tilestock/profile_text.h"
#include "tx_math.h"

namespace {

RvlPtr Cylinder(double diameter, double length)
{
    RvlPtr rvl(slCreateRvl());
    EXPECT_EQ(slCylinderRvl(rvl.get(), diameter, length), 0);
    return rvl;
}

constexpr long kStockColour = 4;

class BassProfileUpdate : public ::testing::Test {
protected:
    static void SetUpTestSuite() { slBassThreadPoolInit(3); }

    // A tile stock turned from a Ø`diameter` × 100 profile, or one without bars.
    static BassPtr Stock(double diameter)
    {
        BassPtr stock(slCreateBass());
        tagBassItems coarse{0, -1, 1};
        slSetBassAllItems(stock.get(), &coarse);
        if (diameter > 0) {
            RvlPtr shape = Cylinder(diameter, 100);
            EXPECT_EQ(slBuildBassRvlCore(stock.get(), shape.get(), kStockColour, txpos{0, 0, 0}), 0);
        } else {
            EXPECT_EQ(slBuildBassBox(stock.get(), 50, 50, 100, kStockColour, txpos{-25, -25, 0}), 0);
            for (int t = 1; t <= stock->pTiles->nTileCount; ++t)
                for (int set = 0; set < 2; ++set)
                    BassBoard(stock.get(), set, t)->clear();
        }
        slBassThreadPoolWait();
        return stock;
    }
};

TEST_F(BassProfileUpdate, ProfileFollowsTheStockOrStaysAsItWas)
{
    constexpr double pi = kPi;
    struct Case {
        const char* name;
        double stockDiameter;  // 0: a stock without bars
        bool breakProfile;     // the second element's end moved off the third's start
        long status;
        double volumeLost;
    } cases[] = {
        {"a stock that matches the profile", 50, false, 0, 0.0},
        {"a thinner stock", 40, false, 0, pi * (25 * 25 - 20 * 20) * 100},
        {"a profile that is not continuous", 40, true, -1, 0.0},
        {"a stock without bars", 0, false, -1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BassPtr stock = Stock(c.stockDiameter);
        const double cell = slGetBassTileSize(stock.get()) / 2;
        RvlPtr profile = Cylinder(50, 100);
        if (c.breakProfile)
            profile->forms->next->end.x += 10 * cell;
        const std::string before = ProfileText(profile.get());
        const double volume = slVolumeRvl(profile.get());
        ASSERT_EQ(slApplyMillCutRvl(profile.get(), stock.get(), cell), c.status) << ProfileText(profile.get());
        if (c.volumeLost == 0.0) {
            EXPECT_EQ(ProfileText(profile.get()), before);
            continue;
        }
        // Within one band of cells along the changed surface and the two ends.
        const double band = (2 * pi * 25 * 100 + 2 * pi * 25 * 25) * cell;
        EXPECT_NEAR(volume - slVolumeRvl(profile.get()), c.volumeLost, band) << ProfileText(profile.get());
        bool wall = false;
        for (const tagRvlForms* e = profile->forms; e; e = e->next)
            wall |= e->color == kStockColour && std::fabs(e->start.x - 20) < 2 * cell &&
                    std::fabs(e->end.x - 20) < 2 * cell && std::fabs(e->end.z - e->start.z) > 50;
        EXPECT_TRUE(wall) << ProfileText(profile.get());
    }
}

} // namespace
