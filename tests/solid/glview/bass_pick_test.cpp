// Picking on a drawn box stock through the view: the picked point and normal on the top
// and the front face, the texts shown, the record kept for the feature search, and a
// pick beside the stock.
#include <cmath>
#include <string>

#include "sl_bass_build.h"
#include "sl_bass_pick.h"
#include "sl_bass_pool.h"
#include "solid/glview/box_stock_view.h"
#include "solid/tilestock/bass_test_util.h"
#include "tilestock/bass_feature_pick.h"
#include "tilestock/bass_record.h"

namespace {

// Picks through the view's pick fields. A test chooses the plane first, then picks, and only then
// asks for the coordinates, because that query works from what the pick left in the stock's tiles.
class BassPickTest : public BoxStockViewTest {
protected:

    // The view is ended and begun again so that the frame is set up with the new plane before a
    // pick.
    void usePlane(long plane)
    {
        slSetViewPlane(view_, plane);
        slEndDraw(view_, 0);
        ASSERT_EQ(slBeginDraw(view_, 1), 1);
    }

    int pick(int x, int y)
    {
        view_->pickX = x;
        view_->pickY = y;
        return slBassPickProcess(view_, stock_.get(), tileText_, 64, pointText_, 128, &column_, &row_, 0);
    }

    // The starting texts are markers: if they are still there after a call, the call wrote nothing
    // into the buffers.
    wchar_t tileText_[64] = L"before";
    wchar_t pointText_[128] = L"before";
    int column_ = -7, row_ = -7;
};

TEST_F(BassPickTest, PickOnTheTopGivesItsHeightAndAnUpwardNormal)
{
    usePlane(0);
    ASSERT_EQ(pick(50, 50), 0);
    long column = 0, row = 0, tile = 0;
    slBassDebugPickedTile(stock_.get(), column, row, tile);
    EXPECT_EQ(column, column_);
    EXPECT_EQ(row, row_);
    // The tile number counts from 1, row by row: column 0 of row 0 is tile 1, and column 2 of row
    // 1 is nTileCntX + 3.
    EXPECT_EQ(tile, row * stock_->pTiles->nTileCntX + column + 1);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(std::wstring(tileText_).rfind(L"X_TileNo ", 0), 0u) << tileText_;
    EXPECT_NE(std::wstring(pointText_).find(L"Result: 0\r\n"), std::wstring::npos) << pointText_;

    txpos point{}, normal{};
    ASSERT_EQ(slBassPickGetCoord(stock_.get(), &point, &normal), 0);
    // The box is 40 high and centred on the origin, so its top is at z 20; the height may be off
    // by one step.
    EXPECT_NEAR(point.z, 20, stock_->pTiles->dZStep);
    EXPECT_NEAR(normal.z, 1, 1e-9);
    ASSERT_TRUE(stock_->pTiles->pFeaturePick);
    const auto& items = stock_->pTiles->pFeaturePick->Items();
    ASSERT_EQ(items.size(), 2u); // one from the pick, one from the query above
    // The pick's own record comes first and carries -1 as its distance.
    EXPECT_EQ(items[0].distance, -1.0);
    EXPECT_EQ(items[0].tile, tile);
}

TEST_F(BassPickTest, PickOnTheFrontFaceGivesAPointOnItFacingOut)
{
    usePlane(1); // looking along +Y at the face y = -30
    ASSERT_EQ(pick(40, 50), 0);
    txpos point{}, normal{};
    ASSERT_EQ(slBassPickGetCoord(stock_.get(), &point, &normal), 0);
    EXPECT_NEAR(point.y, -30, stock_->dTileSize);
    // A pixel is 2.4 units high, so the centre of row 50 is at (50.5 - 50) * 2.4 = 1.2; one pixel
    // of error is allowed.
    EXPECT_NEAR(point.z, 1.2, 2.4);
    EXPECT_LT(normal.y, -0.9);
}

TEST_F(BassPickTest, PickBesideTheStockMissesAndKeepsTheTexts)
{
    usePlane(1);
    // Column 5 looks at x = (5.5 - 50) * 2.4 = -106.8, well left of the box's side at x -50.
    EXPECT_EQ(pick(5, 50), kSlBassPickMissed);
    EXPECT_EQ(std::wstring(tileText_), L"before");
    EXPECT_EQ(std::wstring(pointText_), L"before");
    EXPECT_EQ(slBassPickProcess(nullptr, stock_.get(), tileText_, 64, pointText_, 128, nullptr, nullptr, 0), -1);
}

// The pick fields are written by hand, without a pick. The last column and the last row are
// refused as well, although they are inside the tile counts.
TEST_F(BassPickTest, PickFieldsOutsideTheGridGiveNoPoint)
{
    BassTiles& t = *stock_->pTiles;
    const struct {
        int32_t x, y, z;
    } cases[] = {{-1, 0, 10}, {0, -1, 10}, {t.nTileCntX - 1, 0, 10}, {0, t.nTileCntY - 1, 10}, {0, 0, -5},
                 {t.nTileCntX + 3, 0, 10}};
    for (const auto& c : cases) {
        t.nPickX = c.x, t.nPickY = c.y, t.nPickZ = c.z;
        // Starting from 1 shows that a refused query clears its outputs instead of leaving them
        // alone.
        txpos point{1, 1, 1}, normal{1, 1, 1};
        EXPECT_EQ(slBassPickGetCoord(stock_.get(), &point, &normal), -1) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(point.x, 0);
        EXPECT_EQ(normal.z, 0);
    }
}

} // namespace
