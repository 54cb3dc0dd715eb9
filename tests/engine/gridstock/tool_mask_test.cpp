/*
 * Builds tool masks for flat and ball mills on a fixture grid, checks the cells they hold, then
 * checks the functions that read them. The mask is one shared object behind gridToolMask(), and
 * the stamp, lookup and row functions work from its current contents, so a test builds the grid
 * first, then the mask, and only then queries it. Sizes in the mask are counted in cells: a 10
 * wide mill has a radius of 5 cells on a grid of 1.0 and of 50 on a grid of 0.1.
 */
#include "gridstock/tool_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/gridstock/grid_fixture.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;

GridToolProfile flatMill(double diameter)
{
    const double r = diameter / 2;
    // The two levels at height 0 span the flat bottom from the axis to the corner; the levels at
    // 20 and 30 keep the radius and so form the straight wall.
    return {kToolKindMill, diameter, 20,
            {{0, 0, kHalfPi, kHalfPi}, {r, 0, 0, kHalfPi}, {r, 20, 0, 0}, {r, 30, 0, 0}}};
}

GridToolProfile ballMill(double diameter)
{
    const double r = diameter / 2;
    // Two levels describe the half sphere: the tip on the axis at height 0 and the full radius
    // reached at height r.
    return {kToolKindBall, diameter, 20, {{0, 0, kHalfPi, kHalfPi}, {r, r, 0, 0}}};
}

// A zero shade is what marks a cell as uncovered. A height of 0 cannot, since the whole bottom of
// a flat mill has it.
int coveredCells(const ToolMask& m)
{
    int n = 0;
    for (const ToolMaskCell& c : m.cells)
        n += c.shade != 0;
    return n;
}

class ToolMaskTest : public GridFixture {
protected:
    void TearDown() override
    {
        // The mask and the cell callback outlive a test, so both are dropped here; a callback left
        // in the slot would be called by a later test's stamp.
        gridFreeToolMask();
        zmapCellSlot() = nullptr;
        GridFixture::TearDown();
    }
};

TEST_F(ToolMaskTest, FlatMillOfFiveCellsFillsItsDisc)
{
    build(kGridMode3Axis, 1.0);
    ASSERT_EQ(zmapBuildToolMask(flatMill(10)), 0);
    const ToolMask& m = gridToolMask();
    // The border is the radius of 5 plus one and the width is 2 * 6 + 1. The centre lies behind
    // six full lines and six more cells: 6 * 13 + 6 = 84.
    EXPECT_EQ(m.width, 13);
    EXPECT_EQ(m.border, 6);
    EXPECT_EQ(&m.at(0, 0) - m.cells.data(), 84);
    EXPECT_EQ(m.diagonal, 4);
    for (int y = -6; y <= 6; ++y)
        for (int x = -6; x <= 6; ++x) {
            const double r = std::hypot(x, y);
            // The band between 5 and 6 cells is left open: (4, 4), at 5.66, may be covered or not
            // without failing here.
            if (r <= 5.0) {
                EXPECT_NE(m.at(x, y).shade, 0) << x << "," << y;
                EXPECT_EQ(m.at(x, y).height, 0);
            } else if (r > 6.0) {
                EXPECT_EQ(m.at(x, y).shade, 0) << x << "," << y;
            }
        }
    // The corner ring carries the shade of the side wall above it.
    EXPECT_NE(m.at(5, 0).cornerShade, 0);
    EXPECT_EQ(m.at(0, 0).cornerShade, 0);
    // The edge cells carry their edge's middle shade.
    for (int i = -5; i <= 5; ++i)
        if (m.at(i, 5).shade) {
            EXPECT_EQ(m.at(i, 5).shade, m.at(0, 5).shade);
        }
}

TEST_F(ToolMaskTest, BallMaskFollowsTheSphere)
{
    build(kGridMode3Axis, 0.1, 16 << 20);
    ASSERT_EQ(zmapBuildToolMask(ballMill(10)), 0);
    const ToolMask& m = gridToolMask();
    const GridStock& g = grid();
    EXPECT_EQ(m.radius, 50);
    for (int y = 0; y <= 50; y += 3)
        for (int x = 0; x <= 50; x += 3) {
            // Dividing by g.sx turns cells into length: 39 cells along X are r = 3.9, where the
            // sphere stands 5 - sqrt(25 - 15.21) = 1.87 above the tip. Past r = 4 it rises by more
            // than 0.13 per cell, which is over the tolerance of 0.1, so those cells are skipped.
            const double r = std::hypot(x, y) / g.sx;
            if (r > 4.0)
                continue;
            const double exact = 5 - std::sqrt(25 - r * r);
            ASSERT_NE(m.at(x, y).shade, 0);
            EXPECT_NEAR(m.at(x, y).height / g.hs, exact, 0.1) << x << "," << y;
        }
    // The outer ring keeps its height: inner rings never overwrite it.
    EXPECT_EQ(m.at(50, 0).height, static_cast<int32_t>(5 * g.hs + 0.5));
}

