// The example batch run in this process through the application object and its main frame
// with the real engine: the frame's protocol messages come in the order the batch needs,
// the engine's own posts reach the frame, and the batch manager gets its report.
#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "foundation/user_messages.h"
#include "gui_messages.h"
#include "shell/app/app_env.h"
#include "support/example_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The messages of the batch protocol and the job ends, consecutive UM_BATCH_NEXT as one.
std::vector<UINT> protocolTrace(const std::vector<UINT>& handled)
{
    const std::set<UINT> protocol{UM_THREAD_FINISHED, UM_BATCH_START, UM_BATCH_NEXT, UM_BATCH_AFTER_RESET,
                                  UM_BATCH_AFTER_RUN, UM_BATCH_RUN_SIM, UM_BATCH_RESET_SIM, UM_BATCH_LOAD,
                                  UM_BATCH_START_ASYNC, WM_CLOSE};
    std::vector<UINT> trace;
    for (UINT message : handled)
        if (protocol.count(message) && !(message == UM_BATCH_NEXT && !trace.empty() && trace.back() == UM_BATCH_NEXT))
            trace.push_back(message);
    return trace;
}

using BatchTrace = AppFolders;

TEST_F(BatchTrace, ExampleBatchRunsStepByStepThroughTheFrame)
{
    const TempFolder work{"batch-trace-"};
    copyExampleFiles(work, {"job.mch", "job.tol", "job.nc", "job.txb"});
    const std::string report = (work.path() / "report.txt").string();

    CTxshellApp app(platFromUtf8(work.path().string()));
    app.m_arguments = {L"-qor_%_", L"-batchmode", L"-batch", L"job.txb", L"-batchmanager", platFromUtf8(report)};
    ASSERT_TRUE(app.InitInstance());
    auto* frame = DynamicDownCast<CMainFrame>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    frame->m_bRecordMessages = true;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    const std::vector<UINT> handled = frame->m_handledMessages;
    // the message pane was refreshed with the run's messages
    EXPECT_GT(guiGetMessageTotalCount(), 0);
    EXPECT_EQ(frame->m_wndMessage.GetTotalCount(), guiGetMessageTotalCount());
    EXPECT_EQ(app.ExitInstance(), kExitBatchCompleted);

    const std::vector<UINT> expected{
        UM_THREAD_FINISHED, UM_THREAD_FINISHED,                     // start-up: load, reset
        UM_BATCH_START, UM_THREAD_FINISHED, UM_THREAD_FINISHED,     // the batch's project: load, reset
        UM_BATCH_LOAD, UM_BATCH_RESET_SIM, UM_THREAD_FINISHED, UM_BATCH_AFTER_RESET,
        UM_BATCH_NEXT,                                               // LOADMACHINE, LOADTOOLSET, LOADBOXMATERIAL
        UM_BATCH_RESET_SIM, UM_THREAD_FINISHED, UM_BATCH_AFTER_RESET, // the stock changed
        UM_BATCH_NEXT,                                               // CUT
        UM_BATCH_RESET_SIM, UM_THREAD_FINISHED, UM_BATCH_AFTER_RESET, UM_BATCH_RUN_SIM, UM_THREAD_FINISHED,
        UM_BATCH_AFTER_RUN, UM_BATCH_NEXT,                           // EXIT
        WM_CLOSE};
    EXPECT_EQ(protocolTrace(handled), expected);
    // the engine's own posts reach the frame's window
    EXPECT_NE(std::find(handled.begin(), handled.end(), WM_ENGINE_PROGRESS), handled.end());
    EXPECT_TRUE(fs::exists(work.path() / "job.wrk"));
    EXPECT_EQ(readBytes(platFromUtf8(report)), "0,3,3\n"); // the job cuts without M03 and M08
    struct stat info {};
    ASSERT_EQ(::stat(report.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

} // namespace
