// Tile stock slots: build from a shape, the work file written through the save slot and
// read back through the load slot (byte-identical round trip, refused files that leave the
// work's stock alone, failed saves that leave the old file), and the STL of the stock.
#include <cmath>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <algorithm>
#include <tuple>

#include "core/engine_state.h"
#include "engine/tilestock/tile_fixture.h"
#include "gui_files.h"
#include "gui_work.h"
#include "sl_bass_pool.h"
#include "support/scratch_folder.h"
#include "sl_bass_build.h"
#include "sl_primitives.h"
#include "tx_math.h"
#include "txl_stock.h"

namespace {

std::string headerField(const std::string& file, int field)
{
    // Fields are 32 bytes wide and counted from 0, so field 3 covers bytes 96 to 127. substr
    // throws if the file ends before the field starts, so callers check the size first.
    std::string text = file.substr(static_cast<size_t>(field) * 32, 32);
    // The set of end characters is built with an explicit length of 2, because the NUL in it would
    // otherwise end the literal. A field with neither character is returned whole.
    return text.substr(0, text.find_first_of(std::string(" \0", 2)));
}

class TileStock : public TileEngineTest {};

TEST_F(TileStock, BuildMakesTheShapeAndRebuildKeepsTheResolution)
{
    buildBox(0, 40, 30, 20);
    EXPECT_NEAR(stockVolume(0), 40 * 30 * 20, 40 * 30 * 20 * 0.005);
    double fineness = 0;
    ASSERT_EQ(slGetBassItems(wrkTileBassOf(0), 2, &fineness), 0);
    EXPECT_EQ(fineness, 1);
    txpos min{}, max{};
    // The maximum corner is passed before the minimum. The box's own corner lands on the given
    // offset, so Y runs from 200 to 200 + 30 = 230 and Z ends at 300 + 20 = 320.
    ASSERT_EQ(wrkGetStockBox(&max, &min, 100, 200, 300, 0), 0);
    EXPECT_NEAR(min.x, 100, 1e-3);
    EXPECT_NEAR(max.y, 230, 1e-3);
    EXPECT_NEAR(max.z, 320, 1e-3);

    buildBox(0, 40, 30, 20, 3);
    ASSERT_EQ(slGetBassItems(wrkTileBassOf(0), 2, &fineness), 0);
    EXPECT_EQ(fineness, 1) << "a rebuild keeps the resolution of the stock it replaces";

    WorkItem empty{};
    EXPECT_EQ(wrkTileBuildStock(1, &empty), 0) << "no shape builds nothing";
    EXPECT_EQ(wrkTileBassOf(1), nullptr);
    // Work 1 accepted the same empty shape just above, so this failure comes from the work number
    // alone.
    EXPECT_EQ(wrkTileBuildStock(8, &empty), kEngFailed);
}

// Boxes and bars are the library's own box and bar at the stock's fineness; a bar has as
// many sides as the stock's round shapes (36 unless fine divisions are asked for).
TEST_F(TileStock, BoxesAndBarsAreTheLibrarysBoxAndBar)
{
    buildBar(0, 40, 20, 3);
    // The area is that of a regular 36-sided polygon of radius 20, about 1250.27 against 1256.64
    // for the circle. Over the height of 20 the two volumes differ by about 127, just more than
    // the 0.5% tolerance of 125, so a true cylinder would not pass.
    const double sides = 36, polygonArea = 0.5 * sides * 20 * 20 * std::sin(2 * kPi / sides);
    EXPECT_NEAR(stockVolume(0), polygonArea * 20, polygonArea * 20 * 0.005);
    buildBox(1, 40, 30, 20, 3);

    tagBassItems resolution{};
    slGetBassAllItems(wrkTileBassOf(0), &resolution);
    // The deleters free both solids even when a failed ASSERT leaves the test early.
    std::unique_ptr<SLbass, decltype(&slDestroyBass)> bar(slCreateBass(), slDestroyBass), box(slCreateBass(), slDestroyBass);
    slSetBassAllItems(bar.get(), &resolution);
    slSetBassAllItems(box.get(), &resolution);
    // The number of sides is not an argument of the cylinder call, so it is set before that call
    // and reset after it.
    slSetPrimitiveCircleSplit(36);
    ASSERT_EQ(slBuildBassCylinder(bar.get(), 40, 40, 20, 0, txpos{0, 0, 0}), 0);
    slResetPrimitiveCircleSplit();
    ASSERT_EQ(slBuildBassBox(box.get(), 40, 30, 20, 0, txpos{0, 0, 0}), 0);
    EXPECT_NEAR(stockVolume(0), slVolumeBass(bar.get()), 1e-6);
    EXPECT_NEAR(stockVolume(1), slVolumeBass(box.get()), 1e-6);
}

TEST_F(TileStock, SaveLoadSaveGivesIdenticalBytes)
{
    buildBox(0, 40, 30, 20);
    const std::wstring first = tempPath(L"first.wrk"), second = tempPath(L"second.wrk");
    ASSERT_EQ(stkSlots().save(0, first.c_str()), 0);
    // Loading into another work makes the second save depend on what was read from the file, not
    // on the stock still held by work 0.
    ASSERT_EQ(stkSlots().load(3, first.c_str(), nullptr, nullptr), 0);
    EXPECT_NEAR(stockVolume(3), stockVolume(0), 1e-9);
    ASSERT_EQ(stkSlots().save(3, second.c_str()), 0);

    const std::string bytes = readBytes(first);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both binary files; the sizes are
    // shown instead.
    EXPECT_TRUE(bytes == readBytes(second)) << "sizes " << bytes.size() << " and " << readBytes(second).size();
    // This has to be an ASSERT: the four header fields and bytes[127] below need the first 128
    // bytes to exist.
    ASSERT_GT(bytes.size(), 128u);
    EXPECT_EQ(headerField(bytes, 0), "TARVEX_FILE_HEADER");
    EXPECT_EQ(headerField(bytes, 1), "Qor");
    EXPECT_EQ(headerField(bytes, 2).substr(0, 4), "14.0");
    EXPECT_EQ(headerField(bytes, 3), "WORK_FILE2");
    EXPECT_EQ(bytes[127], '\0');
}

TEST_F(TileStock, RefusedWorkFilesLeaveTheStockAsItWas)
{
    buildBox(0, 40, 30, 20);
    const std::wstring good = tempPath(L"good.wrk");
    ASSERT_EQ(wrkTileSaveStock(0, good.c_str()), 0);
    const std::string bytes = readBytes(good);
    std::string turning = bytes;
    // Offset 96 is the start of header field 3. The new text is as long as the old, so the body
    // keeps its position and only the body kind differs.
    turning.replace(96, 10, "WORK_FILE1");

    struct Case {
        const char* name;
        std::string content; // empty: the file does not exist
        long expected;
    };
    const Case cases[] = {
        {"missing", "", kEngErrOpen},
        {"truncated body", bytes.substr(0, bytes.size() / 2), kEngErrRead},
        {"header only", bytes.substr(0, 128), kEngErrRead},
        {"shorter than a header", bytes.substr(0, 60), kEngErrRead},
        {"turning body", turning, kEngErrOtherBody},
        {"not a work file", std::string(300, 'x'), kEngErrNotWorkFile},
    };
    // The pointer is kept as well as the volume, so a load that swapped in an equal copy of the
    // stock would also be noticed.
    TXLstock* before = wrkTileStock(0);
    const double volume = stockVolume(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = tempPath(L"bad.wrk");
        // The cases share one path, so the file of the previous case must go first; a case with
        // empty content then really finds no file.
        platRemoveFile(path.c_str());
        if (!c.content.empty())
            writeBytes(path, c.content);
        const long result = wrkTileLoadStock(0, path.c_str(), nullptr, nullptr);
        // For damaged files any negative result will do; the other cases must return their exact
        // code.
        if (c.expected == kEngErrRead)
            EXPECT_LT(result, 0);
        else
            EXPECT_EQ(result, c.expected);
        EXPECT_EQ(wrkTileStock(0), before);
        EXPECT_EQ(stockVolume(0), volume);
        // Work 1 has no stock, so the matching result shows that the refusal does not depend on
        // one being there.
        EXPECT_EQ(wrkTileLoadStock(1, path.c_str(), nullptr, nullptr), result);
        EXPECT_EQ(wrkTileStock(1), nullptr) << "a refused file makes no stock";
    }
    EXPECT_EQ(wrkTileLoadStock(0, good.c_str(), nullptr, nullptr), 0) << "the engine goes on loading";
}

TEST_F(TileStock, FailedSaveLeavesTheOldFile)
{
    const std::wstring path = tempPath(L"kept.wrk");
    writeBytes(path, "old contents");
    EXPECT_LT(wrkTileSaveStock(2, path.c_str()), 0) << "work 2 has no stock";
    EXPECT_EQ(readBytes(path), "old contents");
    EXPECT_EQ(wrkTileSaveStock(8, path.c_str()), kEngFailed);

    buildBox(0, 10, 10, 10);
    const std::wstring nowhere = tempFolder_ + L"/no-such-folder/x.wrk";
    EXPECT_EQ(wrkTileSaveStock(0, nowhere.c_str()), kEngFailed);
    EXPECT_FALSE(platPathExists(nowhere.c_str()));
}

// A binary STL read as triangles of exact float vertices.
struct StlTriangle {
    std::array<std::array<float, 3>, 3> v;
};

// Returns an empty list for a file that is not well formed, which the caller treats as a failure.
// The count and floats are copied as they lie, so the host must be little-endian like the format.
std::vector<StlTriangle> readBinaryStl(const std::string& bytes)
{
    std::vector<StlTriangle> out;
    if (bytes.size() < 84)
        return out;
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);
    // The size must match exactly: 12 triangles need 84 + 50 * 12 = 684 bytes. The 64-bit factor
    // keeps a huge count from wrapping round to a plausible size.
    if (bytes.size() != 84 + 50ull * count)
        return out;
    for (uint32_t i = 0; i < count; ++i) {
        StlTriangle t;
        // Each record starts with a 12-byte normal, skipped here, followed by 36 bytes of
        // vertices. memcpy is used because the records are not aligned for floats.
        std::memcpy(t.v.data(), bytes.data() + 84 + 50ull * i + 12, 36);
        out.push_back(t);
    }
    return out;
}

