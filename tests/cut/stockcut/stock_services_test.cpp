// Stocks rebuilt from shape files and the touch tests of a milling tool, on the example's
// box stock (100 x 80 x 30, lower corner at the origin).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "cut/fixtures/tool_fixtures.h"
#include "sl_bass_pool.h"
#include "sl_bass_surface.h"
#include "sl_matrix.h"
#include "sl_primitives.h"
#include "stock_fixtures.h"
#include "support/scratch_folder.h"
#include "txl_stock.h"
#include "txl_toolshape.h"
#include "tx_math.h"

namespace {

// Checks stocks rebuilt from STL, revolved profile and sweep files, then how far a tool or facet
// set can move before it touches a stock, and whether a moving facet set collides with it.
// StockFromFiles gives each file test a box stock and a scratch folder; the touch and collision
// tests build their own. Stocks are held by a unique_ptr with this deleter, so a failed ASSERT
// still frees them. Rebuilds are judged by volume, and failed ones also by the stock keeping the
// same tile pointer. Distances to a tile stock are compared within one tile size, those to a facet
// set almost exactly.
struct StockDeleter {
    void operator()(TXLstock* s) const { txlDestroyStock(s); }
};
using StockPtr = std::unique_ptr<TXLstock, StockDeleter>;

constexpr double kBoxVolume = 100.0 * 80.0 * 30.0;

// The shape must be built before the tool is used: the touch test refuses a tool that has only its
// dimensions, as the bare tool further down shows.
tagToolList FlatTool(double dia = 10)
{
    tagToolList tool = MillingTool(kToolFlat, dia, 60, 20);
    EXPECT_EQ(txlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    return tool;
}

// Serves as the tolerance for positions and distances measured on tiles, which are no finer than
// the grid.
double TileHeight(TXLstock* stock) { return slGetBassTileSize(stock->bass); }

class StockFromFiles : public ::testing::Test {
protected:
    void SetUp() override { stock_.reset(MakeBoxStock(100, 80, 30, 3)); }
    // Written from the fixture's own stock, so a stock rebuilt from the file must come out with
    // kBoxVolume.
    std::wstring BoxStl()
    {
        const std::wstring path = scratch_.file(L"box.stl");
        EXPECT_EQ(slSaveBassToStl(stock_->bass, path.c_str(), 1), 0);
        return path;
    }
    const TempFolder scratch_{"stock-files-"};
    StockPtr stock_;
};

TEST_F(StockFromFiles, StlRebuildKeepsTheTileSettingsAndAFailureKeepsTheStock)
{
    const std::wstring stl = BoxStl();
    // Starts as a cube of volume 1000, so reaching 240000 proves that the file replaced it. Its
    // fineness equals the fixture's, which lets the untouched stock_ serve as the reference for
    // the settings.
    StockPtr other(MakeBoxStock(10, 10, 10, 3));
    ASSERT_EQ(txlBuildStockStl(other.get(), stl.c_str(), 3, txpos{0, 0, 0}, 0), 0);
    EXPECT_NEAR(slVolumeBass(other->bass), kBoxVolume, kBoxVolume * 0.01);
    tagBassItems kept{}, first{};
    slGetBassAllItems(other->bass, &kept);
    slGetBassAllItems(stock_->bass, &first);
    EXPECT_EQ(kept.dStep, first.dStep);
    EXPECT_EQ(kept.dItem1, first.dItem1);
    EXPECT_EQ(other->profile, nullptr);

    // Comparing the pointer shows that a failed build leaves the very same tile stock, not an
    // equal one built again.
    SLbass* before = other->bass;
    const std::wstring broken = scratch_.file(L"broken.stl");
    // The text stops in the middle of a vertex.
    writeBytes(broken, "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0");
    EXPECT_NE(txlBuildStockStl(other.get(), broken.c_str(), 3, txpos{0, 0, 0}, 0), 0);
    EXPECT_NE(txlBuildStockStl(other.get(), scratch_.file(L"missing.stl").c_str(), 3, txpos{0, 0, 0}, 0), 0);
    EXPECT_EQ(other->bass, before);
    EXPECT_NEAR(slVolumeBass(other->bass), kBoxVolume, kBoxVolume * 0.01);
    EXPECT_EQ(txlBuildStockStl(nullptr, stl.c_str(), 3, txpos{}, 0), kTxlErrArgument);
    EXPECT_EQ(txlBuildStockStl(other.get(), nullptr, 3, txpos{}, 0), kTxlErrArgument);
}

TEST_F(StockFromFiles, RevolvedProfileFileBuildsProfileAndRevolvedTiles)
{
    const std::wstring rvl = scratch_.file(L"bar.rvl");
    // The points are radius and z: up the side at radius 10 to z 100, then in to the axis, giving
    // a cylinder of volume pi * 100 * 100, about 31416.
    writeBytes(rvl, "from 10 0\nline 10 100\nline 0 100\n");
    // The last argument has limits on both sides: 0 and 361 are refused, 72 is taken.
    EXPECT_EQ(txlBuildStockRvl(stock_.get(), rvl.c_str(), 3, txpos{0, 0, 0}, 0), kTxlErrArgument);
    EXPECT_EQ(txlBuildStockRvl(stock_.get(), rvl.c_str(), 3, txpos{0, 0, 0}, 361), kTxlErrArgument);
    ASSERT_EQ(txlBuildStockRvl(stock_.get(), rvl.c_str(), 3, txpos{0, 0, 0}, 72), 0);
    ASSERT_NE(stock_->profile, nullptr);
    ASSERT_NE(stock_->profileFacets, nullptr);
    EXPECT_EQ(stock_->facetsCurrent, 1);
    const double cylinder = kPi * 10 * 10 * 100;
    EXPECT_NEAR(slVolumeBass(stock_->bass), cylinder, cylinder * 0.03);

    // A file without any element must fail before either the tiles or the profile is replaced.
    const std::wstring empty = scratch_.file(L"empty.rvl");
    writeBytes(empty, "\n");
    SLbass* before = stock_->bass;
    tagRvls* profile = stock_->profile;
    EXPECT_NE(txlBuildStockRvl(stock_.get(), empty.c_str(), 3, txpos{0, 0, 0}, 36), 0);
    EXPECT_EQ(stock_->bass, before);
    EXPECT_EQ(stock_->profile, profile);
}

// A sweep outline (a 60 x 40 plate with a 20 x 20 window, joined by a bridge) replaces the
// tile stock and drops the profile; a broken file keeps the stock it had.
TEST_F(StockFromFiles, SweepFileBuildsTheOutlineExtrudedAndDropsTheProfile)
{
    const std::wstring rvl = scratch_.file(L"bar.rvl");
    writeBytes(rvl, "from 10 0\nline 10 100\nline 0 100\n");
    // Gives the stock a profile first, so that the sweep has one to drop.
    ASSERT_EQ(txlBuildStockRvl(stock_.get(), rvl.c_str(), 3, txpos{0, 0, 0}, 36), 0);
    ASSERT_NE(stock_->profile, nullptr);

    const std::wstring plate = scratch_.file(L"plate.swp");
    // The outline is a single closed path: round the plate to (60, 20), across the bridge to (40,
    // 20), round the window the opposite way and back over the same bridge. The bridge is run in
    // both directions and so adds no area, leaving (2400 - 400) * 10 = 20000.
    writeBytes(plate, "xyplane 0 10\nfrom 60 20\nline 60 40\n0 40\n0 0\n60 0\n60 20\n"
                      "40 20\n40 10\n20 10\n20 30\n40 30\n40 20\n60 20\n");
    ASSERT_EQ(txlBuildStockSweep(stock_.get(), plate.c_str(), 3, txpos{5, 0, 0}), 0);
    EXPECT_EQ(stock_->profile, nullptr);
    EXPECT_EQ(stock_->profileFacets, nullptr);
    const double volume = (60.0 * 40.0 - 20.0 * 20.0) * 10.0;
    EXPECT_NEAR(slVolumeBass(stock_->bass), volume, volume * 0.01);
    txpos min{}, max{};
    ASSERT_EQ(slMinMaxBassInWorld(&min, &max, stock_->bass), 0);
    // The setting position moves the 60 long plate by 5, so it spans x 5 to 65.
    EXPECT_NEAR(min.x, 5, TileHeight(stock_.get()));
    EXPECT_NEAR(max.x, 65, TileHeight(stock_.get()));

    SLbass* before = stock_->bass;
    const std::wstring broken = scratch_.file(L"broken.swp");
    // The last line holds three numbers where a point in the plane has two. Such a file gives -1,
    // a missing one -5, so callers can tell them apart.
    writeBytes(broken, "xyplane 0 10\nfrom 0 0\nline 1 2 3\n");
    EXPECT_EQ(txlBuildStockSweep(stock_.get(), broken.c_str(), 3, txpos{}), -1);
    EXPECT_EQ(txlBuildStockSweep(stock_.get(), scratch_.file(L"missing.swp").c_str(), 3, txpos{}), -5);
    EXPECT_EQ(stock_->bass, before);
    EXPECT_NEAR(slVolumeBass(stock_->bass), volume, volume * 0.01);
    EXPECT_EQ(txlBuildStockSweep(nullptr, plate.c_str(), 3, txpos{}), kTxlErrArgument);
    EXPECT_EQ(txlBuildStockSweep(stock_.get(), nullptr, 3, txpos{}), kTxlErrArgument);
}

TEST(StockTouch, ToolAboveTheBoxTouchesItsTopAfterTen)
{
    StockPtr stock(MakeBoxStock(100, 80, 30, 3));
    tagToolList tool = FlatTool();
    const tagSLm4x4s identity = [] {
        tagSLm4x4s m;
        slM4x4pReset(&m);
        return m;
    }();
    double distance = -1;
    // The tip starts at z 40 and the top face is at 30. A null matrix in the later calls works
    // like this identity.
    ASSERT_EQ(txlMillTouchStock(stock.get(), &tool, {50, 40, 40}, {50, 40, 0}, &identity, &distance), 1);
    EXPECT_NEAR(distance, 10, TileHeight(stock.get()));
    // Sideways from beside the box: the side face at x = 0 is 5 + 20 away from the axis.
    ASSERT_EQ(txlMillTouchStock(stock.get(), &tool, {-25, 40, 10}, {0, 40, 10}, nullptr, &distance), 1);
    EXPECT_NEAR(distance, 20, TileHeight(stock.get()));
    // A facing pass along the box's edge: the axis on the face y = 0 grazes it, the half of
    // the tool over the box meets the side face as early.
    ASSERT_EQ(txlMillTouchStock(stock.get(), &tool, {-30, 0, 29}, {110, 0, 29}, nullptr, &distance), 1);
    EXPECT_NEAR(distance, 25, TileHeight(stock.get()));
    // Nothing below the tool's path: no touch, the output stays.
    distance = -1;
    EXPECT_EQ(txlMillTouchStock(stock.get(), &tool, {50, 140, 40}, {50, 140, 0}, nullptr, &distance), 0);
    EXPECT_EQ(distance, -1);
    // A move whose ends coincide has no direction and is refused, which differs from the 0 of a
    // move that meets nothing.
    EXPECT_EQ(txlMillTouchStock(stock.get(), &tool, {50, 40, 40}, {50, 40, 40}, nullptr, &distance),
              kTxlErrArgument);
    EXPECT_EQ(txlMillTouchStock(nullptr, &tool, {50, 40, 40}, {50, 40, 0}, nullptr, &distance),
              kTxlErrArgument);
    tagToolList bare = MillingTool(kToolFlat, 10, 60, 20);
    EXPECT_EQ(txlMillTouchStock(stock.get(), &bare, {50, 40, 40}, {50, 40, 0}, nullptr, &distance), kTxlErrRefused);
}

TEST(StockTouch, QueuedCutsAreSeenByTheTouch)
{
    StockPtr stock(MakeBoxStock(100, 80, 30, 3));
    tagToolList tool = FlatTool(20);
    tagSLm4x4s identity;
    slM4x4pReset(&identity);
    long direction = kTxlMovePlunge;
    // Nothing waits for this cut before the touch is asked for. The pocket floor is at z 22, so
    // the probe must travel 40 - 22 = 18; an answer of 10 would mean it met the uncut top. The
    // probe's radius 5 clears the pocket's radius 10.
    ASSERT_EQ(txlLinMillStock(stock.get(), &tool, kTxlCutRemove, {50, 40, 40}, {50, 40, 22}, &identity, &identity,
                              &direction, 3, 0.01, nullptr, nullptr),
              0);
    tagToolList probe = FlatTool(10);
    double distance = 0;
    ASSERT_EQ(txlMillTouchStock(stock.get(), &probe, {50, 40, 40}, {50, 40, 0}, nullptr, &distance), 1);
    EXPECT_NEAR(distance, 18, TileHeight(stock.get()));
}

TEST(StockTouch, ToolMovingAlongAFacetSetStopsAtItsFace)
{
    tagToolList tool = FlatTool();
    std::unique_ptr<tagfacets, decltype(&slDestroyFacets)> box(slBoxFacets(100, 80, 30), slDestroyFacets);
    ASSERT_NE(box, nullptr);
    double value = -1;
    ASSERT_EQ(txlMillTouchFacets(box.get(), &tool, {50, 40, 40}, {50, 40, 0}, nullptr, nullptr, &value), 1);
    // Facets give the face itself and not a tile grid, so the tolerance can be this tight.
    EXPECT_NEAR(value, 10, 1e-9);
    tagSLm4x4s lifted;
    // The matrix places the facet set: raised by 5 its top is at 35, and the same move touches
    // after 5 instead of 10.
    slM4x4pTransn(&lifted, 0, 0, 5);
    ASSERT_EQ(txlMillTouchFacets(box.get(), &tool, {50, 40, 40}, {50, 40, 0}, &lifted, nullptr, &value), 1);
    EXPECT_NEAR(value, 5, 1e-9);
    EXPECT_EQ(txlMillTouchFacets(box.get(), &tool, {50, 140, 40}, {50, 140, 0}, nullptr, nullptr, &value), 0);
    EXPECT_EQ(txlMillTouchFacets(box.get(), &tool, {1, 1, 1}, {1, 1, 1}, nullptr, nullptr, &value),
              kTxlErrArgument);
    EXPECT_EQ(txlMillTouchFacets(nullptr, &tool, {1, 1, 1}, {1, 1, 0}, nullptr, nullptr, &value),
              kTxlErrArgument);
}

TEST(StockCollision, AFacetSetMovingIntoTheBoxCollidesWithoutCuttingIt)
{
    StockPtr stock(MakeBoxStock(100, 80, 30, 3));
    std::unique_ptr<tagfacets, decltype(&slDestroyFacets)> cube(slBoxFacets(4, 4, 4), slDestroyFacets);
    tagSLm4x4s identity;
    slM4x4pReset(&identity);
    const double volume = slVolumeBass(stock->bass);
    struct Case {
        txpos start, end;
        bool collides;
    };
    // The last case starts and ends clear of the stock, so testing the ends alone would miss it;
    // the move has to be stepped.
    const Case cases[] = {
        {{10, 10, 40}, {90, 10, 40}, false},      // above the top all the way
        {{10, 10, 40}, {10, 10, 20}, true},       // down into it
        {{10, 10, 20}, {10, 10, 20.00001}, true}, // too short to step: tested at its end
        {{200, 200, 0}, {300, 200, 0}, false},    // its box misses the stock
        {{-20, 40, 10}, {120, 40, 10}, true},     // through it, both ends outside
    };
    for (const Case& c : cases) {
        const long r = txlLinColStockXFacets(stock.get(), cube.get(), c.start, c.end, &identity, 0, 0);
        EXPECT_EQ(r > 0, c.collides) << c.start.x << " " << c.start.z << " -> " << c.end.x << " " << c.end.z;
        // Together with the check above, this makes a miss exactly 0, so an error code can't pass
        // for one.
        EXPECT_GE(r, 0);
    }
    // Exact equality, since a collision test must leave the tiles alone even where the cube went
    // deep into the box.
    EXPECT_DOUBLE_EQ(slVolumeBass(stock->bass), volume);
    EXPECT_EQ(txlLinColStockXFacets(nullptr, cube.get(), {}, {}, &identity, 0, 0), kTxlErrArgument);
    EXPECT_EQ(txlLinColStockXFacets(stock.get(), cube.get(), {}, {}, nullptr, 0, 0), kTxlErrArgument);
}

TEST(StockTouch, FacetTouchLeavesThePlacementAsItWas)
{
    StockPtr stock(MakeBoxStock(100, 80, 30, 3));
    std::unique_ptr<SLfacet, decltype(&slDestroyFacet)> plate(slCreateFacet(), slDestroyFacet);
    ASSERT_EQ(slBox(plate.get(), 10, 10, 2), 0);
    tagSLm4x4s identity;
    slM4x4pReset(&identity);
    SLbassPlacementState before{}, after{};
    // Read before the touches, which are given stock positions of their own; the comparison at the
    // end proves that none of them stays behind.
    slGetBassPlacementState(stock->bass, &before);
    double distance = -1;
    ASSERT_EQ(txlFacetTouchStock(stock.get(), plate.get(), {0, 0, 0}, nullptr, {20, 20, 40}, &identity, {0, 0, -1},
                                 &distance),
              1);
    EXPECT_NEAR(distance, 10, TileHeight(stock.get()));
    // The third argument is the stock's position for this call: lowered by 5 the top is at 25, and
    // the plate's underside at 40 travels 15.
    ASSERT_EQ(txlFacetTouchStock(stock.get(), plate.get(), {0, 0, -5}, &identity, {20, 20, 40}, &identity,
                                 {0, 0, -1}, &distance),
              1);
    EXPECT_NEAR(distance, 15, TileHeight(stock.get()));
    // A zero direction is refused as an argument error, while the missing plate matrix in the next
    // call just counts as no touch.
    EXPECT_EQ(txlFacetTouchStock(stock.get(), plate.get(), {0, 0, -5}, nullptr, {20, 20, 40}, &identity, {0, 0, 0},
                                 &distance),
              kTxlErrArgument);
    EXPECT_EQ(txlFacetTouchStock(stock.get(), plate.get(), {0, 0, -5}, nullptr, {20, 20, 40}, nullptr, {0, 0, -1},
                                 &distance),
              0);
    slGetBassPlacementState(stock->bass, &after);
    // Compares the whole state byte by byte, after the refused call as well as the successful
    // ones.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

} // namespace

