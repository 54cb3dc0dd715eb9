/*
 * Checks a linked list of lines and arcs in the (u, v) plane: how primitives are added, marked,
 * moved, mirrored, copied and crossed by a line. The fixture owns one area per test; its helpers
 * append through slPutAreaPrim, and the tests then read the list from first onward. The area's
 * start and end marks point into that list and limit how far translation and the crossing search
 * reach. Putting a primitive also fills its polyline, so a test that needs another plane sets it
 * beforehand.
 */
#include "sl_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include "tx_math.h"

namespace {

const tagfposuv kOrigin{0, 0};

// An area that is freed after each test.
class AreaTest : public ::testing::Test {
protected:
    void TearDown() override { slDestroyArea(area); }
    // Passes the origin as the centre, which a line does not need but still stores. A fatal ASSERT
    // leaves only this helper, not the calling test, and gtest allows it only in functions
    // returning void.
    void line(double u1, double v1, double u2, double v2, uint16_t flags = 0)
    {
        ASSERT_EQ(slPutAreaPrim(area, kSlPrimFeed, {u1, v1}, {u2, v2}, kOrigin, flags), 0);
    }
    // Takes the centre first, whereas slPutAreaPrim takes it after both end points.
    void arcCcw(tagfposuv c, tagfposuv s, tagfposuv e, uint16_t flags = 0)
    {
        ASSERT_EQ(slPutAreaPrim(area, kSlPrimCounterClockwiseArc, s, e, c, flags), 0);
    }
    // Snapshot of the list in next order, so that tests can index it. The pointers still belong to
    // the area, and a later insert does not show up in the vector.
    std::vector<tagPrimList*> prims() const
    {
        std::vector<tagPrimList*> v;
        for (tagPrimList* p = area->first; p; p = p->next)
            v.push_back(p);
        return v;
    }
    // gtest constructs a new fixture object for each test, so no primitives or marks carry over.
    tagArea* area = slCreateArea();
};

TEST_F(AreaTest, MarksAreTakenFromFlagsAndNotStored)
{
    EXPECT_EQ(area->plane, 7);
    line(0, 0, 1, 0, kSlPrimStartMark | kSlPrimEndMark | 0x10);
    EXPECT_EQ(area->startMark, area->first);
    EXPECT_EQ(area->endMark, area->first);
    EXPECT_EQ(area->first->flags, 0x10);
}

TEST_F(AreaTest, InsertAfterLastMovesLast)
{
    line(0, 0, 1, 0);
    line(1, 0, 2, 0);
    tagPrimList* first = area->first;
    ASSERT_EQ(slInsertAreaPrim(area, first, kSlPrimRapid, {9, 9}, {9, 9}, kOrigin, 0), 0);
    EXPECT_EQ(first->next->kind, kSlPrimRapid);
    EXPECT_NE(area->last, first->next);
    // Inserting after the last primitive has to move area->last as well, or later appends would
    // start from a stale tail.
    ASSERT_EQ(slInsertAreaPrim(area, area->last, kSlPrimRapid, {7, 7}, {8, 8}, kOrigin, 0), 0);
    EXPECT_EQ(area->last->start.u, 7);
    // A null anchor also returns 0, so only the count below shows that nothing was added: two
    // lines plus two rapids make four.
    EXPECT_EQ(slInsertAreaPrim(area, nullptr, kSlPrimRapid, {7, 7}, {8, 8}, kOrigin, 0), 0);
    EXPECT_EQ(prims().size(), 4u);
    ASSERT_EQ(slPutAreaPrimTop(area, kSlPrimFeed, {-1, 0}, {0, 0}, kOrigin, kSlPrimStartMark), 0);
    EXPECT_EQ(area->first->start.u, -1);
    EXPECT_EQ(area->startMark, nullptr);
}

TEST_F(AreaTest, ArcPolylineHasOnePointPerDegree)
{
    area->plane = 0;
    arcCcw(kOrigin, {1, 0}, {0, 1});
    const tagPrimList* p = area->first;
    // 90 degrees give 91 points because both ends are included, so here the index equals the
    // angle. The ends are compared exactly: cos(kPi / 2) is about 6e-17 in doubles, so the last
    // point must be the given end, not a computed one.
    ASSERT_EQ(p->polylineCount, 91);
    EXPECT_NEAR(p->polyline[45].x, std::cos(kPi / 4), 1e-12);
    EXPECT_EQ(p->polyline[90].x, 0);
    EXPECT_EQ(p->polyline[90].y, 1);
    // From 350 to 10 degrees the sweep is taken from the angles alone: -340 degrees.
    const double r = 1, a0 = 350 * kPi / 180, a1 = 10 * kPi / 180;
    ASSERT_EQ(slPutAreaPrim(area, kSlPrimClockwiseArc, {r * std::cos(a0), r * std::sin(a0)},
                            {r * std::cos(a1), r * std::sin(a1)}, kOrigin, 0),
              0);
    EXPECT_NEAR(area->last->polylineCount, 341, 1);
    EXPECT_NEAR(area->last->polyline[1].y, std::sin(349 * kPi / 180), 1e-9);
}

TEST_F(AreaTest, PlaneCodeMapsDrawingPoints)
{
    line(1, 2, 3, 4);
    EXPECT_EQ(area->first->polyline[0].x, 2); // plane 7: (v, 0, u)
    EXPECT_EQ(area->first->polyline[0].z, 1);
}

TEST_F(AreaTest, TranslateMovesMarkedStretchAndNeighbours)
{
    line(0, 0, 1, 0);
    line(1, 0, 2, 0);
    line(2, 0, 3, 0, kSlPrimStartMark);
    line(3, 0, 4, 0, kSlPrimEndMark);
    line(4, 0, 5, 0);
    line(5, 0, 6, 0);
    // Only primitives 2 and 3 are marked, but the joints must stay closed: the end of 1 and the
    // start of 4 move along, while their far ends stay at v = 0.
    slTransArea(area, {0, 10});
    const auto p = prims();
    struct Expect {
        double startV, endV;
    } expected[] = {{0, 0}, {0, 10}, {10, 10}, {10, 10}, {10, 0}, {0, 0}};
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(p[i]->start.v, expected[i].startV) << i;
        EXPECT_EQ(p[i]->end.v, expected[i].endV) << i;
    }
    EXPECT_EQ(p[1]->centre.v, 10);
    EXPECT_EQ(p[4]->centre.v, 10);
    EXPECT_EQ(p[0]->centre.v, 0);
}