TEST_F(TileStock, StlExportIsAClosedOrientedSurfaceOfTheStockVolume)
{
    buildBox(0, 6, 5, 4, 1);
    const std::wstring path = tempPath(L"stock.stl");
    ASSERT_EQ(guiFileSaveWrkToStl(0, path.c_str()), 0);
    const std::vector<StlTriangle> triangles = readBinaryStl(readBytes(path));
    ASSERT_FALSE(triangles.empty());

    // Every directed edge must be matched by exactly one reversed edge. Vertices are
    // numbered by their exact coordinates, edges packed as (from, to) pairs.
    using Vertex = std::array<float, 3>;
    std::vector<Vertex> vertices;
    for (const StlTriangle& t : triangles)
        vertices.insert(vertices.end(), t.v.begin(), t.v.end());
    // Sorting serves twice: unique drops only neighbouring duplicates, and id() finds a vertex by
    // binary search. No tolerance is applied, so corners that differ in the last bit stay separate
    // and show up as open edges.
    std::sort(vertices.begin(), vertices.end());
    vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
    auto id = [&](const Vertex& v) {
        return static_cast<uint64_t>(std::lower_bound(vertices.begin(), vertices.end(), v) - vertices.begin());
    };
    std::vector<uint64_t> edges;
    double volume = 0;
    for (const StlTriangle& t : triangles) {
        for (int i = 0; i < 3; ++i)
            edges.push_back(id(t.v[i]) << 32 | id(t.v[(i + 1) % 3]));
        const auto& [a, b, c] = t.v;
        // Adds the signed volume of the tetrahedron between the origin and the triangle,
        // a·(b×c)/6. With outward-facing triangles the sum is the enclosed volume; if all were
        // reversed, the edges would still match but the sum would be negative.
        volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                   a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
    }
    std::sort(edges.begin(), edges.end());
    auto count = [&](uint64_t e) {
        const auto [lo, hi] = std::equal_range(edges.begin(), edges.end(), e);
        return hi - lo;
    };
    int open = 0;
    // Swapping the two halves of a packed edge reverses it, so 4→7 looks for 7→4. Counting the
    // edge itself as well catches triangles that are doubled or wound against their neighbour.
    for (uint64_t e : edges)
        open += count(e) != 1 || count((e & 0xFFFFFFFFu) << 32 | e >> 32) != 1;
    EXPECT_EQ(open, 0);
    EXPECT_NEAR(volume, stockVolume(0), stockVolume(0) * 0.01);

    EXPECT_EQ(guiFileSaveWrkToStl(5, tempPath(L"none.stl").c_str()), kEngFailed) << "work without a stock";
}

