#include "sl_bass_build.h"
#include "sl_bass_pool.h"
#include "sl_bass_subtract.h"
#include "sl_primitives.h"
#include "sl_view_bass.h"
#include "solid/glview/feedback.h"
#include "solid/glview/view_fixture.h"
#include "solid/tilestock/subtract_test_util.h"
#include "tilestock/bass_record.h"

#include <algorithm>
#include <cmath>

namespace {

// A 100 x 80 x 30 block with a 10 deep pocket from x 20 (and a third of a tile) over y 20..50, seen from the front
// (x to the right, z up) with the block filling the window.
class BassElmTest : public DrawingViewTest {
protected:
    void SetUp() override
    {
        DrawingViewTest::SetUp();
        if (IsSkipped())
            return;
        slBassThreadPoolInit(3);
        stock_.reset(slCreateBass());
        FacetsPtr box(slBoxFacets(100, 80, 30));
        ASSERT_EQ(slBuildBassFacets(stock_.get(), box.get(), 1, txpos{0, 0, 0}), 0);
        slBassSubtractInit(stock_.get());
        // A wall off the tile boundaries runs through a tile column.
        wallX_ = 20 + stock_->dTileSize / 3;
        FacetsPtr pocket(slBoxFacets(40, 30, 10));
        Translate(pocket.get(), wallX_, 20, 20);
        slBassSubtractSync(stock_.get(), pocket.get(), nullptr);
        slBassThreadPoolWait();
        slSetViewPlane(view_, 1);
        slSetViewRange(view_, 100, 80, 30, 0, 0, 0);
        slEndDraw(view_, 0);
        ASSERT_EQ(slBeginDraw(view_, 1), 1);
    }

    BassPtr stock_;
    double wallX_ = 0;
};

TEST_F(BassElmTest, OutlineOfATileOnThePocketEdgeLiesOnItsBars)
{
    const BassTiles& t = *stock_->pTiles;
    const double d = stock_->dTileSize;
    const txpos& o = stock_->BassOriginInWorld;
    const auto column = static_cast<int32_t>((wallX_ - o.x) / d), row = static_cast<int32_t>((35 - o.y) / d);
    const int32_t tile = BassTileNumber(t, column, row);
    const FeedbackPrimitives drawn =
        captureFeedback([&] { EXPECT_EQ(slShowBassElm(0x40000 | 0x800, stock_.get(), tile), 0); });
    ASSERT_FALSE(drawn.lines.empty());

    // Every drawn end lies, within a pixel, at a bar's height and at a board end or a bar's
    // point along the board.
    const BassBarVector& bars = *BassBoard(stock_.get(), 0, tile);
    std::vector<txpos> heights, points;
    for (const BassBar& bar : bars) {
        const double z = bar.Z() / t.dZScale + o.z;
        const double f = bar.Aux & kBarSign ? bar.Position() / 1024.0 : 1 - bar.Position() / 1024.0;
        heights.push_back(slGetGLScreenPoint3f({o.x + column * d, o.y + row * d, z}));
        points.push_back(slGetGLScreenPoint3f({o.x + (column + f) * d, o.y + row * d, z}));
    }
    const double start = slGetGLScreenPoint3f({o.x + column * d, 0, 0}).x;
    const double end = slGetGLScreenPoint3f({o.x + (column + 1) * d, 0, 0}).x;
    for (const auto& line : drawn.lines)
        for (const auto& v : line) {
            bool atHeight = false, atPoint = std::fabs(v[0] - start) <= 1 || std::fabs(v[0] - end) <= 1;
            for (size_t k = 0; k < heights.size(); ++k) {
                atHeight = atHeight || std::fabs(v[1] - heights[k].y) <= 1;
                atPoint = atPoint || std::fabs(v[0] - points[k].x) <= 1;
            }
            EXPECT_TRUE(atHeight && atPoint) << v[0] << ", " << v[1];
        }
    // The pocket wall runs from the floor (z 20) to the top (z 30).
    const tagSLintpos floor = slGetGLScreenPoint2i({wallX_, 0, 20}), top = slGetGLScreenPoint2i({wallX_, 0, 30});
    // It may be drawn in pieces (a bar between floor and top): the upright pieces on the
    // wall's column together reach from the floor to the top.
    double low = 1e9, high = -1e9;
    for (const auto& line : drawn.lines)
        if (std::fabs(line[0][0] - floor.x) <= 1 && std::fabs(line[1][0] - floor.x) <= 1 &&
            std::fabs(line[0][1] - line[1][1]) > 1) {
            low = std::min({low, double(line[0][1]), double(line[1][1])});
            high = std::max({high, double(line[0][1]), double(line[1][1])});
        }
    const bool wall = std::fabs(low - floor.y) <= 1 && std::fabs(high - top.y) <= 1;
    EXPECT_TRUE(wall);
}

TEST_F(DrawingViewTest, BassElmSamplingAndSetFlagsChooseTheBoards)
{
    // 10 x 10 tiles of side 1, one full-width bar pair per board: one position line each.
    BassPtr stock = MakeBlockStock(10, 10, 5, 1, 5);
    const auto lines = [&](int flags) {
        return captureFeedback([&] { EXPECT_EQ(slShowBassElm(0x80000 | flags, stock.get(), 0), 0); }).lines.size();
    };
    const size_t all = lines(0);
    EXPECT_EQ(all, static_cast<size_t>(stock->pTiles->nTileCount) * 2 * 2);
    EXPECT_EQ(lines(0x4000), 9u * 2 * 2); // columns and rows 0, 4 and 8
    EXPECT_EQ(lines(0x4000 | 0x8000), 4u * 2 * 2);
    EXPECT_EQ(lines(0x400), all / 2);
    EXPECT_EQ(lines(0x400 | 0x10000), all);
    EXPECT_EQ(slShowBassElm(0x80000, nullptr, 0), 1);
}

} // namespace
