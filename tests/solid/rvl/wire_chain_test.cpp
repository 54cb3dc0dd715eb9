// Chaining loose elements into one closed loop, orientation, reversal and begin points.
#include <gtest/gtest.h>

#include <cmath>

#include "rvl/wire_internal.h"
#include "solid/rvl/wire_fixture.h"

namespace {

// Drives the wireframe routines that turn loose lines and arcs into one closed loop, report or
// change which way it runs, and choose where it begins. Lists come from the fixture's helpers and
// are owned by a WireList, which keeps the pointer to the first record. The routines work on the
// list in place, so the results are read back through that same pointer. The two squares here
// share their corners and first point and differ only in direction.
const std::vector<txpos> kSquareCcw = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
const std::vector<txpos> kSquareCw = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};

TEST(WireframeOrientation, SquaresTurnEachWayAndOneReversalTurnsThem)
{
    WireList ccw(polygon(kSquareCcw));
    WireList cw(polygon(kSquareCw));
    EXPECT_EQ(slCheckRotOneLineWireFrame(ccw.get()), kWfCcw);
    EXPECT_EQ(slCheckRotOneLineWireFrame(cw.get()), kWfCw);
    ASSERT_EQ(slChangRotOneLineWireFrame(cw.get(), kWfCcw), 0);
    EXPECT_EQ(slCheckRotOneLineWireFrame(cw.get()), kWfCcw);
    // The reversed list starts with the former last element, reversed.
    EXPECT_DOUBLE_EQ(cw->start.x, 0);
    EXPECT_DOUBLE_EQ(cw->start.y, 0);
    EXPECT_DOUBLE_EQ(cw->end.x, 10);
    // The loop already runs counter-clockwise, so asking for that again must do nothing. One more
    // reversal would make the first side end at y 10 instead of 0.
    const double firstEndY = cw->end.y;
    ASSERT_EQ(slChangRotOneLineWireFrame(cw.get(), kWfCcw), 0);
    EXPECT_EQ(cw->end.y, firstEndY);
}

TEST(WireframeOrientation, LoopsWithArcs)
{
    // A D shape: a line up the y axis then a half circle back down on the right (clockwise).
    WireList d(linkElements({slBuildWireFrameLine1(0, -5, 0, 0, 5, 0), arc(0, 0, 5, 90, 270, kWfCw)}));
    EXPECT_EQ(slCheckRotOneLineWireFrame(d.get()), kWfCw);
    WireList full(linkElements({arc(0, 0, 5, 0, 180, kWfCcw), arc(0, 0, 5, 180, 0, kWfCcw)}));
    EXPECT_EQ(slCheckRotOneLineWireFrame(full.get()), kWfCcw);
    // Elements that do not meet have no orientation.
    WireList open(linkElements({slBuildWireFrameLine1(0, 0, 0, 1, 0, 0), slBuildWireFrameLine1(2, 0, 0, 3, 0, 0)}));
    EXPECT_EQ(slCheckRotOneLineWireFrame(open.get()), -1);
    // Without an orientation there is nothing to turn, so the change is refused as well.
    EXPECT_EQ(slChangRotOneLineWireFrame(open.get(), kWfCcw), -1);
}

// A key is the two coordinates divided by the cell size and rounded to whole numbers, joined by Y.
// At size 0.001, 0.0005 gives 0.5 and goes up to 1, while 0.0004999 gives 0.4999 and goes down to
// 0.
TEST(WireframeChaining, CellKeysOfPoints)
{
    wchar_t key[128];
    ASSERT_TRUE(wire::cellKey(12, -5, 1, key, 128));
    EXPECT_STREQ(key, L"12Y-5");
    ASSERT_TRUE(wire::cellKey(0.0005, 0.0004999, 0.001, key, 128));
    EXPECT_STREQ(key, L"1Y0");
    // The quotient 1e306 would need over 300 digits, more than the 128 characters of the buffer,
    // and yields no key.
    EXPECT_FALSE(wire::cellKey(1e300, 0, 1e-6, key, 128));
}

