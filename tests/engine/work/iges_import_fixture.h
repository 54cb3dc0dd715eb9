// The 3-axis grid edition with work 0 at a tolerance, for imports of IGES files written by
// the tests, and the cells of the grid in model coordinates.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/work/iges_test_file.h"
#include "engine/work/work_fixture.h"
#include "gridstock/facet_to_grid.h"
#include "gridstock/grid_model.h"
#include "plat_text.h"
#include "gridstock/iges_import.h"

// Small grids keep each import quick.
constexpr uint64_t kModelMemory = 4 << 20;

class IgesImportTest : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        useGridMode(kModeGrid3Axis);
        setTolerance(1.0);
        engState().modelMemoryBytes = kModelMemory;
    }
    void TearDown() override
    {
        // The memory budget, the progress observer, the cancel request and the grid model live
        // outside the fixture, so they are put back here before the base class tears down. A
        // leftover cancel request or budget would reach into the next test.
        engState().modelMemoryBytes = 0;
        igesSetProgressObserver(nullptr);
        stkCancelRequest() = 0;
        grdFreeModel();
        WorkTest::TearDown();
    }
    void useGridMode(int32_t mode)
    {
        // Both stock masks are cleared before the new bit goes in, so a test that moves from the
        // 3-axis to the multi-axis grid keeps no bit of the old mode. The engine is selected again
        // after the flags have changed.
        engState().ncEngineModeFlags = (engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock)) | mode;
        wrkSelectStockEngine();
    }
    void setTolerance(double tolerance)
    {
        tagWrkJigInterface r = boxRecord(0, 10, 10, 10);
        r.prec = tolerance;
        ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
    }
    double workTolerance()
    {
        tagWrkJigInterface r{};
        r.id = 0;
        EXPECT_EQ(wrkGetWorkParam(&r), 0);
        return r.prec;
    }
    std::wstring igesFile(const std::vector<IgesTestEntity>& entities, const wchar_t* name = L"part1.igs")
    {
        const std::wstring path = tempFolder_ + name;
        // Binary mode keeps the line ends as built: the format works with fixed record lengths,
        // and a translated newline would change them.
        std::FILE* f = std::fopen(platToUtf8(path).c_str(), "wb");
        const std::string bytes = igesTestFile(entities);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        files_.push_back(path);
        return path;
    }
    // The model height over the cell (ix, iy), in model coordinates.
    static double cellTop(int32_t ix, int32_t iy)
    {
        const GridStock& g = grdModel();
        // Rows are rowLength cells apart, and the mask keeps just the height bits of the cell.
        // With origin.z -0.5, originZ 0 and hs 100, a height of 5050 gives z 50.
        const int h = g.cells[static_cast<size_t>(iy * g.rowLength + ix)].height & kGridHeightBits;
        return g.origin.z + g.originZ + h / g.hs;
    }
    static double cellX(int32_t ix) { return grdModel().origin.x + grdModel().originX + ix / grdModel().sx; }
    static double cellY(int32_t iy) { return grdModel().origin.y + grdModel().originY + iy / grdModel().sy; }
    bool reported(long code)
    {
        const std::vector<long> codes = allMessageCodes();
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }
};
