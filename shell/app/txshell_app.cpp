// The application object: command line, edition, instance slot, engine start, main frame and
// message loop, and an exit status that says how the run ended.
#include "app/txshell_app.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <iterator>
#include <new>
#include <system_error>
#include <utility>

#include "app/app_signals.h"
#include "automation/batch_report.h"
#include "settings/env_file.h"
#include "app/main_frame.h"
#include "filedlg/shape_file_dialog.h"
#include "jobs/work_jobs.h"
#include "automation/addin_manager.h"
#include "automation/addin_work_access.h"
#include "automation/batch_texts.h"

#include "engine_status_codes.h"
#include "foundation/shell_status.h"
#include "foundation/stock_savers.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "gui_messages.h"
#include "gui_work.h"
#include "plat_files.h"
#include "plat_text.h"
#include "textinput/text_input.h"
#include "tx_file_path.h"

namespace {

// The command-line flag choosing each edition, in the order they are tested.
struct EditionSwitch {
    int flag;
    DWORD bit;
};
constexpr EditionSwitch kEditionSwitches[] = {
    {CCLInfo::kEditionBrenmo, kEditionBrenmo}, {CCLInfo::kEditionKestal, kEditionKestal},
    {CCLInfo::kEditionPelmor, kEditionPelmor}, {CCLInfo::kEditionDravik, kEditionDravik},
    {CCLInfo::kEditionQor, kEditionQor},       {CCLInfo::kEditionRx5, kEditionRx5},
};

constexpr TxEdition kEditions[] = {
    {kEditionDravik, L"DRAVIK", 27}, {kEditionPelmor, L"PELMOR", 27}, {kEditionBrenmo, L"BRENMO", 27},
    {kEditionKestal, L"QUENTA", 27}, {kEditionQor, L"Qor", 14},       {kEditionRx5, L"RX5", 7},
};

constexpr int kLowColourDepth = -9993;

void report(const std::wstring& line) { std::fprintf(stderr, "txshell: %s\n", platToUtf8(line).c_str()); }

std::wstring currentFolder()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::wstring() : platFromUtf8(folder.string());
}

} // namespace

DWORD txEditionFromCommandLine(const CCLInfo& cl)
{
    for (const EditionSwitch& s : kEditionSwitches)
        if (cl.Flag(s.flag))
            return s.bit;
    return 0;
}

const TxEdition* txEditionInfo(DWORD edition)
{
    for (const TxEdition& row : kEditions)
        if (row.bit == edition)
            return &row;
    return nullptr;
}

std::wstring txInstanceMarkerName(const TxEdition& edition, int runNo)
{
    wchar_t name[64];
    std::swprintf(name, std::size(name), L"%ls%d%07ld", edition.word, runNo, edition.number);
    return name;
}

int txAcquireInstanceSlot(const TxEdition& edition, bool runTwo, AppInstanceLock* lock)
{
    const int slots = runTwo ? 2 : 1;
    for (int runNo = 0; runNo < slots; ++runNo) {
        std::wstring problem;
        const AppInstanceLock::Result result = lock->TryAcquire(txInstanceMarkerName(edition, runNo), &problem);
        if (result == AppInstanceLock::kTaken)
            return runNo;
        if (!problem.empty())
            report(L"instance marker: " + problem);
    }
    return kShellFailed;
}

std::wstring txBatchBaseProject(const std::wstring& batchFile)
{
    CTxFilePath path;
    if (!path.SetPath(batchFile.c_str()))
        return {};
    std::wstring project;
    path.ReplaceExtension(&project, L".prjx");
    return project;
}

std::wstring txBatchProjectToLoad(const std::wstring& batchFile)
{
    const std::wstring project = txBatchBaseProject(batchFile);
    return !project.empty() && platPathExists(project.c_str()) && !platIsDirectory(project.c_str()) ? project
                                                                                                      : std::wstring();
}

int txBatchExitStatus(bool batchUnreadable, int runResult)
{
    if (batchUnreadable)
        return kExitBatchUnreadable;
    switch (runResult) {
    case kRunResultCompleted:
        return kExitBatchCompleted;
    case kRunResultRunning:
    case kRunResultNotRun:
    case kRunResultStopped:
        return runResult;
    default:
        return kExitStartFailed;
    }
}

CTxshellApp::CTxshellApp(std::wstring startFolder) : m_startFolder(std::move(startFolder))
{
    CSaveWrk::SetHost({[this] { return m_dwBatchMode != 0; }, [this] { ShowErrorList(); }});
    CSetWrkJigShape::SetFileChooser(TxChooseShapeFile);
    CSetWrkJigShape::SetFileShapeBuilder(TxCreatePreviewWithProgress);
    CEnvFile::SetHomeFinder([] {
        const auto* app = DynamicDownCast<CTxshellApp>(AfxGetApp());
        return app ? CEnvFile::Home{app->m_szUserDataDir, app->m_dwEdition} : CEnvFile::Home{};
    });
}

