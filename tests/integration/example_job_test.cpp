// The example job end to end: the engine in the tile-stock edition reads the job's machine
// definition, tools, box stock and NC program, runs it with contexec, and the results are
// held against the figures the job's dimensions imply: removed volume, cutting time, the
// work file and the STL of the cut stock.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/message_list.h"
#include "core/run_state.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "integration/stl_mesh_check.h"
#include "sl_brep.h"
#include "sl_bass_pick.h"
#include "sl_facet_io.h"
#include "tilestock/bass_record.h"
#include "tilestock/tile_stock.h"
#include "sl_stl.h"
#include "motion/motion_state.h"
#include "plat_files.h"
#include "plat_text.h"
#include "sl_bass_pool.h"
#include "support/scratch_folder.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The errors and warnings of the message list (negative codes; positive ones are notices
// such as a tool change), one per line with its code.
std::string reportedMessages()
{
    std::string out;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        if (n->msg.code < 0)
            out += std::to_string(n->msg.code) + " " + platToUtf8(n->msg.text) + " [" +
                   platToUtf8(n->msg.detail) + "]\n";
    return out;
}

// Starts the engine, sets up the job and runs its program: the state every check reads.
struct JobRun {
    long started = -1, loaded = -1, ran = -1;
    double stockBefore = 0.0, stockAfter = 0.0;
    std::string messages;

    void run(const std::wstring& folder, bool singleWorker)
    {
        const ExampleJob job;
        started = jobStartEngine(folder, singleWorker);
        if (started != 0)
            return;
        loaded = jobLoad(jobExampleFiles(), job, jobTestFineness());
        if (loaded != 0)
            return;
        stockBefore = jobStockVolume();
        ran = jobRun(jobExampleFiles().nc);
        stockAfter = jobStockVolume();
        messages = reportedMessages();
    }
};

// The job run to its end (at the pool's own worker count) before each check.
class ExampleJobRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        run_.run(scratch_.folder(), false);
        ASSERT_EQ(run_.started, 0);
        ASSERT_EQ(run_.loaded, 0) << run_.messages;
        ASSERT_EQ(run_.ran, 0) << run_.messages;
    }
    void TearDown() override { guiTermDll(); }

    const TempFolder scratch_{"example-job-"};
    JobRun run_;
    const ExampleJob job{}; // value-initialised: a const member needs it under clang
};

TEST_F(ExampleJobRun, RunGivesTheFiguresOfTheJobsDimensions)
{
    EXPECT_EQ(engRunState().runKind, kRunIdle);
    // the job starts neither spindle nor coolant: its first cut says both, once; the drill's
    // first cut after its tool change is told of the coolant again
    EXPECT_EQ(run_.messages, "-6000 The tool cuts with the coolant off. [T1 G01 X110. F1200.]\n"
                             "-6001 The tool cuts with the spindle stopped. [T1 G01 X110. F1200.]\n"
                             "-6000 The tool cuts with the coolant off. [T3 G01 Z#26 F#9]\n");

    const RunTotals& totals = motRunTotals();
    EXPECT_NEAR(totals.cutTime, job.cuttingTime(), job.cuttingTime() * 0.001);
    const double feedLength = job.facingLength() + job.pocketPlungeLength() + job.pocketPathLength() +
                              job.drillLength();
    EXPECT_NEAR(totals.cutLength, feedLength, feedLength * 0.001);

    EXPECT_NEAR(run_.stockBefore, job.stockVolume(), job.stockVolume() * 0.01);
    const double removed = run_.stockBefore - run_.stockAfter;
    EXPECT_NEAR(removed, job.cutVolume(), job.cutVolume() * 0.01);
}

