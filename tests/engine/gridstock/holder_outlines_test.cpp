// The holder outlines the 3-axis holder check keeps for the holder buffer: hand-made
// profiles at a known resolution give rings of known radius and height, a descending move's
// widening holder is filled with circles, and a run with the check on keeps the outlines
// of its tool's holder.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/program_text.h"
#include "engine/gridstock/grid_run_fixture.h"
#include "gridstock/holder_outlines.h"
#include "gui_engine.h"
#include "gui_view_colours.h"
#include "tools/channel_tools.h"
#include "tools/cut_profile.h"
#include "tools/tool_files.h"
#include "txl_tool.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Every cell point of an outline, from its origin.
std::vector<HolderOutlineStep> pointsOf(const HolderOutline& outline)
{
    std::vector<HolderOutlineStep> points;
    HolderOutlineStep at = outline.origin;
    for (const HolderOutlineStep& s : outline.steps) {
        at.dx += s.dx, at.dy += s.dy, at.dh += s.dh;
        points.push_back(at);
    }
    return points;
}

double radiusOf(const HolderOutlineStep& p) { return std::hypot(p.dx, p.dy); }

bool contains(const std::vector<HolderOutlineStep>& points, HolderOutlineStep p)
{
    for (const HolderOutlineStep& q : points)
        if (q.dx == p.dx && q.dy == p.dy && q.dh == p.dh)
            return true;
    return false;
}

void setRing(CutToolProfile& p, int level, double radius, double z)
{
    for (int k = 0; k < kProfileRing; ++k) {
        p.ring[level][k] = radius * std::cos(15.0 * k * kPi / 180);
        p.ring[level][kProfileRing + k] = radius * std::sin(15.0 * k * kPi / 180);
    }
    p.z[level] = z;
}

// A tool of radius 5 and length 60 under a holder of radius `holder` and length 60.
std::unique_ptr<CutToolProfile> toolUnderHolder(double holder)
{
    auto p = std::make_unique<CutToolProfile>();
    setRing(*p, 0, 5, 0);
    setRing(*p, 1, 5, 60);
    setRing(*p, 2, holder, 60);
    setRing(*p, 3, holder, 120);
    p->levelCount = 4;
    p->holderStart = 2;
    p->tipEnd = 0;
    return p;
}

// 5 cells a millimetre (pitch 0.2), 100 height units a millimetre: a filling step of 1.5 mm.
const HolderOutlineScale kScale{5, 100, grdHolderOutlineStep(5)};

TEST(HolderOutlines, TheHoldersTopRingIsACircleOfItsRadiusInCells)
{
    ASSERT_DOUBLE_EQ(kScale.step, 1.5);
    const auto profile = toolUnderHolder(20);
    const HolderOutlines outlines = grdBuildHolderOutlines(*profile, false, kScale);
    const HolderOutline& level = outlines.lists[kHolderOutlineLevel];
    // the walk begins on the tool's top ring (radius 5 mm: 25 cells) at 60 mm
    EXPECT_EQ(level.origin.dx, 25);
    EXPECT_EQ(level.origin.dy, 0);
    EXPECT_EQ(level.origin.dh, 6000);
    const std::vector<HolderOutlineStep> points = pointsOf(level);
    int onTop = 0;
    for (const HolderOutlineStep& p : points) {
        EXPECT_GE(p.dh, 6000);
        EXPECT_LE(p.dh, 12000);
        if (p.dh != 12000)
            continue;
        ++onTop;
        // 20 mm is 100 cells; between two ring points the chord dips to 100 cos 7.5 degrees
        EXPECT_LE(radiusOf(p), 100.5);
        EXPECT_GE(radiusOf(p), 100 * std::cos(7.5 * kPi / 180) - 1);
    }
    EXPECT_GE(onTop, 24 * 8) << "about 26 cells between ring points, walked in strides of 3";
    for (int k = 0; k < kProfileRing; ++k) {
        const HolderOutlineStep corner{static_cast<int32_t>(std::lround(100 * std::cos(15.0 * k * kPi / 180))),
                                       static_cast<int32_t>(std::lround(100 * std::sin(15.0 * k * kPi / 180))), 12000};
        EXPECT_TRUE(contains(points, corner)) << "ring point " << k;
    }
    // the holder's bottom face, from the tool's 25 cells out to its 100, is crossed all round
    std::set<int> sectors;
    for (const HolderOutlineStep& p : points)
        if (p.dh == 6000 && radiusOf(p) > 30 && radiusOf(p) < 95)
            sectors.insert(static_cast<int>(std::floor((std::atan2(p.dy, p.dx) + kPi) / (kPi / 12))));
    EXPECT_GE(sectors.size(), 20u);
    for (size_t i = 1; i < level.steps.size(); ++i) {
        EXPECT_LE(std::abs(level.steps[i].dx), 3) << i;
        EXPECT_LE(std::abs(level.steps[i].dy), 3) << i;
    }
    // a plain tool has no profile pair
    EXPECT_TRUE(outlines.lists[kHolderOutlineProfileLevel].steps.empty());
    EXPECT_TRUE(outlines.lists[kHolderOutlineProfileDescending].steps.empty());
}

