/*
 * Checks the coarse screening of a swept shape, which works on blocks of cells, and the exact test
 * of a vertical segment against a triangle. The block tests share one builder and follow its
 * order: lay out the blocks over a box, widen their height ranges, then flag those near material.
 * Each layout has to start from fresh ranges and flags, since the same builder is laid out
 * repeatedly. The segment test needs no grid and compares random cases with a simple reference.
 */
#include "gridstock/sweep_blocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/gridstock/grid_fixture.h"
#include "gridstock/cell_spans.h"

namespace {

class SweepBlocks : public GridFixture {
protected:
    void SetUp() override { build(kGridMode5Axis, 1.0, 16 << 20); }
};

TEST_F(SweepBlocks, BlockLayoutSplitsColumnsAndRows)
{
    SweepBuilder& b = sweepBuilder();
    const int32_t box[6] = {5, -3, 0, 27, 4, 100};
    // Columns 5..27 are 23 cells, so ten blocks of 2 leave 3 over, and the first three blocks take
    // one more each. Rows -3..4 are clipped to 0..4, which gives five block rows of one cell.
    sweepLayoutBlocks(b, box);
    ASSERT_EQ(b.blockColumns, 10);
    EXPECT_EQ(b.blockRows, 5);
    const int widths[10] = {3, 3, 3, 2, 2, 2, 2, 2, 2, 2};
    int32_t column = 5;
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(b.blocks[c].columns, widths[c]) << c;
        EXPECT_EQ(b.blocks[c].firstColumn, column);
        column += widths[c];
    }
    // Blocks are stored row by row, so index 10 opens the second block row.
    EXPECT_EQ(b.blocks[10].firstRow, 1);
    const int32_t narrow[6] = {95, 0, 0, 120, 2, 100};
    sweepLayoutBlocks(b, narrow);
    EXPECT_EQ(b.blockColumns, 6); // columns 95..100 of the grid
    EXPECT_EQ(b.blocks[5].columns, 1);
}

TEST_F(SweepBlocks, TrianglesWidenTheRangesOfTheBlocksTheyMeet)
{
    SweepBuilder& b = sweepBuilder();
    const int32_t box[6] = {0, 0, 0, 19, 19, 100};
    sweepLayoutBlocks(b, box); // 10 x 10 blocks of 2 x 2 cells
    const txpos flat[3] = {{0, 0, 500}, {4, 0, 500}, {0, 4, 500}};
    sweepRasterTriangleToBlocks(b, flat, kSweepTool);
    EXPECT_EQ(b.blocks[0].toolMin, 500);
    EXPECT_EQ(b.blocks[0].rangeBits, 0x3);
    // Corner (4, 0) lies on the border of blocks 1 and 2: both widen.
    EXPECT_EQ(b.blocks[1].rangeBits, 0x3);
    EXPECT_EQ(b.blocks[2].rangeBits, 0x3);
    EXPECT_EQ(b.blocks[3].rangeBits, 0);
    // A tilted triangle: the range over a block is the lowest and highest height there.
    const txpos tilted[3] = {{10, 10, 0}, {20, 10, 1000}, {10, 20, 0}};
    sweepRasterTriangleToBlocks(b, tilted, kSweepHolder);
    const SweepBlock& mid = b.blocks[5 * 10 + 6]; // columns 12..14
    // The plane is z = 100 (x - 10): 200 at x = 12 and 400 at x = 14.
    EXPECT_EQ(mid.holderMin, 200);
    EXPECT_EQ(mid.holderMax, 400);
    // Vertical triangles and the user-tool kind leave the ranges alone.
    const txpos vertical[3] = {{0, 0, 0}, {4, 0, 0}, {4, 0, 100}};
    sweepRasterTriangleToBlocks(b, vertical, kSweepAttachment);
    sweepRasterTriangleToBlocks(b, flat, kSweepUserTool);
    EXPECT_EQ(b.blocks[0].rangeBits, 0x3);
}