// Reading a work file drops the bars that lie on a line between their neighbours: the
// reloaded stock saves shorter once, then to the same bytes; its volume and the surface
// its STL closes stay those of the run's stock.
TEST_F(ExampleJobRun, CutStockReloadsToTheSameBytesAndExportsAClosedStl)
{
    const std::wstring cutStl = scratch_.file(L"cut.stl"), reloadedStl = scratch_.file(L"reloaded.stl");
    ASSERT_EQ(guiFileSaveWrkToStl(0, cutStl.c_str()), 0) << reportedMessages();
    const double volume = jobStockVolume();
    std::vector<std::string> saved;
    for (const wchar_t* name : {L"first.wrk", L"second.wrk", L"third.wrk"}) {
        const std::wstring path = scratch_.file(name);
        ASSERT_EQ(guiFileSaveWrk(0, 0, path.c_str()), 0);
        saved.push_back(readBytes(path));
        ASSERT_EQ(guiFileOpenWrk(0, path.c_str()), 0) << reportedMessages();
        EXPECT_EQ(jobStockVolume(), volume) << platToUtf8(name);
    }
    EXPECT_GT(saved[0].size(), 128u);
    EXPECT_LT(saved[1].size(), saved[0].size()) << "the reloaded stock is not thinned";
    EXPECT_TRUE(saved[1] == saved[2]) << "the reloaded stock saves differently";

    ASSERT_EQ(guiFileSaveWrkToStl(0, reloadedStl.c_str()), 0) << reportedMessages();
    const StlMeshReport cut = stlMeshCheck(cutStl), mesh = stlMeshCheck(reloadedStl);
    ASSERT_EQ(mesh.readStatus, 0);
    EXPECT_GT(mesh.triangles, 0);
    EXPECT_EQ(mesh.openEdges, 0);
    EXPECT_EQ(mesh.overusedEdges, 0);
    const double left = job.stockVolume() - job.cutVolume();
    EXPECT_NEAR(mesh.volume, left, left * 0.01);
    // A bar dropped on reading moves the heights the surface is zipped at: the same outline,
    // triangulated a little differently.
    EXPECT_NEAR(mesh.volume, cut.volume, cut.volume * 1e-8);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(mesh.low[axis], cut.low[axis]) << axis;
        EXPECT_EQ(mesh.high[axis], cut.high[axis]) << axis;
    }

    const std::optional<AdmeshReport> admesh = runAdmesh(platToUtf8(reloadedStl));
    if (!admesh)
        GTEST_SKIP() << "admesh is not installed";
    EXPECT_EQ(admesh->openEdges, 0) << admesh->output;
    EXPECT_EQ(admesh->backwardsEdges, 0) << admesh->output;
}

// The cut stock's STL welds into a closed B-rep of the same volume, whose own STL is closed.
TEST_F(ExampleJobRun, CutStockStlBuildsAClosedBrep)
{
    const std::wstring stl = scratch_.file(L"cut.stl");
    ASSERT_EQ(guiFileSaveWrkToStl(0, stl.c_str()), 0) << reportedMessages();
    const StlMeshReport mesh = stlMeshCheck(stl);
    ASSERT_EQ(mesh.readStatus, 0);
    tagBreps* solid = slCreateBrep();
    ASSERT_EQ(slBuildBrepStl(solid, stl.c_str(), 1, txpos{0, 0, 0}), 0);
    EXPECT_EQ(brCHECKtopology(solid), nullptr);
    EXPECT_GT(solid->fcnt, mesh.triangles / 2);
    EXPECT_NEAR(slVolumeBrep(solid), mesh.volume, mesh.volume * 1e-9);
    const std::wstring back = scratch_.file(L"brep.stl");
    ASSERT_EQ(slOutputStlBrep(back.c_str(), 0, solid), 0);
    slDestroyBrep(solid);
    const std::optional<AdmeshReport> admesh = runAdmesh(platToUtf8(back));
    if (!admesh)
        GTEST_SKIP() << "admesh is not installed";
    EXPECT_EQ(admesh->openEdges, 0) << admesh->output;
    EXPECT_EQ(admesh->backwardsEdges, 0) << admesh->output;
}

