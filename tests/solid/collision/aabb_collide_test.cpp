// Tree-pair queries between triangle sets and against the tile stock, moving roots, the
// candidate walk down the tile-stock tree, the segment walk and the ray-box test.
#include <gtest/gtest.h>

#include "collision/aabb_collider.h"
#include "sl_bass_subtract.h"
#include "solid/collision/query_test_util.h"
#include "solid/tilestock/subtract_test_util.h"

namespace {

tagaabbtreecollider SetQuery(tagfacets* a, tagfacets* b, const tagSLm4x4s& placeB, double margin)
{
    // Everything not set here stays zero, including the pair list and the motion. The trees are
    // taken from the sets, so both must have been built before. Only b is placed; a stays at the
    // origin. Tests that need another mode or all pairs change the returned record.
    tagaabbtreecollider c{};
    c.mode = kAabbModeSets;
    c.flags = kAabbFlagStopAtFirst;
    c.fullBoxTest = 1;
    c.margin = margin;
    c.set1 = a;
    c.set2 = b;
    c.tree1 = a->aabbTree;
    c.tree2 = b->aabbTree;
    c.matrix1 = Shift(0, 0, 0);
    c.matrix2 = placeB;
    return c;
}

TEST(AabbCollide, CubesMeetAsTheirShiftAndMarginSay)
{
    SetPtr a = TreeSet(slBoxFacets(1, 1, 1));
    SetPtr b = TreeSet(slBoxFacets(1, 1, 1));
    struct Case {
        double shift, margin;
        long expected;
    };
    // Unit boxes shifted by s leave a gap of s - 1. A gap of 0.02 is bridged by a margin of 0.05,
    // and one of 0.005 by the minimum of 0.01. The margin -1 also bridges 0.005, so a negative
    // margin is not the same as none; exactly 0 is.
    const Case cases[] = {
        {0.5, 0, kAabbContact}, {1.02, 0, 0}, {1.02, 0.05, kAabbContact},
        {1.005, 0.001, kAabbContact},  // a margin below 0.01 works as 0.01
        {1.005, -1, kAabbContact},     {1.005, 0, 0},
    };
    for (const Case& k : cases) {
        tagaabbtreecollider c = SetQuery(a.get(), b.get(), Shift(k.shift, 0, 0), k.margin);
        EXPECT_EQ(AabbTreeCollide(&c), k.expected) << k.shift << " margin " << k.margin;
    }
    tagaabbtreecollider c = SetQuery(a.get(), b.get(), Shift(0, 0, 0), 0);
    c.mode = 8;
    EXPECT_EQ(AabbTreeCollide(&c), kAabbErrUnknownMode);
    EXPECT_EQ(AabbTreeCollide(nullptr), kAabbErrMissingArgument);
}

TEST(AabbCollide, PairListKeepsOneSlotFree)
{
    SetPtr a = TreeSet(slSphereFacets(2));
    SetPtr b = TreeSet(slSphereFacets(2));
    // Each pair takes two longs, and -7 marks the slots that were never written.
    std::vector<long> pairs(2 * 64, -7);
    tagaabbtreecollider c = SetQuery(a.get(), b.get(), Shift(0.3, 0.2, 0.1), 0);
    c.flags = 0;  // collect every pair
    c.pairCapacity = 64;
    c.pairs = pairs.data();
    EXPECT_GT(AabbTreeCollide(&c), 0);
    // The count runs on past the stored pairs: at least 64 are counted while only slots 0 to 62
    // are filled. A reader of the list must therefore limit itself to the capacity less one and
    // not trust pairCount as its length.
    EXPECT_GT(c.pairCount, 63);
    EXPECT_NE(pairs[2 * 62], -7);
    EXPECT_EQ(pairs[2 * 63], -7);
}

TEST(AabbCollide, MovingRootsReportTheOverlapOfTheMotion)
{
    SetPtr a = TreeSet(slBoxFacets(1, 1, 1));
    SetPtr b = TreeSet(slBoxFacets(1, 1, 1));
    struct Case {
        double shiftX, shiftY, motionX;
        bool contact;
        double entry, exit;
    };
    // The fractions are parts of the motion. In the second case the facing sides are 2 apart and b
    // travels 4, so they meet at 2 / 4 = 0.5; the far sides would part at (3 + 1) / 4 = 1, the end
    // of the motion. In the third, the boxes stay 3 apart in y, so no movement along x can join
    // them.
    const Case cases[] = {
        {0.5, 0, 0, true, 0, 1},       // overlapping at rest
        {3, 0, -4, true, 0.5, 1},      // comes in from the right
        {0, 3, -4, false, 0, 0},       // moves along x beside it
    };
    for (const Case& k : cases) {
        double entry = -1, exit = -1;
        tagaabbtreecollider c = SetQuery(a.get(), b.get(), Shift(k.shiftX, k.shiftY, 0), 0);
        c.mode = kAabbModeMovingRoots;
        c.motion2 = txpos{k.motionX, 0, 0};
        c.entryFraction = &entry;
        c.exitFraction = &exit;
        EXPECT_EQ(AabbTreeCollide(&c) > 0, k.contact) << k.shiftX << "," << k.shiftY;
        // Without contact the two fractions carry no meaning here and are left unchecked.
        if (k.contact) {
            EXPECT_NEAR(entry, k.entry, 0.01);
            EXPECT_NEAR(exit, k.exit, 0.01);
        }
    }
}

// Asks whether a triangle set touches the tile stock. The worker pool is started before each test,
// and the query places both sides with the same zero shift, so tool coordinates are stock
// coordinates. The stock's tree must have been built, and refitted after a cut, before a query is
// made.
class AabbStockTest : public testing::Test {
protected:
    void SetUp() override { slBassThreadPoolInit(2); }