TEST_F(AreaTest, MirrorsFlipArcKinds)
{
    arcCcw({0, 0}, {1, 0}, {0, 1});
    line(0, 1, 0, 2);
    // Mirroring at u = 1 maps u to 2 - u, so start 1 stays while end 0 and centre 0 become 2. A
    // reflection reverses the turn, hence the new arc kind.
    slUMirrorArea(area, 1);
    EXPECT_EQ(area->first->kind, kSlPrimClockwiseArc);
    EXPECT_EQ(area->first->start.u, 1);
    EXPECT_EQ(area->first->end.u, 2);
    EXPECT_EQ(area->first->centre.u, 2);
    EXPECT_EQ(area->last->kind, kSlPrimFeed);
    slUV45MirrorArea(area, {0, 1});
    EXPECT_EQ(area->first->kind, kSlPrimCounterClockwiseArc);
    EXPECT_EQ(area->first->start.u, -1); // (1, 0) -> (0 - 1, 1 + 1)
    EXPECT_EQ(area->first->start.v, 2);
    const tagfposuv m = slUV45Mirror({3, 4}, 1);
    EXPECT_EQ(m.u, 2);
    EXPECT_EQ(m.v, 5);
}

TEST_F(AreaTest, CopyKeepsMarksButNotPolylines)
{
    line(0, 0, 1, 0, kSlPrimStartMark);
    line(1, 0, 2, 0, kSlPrimEndMark);
    slModifyAreaAttribute(area, 0, kSlAreaSkipFirst);
    tagArea* copy = slCreateArea();
    ASSERT_EQ(slCopyArea(copy, area), 0);
    // The marks must point into the copy's own list; pointers to the source's primitives would
    // dangle once the source is freed.
    EXPECT_EQ(copy->startMark, copy->first);
    EXPECT_EQ(copy->endMark, copy->last);
    EXPECT_EQ(copy->first->polyline, nullptr);
    EXPECT_EQ(copy->attribute, kSlAreaSkipFirst);
    EXPECT_EQ(slCopyArea(copy, nullptr), 0);
    slDestroyArea(copy);
}

