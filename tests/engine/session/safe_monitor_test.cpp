// The safe monitor on runs in the 3-axis grid edition: records with the stock after an error
// block and at the checkpoint before it, the ".safemon" file beside the project, and the
// restore of a record that replays the program up to its block.
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>

#include "engine/gridstock/five_axis_run_fixture.h"
#include "engine/session/grid_session_fixture.h"
#include "gridstock/grid_work_file.h"
#include "core/path_registry.h"
#include "gui_engine.h"
#include "gui_safemon.h"
#include "nc_data.h"
#include "session/safe_monitor.h"
#include "session/safemon_records.h"
#include "support/scratch_folder.h"
#include "tools/cut_warnings.h"

namespace {

// The run switch that makes a rapid move into the stock a collision.
constexpr uint32_t kStockCollisionCheck = 0x40;

std::string exampleBytes(const char* name) { return readBytes(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/" + name)); }

std::string gridBytes() { return gridStockBytes(); }

std::vector<const safemoninfo*> recordList()
{
    std::vector<const safemoninfo*> out;
    for (const safemoninfo* r = guiSafeMon_GetInfo(); r; r = r->next)
        out.push_back(r);
    return out;
}

// A run fixture with the monitor of the project "proj" in the test folder, stopped and
// emptied afterwards.
template <class Run>
class MonitoredRun : public Run {
protected:
    void SetUp() override
    {
        Run::SetUp();
        smonClose(1);
        ASSERT_EQ(smonInit(this->tempFolder_, L"proj"), 0);
    }
    void TearDown() override
    {
        guiSafeMon_UnLink();
        smonFreeRecords(0, nullptr);
        smonClose(1);
        Run::TearDown();
    }
};

class SafeMonitor : public MonitoredRun<GridSession> {
protected:
    // Rapid moves into the stock become collisions: error events of the monitor.
    void checkRapidCollisions() { runOptions().simSwitches |= kStockCollisionCheck; }
    std::wstring monitorFolder() const { return tempFolder_ + L"proj"; }
    std::wstring safemonFile() const { return monitorFolder() + L"/proj.safemon"; }
    // The example job in the grid edition: its machine, tools and 100 x 80 x 30 box at 0.2 mm.
    void loadExampleJob()
    {
        ASSERT_EQ(guiFileOpenMch(writeFile(exampleBytes("job.mch"), L"mch-").c_str()), 0);
        loadTools(exampleBytes("job.tol"));
        buildExampleBox();
        openProgram(L"O1000.nc", exampleBytes("job.nc"));
    }
    // The loaded program run under the monitor with a checkpoint every 50 blocks: its records.
    std::vector<const safemoninfo*> runWatchedEvery50Blocks()
    {
        EXPECT_EQ(guiSafeMon_Record(kSafeMonWindowByIbn, 50), 0);
        treset_sw(0);
        contexec();
        guiSafeMon_UnLink();
        return recordList();
    }
    void buildExampleBox()
    {
        tagWrkJigInterface r = boxRecord(0, 100, 80, 30);
        r.prec = 0.2;
        ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
        ASSERT_EQ(wrkBuildWorks(0, 1), 0);
    }
};

TEST_F(SafeMonitor, RestoringACheckpointAndRunningOnGivesTheUninterruptedStock)
{
    loadExampleJob();
    // the uninterrupted run, block by block: a fingerprint of the stock after every block
    std::map<int32_t, size_t> stockAfter;
    stepToEnd([&](int) { stockAfter[engRunState().blockIndex] = std::hash<std::string>{}(gridBytes()); });
    const std::string uninterrupted = gridBytes();

    buildExampleBox();
    ASSERT_EQ(guiSafeMon_Record(kSafeMonWindowByIbn, 50), 0);
    treset_sw(0);
    contexec();
    EXPECT_TRUE(gridBytes() == uninterrupted); // watching does not change the cut
    guiSafeMon_UnLink();
    // each window of 50 blocks starts with a forced record with files; the job's warnings
    // (its first cut and the drill's run with the coolant off) are records of their own
    const std::vector<const safemoninfo*> records = recordList();
    std::vector<std::pair<int32_t, int32_t>> blockAndError;
    for (const safemoninfo* r : records)
        blockAndError.emplace_back(r->ibn, r->errorno);
    EXPECT_EQ(blockAndError, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {9, -6000}, {51, 0}, {60, -6000}, {101, 0}}));
    for (const safemoninfo* r : records) {
        EXPECT_EQ(std::wstring(r->nc), L"O1000");
        EXPECT_EQ(r->filenames, std::vector<std::wstring>{L"O1000.nc"});
    }
    std::string copy = readBytes(monitorFolder() + L"/O1000/O1000.nc");
    std::erase(copy, '\r');
    EXPECT_EQ(copy, exampleBytes("job.nc"));

    const safemoninfo* checkpoint = nullptr; // the window record whose files a restore reads
    for (const safemoninfo* r : records) {
        if (r->fileno != 0)
            checkpoint = r;
        safemoninfo* picked = const_cast<safemoninfo*>(r);
        buildExampleBox();
        ASSERT_EQ(guiSafeMon_LoadFiles(picked), 0) << r->ibn;
        if (r->ibn > 1) {
            EXPECT_EQ(std::hash<std::string>{}(gridBytes()), stockAfter[r->ibn - 1]) << r->ibn;
        }
        std::vector<std::wstring> copies;
        guiSafeMon_GetNCforReplay(copies);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0], monitorFolder() + L"/O1000@" + std::to_wstring(checkpoint->fileno) + std::to_wstring(r->ibn) + L".nc");
        guiSafeMon_Replay();
        // the replay stops before the picked block and leaves the checkpoint stock as it was
        if (r->ibn > 1) {
            EXPECT_EQ(engRunState().blockIndex, r->ibn - 1);
            EXPECT_EQ(std::hash<std::string>{}(gridBytes()), stockAfter[r->ibn - 1]) << r->ibn;
        }
        contexec();
        EXPECT_TRUE(gridBytes() == uninterrupted) << "restored at block " << r->ibn;
    }
    guiSafeMon_RestoreWrk();
}

