// Crop save of an assembled 3-axis grid: the base work's rectangle under the base file's
// header record, jig cells taken back from the base file, the assembly records after it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/engine_state.h"
#include "gridstock/grid_header_fields.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_work_file.h"
#include "plat_text.h"
#include "support/scratch_folder.h"
#include "work/assembly_list.h"
#include "gridstock/crop_save.h"
#include "work/work_file.h"

namespace {

constexpr int64_t kBudget = int64_t{16} << 20;

// A grid of (columns x rows) cells whose heights carry a tag and their place.
void buildGrid(double width, double depth, int32_t columns, int32_t rows, uint16_t tag)
{
    const double box[6] = {0, 0, -10, width, depth, 0};
    ASSERT_EQ(grdBuildGrid(kGridMode3Axis, box, 0.1, kBudget), 0);
    GridStock& g = grdModel();
    ASSERT_EQ(g.rowLength, columns);
    ASSERT_EQ(g.cellCount, columns * rows);
    for (int32_t i = 0; i < g.cellCount; ++i)
        g.cells[static_cast<size_t>(i)] = {tag, static_cast<uint16_t>(i % 31), static_cast<uint16_t>((i * 7 + tag) % 16000)};
}

struct CropFile {
    std::vector<char> form;
    GridHeaderBytes record{};
    std::vector<GridCell3> cells;
    std::vector<AssemblyRecord> assembly;
};

CropFile readCrop(const std::wstring& path, size_t cells)
{
    CropFile out;
    std::FILE* f = std::fopen(platToUtf8(path).c_str(), "rb");
    EXPECT_NE(f, nullptr);
    if (!f)
        return out;
    out.form.resize(kWrkHeaderBytes);
    out.cells.resize(cells);
    EXPECT_EQ(std::fread(out.form.data(), 1, out.form.size(), f), out.form.size());
    EXPECT_EQ(std::fread(out.record.data(), 1, out.record.size(), f), out.record.size());
    EXPECT_EQ(std::fread(out.cells.data(), sizeof(GridCell3), cells, f), cells);
    AssemblyRecord r{};
    while (std::fread(r.data(), 1, r.size(), f) == r.size())
        out.assembly.push_back(r);
    std::fclose(f);
    return out;
}

class CropSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedMode_ = engState().ncEngineModeFlags;
        engState().ncEngineModeFlags = kModeGrid3Axis;
    }
    void TearDown() override
    {
        wrkResetAssemblyList(nullptr);
        grdFreeModel();
        engState().ncEngineModeFlags = savedMode_;
    }
    TempFolder folder_{"crop-"};
    int32_t savedMode_ = 0;
};

TEST_F(CropSave, BaseRectangleWithJigCellsFromTheBase)
{
    // the base work: 50 x 40 cells
    buildGrid(4.9, 3.9, 50, 40, 1);
    const std::wstring basePath = folder_.file(L"base.wrk");
    ASSERT_EQ(wrkSaveGridWork(0, basePath.c_str()), 0);
    const std::vector<GridCell3> baseCells(grdModel().cells.begin(), grdModel().cells.begin() + 2000);

    // the assembled grid: 100 x 80 cells, jig cells at two places of the base rectangle
    buildGrid(9.9, 7.9, 100, 80, 2);
    GridStock& g = grdModel();
    const auto cellAt = [&](int32_t x, int32_t y) -> GridCell3& { return g.cells[static_cast<size_t>(y * 100 + x)]; };
    cellAt(10, 5).height |= kGridProtectedBit;  // base cell (0, 0)
    cellAt(59, 44).height |= kGridProtectedBit; // base cell (49, 39)
    cellAt(60, 44).height |= kGridProtectedBit; // outside the base rectangle
    wrkResetAssemblyList(basePath.c_str());
    AssemblyItem jig;
    jig.kind = kAssemblyJigPart;
    ASSERT_EQ(wrkAddAssemblyRecord(jig), 0);
    wrkSetAssemblyCrop(10, 5);

    const std::wstring target = folder_.file(L"crop.wrk");
    ASSERT_EQ(wrkCropSaveGrid(target.c_str()), 0);
    const CropFile crop = readCrop(target, 2000);
    EXPECT_EQ(std::memcmp(crop.form.data(), kWrkHeaderWord, sizeof kWrkHeaderWord), 0);
    // the base file's record: its counts, not the assembled grid's
    GridStock parsed;
    ASSERT_EQ(grdParseHeader(crop.record, &parsed), 0);
    EXPECT_EQ(parsed.rowLength, 50);
    EXPECT_EQ(parsed.cellCount, 2000);
    for (int32_t j = 0; j < 40; ++j)
        for (int32_t i = 0; i < 50; ++i) {
            const GridCell3& got = crop.cells[static_cast<size_t>(j * 50 + i)];
            const bool jigCell = (i == 0 && j == 0) || (i == 49 && j == 39);
            const GridCell3& want = jigCell ? baseCells[static_cast<size_t>(j * 50 + i)] : cellAt(10 + i, 5 + j);
            ASSERT_EQ(got.height, want.height) << i << "," << j;
            ASSERT_EQ(got.top, want.top) << i << "," << j;
        }
    ASSERT_EQ(crop.assembly.size(), 1u);
    EXPECT_EQ(crop.assembly[0], wrkSerialiseAssemblyItem(jig));
}

