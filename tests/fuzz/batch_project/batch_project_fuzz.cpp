// Fuzz target: arbitrary bytes as the project a batch starts from (the ".prjx" beside its
// batch file), read by the project-load job the batch's start runs, with the example's
// machine definition, tools and program beside it for the names it gives. One frame in batch
// mode over a started engine reads every input. The job ends and hands on to the batch's
// first line; a project it could not read leaves its reason in words for the batch's
// report, and the batch then starts from an empty project.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "foundation/busy_flags.h"
#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "foundation/user_messages.h"
#include "gui_engine.h"
#include "gui_messages.h"
#include "modal_host.h"
#include "plat_text.h"
#include "support/example_files.h"
#include "support/scratch_folder.h"

namespace {

// The busy flags of the project load a batch's start runs.
constexpr DWORD kBatchStartLoad = kBusyReset | kBusyBatchReload;

class DefaultBoxes : public HeadlessBackend {
public:
    int MessageBox(const std::wstring&, UINT type, UINT) override { return TxDefaultBoxAnswer(type); }
};

struct BatchStart {
    TempFolder data{"fuzz-batch-prj-data-"};
    TempFolder job{"fuzz-batch-prj-"};
    DefaultBoxes boxes;
    CTxshellApp app{L"/"};
    CMainFrame frame;

    BatchStart()
    {
        const std::string dataFolder = data.path().string();
        setenv("XDG_DATA_HOME", dataFolder.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", dataFolder.c_str(), 1);
        std::filesystem::create_directories(dataFolder + "/Qor");
        copyExampleFiles(job);
        AfxSetBackend(&boxes);
        guiSetAppDataPath((platFromUtf8(dataFolder) + L"/Qor/").c_str());
        if (guiInitDll(1) != 0)
            std::abort();
        app.m_dwBatchMode = kBatchFileNamed | kBatchModeOn;
        app.UiBusyFlags = 0;
        app.m_szUserDataDir = platFromUtf8(dataFolder) + L"/";
        app.m_strEditionName = L"Qor";
        app.m_dwEnvFlags = kEnvPerEditionFolders;
        app.m_pMainWnd = &frame;
        if (!frame.CreateHandle())
            std::abort();
    }
};

// Runs the frame's queue until its job has ended and it has handed on to the batch; the
// batch's own lines are not run. False when that does not happen within a minute.
bool waitForHandOn(CMainFrame& frame)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == UM_BATCH_LOAD)
                return !frame.HasCurrentJob();
            DispatchMessageW(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static BatchStart* start = new BatchStart; // lives as long as the process
    const std::wstring project = start->job.file(L"job.prjx");
    {
        std::ofstream out(platToUtf8(project), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    start->app.m_strBatchProjectError.clear();
    if (!start->frame.StartLoadProject(kBatchStartLoad, project, true) || !waitForHandOn(start->frame))
        std::abort(); // the batch never got to its first line
    if (start->app.m_strProjectFile != project && start->app.m_strBatchProjectError.empty())
        std::abort(); // refused without a word the batch could report
    guiResetMessage(0);
    return 0;
}
