// The stock object's lifecycle, setting position, removed-volume count, rotation matrix and
// placement operations.
#include <algorithm>

#include <gtest/gtest.h>

#include "cut/fixtures/tool_fixtures.h"
#include "cut/stockcut/stock_fixtures.h"
#include "sl_bass_pool.h"
#include "sl_matrix.h"
#include "sl_rvl.h"
#include "sl_view_bass.h"
#include "txl_toolshape.h"

namespace {

// Takes a box stock through its life: creating, placing, cutting, turning and destroying it, with
// the null and empty inputs each step must bear. The fixture starts the thread pool once for the
// suite and ends it after the last test, so it is running whenever a test cuts or builds tiles.
// Tests that need a stock make their own with MakeBoxStock and destroy it by hand. The rotation
// matrix test needs neither stock nor pool and stands outside the fixture. ExpectBox serves the
// placement test, comparing the box in the machine frame after each operation.
class StockObject : public ::testing::Test {
protected:
    static void SetUpTestSuite() { slBassThreadPoolInit(2); }
    static void TearDownTestSuite() { slBassThreadPoolTerm(); }
};

TEST_F(StockObject, ResetAndProfileDropFreeMembersButKeepTheObject)
{
    // The profile is attached by hand, since MakeBoxStock builds only tiles. Dropping the profile
    // must leave the tiles; the reset then drops those too, and the emptied object still has to be
    // destroyed.
    TXLstock* stock = MakeBoxStock(8, 8, 8);
    stock->profile = slCreateRvl();
    EXPECT_EQ(txlDestroyStockRvl(stock), 0);
    EXPECT_EQ(stock->profile, nullptr);
    EXPECT_NE(stock->bass, nullptr);
    EXPECT_EQ(txlResetStock(stock), 0);
    EXPECT_EQ(stock->bass, nullptr);
    EXPECT_EQ(txlDestroyStockRvl(nullptr), kTxlErrArgument);
    EXPECT_EQ(txlResetStock(nullptr), 0);
    EXPECT_EQ(txlDestroyStock(stock), nullptr);
    EXPECT_EQ(txlDestroyStock(nullptr), nullptr);
}

TEST_F(StockObject, SettingPositionPlacesTheTileStock)
{
    // Three different coordinates, so that swapped axes would show; y is checked through the
    // getter below.
    TXLstock* stock = MakeBoxStock(8, 8, 8);
    ASSERT_EQ(txlSetStockSettingPos(stock, txpos{5, 6, 7}), 0);
    const txpos placed = slGetBodyOriginInWorld(stock->bass);
    EXPECT_EQ(placed.x, 5);
    EXPECT_EQ(placed.z, 7);
    txpos read{};
    ASSERT_EQ(txlGetStockSettingPos(stock, &read), 0);
    EXPECT_EQ(read.y, 6);
    EXPECT_EQ(txlSetStockSettingPos(nullptr, read), kTxlErrArgument);
    txlDestroyStock(stock);
}

TEST_F(StockObject, CutVolumeCountsWhatTheMovesRemoved)
{
    TXLstock* stock = MakeBoxStock(40, 30, 20, 2);
    tagToolList tool = MillingTool(kToolFlat, 10, 50, 20);
    ASSERT_EQ(txlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    // Read before the cut, as the removed volume is the difference of two readings.
    const double before = slVolumeBass(stock->bass);
    txlInitStockCutVolume(stock);
    tagSLm4x4s m;
    slM4x4pReset(&m);
    long direction = 0;
    // The tip runs at z 16 in a block 20 high, so the slot is 4 deep. With radius 5 the move from
    // x 5 to 35 just reaches both ends of the 40 length, removing about 10 * 30 * 4 + 25 * pi * 4
    // = 1514.
    ASSERT_EQ(txlLinMillStock(stock, &tool, kTxlCutRemove, txpos{5, 15, 16}, txpos{35, 15, 16}, &m, &m, &direction, 3,
                              0.01, nullptr, nullptr),
              0);
    double counted = -1;
    ASSERT_EQ(txlGetStockCutVolume(stock, &counted), 0);
    EXPECT_NEAR(counted, before - slVolumeBass(stock->bass), 0.01 * counted);
    EXPECT_GT(counted, 0);

    // A stock without tiles reports success but leaves the output alone, so the caller's -1
    // survives.
    TXLstock* empty = txlCreateStock();
    double untouched = -1;
    EXPECT_EQ(txlGetStockCutVolume(empty, &untouched), 0);
    EXPECT_EQ(untouched, -1);
    txlDestroyStock(empty);
    txlDestroyStock(stock);
}

TEST(StockRotation, AnglesTurnPointsAboutTheAxesInOrder)
{
    // An angle this small must give the exact identity: its sine, about 9e-13, would otherwise
    // stand in the matrix and fail the exact comparison. Indices 0, 5, 10 and 15 are the diagonal.
    const tagSLm4x4s identity = txlCreateRotateMcStock(txpos{0, 0, 5e-11});
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(identity.m[i], i % 5 == 0 ? 1.0 : 0.0);
    // The last case fixes the order: turning about Z first would send (0, 1, 0) to (-1, 0, 0),
    // which the X turn then leaves there.
    const struct {
        txpos angles, point, expected;
    } cases[] = {
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{90, 0, 90}, {0, 1, 0}, {0, 0, 1}}, // X first, then Z leaves the Z axis alone
    };
    for (const auto& c : cases) {
        const tagSLm4x4s m = txlCreateRotateMcStock(c.angles);
        const txpos p = slMultiM4x4(c.point, &m);
        EXPECT_NEAR(p.x, c.expected.x, 1e-12);
        EXPECT_NEAR(p.y, c.expected.y, 1e-12);
        EXPECT_NEAR(p.z, c.expected.z, 1e-12);
    }
}

} // namespace