// The cut stock's STL read as a triangle set and written again keeps every triangle that
// has an area, and the volume it encloses (the slivers it leaves out enclose none).
TEST_F(ExampleJobRun, CutStockStlThroughATriangleSetKeepsItsVolume)
{
    const std::wstring stl = scratch_.file(L"cut.stl"), again = scratch_.file(L"again.stl");
    ASSERT_EQ(guiFileSaveWrkToStl(0, stl.c_str()), 0) << reportedMessages();
    tagfacets* set = slBuildFacetsSTL(stl.c_str(), 1, txpos{0, 0, 0});
    ASSERT_NE(set, nullptr);
    // Kept: a triangle with an area and a facet normal (the cut stock's file gives slivers
    // whose corners, narrowed to floats, still span an area a zero normal).
    long kept = 0;
    for (long t = 0; t < slGetFacetsCount(set); ++t) {
        txpos a, b, c, n, unused1, unused2;
        slGetFposVertexFacets(&a, &b, &c, set, t);
        slGetFposNormalFacets(&n, &unused1, &unused2, set, t);
        kept += !slCheckTriangleDegenerate(a, b, c) && (n.x != 0 || n.y != 0 || n.z != 0);
    }
    ASSERT_EQ(slOutputSTLFacets(again.c_str(), 0, set), 0);
    slDestroyFacets(set);
    EXPECT_EQ(readBytes(again).size(), 84u + 50u * static_cast<size_t>(kept));
    const StlMeshReport before = stlMeshCheck(stl), after = stlMeshCheck(again);
    ASSERT_EQ(after.readStatus, 0);
    EXPECT_NEAR(after.volume, before.volume, before.volume * 1e-9);
}

// A pick on the pocket floor gives the floor's height and an upward normal; a pick in the
// grid's last column gives no point.
TEST_F(ExampleJobRun, PickOnThePocketFloorGivesItsHeightAndNormal)
{
    SLbass* stock = wrkTileBassOf(0);
    ASSERT_NE(stock, nullptr);
    slBassThreadPoolWait();
    BassTiles& tiles = *stock->pTiles;
    const double floorZ = job.topZ() - job.pocketDepth;
    tiles.nPickX = static_cast<int32_t>((50.1 - stock->BassOriginInWorld.x) / stock->dTileSize);
    tiles.nPickY = static_cast<int32_t>((40.1 - stock->BassOriginInWorld.y) / stock->dTileSize);
    tiles.nPickZ = static_cast<int32_t>(std::lround((floorZ - stock->BassOriginInWorld.z) / tiles.dZStep));
    txpos point{}, normal{};
    ASSERT_EQ(slBassPickGetCoord(stock, &point, &normal), 0);
    EXPECT_NEAR(point.z, floorZ, tiles.dZStep);
    EXPECT_NEAR(point.x, 50.1, stock->dTileSize);
    EXPECT_NEAR(point.y, 40.1, stock->dTileSize);
    EXPECT_EQ(normal.x, 0);
    EXPECT_EQ(normal.y, 0);
    EXPECT_NEAR(normal.z, 1, 1e-9);

    tiles.nPickX = tiles.nTileCntX - 1;
    EXPECT_EQ(slBassPickGetCoord(stock, &point, &normal), -1);
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(normal.z, 0);
}

// The pool applies subtractions in move order whatever the number of workers.
TEST_F(ExampleJobRun, OneWorkerWritesTheSameWorkFileAsThePool)
{
    const std::wstring pool = scratch_.file(L"pool.wrk"), single = scratch_.file(L"single.wrk");
    if (slBassThreadPoolGetSize() < 2)
        GTEST_SKIP() << "this machine gives the pool a single worker";
    ASSERT_EQ(guiFileSaveWrk(0, 0, pool.c_str()), 0);
    guiTermDll();
    JobRun oneWorker;
    oneWorker.run(scratch_.folder(), true);
    ASSERT_EQ(oneWorker.ran, 0) << oneWorker.messages;
    EXPECT_EQ(slBassThreadPoolGetSize(), 1u);
    ASSERT_EQ(guiFileSaveWrk(0, 0, single.c_str()), 0);
    const std::string bytes = readBytes(pool);
    EXPECT_GT(bytes.size(), 128u);
    EXPECT_TRUE(bytes == readBytes(single)) << "the stock depends on the worker count";
}

