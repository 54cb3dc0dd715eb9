#include "render/column_tiles.h"
#include "solid/glview/view_fixture.h"
#include "solid/render/column_pass.h"
#include "sl_color.h"
#include "solid/tilestock/bass_test_util.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// One tile of a unit grid seen from the front and above by a hand-made tile-mode pass: a
// tile spans ten columns across X and three rows along Y, a Z unit a tenth of a row. Column
// 5 crosses tile (0, 0) halfway along X, from its near board (0) to its far one (2).
class TileSweep : public DrawingViewTest {
protected:
    static constexpr long kRows = 200, kColumns = 20;

    void SetUp() override
    {
        DrawingViewTest::SetUp();
        if (IsSkipped())
            return;
        stock_ = MakeUnitGridBass({3, 3, 1});
        ASSERT_TRUE(stock_ && stock_->pTiles && stock_->pTiles->pStore);
        colour_.assign(kRows * kColumns, 0xFF000000u);
        depth_.assign(kRows * kColumns, 1.0f);
        r_.mode = kBassTileMode;
        r_.renderWidth = kColumns;
        r_.renderHeight = kRows;
        r_.renderPixels = kRows * kColumns;
        r_.images.color = colour_.data();
        r_.images.depth = depth_.data();
        r_.viewDir = r_.bodyViewDir = {0, 0.6, -0.8};
        r_.baseCorner = {0, 10, 0.5};
        r_.stepX = {10, 0, 0};
        r_.stepY = {0, 3, 0.01};
        r_.glViewport[2] = kColumns;
        r_.glViewport[3] = kRows;
        r_.bass = stock_.get();
        context_.stock = stock_.get();
        context_.view = &r_;
        context_.rowsPerZ = 0.1;
        context_.depthPerZ = -1e-4;
    }

    // Board k of tile (0, 0): 0 and 1 its own sets, 2 the X board of the next row, 3 the Y
    // board of the next column.
    BassBarVector& board(int k)
    {
        static constexpr int32_t kSet[4] = {0, 1, 0, 1}, kColumn[4] = {0, 0, 0, 1}, kRow[4] = {0, 0, 1, 0};
        return *BassBoard(stock_.get(), kSet[k], BassTileNumber(*stock_->pTiles, kColumn[k], kRow[k]));
    }

    // Material from z0 to z1 reaching `length` (1024 the whole board) from the board's start,
    // or from its far end.
    void run(int k, uint32_t z0, uint32_t z1, int32_t lowLength, int32_t highLength, bool fromStart = true)
    {
        const uint8_t along = (k == 0 || k == 2) ? kBarXBoard : 0, sign = fromStart ? kBarSign : 0;
        Fill(board(k), {Bar(lowLength, z0, along | kBarUpperSolid | sign), Bar(highLength, z1, along | kBarLowerSolid | sign)});
    }

    std::vector<long> drawColumn(long column)
    {
        std::fill(depth_.begin(), depth_.end(), 1.0f);
        BassFreeRowList rows;
        EXPECT_EQ(BassWalkColumnTiles(context_, column, rows), 0);
        std::vector<long> written;
        for (long row = 0; row < kRows; ++row)
            if (depth_[row * kColumns + column] < 1.0f)
                written.push_back(row);
        return written;
    }

    std::vector<BassBar> barsOf(int k) { return {board(k).begin(), board(k).end()}; }

    BassPtr stock_;
    tagBassView r_{};
    BassRenderContext context_;
    std::vector<uint32_t> colour_;
    std::vector<float> depth_;
};

TEST_F(TileSweep, ATileNeedsTwoBoardsWithBars)
{
    run(0, 0, 100, 1024, 1024);
    EXPECT_TRUE(drawColumn(5).empty());
    run(1, 0, 100, 1024, 1024);
    run(2, 0, 100, 1024, 1024);
    run(3, 0, 100, 1024, 1024);
    // The whole tile: board 0 is the grid's edge, so its face shows from height 0 (row 10) to
    // the top (row 20), and the top from there to the far board (row 23).
    EXPECT_EQ(drawColumn(5), Range(10, 22));
}

TEST_F(TileSweep, ACornerPieceIsSeenOnlyByColumnsItReaches)
{
    // Material in the corner at (0, 0), reaching 0.3 of the tile along both boards.
    run(0, 0, 100, 307, 307);
    run(1, 0, 100, 307, 307);
    EXPECT_FALSE(drawColumn(1).empty());
    EXPECT_TRUE(drawColumn(5).empty());
    EXPECT_TRUE(drawColumn(9).empty());
}

