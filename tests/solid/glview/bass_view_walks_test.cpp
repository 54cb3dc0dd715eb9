/*
 * Checks how the set-up of a stock view plans its way across the tile grid. BassTileWalk is tested
 * alone on step tables between two tiles. The fixture then turns or zooms a view, has
 * BassViewSetUp build a record from it, and checks the start and walk tables in board mode or the
 * slice vectors in tile mode. The view must be in place before the set-up, and the tests free the
 * records they get. The last test feeds BassCompareSetUp a bare record and needs no view.
 */
#include "glview/bass_view.h"
#include "sl_angle.h"
#include "solid/glview/box_stock_view.h"
#include "tilestock/bass_record.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

namespace {

// The table holds steps, not positions. From (0, 0, 0) to (3, 1, 0) it has 3 + 1 + 1 = 5 entries:
// a zero entry, then four single steps in column or row. The third axis is spread over the same
// entries and adds none.
TEST(BassTileWalk, StepsSumToTheEndsDifferenceOneAxisAtATime)
{
    const struct {
        long from[3], to[3];
    } cases[] = {
        {{0, 0, 0}, {3, 1, 0}},     {{5, 2, 7}, {1, -3, 1}}, {{0, 0, 0}, {0, -4, 9}},
        {{-2, -2, 0}, {-9, 4, 0}},  {{0, 0, 0}, {700, 699, 350}}, // thousandths alone would fall short here
    };
    for (const auto& c : cases) {
        const long dx = c.to[0] - c.from[0], dy = c.to[1] - c.from[1];
        // Sized to exactly the expected count, so the capacity neither cuts the walk short nor
        // hides an extra entry.
        std::vector<long[3]> table(static_cast<size_t>(std::labs(dx) + std::labs(dy) + 1));
        const long n = BassTileWalk(c.from, c.to, table.data(), static_cast<long>(table.size()));
        ASSERT_EQ(n, std::labs(dx) + std::labs(dy) + 1) << dx << ", " << dy;
        long sum[3] = {0, 0, 0};
        for (long k = 0; k < n; ++k) {
            // Only columns and rows are held to a single step; the third axis may change by more
            // in one entry.
            EXPECT_LE(std::labs(table[k][0]) + std::labs(table[k][1]), 1) << "entry " << k;
            for (int a = 0; a < 3; ++a)
                sum[a] += table[k][a];
        }
        // The OR is zero only when all three parts are zero: the walk begins on its first tile.
        EXPECT_EQ(table[0][0] | table[0][1] | table[0][2], 0);
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(sum[a], c.to[a] - c.from[a]) << "axis " << a;
    }
}

TEST(BassTileWalk, EqualEndsGiveTwoEntriesAndTheCapacityBoundsTheWalk)
{
    long table[4][3];
    const long at[3] = {4, 4, 0}, up[3] = {4, 4, 6};
    // The general count would be 0 + 0 + 1 = 1, but a second entry is needed to carry the height
    // difference of 6.
    ASSERT_EQ(BassTileWalk(at, up, table, 4), 2);
    EXPECT_EQ(table[1][0], 0);
    EXPECT_EQ(table[1][1], 0);
    EXPECT_EQ(table[1][2], 6);
    const long far[3] = {40, 30, 0};
    // The full walk would take 36 + 26 + 1 = 63 entries; it stops at the capacity and returns the
    // number written.
    EXPECT_EQ(BassTileWalk(at, far, table, 4), 4);
    EXPECT_EQ(BassTileWalk(at, far, nullptr, 4), 0);
}

// The set-up's walks and slices on the 100 x 60 x 40 box, seen from views around it.
class BassViewWalksTest : public BoxStockViewTest {
protected:
    // Call this before setUp. The rotation is multiplied onto the plane's matrix from the right,
    // so the stock turns about its own Z axis first and is then seen from the plane. A changed
    // range also needs this call, which begins the view again.
    void look(long plane, double turn)
    {
        slSetViewPlane(view_, plane);
        slEndDraw(view_, 0);
        ASSERT_EQ(slBeginDraw(view_, 1), 1);
        glRotated(turn, 0, 0, 1);
    }

    // A close view of the box's middle, where a tile is wider than an image column.
    void closeUp() { slSetViewRange(view_, 4, 4, 4, 0, 0, 0); }

    // The caller owns the returned record and releases it with BassViewFree.
    tagBassView* setUp(uint32_t flags)
    {
        const SLbassViewBuf* set = view_->bassViewBuf[0];
        return BassViewSetUp(stock_.get(), view_, flags,
                             {set->color, set->colorRot, set->depth, set->depthRot, nullptr, nullptr}, nullptr);
    }

