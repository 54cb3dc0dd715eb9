// The example job in the 3-axis grid edition with the work recorder and the safe monitor both
// on, as a user would leave them: the recorder keeps the stock at each tool change and at the
// end, the monitor opens a window of 50 blocks with a record of the stock at each start. The
// figures are the ones examples/README.md quotes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/session/grid_session_fixture.h"
#include "gui_safemon.h"
#include "gui_work_recorder.h"
#include "session/safe_monitor.h"
#include "session/work_recorder.h"

namespace {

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
    const int32_t blocks = runState().blockIndex;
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
    std::vector<int32_t> windows;
    for (int32_t ibn = 1; ibn <= blocks; ibn += 50)
        windows.push_back(ibn);
    EXPECT_EQ(ibns, windows);
    EXPECT_EQ(*guiSafeMon_GetListCount(), 0); // no error record
}

} // namespace