TEST_F(TileSweep, BarsTwoUnitsApartOnDifferentBoardsShareTheirSlab)
{
    run(0, 0, 100, 1024, 1024);
    run(1, 0, 100, 1024, 1024);
    run(2, 0, 102, 1024, 1024);
    run(3, 0, 101, 1024, 1024);
    const std::vector<long> near = drawColumn(5);
    run(2, 0, 100, 1024, 1024);
    run(3, 0, 100, 1024, 1024);
    EXPECT_EQ(drawColumn(5), near);
}

// The bars at a wall's ends carry the normals of the faces meeting there (here a floor's and
// a top's); the wall is lit with its own normal, from where its edge stands.
TEST_F(TileSweep, AWallInsideTheTileIsLitWithItsOwnNormal)
{
    const ColourMapInForce colours(4, 200, 150, 90);
    ASSERT_TRUE(colours.map);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    slGlLight();
    // Material in the far corner (0, 1): 0.3 of the tile along board 2 from its start and
    // along board 1 from its far end. The wall from (0.3, 1) to (0, 0.7) faces the viewer.
    const uint8_t y = 0, x = kBarXBoard;
    Fill(board(2), {Bar(307, 0, x | kBarUpperSolid | kBarSign), Bar(307, 100, x | kBarLowerSolid | kBarSign)});
    Fill(board(1), {Bar(307, 0, y | kBarUpperSolid), Bar(307, 100, y | kBarLowerSolid)});
    for (BassBarVector* b : {&board(1), &board(2)})
        for (BassBar& bar : *b)
            bar.U[0] = bar.U[1] = bar.L[0] = bar.L[1] = 0, bar.U[2] = bar.L[2] = 127;
    // Column 1 meets the wall at v = 0.85: rows 12.55 (height 0) to 22.55 (height 100).
    const std::vector<long> rows = drawColumn(1);
    ASSERT_FALSE(rows.empty());
    const txpos wall = {std::sqrt(0.5), -std::sqrt(0.5), 0}, up = {0, 0, 1};
    const uint32_t shown = colour_[17 * kColumns + 1] & 0xFFFFFFu;
    EXPECT_EQ(shown, slGlColor(4, &wall) & 0xFFFFFFu);
    EXPECT_NE(shown, slGlColor(4, &up) & 0xFFFFFFu);
}

// Seen from above, a board whose material goes on above a band's slab holds there the colour of
// the wall it goes on into; the slab's top takes the colour of a board whose material ends there.
TEST_F(TileSweep, ABandsTopTakesItsColourFromABoardWhoseMaterialEndsThere)
{
    const ColourMapInForce colours(4, 200, 150, 90);
    ASSERT_TRUE(colours.map);
    slChangeColorMap(colours.map, 6, 20, 40, 220);
    slColorMap(colours.map);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    slGlLight();
    const uint8_t x = kBarXBoard;
    BassBar goesOn = Bar(1024, 100, x | kBarUpperSolid | kBarLowerSolid | kBarSign);
    goesOn.CU = 6;
    Fill(board(0), {Bar(1024, 0, x | kBarUpperSolid | kBarSign), goesOn, Bar(1024, 200, x | kBarLowerSolid | kBarSign)});
    run(1, 0, 100, 512, 512);
    run(3, 0, 100, 512, 512);
    // Column 5 sees the top at height 100 from board 0 to the middle of the tile: rows 20 to
    // 21.5, which holds the centre of row 20 (board 0's face owns rows 10 to 19).
    const std::vector<long> rows = drawColumn(5);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), 20);
    const txpos up = {0, 0, 1};
    EXPECT_EQ(colour_[20 * kColumns + 5] & 0xFFFFFFu, slGlColor(4, &up) & 0xFFFFFFu);
    EXPECT_NE(slGlColor(4, &up) & 0xFFFFFFu, slGlColor(6, &up) & 0xFFFFFFu);
}

// Every board holds material but the corner (1, 1) is cut off by a wall from (0.5, 1) to
// (1, 0.5). Seen from above, the top at height 100 lies 20 rows up: rows 20 + 3v.
TEST_F(TileSweep, ANotchedTileEndsItsTopAtTheWallAcrossTheCutCorner)
{
    run(0, 0, 100, 1024, 1024);
    run(1, 0, 100, 1024, 1024);
    run(2, 0, 100, 512, 512);
    run(3, 0, 100, 512, 512);
    const struct {
        long column;
        long lastRow;
    } cases[] = {
        {1, 22}, // u 0.15 misses the cut: the top reaches board 2 at row 23
        {9, 21}, // u 0.95 meets the wall at v 0.55: row 21.65
    };
    for (const auto& c : cases) {
        const std::vector<long> rows = drawColumn(c.column);
        ASSERT_FALSE(rows.empty()) << "column " << c.column;
        EXPECT_EQ(rows.front(), 10) << "column " << c.column;
        EXPECT_EQ(rows.back(), c.lastRow) << "column " << c.column;
    }
}

