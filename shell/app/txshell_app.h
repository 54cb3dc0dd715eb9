// CTxshellApp: the program's application object. It reads the command line, chooses the
// edition, takes one of the edition's two instance slots, starts the engine, creates the
// main frame and runs the message loop until the frame closes; its exit status says how
// the run ended.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_strings.h"
#include "app/cl_info.h"
#include "app/instance_lock.h"
#include "foundation/key_mouse_bind.h"
#include "jobs/job_host.h"
#include "app/splash_wnd.h"
#include "tx_dialog.h"
#include "win_app.h"
#include "project/prj_serialize_manager.h"
#include "win_types.h"

class CMainFrame;

// Exit statuses of the program. A batch that did not complete exits with its run result
// (2 running, 4 not run, 5 stopped).
constexpr int kExitBatchCompleted = 0;
constexpr int kExitStartFailed = 1;
constexpr int kExitBatchUnreadable = 6;
// The batch ran, but its report line could not be delivered to the -batchmanager target.
constexpr int kExitReportUndelivered = 7;
// The batch (or a test item's run) went through to its end, but a command failed or the
// engine reported an error: a caller must not take it for a good run.
constexpr int kExitRanWithErrors = 8;

// Run results: the third number of the batch report line.
constexpr int kRunResultRunning = 2;
constexpr int kRunResultCompleted = 3;
constexpr int kRunResultNotRun = 4;
constexpr int kRunResultStopped = 5;

// Edition bits of the application object.
constexpr DWORD kEditionBrenmo = 0x1;
constexpr DWORD kEditionKestal = 0x2;
constexpr DWORD kEditionPelmor = 0x4;
constexpr DWORD kEditionDravik = 0x8;
constexpr DWORD kEditionQor = 0x10;
constexpr DWORD kEditionRx5 = 0x20;
constexpr DWORD kEditionMask = 0x3F;
// m_dwStartFlags: a tool file list was handed over at start (the window stays hidden).
constexpr DWORD kStartWithToolList = 0x1;

// Batch-mode bits of the application object.
constexpr DWORD kBatchFileNamed = 0x10000;
constexpr DWORD kBatchModeOn = 0x20000;
constexpr DWORD kBatchManagerNamed = 0x40000;
// Test mode ("testf"): unattended like a batch, driven by the regression-test list.
constexpr DWORD kBatchTestMode = 0x80000;

struct TxEdition {
    DWORD bit;
    const wchar_t* word;  // names settings folders and the instance markers
    long number;          // the edition's release number, part of the marker name
};

// The edition the command line asks for: the first edition switch in the fixed order
// wins; 0 without one.
DWORD txEditionFromCommandLine(const CCLInfo& cl);
// The edition's row; null for 0 or a value that is not one edition bit.
const TxEdition* txEditionInfo(DWORD edition);
// The name of instance marker runNo (0 or 1) of the edition.
std::wstring txInstanceMarkerName(const TxEdition& edition, int runNo);
// Takes the first free instance slot of the edition: 0, or 1 when runTwo allows a second
// instance. The run number, or -1 when no slot is free; the slot is held by *lock.
int txAcquireInstanceSlot(const TxEdition& edition, bool runTwo, AppInstanceLock* lock);

// The project a batch starts from: the batch file's path with the extension ".prjx".
std::wstring txBatchBaseProject(const std::wstring& batchFile);
// That project when it exists, else empty (the batch starts from a reset).
std::wstring txBatchProjectToLoad(const std::wstring& batchFile);

// The exit status of a batch run from how it ended.
int txBatchExitStatus(bool batchUnreadable, int runResult);

// ---- application services (app_services.cpp) ----
// Bits of the settings' environment flag word.
constexpr DWORD kEnvPerEditionFolders = 0x2;
constexpr DWORD kEnvSaveOldProjectForm = 0x20; // saved in the old form too
constexpr DWORD kEnvAbsoluteProjectPaths = 0x40;
constexpr DWORD kEnvNoAnimation = 0x80; // runs start without drawing
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT IDD_ABOUTBOX = 101;

// The settings section of the edition (first edition bit in the fixed order wins): edition
// word, "Batch" for editions that keep batch runs apart when batchMode is not 0, version
// text, base section; "BRENMO\Batch\27.0\Workspace".
std::wstring txRegistrySection(DWORD edition, DWORD batchMode, const std::wstring& baseSection);
// The version text written into projects ("B14.0.6" for Qor).
std::wstring txProjectVersionText(DWORD edition);
// The string id of a message box's caption by its icon kind; 0 keeps the program's name.
UINT txMessageBoxCaptionId(UINT type);
// The field after the index-th separator of text, up to the next one; false (and out
// empty) for a null text or one with fewer separators.
bool ExtractSubString(std::wstring* out, const wchar_t* text, int index, wchar_t separator);
// The file's modification time in seconds since 1970; 0 when it cannot be read.
int64_t GetFileModifiedTime(const wchar_t* path);
// Opens the file in the program the desktop associates with it (xdg-open, started without
// a shell); non-zero when that program was started.
BOOL ShellOpenFile(const wchar_t* path);