namespace {

void ExpectBox(TXLstock* stock, txpos lo, txpos hi, const char* what)
{
    txpos a, b;
    TileStockWorldBox(stock, &a, &b);
    const double got[6] = {a.x, a.y, a.z, b.x, b.y, b.z}, want[6] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4) << what << " coordinate " << i;
}

// Moving the anchor, turning about a centre and turning end for end move the stock's box as
// asked and keep its volume.
TEST_F(StockObject, PlacementOperationsMoveAndTurnTheBox)
{
    TXLstock* stock = MakeBoxStock(10, 4, 2);
    const double volume = slVolumeBass(stock->bass);
    // The anchor point becomes the new origin, so the box moves by its negative: x from 0 to -3, y
    // from 0 to 1. The opposite point further down undoes it.
    ASSERT_EQ(txlSetAncPointStock(stock, txpos{3, -1, 0.5}), 0);
    ExpectBox(stock, {-3, 1, -0.5}, {7, 5, 1.5}, "anchor");
    ASSERT_EQ(txlSetAncPointStock(stock, txpos{-3, 1, -0.5}), 0);

    const txpos quarter{0, 0, 90}, centre{5, 2, 0};
    ASSERT_EQ(txlRotateStock(stock, &quarter, &centre), 0);
    // Corner (0, 0) lies at (-5, -2) from the centre, turns to (2, -5) and lands on (7, -3);
    // corner (10, 4) lands on (3, 7).
    ExpectBox(stock, {3, -3, 0}, {7, 7, 2}, "quarter turn about the box centre");
    ASSERT_EQ(txlSetAncPointStock(stock, txpos{1, 0, 0}), 0);
    // The shift follows the machine's X, not the turned body's: x 3..7 becomes 2..6 and y stays.
    ExpectBox(stock, {2, -3, 0}, {6, 7, 2}, "a turned stock moved along X");
    ASSERT_EQ(txlSetAncPointStock(stock, txpos{-1, 0, 0}), 0);
    // Turns add up, so this second quarter makes a half turn, which maps the box onto itself.
    ASSERT_EQ(txlRotateStock(stock, &quarter, &centre), 0);
    ExpectBox(stock, {0, 0, 0}, {10, 4, 2}, "half turn about the box centre");

    EXPECT_NEAR(slVolumeBass(stock->bass), volume, 1e-9);
    txlDestroyStock(stock);

    TXLstock* reversed = MakeBoxStock(10, 4, 2);
    ASSERT_EQ(txlXReverseStock(reversed), 0);
    ExpectBox(reversed, {0, -4, -2}, {10, 0, 0}, "end for end about X");
    txlDestroyStock(reversed);
}

// The revolved profile turns about the stock's Z axis: what tilts that axis drops it (with
// its facets), what keeps it keeps the profile.
TEST_F(StockObject, OperationsThatTiltTheAxisDropTheProfile)
{
    const struct {
        const char* what;
        // Lambdas without captures convert to this pointer only if they return exactly long, hence
        // the long{...} around some calls.
        long (*op)(TXLstock*);
        bool kept;
    } cases[] = {
        {"anchor along the axis", [](TXLstock* s) { return long{txlSetAncPointStock(s, {0, 0, 2})}; }, true},
        {"anchor off the axis", [](TXLstock* s) { return long{txlSetAncPointStock(s, {0.5, 0, 0})}; }, false},
        {"turn about Z", [](TXLstock* s) { const txpos a{0, 0, 90}; return txlRotateStock(s, &a, nullptr); }, true},
        {"turn about X", [](TXLstock* s) { const txpos a{90, 0, 0}; return txlRotateStock(s, &a, nullptr); }, false},
        {"matrix about Z",
         [](TXLstock* s) { tagSLm4x4s m; slM4x4pRotZ(&m, 0.5); return txlRotateStockMt(s, &m); }, true},
        {"matrix about X",
         [](TXLstock* s) { tagSLm4x4s m; slM4x4pRotX(&m, 0.5); return txlRotateStockMt(s, &m); }, false},
        {"end for end", [](TXLstock* s) { return long{txlXReverseStock(s)}; }, true},
    };
    for (const auto& c : cases) {
        // A new stock for each case, so that no placement or dropped profile carries over. An
        // empty profile is enough, as only the pointer is checked.
        TXLstock* stock = MakeBoxStock(8, 8, 8);
        stock->profile = slCreateRvl();
        ASSERT_EQ(c.op(stock), 0) << c.what;
        EXPECT_EQ(stock->profile != nullptr, c.kept) << c.what;
        txlDestroyStock(stock);
    }
    EXPECT_EQ(txlSetAncPointStock(nullptr, {0, 0, 0}), kTxlErrArgument);
    EXPECT_EQ(txlXReverseStock(nullptr), kTxlErrArgument);
    const txpos angles{0, 0, 90};
    EXPECT_EQ(txlRotateStock(nullptr, &angles, nullptr), kTxlErrArgument);
}

} // namespace