// A checkpoint file cut short (a full disk, a copy stopped half-way) restores nothing: the
// load is reported and the stock of the moment stays.
TEST_F(SafeMonitor, ATruncatedCheckpointFileLeavesTheStock)
{
    loadExampleJob();
    const std::vector<const safemoninfo*> records = runWatchedEvery50Blocks();
    const auto second = std::find_if(records.begin(), records.end(), [](const safemoninfo* r) { return r->ibn == 51; });
    ASSERT_NE(second, records.end()) << "the second window's record";
    const std::wstring b = smonPairFile(**second, L'B', (*second)->fileno);
    const std::string whole = readBytes(b);
    ASSERT_GT(whole.size(), 100u);
    writeBytes(b, whole.substr(0, whole.size() / 2));

    buildExampleBox();
    const std::string before = gridBytes();
    int32_t seen = -1;
    messageCodesAfter(seen);
    EXPECT_EQ(guiSafeMon_LoadFiles(const_cast<safemoninfo*>(*second)), 1);
    const std::vector<long> codes = messageCodesAfter(seen);
    EXPECT_NE(std::find(codes.begin(), codes.end(), -7L), codes.end());
    EXPECT_TRUE(gridBytes() == before);
}

// Saving the project after a replay: the program list kept around the replay gives the
// project's NC program, and the replayed stock is no work file of the project. Once the
// works are restored a save leaves the paths alone.
TEST_F(SafeMonitor, AProjectSavedAfterAReplayNamesTheKeptProgramAndNoWorkFile)
{
    loadExampleJob();
    const std::vector<const safemoninfo*> records = runWatchedEvery50Blocks();
    ASSERT_GE(records.size(), 2u);
    ASSERT_EQ(guiSafeMon_LoadFiles(const_cast<safemoninfo*>(records[1])), 0);
    guiSafeMon_Replay();
    const std::wstring kept = tempFolder_ + L"kept/O1000.nc";
    smonNoteProgramPath(0, kept);
    smonNoteProgramPath(1, tempFolder_ + L"kept/O9010.nc");
    const std::wstring work = tempFolder_ + L"stock.wrk";
    pathSetName(kPathWorkFile, 0, work.c_str(), kPathSetPath);
    ASSERT_EQ(guiInitSavePrj(), 0);
    wchar_t path[kRegistryPathChars];
    pathGetName(kPathNcProgram, 0, path);
    EXPECT_EQ(std::wstring(path), kept);
    EXPECT_EQ(pathGetName(kPathWorkFile, 0, path), -1) << path;

    ASSERT_EQ(smonInit(tempFolder_, L"proj"), 0);
    guiSafeMon_RestoreWrk();
    pathSetName(kPathWorkFile, 0, work.c_str(), kPathSetPath);
    smonNoteProgramPath(0, tempFolder_ + L"other.nc");
    ASSERT_EQ(guiInitSavePrj(), 0);
    pathGetName(kPathNcProgram, 0, path);
    EXPECT_EQ(std::wstring(path), kept);
    pathGetName(kPathWorkFile, 0, path);
    EXPECT_EQ(std::wstring(path), work);
}

