// The board boolean on dump fixtures, its removed area, and the normal fix-ups.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "sl_bass_subtract.h"
#include "solid/tilestock/bass_test_util.h"
#include "tilestock/bass_board_boolean.h"
#include "tilestock/board_bars.h"

namespace {

std::wstring Fixture(const char* name)
{
    std::string path = std::string(TX_TEST_DATA_DIR) + "/board_dumps/" + name;
    return std::wstring(path.begin(), path.end());
}

std::string ReadText(const std::wstring& path)
{
    std::ifstream in(std::string(path.begin(), path.end()));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct DumpCase {
    const char* stock;
    const char* tool;
    const char* expected;
    int status;
};

TEST(BassBoardBoolean, DumpCasesGiveTheExpectedBoards)
{
    const DumpCase cases[] = {
        {"stock_full.txt", "tool_full_400_600.txt", "expect_full_slot.txt", 0},
        {"stock_full.txt", "tool_500_minus_200_400.txt", "expect_full_partial.txt", 0},
        {"stock_600_plus.txt", "tool_500_minus_200_400.txt", "expect_opposite_overlap.txt", 0},
        {"stock_600_plus.txt", "tool_424_minus.txt", "expect_opposite_touching.txt", 0},
        {"stock_600_plus.txt", "tool_300_plus_200_400.txt", "expect_same_side.txt", 0},
        {"stock_ends_on_start.txt", "tool_full_400_600.txt", "expect_ends_on_start.txt", -1},
    };
    const std::string out = testing::TempDir() + "board_result.txt";
    const std::wstring outPath(out.begin(), out.end());
    for (const DumpCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(slSubtBassBoardFromDump(Fixture(c.stock), Fixture(c.tool), outPath), c.status);
        EXPECT_EQ(ReadText(outPath), ReadText(Fixture(c.expected)));
    }
}

TEST(BassBoardBoolean, MissingToolFileLeavesTheStockAsItWas)
{
    const std::string out = testing::TempDir() + "board_result_missing.txt";
    const std::wstring outPath(out.begin(), out.end());
    EXPECT_EQ(slSubtBassBoardFromDump(Fixture("stock_full.txt"), Fixture("no_such_tool.txt"), outPath), 0);
    EXPECT_EQ(ReadText(outPath), ReadText(Fixture("stock_full.txt")));
}

// Removed area in board-position units x Z units, as the cut volume sums it.
TEST(BassBoardBoolean, RemovedAreaMatchesTheCutCrossSection)
{
    struct AreaCase {
        std::vector<BassBar> stock;
        std::vector<BassBar> tool;
        long status;
        double area;
    };
    const uint8_t start = kBarXBoard | kBarUpperSolid, end = kBarXBoard | kBarLowerSolid;
    const AreaCase cases[] = {
        {SolidColumn(0, 1000), SolidColumn(400, 600), 1, 1024.0 * 200},
        {SolidColumn(0, 1000), SolidColumn(900, 1200), 1, 1024.0 * 100},
        {SolidColumn(0, 1000), {Bar(500, 200, start | kBarSign), Bar(500, 400, end | kBarSign)}, 1, 500.0 * 200},
        {{Bar(600, 0, start), Bar(600, 1000, end)}, {Bar(424, 0, start | kBarSign), Bar(424, 1000, end | kBarSign)}, 0, 0},
        {SolidColumn(0, 1000), SolidColumn(1200, 1300), 0, 0},
    };
    for (const AreaCase& c : cases) {
        BassBarVector stock, tool;
        Fill(stock, c.stock);
        Fill(tool, c.tool);
        BassBlockResult block;
        double area = -1;
        EXPECT_EQ(BassBoardSubtract(nullptr, 1, stock, tool, block, &area), c.status);
        EXPECT_DOUBLE_EQ(area, c.area);
        EXPECT_EQ(BassCheckBoardBars(stock), kBoardOk);
    }
}

// A tool standing exactly on the stock's top recolours it only when the colours differ.
TEST(BassBoardBoolean, ToolOnTheTopReachesInOnlyForAnotherColour)
{
    struct Case {
        uint8_t toolColour;
        bool changed;
    };
    for (const Case& c : {Case{4, false}, Case{9, true}}) {
        BassBarVector stock, tool;
        Fill(stock, SolidColumn(0, 1000));  // top's upper colour 4
        std::vector<BassBar> t = SolidColumn(1000, 1200);
        t[0].CL = c.toolColour;
        Fill(tool, t);
        BassBlockResult block;
        double area = -1;
        EXPECT_EQ(BassBoardSubtract(nullptr, 1, stock, tool, block, &area), c.changed ? 1 : 0);
        EXPECT_EQ(stock[stock.size() - 1].Z(), c.changed ? 999u : 1000u);
        if (c.changed) {
            EXPECT_EQ(stock[stock.size() - 1].CU, 9);
            EXPECT_DOUBLE_EQ(area, 1024.0);
        }
    }
}

// Passes of a sloped tool face, each a little deeper and steeper than the last, as a finishing
// raster leaves them on a board: the board keeps the last face's foot and the column's top,
// not a vertex at every height an earlier pass left on the face that cuts it away.
TEST(BassBoardBoolean, EachPassReplacesTheFaceItCutsAway)
{
    const uint8_t start = kBarXBoard | kBarUpperSolid, end = kBarXBoard | kBarLowerSolid;
    BassBarVector stock;
    Fill(stock, SolidColumn(0, 2000));
    for (int pass = 0; pass < 40; ++pass) {
        const auto foot = static_cast<uint32_t>(1000 - 20 * pass);
        BassBarVector tool;
        Fill(tool, {Bar(50, foot, start), Bar(1020, 3000, end)});
        BassBlockResult block;
        ASSERT_EQ(BassBoardSubtract(nullptr, 1, stock, tool, block, nullptr), 1) << "pass " << pass;
        ASSERT_EQ(BassCheckBoardBars(stock), kBoardOk) << "pass " << pass;
        for (const BassBar& bar : stock)
            EXPECT_FALSE(bar.Z() > foot && bar.Z() < 2000) << "pass " << pass << " left a vertex at " << bar.Z();
    }
    // The column's start, the step at the last face's foot (two bars) and the column's top.
    EXPECT_EQ(stock.size(), 4u);
}

TEST(BassBoardBoolean, StatusesCombineWithoutLosingAFailure)
{
    struct Case {
        long held, next, expected;
    };
    const Case cases[] = {{0, 1, 1}, {1, 0, 1}, {-1, 1, -1}, {1, -1, -1}, {-1, -2, -2}, {0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(BassCombineStatus(c.held, c.next), c.expected) << c.held << " then " << c.next;
}

TEST(BassBoardBoolean, NeighbourFixesAdjustOnlyTilesOfTheGrid)
{
    BassPtr stock = MakeFormedBass(txpos{0, 0, 0}, txpos{10, 10, 10});
    const int32_t count = stock->pTiles->nTileCount;
    BassBarVector* board = BassBoard(stock.get(), 0, 2);
    std::vector<BassBar> column = SolidColumn(0, 500);
    column[0].U[0] = 60;
    column[0].U[1] = 50;
    column[0].U[2] = 80;
    Fill(*board, column);
    BassNormalFixLists fixes;
    fixes.neighbour = {{2, kBassFixFirstSet, 0}, {0, kBassFixFirstSet, 0}, {count + 1, kBassFixFirstSet, 0}};
    BassApplyNeighbourNormals(fixes, stock.get());
    EXPECT_TRUE(fixes.neighbour.empty());
    const BassBar& fixed = (*board)[0];
    EXPECT_EQ(fixed.U[1], 0);
    EXPECT_EQ(fixed.U[0], 76);   // 60 * 127 / 100, rounded
    EXPECT_EQ(fixed.U[2], 102);  // 80 * 127 / 100, rounded
}

} // namespace
