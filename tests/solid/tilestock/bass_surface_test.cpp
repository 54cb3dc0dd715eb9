// The surface of a tile stock: the closed mesh of a whole stock (every edge shared by two
// triangles in opposite directions, volume equal to the stock's own measure) after pockets,
// holes and slots, and the STL files written from it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <unistd.h>

#include "bass_closed_surface.h"
#include "bass_thread_pool.h"
#include "plat_text.h"
#include "sl_bass_build.h"
#include "sl_bass_subtract.h"
#include "sl_bass_surface.h"
#include "sl_stl.h"
#include "subtract_test_util.h"

namespace {

constexpr double kTile = 0.4;
const txpos kPlace{5, -3, 2};

// A 20 x 16 x 10 box stock placed at kPlace, ready for cutting.
BassPtr BoxStock()
{
    BassPtr stock(slCreateBass());
    FacetsPtr box(slBoxFacets(20, 16, 10));
    EXPECT_EQ(slBuildSpecBassFacets(stock.get(), box.get(), 1, kPlace, txpos{-1.3, -1.1, 0}, kTile), 0);
    slBassSubtractInit(stock.get());
    return stock;
}

// Edges that do not pair up: a directed edge used twice or one whose reverse is missing.
int UnpairedEdges(const BassClosedSurface& mesh)
{
    std::map<std::pair<uint32_t, uint32_t>, int> uses;
    for (const auto& t : mesh.triangles)
        for (int k = 0; k < 3; ++k)
            ++uses[{t[k], t[(k + 1) % 3]}];
    int bad = 0;
    for (const auto& [edge, count] : uses) {
        auto reverse = uses.find({edge.second, edge.first});
        bad += count != 1 || reverse == uses.end() || reverse->second != 1;
    }
    return bad;
}

// Sum of the signed tetrahedra from the origin: the enclosed volume of a closed mesh.
double EnclosedVolume(const BassClosedSurface& mesh)
{
    double six = 0;
    for (const auto& t : mesh.triangles) {
        const txpos& a = mesh.points[t[0]];
        const txpos& b = mesh.points[t[1]];
        const txpos& c = mesh.points[t[2]];
        six += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
    }
    return six / 6;
}

class BassSurfaceTest : public testing::Test {
protected:
    static void SetUpTestSuite() { slBassThreadPoolInit(3); }
    static void TearDownTestSuite() { slBassThreadPoolTerm(); }
};

// Tool volumes in the stock's body frame (its box runs from 0 to 20 x 16 x 10).
void CutPocket(SLbass* stock)
{
    FacetsPtr pocket(slBoxFacets(8, 6, 4));
    Translate(pocket.get(), 4, 5, 6.5);
    EXPECT_EQ(slBassSubtractSync(stock, pocket.get(), nullptr), 1);
}

void CutThroughHole(SLbass* stock)
{
    FacetsPtr drill = CylinderAt(2.5, 14, 14, 8, -2);
    EXPECT_EQ(slBassSubtractSync(stock, drill.get(), nullptr), 1);
}

// The volume a flat-end tool of radius r sweeps from a to b (same height): a box along the
// move closed by the tool at both ends, `height` tall.
FacetsPtr SlotVolume(double r, txpos a, txpos b, double height)
{
    const double angle = std::atan2(b.y - a.y, b.x - a.x);
    FacetsPtr slot(slBoxFacets(std::hypot(b.x - a.x, b.y - a.y), 2 * r, height));
    Translate(slot.get(), 0, -r, 0);
    tagSLm4x4s m{};
    m.m[0] = m.m[5] = std::cos(angle);
    m.m[1] = std::sin(angle);
    m.m[4] = -std::sin(angle);
    m.m[10] = m.m[15] = 1;
    m.m[12] = a.x;
    m.m[13] = a.y;
    m.m[14] = a.z;
    slMultiM4x4Facets(slot.get(), &m);
    Absorb(slot, CylinderAt(r, height, a.x, a.y, a.z));
    Absorb(slot, CylinderAt(r, height, b.x, b.y, b.z));
    return slot;
}

void CutSlot(SLbass* stock)
{
    // A slanted slot, pushed like a machining move.
    FacetsPtr swept = SlotVolume(1.2, txpos{-2, 3, 7}, txpos{22, 12, 7}, 6);
    BassSubtractResult* result = slBassSubtractCreateResult();
    slBassSubtractPush(stock, swept.get(), nullptr, result);
    EXPECT_EQ(slBassSubtractGetResult(*result), 1);
    slBassSubtractDestroyResult(result);
}

// A ball-end plunge with its shank: the small round rim passes tile corners diagonally,
// where only two diagonal columns around a tile centre hold material.
void CutBallDimple(SLbass* stock)
{
    FacetsPtr ball = ToolAt(true, 1.2, 16.3, 3.9, 7.5);
    EXPECT_EQ(slBassSubtractSync(stock, ball.get(), nullptr), 1);
}

TEST_F(BassSurfaceTest, StockSurfaceIsClosedAndHoldsTheStockVolume)
{
    struct Case {
        const char* name;
        std::vector<std::function<void(SLbass*)>> cuts;
    };
    const Case cases[] = {
        {"box", {}},
        {"pocket", {CutPocket}},
        {"through hole", {CutThroughHole}},
        {"slot", {CutSlot}},
        {"ball dimple", {CutBallDimple}},
        {"all together", {CutPocket, CutThroughHole, CutSlot, CutBallDimple}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BassPtr stock = BoxStock();
        for (const auto& cut : c.cuts)
            cut(stock.get());
        BassClosedSurface mesh;
        ASSERT_TRUE(BassBuildClosedSurface(stock.get(), mesh));
        ASSERT_FALSE(mesh.triangles.empty());
        EXPECT_EQ(UnpairedEdges(mesh), 0);
        const double measured = slVolumeBass(stock.get());
        EXPECT_NEAR(EnclosedVolume(mesh), measured, 0.01 * measured);
    }
}

TEST_F(BassSurfaceTest, SurfaceLiesWhereTheStockWasPlacedAndCut)
{
    BassPtr stock = BoxStock();
    CutThroughHole(stock.get());
    BassClosedSurface mesh;
    ASSERT_TRUE(BassBuildClosedSurface(stock.get(), mesh));
    txpos lo = mesh.points[0], hi = mesh.points[0];
    for (const txpos& p : mesh.points) {
        lo = txpos{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = txpos{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const double slack = 0.05;
    EXPECT_NEAR(lo.x, kPlace.x, slack);
    EXPECT_NEAR(lo.y, kPlace.y, slack);
    EXPECT_NEAR(lo.z, kPlace.z, slack);
    EXPECT_NEAR(hi.x, kPlace.x + 20, slack);
    EXPECT_NEAR(hi.y, kPlace.y + 16, slack);
    EXPECT_NEAR(hi.z, kPlace.z + 10, slack);
    // The hole's wall: no vertex within the drill's radius (less a tile) of its axis.
    const txpos axis{kPlace.x + 14, kPlace.y + 8, 0};
    double nearest = 1e9;
    for (const txpos& p : mesh.points)
        nearest = std::min(nearest, std::hypot(p.x - axis.x, p.y - axis.y));
    EXPECT_GT(nearest, 2.5 - kTile);
    EXPECT_LT(nearest, 2.5 + kTile);
}

class StlFileTest : public BassSurfaceTest {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() / ("bass_surface_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::wstring PathOf(const char* name) const { return platFromUtf8((folder_ / name).string()); }
    std::string Read(const char* name) const
    {
        std::ifstream in(folder_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path folder_;
};

TEST_F(StlFileTest, BinaryAndTextFilesHoldEveryTriangle)
{
    BassPtr stock = BoxStock();
    CutPocket(stock.get());
    BassClosedSurface mesh;
    ASSERT_TRUE(BassBuildClosedSurface(stock.get(), mesh));
    const int triangles = static_cast<int>(mesh.triangles.size());

    ASSERT_EQ(slSaveBassToStl(stock.get(), PathOf("cut.stl").c_str(), 1), 0);
    EXPECT_EQ(Read("cut.stl").size(), static_cast<size_t>(kSlStlHeaderBytes + kSlStlRecordBytes * triangles));
    EXPECT_EQ(slCountSTL(PathOf("cut.stl").c_str()), triangles);

    ASSERT_EQ(slSaveBassToStl(stock.get(), PathOf("cut_text.stl").c_str(), 0), 0);
    EXPECT_EQ(Read("cut_text.stl").rfind("solid", 0), 0u);
    EXPECT_EQ(slCountSTL(PathOf("cut_text.stl").c_str()), triangles);
}

TEST_F(StlFileTest, FailedSavesReportAnErrorAndKeepTheOldFile)
{
    BassPtr stock = BoxStock();
    BassPtr empty(slCreateBass());
    txpos min{0, 0, 0}, max{5, 5, 5};
    ASSERT_EQ(slFormBass(empty.get(), &min, &max), 0);
    {
        std::ofstream old(folder_ / "old.stl");
        old << "previous";
    }
    struct Case {
        SLbass* stock;
        std::wstring path;
        long expected;
    };
    const Case cases[] = {
        {nullptr, PathOf("old.stl"), kSlBassErrNoStock},
        {empty.get(), PathOf("old.stl"), kSlBassErrNoStock},
        {stock.get(), L"", kSlStlNoFile},
        {stock.get(), PathOf("missing/folder.stl"), kSlStlCannotCreate},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(slSaveBassToStl(c.stock, c.path.c_str(), 1), c.expected);
    }
    EXPECT_EQ(slSaveBassToStl(stock.get(), nullptr, 1), kSlStlNoFile);
    EXPECT_EQ(Read("old.stl"), "previous");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
}

} // namespace
