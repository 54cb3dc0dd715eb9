// Tree builds over meshes, triangle sets and the tile stock, and the tile-stock refit.
#include <gtest/gtest.h>

#include <memory>

#include "collision/aabb_model.h"
#include "sl_bass_pool.h"
#include "sl_containers.h"
#include "sl_facets.h"
#include "solid/collision/query_test_util.h"
#include "solid/collision/stock_runs.h"
#include "solid/tilestock/subtract_test_util.h"

namespace {

TEST(AabbTreeBuild, MeshesThatCannotCarryATreeAreRefused)
{
    // A facet with four corners has its own error code, apart from the one for a null mesh or a
    // mesh with too few triangles.
    MeshPtr quad = MeshOf({{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}});
    EXPECT_EQ(slBuildAABBTreeModelFacet(quad.get()), kSlFacetNotTriangle);
    MeshPtr one = MeshOf({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}});
    // One triangle is too few for a tree over a mesh, whose root needs two children. The refusal
    // leaves the tree pointer null.
    EXPECT_EQ(slBuildAABBTreeModelFacet(one.get()), kAabbErrMeshUnfit);
    EXPECT_EQ(one->aabbTree, nullptr);
    EXPECT_EQ(slBuildAABBTreeModelFacet(nullptr), kAabbErrMeshUnfit);
    EXPECT_EQ(slBuildAABBTreeModelFacets(nullptr), kAabbErrMeshUnfit);
}

TEST(AabbTreeBuild, TwoTrianglesGiveARootAndTwoLeaves)
{
    MeshPtr mesh = MeshOf({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}}});
    ASSERT_EQ(slBuildAABBTreeModelFacet(mesh.get()), 0);
    const tagoptaabbtree& tree = *mesh->aabbTree->tree;
    // A complete binary tree over n triangles has 2n - 1 nodes: 3 here, and 9 for five triangles.
    ASSERT_EQ(tree.count, 3);
    const tagoptaabbtreenode& root = tree.nodes[0];
    EXPECT_FALSE(root.IsLeaf());
    EXPECT_EQ(root.First(), &tree.nodes[1]);
    // A leaf's word is twice the triangle number plus one, so triangles 0 and 1 give 1 and 3. The
    // words are sorted because either child may hold either triangle.
    std::vector<uintptr_t> leaves = {tree.nodes[1].data, tree.nodes[2].data};
    std::sort(leaves.begin(), leaves.end());
    EXPECT_EQ(leaves, (std::vector<uintptr_t>{1, 3}));
    // Together the triangles reach from x = 0 to x = 6, and boxes store half sizes, hence 3.
    EXPECT_DOUBLE_EQ(root.box->hx, 3);
}