TEST_F(SweepBlocks, ScreeningFlagsBlocksWithinOneCellOfMaterial)
{
    SweepBuilder& b = sweepBuilder();
    const int32_t box[6] = {0, 0, 0, 19, 19, 100};
    // One cell size expressed in height units, rounded to the nearest.
    const int32_t e = static_cast<int32_t>(grid().hs * grid().cellSize + 0.5);
    for (int extra : {0, 1}) {
        sweepLayoutBlocks(b, box);
        b.kind = kSweepTool;
        sweepBlockExtendZRange(b.blocks[0], 300, 500, kSweepTool);
        sweepBlockExtendZRange(b.blocks[1], 300, 500, kSweepTool);
        // The span's bottom lies exactly one cell above the block's 500, or one unit further. The
        // first gap must flag the block and the second must not.
        const CellSpan span{2000, static_cast<uint16_t>(500 + e + extra), 1, 1, 0, 0};
        ASSERT_EQ(zmapStoreCellSpans(grdHeadRecord(grid(), 1, 1), 1, &span), 0);
        sweepScreenBlocks(b);
        EXPECT_EQ(b.blocks[0].flagged, extra == 0 ? 1 : 0) << extra;
        // Block 1 has the same range, but the material in cell (1, 1) belongs to block 0.
        EXPECT_EQ(b.blocks[1].flagged, 0);
        EXPECT_EQ(b.flaggedCount, extra == 0 ? 1 : 0);
    }
}

// A plain vertical-line test: barycentric coordinates in the xy projection.
int plainHit(const txpos& p, const txpos& q, const txpos* v, double* height)
{
    // Twice the signed area in xy, positive when the corners run counterclockwise seen from above.
    // It must not be zero, as the next lines divide by it; the caller skips small areas first.
    const double d = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
    const double l1 = ((p.x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (p.y - v[0].y)) / d;
    const double l2 = ((v[1].x - v[0].x) * (p.y - v[0].y) - (p.x - v[0].x) * (v[1].y - v[0].y)) / d;
    if (l1 < 0 || l2 < 0 || l1 + l2 > 1)
        return 0;
    const double z = v[0].z + l1 * (v[1].z - v[0].z) + l2 * (v[2].z - v[0].z);
    const double t = z - p.z, len = q.z - p.z;
    if (d > 0) { // looking up
        if (t <= 0)
            return 0;
        *height = t >= len ? q.z : z;
        return 1;
    }
    // The two facings treat the ends differently. For a segment from 0 to 5, an upward face at 8
    // is a hit at 5 and one at -2 a miss, while a downward face at 8 is a miss and one at -2 a hit
    // at 0.
    if (t > len)
        return 0;
    *height = t <= 0 ? p.z : z;
    return 2;
}

TEST(SweepSegment, AgreesWithAPlainLineTest)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<double> at(-10, 10);
    int compared = 0;
    for (int i = 0; i < 10000; ++i) {
        const txpos v[3] = {{at(random), at(random), at(random)}, {at(random), at(random), at(random)},
                            {at(random), at(random), at(random)}};
        // Halving x and y keeps the segment near the middle, where more triangles cover it.
        const txpos p{at(random) / 2, at(random) / 2, at(random)};
        const txpos q{p.x, p.y, p.z + std::fabs(at(random))};
        const double area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
        if (std::fabs(area) < 0.5)
            continue; // near-vertical: the exact test refuses those by design
        double expected = 0, got = 0;
        const int want = plainHit(p, q, v, &expected);
        const int hit = sweepSegmentHitsTriangle(p, q, v[0], v[1], v[2], &got);
        // Points within rounding of an edge may go either way.
        double tmp;
        const txpos nudged[2] = {{p.x + 1e-7, p.y + 1e-7, p.z}, {p.x - 1e-7, p.y - 1e-7, p.z}};
        // A disagreement is excused only if moving the point by 1e-7 changes the reference's own
        // answer.
        if (hit != want && (plainHit(nudged[0], q, v, &tmp) != want || plainHit(nudged[1], q, v, &tmp) != want))
            continue;
        ++compared;
        ASSERT_EQ(hit, want) << i;
        if (want) {
            EXPECT_NEAR(got, expected, 1e-6) << i;
        }
    }
    // Fewer than 1000 of the 10000 cases may be skipped, so the exclusions cannot hollow out the
    // test.
    EXPECT_GT(compared, 9000);
}

} // namespace