    // Every tile of the grid is met by some column's walk: start entry plus walk entry.
    bool walksCoverTheGrid(const tagBassView* r)
    {
        // Unlike the single steps BassTileWalk writes, the entries of both tables are read here as
        // offsets from walkOrigin. Origin column 2 with start 1 and walk -1 means column 2.
        const long nx = stock_->pTiles->nTileCntX, ny = stock_->pTiles->nTileCntY;
        std::vector<char> met(static_cast<size_t>(nx * ny), 0);
        for (long s = 0; s < r->startCount; ++s)
            for (long w = 0; w < r->walkCount; ++w) {
                const long c = r->walkOrigin.column + r->startTable[s][0] + r->walkTable[w][0];
                const long row = r->walkOrigin.row + r->startTable[s][1] + r->walkTable[w][1];
                // Walks may begin or end outside the grid. Those tiles are passed over, and the
                // test has to come before the index is formed.
                if (c >= 0 && row >= 0 && c < nx && row < ny)
                    met[row * nx + c] = 1;
            }
        for (char m : met)
            if (!m)
                return false;
        return true;
    }
};

TEST_F(BassViewWalksTest, BoardWalksCrossTheScreenAndLeadAcrossTheGrid)
{
    const struct {
        const char* name;
        long plane;
        double turn;
        // -1 means no quadrant is expected. The isometric view has to stay first, since the
        // quarter turns are compared with its quadrant.
        long quarterTurns; // the near corner moves back one quadrant with each quarter turn
    } views[] = {
        {"isometric", 3, 0, 0}, {"quarter turn", 3, 90, 1}, {"half turn", 3, 180, 2},
        {"three quarters", 3, 270, 3}, {"turned 30", 3, 30, -1}, {"front", 1, 0, -1}, {"top", 0, 0, -1},
    };
    long isometricQuadrant = -1;
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        look(v.plane, v.turn);
        tagBassView* r = setUp(0);
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->mode, kBassBoardMode);
        if (v.quarterTurns == 0) {
            isometricQuadrant = r->quadrant;
        } else if (v.quarterTurns > 0) {
            // Adding 4 keeps the remainder from going negative: from quadrant 0, one quarter turn
            // gives (0 + 4 - 1) % 4 = 3.
            EXPECT_EQ(r->quadrant, (isometricQuadrant + 4 - v.quarterTurns) % 4);
        }
        ASSERT_GT(r->startCount, 1);
        ASSERT_GT(r->walkCount, 1);
        EXPECT_TRUE(walksCoverTheGrid(r));
        // The start table runs left to right on the screen.
        const long (*s)[3] = r->startTable;
        const long last = r->startCount - 1;
        // Screen x of a tile corner: the projection is parallel, so whole column and row steps
        // simply add to the base corner.
        const auto corner = [&](long c, long row) {
            return r->baseCorner.x + c * r->stepX.x + row * r->stepY.x;
        };
        // Looking straight down the axis, the left to right order is not checked.
        if (!r->axialView) {
            EXPECT_LT(corner(r->walkOrigin.column + s[0][0], r->walkOrigin.row + s[0][1]),
                      corner(r->walkOrigin.column + s[last][0], r->walkOrigin.row + s[last][1]));
        }
        // The span of a board has to include its own starting column, offset 0.
        EXPECT_LE(r->boardSpanMin, 0);
        EXPECT_GE(r->boardSpanMax, 0);
        BassViewFree(r);
    }
}

TEST_F(BassViewWalksTest, CloseUpStartWalkIsTrimmedToTheImage)
{
    look(3, 0);
    tagBassView* whole = setUp(0);
    ASSERT_NE(whole, nullptr);
    // Counted in the wide view first, as the measure for the trimmed walk; the record itself is
    // freed before the view changes.
    const long wholeCount = whole->startCount;
    BassViewFree(whole);

    closeUp();
    look(3, 0);
    tagBassView* r = setUp(0);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->mode, kBassBoardMode);
    EXPECT_LT(r->startCount, wholeCount);
    const long q = r->quadrant, last = r->startCount - 1;
    const auto corner = [&](long entry) {
        // The quadrant picks which corner of the tile is measured: 0 is the tile's own corner, 1
        // adds a column, 2 adds a column and a row, 3 adds a row.
        const long c = r->walkOrigin.column + r->startTable[entry][0] + (q == 1 || q == 2);
        const long row = r->walkOrigin.row + r->startTable[entry][1] + (q >= 2);
        return r->baseCorner.x + c * r->stepX.x + row * r->stepY.x;
    };
    // The ends lie just beyond the image's left and right edges.
    EXPECT_LE(corner(0), r->renderMin.x + 1e-6);
    EXPECT_GE(corner(last), r->renderMax.x - 1e-6);
    // The walk must reach the edge without starting far outside it: less than two tiles' combined
    // column and row widths on the screen.
    EXPECT_GT(corner(0), r->renderMin.x - 2 * (r->stepAbs[0] + r->stepAbs[3]));
    BassViewFree(r);
}

