// The exact arc envelope of the 5-axis grid: its samples and pieces, its frames, the solids
// a piece is cut as.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/gridstock/five_axis_run_fixture.h"
#include "gridstock/five_axis_arc.h"
#include "tx_math.h"

namespace {

constexpr double kDeg = kPi / 180;

// Rounded to a thousandth of a degree, so the lists compare exactly despite the conversion from
// radians.
std::vector<double> sampleDegrees(const ArcSweep& w)
{
    std::vector<double> out;
    for (int32_t i = 0; i < w.sampleCount; ++i)
        out.push_back(std::round(w.sampleAngle[i] / kDeg * 1000) / 1000);
    return out;
}

txpos onCircle(double degrees, double r) { return {r * std::cos(degrees * kDeg), r * std::sin(degrees * kDeg), 4}; }

TEST(FiveAxisArcSamples, ArcsAreSampledEveryTenDegreesAndSplitAtQuadrantBoundaries)
{
    const uint32_t cw = kArcClassSet | kArcClockwise | kArcAxisZ;
    ArcSweep w;
    ASSERT_TRUE(grdSampleArc(w, cw, onCircle(95, 10), onCircle(25, 10), {0, 0, 4}));
    EXPECT_EQ(sampleDegrees(w), (std::vector<double>{95, 90, 75, 65, 55, 45, 35, 25}));
    // From 95 the first step would be 85, past the boundary at 90, so 90 takes its place and 75
    // follows. The breaks index the samples where pieces meet: 95 to 90, then 90 to 25.
    EXPECT_EQ(w.segmentBreaks, (std::vector<int32_t>{0, 1, 7}));
    // a full turn: the start, 35 steps (boundaries in place of the steps that cross one), the end
    ASSERT_TRUE(grdSampleArc(w, cw, onCircle(30, 10), onCircle(30, 10), {0, 0, 4}));
    EXPECT_EQ(w.sampleCount, 37);
    EXPECT_NEAR(w.sweepAngle, -2 * kPi, 1e-12);
    // Equal start and end mean a whole turn, not an empty arc. From 30 the boundaries 0, -90, -180
    // and -270 fall on steps; with both ends that makes six breaks, so five pieces.
    EXPECT_EQ(w.segmentBreaks.size(), 6u);
    // short arcs: start and end only
    ASSERT_TRUE(grdSampleArc(w, cw, onCircle(50, 10), onCircle(39.95, 10), {0, 0, 4}));
    // The sweep is 10.05 degrees, just over one step, and still gets no sample in between.
    EXPECT_EQ(w.sampleCount, 2);
    // a counter-clockwise arc is swept from its end
    ASSERT_TRUE(grdSampleArc(w, kArcClassSet | kArcCounterClockwise | kArcAxisZ, onCircle(25, 10), onCircle(95, 10),
                             {0, 0, 4}));
    // The same list as for the clockwise arc, so the angles fall in both cases.
    EXPECT_EQ(sampleDegrees(w), (std::vector<double>{95, 90, 75, 65, 55, 45, 35, 25}));
    // an arc of radius 0 has nothing to sweep
    EXPECT_FALSE(grdSampleArc(w, cw, {0, 0, 4}, {0, 0, 4}, {0, 0, 4}));
}

TEST(FiveAxisArcSamples, LocalVectorsLandOnTheModelAxesOfTheArcFrame)
{
    const auto expectNear = [](const txpos& a, const txpos& b) {
        EXPECT_NEAR(a.x, b.x, 1e-12);
        EXPECT_NEAR(a.y, b.y, 1e-12);
        EXPECT_NEAR(a.z, b.z, 1e-12);
    };
    expectNear(grdArcLocalToWorld(kArcClassSet | kArcAxisY, 0, {1, 0, 0}), {0, 0, 1});
    expectNear(grdArcLocalToWorld(kArcClassSet | kArcAxisX, 0, {1, 0, 0}), {0, 1, 0});
    expectNear(grdArcLocalToWorld(kArcClassSet | kArcAxisZ, kPi / 2, {1, 0, 0}), {0, 1, 0});
    // The negative-tool flag turns local z over; without an axis flag, as in the next check, the
    // result is the zero vector.
    expectNear(grdArcLocalToWorld(kArcClassSet | kArcAxisZ | kArcToolNegative, 0, {0, 0, 1}), {0, 0, -1});
    expectNear(grdArcLocalToWorld(kArcClassSet, 0, {1, 1, 1}), {0, 0, 0});
    // Three different coordinates, so an axis swapped in just one of the two conversions shows up.
    const txpos m{1, 2, 3};
    for (uint32_t axis : {kArcAxisX, kArcAxisY, kArcAxisZ})
        expectNear(grdArcModelOf(axis, grdArcFrameOf(axis, m)), m);
}

class FiveAxisArcRun : public FiveAxisRunFixture {
protected:
    void SetUp() override
    {
        FiveAxisRunFixture::SetUp();
        loadTools("/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\nT2 BALL 10 50 20 2 /1\n");
    }
};

TEST_F(FiveAxisArcRun, APieceIsOneSolidUnlessTheToolCoversTheArcCentre)
{
    buildBox(30, 30, 10, 0.5);
    const ArcToolSection flat{{0, 5, 5, 5}, {0, 0, 20, 50}};
    const uint32_t cw = kArcClassSet | kArcClockwise | kArcAxisZ;
    ArcSweep w;
    const txpos centre{15, 15, 7};
    // quarter arcs inside one quadrant: one piece
    EXPECT_EQ(grdCutArcEnvelope(flat, cw, {15 + 5.01, 15, 7}, {15, 15 - 5.01, 7}, centre, &w), 0);
    EXPECT_EQ(w.segmentBreaks.size(), 2u);
    // The tool's radius is 5: an arc radius of 5.01 still counts as covering the centre and takes
    // three solids, while 5.02 takes one, so the limit lies slightly above the tool's own radius.
    EXPECT_EQ(w.solidsTransferred, 3);
    EXPECT_EQ(grdCutArcEnvelope(flat, cw, {15 + 5.02, 15, 7}, {15, 15 - 5.02, 7}, centre, &w), 0);
    EXPECT_EQ(w.solidsTransferred, 1);
    EXPECT_EQ(grdCutArcEnvelope(flat, cw, centre, centre, centre, &w), kEngErrWrite) << "R = 0";
    // No cell may stay counted as touched once the cuts and the refused arc are done.
    EXPECT_EQ(grdModel().touchedCount, 0);
}

} // namespace