// The About box: the product line over the program's details.
class CTxAboutDlg : public TxDynamic<CTxAboutDlg, CTxDialog, "CTxAboutDlg"> {
public:
    explicit CTxAboutDlg(std::wstring productLine)
        : TxDynamic<CTxAboutDlg, CTxDialog, "CTxAboutDlg">(IDD_ABOUTBOX), m_strProductLine(std::move(productLine))
    {
    }
    INT_PTR DefaultResult() const override { return IDOK; }

    std::wstring m_strProductLine;
};

class CTxAddInManager;
class CTextInputManager;

class CTxshellApp : public TxDynamic<CTxshellApp, CWinAppEx, "CTxshellApp">, public TxJobApp {
public:
    // startFolder: where relative command-line paths are resolved.
    explicit CTxshellApp(std::wstring startFolder = {});
    ~CTxshellApp() override;
    CTxshellApp(const CTxshellApp&) = delete;
    CTxshellApp& operator=(const CTxshellApp&) = delete;

    // Start-up from m_arguments: edition, instance slot, engine, main frame, first job.
    BOOL InitInstance() override;
    // The message loop; memory running out in a handler ends the run with its message.
    int Run() override;
    // Shut-down; the process exit status.
    int ExitInstance() override;

    // Asks the program to end as a user closing it would: a running job is stopped first
    // and a batch ends as stopped. Safe from any thread.
    void RequestQuit();

    DWORD m_dwEdition = 0;
    DWORD m_dwBatchMode = 0;
    DWORD m_dwStartFlags = 0;
    BOOL m_bBackground = FALSE;
    BOOL m_bAppNameGiven = FALSE;
    // The settings' "HideVersion": no release year in the frame's title.
    BOOL m_bHideVersion = FALSE;
    // The external text editor from the settings; empty: none.
    std::wstring m_strTextEditor;
    BOOL m_bGraphicDump = FALSE;
    // The alternative (large) image set: image strips are taken from their alternative
    // bitmaps (378 for 377, for example).
    BOOL m_bAltImageSet = FALSE;
    int m_nRunNo = -1;
    // The busy word and the view-state word of the GUI (changed only by the main frame).
    DWORD UiBusyFlags = 0x10000;
    DWORD UiViewFlags = 0;
    // What the background jobs read of the application.
    bool InBatchMode() const override { return m_dwBatchMode != 0; }
    DWORD BusyWord() const override { return UiBusyFlags; }
    DWORD& ViewWord() override { return UiViewFlags; }
    const std::wstring& TextEditor() const override { return m_strTextEditor; }
    std::wstring ProjectMachineFile() const override;
    // Set when the program was asked to end (a signal, the watchdog).
    std::atomic<bool> m_bQuitRequested{false};
    int m_nRunResult = kRunResultNotRun;
    int m_nExitCode = 0;
    long m_nLanguage = 0;
    std::wstring m_strEditionName;
    std::wstring m_szUserDataDir;
    std::wstring m_strProjectFile;
    std::wstring m_strBatchFile;
    // Where the batch report goes at exit: a socket of this user or a report file.
    std::wstring m_strBatchManager;
    // Test mode: the list (empty: run the current job once), the folder for the test logs,
    // and the controller's socket or status file (it also gets the batch report at exit).
    std::wstring m_strTestList;
    std::wstring m_strTestLogDir;
    std::wstring m_strToolListFile; // the tool file handed over for editing (-fm_in_tp)
    std::wstring m_strTestController;
    // "-convstl": the file that receives the STL of work 0 when a batch has completed.
    std::wstring m_strConvertStl;
    // Outside conversion libraries; made at start-up, scanned once the frame is up.
    std::unique_ptr<CTxAddInManager> m_pAddIns;
    // The user's formats for reading offsets and coordinates from text files.
    std::unique_ptr<CTextInputManager> m_pTextInputManager;
    std::unique_ptr<CKeyMouseBind> m_pKeyMouseBind;
    // The start-up window, from the start until the start-up load has ended.
    std::unique_ptr<CTxSplashWnd> m_pSplash;
    // Closes the start-up window when it is still there: it stops being topmost first.
    void CloseSplash();
    // The project the start loads: in batch mode the batch's own project when it exists;
    // the last state and the default project are never read there.
    std::wstring m_strStartupProject;
    bool m_bRestoreLastState = false;
    // Set when the batch file could not be read or parsed.
    bool m_bBatchUnreadable = false;
    // Set when a command of the batch ended failed (or could not run in this edition).
    bool m_bBatchCommandFailed = false;
    // Why the batch's project could not be loaded, for the batch's messages once it runs.
    std::wstring m_strBatchProjectError;
    // Every message box shown, by string id, in order.
    std::vector<UINT> m_shownBoxes;

