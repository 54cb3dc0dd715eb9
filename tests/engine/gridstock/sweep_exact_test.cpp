// The exact test of a swept solid against the stacked cells: which spans a solid passes
// through, how they are marked, the near miss and the sampling after the first hit.
#include "gridstock/sweep_exact.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/gridstock/grid_fixture.h"
#include "gridstock/cell_spans.h"

namespace {

// The twelve triangles of a box, wound outwards.
std::vector<SweptTriangle> boxSolid(const txpos& lo, const txpos& hi)
{
    const txpos c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
    std::vector<SweptTriangle> out;
    for (const auto& q : quads) {
        out.push_back({c[q[0]], c[q[1]], c[q[2]]});
        out.push_back({c[q[0]], c[q[2]], c[q[3]]});
    }
    return out;
}

class SweepExact : public GridFixture {
protected:
    void SetUp() override
    {
        build(kGridMode5Axis, 10.0, 4 << 20); // cells 0..10, cell (5, 5) tested at x = y = 50
        sweepSampling() = SweepSampling{};
    }
    uint16_t h(double z) { return static_cast<uint16_t>(grdHeight(grid(), z)); }
    void putSpan(int32_t c, int32_t w, double bottom, double top, uint16_t side)
    {
        const CellSpan s{h(top), h(bottom), 0x0103, 0x0104, side, 0};
        ASSERT_EQ(zmapStoreCellSpans(grdHeadRecord(grid(), c, w), 1, &s), 0);
    }
    std::vector<CellSpan> stack(int32_t c, int32_t w)
    {
        std::vector<CellSpan> spans(kMaxCellSpans);
        CellRecord hit{};
        spans.resize(static_cast<size_t>(std::max(gridGetCellStack(c, w, spans.data(), &hit), 0)));
        return spans;
    }
    static SweepBlock block(int32_t c, int32_t w, int32_t columns, int32_t rows)
    {
        SweepBlock b{};
        b.firstColumn = c, b.firstRow = w, b.columns = columns, b.rows = rows;
        b.toolMin = 0, b.toolMax = kGridMaxHeight5, b.rangeBits = 0x3;
        b.flagged = 1;
        return b;
    }
};

TEST_F(SweepExact, TheSolidMarksTheSpansItPassesThrough)
{
    const uint16_t wall = 0x0105;
    struct Span {
        double bottom, top;
        uint16_t topAttr, bottomAttr, side;
    };
    const struct {
        const char* label;
        uint16_t side;
        txpos lo, hi;
        int32_t marked;
        std::vector<Span> after;
    } cases[] = {
        {"inside a wall span: split around the band", wall, {45, 45, 40}, {55, 55, 60}, 1,
         {{20, 40, 0x0103, 0x0104, wall}, {40, 60, 0x0103, 0x0104, 0x0605}, {60, 80, 0x0103, 0x0104, wall}}},
        {"inside a plain span: whole, faces kept", 0, {45, 45, 40}, {55, 55, 60}, 1, {{20, 80, 0x0103, 0x0104, 0}}},
        {"through the top: the top face marked", 0, {45, 45, 60}, {55, 55, 95}, 1, {{20, 80, 0x0603, 0x0104, 0}}},
        {"through the bottom: the bottom face marked", 0, {45, 45, 5}, {55, 55, 30}, 1, {{20, 80, 0x0103, 0x0604, 0}}},
        {"above the span", 0, {45, 45, 85}, {55, 55, 95}, 0, {{20, 80, 0x0103, 0x0104, 0}}},
    };
    for (const auto& c : cases) {
        putSpan(5, 5, 20, 80, c.side);
        EXPECT_EQ(sweepStoreSpansToZmap(block(5, 5, 1, 1), boxSolid(c.lo, c.hi), kSweepTool), c.marked) << c.label;
        const std::vector<CellSpan> got = stack(5, 5);
        ASSERT_EQ(got.size(), c.after.size()) << c.label;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].bottom, h(c.after[i].bottom)) << c.label << " " << i;
            EXPECT_EQ(got[i].top, h(c.after[i].top)) << c.label << " " << i;
            EXPECT_EQ(got[i].topAttr, c.after[i].topAttr) << c.label << " " << i;
            EXPECT_EQ(got[i].bottomAttr, c.after[i].bottomAttr) << c.label << " " << i;
            EXPECT_EQ(got[i].sideAttr, c.after[i].side) << c.label << " " << i;
        }
        sweepSampling() = SweepSampling{};
    }
}