TEST_F(ToolMaskTest, StampVisitsEveryCoveredCellOnce)
{
    build(kGridMode3Axis, 1.0);
    ASSERT_EQ(zmapBuildToolMask(flatMill(10)), 0);
    // The callback captures nothing and can reach the counts because the map is static. For the
    // same reason the map keeps its contents between runs and has to be cleared.
    static std::map<std::pair<int, int>, int> visits;
    visits.clear();
    // The flat bottom adds 0 to the stamp's height, so each call must carry z = 100. Calls of
    // other kinds than 16 are checked but not counted.
    zmapCellSlot() = [](int32_t x, int32_t y, int32_t z, uint16_t, int32_t kind, int32_t value) {
        EXPECT_EQ(z, 100);
        EXPECT_EQ(value, 7);
        if (kind == 16)
            ++visits[{x, y}];
    };
    zmapToolContactCells(7, 20, 30, 100);
    EXPECT_EQ(static_cast<int>(visits.size()), coveredCells(gridToolMask()));
    for (const auto& [cell, n] : visits) {
        EXPECT_EQ(n, 1);
        EXPECT_LE(std::hypot(cell.first - 20, cell.second - 30), 6.0);
    }
}

TEST_F(ToolMaskTest, LookupsFindTheNearestCoveredCell)
{
    build(kGridMode3Axis, 1.0);
    ASSERT_EQ(zmapBuildToolMask(ballMill(10)), 0);
    int32_t out[3];
    // (6, 6) comes back unmoved with height 0, (5, 5) is pulled in along the diagonal to (4, 4),
    // and (2, 1) is covered and answers for itself.
    zmapToolEntryAt(out, 6, 6);
    EXPECT_EQ(out[0], 6);
    EXPECT_EQ(out[2], 0);
    zmapToolEntryAt(out, 5, 5);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 4);
    zmapToolEntryAt(out, 2, 1);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[2], gridToolMask().at(2, 1).height);
    gridFindMaskNeighbour(16, out, 0, 3);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 3);
    gridFindMaskNeighbour(16, out, -2, -2);
    EXPECT_EQ(out[0], -3);
    EXPECT_EQ(out[1], -3);
}

TEST_F(ToolMaskTest, MaskBeyondTheModelMemoryIsRefused)
{
    build(kGridMode3Axis, 0.01, 1 << 20);
    // At 0.01 per cell a 400 wide mill is 40,000 cells across, or 1.6 billion in its square. A NaN
    // radius is refused with the same code, an empty profile with -1.
    EXPECT_EQ(zmapBuildToolMask(flatMill(400)), kMsgToolMaskNoMemory);
    EXPECT_EQ(gridToolMask().valid, 0);
    GridToolProfile bad = flatMill(10);
    bad.levels[1].radius = NAN;
    EXPECT_EQ(zmapBuildToolMask(bad), kMsgToolMaskNoMemory);
    EXPECT_EQ(zmapBuildToolMask(GridToolProfile{}), -1);
}

