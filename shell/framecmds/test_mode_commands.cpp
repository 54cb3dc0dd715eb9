// The test mode: an outside test controller starts the program with a test list; the
// program runs the list's current item and tells the controller which one it runs.
#include "framecmds/test_mode_commands.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "automation/batch_report.h"
#include "foundation/busy_flags.h"
#include "settings/env_file.h"
#include "settings/option_record.h"
#include "app/txshell_app.h"
#include "automation/test_list.h"
#include "foundation/user_messages.h"
#include "gui_engine.h"
#include "gui_measure.h"
#include "gui_messages.h"
#include "plat_text.h"

namespace {

constexpr int kFastestAnimation = 4;

void report(const std::wstring& line) { std::fprintf(stderr, "txshell: %s\n", platToUtf8(line).c_str()); }

// The folder item paths are relative to: the list's data root, else the list's own folder.
std::wstring dataRootOf(const CTxTestList& list, const std::wstring& listPath)
{
    if (!list.m_strDataRoot.empty())
        return list.m_strDataRoot;
    return platFromUtf8(std::filesystem::path(platToUtf8(listPath)).parent_path().string());
}

} // namespace

CTestModeCommands::~CTestModeCommands() = default;

LRESULT CTestModeCommands::OnTestLoad(WPARAM, LPARAM)
{
    m_core.SetSliderValue(kFastestAnimation);
    guiSetAnimSlider(kFastestAnimation);
    const std::wstring& path = App().m_strTestList;
    if (path.empty()) {
        m_core.FrameWindow().PostMessage(UM_TEST_ITEM);
        return 0;
    }
    m_pTestList = std::make_unique<CTxTestList>();
    if (m_pTestList->LoadFile(path)) {
        m_core.FrameWindow().PostMessage(UM_TEST_ITEM);
    } else {
        report(L"test list " + path + L" cannot be read");
        m_core.FrameWindow().PostMessage(WM_CLOSE);
    }
    return 0;
}

LRESULT CTestModeCommands::OnTestItem(WPARAM, LPARAM)
{
    CTxshellApp& app = App();
    if (!m_pTestList) {
        m_core.FrameWindow().PostMessage(m_nTestIndex == 0 ? UM_TEST_RUN : WM_CLOSE);
        return 0;
    }
    if (m_nTestIndex < 0 || static_cast<size_t>(m_nTestIndex) >= m_pTestList->Items().size()) {
        report(L"test list " + app.m_strTestList + L" has no item to run");
        m_core.FrameWindow().PostMessage(WM_CLOSE);
        return 0;
    }
    const TestItem item = m_pTestList->Items()[static_cast<size_t>(m_nTestIndex)];
    const std::wstring root = dataRootOf(*m_pTestList, app.m_strTestList);

    // the item's own settings, or the option defaults: never the user's settings file
    OptionsSetDefaults();
    if (const std::wstring settings = TestItemPath(root, item.EnvXml); !settings.empty()) {
        CEnvFile env(app.m_szUserDataDir, app.m_dwEdition, guiGetMajorVersion());
        env.SetPath(settings);
        if (env.Load(app.m_nLanguage))
            env.ApplyToStartedEngine();
        else
            report(L"test settings " + settings + L" cannot be read: defaults apply");
    }
    const std::wstring project = TestItemPath(root, item.Project);

    if (!app.m_strTestController.empty()) {
        const std::wstring folder = TestLogFolder(app.m_strTestLogDir, TestLogFolderName(item, app.m_dwEdition));
        if (!app.m_strTestLogDir.empty()) {
            std::error_code error;
            std::filesystem::create_directories(platToUtf8(folder), error);
            guiInitTestLog(folder.c_str());
        }
        std::wstring problem;
        if (!txDeliverBatchReport(app.m_strTestController, TestItemLine(item), &problem))
            report(L"test controller not told: " + problem);
    }
    m_nTestStep = 1;
    if (!m_core.StartLoadProject(kBusyReset | kBusyTestLoad, project, true)) {
        report(L"test project " + project + L" cannot be loaded");
        m_core.FrameWindow().PostMessage(WM_CLOSE);
    }
    return 0;
}

void CTestModeCommands::TestStepEnded()
{
    if (m_nTestStep == 1) {
        // the job runs from the start, as a batch's run does after its reset
        m_nTestStep = 2;
        m_core.ResetRun();
        if (!m_core.HasCurrentJob())
            m_core.FrameWindow().PostMessage(WM_CLOSE);
    } else if (m_nTestStep == 2) {
        m_nTestStep = 0;
        m_core.FrameWindow().PostMessage(UM_TEST_RUN);
    }
}

LRESULT CTestModeCommands::OnTestRun(WPARAM, LPARAM)
{
    m_core.ChangeBusyFlags(kBusyBatchStep, 0);
    App().m_nRunResult = kRunResultRunning;
    m_core.StartSimulation(kBusyContinuousRun);
    return 0;
}

void CTestModeCommands::TestRunEnded()
{
    CTxshellApp& app = App();
    // a run stopped by the user or the program's stop is not a pass; one that went through
    // is complete, and its errors are in the report the controller gets at exit
    app.m_nRunResult = guiGetGuiStopFlag() != 0 ? kRunResultStopped : kRunResultCompleted;
    m_core.FrameWindow().PostMessage(WM_CLOSE);
}

std::span<const TxMsgMapEntry> CTestModeCommands::Commands()
{
    using F = CTestModeCommands;
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnMessage<&F::OnTestIgnored>(UM_TEST_IGNORED),
        msgmap::OnMessage<&F::OnTestLoad>(UM_TEST_LOAD),
        msgmap::OnMessage<&F::OnTestItem>(UM_TEST_ITEM),
        msgmap::OnMessage<&F::OnTestRun>(UM_TEST_RUN),
    };
    return kCommands;
}