    // ---- application services (app_services.cpp) ----
    // The per-user folder, the settings section of the edition and the engine's data folder
    // (its own sub-folder per edition with kEnvPerEditionFolders); false, with nothing
    // changed, when there is no per-user folder.
    bool InitUserFolders();
    // Captions by icon kind: the caption stands in for the program's name for this box.
    int DoMessageBox(const std::wstring& prompt, UINT type, UINT helpId) override;
    // The engine's pending errors as the message dialog; its result, 0 without a main window.
    INT_PTR ShowErrorList();
    // value with the program's number format; trim drops trailing zeros but keeps one.
    void FormatNumber(double value, std::wstring* out, BOOL trim) const;
    void SetNumberDecimals(long decimals);
    void SetProjectPath(const std::wstring& path);
    // ---- project service (app_project.cpp) ----
    // Opens the project; when it cannot be read, shows why and opens the default project
    // (a batch: a reset, never the default project). The current project path is the one
    // that opened, empty when none did. The result of the last load.
    long OpenProjectOrDefault(const std::wstring& path) override;
    // Saves the current project: kind 1 in the oldest form, else the current one; a
    // failure is shown and leaves the file as it was.
    long SaveProject(const std::wstring& path, int kind);
    // "default.prjx" in the data folder (the edition's own with kEnvPerEditionFolders).
    std::wstring DefaultProjectPath() const;
    CTxProjectHolder m_project;
    // "TARVEX <edition> 2025 R0.6", or the engine's "appname" text when one was given.
    std::wstring ProductLine() const;
    // The main frame's title: the "appname" switch's text when it was given, else the
    // product, the edition and (unless the settings hide it) the release year.
    std::wstring FrameTitle() const;
    void OnAppAbout();
    // The application's commands (routed to it from the main frame).
    const TxMessageMap* GetMessageMap() const override;
    static const TxMessageMap* GetThisMessageMap();

    // The settings' environment flag word.
    DWORD m_dwEnvFlags = 0;
    // Where the NC find dialog was left, as the settings file keeps it (-1, -1: no place yet).
    int m_ptFindDlg[2] = {-1, -1};
    long m_nNumberDecimals = 4;
    std::wstring m_strNumberFormat = L"%.4lf";
    std::wstring m_strBaseRegSection = L"Workspace";
    std::wstring m_strRegSection;
    // Where the engine keeps its files: the per-user folder or its edition sub-folder.
    std::wstring m_strEngineDataDir;
    std::wstring m_szProgramDir;
    std::wstring m_strProjectFolder;
    // Made negative by a run that shows the error list afterwards.
    int m_nErrorListCounter = 0;

private:
    BOOL StartUp();
    BOOL FailWithBox(UINT id, const std::wstring& detail = {});
    void ShowProjectError();
    void TakeStartOptions(const CCLInfo& cl);
    BOOL CreateMainFrame();
    // The add-in folder and the library of each kind from the settings file.
    void TakeAddInSettings(const class CEnvFile& env);

    void ReportToBatchManager();
    // The engine's text of the "appname" switch; the edition's name for the user.
    std::wstring GivenAppName() const;
    std::wstring EditionProductName() const;

    std::wstring m_startFolder;
    AppInstanceLock m_instanceLock;
    bool m_bEngineStarted = false;
    std::unique_ptr<CMainFrame> m_pFrame;
    // Where a quit request from another thread is posted: the frame's window while it exists.
    std::atomic<HWND> m_hQuitTarget{nullptr};
};

// The program: start-up, run, shut-down; the exit status.
// Makes the GUI back-end (null with the reason when it cannot start).
using TxGuiBackendFactory = std::unique_ptr<Backend> (*)(int argc, const char* const* argv, std::string* error);
// Whether the program gets a window: a factory is there, the environment does not ask for
// TXSHELL_BACKEND=headless, an X display is named and the command line runs no batch (a batch
// too with TXSHELL_BACKEND=window).
bool txWantsGuiBackend(bool haveFactory, const std::vector<std::wstring>& arguments);
// The program: with a GUI factory a window where txWantsGuiBackend says so, else headless.
int TxshellMain(int argc, const char* const* argv, TxGuiBackendFactory gui = nullptr);