TEST_F(TileSweep, ASaddleIsDrawnInTwoHalvesAndLeavesTheBarsAsTheyWere)
{
    // Board 0's upper bar full and its lower bar not: the material is cut at two opposite
    // corners, (1, 1) and (0, 0), and every board has a partial bar in the slab.
    run(0, 0, 100, 600, 1024, false);
    run(1, 0, 100, 600, 600, false);
    run(2, 0, 100, 600, 600, true);
    run(3, 0, 100, 600, 600, true);
    std::vector<BassBar> before[4];
    for (int k = 0; k < 4; ++k)
        before[k] = barsOf(k);
    EXPECT_FALSE(drawColumn(5).empty());
    for (int k = 0; k < 4; ++k) {
        const std::vector<BassBar> after = barsOf(k);
        ASSERT_EQ(after.size(), before[k].size()) << "board " << k;
        EXPECT_EQ(std::memcmp(after.data(), before[k].data(), after.size() * sizeof(BassBar)), 0) << "board " << k;
    }
}

// Two tools' cuts meet on a wall across the tile: board 1's outline turns from colour 3 to 5
// at one height, board 3's at another. The wall (along X at v = 0.5, facing the viewer) is
// coloured 3 below the straight line between the two changes and 5 above it, seen from above
// (the sweep falls from the top) and from below (it rises).
TEST_F(TileSweep, AColourBoundaryAcrossAWallDividesItWhereTheLineMeetsTheColumn)
{
    const ColourMapInForce colours(5, 200, 150, 90);
    ASSERT_TRUE(colours.map);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    slGlLight();
    constexpr uint8_t kLow = 3, kHigh = 5;
    const txpos wall = {0, -1, 0};
    const uint32_t low = slGlColor(kLow, &wall) & 0xFFFFFFu, high = slGlColor(kHigh, &wall) & 0xFFFFFFu;
    ASSERT_NE(low, high);
    // Material from the board's far end back to its middle, changing colour at height `at`.
    auto halfBoard = [&](int k, uint32_t at) {
        auto bar = [](uint32_t z, uint8_t aux, uint8_t below, uint8_t above) {
            BassBar b = Bar(512, z, aux);
            b.CL = below;
            b.CU = above;
            b.U[2] = b.L[2] = 0;
            b.U[1] = b.L[1] = -127;
            return b;
        };
        Fill(board(k), {bar(0, kBarUpperSolid, kLow, kLow), bar(at, kBarClassMask, kLow, kHigh),
                        bar(100, kBarLowerSolid, kHigh, kHigh)});
    };
    const struct {
        const char* name;
        uint32_t board1, board3; // heights of the colour change on boards 1 and 3
        long column;
        bool fromBelow;
    } cases[] = {
        {"rising to the right, seen from above", 30, 70, 5, false},
        {"falling to the right, seen from above", 70, 30, 5, false},
        {"nearer board 1's end", 30, 70, 2, false},
        {"seen from below", 30, 70, 7, true},
        {"level: the slabs divide it", 50, 50, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        halfBoard(1, c.board1);
        halfBoard(3, c.board3);
        Fill(board(2), {Bar(1024, 0, kBarXBoard | kBarUpperSolid), Bar(1024, 100, kBarXBoard | kBarLowerSolid)});
        // From below, higher means nearer the top of the image: rows fall with height.
        r_.lowNear = c.fromBelow ? 1 : 0;
        r_.viewDir = r_.bodyViewDir = {0, 0.6, c.fromBelow ? 0.8 : -0.8};
        r_.baseCorner.y = c.fromBelow ? 30 : 10;
        context_.rowsPerZ = c.fromBelow ? -0.1 : 0.1;
        context_.depthPerZ = c.fromBelow ? 1e-4 : -1e-4;
        ASSERT_FALSE(drawColumn(c.column).empty());
        // The line between the changes, at the column's u; the wall's rows by height.
        const double u = (c.column + 0.5) / 10.0;
        const double boundary = c.board1 + u * (static_cast<double>(c.board3) - c.board1);
        long seen = 0;
        for (double z = 5; z < 100; z += 10) {
            if (std::fabs(z - boundary) < 6)
                continue;
            const double row = r_.baseCorner.y + 1.5 + z * context_.rowsPerZ;
            const uint32_t shown = colour_[static_cast<long>(std::floor(row)) * kColumns + c.column] & 0xFFFFFFu;
            EXPECT_EQ(shown, z < boundary ? low : high) << "height " << z << ", row " << row;
            ++seen;
        }
        EXPECT_GE(seen, 8);
    }
}

} // namespace
