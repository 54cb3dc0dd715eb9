// The save exchange of a real add-in against the engine after a batch run: what the add-in
// is told of the work coordinate the run selected.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "automation/addin_manager.h"
#include "automation/addin_work_access.h"
#include "automation/engine_batch_host.h"
#include "core/engine_state.h"
#include "core/work_offset_state.h"
#include "gui_engine.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "support/example_files.h"
#include "support/scratch_folder.h"

using namespace TXBATCH;

namespace {

// The user's table moves each work coordinate n by (100 + n, 200 + n, 300 + n); the run
// selects G55, and the add-in gets that row's X, Y, Z (and no rotary values on this machine).
TEST(AddInWorkAccess, TheSaveExchangeTellsTheAddInTheRunsWorkCoordinate)
{
    const TempFolder scratch{"addin-engine-"};
    ASSERT_FALSE(scratch.folder().empty());
    copyExampleFiles(scratch, {"job.mch", "job.tol"});
    writeBytes(scratch.file(L"g55.nc"), "O1\nG90 G17 G55\nG00 X0. Y0. Z60.\nM30\n");
    writeBytes(scratch.file(L"a.txb"), "LM job.mch\nLT job.tol\nLBOX 100 80 30\nCUT g55.nc\nEXIT\n");
    const std::filesystem::path addins = scratch.path() / "addins";
    std::filesystem::create_directory(addins);
    std::filesystem::permissions(addins, std::filesystem::perms::owner_all);
    std::filesystem::copy_file(TX_TEST_ADDIN, addins / "TxTestU.so");
    std::filesystem::permissions(addins / "TxTestU.so", std::filesystem::perms::owner_all);
    const std::string log = scratch.path().string() + "/calls.txt";
    ::setenv("TX_TEST_ADDIN_LOG", log.c_str(), 1);

    ASSERT_EQ(jobStartEngine(scratch.folder(), false), 0);
    WorkOffsetTable& rows = ncProcessSettings().workOffsets;
    for (size_t n = 2; n < 8; ++n)
        rows[n].coords = {100.0 + n, 200.0 + n, 300.0 + n, 0, 0, 0, 0, 0, 0};
    EngineBatchHost host;
    ASSERT_EQ(RunBatchFile(scratch.file(L"a.txb"), host), kBatchCompleted);
    const int selected = static_cast<int>(ncWorkOffsets().currentWorkOffsetNumber);

    CTxAddInManager manager;
    manager.folder = platFromUtf8(addins.string());
    manager.editionWord = 0x10;
    manager.work = engineAddInWorkAccess();
    manager.SetAddInName(kAddInSaveWork, L"TxTestU");
    EXPECT_FALSE(manager.SaveFile(scratch.file(L"a.wrk"), 0));
    guiTermDll();
    ::unsetenv("TX_TEST_ADDIN_LOG");

    ASSERT_GE(selected, 2);
    const std::string expected = "done 1\npos 2 1 " + std::to_string(100 + selected) + " " +
                                 std::to_string(200 + selected) + " " + std::to_string(300 + selected) +
                                 "\npos 2 2 0 0 0\ndone 2\n";
    const std::string calls = readBytes(platFromUtf8(log));
    EXPECT_NE(calls.find(expected), std::string::npos) << calls;
}

} // namespace