TEST_F(SafeMonitor, AnErrorBlockRecordsTheStockBeforeAndAfterIt)
{
    checkRapidCollisions();
    loadTools(kTwoTools);
    buildBox(0.5);
    // the rapid move down into the stock is the error block
    openProgram(L"O2000.nc", "O2000\nG90 G17 G54 T1 M06\nG00 X10. Y8. Z5. S3000 M03 M08\nG01 Z-2. F200.\nX40.\nG00 Z5.\n"
                             "X25. Y30.\nG00 Z-3.\nG00 Z50.\nM30\n");
    ASSERT_EQ(guiSafeMon_Record(kSafeMonEveryError, 0), 0);
    std::map<int32_t, std::string> stockAfter;
    stepToEnd([&](int) { stockAfter[engRunState().blockIndex] = gridBytes(); });
    const std::vector<const safemoninfo*> records = recordList();
    ASSERT_FALSE(records.empty());
    const safemoninfo& r = *records[0];
    EXPECT_EQ(r.fileno, 1);
    EXPECT_LT(r.errorno, 0);
    EXPECT_NE(std::wstring(r.block).find(L"Z-3."), std::wstring::npos) << r.block;
    EXPECT_NE(r.error[0], 0);
    EXPECT_EQ(*guiSafeMon_GetListCount(), static_cast<long>(records.size()));
    // B holds the stock before the error block, A the stock after it
    for (const auto& [letter, ibn] : {std::pair{L'B', r.ibn - 1}, std::pair{L'A', r.ibn}}) {
        buildBox(0.5);
        ASSERT_EQ(guiFileOpenWrk(0, smonPairFile(r, letter, 1).c_str()), 0);
        EXPECT_TRUE(gridBytes() == stockAfter[ibn]) << static_cast<char>(letter);
    }
}

TEST_F(SafeMonitor, ModesDecideWhichErrorBlocksGetFiles)
{
    checkRapidCollisions();
    loadTools(kTwoTools);
    // five rapids down into the stock at fresh places and up sideways out of it (a rapid
    // into the stock cuts it, so straight back up would meet nothing): ten error blocks, in
    // pairs 3 blocks apart
    std::string program = "O2000\nG90 G17 G54 T1 M06\n";
    for (int i = 0; i < 5; ++i)
        program += "G00 X" + std::to_string(5 + 8 * i) + ". Y30. Z5.\nG00 Z-2.\nG00 Y36. Z5.\n";
    program += "M30\n";
    const struct {
        long mode;
        unsigned long blocks;
        std::vector<int32_t> filenos; // of the records, oldest first
    } cases[] = {
        {kSafeMonEveryError, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {kSafeMonFirstErrors, 3, {1, 2, 3}}, // the fourth error gives no record at all
        // the window of 4 blocks starts at the error with the pair: the error after it has no
        // files of its own, the next pair comes with the next down move
        {kSafeMonWindowByBlocks, 4, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0}},
    };
    for (const auto& c : cases) {
        smonFreeRecords(0, nullptr);
        buildBox(0.5);
        openProgram(L"O2000.nc", program);
        ASSERT_EQ(guiSafeMon_Record(c.mode, c.blocks), 0) << c.mode;
        treset_sw(0);
        for (int block = 0; block < 100 && !engRunState().mainProgramEnded; ++block) {
            blockexec();
            toolResetCutWarnings(false); // the next rapid into the stock warns again
        }
        guiSafeMon_UnLink();
        std::vector<int32_t> filenos;
        for (const safemoninfo* r : recordList()) {
            filenos.push_back(r->fileno);
            EXPECT_LT(r->errorno, 0) << c.mode;
        }
        EXPECT_EQ(filenos, c.filenos) << "mode " << c.mode;
    }
}

