/*
 * Checks how one image column is drawn from pairs of vertices. A list of free row intervals starts
 * as the whole column; a run of rows takes out the part it covers, and just the rows taken out are
 * reported for writing, so the first run to reach a row keeps it. The drawing tests go through
 * that list after setting it up, while the tile-row and pick tests call their functions directly
 * on a pair. The last test checks the vertex arithmetic by itself.
 */
#include "render/pair_spans.h"
#include "render/render_vertex.h"
#include "solid/render/column_pass.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Interval = std::pair<int32_t, int32_t>;

// Collects the intervals in link order, so comparing the result also checks that the list stays
// sorted by row.
std::vector<Interval> intervals(const BassFreeRowList& list)
{
    std::vector<Interval> out;
    for (const BassFreeRowNode* n = list.head; n; n = n->next)
        out.emplace_back(n->first, n->last);
    return out;
}

// Spare nodes are chained through previous, not next, so this walk follows the other link from the
// one intervals() uses.
long spareCount(const BassFreeRowList& list)
{
    long n = 0;
    for (const BassFreeRowNode* s = list.spare; s; s = s->previous)
        ++n;
    return n;
}

TEST(FreeRows, RunsSplitShortenAndRemoveIntervals)
{
    const struct {
        const char* name;
        std::vector<Interval> runs; // applied in order to the rows 0..99
        // In call order, without rows that an earlier run of the case already took. In the last
        // case the first two runs leave 0..19, 31..39 and 60..99, so 10..45 writes 10..19 and
        // 31..39 and leaves 0..9 and 60..99.
        std::vector<Interval> written;
        std::vector<Interval> left;
    } cases[] = {
        {"covers the interval", {{0, 99}}, {{0, 99}}, {}},
        {"reaches past both ends", {{-5, 120}}, {{0, 99}}, {}},
        {"strictly inside splits", {{40, 59}}, {{40, 59}}, {{0, 39}, {60, 99}}},
        {"touches the first row", {{0, 9}}, {{0, 9}}, {{10, 99}}},
        {"touches the last row", {{90, 99}}, {{90, 99}}, {{0, 89}}},
        {"starts before, ends inside", {{-3, 9}}, {{0, 9}}, {{10, 99}}},
        {"starts inside, ends after", {{95, 140}}, {{95, 99}}, {{0, 94}}},
        {"covered rows write nothing", {{40, 59}, {45, 50}}, {{40, 59}}, {{0, 39}, {60, 99}}},
        {"a run over a gap writes both sides", {{40, 59}, {30, 70}}, {{40, 59}, {30, 39}, {60, 70}},
         {{0, 29}, {71, 99}}},
        {"a run over an interval's end and a whole interval", {{40, 59}, {20, 30}, {10, 45}},
         {{40, 59}, {20, 30}, {10, 19}, {31, 39}}, {{0, 9}, {60, 99}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BassFreeRowList list;
        BassInitFreeRows(list, 0, 99);
        std::vector<Interval> written;
        for (const Interval& run : c.runs)
            EXPECT_EQ(BassCoverFreeRows(list, run.first, run.second,
                                        [&](int32_t f, int32_t l) { written.emplace_back(f, l); }),
                      0);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(intervals(list), c.left);
        EXPECT_EQ(list.count, static_cast<long>(c.left.size()));
        // Every node is either in the list or spare.
        EXPECT_EQ(spareCount(list) + list.count, kBassFreeRowNodes);
        EXPECT_EQ(BassFreeRowsEmpty(list), c.left.empty());
    }
}

TEST(FreeRows, ASplitWithoutASpareNodeWritesNothingAndFailsTheColumn)
{
    // The column must be long enough to use up the pool and still have a wide interval left. The
    // loop ends by covering row 1021, which leaves 511 single even rows, 0 to 1020, and the
    // interval 1022..1999: 512 nodes in use.
    ColumnPass pass(2000);
    BassFreeRowList list;
    BassInitFreeRows(list, 0, 1999);
    BassVertexPair pair{};
    // Every odd row covered: each run splits one interval, until the pool holds 512.
    for (int32_t k = 0; k < kBassFreeRowNodes - 1; ++k) {
        // Both vertices on one row make a run of a single row.
        pair.first = pair.second = RowVertex(2 * k + 1);
        ASSERT_EQ(BassRenderPairSpans(&pass.r, pair, list), 0) << k;
    }
    EXPECT_EQ(list.count, kBassFreeRowNodes);
    EXPECT_EQ(list.spare, nullptr);
    // Kept to show that the failing run leaves the depths untouched, not just that it returns an
    // error.
    const std::vector<float> before = pass.depth;
    // Row 1501 lies strictly inside 1022..1999, so covering it needs one more node than the pool
    // has.
    pair.first = pair.second = RowVertex(1501);
    EXPECT_EQ(BassRenderPairSpans(&pass.r, pair, list), -1);
    EXPECT_EQ(pass.depth, before);
    EXPECT_EQ(list.count, kBassFreeRowNodes);
    // A run that removes an interval still works and frees its node.
    pair.first = pair.second = RowVertex(1000);
    // Row 1000 is an interval by itself, so covering it needs no split and gives its node back to
    // the spare chain.
    EXPECT_EQ(BassRenderPairSpans(&pass.r, pair, list), 0);
    EXPECT_EQ(list.count, kBassFreeRowNodes - 1);
    EXPECT_NE(list.spare, nullptr);
}

TEST(PairSpans, RowsOfARunByModeAndFractions)
{
    const struct {
        const char* name;
        long mode;
        // Order matters in board mode: 10 to 14 draws, 14 to 10 draws nothing. Tile mode takes a
        // pair either way round. Fractions shift the ends and the rows round inward: 10.3 to 13.8
        // gives 11..13.
        BassVertex a, b;
        // A flat face, with both positions at 1024, draws nothing unless this is set; then the
        // fold cuts the run.
        uint32_t fold;
        int32_t foldRow;
        double foldFraction;
        // Chooses which side of the fold is drawn. With 0, a fold at 12.4 leaves 13..14; with 1, a
        // fold at 11.6 leaves 10..11.
        long lowNear;
        std::vector<long> rows;
    } cases[] = {
        {"board run", kBassBoardMode, RowVertex(10), RowVertex(14), 0, 0, 0, 0, Range(10, 14)},
        {"board run, fractions inward", kBassBoardMode, RowVertex(10, 0, 0, 0.3), RowVertex(14, 0, 0, -0.2), 0, 0, 0,
         0, Range(11, 13)},
        {"board run upside down", kBassBoardMode, RowVertex(14), RowVertex(10), 0, 0, 0, 0, {}},
        {"flat face without a fold", kBassBoardMode, RowVertex(10, 0, 1024), RowVertex(14, 0, 1024), 0, 0, 0, 0, {}},
        {"flat face beyond its fold", kBassBoardMode, RowVertex(10, 0, 1024), RowVertex(14, 0, 1024), 1, 12, 0.4, 0,
         Range(13, 14)},
        {"flat face up to its fold, low near", kBassBoardMode, RowVertex(10, 0, 1024), RowVertex(14, 0, 1024), 1, 12,
         -0.4, 1, Range(10, 11)},
        {"tile run", kBassTileMode, RowVertex(3), RowVertex(6), 0, 0, 0, 0, Range(3, 6)},
        {"tile run from the second vertex", kBassTileMode, RowVertex(9), RowVertex(6, 0, 0, 0.5), 0, 0, 0, 0,
         Range(7, 9)},
        {"rows below the image", kBassBoardMode, RowVertex(-9), RowVertex(-2), 0, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnPass pass(20, c.mode);
        pass.r.lowNear = c.lowNear;
        BassFreeRowList list;
        // The list spans exactly the image's 20 rows, so a run outside them, such as -9..-2, finds
        // nothing to take and still returns 0.
        BassInitFreeRows(list, 0, 19);
        BassVertexPair pair{};
        pair.first = c.a;
        pair.second = c.b;
        pair.fold = c.fold;
        pair.foldRow = c.foldRow;
        pair.foldFraction = c.foldFraction;
        EXPECT_EQ(BassRenderPairSpans(&pass.r, pair, list), 0);
        EXPECT_EQ(pass.Written(), c.rows);
    }
}

TEST(PairSpans, TileRowsInterpolateDepthAndComparisonTargetsOnlyMark)
{
    ColumnPass pass(20, kBassTileMode);
    BassVertexPair pair{};
    pair.first = RowVertex(4);
    pair.first.screen.z = 0.2;
    pair.second = RowVertex(8);
    pair.second.screen.z = 0.6;
    // Depth runs linearly from 0.2 at row 4 to 0.6 at row 8, so row 6 gets 0.4. The check allows
    // 1e-6 because depths are stored as floats.
    BassWriteTileRows(&pass.r, pair, 4, 4, 8);
    for (long row = 4; row <= 8; ++row)
        EXPECT_NEAR(pass.depth[row], 0.2 + (row - 4) * 0.1, 1e-6) << row;

    ColumnPass target(20, kBassTileMode);
    // With a comparison side set, the same call leaves Written() empty and marks the low byte of
    // the colour instead: 1 at row 6 inside the run, still 0 at row 3 outside it.
    target.r.compareSide = 1;
    BassWriteTileRows(&target.r, pair, 4, 4, 8);
    EXPECT_TRUE(target.Written().empty());
    EXPECT_EQ(target.color[6] & 0xFFu, 1u);
    EXPECT_EQ(target.color[3] & 0xFFu, 0u);
}

TEST(PickHit, HeightAtThePickRowAlongTheRun)
{
    const struct {
        const char* name;
        BassVertex a, b;
        // Matters when the pick row is the lower vertex's own row: 1 gives that vertex's height,
        // 100, and 0 gives the other's, 200. Between the vertices the height is interpolated, so
        // row 12 gives 120. A flat face takes the nearer vertex instead: row 18 gives 200, not
        // 180.
        long pickRow, lowNear;
        bool found;
        long z;
    } cases[] = {
        {"between the vertices", RowVertex(10, 100), RowVertex(20, 200), 15, 0, true, 150},
        {"at the lower vertex, far side", RowVertex(10, 100), RowVertex(20, 200), 10, 0, true, 200},
        {"at the lower vertex, low near", RowVertex(10, 100), RowVertex(20, 200), 10, 1, true, 100},
        {"vertices given either way round", RowVertex(20, 200), RowVertex(10, 100), 12, 0, true, 120},
        {"flat face: the nearer vertex", RowVertex(10, 100, 1024), RowVertex(20, 200, 1024), 18, 0, true, 200},
        {"outside the run", RowVertex(10, 100), RowVertex(20, 200), 21, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Zeroed, so pickFound starts at 0 and the case outside the run shows that a miss leaves
        // it so.
        tagBassView r{};
        r.pickRow = c.pickRow;
        r.lowNear = c.lowNear;
        BassVertexPair pair{};
        pair.first = c.a;
        pair.second = c.b;
        // Two different numbers, so that swapping column and row in the record would be noticed.
        pair.tileColumn = 7;
        pair.tileRow = 3;
        BassRecordPickHit(&r, pair);
        EXPECT_EQ(r.pickFound != 0, c.found);
        if (c.found) {
            EXPECT_EQ(r.pickZ, c.z);
            EXPECT_EQ(r.pickTileColumn, 7);
            EXPECT_EQ(r.pickTileRow, 3);
        }
    }
}

TEST(RenderVertex, InterpolationAndBoardPositions)
{
    const BassVertex a = RowVertex(10, 100, 0), b = RowVertex(20, 300, 1024);
    // Equal weights give the midpoint of height, position and row alike.
    const BassVertex mid = BassLerpVertex(a, b, 1, 1);
    EXPECT_EQ(mid.z, 200);
    EXPECT_EQ(mid.position, 512);
    EXPECT_EQ(mid.row, 15);
    // One weight below 1e-10 gives the other vertex unchanged.
    EXPECT_EQ(BassLerpVertex(a, b, 1e-12, 1).z, 300);
    // The first weight belongs to a and the second to b, so a vanishing second weight returns a.
    EXPECT_EQ(BassLerpVertex(a, b, 1, 1e-12).z, 100);

    // Positions count 1024 to the full length: 2.5 of 5 is 512.
    EXPECT_EQ(BassLengthToPosition(2.5, 5), 512);
    EXPECT_EQ(BassLengthToPosition(5, 5), 1024);
    // A total length near zero gives 0 instead of a huge quotient.
    EXPECT_EQ(BassLengthToPosition(3, 1e-12), 0);

    EXPECT_EQ(BassNormalComponent(127), 1.0);
    EXPECT_EQ(BassNormalComponent(-128), 0.0);
    // The comparison is exact: 64/127 is about 0.50394, so the component has to come back rounded
    // to three decimals.
    EXPECT_EQ(BassNormalComponent(64), 0.504);
}

} // namespace
