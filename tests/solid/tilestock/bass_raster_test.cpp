// Rasteriser: the encoding of sloped, vertical and flat sections per tile, batching,
// window culling and degenerate triangles, on a grid with tile side 1 (1024 units).
#include <gtest/gtest.h>

#include <vector>

#include "solid/tilestock/bass_test_util.h"
#include "tilestock/bass_raster.h"

namespace {

struct Reported {
    int column, row, z, position;
    uint8_t flags;
    tagNrm8x2s entry;
};

// Collects every callback of a target.
struct Recorder {
    std::vector<int> counts;
    std::vector<Reported> ends;
    BassRasterCallback Callback()
    {
        return [this](SLbass*, int count, int* const z, int* const p, tagNrm8x2s* const e, int* c, int* r) {
            counts.push_back(count);
            for (int i = 0; i < count; ++i)
                ends.push_back({c[i], r[i], z[i], p[i], e[i].flags, e[i]});
        };
    }
    std::vector<Reported> Board(bool xBoard) const
    {
        std::vector<Reported> out;
        for (const Reported& r : ends)
            if (((r.flags & kBarXBoard) != 0) == xBoard)
                out.push_back(r);
        return out;
    }
};

class RasterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stock.reset(slCreateBass());
        txpos corner{0, 0, 0}, max{10, 10, 10}, origin{0, 0, 0};
        double d = 1.0;
        ASSERT_EQ(slSpecFormBass(stock.get(), &corner, &max, &origin, &d), 0);
    }
    // Vertices in position units (x, y) and Z units (z) of this grid.
    void Raster(std::vector<txpos> fixed, int mode = 1, uint8_t flags = 0)
    {
        txpos v[3], n[3];
        for (int k = 0; k < 3; ++k) {
            v[k] = txpos{fixed[k].x / 1024, fixed[k].y / 1024, fixed[k].z * stock->pTiles->dZStep};
            n[k] = txpos{0, 0, 1};
        }
        BassRasterTarget target(mode, 0, 0, 10, 10, recorder.Callback());
        BassScanConvertFacets(target, stock.get(), v, n, 9, flags);
    }
    struct Expect {
        int column, position;
        uint8_t flags;
    };
    void ExpectBoard(bool xBoard, const std::vector<Expect>& expected)
    {
        std::vector<Reported> got = recorder.Board(xBoard);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].column, expected[i].column) << i;
            EXPECT_EQ(got[i].position, expected[i].position) << i;
            EXPECT_EQ(got[i].flags, expected[i].flags) << i;
        }
    }

    BassPtr stock;
    Recorder recorder;
};

TEST_F(RasterTest, DownFacingSectionAcrossThreeTiles)
{
    struct Case {
        double zOfThirdVertex; // below the others: positions from the upper border (case N)
        std::vector<Expect> xBoard;
    };
    const Case cases[] = {
        {500, {{0, 0, 0xA0}, {0, 924, 0xB0}, {1, 0, 0xA0}, {1, 1024, 0xB0}, {2, 972, 0x80}, {2, 1024, 0xB0}}},
        {1500, {{0, 100, 0x88}, {0, 1024, 0xB8}, {1, 0, 0xA8}, {1, 1024, 0xB8}, {2, 0, 0xA8}, {2, 52, 0xB8}}},
    };
    for (const Case& c : cases) {
        recorder = Recorder();
        // Board y = 1024 cuts the edges v0-v1 at x = 100 and v0-v2 at x = 2100.
        Raster({{100, 512, 1000}, {100, 1536, 1000}, {4100, 1536, c.zOfThirdVertex}});
        ExpectBoard(true, c.xBoard);
        for (const Reported& r : recorder.Board(true))
            EXPECT_EQ(r.row, 1);
    }
}

TEST_F(RasterTest, OnlyBoardsStrictlyInsideTheTriangleAreSampled)
{
    // Lowest vertex on board 2048, highest on 4096: only board 3072 has a section.
    Raster({{100, 2048, 10}, {900, 3000, 10}, {500, 4096, 20}});
    std::vector<Reported> x = recorder.Board(true);
    ASSERT_FALSE(x.empty());
    for (const Reported& r : x)
        EXPECT_EQ(r.row, 3);
}

