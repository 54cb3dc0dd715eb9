/*
 * Checks the outlines drawn between neighbouring bars of a tile's boards, and the stretch of a
 * board that a single bar covers. The drawing test captures the GL lines in feedback mode and
 * compares them with projected tile corners. It then alters the same stock's bars, so its steps
 * depend on their order. The second test calls the outline function directly and needs no view.
 */
#include "glview/bar_outlines.h"
#include "solid/glview/feedback.h"
#include "solid/glview/view_fixture.h"
#include "solid/tilestock/subtract_test_util.h"

#include <cmath>

namespace {

TEST_F(DrawingViewTest, BarOutlinesLoopBetweenNeighbouringBars)
{
    // 11 x 11 tiles of side 1 (the view's units), each board one solid run from 0 to 5.
    BassPtr stock = MakeBlockStock(10, 10, 5, 1, 5);
    const double unit = stock->pTiles->dZStep;
    slSetViewPlane(view_, 1); // from the front: a tile side is 7.6 pixels
    slSetViewRange(view_, 11, 11, 10, 0, 0, 0);
    GLint depthBefore = 0, depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    int result = 0;
    const FeedbackPrimitives drawn = captureFeedback(
        [&] { result = BassDrawTileBarOutlines(2, false, false, 128, 2.0, stock.get(), 3); });
    EXPECT_EQ(result, 0);
    ASSERT_EQ(drawn.lines.size(), 4u); // one loop: bottom, end, top, start
    const txpos& o = stock->BassOriginInWorld;
    const tagSLintpos start = slGetGLScreenPoint2i({o.x + 3, o.y + 2, 0});
    const tagSLintpos end = slGetGLScreenPoint2i({o.x + 4, o.y + 2, 0});
    // Both ends of a line must lie within a pixel of the tile's start or end. The two are 7.6
    // pixels apart, so the tolerance cannot confuse them.
    for (const auto& line : drawn.lines)
        for (const auto& v : line)
            EXPECT_TRUE(std::fabs(v[0] - start.x) <= 1 || std::fabs(v[0] - end.x) <= 1) << v[0];
    EXPECT_EQ(stock->pTiles->dZStep, unit) << "the height factor scales the drawing only";

    struct Case {
        long column, row;
        int expected;
    } cases[] = {{-1, 0, 0}, {0, 11, 0}, {11, 0, 0}};
    // Indices run from 0 to 10, so -1 and 11 lie just outside. Such a tile gives 0, not an error.
    for (const Case& c : cases)
        EXPECT_EQ(BassDrawTileBarOutlines(c.row, true, true, 0, 1, stock.get(), c.column), c.expected);

    // a pair of bars of two boards is refused; a lone bar makes no pair and draws nothing
    BassBarVector& board = *BassBoard(stock.get(), 0, BassTileNumber(*stock->pTiles, 1, 1));
    ASSERT_GE(board.size(), 2u);
    // Flipping the board bit of the second bar alone puts the pair on two different boards.
    board[1].Aux ^= kBarXBoard;
    EXPECT_EQ(BassDrawTileBarOutlines(1, false, false, 128, 3, stock.get(), 1), -1);
    board.erase(1, board.size());
    EXPECT_EQ(captureFeedback([&] { result = BassDrawTileBarOutlines(1, false, false, 128, 3, stock.get(), 1); })
                  .lines.size(),
              0u);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(stock->pTiles->dZStep, unit);
    // Compared after drawn, out-of-grid and refused calls alike, so an early return must also
    // leave the matrix stack level.
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
}

TEST(BarOutline, PositionsCountFromTheBoardsEndUnlessMarked)
{
    BassPtr stock = MakeBlockStock(10, 10, 5, 1, 5);
    // A position counts in 1/1024 of the tile side. Unmarked, 256 covers 1 - 256/1024 = 0.75 up to
    // 1; with kBarSign it covers 0 to 0.25. 1025 is cut to the full side.
    struct Case {
        int32_t position;
        uint8_t aux;
        double from, to;
    } cases[] = {{1024, kBarXBoard, 0, 1}, {256, kBarXBoard, 0.75, 1}, {256, kBarXBoard | kBarSign, 0, 0.25},
                 {1025, kBarXBoard | kBarSign, 0, 1}, {512, 0, 0.5, 1}};
    for (const Case& c : cases) {
        BassBar bar = {};
        bar.SetWord(c.position, 0);
        bar.Aux = c.aux;
        txpos a, b;
        BassBarOutline(10, 20, 0, stock.get(), bar, &a, &b);
        const bool alongX = c.aux & kBarXBoard;
        // The corner passed in is (10, 20) and the side is 1, so subtracting the corner leaves the
        // fraction along the board.
        EXPECT_DOUBLE_EQ(alongX ? a.x - 10 : a.y - 20, c.from) << c.position;
        EXPECT_DOUBLE_EQ(alongX ? b.x - 10 : b.y - 20, c.to) << c.position;
    }
}

} // namespace
