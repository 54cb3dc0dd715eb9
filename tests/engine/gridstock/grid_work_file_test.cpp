// Work files of the 3-axis grid: the round trip keeps the header fields and the cells, and
// files that are truncated, inconsistent or too large are refused with the model whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "core/message_list.h"
#include "engine/gridstock/grid_shapes.h"
#include "engine/work/work_fixture.h"
#include "gridstock/grid_cut3.h"
#include "gridstock/grid_header_fields.h"
#include "gridstock/grid_work_file.h"
#include "work/assembly_list.h"
#include "plat_text.h"

namespace {

// Drives the 3-axis grid's save and load, partly through the stock engine's slots and partly by
// direct calls. The grid model and the engine's mode flags are shared by the whole process, so
// SetUp picks the mode and TearDown frees the model.
class GridWorkFile : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        // Both stock masks are cleared before the 3-axis bit is set, so no other stock mode stays
        // on beside it. This has to come before wrkSelectStockEngine, after which the save and
        // load slots are expected to be filled.
        engState().ncEngineModeFlags = (engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock)) | kModeGrid3Axis;
        wrkSelectStockEngine();
        ASSERT_NE(stkSlots().save, nullptr);
        ASSERT_NE(stkSlots().load, nullptr);
    }
    void TearDown() override
    {
        grdFreeModel();
        WorkTest::TearDown();
    }
    // A 40 x 30 x 20 grid at pitch 0.5 with a ball groove, so the cells are not all alike.
    void buildCut(int64_t budget = 16 << 20)
    {
        // 40 by 30 at pitch 0.5 makes 80 by 60 steps, which is 81 x 61 = 4,941 cells.
        const double box[6] = {10, 20, -20, 50, 50, 0};
        ASSERT_EQ(grdBuildGrid(kGridMode3Axis, box, 0.5, budget), 0);
        // The cells have to stand at full height before the sweep, which cuts material away from
        // them.
        for (GridCell3& c : grdModel().cells)
            c.height = kGridMaxHeight3;
        GridCutter ball;
        ball.radius = ball.corner = 4;
        // The path runs from X0 to X60, past the box's 10 to 50 at both ends, while Y and Z change
        // as well. The groove therefore crosses the grid at a slant and with varying depth.
        grdSweepTool3Axis(ball, {0, 30, -3}, {60, 40, -6}, true, 9);
        grdModel().shapeCode = kGridShapeBox;
    }
    std::wstring path(const wchar_t* name)
    {
        files_.push_back(tempFolder_ + name);
        return files_.back();
    }
    static std::string bytesOf(const std::wstring& file)
    {
        std::ifstream in(platToUtf8(file), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void writeBytes(const std::wstring& file, const std::string& bytes)
    {
        std::ofstream(platToUtf8(file), std::ios::binary) << bytes;
    }
};

TEST_F(GridWorkFile, SaveAndLoadKeepHeaderAndCells)
{
    buildCut();
    // A full copy, because the model is freed and loaded anew below and a reference would show the
    // new contents.
    const GridStock saved = grdModel();
    const double volume = gridVolume();
    const std::wstring file = path(L"cut.wrk");
    ASSERT_EQ(stkSlots().save(0, file.c_str()), 0);
    const std::string bytes = bytesOf(file);
    // A 128-byte file header, the grid header, then 6 bytes a cell. The cell vector may be longer
    // than cellCount, so cellCount decides; the term multiplied by 0 adds nothing.
    ASSERT_EQ(bytes.size(), 128 + kGridHeaderBytes + saved.cells.size() * 0 + saved.cellCount * 6u);
    // The name has 18 characters; the 19th byte compared is its terminating zero.
    EXPECT_EQ(bytes.substr(0, 19), std::string("TARVEX_FILE_HEADER\0", 19));
    EXPECT_EQ(std::string(bytes.c_str() + 32), "Brenmo");
    EXPECT_EQ(std::string(bytes.c_str() + 128), "ZP0001D");
    EXPECT_EQ(std::string(bytes.c_str() + 137), "SOLID3");
    // the view the grid was built for: turned 7 degrees about Z after a tilt of 10 about X
    const double c7 = std::cos(7 * M_PI / 180), s7 = std::sin(7 * M_PI / 180);
    const double c10 = std::cos(10 * M_PI / 180), s10 = std::sin(10 * M_PI / 180);
    // The rotation about Z times the rotation about X, row by row. The tolerance allows for
    // rounding in the products; after the load the matrix must match the written bytes exactly.
    const double view[16] = {c7, -s7 * c10, s7 * s10, 0, s7, c7 * c10, -c7 * s10, 0, 0, s10, c10, 0, 0, 0, 0, 1};
    double written[16];
    std::memcpy(written, bytes.data() + 128 + 440, sizeof written);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(written[i], view[i], 1e-15) << i;

    // Without freeing the model first, a load that did nothing would still pass the comparisons
    // below.
    grdFreeModel();
    ASSERT_EQ(stkSlots().load(0, file.c_str(), nullptr, nullptr), 0);
    const GridStock& g = grdModel();
    EXPECT_EQ(g.mode, kGridMode3Axis);
    EXPECT_EQ(g.nx, saved.nx);
    EXPECT_EQ(g.ny, saved.ny);
    EXPECT_EQ(g.cellCount, saved.cellCount);
    EXPECT_EQ(g.originX, saved.originX);
    EXPECT_EQ(g.maxz, saved.maxz);
    EXPECT_EQ(g.sx, saved.sx);
    EXPECT_EQ(g.hs, saved.hs);
    EXPECT_EQ(g.shapeCode, kGridShapeBox);
    EXPECT_EQ(std::memcmp(g.viewMatrix, written, sizeof written), 0);
    ASSERT_GE(g.cells.size(), static_cast<size_t>(g.cellCount));
    // A bytewise comparison of the used cells, so marks and colours are covered as well as
    // heights, which are all that the volume sees.
    EXPECT_EQ(std::memcmp(g.cells.data(), saved.cells.data(), static_cast<size_t>(g.cellCount) * 6), 0);
    EXPECT_EQ(gridVolume(), volume);
}

// Nearly all the bad files are the good one with a single change, so each expected code belongs to
// one defect.
TEST_F(GridWorkFile, RefusedFilesLeaveTheModelWhole)
{
    buildCut();
    const std::wstring good = path(L"good.wrk");
    ASSERT_EQ(wrkSaveGridWork(0, good.c_str()), 0);
    const std::string bytes = bytesOf(good);
    // Offsets count from the start of the grid header, so the 128 bytes before it are added here.
    // The good bytes are copied and stay usable for the next case.
    const auto withInt = [&](size_t at, int32_t v) {
        std::string b = bytes;
        std::memcpy(&b[128 + at], &v, 4);
        return b;
    };
    const auto withDouble = [&](size_t at, double v) {
        std::string b = bytes;
        std::memcpy(&b[128 + at], &v, 8);
        return b;
    };
    struct Case {
        const char* name;
        std::string bytes;
        long code;
    };
    // Cutting 7 bytes takes the last 6-byte cell and one byte of the cell before it. INT32_MAX as
    // nx no longer fits 32 bits once 1 is added. The tag case turns ZP0001D into ZP0001E. The tile
    // file is 18 + 14 + 3 + 93 = 128 bytes, a bare file header with another name at offset 32.
    const Case cases[] = {
        {"empty", "", kEngErrFormat},
        {"cut in the header record", bytes.substr(0, 128 + 500), kEngErrFormat},
        {"cut in the cells", bytes.substr(0, bytes.size() - 7), kEngErrFormat},
        {"cell count not (nx+1)(ny+1)", withInt(416, grdModel().cellCount + 1), kEngErrFormat},
        {"row length 0", withInt(420, 0), kEngErrFormat},
        {"nx overflowing the count", withInt(688, INT32_MAX), kEngErrFormat},
        {"negative ny", withInt(692, -2), kEngErrFormat},
        {"non-finite box", withDouble(592, std::nan("")), kEngErrFormat},
        {"pitch 0", withDouble(640, 0.0), kEngErrFormat},
        {"unknown format tag", [&] { std::string b = bytes; b[128 + 6] = 'E'; return b; }(), kGridErrVersion},
        {"a tile work file", "TARVEX_FILE_HEADER              Qor" + std::string(93, ' '), -10},
    };
    // Taken once, before the loop: the model is not rebuilt between cases, so it has to survive
    // all the refusals in a row.
    const double volume = gridVolume();
    const std::wstring bad = path(L"bad.wrk");
    for (const Case& c : cases) {
        writeBytes(bad, c.bytes);
        EXPECT_EQ(wrkLoadGridWork(0, bad.c_str(), nullptr, nullptr), c.code) << c.name;
        EXPECT_EQ(grdModel().mode, kGridMode3Axis) << c.name;
        EXPECT_EQ(gridVolume(), volume) << c.name;
    }
    EXPECT_EQ(wrkLoadGridWork(0, path(L"missing.wrk").c_str(), nullptr, nullptr), kEngErrOpen);
}

TEST_F(GridWorkFile, FileLargerThanTheBudgetNamesTheMegabytes)
{
    // 200 x 100 cells need 120,600 bytes
    const double box[6] = {0, 0, 0, 199, 99, 10};
    ASSERT_EQ(grdBuildGrid(kGridMode3Axis, box, 1, 1 << 20), 0);
    ASSERT_EQ(grdModel().cellCount, 200 * 100);
    const std::wstring file = path(L"big.wrk");
    ASSERT_EQ(wrkSaveGridWork(0, file.c_str()), 0);
    const double small[6] = {0, 0, 0, 10, 10, 10};
    // The limit is that of the grid in memory when the file is loaded. 119,999 is one byte less
    // than the file's 20,000 cells take at 6 bytes each, while this grid's 11 x 11 cells need 726
    // bytes.
    ASSERT_EQ(grdBuildGrid(kGridMode3Axis, small, 1, 119999), 0);
    EXPECT_EQ(wrkLoadGridWork(0, file.c_str(), nullptr, nullptr), kMsgGridNoMemory);
    // The need is far below one megabyte, yet the detail says 1MB, so a small need is not reported
    // as 0.
    EXPECT_EQ(msgDetailText(), L"1MB");
    EXPECT_EQ(grdModel().nx, 10);
}

TEST_F(GridWorkFile, OldShapeCodesAreRenumbered)
{
    buildCut();
    // Set directly in the model, 33 goes through save and load and comes back as 13056, whereas
    // kGridShapeBox returns unchanged in the round-trip test.
    grdModel().shapeCode = 33;
    const std::wstring file = path(L"old.wrk");
    ASSERT_EQ(wrkSaveGridWork(0, file.c_str()), 0);
    ASSERT_EQ(wrkLoadGridWork(0, file.c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(grdModel().shapeCode, 13056);
}

TEST_F(GridWorkFile, SaveWithoutAModelWritesNothing)
{
    const std::wstring file = path(L"none.wrk");
    // The return code alone would not show a file that was created before the model was checked,
    // hence the look at the path.
    EXPECT_EQ(wrkSaveGridWork(0, file.c_str()), -1);
    EXPECT_FALSE(platPathExists(file.c_str()));
}

TEST_F(GridWorkFile, OlderFourByteCellsAreConverted)
{
    // a 3 x 3 grid of the older format: colour bytes with their flags in the height word
    buildCut();
    // The edits go to a copy that supplies the header fields; the cells come from the bytes
    // appended below. The three counts must agree, (2 + 1) x (2 + 1) = 9, or the load refuses the
    // file.
    GridStock g = grdModel();
    g.nx = g.ny = 2;
    g.rowLength = 3;
    g.cellCount = 9;
    GridHeaderBytes header = grdSerialiseHeader(g, "old");
    // Eight bytes, so the terminating zero is written along with the tag.
    std::memcpy(header.data(), "ZP0001C", 8);
    std::string body(reinterpret_cast<const char*>(header.data()), header.size());
    // A colour byte holds kind + 1 in its upper three bits and the colour in its lower five. In
    // the word, 0x8000 flags the top, 0x4000 the side, and the low 14 bits are the height. Top
    // 0x45 is kind 1, colour 5; flagged, its kind becomes 8, giving 0x0805. Top 0xE3 is kind 6,
    // colour 3, and gives 0x0603 even when flagged. A zero byte stays zero.
    const struct {
        uint8_t side, top;
        uint16_t word;
        GridCell3 cell;
    } cells[] = {
        {0x00, 0x25, 100, {0x0000, 0x0005, 100}},
        {0x25, 0x45, 0x8000 | 200, {0x0005, 0x0805, 200}},        // top flag: kind 1 + 7
        {0x45, 0xE3, 0x4000 | 0x8000 | 300, {0x0805, 0x0603, 300}}, // kind 6 keeps its kind
        {0x00, 0x00, 0x3FFF, {0, 0, 0x3FFF}},
    };
    // Nine cells repeat the four patterns in turn. The height word goes out low byte first.
    for (int i = 0; i < 9; ++i) {
        const auto& c = cells[i % 4];
        body += static_cast<char>(c.side);
        body += static_cast<char>(c.top);
        body += static_cast<char>(c.word & 0xFF);
        body += static_cast<char>(c.word >> 8);
    }
    const std::wstring file = path(L"old_cells.wrk");
    writeBytes(file, body); // an older file: no form-A header
    ASSERT_EQ(wrkLoadGridWork(0, file.c_str(), nullptr, nullptr), 0);
    const GridStock& loaded = grdModel();
    ASSERT_EQ(loaded.cellCount, 9);
    for (int i = 0; i < 9; ++i) {
        const GridCell3& want = cells[i % 4].cell;
        EXPECT_EQ(loaded.cells[i].mark, want.mark) << i;
        EXPECT_EQ(loaded.cells[i].top, want.top) << i;
        EXPECT_EQ(loaded.cells[i].height, want.height) << i;
    }
    // saved again in the current format
    const std::wstring again = path(L"again.wrk");
    ASSERT_EQ(wrkSaveGridWork(0, again.c_str()), 0);
    EXPECT_EQ(std::string(bytesOf(again).c_str() + 128), "ZP0001D");
    EXPECT_EQ(bytesOf(again).size(), 128 + kGridHeaderBytes + 9 * 6u);
}

TEST_F(GridWorkFile, AComparisonResultNeedsItsReferenceWorkUnchanged)
{
    buildCut();
    const std::wstring reference = path(L"reference.wrk");
    ASSERT_EQ(wrkSaveGridWork(0, reference.c_str()), 0);
    // The stamp is read from the saved reference itself, since the load compares the one noted in
    // the result with the one the reference file carries.
    const std::string stamp = bytesOf(reference).substr(128 + 25, 64);
    GridStock& g = grdModel();
    std::strncpy(g.referencePath, platToUtf8(reference).c_str(), sizeof g.referencePath - 1);
    std::strncpy(g.referenceDate, stamp.c_str(), sizeof g.referenceDate - 1);
    const std::wstring result = path(L"result.wrk");
    ASSERT_EQ(wrkSaveGridWork(0, result.c_str()), 0);
    // g refers to the live model, which the loads replace, so the count is kept by value.
    const int32_t nx = g.nx;

    ASSERT_EQ(wrkLoadGridWork(0, result.c_str(), nullptr, nullptr), 0);
    EXPECT_STREQ(grdModel().referenceDate, stamp.c_str());
    // the reference saved again later carries another stamp; a missing one is not found
    std::string changed = bytesOf(reference);
    // Whatever the first character was, the new one differs from it, and the file keeps its
    // length.
    changed[128 + 25] = changed[128 + 25] == '1' ? '2' : '1';
    writeBytes(reference, changed);
    EXPECT_EQ(wrkLoadGridWork(0, result.c_str(), nullptr, nullptr), -3103);
    std::remove(platToUtf8(reference).c_str());
    EXPECT_EQ(wrkLoadGridWork(0, result.c_str(), nullptr, nullptr), -3102);
    EXPECT_EQ(msgDetailText(), L"reference.wrk");
    EXPECT_EQ(grdModel().nx, nx);
}

// A reference path filling its whole field, without its terminating zero, is read up to the
// field's end and no further: the stock loads with the path cut one short of the field.
TEST_F(GridWorkFile, AnUnterminatedReferencePathIsCutAtItsField)
{
    buildCut();
    const std::wstring file = path(L"long_path.wrk");
    ASSERT_EQ(wrkSaveGridWork(0, file.c_str()), 0);
    std::string bytes = bytesOf(file);
    const size_t width = sizeof grdModel().referencePath;
    // As many bytes go in as come out, so the fields behind the path and the cells keep their
    // offsets.
    bytes.replace(128 + grid_header::kAtReferencePath, width, width, 'p');
    writeBytes(file, bytes);
    const double volume = gridVolume();
    // This succeeds although the test creates no file of that name: the stamp is empty here,
    // unlike in the comparison test, which sets both path and stamp.
    ASSERT_EQ(wrkLoadGridWork(0, file.c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(std::string(grdModel().referencePath), std::string(width - 1, 'p'));
    EXPECT_EQ(grdModel().referenceDate[0], 0) << "the stamp after the field stays empty";
    EXPECT_EQ(gridVolume(), volume);
}

TEST_F(GridWorkFile, AssemblyRecordsFollowTheCellsBothWays)
{
    buildCut();
    // Used twice: as the bytes to which the record is appended, and at the end as a file without
    // records.
    const std::wstring plain = path(L"plain.wrk");
    ASSERT_EQ(wrkSaveGridWork(0, plain.c_str()), 0);
    AssemblyItem clamp;
    clamp.kind = kAssemblyJigPart;
    std::strcpy(clamp.text.data(), "clamp");
    // A placeholder that differs from the cells the load works out, so the check further down
    // shows that it was replaced.
    clamp.cellBox = {10, 10, 20, 20};
    std::string bytes = bytesOf(plain);
    const AssemblyRecord record = wrkSerialiseAssemblyItem(clamp);
    bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
    const std::wstring assembled = path(L"assembled.wrk");
    writeBytes(assembled, bytes);

    ASSERT_EQ(wrkLoadGridWork(0, assembled.c_str(), nullptr, nullptr), 0);
    ASSERT_EQ(wrkAssemblyCount(), 1u);
    EXPECT_STREQ(wrkAssemblyItemAt(0)->text.data(), "clamp");
    EXPECT_EQ(wrkAssemblyBasePath(), assembled);
    const std::wstring again = path(L"again.wrk");
    ASSERT_EQ(wrkSaveGridWork(0, again.c_str()), 0);
    EXPECT_EQ(bytesOf(again).size(), bytes.size());
    // the load lays the grid over the part again and stores where its cells lie
    const GridStock& g = grdModel();
    AssemblyItem placed = clamp;
    // grdCellX and grdCellY turn coordinates into cell numbers, so this is the range 0 to 100 in X
    // and Y expressed in the loaded grid's cells.
    placed.cellBox = {grdCellX(g, 0), grdCellY(g, 0), grdCellX(g, 100), grdCellY(g, 100)};
    EXPECT_EQ(wrkAssemblyItemAt(0)->cellBox, placed.cellBox);
    const AssemblyRecord placedRecord = wrkSerialiseAssemblyItem(placed);
    // The record is the last thing in the file, so the tail of its length must hold the part with
    // the new cell box.
    EXPECT_EQ(bytesOf(again).substr(bytes.size() - record.size()),
              std::string(reinterpret_cast<const char*>(placedRecord.data()), placedRecord.size()));
    // a file without records empties the list
    ASSERT_EQ(wrkLoadGridWork(0, plain.c_str(), nullptr, nullptr), 0);
    // The list outlives a load, so parts of the previous stock would remain if the load merely
    // added to it.
    EXPECT_EQ(wrkAssemblyCount(), 0u);
}

} // namespace