CTxshellApp::~CTxshellApp()
{
    CSaveWrk::SetHost({});
    CSetWrkJigShape::SetFileChooser({});
    CSetWrkJigShape::SetFileShapeBuilder({});
    if (m_bEngineStarted)
        ExitInstance();
}

void CTxshellApp::RequestQuit()
{
    m_bQuitRequested = true;
    if (const HWND frame = m_hQuitTarget.load())
        PostMessageW(frame, WM_CLOSE, 0, 0);
}

BOOL CTxshellApp::FailWithBox(UINT id, const std::wstring& detail)
{
    m_shownBoxes.push_back(id);
    report(L"error " + std::to_wstring(id) + L": " + TxshellString(id) + (detail.empty() ? L"" : L" (" + detail + L")"));
    return FALSE;
}

BOOL CTxshellApp::InitInstance()
{
    const BOOL started = StartUp();
    m_nExitCode = started ? 0 : kExitStartFailed;
    return started;
}

BOOL CTxshellApp::StartUp()
{
    TxshellAddStrings();
    CCLInfo cl(m_startFolder);
    TxParseCommandLine(m_arguments, cl);
    cl.MakePathsAbsolute();
    for (const std::wstring& notice : cl.Notices())
        report(notice);
    if (!cl.Error().empty()) {
        report(L"command line refused: " + cl.Error());
        return FALSE;
    }
    TakeStartOptions(cl);
    // In batch mode the -convstl path is the STL this program writes once the batch has
    // completed. Handed to the engine, that output file would be read as the first work's
    // file after every project load, and a file that does not exist yet or holds an STL
    // would be reported as a work that cannot be loaded.
    if (!m_strConvertStl.empty())
        cl.WithholdFromEngine(CCLInfo::kConvertStl);
    if ((m_dwEdition & kEditionMask) == 0)
        return FailWithBox(IDS_NO_EDITION);
    TxSplashAddPictures();
    m_pSplash = std::make_unique<CTxSplashWnd>(m_dwEdition, m_dwBatchMode, cl.ShowSplash());
    m_pSplash->Create(m_dwStartFlags); // without a window the start goes on, unseen
    if ((m_dwBatchMode & kBatchModeOn) && m_strBatchFile.empty() && !AfxGetBackend().ShowsWindows()) {
        // Nobody can answer a file dialog here: a batch names its file (the window asks).
        report(L"batch mode needs a batch file: -batchmode -batch <file>");
        return FALSE;
    }

    m_pSplash->SetProgressText(IDS_SPLASH_ENGINE_PARAMS);
    const int startup = cl.BuildStartupParams();
    if (startup == kLowColourDepth)
        return FailWithBox(IDS_LOW_COLOUR_DEPTH);
    if (startup != 0)
        return FailWithBox(IDS_NO_EDITION, L"the engine refused the start-up switches");

    InitUserFolders();
    bool runTwo = false;
    bool hoverPick = true;
    m_dwEnvFlags = CEnvFile::kDefaultEnvFlags;
    m_pAddIns = std::make_unique<CTxAddInManager>();
    m_pAddIns->editionWord = static_cast<int32_t>(m_dwEdition);
    m_pAddIns->editionText = m_strEditionName;
    m_pAddIns->warn = [](const std::wstring& text) { report(text); };
    m_pAddIns->work = engineAddInWorkAccess();
    m_pTextInputManager = std::make_unique<CTextInputManager>();
    TxSetTextInputManager(m_pTextInputManager.get());
    m_pSplash->SetProgressText(IDS_SPLASH_SETTINGS);
    if (!m_szUserDataDir.empty()) {
        CEnvFile env(m_szUserDataDir, m_dwEdition, guiGetMajorVersion());
        env.SetTextInputManager(m_pTextInputManager.get());
        if (env.Load(m_nLanguage)) {
            runTwo = (env.SystemFlags() & CEnvFile::kSystemRunTwo) != 0;
            m_dwEnvFlags = env.EnvFlags();
            m_bHideVersion = env.HideVersion();
            m_strTextEditor = env.TextEditor();
            m_ptFindDlg[0] = env.FindDialogLeft();
            m_ptFindDlg[1] = env.FindDialogTop();
            TakeAddInSettings(env);
        } else {
            report(L"settings file " + env.Path() + L" cannot be read: defaults apply");
        }
        env.ApplyViewBindings();
        hoverPick = env.HoverPick();
        InitUserFolders(); // again: the settings decide whether each edition has its own folder
    }
    m_nRunNo = txAcquireInstanceSlot(*txEditionInfo(m_dwEdition), runTwo, &m_instanceLock);
    if (m_nRunNo < 0)
        return FailWithBox(IDS_NO_INSTANCE_SLOT);

    m_bEngineStarted = true; // from here on the engine is taken down at exit, also after a failure
    TXBATCH::BatchAddMessageTexts();
    m_pSplash->SetProgressText(IDS_SPLASH_ENGINE);
    if (guiInitDll(1) != 0)
        return FailWithBox(IDS_ENGINE_START_FAILED);
    guiSetRunNo(m_nRunNo);
    if (!m_szUserDataDir.empty())
        CEnvFile(m_szUserDataDir, m_dwEdition, guiGetMajorVersion()).ApplyToStartedEngine();

    // A batch is isolated from interactive use: it starts from its own project or a reset.
    m_bRestoreLastState = m_dwBatchMode == 0;
    m_strStartupProject = m_dwBatchMode ? txBatchProjectToLoad(m_strBatchFile) : m_strProjectFile;
    m_pSplash->SetProgressText(IDS_SPLASH_BINDINGS);
    m_pKeyMouseBind = std::make_unique<CKeyMouseBind>();
    m_pKeyMouseBind->SetHoverPick(hoverPick);
    CTxKeyMouseBind::m_pCurrent = m_pKeyMouseBind.get();
    if (!CreateMainFrame())
        return FailWithBox(IDS_FRAME_NOT_CREATED);
    m_pAddIns->LoadAddIns();
    m_pFrame->RefreshAddInIndicator();
    return TRUE;
}