// A work file cut short anywhere is refused with an error; the stock and the engine go on.
TEST(ExampleJobWorkFile, TruncatedWorkFileIsRefusedAndTheEngineGoesOn)
{
    const TempFolder scratch("example-job-");
    const ExampleJob job;
    ASSERT_EQ(jobStartEngine(scratch.folder(), false), 0);
    ASSERT_EQ(jobLoad(jobExampleFiles(), job, jobCoarsestFineness()), 0) << reportedMessages();
    const std::wstring whole = scratch.file(L"whole.wrk"), cut = scratch.file(L"cut.wrk");
    ASSERT_EQ(guiFileSaveWrk(0, 0, whole.c_str()), 0);
    const std::string bytes = readBytes(whole);
    ASSERT_GT(bytes.size(), 256u);
    const double stockBefore = jobStockVolume();
    for (const size_t keep : {size_t{0}, size_t{64}, size_t{128}, size_t{200}, bytes.size() / 2, bytes.size() - 1}) {
        writeBytes(cut, bytes.substr(0, keep));
        EXPECT_LT(guiFileOpenWrk(0, cut.c_str()), 0) << keep << " bytes";
    }
    EXPECT_NEAR(jobStockVolume(), stockBefore, 1e-6 * stockBefore);

    const std::wstring program = scratch.file(L"after.nc");
    writeBytes(program, "G90 G00 X10. Y20. Z50.\nM30\n");
    ASSERT_EQ(jobRun(program), 0);
    const txpos at = motPathMotion().lastPosition;
    EXPECT_NEAR(at.x, 10.0, 1e-9);
    EXPECT_NEAR(at.y, 20.0, 1e-9);
    EXPECT_NEAR(at.z, 50.0, 1e-9);
    guiTermDll();
}

// Bytes this process has handed to write() so far, or -1 where the kernel does not say.
long long writtenBytes()
{
    std::ifstream in("/proc/self/io");
    std::string key;
    long long value = -1;
    while (in >> key >> value)
        if (key == "wchar:")
            return value;
    return -1;
}

// Files of this process may grow only to the given size while it lives: a write past it
// fails as on a full disk (SIGXFSZ ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    rlimit old_{};
    void (*handler_)(int) = SIG_DFL;
};

// The example job cut at the coarsest fineness, for the checks of its work-file saves.
class CutStockSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0) << reportedMessages();
        ASSERT_EQ(jobRun(jobExampleFiles().nc), 0) << reportedMessages();
    }
    void TearDown() override { guiTermDll(); }

    // Names in the scratch folder that a save's temporary file would have.
    std::vector<std::string> saveTemporaries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(platToUtf8(scratch_.folder())))
            if (entry.path().filename().string().rfind(".txwrk-", 0) == 0)
                names.push_back(entry.path().filename().string());
        return names;
    }

    const TempFolder scratch_{"example-job-"};
    ExampleJob job_;
};

// The bytes go to disk once, through one temporary file that is renamed over the target.
TEST_F(CutStockSave, SaveWritesItsBytesOnce)
{
    const std::wstring path = scratch_.file(L"cut.wrk");
    const long long before = writtenBytes();
    if (before < 0)
        GTEST_SKIP() << "the kernel does not count written bytes";
    ASSERT_EQ(guiFileSaveWrk(0, 0, path.c_str()), 0);
    const long long written = writtenBytes() - before;
    const long long size = static_cast<long long>(readBytes(path).size());
    EXPECT_GE(written, size);
    EXPECT_LT(written, size + size / 10) << "the save wrote " << written << " bytes for a file of " << size;
    EXPECT_TRUE(saveTemporaries().empty());
}