TEST(WireframeChaining, LooseSquareChainsIntoOneLoop)
{
    // The four sides of a square listed out of order, two of them backwards, corners a
    // little apart; the corner at x 0.0005 / 0.0004999 falls into neighbouring cells.
    WireList list(linkElements({
        slBuildWireFrameLine1(10, 10, 0, 0.0004999, 10, 0),
        slBuildWireFrameLine1(10, 0, 0, 0.0002, 0, 0),
        slBuildWireFrameLine1(0.0005, 10.0003, 0, 0, 0, 0),
        slBuildWireFrameLine1(10.0001, 0, 0, 10, 10, 0),
    }));
    ASSERT_EQ(slMakeWireframeOnLineList(list.get(), 0, 0.001), 0);
    const auto e = elementsOf(list.get());
    ASSERT_EQ(e.size(), 4u);
    // Compared exactly: chaining not only finds neighbours within the tolerance but also closes
    // the small gaps, so each end equals the next start. The index wraps round to test the closing
    // joint too.
    for (size_t i = 0; i < e.size(); ++i) {
        const tagWireframe* next = e[(i + 1) % e.size()];
        EXPECT_EQ(e[i]->end.x, next->start.x) << i;
        EXPECT_EQ(e[i]->end.y, next->start.y) << i;
    }
    // The direction is left open; this only rules out the -1 of a chain that does not meet.
    EXPECT_GE(slCheckRotOneLineWireFrame(list.get()), kWfCcw);
}

// With a cell size of 0.001, 0.0004 rounds to 0 and 0.0006 to 1 on both axes, giving cells (0, 0)
// and (1, 1). A search of the same cell and its four side neighbours would miss the match; the
// diagonal ones are needed.
TEST(WireframeChaining, EndsInCellsAcrossACornerLink)
{
    // The corner (0.0004, 0.0004) / (0.0006, 0.0006) is 0.0003 apart on each axis, but its
    // two ends fall into cells that touch only at a corner.
    WireList list(linkElements({
        slBuildWireFrameLine1(0.0006, 0.0006, 0, 10, 0, 0),
        slBuildWireFrameLine1(10, 0, 0, 10, 10, 0),
        slBuildWireFrameLine1(10, 10, 0, 0.0004, 0.0004, 0),
    }));
    ASSERT_EQ(slMakeWireframeOnLineList(list.get(), 0, 0.001), 0);
    EXPECT_EQ(slCntWireFrame(list.get(), 0), 3);
}

// Both elements run from (0, 5) to (0, -5), so one has to be turned. The arc comes first in the
// list and keeps its clockwise direction; the line is reversed to start at y -5. The loop is then
// made to begin with the line.
TEST(WireframeChaining, ArcsAndLinesChainAndTheFirstElementKeepsItsDirection)
{
    WireList list(linkElements({arc(0, 0, 5, 90, 270, kWfCw), slBuildWireFrameLine1(0, 5, 0, 0, -5, 0)}));
    ASSERT_EQ(slMakeWireframeOnLineList(list.get(), 0, 0.001), 0);
    const auto e = elementsOf(list.get());
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0]->kind, kWfLine); // the loop begins with a line
    EXPECT_DOUBLE_EQ(e[0]->start.y, -5);
    EXPECT_EQ(e[1]->dir, kWfCw);
    EXPECT_EQ(slCheckRotOneLineWireFrame(list.get()), kWfCw);
}

