// The example job in the 3-axis grid edition with the work recorder and the safe monitor both
// on, as a user would leave them: the recorder keeps the stock at each tool change and at the
// end, the monitor opens a window of 50 blocks with a record of the stock at each start. The
// figures are the ones docs/examples.md quotes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/session/grid_session_fixture.h"
#include "gui_files.h"
#include "gui_safemon.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_work_file.h"
#include "gui_work_recorder.h"
#include "session/safe_monitor.h"
#include "session/work_recorder.h"
#include "shell/app/app_env.h"
#include "support/batch_exit.h"
#include "support/example_files.h"
#include "support/program_run.h"

namespace {

bool sameCells(const std::vector<GridCell3>& a, const std::vector<GridCell3>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(GridCell3)) == 0;
}

std::string exampleBytes(const char* name) { return readBytes(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/" + name)); }

class GridJobRecords : public GridSession {
protected:
    void TearDown() override
    {
        guiSafeMon_UnLink();
        smonClose(1);
        wrecResetForProject();
        GridSession::TearDown();
    }
};

TEST_F(GridJobRecords, TheJobLeavesThreeRecordedStocksAndAMonitorWindowEvery50Blocks)
{
    ASSERT_EQ(guiFileOpenMch(writeFile(exampleBytes("job.mch"), L"mch-").c_str()), 0);
    loadTools(exampleBytes("job.tol"));
    tagWrkJigInterface box = boxRecord(0, 100, 80, 30);
    box.prec = 0.2;
    ASSERT_EQ(wrkSetWorkParam(0, &box), 0);
    ASSERT_EQ(wrkBuildWorks(0, 1), 0);
    openProgram(L"O1000.nc", exampleBytes("job.nc"));
    const std::wstring records = tempFolder_ + L"records";
    std::filesystem::create_directory(platToUtf8(records));
    guiSetWorkRecorderDataPath(records);
    guiSetWorkRecorderTrigger(kWrecTriggerStop, 0);
    guiEnableWorkRecorder();
    ASSERT_EQ(smonInit(tempFolder_, L"job"), 0);
    ASSERT_EQ(guiSafeMon_Record(kSafeMonWindowByIbn, 50), 0);
    treset_sw(0);
    contexec();
    const int32_t blocks = engRunState().blockIndex;
    const double finalVolume = gridVolume();

    std::vector<TxWorkRecord> taken;
    guiGetWorkRecorderRecords(taken);
    const struct {
        const wchar_t* file;
        double removed; // by the hand values of the job: facing 8000, pocket 5725.3, holes 2533.4
    } expected[] = {{L"01_O1000_T1.wrk", 0}, {L"02_O1000_T3.wrk", 13725.3}, {L"03_O1000.wrk", 16258.7}};
    ASSERT_EQ(taken.size(), std::size(expected));
    double uncut = 0; // the grid's box: its lattice makes it a little larger than 100 x 80 x 30
    for (size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i].WorkFile, expected[i].file);
        ASSERT_EQ(guiWorkRecorderLoadWork(static_cast<long>(i), true), 1);
        if (i == 0)
            uncut = gridVolume();
        const double removed = uncut - gridVolume();
        std::printf("record %ls: removed %.1f mm3\n", taken[i].WorkFile.c_str(), removed);
        EXPECT_NEAR(removed, expected[i].removed, expected[i].removed * 0.01 + 1e-9);
    }
    EXPECT_EQ(gridVolume(), finalVolume);

    std::vector<int32_t> ibns;
    for (const safemoninfo* r = guiSafeMon_GetInfo(); r; r = r->next)
        ibns.push_back(r->ibn);
    std::printf("blocks %d, monitor records at", blocks);
    for (int32_t ibn : ibns)
        std::printf(" %d", ibn);
    std::printf("\n");
    // a record at the start of each window of 50 blocks, and the job's warnings (block 9, its
    // first cut, and block 60, the drill's, run with the coolant off) as the error records
    std::vector<int32_t> expectedIbns;
    for (int32_t ibn = 1; ibn <= blocks; ibn += 50)
        expectedIbns.push_back(ibn);
    expectedIbns.insert(expectedIbns.begin() + 1, 9);
    expectedIbns.insert(expectedIbns.begin() + 3, 60);
    EXPECT_EQ(ibns, expectedIbns);
    EXPECT_EQ(*guiSafeMon_GetListCount(), 2);
}