// A save that cannot be completed keeps the previous file as it was, leaves no temporary
// file, and its first message says what failed; the engine then saves as before.
TEST_F(CutStockSave, FailedSaveKeepsThePreviousFileAndSaysWhatFailed)
{
    const std::wstring kept = scratch_.file(L"kept.wrk");
    ASSERT_EQ(guiFileSaveWrk(0, 0, kept.c_str()), 0);
    const std::string saved = readBytes(kept);
    std::filesystem::create_directory(platToUtf8(scratch_.file(L"folder.wrk")));
    struct Case {
        const char* what;
        std::wstring path;
        rlim_t sizeLimit; // 0: none
        long firstCode;
        const char* firstText;
    };
    const Case cases[] = {
        {"the disk takes half the file", kept, saved.size() / 2, -6, "written"},
        {"the path is a folder", scratch_.file(L"folder.wrk"), 0, -5, "opened"},
        {"the folder does not exist", scratch_.file(L"missing/x.wrk"), 0, -1991, "saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(kept, "the previous work file");
        msgRebuildFilteredList(0);
        long result = 0;
        {
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            result = guiFileSaveWrk(0, 0, c.path.c_str());
        }
        EXPECT_LT(result, 0);
        ASSERT_NE(msgList()->first, nullptr);
        EXPECT_EQ(msgList()->first->msg.code, c.firstCode) << reportedMessages();
        EXPECT_NE(platToUtf8(msgList()->first->msg.text).find(c.firstText), std::string::npos) << reportedMessages();
        EXPECT_EQ(readBytes(kept), "the previous work file");
        EXPECT_TRUE(platIsDirectory(scratch_.file(L"folder.wrk").c_str()));
        EXPECT_FALSE(platPathExists(scratch_.file(L"missing").c_str()));
        EXPECT_TRUE(saveTemporaries().empty());
    }
    ASSERT_EQ(guiFileSaveWrk(0, 0, kept.c_str()), 0);
    EXPECT_TRUE(readBytes(kept) == saved) << "the stock saves differently after the failures";
}

// A save killed part-way leaves its temporary file; the next save in that folder removes
// such files once nothing has written to them for an hour, and nothing else.
TEST_F(CutStockSave, NextSaveRemovesStaleTemporariesOfSavesOnly)
{
    enum Kind { kFile, kFolder, kLink };
    struct Case {
        const char* name;
        Kind kind;
        int hoursOld;
        bool removed;
    };
    const Case cases[] = {
        {".txwrk-Ab12Cd", kFile, 2, true},    {".txwrk-Ef34Gh", kFile, 0, false}, // written to just now
        {".txwrk-Ij56", kFile, 2, false},     {".txwrk-Kl78Mn.bak", kFile, 2, false},
        {".txwrk-Op90Qr", kFolder, 2, false}, {".txwrk-St12Uv", kLink, 2, false},
        {".bass-Wx34Yz", kFile, 2, false},    {"notes.txt", kFile, 2, false},
    };
    for (const Case& c : cases) {
        const std::string path = platToUtf8(scratch_.file(platFromUtf8(c.name).c_str()));
        if (c.kind == kFolder)
            std::filesystem::create_directory(path);
        else if (c.kind == kLink)
            std::filesystem::create_symlink("notes.txt", path);
        else
            writeBytes(platFromUtf8(path), "left by a killed save");
        const timespec age{std::time(nullptr) - c.hoursOld * 3600L, 0};
        const timespec times[2] = {age, age};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << c.name;
    }
    ASSERT_EQ(guiFileSaveWrk(0, 0, scratch_.file(L"next.wrk").c_str()), 0);
    for (const Case& c : cases) {
        std::error_code error;
        const bool exists = std::filesystem::symlink_status(platToUtf8(scratch_.file(platFromUtf8(c.name).c_str())), error)
                                .type() != std::filesystem::file_type::not_found;
        EXPECT_EQ(exists, !c.removed) << c.name;
    }
}

} // namespace