TEST_F(CropSave, RectangleReachingPastTheGridKeepsTheBaseCells)
{
    buildGrid(4.9, 3.9, 50, 40, 1);
    const std::wstring basePath = folder_.file(L"base.wrk");
    ASSERT_EQ(wrkSaveGridWork(0, basePath.c_str()), 0);
    const std::vector<GridCell3> baseCells(grdModel().cells.begin(), grdModel().cells.begin() + 2000);
    buildGrid(9.9, 7.9, 100, 80, 2);
    wrkResetAssemblyList(basePath.c_str());
    wrkSetAssemblyCrop(80, -10); // half the rectangle outside on the right and below
    const std::wstring target = folder_.file(L"crop.wrk");
    ASSERT_EQ(wrkCropSaveGrid(target.c_str()), 0);
    const CropFile crop = readCrop(target, 2000);
    EXPECT_EQ(crop.cells[0].height, baseCells[0].height);             // (80, -10): outside
    EXPECT_EQ(crop.cells[49].height, baseCells[49].height);           // (129, -10): outside
    EXPECT_EQ(crop.cells[10 * 50].height, grdModel().cells[80].height); // (80, 0): inside
}

// A base file of the older 4-byte cells: the cells taken back from it are read in their own
// form and the crop goes out in the current cell form under the current format tag.
TEST_F(CropSave, AnOlderBaseFileGivesACropInTheCurrentForm)
{
    buildGrid(4.9, 3.9, 50, 40, 1);
    GridHeaderBytes record = grdSerialiseHeader(grdModel(), "");
    std::memcpy(record.data() + grid_header::kAtTag, "ZP0001C", 8);
    const std::wstring basePath = folder_.file(L"old.wrk");
    {
        std::FILE* f = std::fopen(platToUtf8(basePath).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        char form[kWrkHeaderBytes];
        wrkComposeGridHeader(engState().ncEngineModeFlags, form);
        std::fwrite(form, 1, sizeof form, f);
        std::fwrite(record.data(), 1, record.size(), f);
        for (int32_t i = 0; i < 2000; ++i) {
            // colour bytes 0x21 and 0x42, the height i, the top colour's flag on cell 0
            const uint16_t word = static_cast<uint16_t>(i | (i == 0 ? 0x8000 : 0));
            const uint8_t cell[4] = {0x21, 0x42, static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
            std::fwrite(cell, 1, sizeof cell, f);
        }
        std::fclose(f);
    }
    buildGrid(9.9, 7.9, 100, 80, 2);
    GridStock& g = grdModel();
    g.cells[5 * 100 + 10].height |= kGridProtectedBit; // over base cell (0, 0)
    wrkResetAssemblyList(basePath.c_str());
    wrkSetAssemblyCrop(10, 5);
    const std::wstring target = folder_.file(L"crop.wrk");
    ASSERT_EQ(wrkCropSaveGrid(target.c_str()), 0);
    const CropFile crop = readCrop(target, 2000);
    GridStock parsed;
    ASSERT_EQ(grdParseHeader(crop.record, &parsed), 0);
    EXPECT_EQ(parsed.formatVersion, 1);
    EXPECT_EQ(crop.cells[0].height, 0) << "the base's cell under the jig";
    EXPECT_EQ(crop.cells[0].top, grdOldColourWord(0x42, true));
    EXPECT_EQ(crop.cells[1].height, g.cells[5 * 100 + 11].height);
}

TEST_F(CropSave, BrokenBaseFilesLeaveTheTargetAlone)
{
    buildGrid(9.9, 7.9, 100, 80, 2);
    const std::wstring target = folder_.file(L"crop.wrk");
    std::FILE* keep = std::fopen(platToUtf8(target).c_str(), "wb");
    std::fputs("previous", keep);
    std::fclose(keep);
    const auto writeBase = [&](const char* name, const std::vector<char>& bytes) {
        const std::wstring p = folder_.file(std::wstring(name, name + std::strlen(name)));
        std::FILE* f = std::fopen(platToUtf8(p).c_str(), "wb");
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return p;
    };
    // a good base cut short inside its cells
    buildGrid(4.9, 3.9, 50, 40, 1);
    const std::wstring good = folder_.file(L"good.wrk");
    ASSERT_EQ(wrkSaveGridWork(0, good.c_str()), 0);
    std::vector<char> goodBytes(128 + kGridHeaderBytes + 2000 * 6);
    std::FILE* g = std::fopen(platToUtf8(good).c_str(), "rb");
    ASSERT_EQ(std::fread(goodBytes.data(), 1, goodBytes.size(), g), goodBytes.size());
    std::fclose(g);
    buildGrid(9.9, 7.9, 100, 80, 2);
    const struct {
        const char* name;
        std::vector<char> bytes;
        long code;
    } cases[] = {
        {"empty.wrk", {}, kEngErrFormat},
        {"short.wrk", std::vector<char>(goodBytes.begin(), goodBytes.begin() + 128 + 500), kEngErrFormat},
        {"cells.wrk", std::vector<char>(goodBytes.begin(), goodBytes.end() - 7), kEngErrFormat},
    };
    for (const auto& c : cases) {
        wrkResetAssemblyList(writeBase(c.name, c.bytes).c_str());
        wrkSetAssemblyCrop(0, 0);
        EXPECT_EQ(wrkCropSaveGrid(target.c_str()), c.code) << c.name;
        std::FILE* f = std::fopen(platToUtf8(target).c_str(), "rb");
        char text[16] = {};
        std::fread(text, 1, sizeof text - 1, f);
        std::fclose(f);
        EXPECT_STREQ(text, "previous") << c.name;
    }
    wrkResetAssemblyList(folder_.file(L"missing.wrk").c_str());
    EXPECT_EQ(wrkCropSaveGrid(target.c_str()), kEngErrOpen);
    wrkResetAssemblyList(nullptr);
    EXPECT_EQ(wrkCropSaveGrid(target.c_str()), -1);
}

} // namespace
