// Offsets of closed profiles to either side, and the crossing test of two elements.
#include <gtest/gtest.h>

#include <cmath>

#include "rvl/wire_internal.h"
#include "solid/rvl/wire_fixture.h"

namespace {

const std::vector<txpos> kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};

// Every element starts where the one before it ends, within the solver tolerance.
bool closedChain(tagWireframe* list)
{
    const auto e = elementsOf(list);
    for (size_t i = 0; i < e.size(); ++i)
        if (wire::planeDistance(wire::endPoint(e[i]), wire::startPoint(e[(i + 1) % e.size()])) > slG2GetTolerance())
            return false;
    return !e.empty();
}

TEST(WireframeOffset, SquareOffsetInwardsIsTrimmedAtTheCorners)
{
    WireList square(polygon(kSquare));
    WireList inner(slMakeOneSideOffsetLine(square.get(), kWfSideLeft, 1, 0.001));
    const auto e = elementsOf(inner.get());
    ASSERT_EQ(e.size(), 4u);
    const std::vector<txpos> corners = {{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(e[i]->kind, kWfLine);
        EXPECT_NEAR(e[i]->start.x, corners[i].x, 1e-9) << i;
        EXPECT_NEAR(e[i]->start.y, corners[i].y, 1e-9) << i;
    }
}

TEST(WireframeOffset, SquareOffsetOutwardsIsRoundedAboutTheCorners)
{
    WireList square(polygon(kSquare));
    WireList outer(slMakeOneSideOffsetLine(square.get(), kWfSideRight, 1, 0.001));
    int lines = 0, arcs = 0;
    for (tagWireframe* w : elementsOf(outer.get())) {
        if (w->kind == kWfLine) {
            ++lines;
            EXPECT_NEAR(std::hypot(w->end.x - w->start.x, w->end.y - w->start.y), 10, 1e-9);
        } else {
            ++arcs;
            EXPECT_EQ(w->kind, kWfArc);
            EXPECT_DOUBLE_EQ(w->radius, 1);
            EXPECT_EQ(w->dir, kWfCcw);
            EXPECT_NEAR(wire::arcSweep(w), 90, 1e-9);
        }
    }
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(arcs, 4);
    EXPECT_TRUE(closedChain(outer.get()));
}

TEST(WireframeOffset, BothSidesComeBackClosedClockwiseFromTheFirstOffset)
{
    WireList square(polygon(kSquare));
    WireList left, right;
    ASSERT_EQ(slMakeOffsetLine(square.get(), left.get(), 1, right.get(), 2, 0.001), 0);
    for (tagWireframe* out : {left.get(), right.get()}) {
        EXPECT_EQ(slCheckRotOneLineWireFrame(out), kWfCw);
        EXPECT_TRUE(closedChain(out));
    }
    const txpos leftBegin = wire::startPoint(left.get()), rightBegin = wire::startPoint(right.get());
    EXPECT_NEAR(leftBegin.x, 1, 1e-9);
    EXPECT_NEAR(leftBegin.y, 1, 1e-9);
    EXPECT_NEAR(rightBegin.x, 0, 1e-9);
    EXPECT_NEAR(rightBegin.y, -2, 1e-9);
    txpos max{}, min{};
    slGetMinMaxWireFrame(&max, &min, right.get());
    EXPECT_NEAR(max.x, 12, 1e-9);
    EXPECT_NEAR(min.y, -2, 1e-9);
}

TEST(WireframeOffset, ArcSmallerThanTheDistanceFails)
{
    WireList small(linkElements({arc(0, 0, 0.5, 0, 180, kWfCcw), slBuildWireFrameLine1(-0.5, 0, 0, 0.5, 0, 0)}));
    EXPECT_EQ(slMakeOneSideOffsetLine(small.get(), kWfSideLeft, 1, 0.001), nullptr);
    WireList left, right;
    left->layer = 77;
    EXPECT_EQ(slMakeOffsetLine(small.get(), left.get(), 1, right.get(), 1, 0.001), kWfErrOffsetLeft);
    EXPECT_EQ(left->layer, 77);
    EXPECT_EQ(slMakeOffsetLine(nullptr, left.get(), 1, right.get(), 1, 0.001), -1);
}

TEST(WireframeOffset, NarrowFinLosesTheLoopItsOffsetMakes)
{
    // A base 10 x 4 with a fin 1 wide standing on it, offset inwards by 1: the offset
    // walls of the fin cross each other, and the loop above the crossing goes. What stays
    // is the base's offset with the two rounding arcs of the fin's foot meeting between.
    WireList block(polygon({{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {6, 4, 0}, {6, 10, 0}, {5, 10, 0}, {5, 4, 0}, {0, 4, 0}}));
    WireList inner(slMakeOneSideOffsetLine(block.get(), kWfSideLeft, 1, 0.001));
    ASSERT_NE(inner.get(), nullptr);
    EXPECT_TRUE(closedChain(inner.get()));
    WireList left, right;
    ASSERT_EQ(slMakeOffsetLine(block.get(), left.get(), 1, right.get(), 0.2, 0.001), 0);
    EXPECT_EQ(slCheckRotOneLineWireFrame(left.get()), kWfCw);
    txpos max{}, min{};
    slGetMinMaxWireFrame(&max, &min, left.get());
    EXPECT_NEAR(max.y, 4 - std::sqrt(0.75), 1e-9);
    EXPECT_NEAR(min.y, 1, 1e-9);
    EXPECT_EQ(slCntWireFrame(left.get(), 0), 7);
}

TEST(WireframeOffset, FineRoundProfileOffsetsAcrossTheGapsOfDeletedCorners)
{
    // A circle of 400 alternating chords and arcs: the outward offset's rounding arcs at
    // the joins are shorter than the tolerance and are deleted, leaving gaps that the
    // chaining must close and the begin point must be found across.
    tagWireframe* head = nullptr;
    tagWireframe** link = &head;
    const double step = 360.0 / 400;
    for (int i = 0; i < 400; ++i) {
        const double a = i * step * kDegree, b = (i + 1) * step * kDegree;
        *link = i % 2 == 0 ? slBuildWireFrameLine1(10 * std::cos(a), 10 * std::sin(a), 0, 10 * std::cos(b),
                                                   10 * std::sin(b), 0)
                           : arc(0, 0, 10, i * step, (i + 1) * step, kWfCcw);
        link = &(*link)->next;
    }
    WireList round(head);
    WireList left, right;
    ASSERT_EQ(slMakeOffsetLine(round.get(), left.get(), 0.1, right.get(), 0.1, 0.001), 0);
    for (tagWireframe* out : {left.get(), right.get()}) {
        EXPECT_EQ(slCheckRotOneLineWireFrame(out), kWfCw);
        EXPECT_TRUE(closedChain(out));
    }
    txpos max{}, min{};
    slGetMinMaxWireFrame(&max, &min, right.get());
    EXPECT_NEAR(max.x, 10.1, 1e-3);
    slGetMinMaxWireFrame(&max, &min, left.get());
    EXPECT_NEAR(max.x, 9.9, 1e-3);
}

TEST(WireframeOffset, CrossingTestKeepsTheSolverTolerance)
{
    slG2SetTolerance(0.002);
    WireList a(slBuildWireFrameLine1(0, 0, 0, 10, 0, 0));
    WireList b(slBuildWireFrameLine1(0, 1, 0, 10, 1, 0));
    const SLg2sol* sol = slJudgeCross(a.get(), b.get());
    ASSERT_NE(sol, nullptr);
    EXPECT_EQ(sol->count, 0);
    EXPECT_EQ(slG2GetTolerance(), 0.002);
    slG2SetTolerance(0.0001);

    WireList c(arc(5, 0, 2, 0, 180, kWfCcw));
    sol = slJudgeCross(a.get(), c.get());
    ASSERT_NE(sol, nullptr);
    EXPECT_EQ(sol->count, 2);
    WireList d(arc(5, 0, 2, 180, 0, kWfCw)); // the same half circle run clockwise
    EXPECT_EQ(slJudgeCross(d.get(), a.get())->count, 2);
    EXPECT_EQ(slJudgeCross(nullptr, a.get()), nullptr);
}

} // namespace
