#include "gridstock/grid_thicken.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/gridstock/grid_fixture.h"
#include "gridstock/grid_header_fields.h"
#include "gridstock/grid_work_file.h"

namespace {

class GridThicken : public GridFixture {
protected:
    void fillBox(int32_t lo, int32_t hi, uint16_t height)
    {
        GridStock& g = grid();
        for (int32_t y = lo; y <= hi; ++y)
            for (int32_t x = lo; x <= hi; ++x)
                g.cells[static_cast<size_t>(x + y * g.rowLength)].height = height;
    }
    double heightAt(int32_t x, int32_t y)
    {
        const GridStock& g = grid();
        return (g.cells[static_cast<size_t>(x + y * g.rowLength)].height & kGridHeightBits) / g.hs + g.originZ;
    }
};

TEST_F(GridThicken, BoxGrowsByTheThicknessOnEverySide)
{
    build(kGridMode3Axis, 1.0, 16 << 20);
    fillBox(0, 100, 16383);
    ASSERT_EQ(wrkThickenGrid(2.0), 0);
    const GridStock& g = grid();
    EXPECT_DOUBLE_EQ(g.maxx - g.originX, 104);
    EXPECT_DOUBLE_EQ(g.maxz - g.originZ, 102);
    EXPECT_DOUBLE_EQ(g.maxy - g.originY, 104);
    EXPECT_EQ(g.rowLength, 105);
    EXPECT_DOUBLE_EQ(g.sx, 1.0);
    // Inside: the top rises by T; at the old edge the ball's side falls away.
    EXPECT_NEAR(heightAt(52, 52), 102, 0.05);
    EXPECT_NEAR(heightAt(1, 52), 102 - 2 + std::sqrt(4.0 - 1.0), 0.05);
    EXPECT_NEAR(heightAt(0, 52), 100, 0.05);
    // The margin is C = 2 cells: the grown box fills the grid to its edges, its corner cell
    // (2.83 cells off the old corner) included, as the whole-cell ring of radius 2 reaches it.
    EXPECT_NEAR(heightAt(0, 0), 100, 0.05);
}

TEST_F(GridThicken, LoneColumnGrowsIntoABallOfTheThickness)
{
    build(kGridMode3Axis, 1.0, 16 << 20);
    GridStock& g = grid();
    const uint16_t v = static_cast<uint16_t>(grdHeight(g, 50));
    g.cells[static_cast<size_t>(50 + 50 * g.rowLength)] = {0, 4, static_cast<uint16_t>(0x8000 | v)};
    const double t = 5.0;
    ASSERT_EQ(wrkThickenGrid(t), 0);
    const int32_t cx = 55, cy = 55;
    EXPECT_NEAR(heightAt(cx, cy), 50 + t, 0.1);
    for (int32_t y = 0; y <= g.ny; ++y)
        for (int32_t x = 0; x <= g.nx; ++x) {
            const double r = std::hypot(x - cx, y - cy);
            const uint16_t h = g.cells[static_cast<size_t>(x + y * g.rowLength)].height & kGridHeightBits;
            // Rings are whole cells: a cell's height lies between the ball's at r +- 0.75.
            const auto ballAt = [&](double d) { return 50 + std::sqrt(t * t - std::min(d * d, t * t)); };
            if (r > t + 1) {
                EXPECT_EQ(h, 0) << x << "," << y;
            } else if (r <= t) {
                EXPECT_GE(heightAt(x, y), ballAt(r + 0.75) - 0.05) << x << "," << y;
                EXPECT_LE(heightAt(x, y), ballAt(std::max(r - 0.75, 0.0)) + 0.05) << x << "," << y;
            }
        }
    // The protected bit of the source survives.
    EXPECT_TRUE(g.cells[static_cast<size_t>(cx + cy * g.rowLength)].height & kGridProtectedBit);
}

TEST_F(GridThicken, BadThicknessAndShortMemoryAreRefused)
{
    build(kGridMode3Axis, 1.0, 16 << 20);
    EXPECT_EQ(wrkThickenGrid(0.0), -1);
    EXPECT_EQ(wrkThickenGrid(-1.0), -1);
    EXPECT_EQ(wrkThickenGrid(NAN), -1);
    EXPECT_EQ(wrkThickenGrid(1e9), -1);
    const int32_t before = grid().rowLength;
    EXPECT_EQ(wrkThickenGrid(900.0), kMsgGridNoMemory);
    EXPECT_EQ(grid().rowLength, before);
    // Under one cell: cells are raised by T without a ball.
    fillBox(10, 20, static_cast<uint16_t>(grdHeight(grid(), 30)));
    ASSERT_EQ(wrkThickenGrid(0.5), 0);
    EXPECT_NEAR(heightAt(15, 15), 30.5, 0.05);
    EXPECT_EQ(grid().cells[static_cast<size_t>(9 + 15 * grid().rowLength)].height, 0);
    build(kGridMode5Axis);
    EXPECT_EQ(wrkThickenGrid(1.0), -1);
}

// A work file of the grid is grown as the grid itself is; a file that cannot be read in full
// or whose counts do not hold is refused with the model left as it was.
TEST_F(GridThicken, WorkFilesAreGrownOrRefusedWithTheModelKept)
{
    build(kGridMode3Axis, 1.0, 16 << 20);
    fillBox(0, 100, 16383);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("thicken-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, void (*edit)(GridHeaderBytes&), size_t cutBytes) {
        const std::filesystem::path path = folder / name;
        const GridStock& g = grid();
        GridHeaderBytes header = grdSerialiseHeader(g, "");
        edit(header);
        EXPECT_EQ(wrkWriteGrid3File(path.wstring().c_str(), header, g.cells.data(), g.cellCount), 0);
        if (cutBytes)
            std::filesystem::resize_file(path, std::filesystem::file_size(path) - cutBytes);
        return path.wstring();
    };
    const auto asIs = [](GridHeaderBytes&) {};
    const struct {
        const char* name;
        void (*edit)(GridHeaderBytes&);
        size_t cutBytes;
        long status;
    } refused[] = {
        {"row-length-0", [](GridHeaderBytes& b) { std::memset(b.data() + grid_header::kAtRowLength, 0, 4); }, 0,
         kEngErrFormat},
        {"counts-overflow",
         [](GridHeaderBytes& b) {
             const int32_t huge = INT32_MAX;
             std::memcpy(b.data() + grid_header::kAtNx, &huge, 4);
             std::memcpy(b.data() + grid_header::kAtNy, &huge, 4);
         },
         0, kEngErrFormat},
        {"short-rows", asIs, 100, kEngErrFormat},
        {"no-grid-header", asIs, 101 * 101 * 6 + 600, kEngErrFormat},
    };
    const int32_t before = grid().rowLength;
    for (const auto& r : refused) {
        const std::wstring path = write(r.name, r.edit, r.cutBytes);
        EXPECT_EQ(wrkThickenGridFile(path.c_str(), 2.0), r.status) << r.name;
        EXPECT_EQ(grid().rowLength, before) << r.name;
    }
    EXPECT_EQ(wrkThickenGridFile((folder / "missing").wstring().c_str(), 2.0), kEngErrOpen);
    EXPECT_EQ(wrkThickenGridFile(folder.wstring().c_str(), 2.0), kEngErrRead);
    EXPECT_EQ(wrkThickenGridFile(write("zero", asIs, 0).c_str(), 0.0), -1);

    // The grown grid must fit the model memory; the megabytes it needs are the detail.
    const std::wstring good = write("good", asIs, 0);
    grid().budget = 6 * 101 * 101 + 10;
    EXPECT_EQ(wrkThickenGridFile(good.c_str(), 2.0), kMsgGridNoMemory);
    EXPECT_EQ(grid().rowLength, before);
    grid().budget = 16 << 20;
    ASSERT_EQ(wrkThickenGridFile(good.c_str(), 2.0), 0);
    EXPECT_EQ(grid().rowLength, before + 4);
    EXPECT_NEAR(heightAt(52, 52), 102, 0.05);
    std::filesystem::remove_all(folder);
}

} // namespace