TEST(HolderOutlines, ADescendingMoveFillsAHolderThatWidensByMoreThanAStep)
{
    // from the tool's 5 mm to the holder's 20 mm at 60 mm high: 15 mm over a spacing of
    // 3.5 x 1.5 = 5.25 gives trunc(285.7) = 285 hundredths, so 2 + 1 circles, beginning at
    // 5, 10 and 15 mm (25, 50 and 75 cells) on the X axis
    const auto wide = toolUnderHolder(20);
    const HolderOutlines outlines = grdBuildHolderOutlines(*wide, false, kScale);
    const std::vector<HolderOutlineStep> descending = pointsOf(outlines.lists[kHolderOutlineDescending]);
    for (const int32_t x : {25, 50, 75})
        EXPECT_TRUE(contains(descending, {x, 0, 6000})) << x;
    const std::vector<HolderOutlineStep> level = pointsOf(outlines.lists[kHolderOutlineLevel]);
    EXPECT_FALSE(contains(level, {50, 0, 6000}));
    EXPECT_FALSE(contains(level, {75, 0, 6000}));
    // a widening of 1 mm is less than a step: the band is crossed the same way both ways
    const auto narrow = toolUnderHolder(6);
    const HolderOutlines same = grdBuildHolderOutlines(*narrow, false, kScale);
    EXPECT_EQ(pointsOf(same.lists[kHolderOutlineDescending]).size(), pointsOf(same.lists[kHolderOutlineLevel]).size());
}

TEST(HolderOutlines, AProfileWithoutHolderLevelsGivesNoOutline)
{
    auto p = toolUnderHolder(20);
    p->levelCount = 2; // the tool's levels only
    const HolderOutlines outlines = grdBuildHolderOutlines(*p, true, kScale);
    for (const HolderOutline& list : outlines.lists)
        EXPECT_TRUE(list.steps.empty());
}

TEST(HolderOutlines, AUserDefinedProfilesPairBeginsAtTheTopOfItsCuttingPart)
{
    // levels (radius, height) with the holder of radius 20 from 40 to 100 mm; the pair
    // begins at the first level of full width (tipEnd) or the last one above it that keeps
    // that width, lifted one height unit unless the width goes on to a narrower level
    struct Case {
        std::vector<std::pair<double, double>> tool;
        int tipEnd;
        HolderOutlineStep origin;
    };
    const Case cases[] = {
        {{{2, 0}, {5, 10}, {4, 40}}, 1, {25, 0, 1000 + 1}},           // narrows at once
        {{{2, 0}, {5, 10}, {5, 30}, {4, 40}}, 1, {25, 0, 3000}},      // straight, then narrows
        {{{2, 0}, {5, 10}, {5, 40}}, 1, {25, 0, 4000 + 1}},           // straight up to the holder
    };
    for (const Case& c : cases) {
        auto p = std::make_unique<CutToolProfile>();
        int level = 0;
        for (const auto& [radius, z] : c.tool)
            setRing(*p, level++, radius, z);
        p->holderStart = level;
        setRing(*p, level++, 20, 40);
        setRing(*p, level++, 20, 100);
        p->levelCount = level;
        p->tipEnd = c.tipEnd;
        const HolderOutlines outlines = grdBuildHolderOutlines(*p, true, kScale);
        const HolderOutline& pair = outlines.lists[kHolderOutlineProfileLevel];
        EXPECT_EQ(pair.origin.dx, c.origin.dx) << c.tool.size();
        EXPECT_EQ(pair.origin.dh, c.origin.dh) << c.tool.size();
        EXPECT_FALSE(outlines.lists[kHolderOutlineProfileDescending].steps.empty());
        // the plain pair still begins at the tool's top, where the holder does
        EXPECT_EQ(outlines.lists[kHolderOutlineLevel].origin.dh, 4000);
    }
}