// The corner level's outline of flat mills of 4 to 12 cells' radius: a closed anticlockwise
// chain of unit steps from (R, 0) whose sectors start at their vertices (15 degrees apart,
// on the ring); and the row across half of it from a sector's vertex, whose shade runs from
// each face's code to the next one's.
TEST_F(ToolMaskTest, CornerOutlineSplitsIntoSectorsAndGivesHalfItsRow)
{
    build(kGridMode3Axis, 1.0);
    for (int radius = 4; radius <= 12; ++radius) {
        ASSERT_EQ(zmapBuildToolMask(flatMill(2.0 * radius)), 0);
        ToolMask& m = gridToolMask();
        ASSERT_EQ(m.stages.size(), 1u) << radius;
        MaskStage& st = m.stages[0];
        ASSERT_EQ(st.radius, radius);
        ASSERT_EQ(st.chain.front().dx, 0);
        ASSERT_EQ(st.chain.front().dy, 1);
        CellPos at{radius, 0, 0};
        int32_t total = 0;
        for (int s = 0; s < 24; ++s) {
            // The sector vertices start at index 3 of the points. Each must be where the walk over
            // the earlier sectors' steps has arrived, as a cell and as an index into the chain.
            const CellPos& v = st.points[static_cast<size_t>(3 + s)];
            EXPECT_EQ(st.sectorStart[static_cast<size_t>(s)], total) << radius << " sector " << s;
            EXPECT_TRUE(at.x == v.x && at.y == v.y) << radius << " sector " << s;
            // atan2 answers within half a turn either way, so the remainder folds the expected
            // angle alike: sector 20 at 300 degrees becomes -60. The tolerance allows for vertices
            // that sit on whole cells.
            EXPECT_NEAR(std::atan2(v.y, v.x), std::remainder(s * kHalfPi / 6, 4 * kHalfPi), 0.2) << radius << " " << s;
            for (int32_t k = 0; k < st.sectorSteps[static_cast<size_t>(s)]; ++k, ++total) {
                const CellStep& step = st.chain[static_cast<size_t>(total)];
                EXPECT_EQ(std::abs(step.dx) + std::abs(step.dy), 1);
                at = {at.x + step.dx, at.y + step.dy, 0};
            }
        }
        EXPECT_EQ(total, static_cast<int32_t>(st.chain.size()));
        EXPECT_TRUE(at.x == radius && at.y == 0) << radius << ": the chain closes";

        // Codes 7 apart make each face distinguishable: the shade starts at 512 and must reach 512
        // + 7 * 12 = 596 at the last face.
        for (int k = 0; k < kMaskStageFaces; ++k)
            st.shades[static_cast<size_t>(k)] = static_cast<uint16_t>(0x200 + 7 * k);
        m.cutSector = 20;
        const CellPos& from = st.points[3 + 20];
        std::vector<CellStep> steps(static_cast<size_t>(zmapToolRowCapacity(0)));
        std::vector<int32_t> shades(steps.size());
        const int32_t n = zmapToolRowLookup(0, from.x, from.y, steps.data(), shades.data());
        CellPos cell = from;
        int32_t shade = st.shades[0], index = 0, sector = 20;
        // The shades of the row are increments, summed onto the first face's code. Entry 0 stands
        // for the starting cell, so the walk reads from entry 1. Starting at sector 20, it wraps
        // from 23 to 0 and ends with sector 8.
        for (int k = 0; k < kMaskStageFaces; ++k, sector = (sector + 1) % 24) {
            const CellPos& v = st.points[static_cast<size_t>(3 + sector)];
            EXPECT_TRUE(cell.x == v.x && cell.y == v.y) << radius << " face " << k;
            EXPECT_EQ(shade, st.shades[static_cast<size_t>(k)]) << radius << " face " << k;
            for (int32_t i = 0; i < st.sectorSteps[static_cast<size_t>(sector)] && index + 1 < n; ++i) {
                ++index;
                cell = {cell.x + steps[static_cast<size_t>(index)].dx, cell.y + steps[static_cast<size_t>(index)].dy, 0};
                shade += shades[static_cast<size_t>(index)];
            }
        }
        EXPECT_EQ(index + 1, n) << radius << ": 13 sectors";
        EXPECT_EQ(shade, st.shades[12]) << radius << ": the last face keeps its code";
    }
    // a point on the ring far past the first sector (a sloped arc's flank cell) still gives
    // a row that fits the capacity the callers size their buffers by
    ASSERT_EQ(zmapBuildToolMask(flatMill(20.0)), 0);
    gridToolMask().cutSector = 0;
    for (int s = 1; s < 24; ++s) {
        const CellPos& far = gridToolMask().stages[0].points[static_cast<size_t>(3 + s)];
        const auto capacity = static_cast<size_t>(zmapToolRowCapacity(0));
        // The buffers are four times the capacity so that a row longer than the capacity shows up
        // in the returned count.
        std::vector<CellStep> roomy(4 * capacity);
        std::vector<int32_t> shadesOf(roomy.size());
        EXPECT_LE(static_cast<size_t>(zmapToolRowLookup(0, far.x, far.y, roomy.data(), shadesOf.data())), capacity)
            << "from sector " << s;
    }
    // a ring of no cells has no outline to walk
    ASSERT_EQ(zmapBuildToolMask(flatMill(0.4)), 0);
    std::vector<CellStep> steps(static_cast<size_t>(zmapToolRowCapacity(0)));
    std::vector<int32_t> shades(steps.size());
    EXPECT_EQ(zmapToolRowLookup(0, 0, 0, steps.data(), shades.data()), 0);
}

} // namespace
