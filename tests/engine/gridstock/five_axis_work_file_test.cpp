// Work files of the 5-axis grid: a cut grid with stacked cells and a free list saves, loads
// and saves again to the same bytes with the same volume; damaged files are refused with
// the grid whole; each grid kind's file loads into the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/gridstock/five_axis_run_fixture.h"
#include "engine/gridstock/grid_shapes.h"
#include "gridstock/grid_work_file.h"
#include "plat_text.h"
#include "stockengine/stock_engine.h"

namespace {

constexpr size_t kBody = 128 + kGridHeaderBytes;

class FiveAxisWorkFile : public FiveAxisRun {
protected:
    void SetUp() override
    {
        FiveAxisRun::SetUp();
        ASSERT_NE(stkSlots().save, nullptr);
        ASSERT_NE(stkSlots().load, nullptr);
        // a tilted pass, then a cell of three spans and one whose records went back to the pool
        run("T1M6\nS3000M03M08\nG90G00X-20.Y10.Z30.\nG01Z-10.F500\nX120.Y90.\nM30\n", 30);
        const CellSpan three[] = {{100, 0, 1, 2, 3, 0}, {300, 200, 1, 2, 3, 0}, {500, 400, 1, 2, 3, 0}};
        ASSERT_EQ(zmapStoreCellSpans(stackedHead(), 3, three), 0);
        ASSERT_EQ(zmapStoreCellSpans(grdHeadRecord(grdModel(), 7, 7), 3, three), 0);
        ASSERT_EQ(zmapStoreCellSpans(grdHeadRecord(grdModel(), 7, 7), 1, three), 0);
        ASSERT_GT(grdModel().freeCount, 0);
        msgRebuildFilteredList(0);
    }
    static int32_t stackedHead() { return grdHeadRecord(grdModel(), 150, 3); }
    // The file position of a record: record rowlen + 1 stands twice, so later ones sit at their number.
    static size_t recordAt(int32_t n) { return kBody + 16 * static_cast<size_t>(n <= grdModel().rowLength ? n - 1 : n); }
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
    // The date stamp is the moment of saving.
    static std::string withoutDate(std::string bytes)
    {
        std::fill(bytes.begin() + 128 + 25, bytes.begin() + 128 + 89, '\0');
        return bytes;
    }
};

TEST_F(FiveAxisWorkFile, SaveLoadSaveGivesTheSameBytesAndVolume)
{
    const GridStock& g = grdModel();
    const double volume = gridVolume5();
    const int32_t nextFree = g.nextFresh, freeHead = static_cast<int32_t>(g.freeHead);
    const int64_t freeCount = g.freeCount;
    const std::wstring first = path(L"first.wrk");
    ASSERT_EQ(stkSlots().save(0, first.c_str()), 0);
    const std::string bytes = bytesOf(first);
    ASSERT_EQ(bytes.size(), kBody + 16 * static_cast<size_t>(nextFree));
    EXPECT_EQ(std::string(bytes.c_str() + 32), "Kestal");
    EXPECT_EQ(std::string(bytes.c_str() + 128), "ZP0001D");
    EXPECT_EQ(std::string(bytes.c_str() + 137), "SOLID5");
    int32_t rowLength;
    std::memcpy(&rowLength, &bytes[128 + 432], 4);
    EXPECT_EQ(rowLength, g.nx + 1);
    EXPECT_EQ(bytes.substr(kBody + 16 * static_cast<size_t>(rowLength), 16),
              bytes.substr(kBody + 16 * static_cast<size_t>(rowLength + 1), 16))
        << "record rowlen + 1 stands twice";

    buildBox(30, 20, 10, 0.4); // another grid (75 x 50 cells), replaced by the load
    ASSERT_EQ(stkSlots().load(0, first.c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(g.mode, kGridMode5Axis);
    EXPECT_EQ(g.nextFresh, nextFree);
    EXPECT_EQ(static_cast<int32_t>(g.freeHead), freeHead);
    EXPECT_EQ(g.freeCount, freeCount);
    EXPECT_EQ(gridVolume5(), volume);
    EXPECT_EQ(cellStack(150, 3).size(), 3u);
    const std::wstring second = path(L"second.wrk");
    ASSERT_EQ(stkSlots().save(0, second.c_str()), 0);
    EXPECT_TRUE(withoutDate(bytesOf(second)) == withoutDate(bytes));

    // the loaded grid cuts on: its free list and pools are the saved ones
    run("T1M6\nS3000M03M08\nG90G00X50.Y-20.Z30.\nG01Z-5.F500\nY120.\nM30\n", 0);
    EXPECT_LT(gridVolume5(), volume - 1000);
    EXPECT_EQ(failures(), std::vector<long>{});
}

TEST_F(FiveAxisWorkFile, DamagedFilesAreRefusedAndTheGridStaysWhole)
{
    const std::wstring good = path(L"good.wrk");
    ASSERT_EQ(wrkSaveGridWork(0, good.c_str()), 0);
    const std::string bytes = bytesOf(good);
    const GridStock& g = grdModel();
    const auto withInt = [&](size_t at, int32_t v) {
        std::string b = bytes;
        std::memcpy(&b[at], &v, 4);
        return b;
    };
    const auto header = [&](size_t at, int32_t v) { return withInt(128 + at, v); };
    const size_t stackedLink = recordAt(stackedHead());
    int32_t second;
    std::memcpy(&second, &bytes[stackedLink], 4);
    struct Case {
        const char* name;
        std::string bytes;
        long code;
    };
    const Case cases[] = {
        {"cut in the records", bytes.substr(0, bytes.size() - 9), kEngErrFormat},
        {"cut after the first chunk", bytes.substr(0, recordAt(g.rowLength + 2)), kEngErrFormat},
        {"link beyond the next free record", withInt(stackedLink, g.nextFresh), kEngErrFormat},
        {"link into the primary records", withInt(stackedLink, 5), kEngErrFormat},
        {"chain in a cycle", withInt(recordAt(second), second), kEngErrFormat},
        {"pending-record bit left in a link", withInt(stackedLink, second | 0x40000000), kEngErrFormat},
        {"free list longer than its count", header(848, static_cast<int32_t>(g.freeCount) + 1), kEngErrFormat},
        {"row length not nx + 1", header(432, g.rowLength + 1), kEngErrFormat},
        {"rows not ny + 1", header(1104, g.ny), kEngErrFormat},
        {"next free record past the pools", header(428, INT32_MAX), kEngErrFormat},
        {"pool larger than the memory", [&] {
             std::string b = header(1100, 1 << 30);
             const int32_t pool2 = g.firstPoolRecord + (1 << 26);
             std::memcpy(&b[128 + 1092], &pool2, 4);
             const int32_t budget = INT32_MAX;
             std::memcpy(&b[128 + 948], &budget, 4);
             const int32_t fresh = 2 * (1 << 26) - 1 - (g.nextFresh - g.firstPoolRecord);
             std::memcpy(&b[128 + 436], &fresh, 4);
             return b;
         }(), kMsgGridNoMemory},
        {"a touched-cell list left open", header(968, 3), kEngErrFormat},
        {"a 3-axis engine's kind", [&] { std::string b = bytes; b[128 + 9 + 5] = '3'; return b; }(), kEngErrFormat},
    };
    const double volume = gridVolume5();
    const int32_t nx = g.nx;
    const std::wstring bad = path(L"bad.wrk");
    for (const Case& c : cases) {
        std::ofstream(platToUtf8(bad), std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(wrkLoadGridWork(0, bad.c_str(), nullptr, nullptr), c.code) << c.name;
        ASSERT_EQ(g.mode, kGridMode5Axis) << c.name;
        EXPECT_EQ(g.nx, nx) << c.name;
        EXPECT_EQ(gridVolume5(), volume) << c.name;
    }
    // the unchanged file still loads
    ASSERT_EQ(wrkLoadGridWork(0, good.c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(gridVolume5(), volume);
}

// Loads a file into the engine of the other grid kind.
long loadInMode(int32_t modeBit, const std::wstring& file)
{
    engState().ncEngineModeFlags = (engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock)) | modeBit;
    wrkSelectStockEngine();
    return stkSlots().load(0, file.c_str(), nullptr, nullptr);
}

// An older file's 12-byte records: link, top, bottom, the three colour bytes and a flags
// byte, a colour byte b giving the word (b >> 5, less 1 unless 0) * 256 + (b & 31). The
// older form of a saved file loads to the saved records with their colours so converted.
TEST_F(FiveAxisWorkFile, OlderRecordsLoadConverted)
{
    const std::wstring current = path(L"current.wrk");
    ASSERT_EQ(wrkSaveGridWork(0, current.c_str()), 0);
    const std::string bytes = bytesOf(current);
    const double volume = gridVolume5();
    const auto word = [](const std::string& b, size_t at) {
        uint16_t v;
        std::memcpy(&v, &b[at], 2);
        return v;
    };
    // the colour byte of a word's kind (0 to 6) and low bits, and the word it reads back as
    const auto colourByte = [](uint16_t w) { return static_cast<char>((((w >> 8) % 7 + 1) << 5) | (w & 31)); };
    const auto readBack = [](uint16_t w) { return static_cast<uint16_t>(((w >> 8) % 7) * 256 + (w & 31)); };
    std::string older = bytes.substr(0, kBody);
    std::memcpy(&older[128], "ZP0001C", 8);
    std::string expected = bytes;
    for (size_t at = kBody; at + 16 <= bytes.size(); at += 16) {
        older += bytes.substr(at, 8); // link, top, bottom
        older += colourByte(word(bytes, at + 8));  // top
        older += colourByte(word(bytes, at + 10)); // bottom
        older += colourByte(word(bytes, at + 12)); // side
        older += static_cast<char>(word(bytes, at + 14) & 0xFF);
        for (const size_t attr : {at + 8, at + 10, at + 12}) {
            const uint16_t w = readBack(word(bytes, attr));
            std::memcpy(&expected[attr], &w, 2);
        }
        const uint16_t state = word(bytes, at + 14) & 0xFF;
        std::memcpy(&expected[at + 14], &state, 2);
    }
    const std::wstring file = path(L"older.wrk");
    std::ofstream(platToUtf8(file), std::ios::binary) << older;

    buildBox(30, 20, 10, 0.4); // another grid, replaced by the load
    ASSERT_EQ(stkSlots().load(0, file.c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(grdModel().mode, kGridMode5Axis);
    EXPECT_EQ(gridVolume5(), volume);
    const std::wstring again = path(L"again.wrk");
    ASSERT_EQ(wrkSaveGridWork(0, again.c_str()), 0);
    const std::string saved = bytesOf(again);
    ASSERT_EQ(saved.size(), bytes.size());
    EXPECT_EQ(std::string(saved.c_str() + 128), "ZP0001D") << "saved in today's form";
    EXPECT_TRUE(saved.substr(kBody) == expected.substr(kBody)) << "records as converted";
}

TEST_F(FiveAxisWorkFile, EachGridKindLoadsIntoTheOther)
{
    const GridStock& g = grdModel();
    const uint16_t cutTop = cellStack(50, 50).back().top;
    const std::wstring five = path(L"five.wrk");
    ASSERT_EQ(wrkSaveGridWork(0, five.c_str()), 0);
    const std::string fiveBytes = bytesOf(five);

    // the 3-axis grid keeps each cell's top: the highest of the three spans
    ASSERT_EQ(loadInMode(kModeGrid3Axis, five), 0);
    EXPECT_EQ(stkConversionWarnings(), 2);
    ASSERT_EQ(g.mode, kGridMode3Axis);
    EXPECT_STREQ(g.kind, "SOLID3");
    EXPECT_EQ(g.cells[static_cast<size_t>(grdHeadRecord(g, 150, 3) - 1)].height, 500);
    EXPECT_EQ(g.cells[static_cast<size_t>(grdHeadRecord(g, 50, 50) - 1)].height, cutTop);

    // and back: one span per cell from the floor, the full height capped at the 5-axis top
    GridStock& model = grdModel();
    model.cells[0].height = kGridHeightBits;
    const std::vector<GridCell3> cells(model.cells.begin(), model.cells.begin() + model.cellCount);
    const std::wstring three = path(L"three.wrk");
    ASSERT_EQ(wrkSaveGridWork(0, three.c_str()), 0);
    ASSERT_EQ(loadInMode(kModeGridMultiAxis, three), 0);
    EXPECT_EQ(stkConversionWarnings(), 1);
    ASSERT_EQ(g.mode, kGridMode5Axis);
    EXPECT_EQ(g.nextFresh, g.firstPoolRecord);
    for (const auto& [ix, iy] : {std::pair{0, 0}, {150, 3}, {50, 50}, {g.nx, g.ny}}) {
        const std::vector<CellSpan> stack = cellStack(ix, iy);
        const uint16_t height = cells[static_cast<size_t>(grdHeadRecord(g, ix, iy) - 1)].height;
        ASSERT_EQ(stack.size(), 1u) << ix << "," << iy;
        EXPECT_EQ(stack[0].bottom, 0);
        EXPECT_EQ(stack[0].top, std::min<uint16_t>(height, kGridMaxHeight5));
    }

    // a comparison result stays with its kind
    std::string stamped = fiveBytes;
    stamped[128 + 349] = '2';
    const std::wstring reference = path(L"stamped.wrk");
    std::ofstream(platToUtf8(reference), std::ios::binary) << stamped;
    const double volume = gridVolume5();
    EXPECT_EQ(loadInMode(kModeGrid3Axis, reference), kGridErrKindOfReference);
    engState().ncEngineModeFlags = (engState().ncEngineModeFlags & ~kModeMaskGridStock) | kModeGridMultiAxis;
    wrkSelectStockEngine();
    EXPECT_EQ(gridVolume5(), volume);
}

} // namespace

namespace {

// The grid's bytes and the fields a load sets that the header record does not carry.
std::string modelState()
{
    const GridStock& g = grdModel();
    std::string s = grid5Bytes();
    for (const int64_t v : {int64_t{g.workCount}, int64_t{g.ownerWork}, int64_t{g.formatVersion}, g.budget,
                            int64_t{g.changed}, int64_t{g.changedMin[0]}, int64_t{g.changedMax[1]},
                            int64_t{g.touchedCount}, int64_t{g.jigFlag}, int64_t{g.recolourRequest},
                            int64_t{g.finishMode}, int64_t{g.moveContact}})
        s += std::to_string(v) + ",";
    return s + std::to_string(g.thickness);
}

} // namespace

TEST_F(FiveAxisRunFixture, ABuiltStockIsTheModelItsStandardStockLoadsTo)
{
    loadTools(kFiveAxisTools);
    buildBox(100, 80, 30, 0.5);
    const std::string built = modelState();
    wchar_t path[kWrkPathChars];
    ASSERT_EQ(wrkGetWorkFilePath(0, path), 0);
    ASSERT_EQ(stkSlots().load(0, path, nullptr, nullptr), 0);
    EXPECT_EQ(modelState(), built);
}
