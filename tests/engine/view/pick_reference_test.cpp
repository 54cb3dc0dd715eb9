// What picked points are measured against: the standard point and the relative-coordinate
// state the pick pane reads back, a work unit's origin by its position type, and the
// angle between two picked directions.
#include "engine/view/view_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "gui_pick_reference.h"
#include "motion/motion_state.h"
#include "gui_work.h"
#include "work/work_units.h"
#include "tx_math.h"

namespace {

TEST(PickReference, TheAngleBetweenTwoVectorsInDegrees)
{
    struct Case {
        txpos a, b;
        double degrees;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90},
        {{1, 0, 0}, {2, 0, 0}, 0},
        {{1, 0, 0}, {-3, 0, 0}, 180},
        {{1, 1, 0}, {1, 0, 0}, 45},
        {{1, 0, 0}, {-1, 1e-7, 0}, 180}, // within 1e-4 degrees of 180: exactly 180
        {{1, 0, 0}, {-1, 1e-5, 0}, 180 - 1e-5 * 180 / kPi}, // 5.7e-4 degrees short: kept
        {{2, 2, 2}, {1, 1, 1}, 0},
        {{0, 0, 0}, {1, 0, 0}, 0}, // no direction: no angle, never NaN
    };
    for (const Case& c : cases) {
        const double angle = guiGetAngleVec1Vec2(c.a, c.b);
        if (c.degrees == 180 || c.degrees == 0)
            EXPECT_EQ(angle, c.degrees) << c.b.x << " " << c.b.y;
        else
            EXPECT_NEAR(angle, c.degrees, 1e-7) << c.b.x << " " << c.b.y;
    }
    EXPECT_LT(guiGetAngleVec1Vec2({1, 0, 0}, {-1, 1e-2, 0}), 180) << "far enough from 180 keeps its value";
}

TEST(PickReference, TheStandardPointAndTheRelativePickAreKeptAsSet)
{
    ASSERT_EQ(guiSetStdPoint({1, -2, 3.5}), 0);
    const txpos standard = guiGetStdPoint();
    EXPECT_EQ(standard.x, 1);
    EXPECT_EQ(standard.y, -2);
    EXPECT_EQ(standard.z, 3.5);

    EXPECT_EQ(guiSetRelativePick(nullptr), -1);
    EXPECT_EQ(guiGetRelativePick(nullptr), -1);
    struct Case {
        int32_t on, kind;
        int32_t onRead, kindRead;
    };
    for (const Case& c : {Case{1, 2, 1, 2}, Case{5, 1, 1, 1}, Case{0, 7, 0, 0}, Case{1, -1, 1, 0}}) {
        auto set = std::make_unique<tagGUIPackParams>();
        set->ints[0] = c.on;
        set->ints[1] = c.kind;
        set->dbls[0] = 10, set->dbls[1] = 20, set->dbls[2] = -30;
        ASSERT_EQ(guiSetRelativePick(set.get()), 0);
        auto got = std::make_unique<tagGUIPackParams>();
        ASSERT_EQ(guiGetRelativePick(got.get()), 0);
        EXPECT_EQ(got->ints[0], c.onRead) << c.on;
        EXPECT_EQ(got->ints[1], c.kindRead) << c.kind;
        EXPECT_EQ(got->dbls[0], 10);
        EXPECT_EQ(got->dbls[2], -30);
    }
}

TEST(PickReference, AWorkUnitsOriginIsItsOwnPointOnlyWhenItNamesOne)
{
    ASSERT_EQ(wrkCreateUnit(2), 0);
    const txpos point{5, 6, 7};
    ASSERT_EQ(guiSetWUDParamsWJ(2, 1, point, 0), 0);
    EXPECT_EQ(guiGetWork0p(2).y, 6) << "a specified point";
    ASSERT_EQ(guiSetWUDParamsWJ(2, 0, point, 0), 0);
    EXPECT_EQ(guiGetWork0p(2).y, 0) << "the machine zero";
    EXPECT_EQ(guiGetWork0p(3).x, 0) << "a missing unit";
    EXPECT_EQ(guiGetWork0p(-1).x, 0);
    wrkDeleteUnit(2);
}

// The relative-coordinate dialog's "current position": relative to the standard point it is
// where the tool stands in machine coordinates, relative to the program zero it is the
// program's own X, Y and Z. After G92 makes the tool's place X0 Y0 Z5 of the program, the
// tool still stands at X10 Y20 Z30 of the machine.
TEST_F(ViewJobTest, TheCurrentPositionOfARelativeBaseIsInTheBasesFrame)
{
    const std::wstring program = scratch_.folder() + L"/current.nc";
    std::ofstream(platToUtf8(program)) << "G90 G54 G00 X10. Y20. Z30.\nG92 X0 Y0 Z5.\n";
    ASSERT_EQ(jobRun(program), 0);
    const txpos machine = motPathMotion().lastPosition;
    const struct {
        long kind;
        txpos expected;
    } cases[] = {{0, machine}, {1, {0, 0, 5}}, {2, {0, 0, 5}}};
    for (const auto& c : cases) {
        const txpos p = guiStdPickGetCur(c.kind);
        EXPECT_NEAR(p.x, c.expected.x, 1e-9) << c.kind;
        EXPECT_NEAR(p.y, c.expected.y, 1e-9) << c.kind;
        EXPECT_NEAR(p.z, c.expected.z, 1e-9) << c.kind;
    }
    EXPECT_NEAR(machine.x, 10, 1e-9) << "the tool stays where it stood";
}

} // namespace