// The example batch of the monitor run by txshell (the job with the collision check on):
// when the program ends, the index beside the project keeps the job's two collisions and the
// window records whose stocks they are restored from; the monitor's own restore (load a
// record's files, replay up to its block, run on) reads them, and each restore ends with the
// very cells of the work file the batch saved.
TEST_F(GridJobRecords, TheBatchLeavesAnIndexThatRestoresItsCollisions)
{
    const TempFolder folder{"grid-safemon-"}, runtime{"grid-safemon-runtime-"}, data{"grid-safemon-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(folder, {"job.mch", "job.tol", "job.nc", "grid_safemon.txb", "grid_safemon.prjx"});
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-brenmo_%_", "-batchmode", "-batch", "grid_safemon.txb"});
    ASSERT_EQ(outcome.status, kBatchRanWithErrorsExit) << "the job's collisions: " << outcome.output;
    const std::wstring monitor = folder.file(L"grid_safemon");
    const std::wstring index = monitor + L"/grid_safemon.safemon";
    ASSERT_TRUE(platPathExists(index.c_str())) << outcome.output;

    // as the project load of the shell: the project's monitor reads its index
    ASSERT_EQ(guiFileOpenMch(folder.file(L"job.mch").c_str()), 0);
    loadTools(readBytes(folder.file(L"job.tol")));
    runOptions().simSwitches |= 0x40; // the batch's COLLISIONCHECK ON
    smonClose(1);
    guiSetSafeMonPath(index);
    ASSERT_EQ(smonInit(folder.file(L""), L"grid_safemon"), 0);
    std::vector<safemoninfo*> records;
    for (safemoninfo* r = guiSafeMon_GetInfo(); r; r = r->next)
        records.push_back(r);
    // the first rapid runs through the stock (block 7), the first cut runs with the coolant off
    // (9), the drill's shank enters it at each of the six holes (blocks 60 to 110, ten apart);
    // the hole at 110 keeps the third window's record
    const struct {
        int32_t fileno, ibn, errorno;
        const wchar_t* block;
    } expected[] = {{1, 1, 0, L"O1000"},
                    {0, 7, -5001, L"G00 X-10. Y0."},
                    {0, 9, -6000, L"G01 X110. F1200."},
                    {2, 51, 0, nullptr},
                    {0, 60, -5000, L"G01 Z#26 F#9"},
                    {0, 70, -5000, L"G01 Z#26 F#9"},
                    {0, 80, -5000, L"G01 Z#26 F#9"},
                    {0, 90, -5000, L"G01 Z#26 F#9"},
                    {0, 100, -5000, L"G01 Z#26 F#9"},
                    {3, 101, 0, nullptr},
                    {0, 110, -5000, L"G01 Z#26 F#9"}};
    ASSERT_EQ(records.size(), std::size(expected));
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i]->fileno, expected[i].fileno) << i;
        EXPECT_EQ(records[i]->ibn, expected[i].ibn) << i;
        EXPECT_EQ(records[i]->errorno, expected[i].errorno) << i;
        if (expected[i].block) {
            EXPECT_EQ(std::wstring(records[i]->block), expected[i].block) << i;
        }
    }
    EXPECT_EQ(*guiSafeMon_GetListCount(), 8);
    for (const wchar_t* kept : {L"/job/A0000000003.wrk", L"/job/B0000000003.wrk"})
        EXPECT_TRUE(platPathExists((monitor + kept).c_str())) << platToUtf8(kept);

    // An in-process run stops at each collision (a batch reports them and runs on): go on
    // from each stop, as the user does, until the program ends.
    auto runToTheEnd = [] {
        for (int stops = 0; stops < 10 && !engRunState().mainProgramEnded; ++stops)
            contexec();
        EXPECT_TRUE(engRunState().mainProgramEnded);
        return grdModel().cells;
    };
    // restored, the replay stops before the record's block, and the run goes on to the end
    auto restore = [&](safemoninfo* record) {
        EXPECT_EQ(guiSafeMon_LoadFiles(record), 0) << record->ibn;
        std::vector<std::wstring> copies;
        guiSafeMon_GetNCforReplay(copies);
        EXPECT_EQ(copies.size(), 1u);
        EXPECT_EQ(guiFileOpenNc(0, 0, copies.at(0).c_str()), 0);
        guiSafeMon_Replay();
        EXPECT_EQ(engRunState().blockIndex, record->ibn - 1);
        return runToTheEnd();
    };
    // the second collision replays from the batch's own stock at block 50, the first from the
    // uncut box; both end with the stock the batch saved, as does a whole run here
    const std::vector<GridCell3> fromSecond = restore(records[4]);
    const std::vector<GridCell3> fromFirst = restore(records[1]);
    ASSERT_EQ(guiSafeMon_LoadFiles(records[0]), 0);
    treset_sw(0);
    const std::vector<GridCell3> whole = runToTheEnd();
    ASSERT_EQ(wrkLoadGridWork(0, folder.file(L"grid_safemon.wrk").c_str(), nullptr, nullptr), 0);
    const std::vector<GridCell3>& saved = grdModel().cells;
    EXPECT_TRUE(sameCells(fromSecond, saved)) << "restored at block " << records[4]->ibn;
    EXPECT_TRUE(sameCells(fromFirst, saved)) << "restored at block " << records[1]->ibn;
    EXPECT_TRUE(sameCells(whole, saved)) << "the whole run";
    guiSafeMon_RestoreWrk();
}

} // namespace