TEST_F(SafeMonitor, EveryProgramOfTheRunIsCopiedAndSameNamesAreToldApart)
{
    struct {
        const wchar_t *path, *name;
    } qualified[] = {{L"/w/A/O1000.nc", L"O1000(A).nc"}, {L"C:\\w\\B\\O1.nc", L"O1(B).nc"}, {L"/w/C/", L"(C)"}, {L"", L""}};
    for (const auto& c : qualified)
        EXPECT_EQ(smonQualifiedName(c.path), c.name) << platToUtf8(c.path);

    loadTools(kTwoTools);
    buildBox(0.5);
    CNcDataManager& store = CNcDataManager::GetInstance();
    store.Initialize();
    const std::pair<const wchar_t*, const char*> files[] = {
        {L"A/O1000.nc", "O1000\nG90 G17 G54 T1 M06\nG00 X10. Y8. Z5.\nG01 Z-2. F200.\nX40.\nG00 Z50.\nM30\n"},
        {L"B/O1000.nc", "O1000\nM30\n"},
        {L"C/O3000.nc", "O3000\nM30\n"}};
    for (const auto& [name, text] : files) {
        std::filesystem::create_directories(std::filesystem::path(platToUtf8(tempFolder_ + name)).parent_path());
        writeBytes(tempFolder_ + name, text);
        store.InsertData(0, -1);
    }
    // the program loaded last is the one the run executes
    for (long slot : {1, 2, 0})
        ASSERT_EQ(store.Load(0, slot, (tempFolder_ + files[slot].first).c_str(), 0, 0), 0);
    store.SetLineText(0, 1, 1, L"(edited)"); // unsaved edits go into the copy
    pathSetName(kPathNcProgram, 0, (tempFolder_ + files[0].first).c_str(), kPathSetPath);
    ASSERT_EQ(guiSafeMon_Record(kSafeMonWindowByIbn, 50), 0);
    stepToEnd([](int) {});
    guiSafeMon_UnLink();
    const std::vector<std::wstring> copies{L"O1000(A).nc", L"O1000(B).nc", L"O3000.nc"};
    const std::vector<const safemoninfo*> records = recordList();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0]->filenames, copies);
    auto copyOf = [&](const std::wstring& name) {
        std::string bytes = readBytes(monitorFolder() + L"/O1000/" + name);
        std::erase(bytes, '\r');
        return bytes;
    };
    EXPECT_EQ(copyOf(copies[0]), files[0].second);
    EXPECT_EQ(copyOf(copies[1]), "O1000\n(edited)\n");
    EXPECT_EQ(copyOf(copies[2]), files[2].second);

    // a program opened by itself is the run's only program, whatever the store holds
    smonFreeRecords(0, nullptr);
    buildBox(0.5);
    openProgram(L"O2000.nc", "O2000\nG00 X10. Y8. Z5.\nM30\n");
    ASSERT_EQ(guiSafeMon_Record(kSafeMonWindowByIbn, 50), 0);
    stepToEnd([](int) {});
    guiSafeMon_UnLink();
    ASSERT_FALSE(recordList().empty());
    EXPECT_EQ(recordList()[0]->filenames, std::vector<std::wstring>{L"O2000.nc"});
    store.Initialize();
}

TEST_F(SafeMonitor, TheLinkWantsAGridStockAndAnInitialisedMonitor)
{
    EXPECT_EQ(guiSafeMon_Link(0, 10), 1);
    EXPECT_EQ(guiSafeMon_Link(-1, 10), 1);
    EXPECT_EQ(guiSafeMon_Link(kSafeMonWindowByBlocks, 10), 0);
    guiSafeMon_UnLink();
    const int32_t grid = engState().ncEngineModeFlags;
    engState().ncEngineModeFlags = (grid & ~kModeMaskGridStock) | 0x10; // the tile stock
    EXPECT_EQ(guiSafeMon_Link(kSafeMonEveryError, 10), 1);
    engState().ncEngineModeFlags = grid;
    smonClose(0);
    EXPECT_EQ(guiSafeMon_Link(kSafeMonEveryError, 10), 1);
    guiSafeMon_SetBlocks(0);
    EXPECT_EQ(guiSafeMon_GetBlocks(), 1000u);
    EXPECT_EQ(guiSafeMon_GetBlocks(), 1000u);
}