TEST_F(BassViewWalksTest, FrontViewSlicesRunAlongTheGridEdgeOneColumnAPixel)
{
    closeUp();
    look(1, 0); // looking along +Y: the near side runs along X
    tagBassView* r = setUp(kBassShowTileMode);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->mode, kBassTileMode);
    EXPECT_EQ(r->quadrant, 0);
    EXPECT_NEAR(r->sliceAngle, 0, 1e-9);
    EXPECT_EQ(r->axisChoice, 1);
    // Ten world units are projected to find the scale, so 10 / pixels is the world width of one
    // image column.
    const double pixels = BassProjectWorldPoint({10, 0, 0}, r).x - BassProjectWorldPoint({0, 0, 0}, r).x;
    EXPECT_NEAR(r->columnWidth, 10 / pixels, 1e-6);
    // Columns per tile times the width of a column must give back the tile side.
    EXPECT_NEAR(r->tileColumnsX * r->columnWidth, stock_->dTileSize, 1e-9);
    EXPECT_EQ(r->walkExtentA, stock_->pTiles->nTileCntX);
    EXPECT_EQ(r->walkA.x, r->stepX.x);
    EXPECT_EQ(r->walkB.x, r->stepY.x);
    EXPECT_EQ(r->invTileColumnsY, 0); // no tile is crossed sideways
    BassViewFree(r);
}

TEST_F(BassViewWalksTest, TurnedViewsOrderTheWalkVectorsByTheNearCorner)
{
    closeUp();
    for (double turn : {0.0, 90.0, 180.0, 270.0, 20.0, 200.0}) {
        SCOPED_TRACE(turn);
        look(3, turn);
        tagBassView* r = setUp(kBassShowTileMode);
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->mode, kBassTileMode);
        // A slice has no forward or backward sense, so half a turn covers its directions.
        EXPECT_GE(r->sliceAngle, 0);
        EXPECT_LT(r->sliceAngle, 180);
        // The diagonal leads away from the viewer across the near corner's tile.
        EXPECT_GE(r->walkDiag.z, -1e-12);
        const txpos x = r->stepX, y = r->stepY;
        const txpos mx = {-x.x, -x.y, -x.z}, my = {-y.x, -y.y, -y.z};
        // For quadrants 0 to 3 the pair is (x, y), (y, -x), (-x, -y) and (-y, x): the two edges
        // that leave the near corner. axisChoice 1 takes them in this order, another value swaps
        // them.
        const txpos a[4] = {x, y, mx, my}, b[4] = {y, mx, my, x};
        const long q = r->quadrant;
        const txpos& expectA = r->axisChoice == 1 ? a[q] : b[q];
        const txpos& expectB = r->axisChoice == 1 ? b[q] : a[q];
        EXPECT_EQ(r->walkA.x, expectA.x);
        EXPECT_EQ(r->walkA.y, expectA.y);
        EXPECT_EQ(r->walkB.x, expectB.x);
        EXPECT_EQ(r->walkB.y, expectB.y);
        EXPECT_EQ(r->walkAbs[3], std::fabs(r->walkB.x));
        // The two edge steps lead away from the near corner together with the diagonal.
        EXPECT_NEAR(r->walkA.x + r->walkB.x, r->walkDiag.x, 1e-9);
        // The sum does not depend on which edge comes first, so this holds for both values of
        // axisChoice.
        EXPECT_NEAR(r->walkA.y + r->walkB.y, r->walkDiag.y, 1e-9);
        EXPECT_NEAR(r->walkA.z + r->walkB.z, r->walkDiag.z, 1e-12);
        BassViewFree(r);
    }
}

// Tilt is measured from straight down, and the heading keeps only the sizes of x and y. For (1,
// -1, -sqrt 2) the level part is sqrt 2 long, as much as the drop, so the tilt is 45 degrees and
// both heading parts are 1 / sqrt 2. Straight down has no heading, and both parts are then 1.
TEST(BassCompareSetUp, TiltAndHeadingOfTheViewFoldIntoTheFirstQuadrant)
{
    const struct {
        txpos dir;
        double tilt, cosine, sine;
    } cases[] = {
        {{0, 0, -1}, 0, 1, 1},
        {{0, 1, 0}, kPi / 2, 0, 1},
        {{-1, 0, 0}, kPi / 2, 1, 0},
        {{1, -1, -std::sqrt(2.0)}, kPi / 4, std::sqrt(0.5), std::sqrt(0.5)},
    };
    for (const auto& c : cases) {
        tagBassView r{};
        r.bodyViewDir = c.dir;
        // Just the view direction and this step are set. Its z of 2048 divided by 1024 gives the 2
        // expected below.
        r.stepX = {0, 0, 2048};
        BassCompareSetUp(&r);
        EXPECT_NEAR(r.viewTilt, c.tilt, 1e-12);
        EXPECT_NEAR(r.viewCosSin[0], c.cosine, 1e-12);
        EXPECT_NEAR(r.viewCosSin[1], c.sine, 1e-12);
        EXPECT_EQ(r.zStepXPer1024, 2);
    }
}

} // namespace