void CTxshellApp::TakeAddInSettings(const CEnvFile& env)
{
    m_pAddIns->folder = env.AddInFolder();
    while (m_pAddIns->folder.size() > 1 && m_pAddIns->folder.back() == L'/')
        m_pAddIns->folder.pop_back();
    if (!m_pAddIns->folder.empty() && !CheckAddInFolder(m_pAddIns->folder, m_pAddIns->warn))
        m_pAddIns->folder.clear();
    for (int k = 0; k < CEnvFile::kAddInKinds; ++k)
        m_pAddIns->SetAddInName(1u << k, env.AddInName(k));
}

BOOL CTxshellApp::CreateMainFrame()
{
    m_pFrame = std::make_unique<CMainFrame>();
    m_pMainWnd = m_pFrame.get();
    if (!m_pFrame->CreateHandle(L"txshell")) {
        m_pMainWnd = nullptr;
        m_pFrame.reset();
        return FALSE;
    }
    guiSetFrameHwnd(m_pFrame->GetSafeHwnd());
    if (m_pSplash)
        m_pSplash->SetProgressText(IDS_SPLASH_WINDOW);
    // a quit asked for while the program started still closes it
    m_hQuitTarget = m_pFrame->GetSafeHwnd();
    if (m_bQuitRequested)
        m_pFrame->PostMessage(WM_CLOSE);
    return m_pFrame->RestoreLastState();
}

void CTxshellApp::TakeStartOptions(const CCLInfo& cl)
{
    m_dwEdition = txEditionFromCommandLine(cl);
    m_nLanguage = 0;
    if (cl.Flag(CCLInfo::kProjectFile))
        m_strProjectFile = cl.PathValue(CCLInfo::kPathProject);
    if (cl.Flag(CCLInfo::kBatchFile)) {
        m_dwBatchMode = kBatchFileNamed;
        if (!cl.TextValue(CCLInfo::kTextBatchManager).empty())
            m_dwBatchMode |= kBatchManagerNamed;
    }
    if (cl.Flag(CCLInfo::kBatchMode))
        m_dwBatchMode |= kBatchModeOn;
    if (cl.Flag(CCLInfo::kTestList) && !(m_dwBatchMode & (kBatchFileNamed | kBatchModeOn))) {
        m_dwBatchMode |= kBatchTestMode;
        m_strTestList = cl.PathValue(CCLInfo::kPathTestList);
        m_strTestLogDir = cl.PathValue(CCLInfo::kPathTestLogDir);
        m_strTestController = cl.TextValue(CCLInfo::kTextTestController);
        m_strBatchManager = m_strTestController; // the run's report at exit goes there too
    }
    if (m_dwBatchMode) {
        if (m_dwBatchMode & kBatchFileNamed)
            m_strBatchFile = cl.PathValue(CCLInfo::kPathBatch);
        if (m_dwBatchMode & kBatchManagerNamed)
            m_strBatchManager = cl.TextValue(CCLInfo::kTextBatchManager);
        m_bBackground = cl.Flag(CCLInfo::kBackground);
        if (cl.Flag(CCLInfo::kConvertStl))
            m_strConvertStl = cl.PathValue(CCLInfo::kPathConvertStl);
    }
    if (cl.ToolListClosed()) {
        m_dwStartFlags |= kStartWithToolList;
        m_strToolListFile = cl.PathValue(CCLInfo::kPathTools);
        m_bBackground = TRUE;
    }
    m_bAppNameGiven = cl.Flag(CCLInfo::kAppName);
    m_bGraphicDump = cl.Flag(CCLInfo::kGraphicDump);
}