TEST_F(SweepExact, MissesNearMissesAndEmptySolids)
{
    putSpan(5, 5, 20, 80, 0);
    SweepBuilder& b = sweepBuilder();
    b.kind = kSweepTool;
    b.blockColumns = b.blockRows = 1;
    b.blocks[0] = block(5, 5, 1, 1);
    // a solid off the block's rectangle gives no candidate and visits no cell
    const auto aside = boxSolid({0, 0, 40}, {10, 10, 60});
    EXPECT_TRUE(sweepCollectBlockTriangles(b.blocks[0], aside).empty());
    EXPECT_EQ(sweepBuildFacetsFromElements(b, aside), 0);
    // an upper face 0.5 below the span's bottom, within one cell: a near miss
    EXPECT_EQ(sweepBuildFacetsFromElements(b, boxSolid({45, 45, 5}, {55, 55, 19.5})), -1);
    // 15 below, beyond one cell: nothing at all
    EXPECT_EQ(sweepBuildFacetsFromElements(b, boxSolid({45, 45, 0}, {55, 55, 5})), 0);
    // no solid: no block is tested
    EXPECT_EQ(sweepBuildFacetsFromElements(b, {}), 0);
    EXPECT_EQ(sweepCheckSolid({}, kSweepTool), 0);
}

// After the first hit only one cell of each 2 x 2 group is tested, by offsets from seed 1:
// the same cells on every run.
TEST_F(SweepExact, AfterTheFirstHitTheCellsAreSampledTheSameWayEveryRun)
{
    std::set<std::pair<int32_t, int32_t>> first;
    for (int run = 0; run < 2; ++run) {
        for (int32_t w = 0; w < 5; ++w)
            for (int32_t c = 0; c < 5; ++c)
                putSpan(c, w, 20, 80, 0x0105);
        sweepSampling() = SweepSampling{};
        SweepBuilder& b = sweepBuilder();
        b.kind = kSweepTool;
        b.blockColumns = b.blockRows = 1;
        b.blocks[0] = block(0, 0, 5, 5);
        const int32_t marked = sweepBuildFacetsFromElements(b, boxSolid({-5, -5, 40}, {45, 45, 60}));
        std::set<std::pair<int32_t, int32_t>> cells;
        std::set<std::pair<int32_t, int32_t>> groups;
        for (int32_t w = 0; w < 5; ++w)
            for (int32_t c = 0; c < 5; ++c)
                if (stack(c, w).size() == 3) {
                    cells.emplace(c, w);
                    EXPECT_TRUE(groups.emplace(c / 2, w / 2).second) << "one cell of a group: " << c << "," << w;
                }
        EXPECT_EQ(marked, static_cast<int32_t>(cells.size()));
        EXPECT_TRUE(cells.count({0, 0})) << "the first cell is tested whole";
        EXPECT_GE(cells.size(), 2u);
        EXPECT_LE(cells.size(), 9u);
        if (run == 0)
            first = cells;
        else
            EXPECT_EQ(cells, first);
    }
}

// Splitting a wall span adds two spans: a cell whose stack would pass the limit keeps the
// spans it had (the hit still counts).
TEST_F(SweepExact, ACellThatWouldPassTheSpanLimitKeepsItsSpans)
{
    std::vector<CellSpan> full;
    for (int32_t i = 0; i < kMaxCellSpans - 1; ++i)
        full.push_back({static_cast<uint16_t>(2 * i + 1), static_cast<uint16_t>(2 * i), 1, 1, 0x0105, 0});
    const int32_t head = grdHeadRecord(grid(), 5, 5);
    ASSERT_EQ(zmapStoreCellSpans(head, static_cast<int32_t>(full.size()), full.data()), 0);
    ASSERT_EQ(stack(5, 5).size(), full.size());
    const double hs = grid().hs;
    const auto solid = boxSolid({45, 45, 8000.2 / hs}, {55, 55, 8000.8 / hs});
    EXPECT_EQ(sweepStoreSpansToZmap(block(5, 5, 1, 1), solid, kSweepTool), 1);
    const std::vector<CellSpan> after = stack(5, 5);
    ASSERT_EQ(after.size(), full.size());
    for (size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(after[i].sideAttr, 0x0105) << i;
}

} // namespace
