// The safe monitor's list of recorded blocks: the size texts, and the list of the example's
// grid job read from the index its batch wrote, a record loaded from its row and replayed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/session/grid_session_fixture.h"
#include "gui_files.h"
#include "gui_safemon.h"
#include "gridstock/grid_work_file.h"
#include "session/safe_monitor.h"
#include "shell/app/app_env.h"
#include "support/batch_exit.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "recorder/safe_monitor_dlg.h"
#include "tx_math.h"

namespace {

TEST(SafeMonitorSizes, BytesShowInTheLargestWholeUnitWithTheirDigitsGrouped)
{
    const struct {
        uint64_t bytes;
        const wchar_t* shown;
    } cases[] = {
        {0, L"0KB (0Byte)"},
        {1023, L"0KB (1,023Byte)"},
        {1048575, L"1023KB (1,048,575Byte)"},
        {1048576, L"1MB (1,048,576Byte)"},
        {1073741824, L"1024MB (1,073,741,824Byte)"}, // exactly 1024 MB stays in MB
        {1610612736, L"1GB (1,610,612,736Byte)"},
        {5497558138880, L"5120GB (5,497,558,138,880Byte)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSafeMonitor::SizeText(c.bytes), c.shown) << c.bytes;
}

// Work 0 after the program runs, cutting, from the stock the monitor recorded at its start
// (the uncut box) and stops before the given block.
double directRunVolume(const TempFolder& folder, int32_t block)
{
    const std::wstring start = folder.file(L"grid_safemon") + L"/job/B0000000001.wrk";
    EXPECT_EQ(wrkLoadGridWork(0, start.c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(guiFileOpenNc(0, 0, folder.file(L"job.nc").c_str()), 0);
    treset_sw(0);
    for (int n = 0; n < 10000; ++n) {
        blockexec();
        if (engRunState().blockIndex >= block - 1 || engRunState().mainProgramEnded)
            break;
    }
    EXPECT_EQ(engRunState().blockIndex, block - 1);
    return gridVolume();
}

// A record loaded from its row of the list, as its Load button does, and replayed from its
// program's copy: its block and work 0's volume at the window's stock and after the replay.
struct Replay {
    int32_t block = 0;
    double atWindow = 0, replayed = 0;
};

Replay replayRow(int row)
{
    Replay r;
    CSafeMonitor list(nullptr, false);
    list.OnInitDialog();
    const safemoninfo* record = list.RecordOfRow(row);
    EXPECT_NE(record, nullptr) << row;
    if (!record)
        return r;
    r.block = record->ibn;
    list.List(CSafeMonitor::kRecords).Click(row, 1, true);
    EXPECT_EQ(list.m_nModalResult, CSafeMonitor::kLoaded);
    std::vector<std::wstring> copies;
    guiSafeMon_GetNCforReplay(copies);
    EXPECT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies.empty() ? -1 : guiFileOpenNc(0, 0, copies.front().c_str()), 0);
    r.atWindow = gridVolume();
    guiSafeMon_Replay();
    EXPECT_EQ(engRunState().blockIndex, r.block - 1);
    r.replayed = gridVolume();
    return r;
}

class SafeMonitorList : public GridSession {
protected:
    void TearDown() override
    {
        guiSafeMon_UnLink();
        smonClose(1);
        GridSession::TearDown();
    }
};

// Opened as the grid edition's project load opens it, the list shows the two collisions of
// the index and the warning of the first cut (the coolant is off); the Load button of the
// second collision restores its window's stock, read back as the volume of the window's
// checkpoint file, and the replay stops before the recorded block.
TEST_F(SafeMonitorList, TheExampleBatchsCollisionsAreListedAndOneIsRestored)
{
    const TempFolder folder{"safemon-list-"}, runtime{"safemon-list-runtime-"}, data{"safemon-list-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(folder, {"job.mch", "job.tol", "job.nc", "grid_safemon.txb", "grid_safemon.prjx"});
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-brenmo_%_", "-batchmode", "-batch", "grid_safemon.txb"});
    ASSERT_EQ(outcome.status, kBatchRanWithErrorsExit) << outcome.output;
    const std::wstring index = folder.file(L"grid_safemon") + L"/grid_safemon.safemon";
    const std::string indexText = readBytes(index);
    ASSERT_FALSE(indexText.empty()) << outcome.output;

    ASSERT_EQ(guiFileOpenMch(folder.file(L"job.mch").c_str()), 0);
    loadTools(readBytes(folder.file(L"job.tol")));
    runOptions().simSwitches |= 0x40; // the batch's collision check
    smonClose(1);
    guiSetSafeMonPath(index);
    ASSERT_EQ(smonInit(folder.file(L""), L"grid_safemon"), 0);

    CSafeMonitor dialog(nullptr, false);
    dialog.OnInitDialog();
    CTxListCtrlEx& rows = dialog.List(CSafeMonitor::kRecords);
    // the first rapid, the first cut without coolant, the drill's shank at each of six holes
    const wchar_t* blocks[] = {L"G00 X-10. Y0.", L"G01 X110. F1200.", L"G01 Z#26 F#9", L"G01 Z#26 F#9",
                               L"G01 Z#26 F#9",  L"G01 Z#26 F#9",     L"G01 Z#26 F#9", L"G01 Z#26 F#9"};
    const int rowCount = static_cast<int>(std::size(blocks));
    ASSERT_EQ(rows.GetItemCount(), rowCount);
    EXPECT_TRUE(dialog.IsShown(CSafeMonitor::kRecords));
    EXPECT_FALSE(dialog.IsShown(CSafeMonitor::kNotices));
    for (int row = 0; row < rowCount; ++row) {
        EXPECT_EQ(rows.GetCellInfo(row, 3).strText, blocks[row]) << row;
        EXPECT_FALSE(rows.GetCellInfo(row, 4).strText.empty()) << row;
        EXPECT_EQ(rows.GetCellInfo(row, 2).strText.find(L"job"), 0u) << "the program's copy";
        EXPECT_EQ(rows.GetCellInfo(row, 1).strText, L"Load");
        // what the list shows is what the batch's index holds
        EXPECT_NE(indexText.find(platToUtf8(blocks[row])), std::string::npos) << platToUtf8(blocks[row]);
    }

    // a tick marks the record; Tick all and untick all reach every row
    rows.Click(0, 0, true);
    EXPECT_EQ(rows.GetCellInfo(0, 0).nButtonState, DFCS_CHECKED);
    dialog.FormClicked(CSafeMonitor::kTickAll);
    dialog.FormClicked(CSafeMonitor::kTickAll);
    for (int row = 0; row < rowCount; ++row)
        EXPECT_EQ(rows.GetCellInfo(row, 0).nButtonState, 0u) << row;
    dialog.OnOK();
    EXPECT_EQ(dialog.m_nModalResult, IDOK) << "closing loads nothing";

    const int firstHoleRow = 2; // the drill at its first hole, in the second window
    const Replay first = replayRow(firstHoleRow);
    // the blocks from the window's start to the first plunge cut nothing
    EXPECT_DOUBLE_EQ(first.replayed, directRunVolume(folder, first.block)) << "the replay gives the run's stock";
    // the load gave the stock of the collision's window, recorded at its checkpoint
    const std::wstring checkpoint = folder.file(L"grid_safemon") + L"/job/B0000000002.wrk";
    ASSERT_EQ(wrkLoadGridWork(0, checkpoint.c_str(), nullptr, nullptr), 0);
    EXPECT_DOUBLE_EQ(first.atWindow, gridVolume());
    // and lies between the uncut box and the stock the batch saved at the end
    ASSERT_EQ(wrkLoadGridWork(0, folder.file(L"grid_safemon.wrk").c_str(), nullptr, nullptr), 0);
    EXPECT_LT(gridVolume(), first.atWindow);
    EXPECT_LT(first.atWindow, 100.0 * 80.0 * 30.0);
    guiSafeMon_RestoreWrk();

    // The drill at its second hole: the replay drills the first one into the window's stock,
    // as the run from the program's start does.
    const Replay second = replayRow(firstHoleRow + 1);
    EXPECT_LT(second.replayed, second.atWindow) << "the replay cuts on from the window's stock";
    // the hole of the 8 mm drill, 10 deep to its point of 118 degrees: a cylinder and a cone
    const double point = 4 / std::tan(59 * kPi / 180);
    const double hole = kPi * 16 * (10 - point) + kPi * 16 * point / 3;
    EXPECT_NEAR(second.atWindow - second.replayed, hole, 0.01 * hole);
    EXPECT_DOUBLE_EQ(second.replayed, directRunVolume(folder, second.block));
    guiSafeMon_RestoreWrk();
}

} // namespace