// The set-up dialog's size query: the free bytes beside the application data, the store the
// live grid takes and what one snapshot needs; without a data folder nothing is changed.
TEST_F(SafeMonitor, TheSizeQueryGivesFreeSpaceStoreAndSnapshotSizes)
{
    buildBox(0.5);
    const std::wstring saved = engState().engWorkFolder;
    const uint64_t cells = static_cast<uint64_t>(grdModel().cellCount);
    ASSERT_GT(cells, 0u);
    uint64_t freeBytes = 7, storeSize = 7;
    guiSetAppDataPath(tempFolder_.c_str());
    EXPECT_EQ(guiSafeMon_GetSizeInfo(freeBytes, storeSize), static_cast<long>(kGridHeaderBytes + 6 * cells));
    EXPECT_GT(freeBytes, 7u);
    EXPECT_EQ(storeSize, kGridHeaderBytes + 6 * cells) << "the store is computed, not the one last mapped";
    freeBytes = storeSize = 7;
    guiSetAppDataPath(L"");
    EXPECT_EQ(guiSafeMon_GetSizeInfo(freeBytes, storeSize), 0);
    EXPECT_EQ(freeBytes, 7u);
    EXPECT_EQ(storeSize, 7u);
    engState().engWorkFolder = saved;
}

TEST_F(SafeMonitor, TheRecordFileIsRealXmlAndRoundTrips)
{
    checkRapidCollisions();
    loadTools(kTwoTools);
    buildBox(0.5);
    openProgram(L"A&B<1>.nc", "O2000\nG90 G17 G54 T1 M06\nG00 X25. Y30. Z5.\nG00 Z-3. (A&B <C>)\nG00 Z50.\nM30\n");
    ASSERT_EQ(guiSafeMon_Record(kSafeMonEveryError, 0), 0);
    treset_sw(0);
    contexec();
    guiSafeMon_UnLink();
    ASSERT_FALSE(recordList().empty());
    ASSERT_EQ(smonWriteFile(), 0);
    const std::string written = readBytes(safemonFile());
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(written.data(), written.size()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* group = document.RootElement()->FirstChildElement("tarvex");
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->FirstChildElement("nc")->GetText(), "A&B<1>");
    EXPECT_STREQ(group->FirstChildElement("filename")->GetText(), "A&B<1>.nc");
    // written, read back and written again: the same bytes
    smonClose(0);
    ASSERT_EQ(smonInit(tempFolder_, L"proj"), 1 - 1);
    guiSetSafeMonPath(safemonFile());
    smonFreeRecords(0, nullptr);
    ASSERT_EQ(smonReadFile(), 0);
    ASSERT_EQ(smonWriteFile(), 0);
    EXPECT_EQ(readBytes(safemonFile()), written);
}