TEST(WireframeChaining, RefusalsLeaveTheListAsItWas)
{
    struct Case {
        const char* name;
        tagWireframe* list;
        long expected;
    };
    const txpos centre{0, 0, 0};
    // In the last case three ends meet at (0, 0), and three more at (10, 0), so no single way
    // through the corner exists. A circle closes on itself and cannot join other elements, which
    // is answered by -1 and not by the code for a broken loop.
    Case cases[] = {
        {"detached fifth line",
         linkElements({slBuildWireFrameLine1(0, 0, 0, 10, 0, 0), slBuildWireFrameLine1(10, 0, 0, 10, 10, 0),
                       slBuildWireFrameLine1(10, 10, 0, 0, 10, 0), slBuildWireFrameLine1(0, 10, 0, 0, 0, 0),
                       slBuildWireFrameLine1(20, 20, 0, 30, 30, 0)}),
         kWfErrNotOneLoop},
        {"open chain",
         linkElements({slBuildWireFrameLine1(0, 0, 0, 10, 0, 0), slBuildWireFrameLine1(10, 0, 0, 10, 10, 0)}),
         kWfErrNotOneLoop},
        {"circle and line", linkElements({slBuildWireFrameCircle(&centre, 2), slBuildWireFrameLine1(0, 0, 0, 1, 0, 0)}),
         -1},
        {"three ends in one corner",
         linkElements({slBuildWireFrameLine1(0, 0, 0, 10, 0, 0), slBuildWireFrameLine1(10, 0, 0, 0, 0, 0),
                       slBuildWireFrameLine1(0, 0, 0, 5, 5, 0), slBuildWireFrameLine1(5, 5, 0, 10, 0, 0)}),
         kWfErrNotOneLoop},
    };
    for (Case& c : cases) {
        WireList list(c.list);
        // Copies of the records, not pointers, because the routine works on the records themselves
        // and pointers would show only their new contents.
        std::vector<tagWireframe> before;
        for (tagWireframe* w : elementsOf(list.get()))
            before.push_back(*w);
        EXPECT_EQ(slMakeWireframeOnLineList(list.get(), 0, 0.001), c.expected) << c.name;
        const auto after = elementsOf(list.get());
        ASSERT_EQ(after.size(), before.size()) << c.name;
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i]->start.x, before[i].start.x) << c.name;
    }
}

TEST(WireframeChaining, LayersBelowTheMinimumAreDroppedAndACircleChainsAlone)
{
    WireList list(polygon(kSquareCcw));
    tagWireframe* stray = slBuildWireFrameLine1(50, 50, 0, 60, 60, 0);
    elementsOf(list.get()).back()->next = stray;
    // The stray line gets layer 0 and the square layer 2, on either side of the minimum of 1
    // passed below. Left in, the stray would make the chaining fail, as the detached line does in
    // the refusal cases.
    for (tagWireframe* w : elementsOf(list.get()))
        w->layer = w == stray ? 0 : 2;
    ASSERT_EQ(slMakeWireframeOnLineList(list.get(), 1, 0.001), 0);
    EXPECT_EQ(slCntWireFrame(list.get(), 0), 4);

    const txpos centre{1, 1, 0};
    WireList circle(slBuildWireFrameCircle(&centre, 2));
    // A circle is accepted when it is the only element, since it is already a closed loop.
    EXPECT_EQ(slMakeWireframeOnLineList(circle.get(), 0, 0.001), 0);
    EXPECT_EQ(circle->kind, kWfCircle);
    EXPECT_EQ(slMakeWireframeOnLineList(nullptr, 0, 0.001), -1);
}

// The elements keep their number and the loop only starts elsewhere. The point must be the start
// of an element: (5, 0) lies in the middle of the bottom side and is refused, and the beginning
// set before stays.
TEST(WireframeBegin, LoopBeginsAtTheElementStartingAtThePoint)
{
    WireList square(polygon(kSquareCcw));
    ASSERT_EQ(slSetWirefarmeBegin(square.get(), txpos{10, 10, 0}), 0);
    EXPECT_EQ(square->start.x, 10);
    EXPECT_EQ(square->start.y, 10);
    EXPECT_EQ(slCntWireFrame(square.get(), 0), 4);
    EXPECT_EQ(slSetWirefarmeBegin(square.get(), txpos{5, 0, 0}), -1);
    EXPECT_EQ(square->start.x, 10);
    EXPECT_EQ(square->start.y, 10);
}

} // namespace