TEST(HolderOutlines, AFilledCircleHasOnePointPerStepOfItsCircumferenceAndAtLeastFour)
{
    struct Case {
        double radius;
        size_t points; // trunc(2 pi r 100 / 1.5) hundredths, rounded up past 10
    };
    const Case cases[] = {{10, 42}, {0.5, 4}};
    for (const Case& c : cases) {
        std::vector<HolderOutlineStep> steps{{0, 0, 0}};
        HolderOutlineStep at{};
        grdHolderRingInterpolate(c.radius, 0, c.radius, 0, 1.5, kScale, &at, steps);
        HolderOutline circle{{0, 0, 0}, steps};
        const std::vector<HolderOutlineStep> points = pointsOf(circle);
        ASSERT_EQ(points.size(), c.points + 1) << c.radius;
        for (size_t i = 1; i < points.size(); ++i) {
            EXPECT_LE(radiusOf(points[i]), c.radius * 5 + 0.75) << c.radius;
            EXPECT_GE(radiusOf(points[i]), c.radius * 5 * std::cos(7.5 * kPi / 180) - 0.75) << c.radius;
            EXPECT_EQ(points[i].dh, 0);
        }
    }
    // 0.5 mm is 2.5 cells, rounded away from zero: four points on the axes
    std::vector<HolderOutlineStep> steps{{0, 0, 0}};
    HolderOutlineStep at{};
    grdHolderRingInterpolate(0.5, 0, 0.5, 0, 1.5, kScale, &at, steps);
    const std::vector<HolderOutlineStep> four = pointsOf({{0, 0, 0}, steps});
    for (const HolderOutlineStep p : {HolderOutlineStep{3, 0, 0}, {0, 3, 0}, {-3, 0, 0}, {0, -3, 0}})
        EXPECT_TRUE(contains(four, p)) << p.dx << "," << p.dy;
}

class HolderOutlineRun : public GridRunFixture {};

TEST_F(HolderOutlineRun, ARunWithTheCheckOnKeepsTheOutlinesOfItsToolsHolder)
{
    // a D6 tool 30 long in a holder of diameter 40 and length 60, at a pitch of 0.5 mm: the
    // holder's top ring lies 90 mm above the tip, 20 mm (40 cells) round the axis
    loadTools("/1 STD_HOLDER 40 60\nT1 FLAT 6 30 30 1 /1\n");
    buildBox(0.5);
    viewHolderOutlines() = {};
    const uint32_t saved = runOptions().simSwitches;
    runOptions().simSwitches |= kSimStockCollisionCheck;
    ASSERT_EQ(prgOpenProgram(writeFile("G90 G17 G54 T1 M06\nG00 X25. Y25. Z5.\nG01 Z-1. F500.\nX30.\nM30\n").c_str()), 0);
    treset_sw(0);
    contexec();
    runOptions().simSwitches = saved;
    const HolderOutlines& kept = viewHolderOutlines();
    EXPECT_DOUBLE_EQ(kept.cellsPerMm, 2);
    const double hs = grdModel().hs;
    ASSERT_GT(hs, 0);
    const HolderOutline& level = kept.lists[kHolderOutlineLevel];
    EXPECT_EQ(level.origin.dx, 6) << "the tool's top ring, 3 mm round the axis";
    EXPECT_EQ(level.origin.dh, std::lround(30 * hs));
    int onTop = 0;
    for (const HolderOutlineStep& p : pointsOf(level))
        if (p.dh == std::lround(90 * hs)) {
            ++onTop;
            EXPECT_NEAR(radiusOf(p), 40, 1.0);
        }
    EXPECT_GT(onTop, 24);
    const StationState& station = toolChannelRecord(toolChannelOfPath(0)).station;
    EXPECT_EQ(kept.tool, station.tool) << "the outlines of the tool the view draws";
    // a tool changed after the last move has no outlines yet: the view draws none for it
    loadTools("/1 STD_HOLDER 40 60\nT1 FLAT 6 30 30 1 /1\nT2 FLAT 8 30 30 1 /1\n");
    runOptions().simSwitches |= kSimStockCollisionCheck;
    ASSERT_EQ(prgOpenProgram(writeFile("G90 G17 G54 T1 M06\nG00 X25. Y25. Z5.\nT2 M06\nM30\n").c_str()), 0);
    treset_sw(0);
    contexec();
    runOptions().simSwitches = saved;
    ASSERT_NE(station.tool, nullptr);
    EXPECT_EQ(station.tool->number, 2);
    EXPECT_NE(viewHolderOutlines().tool, station.tool);
}

} // namespace