TEST_F(SafeMonitor, HandEditedRecordFilesAreRefusedWithoutHarm)
{
    loadTools(kTwoTools);
    buildBox(0.5);
    const std::string before = gridBytes();
    std::filesystem::create_directories(platToUtf8(monitorFolder() + L"/O3"));
    writeBytes(tempFolder_ + L"victim.nc", "keep");
    const std::string longText(2000, 'x');
    struct Case {
        const char* name;
        std::string text;
        int readResult;
        size_t records;
    } cases[] = {
        {"not well-formed", "<safemon><tarvex><nc>O3</nc>", -5, 0},
        {"nc with ..", "<safemon><tarvex><nc>..</nc><filename>victim.nc</filename><blockdata><fileno>1</fileno></blockdata></tarvex></safemon>", -5, 0},
        {"copy outside", "<safemon><tarvex><nc>O3</nc><filename>../../victim.nc</filename><blockdata><fileno>1</fileno></blockdata></tarvex></safemon>", -5, 0},
        {"over-long texts, missing files",
         "<safemon><tarvex><nc>O3</nc><filename>O3.nc</filename><blockdata><fileno>1</fileno><errorno>-5001</errorno><error>" + longText +
             "</error><block>" + longText + "</block><ibn>7</ibn></blockdata></tarvex></safemon>",
         0, 1},
    };
    for (const Case& c : cases) {
        smonFreeRecords(0, nullptr);
        writeBytes(safemonFile(), c.text);
        guiSetSafeMonPath(safemonFile());
        int32_t seen = -1;
        messageCodesAfter(seen);
        EXPECT_EQ(smonReadFile(), c.readResult) << c.name;
        const std::vector<const safemoninfo*> records = recordList();
        ASSERT_EQ(records.size(), c.records) << c.name;
        if (records.empty())
            continue;
        EXPECT_EQ(std::wstring(records[0]->error).size(), kSafeMonTextChars - 1);
        EXPECT_EQ(records[0]->ibn, 7);
        // the NC copy and the B file are missing: nothing is loaded
        EXPECT_EQ(guiSafeMon_LoadFiles(const_cast<safemoninfo*>(records[0])), 1);
        EXPECT_EQ(messageCodesAfter(seen), std::vector<long>{kEngErrOpen});
        EXPECT_TRUE(gridBytes() == before);
        // forgetting the marked record removes its files only: folders stay
        const_cast<safemoninfo*>(records[0])->marked = 1;
        guiSafeMon_FreeInfo(1, nullptr);
        EXPECT_TRUE(recordList().empty());
        EXPECT_TRUE(platIsDirectory((monitorFolder() + L"/O3").c_str()));
    }
    EXPECT_EQ(readBytes(tempFolder_ + L"victim.nc"), "keep");
}

class FiveAxisSafeMonitor : public MonitoredRun<FiveAxisRunFixture> {
protected:
    void SetUp() override
    {
        MonitoredRun<FiveAxisRunFixture>::SetUp();
        loadTools(kFiveAxisTools);
    }
    void buildStock() { buildBox(60, 60, 20, 0.5); }
};

TEST_F(FiveAxisSafeMonitor, RestoringACheckpointAndRunningOnGivesTheUninterruptedStock)
{
    // passes across the box at two depths: 120 blocks, each cutting
    std::string program = "O5000\nG90 G17 G54 T1 M06\nG00 X-10. Y5. Z5. S3000 M03 M08\nG01 Z-2. F500.\n";
    for (int pass = 0; pass < 116; ++pass)
        program += (pass % 2 ? "X-10. Y" : "X70. Y") + std::to_string(5 + (pass % 58)) + ".\n";
    program += "G00 Z50.\nM30\n";
    const std::wstring path = tempFolder_ + L"O5000.nc";
    writeBytes(path, program);
    ASSERT_EQ(guiFileOpenNc(0, 0, path.c_str()), 0);

    buildStock();
    const std::string uncut = grid5Bytes();
    std::map<int32_t, size_t> stockAfter;
    treset_sw(0);
    while (!engRunState().mainProgramEnded && engRunState().blockIndex < 1000) {
        blockexec();
        stockAfter[engRunState().blockIndex] = std::hash<std::string>{}(grid5Bytes());
    }
    const std::string uninterrupted = grid5Bytes();
    ASSERT_NE(uninterrupted, uncut);

    buildStock();
    ASSERT_EQ(guiSafeMon_Record(kSafeMonWindowByIbn, 50), 0);
    treset_sw(0);
    contexec();
    EXPECT_TRUE(grid5Bytes() == uninterrupted);
    guiSafeMon_UnLink();
    const std::vector<const safemoninfo*> records = recordList();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1]->ibn, 51);
    EXPECT_EQ(records[2]->ibn, 101);
    for (const safemoninfo* r : records) {
        safemoninfo* picked = const_cast<safemoninfo*>(r);
        buildStock();
        ASSERT_EQ(guiSafeMon_LoadFiles(picked), 0) << r->ibn;
        ASSERT_EQ(grdModel().mode, kGridMode5Axis);
        if (r->ibn > 1) {
            EXPECT_EQ(std::hash<std::string>{}(grid5Bytes()), stockAfter[r->ibn - 1]) << r->ibn;
        }
        guiSafeMon_Replay();
        contexec();
        EXPECT_TRUE(grid5Bytes() == uninterrupted) << "restored at block " << r->ibn;
    }
    guiSafeMon_RestoreWrk();
}

} // namespace