TEST(AabbTreeBuild, TrianglesWithOneCentroidStillGiveACompleteTree)
{
    FacetsPtr set(slCreateFacets(5));
    for (long t = 0; t < 5; ++t) {
        // The corners add up to zero for every s (-s + 2s - s), so all five centroids fall on the
        // origin and no plane can separate them. The build must still divide the set down to
        // single triangles.
        const double s = 1 + t;
        slInputFposFacets(set.get(), t, {-s, -s, 0}, {2 * s, -s, 0}, {-s, 2 * s, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, 0, 1);
    }
    ASSERT_EQ(slBuildAABBTreeModelFacets(set.get()), 0);
    EXPECT_EQ(set->aabbTree->tree->count, 9);
    // Releasing the set frees its tree as well (checked by the sanitizer build).
}

TEST(AabbTreeBuild, SmallStocksGetALeafRootAndEmptyStocksNone)
{
    struct Case {
        double size;
        bool filled;
        long status;
    };
    // Filled stocks get a tree even when they are small enough for a single leaf. A stock without
    // material reports a failed build and keeps a null tree pointer, so code that reads the tree
    // has to allow for that.
    for (const Case& c : {Case{3, true, 0}, Case{20, true, 0}, Case{20, false, kAabbErrBuildFailed}}) {
        BassPtr stock = c.filled ? MakeBlockStock(c.size, c.size, 10, 1, 5) : MakeFormedBass({0, 0, 0}, {20, 20, 10});
        EXPECT_EQ(slBuildAABBTreeModelBass(stock.get()), c.status) << c.size;
        EXPECT_EQ(stock->pTiles->pAabbTree != nullptr, c.status == 0);
    }
    EXPECT_EQ(slBuildAABBTreeModelBass(nullptr), kAabbErrNullStock);
    EXPECT_EQ(slRefitAABBTreeModelBass(nullptr), -1);
}

TEST(AabbTreeBuild, MergedIntervalsCoverTheUnion)
{
    struct Case {
        IntervalList a, b, expected;
    };
    // Lists hold start and end values in turn. Intervals that only touch, such as 0 to 2 and 2 to
    // 5, become one, and those lying inside another vanish. The return value counts list entries,
    // not intervals: 6 for the three separate ones.
    const Case cases[] = {
        {{0, 2}, {2, 5}, {0, 5}},
        {{0, 1, 4, 5}, {2, 3}, {0, 1, 2, 3, 4, 5}},
        {{0, 10}, {2, 3, 4, 5}, {0, 10}},
        {{}, {1, 2}, {1, 2}},
        {{1, 3}, {1, 3}, {1, 3}},
    };
    for (const Case& c : cases) {
        IntervalList out;
        EXPECT_EQ(AabbMergeIntervals(&c.a, &c.b, &out), static_cast<long>(c.expected.size()));
        EXPECT_EQ(out, c.expected);
    }
    IntervalList a{0, 1};
    // The output may not be one of the inputs, since writing it would change the values still
    // being read.
    EXPECT_EQ(AabbMergeIntervals(&a, &a, &a), -1);
}

// Number of boxes in the chain of the leaf over tile (x, y), or -1 when no leaf holds it.
int ChainLength(SLbass* stock, int32_t x, int32_t y)
{
    const tagoptaabbtree& tree = *stock->pTiles->pAabbTree->tree;
    // An explicit stack replaces recursion. The root is pushed without a check, so the stock must
    // have a tree.
    std::vector<const tagoptaabbtreenode*> stack{&tree.nodes[0]};
    while (!stack.empty()) {
        const tagoptaabbtreenode* n = stack.back();
        stack.pop_back();
        if (!n->IsLeaf()) {
            stack.push_back(n->First());
            stack.push_back(n->Second());
            continue;
        }
        // An empty leaf stands for no material, so it is passed over before its block is decoded.
        if (n->IsEmptyBassLeaf())
            continue;
        const AabbTileBlock b = AabbDecodeBlock(*n);
        // A block covers x0 up to but not including x0 + w, and the same in y, so a tile on a
        // shared border belongs to one of the two neighbours.
        if (x >= b.x0 && x < b.x0 + b.w && y >= b.y0 && y < b.y0 + b.h) {
            int count = 0;
            for (const tagaabbnodebox* box = n->box; box; box = box->next)
                ++count;
            return count;
        }
    }
    return -1;
}

// The tree of a stock as a flat list: per node in depth-first order its leaf word, block
// and chain boxes.
std::vector<double> TreeImage(SLbass* stock)
{
    std::vector<double> image;
    std::vector<const tagoptaabbtreenode*> stack{&stock->pTiles->pAabbTree->tree->nodes[0]};
    while (!stack.empty()) {
        const tagoptaabbtreenode* n = stack.back();
        stack.pop_back();
        // Inner nodes are written as -1 so that the image holds no child addresses, which would
        // differ between two builds of the same tree.
        image.push_back(n->IsLeaf() ? static_cast<double>(n->data) : -1.0);
        image.push_back(static_cast<double>(n->block));
        for (const tagaabbnodebox* b = n->box; b; b = b->next)
            image.insert(image.end(), {b->cx, b->cy, b->cz, b->hx, b->hy, b->hz});
        if (!n->IsLeaf()) {
            // The second child is pushed first so that the first one is popped next, which gives
            // the depth-first order.
            stack.push_back(n->Second());
            stack.push_back(n->First());
        }
    }
    return image;
}

// A freshly built stock's tree is fitted with its leaves scanned on the workers: with one
// worker and with three it is the same tree, chain for chain, over tiles that hold one
// run, two runs at heights that vary from tile to tile, or nothing.
TEST(AabbTreeBuild, WorkersFitTheSameTreeAsOneWorker)
{
    const auto build = [](int workers) {
        // The pool is set to the wanted number of workers before the stock is built, and all that
        // follows is the same for both runs.
        slBassThreadPoolInit(workers);
        BassPtr stock = MakeBlockStock(40, 30, 20, 1, 10);
        BassTiles& tiles = *stock->pTiles;
        const double zs = tiles.dZScale;
        for (int32_t y = 0; y < tiles.nTileCntY; ++y)
            for (int32_t x = 0; x < tiles.nTileCntX; ++x) {
                const int32_t t = BassTileNumber(tiles, x, y);
                const bool hole = (x - 25) * (x - 25) + (y - 12) * (y - 12) < 40;
                // Tops vary from 4 to 14, and every tile with x + y divisible by 3 gets a second
                // run of height 2 above a gap of 1.5. Tile (0, 0), for example, has a top of 4 and
                // so a second run from 5.5 to 7.5. The highest end is 14 + 1.5 + 2 = 17.5, still
                // below 20.
                const double top = 4 + (x * 7 + y * 3) % 11, gap = (x + y) % 3 ? 0 : 1.5;
                for (int set = 0; set < 2; ++set) {
                    std::vector<BassBar> bars;
                    if (!hole) {
                        // In tiles with a gap, the lower run starts at 1 on one board set and at
                        // 1.5 on the other, so the fit has to merge runs that overlap without
                        // being equal.
                        const auto lo = static_cast<uint32_t>((gap ? 1 + set * 0.5 : 0) * zs);
                        for (const BassBar& b : SolidColumn(lo, static_cast<uint32_t>(top * zs), set == 0))
                            bars.push_back(b);
                        if (gap)
                            for (const BassBar& b : SolidColumn(static_cast<uint32_t>((top + gap) * zs),
                                                                static_cast<uint32_t>((top + gap + 2) * zs), set == 0))
                                bars.push_back(b);
                    }
                    Fill(*BassBoard(stock.get(), set, t), bars);
                }
            }
        EXPECT_EQ(slBuildAABBTreeModelBass(stock.get()), 0) << workers;
        return TreeImage(stock.get());
    };
    const std::vector<double> one = build(1), three = build(3);
    // Guards against two trivial trees that would agree without testing anything. The comparison
    // after it is exact, with no tolerance for rounding.
    EXPECT_GT(one.size(), 1000u);
    EXPECT_EQ(one, three);
}

TEST(AabbTreeRefit, ChainsFollowTheMaterialAndEmptyBlocksDisappear)
{
    BassPtr stock = MakeBlockStock(20, 20, 10, 1, 8);
    // Both runs lie in every tile, so each leaf starts with a chain of two boxes, and a later
    // change in length comes from the refit.
    FillRuns(stock.get(), {{0, 2}, {4, 8}});
    ASSERT_EQ(slBuildAABBTreeModelBass(stock.get()), 0);
    EXPECT_EQ(ChainLength(stock.get(), 3, 3), 2);
    EXPECT_EQ(ChainLength(stock.get(), 15, 15), 2);

    // Clear every board of the top-right quarter: its leaves go, their parents take a sibling's place.
    BassTiles& tiles = *stock->pTiles;
    for (int32_t y = 10; y < tiles.nTileCntY; ++y)
        for (int32_t x = 10; x < tiles.nTileCntX; ++x) {
            const int32_t t = BassTileNumber(tiles, x, y);
            for (int set = 0; set < 2; ++set)
                BassBoard(stock.get(), set, t)->clear();
            // The boards are emptied directly here, so the tile has to be marked as changed by
            // hand for the refit.
            slSetBitmem(tiles.pChangedTiles, t);
        }
    ASSERT_EQ(slRefitAABBTreeModelBass(stock.get()), 0);
    EXPECT_EQ(ChainLength(stock.get(), 15, 15), -1);
    // The untouched quarter must keep its chain while the nodes above the emptied leaves are
    // rearranged.
    EXPECT_EQ(ChainLength(stock.get(), 3, 3), 2);
    // The refit clears the marks it has dealt with, so the next one starts from an empty set.
    for (int32_t t = 0; t < tiles.pChangedTiles->bitCount; ++t)
        EXPECT_EQ(slGetBitmem(tiles.pChangedTiles, t), 0);
}

TEST(AabbTreeRefit, TouchingIntervalsOfTwoBoardsBecomeOneBox)
{
    BassPtr stock = MakeBlockStock(20, 20, 10, 1, 8);
    const double zs = stock->pTiles->dZScale;
    // Both boards use the same integer for the height 2, so the runs meet exactly, with no
    // rounding gap between them.
    const auto two = static_cast<uint32_t>(2 * zs), eight = static_cast<uint32_t>(8 * zs);
    for (int32_t t = 1; t <= stock->pTiles->nTileCount; ++t) {
        Fill(*BassBoard(stock.get(), 0, t), SolidColumn(0, two, true));
        Fill(*BassBoard(stock.get(), 1, t), SolidColumn(two, eight, false));
    }
    ASSERT_EQ(slBuildAABBTreeModelBass(stock.get()), 0);
    // One board holds 0 to 2 and the other 2 to 8. A chain describes the union over both boards,
    // so the result is one box from 0 to 8 and not two.
    EXPECT_EQ(ChainLength(stock.get(), 3, 3), 1);
}

} // namespace
