#include "sl_view_bass.h"
#include "solid/tilestock/bass_test_util.h"
#include "tilestock/collinear_bars.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t kMiddle = kBarXBoard | kBarUpperSolid | kBarLowerSolid;
constexpr uint8_t kStart = kBarXBoard | kBarUpperSolid;
constexpr uint8_t kEnd = kBarXBoard | kBarLowerSolid;

// A bar whose faces above and below carry the same upward-leaning normal.
BassBar Flat(int32_t position, uint32_t z, uint8_t aux)
{
    BassBar b = Bar(position, z, aux);
    b.U[0] = b.L[0] = 90;
    b.U[2] = b.L[2] = 90;
    b.CL = b.CU = 4;
    return b;
}

TEST(CollinearBars, InnerBarsOnOneSlopeGoAndTheRestStay)
{
    const struct {
        const char* name;
        std::vector<BassBar> bars;
        long removed;
    } cases[] = {
        {"two inner bars on a line", {Flat(100, 10, kStart), Flat(200, 20, kMiddle), Flat(300, 30, kMiddle), Flat(400, 40, kEnd)}, 2},
        {"a kink", {Flat(100, 10, kStart), Flat(200, 25, kMiddle), Flat(300, 30, kEnd)}, 0},
        {"chain ends are kept", {Flat(100, 10, kStart), Flat(200, 20, kEnd)}, 0},
        {"a chain end in the middle", {Flat(100, 10, kStart), Flat(200, 20, kEnd), Flat(300, 30, kEnd)}, 0},
        {"empty", {}, 0},
    };
    for (const auto& c : cases) {
        BassBarVector v;
        Fill(v, c.bars);
        EXPECT_EQ(BassRemoveCollinearBars(v), c.removed) << c.name;
        EXPECT_EQ(v.size(), c.bars.size() - c.removed) << c.name;
        if (!c.bars.empty()) {
            EXPECT_EQ(v[0].BZ, c.bars.front().BZ) << c.name;
            EXPECT_EQ(v.back().BZ, c.bars.back().BZ) << c.name;
        }
    }
    // A colour or normal change on the line keeps the bar.
    BassBar coloured = Flat(200, 20, kMiddle);
    coloured.CU = 5;
    BassBar turned = Flat(200, 20, kMiddle);
    turned.U[1] = 3;
    for (const BassBar& middle : {coloured, turned}) {
        BassBarVector v;
        Fill(v, {Flat(100, 10, kStart), middle, Flat(300, 30, kEnd)});
        EXPECT_EQ(BassRemoveCollinearBars(v), 0);
    }
}

TEST(CollinearBars, OptimisingATileThinsBothBoardsAndRefusesBadTiles)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    const int32_t tile = 1;
    Fill(*BassBoard(stock.get(), 0, tile), {Flat(100, 10, kStart), Flat(200, 20, kMiddle), Flat(300, 30, kEnd)});
    Fill(*BassBoard(stock.get(), 1, tile), {Flat(100, 10, kStart), Flat(200, 20, kMiddle), Flat(300, 30, kEnd)});
    EXPECT_EQ(slOptimModelBass(stock.get(), tile), 2);
    EXPECT_EQ(slOptimModelBass(stock.get(), tile), 0);
    EXPECT_EQ(slOptimModelBass(stock.get(), 2), 0) << "empty boards";
    EXPECT_EQ(slOptimModelBass(stock.get(), 0), 0);
    EXPECT_EQ(slOptimModelBass(stock.get(), 1 << 30), 0);
    EXPECT_EQ(slOptimModelBass(nullptr, 1), 0);
}

} // namespace