TEST_F(AreaTest, CrossingsOrderedPerPrimitiveAndJointsMerged)
{
    // Two arcs through 180 degrees, each crossed twice by the line v = 0.5.
    arcCcw({0, 0}, {1, 0}, {-1, 0});
    arcCcw({3, 0}, {4, 0}, {2, 0});
    tagfposuv pts[kSlAreaMaxCrossings];
    tagPrimList* owners[kSlAreaMaxCrossings];
    // The crossings are at u = -0.866 and 0.866 on the first arc, and at 2.134 and 3.866 on the
    // second.
    const long n = slGetCrossPos(area, {-5, 0.5}, {5, 0.5}, pts, owners);
    ASSERT_EQ(n, 4);
    EXPECT_LT(pts[0].u, pts[1].u); // nearer to p1 first within each arc
    EXPECT_LT(pts[2].u, pts[3].u);
    EXPECT_EQ(owners[0], area->first);
    EXPECT_EQ(owners[3], area->last);

    // A line through the joint of two primitives: one entry, the later primitive's.
    tagArea* steps = slCreateArea();
    slPutAreaPrim(steps, kSlPrimFeed, {0, 0}, {0, 1}, kOrigin, 0);
    slPutAreaPrim(steps, kSlPrimFeed, {0, 1}, {0, 2}, kOrigin, 0);
    // Without output arrays the hits are only counted, and the joint counts once for each of the
    // two primitives.
    EXPECT_EQ(slGetCrossPos(steps, {-1, 1}, {1, 1}, nullptr, nullptr), 2);
    EXPECT_EQ(slGetCrossPos(steps, {-1, 1}, {1, 1}, pts, owners), 1);
    EXPECT_EQ(owners[0], steps->last);
    slDestroyArea(steps);
}

TEST_F(AreaTest, CrossingSearchHonoursSkipFirstEndMarkAndCapacity)
{
    line(0, -1, 0, 1);
    line(1, -1, 1, 1, kSlPrimEndMark);
    line(2, -1, 2, 1);
    tagfposuv pts[4];
    // The end mark is on the second line, so the search stops before the one at u = 2.
    EXPECT_EQ(slGetCrossPos(area, {-5, 0}, {5, 0}, pts, nullptr), 2);
    slModifyAreaAttribute(area, 0, kSlAreaSkipFirst);
    EXPECT_EQ(slGetCrossPos(area, {-5, 0}, {5, 0}, pts, nullptr), 1);
    EXPECT_EQ(pts[0].u, 1);
    slModifyAreaAttribute(area, kSlAreaSkipFirst, 0);
    area->endMark = nullptr;
    tagfposuv guarded[3] = {{}, {}, {99, 99}};
    EXPECT_EQ(slGetCrossPos(area, {-5, 0}, {5, 0}, guarded, nullptr, 2), 2);
    EXPECT_EQ(guarded[2].u, 99); // never written past the given capacity
}

TEST(AreaHelpers, PositionCompareAndCentre)
{
    // The tolerance of 0.001 holds per axis and includes its limit: this offset is 0.0014 long,
    // yet the positions count as equal.
    EXPECT_EQ(slPositionCompare({0, 0}, {0.001, -0.001}), 1);
    EXPECT_EQ(slPositionCompare({0, 0}, {0.0011, 0}), 0);
    const tagfposuv c = slGetCenterPos({4, 1}, {2, 1});
    EXPECT_EQ(c.u, 3);
    EXPECT_EQ(c.v, 1);
    EXPECT_EQ(slMirrorValue(1, 3), 5);
    EXPECT_EQ(slDestroyArea(nullptr), nullptr);
    EXPECT_EQ(slPutAreaPrim(nullptr, kSlPrimFeed, {}, {}, {}, 0), 0);
}

} // namespace