TEST_F(RasterTest, VerticalWallOnATileBorder)
{
    struct Case {
        int mode;
        int column, position;
    };
    // A wall in the plane x = 2048 facing +x: the X boards cross it on a tile border.
    for (Case c : {Case{1, 1, 1025}, Case{5, 2, 0}}) {
        recorder = Recorder();
        Raster({{2048, 100, 10}, {2048, 3000, 10}, {2048, 100, 900}}, c.mode);
        std::vector<Reported> x = recorder.Board(true);
        ASSERT_FALSE(x.empty()) << c.mode;
        for (const Reported& r : x) {
            EXPECT_EQ(r.position, c.position) << c.mode;
            EXPECT_EQ(r.column, c.column) << c.mode;
        }
        EXPECT_TRUE(recorder.Board(false).empty());
    }
}

TEST_F(RasterTest, FlatSectionsAcrossTilesCarryMarkers)
{
    // A horizontal, down-facing triangle: board 1024 cuts it from x = 300 to x = 2400.
    Raster({{300, 512, 50}, {300, 1536, 50}, {4500, 1536, 50}});
    ExpectBoard(true, {{0, 724, 0xA0}, {0, 0, 0x82}, {1, 1024, 0xA0}, {1, 0, 0x82}, {2, 352, 0xA8}, {2, 0, 0x82}});

    recorder = Recorder();
    Raster({{300, 512, 50}, {1100, 1536, 50}, {300, 1536, 50}}); // up-facing, inside one tile
    ExpectBoard(true, {{0, 724, 0x91}, {0, 700, 0x99}});
}

TEST_F(RasterTest, SmoothBitAndColourReachEveryEnd)
{
    Raster({{100, 512, 1000}, {100, 1536, 1000}, {4100, 1536, 500}}, 1, kBarSmooth);
    ASSERT_FALSE(recorder.ends.empty());
    for (const Reported& r : recorder.ends) {
        if (r.flags & kBarRemoved)
            continue; // markers carry no surface data
        EXPECT_TRUE(r.flags & kBarSmooth);
        EXPECT_EQ(r.entry.colour, 9);
        EXPECT_EQ(r.entry.colourLow, 9);
        EXPECT_EQ(r.entry.n1[2], 127);
    }
}

TEST_F(RasterTest, DegenerateAndCulledTriangles)
{
    Raster({{100, 100, 10}, {200, 200, 10}, {300, 300, 10}}); // zero area
    EXPECT_EQ(recorder.counts, std::vector<int>{0});

    recorder = Recorder();
    Raster({{10241, 100, 10}, {12000, 900, 10}, {11000, 3000, 10}}); // beyond the last column
    EXPECT_TRUE(recorder.counts.empty());

    recorder = Recorder();
    Raster({{10240, 100, 10}, {12000, 900, 10}, {11000, 3000, 10}}); // touching the border
    EXPECT_FALSE(recorder.counts.empty());
}

TEST_F(RasterTest, LargeTrianglesArriveInEvenBatches)
{
    txpos corner{0, 0, 0}, max{10, 10, 10}, origin{0, 0, 0};
    double d = 0.1; // 101 x 101 tiles
    ASSERT_EQ(slSpecFormBass(stock.get(), &corner, &max, &origin, &d), 0);
    const txpos v[3] = {{0, 0.01, 1}, {9.9, 0.01, 3}, {0.01, 9.9, 5}};
    const txpos n[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    BassRasterTarget target(1, 0, 0, 101, 101, recorder.Callback());
    BassScanConvertFacets(target, stock.get(), v, n, 1, 0);
    ASSERT_GT(recorder.counts.size(), 1u);
    size_t total = 0;
    for (size_t i = 0; i < recorder.counts.size(); ++i) {
        EXPECT_EQ(recorder.counts[i] % 2, 0);
        if (i + 1 < recorder.counts.size()) {
            EXPECT_EQ(recorder.counts[i], 1024);
        }
        total += recorder.counts[i];
    }
    EXPECT_GT(total, 1024u);
    for (const Reported& r : recorder.ends) {
        EXPECT_GE(r.position, 0);
        EXPECT_LE(r.position, 1025);
        EXPECT_TRUE(r.column >= 0 && r.column < 101 && r.row >= 0 && r.row < 101);
    }
}

} // namespace