void CTxshellApp::ReportToBatchManager()
{
    // error and warning counts (message kinds 2 and 1): every one reported, also those the
    // full message list no longer holds
    const long errors = m_bEngineStarted ? guiGetReportedMessageCount(4) : 0;
    const long warnings = m_bEngineStarted ? guiGetReportedMessageCount(2) : 0;
    std::wstring problem;
    if (!txDeliverBatchReport(m_strBatchManager, txBatchReportLine(errors, warnings, m_nRunResult), &problem)) {
        report(L"batch report not delivered: " + problem);
        if (m_nExitCode == 0)
            m_nExitCode = kExitReportUndelivered; // the caller cannot tell how the batch went
    }
}

void CTxshellApp::CloseSplash()
{
    if (!m_pSplash)
        return;
    if (m_pSplash->IsTopmost()) {
        m_pSplash->HideForBox();
        m_pSplash->SetTopmost(false);
    }
    m_pSplash.reset();
}

int CTxshellApp::ExitInstance()
{
    CloseSplash();
    if (m_pFrame) {
        m_hQuitTarget = nullptr;
        guiSetFrameHwnd(nullptr);
        m_pMainWnd = nullptr;
        m_pFrame.reset();
    }
    if (CTxKeyMouseBind::m_pCurrent == m_pKeyMouseBind.get())
        CTxKeyMouseBind::m_pCurrent = nullptr;
    m_pKeyMouseBind.reset();
    if (TxTextInputManager() == m_pTextInputManager.get())
        TxSetTextInputManager(nullptr);
    m_pTextInputManager.reset();
    if (!m_strBatchManager.empty()) {
        ReportToBatchManager();
        m_strBatchManager.clear(); // exactly one report
    }
    // a batch or test that completed with errors must not look like a pass to its caller
    const bool ranWithErrors = m_dwBatchMode && m_nRunResult == kRunResultCompleted &&
                               (m_bBatchCommandFailed || (m_bEngineStarted && guiGetReportedMessageCount(4) > 0));
    if (ranWithErrors && m_nExitCode == 0)
        m_nExitCode = kExitRanWithErrors;
    if (m_bEngineStarted) {
        guiTermDll();
        m_bEngineStarted = false;
    }
    m_instanceLock.Release();
    if (m_nExitCode != 0)
        return m_nExitCode;
    return m_dwBatchMode ? txBatchExitStatus(m_bBatchUnreadable, m_nRunResult) : 0;
}

int CTxshellApp::Run()
{
    try {
        return CWinAppEx::Run();
    } catch (const std::bad_alloc&) {
        txReportOutOfMemory(L"the run was stopped");
        if (m_nRunResult == kRunResultRunning || m_nRunResult == kRunResultCompleted)
            m_nRunResult = kRunResultStopped;
        return ExitInstance();
    }
}

bool txWantsGuiBackend(bool haveFactory, const std::vector<std::wstring>& arguments)
{
    if (!haveFactory)
        return false;
    const char* choice = std::getenv("TXSHELL_BACKEND");
    if (choice && std::string(choice) == "headless")
        return false;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    CCLInfo cl(L"/");
    TxParseCommandLine(arguments, cl);
    // a batch runs unseen unless the window is asked for: its pane then shows each line
    if (choice && std::string(choice) == "window")
        return !cl.Flag(CCLInfo::kTestList);
    return !cl.Flag(CCLInfo::kBatchMode) && !cl.Flag(CCLInfo::kBatchFile) && !cl.Flag(CCLInfo::kTestList);
}

int TxshellMain(int argc, const char* const* argv, TxGuiBackendFactory gui)
{
    TxQuitSignals signals; // before any thread starts, so that every thread blocks them
    std::unique_ptr<Backend> backend;
    if (txWantsGuiBackend(gui != nullptr, TxArgumentsFromMain(argc, argv))) {
        std::string error;
        backend = gui(argc, argv, &error);
        if (!backend)
            report(L"no window (" + platFromUtf8(error) + L"): running headless");
    }
    if (backend)
        AfxSetBackend(backend.get());
    int status = 0;
    {
        CTxshellApp app(currentFolder());
        signals.Start([&app] { app.RequestQuit(); });
        status = AfxWinMain(argc, argv);
    }
    AfxSetBackend(nullptr);
    return status;
}
