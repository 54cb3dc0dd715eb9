/*
 * Checks the walks that turn a line between two grid cells into cells or steps. Two walkers work
 * through a begin call and repeated next calls until null, with their position kept between the
 * calls, so the begin call has to come first. The array walks write the whole line into a caller's
 * buffer at once, starting with a zero step for the start cell. The mask walk also reads the
 * current tool mask, which is shared state that the test sets and clears.
 */
#include "gridstock/cell_walks.h"

#include <gtest/gtest.h>

#include <vector>

// These stand outside the unnamed namespace so that std::vector's comparison finds them through
// argument-dependent lookup.
static bool operator==(const CellPos& a, const CellPos& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
static bool operator==(const CellStep& a, const CellStep& b) { return a.dx == b.dx && a.dy == b.dy && a.dz == b.dz; }

namespace {

std::vector<CellPos> unitWalk(CellPos from, CellPos to)
{
    std::vector<CellPos> cells;
    // The start cell is what the begin call returns, so it is missing from the list; the next call
    // gives the cells after it.
    grdLineStepBegin(from.x, from.y, from.z, to.x, to.y, to.z);
    for (const CellPos* p = grdLineStepNext(); p; p = grdLineStepNext())
        cells.push_back(*p);
    return cells;
}


struct UnitCase {
    CellPos to;
    std::vector<CellPos> cells;
};

TEST(CellWalks, UnitWalkerVisitsFourConnectedCellsEndingOnTheEndCell)
{
    // A step changes x or y by one, not both, so the way to (3, 3) takes six cells. A line that
    // changes in height alone gives none.
    const UnitCase cases[] = {
        {{3, 3, 0}, {{1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {3, 2, 0}, {3, 3, 0}}},
        {{1, 3, 0}, {{0, 1, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}}},
        {{-3, -3, 0}, {{-1, 0, 0}, {-1, -1, 0}, {-2, -1, 0}, {-2, -2, 0}, {-3, -2, 0}, {-3, -3, 0}}},
        {{0, 0, 7}, {}},
    };
    for (const UnitCase& c : cases) {
        EXPECT_EQ(unitWalk({0, 0, 0}, c.to), c.cells) << c.to.x << "," << c.to.y;
    }
    const CellPos* start = grdLineStepBegin(4, 5, 6, 4, 5, 9);
    EXPECT_TRUE((*start == CellPos{4, 5, 6}));
}

TEST(CellWalks, ArrayWalksWriteTheirSteps)
{
    std::vector<CellStep> s(16);
    ASSERT_EQ(grdLineStepChanges(s.data(), 16, 0, 0, 0, 2, 1, 4), 4);
    EXPECT_EQ(std::vector<CellStep>(s.begin(), s.begin() + 4),
              (std::vector<CellStep>{{0, 0, 0}, {1, 0, 2}, {0, 1, 0}, {1, 0, 2}}));

    // Strides of 2 over a length of 5 leave a last step of 1, so the steps still add up to the end
    // cell.
    ASSERT_EQ(grdLineStepsBy(s.data(), 16, 0, 0, 0, 5, 0, 0, 2), 4);
    EXPECT_EQ(std::vector<CellStep>(s.begin(), s.begin() + 4),
              (std::vector<CellStep>{{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {1, 0, 0}}));

    // Zero horizontal extent: the start and the height change.
    EXPECT_EQ(grdLineStepChanges(s.data(), 16, 1, 1, 0, 1, 1, 9), 2);
    EXPECT_TRUE((s[1] == CellStep{0, 0, 9}));
    EXPECT_EQ(grdLineSteps(s.data(), 16, 1, 1, 0, 1, 1, 9), 2);
    // Two entries are written, yet a capacity of 2 is refused with 0; one more place is needed.
    EXPECT_EQ(grdLineStepsBy(s.data(), 3, 1, 1, 0, 1, 1, 9, 2), 2);
    EXPECT_EQ(grdLineStepsBy(s.data(), 2, 1, 1, 0, 1, 1, 9, 2), 0);
    // More strides than the buffer holds.
    EXPECT_EQ(grdLineStepsBy(s.data(), 4, 0, 0, 0, 20, 0, 0, 2), 0);

    // grdLineSteps sums to the end cell on a diagonal; capacity stops it.
    ASSERT_EQ(grdLineSteps(s.data(), 16, 0, 0, 0, 6, -3, 12), 7);
    CellStep sum{0, 0, 0};
    for (int i = 0; i < 7; ++i)
        sum = {sum.dx + s[i].dx, sum.dy + s[i].dy, sum.dz + s[i].dz};
    EXPECT_TRUE((sum == CellStep{6, -3, 12}));
    // A short buffer is filled and its capacity returned here, so an answer equal to the capacity
    // can mean a line cut short.
    EXPECT_EQ(grdLineSteps(s.data(), 3, 0, 0, 0, 6, -3, 12), 3);
    EXPECT_EQ(grdLineStepChanges(s.data(), 3, 0, 0, 0, 6, -3, 12), 3);
}

TEST(CellWalks, StrideWalkerTruncatesAndGivesNoClosingStep)
{
    const CellPos* p = grdLineStride3Begin(0, 0, 0, 2, 1, 0);
    EXPECT_TRUE((*p == CellPos{2, 1, 0}));
    EXPECT_EQ(grdLineStride3Next(), nullptr);

    // Counted in thousandths, y reaches 855 and then 1710, hence 0 and 1. A third stride would
    // pass x = 7, so the walk ends at 6.
    grdLineStride3Begin(0, 0, 0, 7, 2, 70);
    std::vector<CellPos> cells;
    for (p = grdLineStride3Next(); p; p = grdLineStride3Next())
        cells.push_back(*p);
    // Increments 3000, 855 (285 * 3) and 30000: y truncates to 0 then 1.
    EXPECT_EQ(cells, (std::vector<CellPos>{{3, 0, 30}, {6, 1, 60}}));
}

TEST(CellWalks, MaskWalkFollowsCoveredCellsOnly)
{
    // A 5 x 5 mask, border 2: the centre row covered except offset +1.
    std::vector<ToolMaskCell> mask(25, ToolMaskCell{});
    const auto at = [&](int x, int y) -> ToolMaskCell& { return mask[(y + 2) * 5 + 2 + x]; };
    at(-2, 0) = {0, 3, 10};
    at(-1, 0) = {0, 4, 20};
    at(0, 0) = {0, 5, 30};
    at(2, 0) = {0, 7, 50};
    grdCurrentToolMask() = {mask.data(), 5, 2};
    std::vector<CellStep> s(8);
    std::vector<int32_t> shades(8);
    // The uncovered cell at +1 gives zero changes, and the next step is measured from the last
    // covered cell: 50 - 30 = 20 in height and 7 - 5 = 2 in shade.
    ASSERT_EQ(grdLineStepsOnToolMask(s.data(), shades.data(), 8, -2, 0, 0, 2, 0, 0), 5);
    EXPECT_EQ(std::vector<CellStep>(s.begin(), s.begin() + 5),
              (std::vector<CellStep>{{0, 0, 0}, {1, 0, 10}, {1, 0, 10}, {1, 0, 0}, {1, 0, 20}}));
    EXPECT_EQ(std::vector<int32_t>(shades.begin(), shades.begin() + 5), (std::vector<int32_t>{0, 1, 1, 0, 2}));
    ASSERT_EQ(grdLineStepsOnToolMask(s.data(), shades.data(), 8, 0, 0, 0, 0, 0, 0), 2);
    EXPECT_TRUE((s[1] == CellStep{0, 0, 0}));
    // The shared mask points into the local vector, so it must be cleared before that goes out of
    // scope.
    grdCurrentToolMask() = {};
}

} // namespace
