// A lathe's chucks gripping the turning stock, and the revolved stock's division from the
// chord tolerance, on the turning engine's turn-centre stock. Turning walks the stock's
// profile from its begin, so a cut that parts the bar keeps the side that holds the begin:
// that must be the side in the chuck.
#include <gtest/gtest.h>

#include <cmath>

#include "core/run_options.h"
#include "engine/work/turning_bar.h"
#include "gui_engine.h"
#include "mchdef/mch_definition.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "support/scratch_folder.h"
#include "tilestock/turn_centre_cut.h"
#include "txl_tcstock.h"
#include "work/work_build.h"
#include "work/work_placement.h"
#include "work/work_units.h"

namespace {

// The turning tests' bar (Ø60 × 100 from Z-150 to Z-50, its own z 0 to 100) on a lathe.
class ChuckGrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(startTurningEngine(scratch_.folder()), 0);
        ncLatheMachine() = 1;
        ASSERT_EQ(buildTurningBar(), 0);
    }
    void TearDown() override
    {
        ncLatheMachine() = 0;
        runOptions().simSwitches &= ~kSimStockResolution;
        guiTermDll();
    }

    // A chuck body Ø200 × 30 from z on; with jaws the body stands behind the bar's end
    // (from Z-50) and block jaws reach from radius 28 to 40 over the 30 mm before it.
    static void addChuck(double x, double z, bool jaws)
    {
        tagWrkJigInterface chuck{};
        chuck.id = 0;
        chuck.shape = kShapeChuckBar;
        chuck.dims[1] = 200;
        chuck.dims[5] = 30;
        chuck.pos = {x, 0, z};
        if (jaws) {
            chuck.jawshape = kShapeJawBlock;
            chuck.jawdims[0] = 10;
            chuck.jawdims[1] = 12;
            chuck.jawdims[2] = 28;
            chuck.jawdims[5] = 30;
            chuck.jawdims[7] = -30;
            chuck.jawdims[8] = 3;
        }
        ASSERT_EQ(wrkSetJigChuckParam(kWrkKindChuck, 0, &chuck), 0);
    }
    static const tagRvls* profile() { return cutTurnCentreStock()->turnRvl; }
    // The bar's own z of the begin of its profile.
    static double beginZ() { return profile()->forms->start.z; }

    // Parts the bar with a 5 mm wide cut from its own z 40 to 45, through the axis; the
    // bar's own z range of what stays.
    static void partAt40(double* zmin, double* zmax)
    {
        tagRvls* tool = slCreateRvl();
        const txpos corners[4] = {{-5, 0, 40}, {40, 0, 40}, {40, 0, 45}, {-5, 0, 45}};
        for (int i = 0; i < 4; ++i)
            slPutRvlForm(&tool->forms, kRvlLine, corners[i], corners[(i + 1) % 4], txpos{}, 1, 0, tagRvlAux{}, 1);
        EXPECT_EQ(slSubtRvl(cutTurnCentreStock()->turnRvl, tool), 1);
        slDestroyRvl(tool);
        double xmin = 0, xmax = 0;
        slGetRvlMinMax(profile(), zmin, zmax, &xmin, &xmax);
    }

    const TempFolder scratch_{"chuck-grip-"};
};

// A chuck over the bar's far end (a second operation, gripped from Z-80 to Z-50): the
// profile begins inside the grip, and parting keeps the gripped end, not the one that
// falls off.
TEST_F(ChuckGrip, PartingKeepsTheEndInTheChuck)
{
    struct Case {
        const char* name;
        bool jaws;
        double chuckZ;
    };
    bool first = true;
    for (const Case c : {Case{"chuck body over the end", false, -80}, Case{"block jaws", true, -50}}) {
        SCOPED_TRACE(c.name);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        addChuck(0, c.chuckZ, c.jaws);
        ASSERT_EQ(wrkRebuildAll(), 0);
        EXPECT_NEAR(profile()->forms->start.x, 30, 1e-9) << "an outer grip holds the bar's outside";
        EXPECT_GE(beginZ(), 70 - 1e-9);
        double zmin = 0, zmax = 0;
        partAt40(&zmin, &zmax);
        EXPECT_NEAR(zmin, 45, 1e-6);
        EXPECT_NEAR(zmax, 100, 1e-6);
    }
}

// Without a chuck on its axis the bar begins at its least z; off a lathe nothing grips.
TEST_F(ChuckGrip, WithoutAChuckOnTheAxisTheBarBeginsAtItsSpindleEnd)
{
    addChuck(50, -50, true); // beside the bar's axis: not its chuck
    ASSERT_EQ(wrkRebuildAll(), 0);
    EXPECT_NEAR(beginZ(), 0, 1e-3);
    double zmin = 0, zmax = 0;
    partAt40(&zmin, &zmax);
    EXPECT_NEAR(zmin, 0, 1e-6);
    EXPECT_NEAR(zmax, 40, 1e-6);
}

// Clamping rebuilds the chuck, and the rebuilt chuck grips the stock again.
TEST_F(ChuckGrip, ARebuiltChuckGripsAgain)
{
    addChuck(0, -50, true);
    ASSERT_EQ(wrkRebuildAll(), 0);
    tagRvls* turned = cutTurnCentreStock()->turnRvl;
    ASSERT_EQ(slSetRvlBegin(turned, kRvlBeginAxialMinZ, txpos{15, 0, 0}, nullptr), 0);
    ASSERT_LT(beginZ(), 1);
    EXPECT_EQ(wrkSetUnitChuckClamp(0, 1), 0);
    EXPECT_GE(beginZ(), 70 - 1e-9);
}

TEST(RevolvedStockDivision, FollowsTheChordTolerance)
{
    struct Case {
        double radius, tolerance;
        int32_t divisions;
    };
    for (const Case c : {Case{30, 0.05, 72},   // coarser than the least count
                         Case{30, 0.01, 122},  // 2 × acos(29.99 / 30) = 2.954°
                         Case{500, 0.05, 222}, // 2 × acos(499.95 / 500) = 1.621°
                         Case{1, 5, 72}}) {    // a tolerance beyond the radius
        SCOPED_TRACE(c.radius);
        SCOPED_TRACE(c.tolerance);
        EXPECT_EQ(wrkRvlDivisionsFor(c.radius, c.tolerance), c.divisions);
    }
}

// With the stock-resolution setting on, building the works divides the revolved stock by
// its tolerance (raised to the least one); off, the stock keeps its division.
TEST_F(ChuckGrip, BuildingTheWorksDividesTheRevolvedStockByTheTolerance)
{
    ASSERT_EQ(wrkBuildWorks(0, 0), 0);
    EXPECT_EQ(profile()->stepCount, kRvlDefaultStepCount);
    runOptions().simSwitches |= kSimStockResolution;
    runOptions().simDoubles[2] = 0.001;
    ASSERT_EQ(wrkBuildWorks(0, 0), 0);
    EXPECT_DOUBLE_EQ(runOptions().simDoubles[2], kMinStockResolution);
    EXPECT_EQ(profile()->stepCount, 122);
}

} // namespace