    static long Query(SLbass* stock, tagfacets* tool)
    {
        tagaabbtreecollider c{};
        c.mode = kAabbModeBassSet;
        c.flags = kAabbFlagStopAtFirst;
        c.fullBoxTest = 1;
        c.stock = stock;
        c.set2 = tool;
        c.tree2 = tool->aabbTree;
        c.matrix1 = c.matrix2 = Shift(0, 0, 0);
        return AabbTreeCollide(&c);
    }
};

TEST_F(AabbStockTest, ToolMeetsTheStockUntilItsVolumeIsCutAway)
{
    BassPtr stock = MakeBlockStock(40, 40, 20, 1, 10);
    slBassSubtractInit(stock.get());
    ASSERT_EQ(slBuildAABBTreeModelBass(stock.get()), 0);
    // A ball of radius 0.5 at height 6 sits within the material, and one at height 12 is clear
    // above it.
    SetPtr inside = TreeSet(SphereAt(0.5, 20.3, 20.3, 6).release());
    SetPtr above = TreeSet(SphereAt(0.5, 20.3, 20.3, 12).release());
    EXPECT_EQ(Query(stock.get(), inside.get()), kAabbContact);
    EXPECT_EQ(Query(stock.get(), above.get()), 0);

    FacetsPtr cutter = ToolAt(false, 3, 20.3, 20.3, 3);
    EXPECT_EQ(slBassSubtractSync(stock.get(), cutter.get(), nullptr), 1);
    // The tree was fitted to the uncut block. The refit brings its boxes in line with the
    // remaining material before the same ball is tried again.
    ASSERT_EQ(slRefitAABBTreeModelBass(stock.get()), 0);
    EXPECT_EQ(Query(stock.get(), inside.get()), 0);
}

TEST_F(AabbStockTest, EveryChainBoxOfALeafIsTriedForCandidates)
{
    BassPtr stock = MakeBlockStock(3, 3, 10, 1, 8);  // 16 tiles: one leaf
    const double zs = stock->pTiles->dZScale;
    // Tiles are numbered from 1, so the loop includes nTileCount itself.
    for (int32_t t = 1; t <= stock->pTiles->nTileCount; ++t)
        for (int set = 0; set < 2; ++set) {
            // Heights are multiplied by dZScale to get the integer units of the bars. Both board
            // sets get the runs 0 to 2 and 4 to 8, so the leaf's chain has two boxes with a gap
            // between them.
            std::vector<BassBar> bars = SolidColumn(0, static_cast<uint32_t>(2 * zs), set == 0);
            for (const BassBar& b : SolidColumn(static_cast<uint32_t>(4 * zs), static_cast<uint32_t>(8 * zs), set == 0))
                bars.push_back(b);
            Fill(*BassBoard(stock.get(), set, t), bars);
        }
    ASSERT_EQ(slBuildAABBTreeModelBass(stock.get()), 0);
    // Its box reaches down into the lower interval, but over the leaf it only meets the upper one.
    FacetsPtr tool(slCreateFacets(2));
    // The triangle falls from z = 6 at y = 1 to z = 1 at y = 40. At y = 4 it is still at about
    // 5.6, inside the upper run, and it gets down to 2 only near y = 32, far outside the leaf.
    // Trying just one box of the chain could lose it.
    slInputFposFacets(tool.get(), 0, {1, 1, 6}, {2, 1, 6}, {1.5, 40, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, 0, 1);
    // Wholly inside the gap between the two intervals.
    slInputFposFacets(tool.get(), 1, {1, 1, 3}, {2, 1, 3}, {1.5, 2, 3}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, 0, 1);
    AabbCandidateList list;
    AabbAddTransformedFacets(stock->pTiles->pAabbTree->tree->nodes, &list, 0, tool.get(), nullptr);
    ASSERT_EQ(list.size(), 1u);
    // The first corner's height of 6 identifies the survivor as triangle 0; the one in the gap
    // lies at 3.
    EXPECT_DOUBLE_EQ(list[0].v[0].z, 6);
    char stale = 0;
    EXPECT_EQ(ColTreeXBass(stock.get(), &list[0], 0, &stale), 1);
    EXPECT_EQ(stale, 0);
}

TEST(AabbSegment, NearestOfTwoHitsIsKept)
{
    FacetsPtr set(slCreateFacets(2));
    slInputFposFacets(set.get(), 0, {0, 0, 1}, {2, 0, 1}, {0, 2, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, 0, 1);
    slInputFposFacets(set.get(), 1, {0, 0, 2}, {2, 0, 2}, {0, 2, 2}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, 0, 1);
    ASSERT_EQ(slBuildAABBTreeModelFacets(set.get()), 0);
    tagaabbsegcollider c{};
    // The segment is stored twice over, and the forms must agree: from z = 5 down by 10 to z = -5,
    // so the centre is at 0, the half vector is -5 and its absolute value 5.
    c.start = txpos{0.5, 0.5, 5};
    c.direction = txpos{0, 0, -1};
    c.limit = 10;
    c.half = txpos{0, 0, -5};
    c.absHalf = txpos{0, 0, 5};
    c.centre = txpos{0.5, 0.5, 0};
    // Starting from the largest finite double lets the first hit count as nearer. The triangles
    // lie 4 and 3 below the start, so the second replaces the first.
    c.nearest = 1.7976931348623157e308;
    c.mode = 2;
    c.set = set.get();
    AabbCollideSegTree(&c, set->aabbTree->tree->nodes);
    EXPECT_EQ(c.result, 1);
    EXPECT_EQ(c.hits, 2);
    EXPECT_DOUBLE_EQ(c.nearest, 3);
    EXPECT_EQ(c.nearestTriangle, 1);
    // The same record already holds a hit, so -1 shows that a missing tree overwrites the earlier
    // result.
    AabbCollideSegTree(&c, nullptr);
    EXPECT_EQ(c.result, -1);
}

TEST(AabbSegment, RayAgainstBox)
{
    // The box is given by centre and half sizes, so it spans -1 to 1 on each axis. From x = -5 the
    // ray enters at -1, after 4; a start inside gives 0; y = 2 passes beside it, and the ray from
    // x = 5 points away.
    const tagaabbnodebox box{0, 0, 0, 1, 1, 1, nullptr};
    struct Case {
        txpos start, direction;
        long hit;
        double t;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, 1, 0},
        {{-5, 0, 0}, {1, 0, 0}, 1, 4},
        {{-5, 2, 0}, {1, 0, 0}, 0, 0},
        {{5, 0, 0}, {1, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        double t = -1;
        txpos point{};
        EXPECT_EQ(ColSegmentXBox(&c.start, &c.direction, &box, &t, &point), c.hit);
        if (c.hit) {
            EXPECT_DOUBLE_EQ(t, c.t);
        }
    }
}

} // namespace
