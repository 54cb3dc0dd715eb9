// The wireframe element operations: copies, builders, mirrors, bounds, points, pick
// records and snapping.
#include <gtest/gtest.h>

#include <cmath>

#include "rvl/wire_internal.h"
#include "solid/rvl/wire_fixture.h"

namespace {

// Layer numbers act as name tags here, because slCopyWireFrame hands the elements over in reverse:
// 1, 2, 3 arrives as 3, 2, 1. Code that needs the source order has to copy the copy.
TEST(WireframeModel, CopyRunsBackwardsAndACopyOfTheCopyRestoresTheOrder)
{
    WireList source(linkElements({slBuildWireFrameLine1(0, 0, 0, 1, 0, 0), slBuildWireFrameLine1(1, 0, 0, 2, 0, 0),
                                  slBuildWireFrameLine1(2, 0, 0, 3, 0, 0)}));
    for (int i = 0; i < 3; ++i)
        elementsOf(source.get())[i]->layer = i + 1;
    // The target starts with two elements of its own. The exact layer list below shows that a copy
    // replaces them instead of adding to them, and that the target can grow from two elements to
    // three.
    WireList copy(linkElements({slBuildWireFrameLine1(9, 9, 9, 8, 8, 8), slBuildWireFrameLine1(7, 7, 7, 6, 6, 6)}));
    ASSERT_EQ(slCopyWireFrame(source.get(), copy.get()), 0);
    std::vector<int> layers;
    for (tagWireframe* w : elementsOf(copy.get()))
        layers.push_back(w->layer);
    EXPECT_EQ(layers, (std::vector<int>{3, 2, 1}));

    WireList again;
    ASSERT_EQ(slCopyWireFrame(copy.get(), again.get()), 0);
    layers.clear();
    for (tagWireframe* w : elementsOf(again.get()))
        layers.push_back(w->layer);
    EXPECT_EQ(layers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(slCopyWireFrame(nullptr, again.get()), -1);
}

TEST(WireframeModel, CopyIntoItsOwnSourceKeepsEveryElement)
{
    WireList list(linkElements({slBuildWireFrameLine1(0, 0, 0, 1, 0, 0), slBuildWireFrameLine1(1, 0, 0, 2, 0, 0)}));
    // Source and target are one list, so the copy has to be complete before the old elements go.
    // The count of 2 shows that none is lost, and the head now starting at x = 1 shows that the
    // order is reversed here too.
    ASSERT_EQ(slCopyWireFrame(list.get(), list.get()), 0);
    ASSERT_EQ(slCntWireFrame(list.get(), 0), 2);
    EXPECT_DOUBLE_EQ(list->start.x, 1);
}

TEST(WireframeModel, CombineCopiesBothListsInOrder)
{
    WireList a(linkElements({slBuildWireFrameLine1(0, 0, 0, 1, 0, 0)}));
    WireList b(linkElements({slBuildWireFrameLine1(5, 0, 0, 6, 0, 0), slBuildWireFrameLine1(6, 0, 0, 7, 0, 0)}));
    WireList both(slCombineWireFrame(a.get(), b.get()));
    const auto e = elementsOf(both.get());
    ASSERT_EQ(e.size(), 3u);
    EXPECT_DOUBLE_EQ(e[0]->start.x, 0);
    EXPECT_DOUBLE_EQ(e[1]->start.x, 6); // each list copied backwards
    EXPECT_DOUBLE_EQ(e[2]->start.x, 5);
    // A missing second list fails the whole call; the result is null and not a copy of the first
    // list alone.
    EXPECT_EQ(slCombineWireFrame(a.get(), nullptr), nullptr);
}

TEST(WireframeModel, ArcFromThreePointsRefusesEndsAtDifferentRadii)
{
    // The arguments are centre, start and end. The start lies 5 from the centre and the end 5 +
    // 2e-11, and even that small difference is refused.
    EXPECT_EQ(slBuildWireFrameArcFrom3P(0, 0, 5, 0, 0, 5 + 2e-11, kWfCcw), nullptr);
    // Centre (1, 1), start (6, 1) and end (1, -4) give radius 5 and angles 0 and 270. Run
    // clockwise, that is a quarter circle and not three quarters.
    WireList a(slBuildWireFrameArcFrom3P(1, 1, 6, 1, 1, -4, kWfCw));
    ASSERT_NE(a.get(), nullptr);
    EXPECT_DOUBLE_EQ(a->radius, 5);
    EXPECT_DOUBLE_EQ(a->startAngle, 0);
    EXPECT_DOUBLE_EQ(a->endAngle, 270);
    EXPECT_EQ(a->dir, kWfCw);
}

TEST(WireframeModel, MirrorTurnsArcAnglesAndDirection)
{
    // Mirroring Y negates x, which turns an angle a into 180 - a, stored one turn higher as 540 -
    // a: 0 and 90 become 540 and 450. Mirroring X leaves x alone and gives 360 - a. The angles are
    // not brought back below 360, and the direction flips so that the arc still covers its
    // quarter.
    struct Case {
        long mode;
        double start, end, cx;
    } cases[] = {{kWfMirrorY, 540, 450, -2}, {kWfMirrorX, 360, 270, 2}};
    for (const Case& c : cases) {
        WireList a(arc(2, 3, 1, 0, 90, kWfCcw));
        ASSERT_EQ(slMirrorWireFrame(a.get(), c.mode), 0);
        EXPECT_DOUBLE_EQ(a->startAngle, c.start);
        EXPECT_DOUBLE_EQ(a->endAngle, c.end);
        EXPECT_EQ(a->dir, kWfCw);
        EXPECT_DOUBLE_EQ(a->center.x, c.cx);
    }
    const txpos centre{2, 3, 0};
    WireList circle(slBuildWireFrameCircle(&centre, 1));
    slMirrorWireFrame(circle.get(), kWfMirrorY);
    EXPECT_DOUBLE_EQ(circle->center.x, -2);
    EXPECT_DOUBLE_EQ(circle->center.y, 3);
}

TEST(WireframeModel, BoundsOfAnArcIncludeTheCircleTopOnItsSweep)
{
    WireList a(arc(0, 0, 1, 45, 135, kWfCcw));
    txpos max{}, min{};
    ASSERT_EQ(slGetMinMaxWireFrame(&max, &min, a.get()), 0);
    // Both ends lie at y = 0.707, so the maximum of 1 can only come from testing whether the sweep
    // passes 90 degrees.
    EXPECT_DOUBLE_EQ(max.y, 1);
    EXPECT_NEAR(min.y, std::sqrt(0.5), 1e-10);
    EXPECT_NEAR(min.x, -std::sqrt(0.5), 1e-10);
    // The same angles clockwise sweep the bottom of the circle.
    a->dir = kWfCw;
    ASSERT_EQ(slGetMinMaxWireFrame(&max, &min, a.get()), 0);
    // Clockwise from 45 to 135 passes 0, 270 and 180 degrees, so the right and bottom extremes now
    // count although neither is an end point.
    EXPECT_DOUBLE_EQ(min.y, -1);
    EXPECT_DOUBLE_EQ(max.x, 1);
    EXPECT_EQ(slGetMinMaxWireFrame(&max, &min, nullptr), -1);
}

TEST(WireframeModel, EndAndMiddlePoints)
{
    WireList a(arc(1, 1, 2, 0, 90, kWfCcw));
    txpos s{}, e{}, m{};
    slGetWireframePoint(a.get(), &s, &e);
    EXPECT_DOUBLE_EQ(s.x, 3);
    EXPECT_DOUBLE_EQ(s.y, 1);
    EXPECT_DOUBLE_EQ(e.x, 1); // rounded onto the grid: cos 90 degrees is not quite 0
    EXPECT_DOUBLE_EQ(e.y, 3);
    slGetWireframeMidlePoint(a.get(), &m);
    // The middle lies at 45 degrees, so x = 1 + 2 * cos 45 = 1 + sqrt(2).
    EXPECT_NEAR(m.x, 1 + std::sqrt(2.0), 1e-12);

    // A 410 arc from 350 to 10 degrees passes 0: its middle is at 0 degrees.
    WireList wrap(arc(0, 0, 1, 350, 10, kWfCcw));
    slGetWireframeMidlePoint(wrap.get(), &m);
    // Averaging 350 and 10 would give 180 degrees and x = -1. The middle has to be taken from the
    // sweep of 20 degrees, half of it added to the start.
    EXPECT_NEAR(m.x, 1, 1e-12);

    const txpos centre{4, 5, 6};
    WireList circle(slBuildWireFrameCircle(&centre, 1));
    // The nines make sure that the zeros below were written by the calls: a full circle has no
    // ends or middle, and its points are cleared instead of left alone.
    s = e = m = {9, 9, 9};
    slGetWireframePoint(circle.get(), &s, &e);
    slGetWireframeMidlePoint(circle.get(), &m);
    for (const txpos& p : {s, e, m})
        EXPECT_EQ(p.x + p.y + p.z, 0);
}

TEST(WireframeModel, PlaneOfAnArcFromItsNormal)
{
    WireList a(arc(1, 2, 1, 0, 90, kWfCcw));
    a->center.z = 7;
    SLwireframepick pick{};
    // In its own plane the arc starts at (2, 2) at height 7. A normal along y places (x, y, z) at
    // (-x, z, y), giving (-2, 7, 2); one along -x places it at (-z, -x, y), giving (-7, -2, 2). A
    // zero normal counts as the XY plane, and a slanted one is refused with -1.
    struct Case {
        txpos normal;
        long rc;
        txpos start;
    } cases[] = {
        {{0, 0, -1}, 0, {2, 2, 7}},
        {{0, 0, 0}, 0, {2, 2, 7}},
        {{0, 1, 0}, 0, {-2, 7, 2}},
        {{-1, 0, 0}, 0, {-7, -2, 2}},
        {{0.5, 0.5, 0.7}, -1, {}},
    };
    for (const Case& c : cases) {
        a->normal = c.normal;
        EXPECT_EQ(slSetWireframePickInfo_3D(&pick, a.get()), c.rc);
        if (c.rc == 0) {
            EXPECT_DOUBLE_EQ(pick.start.x, c.start.x);
            EXPECT_DOUBLE_EQ(pick.start.y, c.start.y);
            EXPECT_DOUBLE_EQ(pick.start.z, c.start.z);
        }
    }
}

TEST(WireframeModel, PickInformationOfALine)
{
    WireList line(slBuildWireFrameLine1(1, 1, 0, 4, 5, 0));
    SLwireframepick pick{};
    ASSERT_EQ(slSetWireframePickInfo(&pick, line.get()), 0);
    EXPECT_EQ(pick.kind, kWfLine);
    // The steps of 3 in x and 4 in y give a length of 5.
    EXPECT_DOUBLE_EQ(pick.length, 5);
    EXPECT_DOUBLE_EQ(pick.delta.y, 4);
    EXPECT_DOUBLE_EQ(pick.middle.x, 2.5);
    EXPECT_EQ(slSetWireframePickInfo(nullptr, line.get()), -1);
}

TEST(WireframeModel, SnappingAPickedPoint)
{
    // In plan the pick is 5 away from the line's start, and that distance is laid off along the
    // line. On a line of 10 it gives (5, 0), not the perpendicular foot (3, 0). A line of 4 is too
    // short for it, so x and y stay as they were. z is cleared in both cases.
    struct Case {
        double lineEnd;
        txpos expected;
    } cases[] = {{10, {5, 0, 0}}, {4, {3, 4, 0}}};
    for (const Case& c : cases) {
        WireList line(slBuildWireFrameLine1(0, 0, 0, c.lineEnd, 0, 0));
        txpos p{3, 4, 2};
        ASSERT_EQ(slRevWireframePickPoint(line.get(), &p), 0);
        EXPECT_DOUBLE_EQ(p.x, c.expected.x);
        EXPECT_DOUBLE_EQ(p.y, c.expected.y);
        EXPECT_EQ(p.z, 0);
    }
    // Onto an upper half arc: the point below the centre goes to the arc's side of it.
    WireList upper(arc(0, 0, 2, 0, 180, kWfCcw));
    txpos p{0, -1, 0};
    ASSERT_EQ(slRevWireframePickPoint(upper.get(), &p), 0);
    // The ray from the centre through (0, -1) meets the circle at (0, -2), which is not on the
    // arc, so the opposite point (0, 2) is taken.
    EXPECT_NEAR(p.y, 2, 1e-12);
    // A point on the centre gives no direction to snap along, so the call fails.
    p = {0, 0, 0};
    EXPECT_EQ(slRevWireframePickPoint(upper.get(), &p), -1);
}

TEST(WireframeModel, ReversingOneElement)
{
    WireList a(arc(0, 0, 1, 30, 60, kWfCcw));
    // Swapping the angles alone would select the other 330 degrees of the circle; the direction
    // has to flip with them to keep the same 30.
    slChangeWireframeDirction(a.get());
    EXPECT_EQ(a->startAngle, 60);
    EXPECT_EQ(a->endAngle, 30);
    EXPECT_EQ(a->dir, kWfCw);
    WireList line(slBuildWireFrameLine1(1, 2, 3, 4, 5, 6));
    slChangeWireframeDirction(line.get());
    EXPECT_EQ(line->start.z, 6);
    EXPECT_EQ(line->end.x, 1);
}

TEST(WireframeModel, CoordinateArrangementsRoundTrip)
{
    WireList list(linkElements({slBuildWireFrameLine1(1, 2, 3, 4, 5, 6), arc(7, 8, 1, 0, 90, kWfCcw)}));
    list->next->center.z = 9;
    ASSERT_EQ(slTransCoordinatesWireFrameZXtoXY(list.get()), 0);
    // Going to XY, the old z becomes x and the old x becomes y, so (1, 2, 3) starts with 3, 1. The
    // arc's centre moves by the same rule, and its z of 9 arrives in x.
    EXPECT_EQ(list->start.x, 3);
    EXPECT_EQ(list->start.y, 1);
    EXPECT_EQ(list->next->center.x, 9);
    ASSERT_EQ(slTransCoordinatesWireFrameXYtoZX(list.get()), 0);
    EXPECT_EQ(list->start.x, 1);
    EXPECT_EQ(list->next->center.z, 9);
}

TEST(WireframeModel, GridRounding)
{
    // The grid step is 1e-11: 4.9e-12 above 1 drops to 1, and exactly half a step below -2 rises
    // to -2. Dividing 1e300 by the step would overflow a double, so a value that large has to come
    // through unchanged.
    txpos p{1.0000000000049, -2.000000000005, 1e300};
    slRoundPointGrid(&p);
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.y, -2.0); // a half goes up
    EXPECT_EQ(p.z, 1e300);
}

} // namespace