// The set-up dialog reads a tile work file's fineness before it loads it, in the tile edition
// and in the display edition, which keeps no stock engine of its own.
TEST_F(TileStock, ModelInfoOfAWorkFileInTheTileAndTheDisplayEdition)
{
    buildBox(0, 40, 30, 20);
    const std::wstring file = tempPath(L"info.wrk");
    ASSERT_EQ(wrkTileSaveStock(0, file.c_str()), 0);
    auto tile = std::make_unique<tagGUIPackParams>();
    // Starts at a value other than the expected 3, so the check below proves that the call wrote
    // it.
    tile->leadInts[0] = 2;
    ASSERT_EQ(guiLoadModelInfo(file.c_str(), tile.get()), 0);
    EXPECT_EQ(tile->leadInts[0], 3);
    EXPECT_EQ(tile->ints[2], kBoxFineness);

    const int32_t modes = engState().ncEngineModeFlags;
    // This is a copy, not a reference, since stkSelectEngine() may change the slots in place.
    const StockEngineSlots tileSlots = stkSlots();
    engState().ncEngineModeFlags = kModeToolEdition;
    stkSelectEngine();
    auto display = std::make_unique<tagGUIPackParams>();
    display->leadInts[0] = 2;
    const long result = guiLoadModelInfo(file.c_str(), display.get());
    // The flags and slots are put back before anything is checked, and the result is only stored
    // until then, so a failure cannot leave the display edition selected.
    engState().ncEngineModeFlags = modes;
    stkSlots() = tileSlots;
    EXPECT_EQ(result, 0);
    // Compares every byte, so the display edition must also give the 3 and the fineness checked
    // above.
    EXPECT_EQ(std::memcmp(display.get(), tile.get(), sizeof *tile), 0);
}

} // namespace
