// The main frame's window, state words, timers, background jobs and run control. It is made
// and torn down in framecmds/, which knows every family's windows it holds.
#include "ncpanes/nc_stat_manager.h"
#include "panes/file_view.h"
#include "panes/tool_path_wnd.h"
#include "app/edition_command_rules.h"
#include "app/main_frame.h"
#include "recorder/work_recorder_wnd.h"
#include "app/txshell_view.h"
#include "vmpane/vm_pane_host.h"
#include "vmpane/vm_properties_wnd.h"
#include "vmpane/vm_replay.h"
#include "viewtools/measure_dlg.h"
#include "viewtools/ruler_dlg.h"
#include "analysisdlg/hole_comp_dlg.h"
#include "analysisdlg/hole_report_dlg.h"
#include "analysisdlg/model_comp.h"
#include "analysisdlg/model_comp_dlg.h"
#include "foundation/key_mouse_bind.h"
#include "viewtools/solid_disp_dlg.h"
#include "dxfdlg/dxf_display_dlg.h"
#include "panes/udef_point_file.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <iterator>

#include "app/app_strings.h"
#include "jobs/job_strings.h"
#include "foundation/last_state.h"
#include "jobs/sim_jobs.h"
#include "app/txshell_app.h"
#include "foundation/user_messages.h"
#include "automation/batch_commands.h"
#include "automation/tx_batch.h"
#include "foundation/shell_status.h"
#include "gui_engine.h"
#include "gui_engine_views.h"
#include "gui_macro_debugger.h"
#include "gui_vm.h"
#include "gui_work_recorder.h"
#include "gui_view.h"
#include "gui_files.h"
#include "gui_load.h"
#include "gui_load_views.h"
#include "gui_messages.h"
#include "gui_work.h"
#include "modal_host.h"
#include "win_thread.h"
#include "plat_clock.h"
#include "plat_text.h"
#include "tx_file_path.h"

namespace {

constexpr UINT kJobTimerPeriodMs = 200;
constexpr UINT kWatchdogPeriodMs = 1000;
// A batch that stands still this long (no message, no job, nothing due) is closed.
constexpr int64_t kWatchdogQuietMs = 30000;

constexpr UINT kMessagePaneId = 149;

// The error list's answer that lets a stopped run go on.
constexpr INT_PTR kErrorListGoOn = 2;

} // namespace

std::wstring CMainFrame::CountdownText(long secondsLeft)
{
    wchar_t text[128];
    std::swprintf(text, std::size(text), L"%ld %ls", secondsLeft, TxshellString(IDS_SECONDS_LEFT).c_str());
    return text;
}

// ---- the batch and the NC panes --------------------------------------------------------

void CMainFrame::SetBatchCountdown(BOOL start, long seconds)
{
    m_nCountdownTotal = seconds;
    const int pane = m_wndStatusBar.CommandToIndex(ID_INDICATOR_JOB_PROGRESS);
    if (start && seconds > 0 && !m_bProgressShown) {
        ChangeBusyFlags(0, kBusyOtherJob | kBusyCountdown);
        m_bProgressShown = TRUE;
        m_nProgress = 0;
        m_wndStatusBar.EnablePaneProgressBar(pane, seconds);
        m_strStatusText = CountdownText(seconds);
        SetPaneText(ID_INDICATOR_JOB_TEXT, m_strStatusText);
        SetTimer(kTimerCountdown, kCountdownPeriodMs);
    } else if (!start && m_bProgressShown) {
        m_wndStatusBar.DisablePaneProgressBar(pane);
        m_strStatusText.clear();
        SetPaneText(ID_INDICATOR_JOB_TEXT, L"");
        m_bProgressShown = FALSE;
        ChangeBusyFlags(kBusyOtherJob | kBusyCountdown, 0);
        if (App().m_dwBatchMode)
            PostMessage(UM_BATCH_NEXT);
    }
}

TxBatchRun* CMainFrame::BatchRun() const
{
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        if (TxBatchRun* run = group->BatchRun())
            return run;
    return nullptr;
}

CNcStatManager* CMainFrame::NcPanes() const
{
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        if (CNcStatManager* panes = group->NcPanes())
            return panes;
    return nullptr;
}

void CMainFrame::ShowNcProgram(long channel, const std::wstring& path)
{
    CNcStatManager* panes = NcPanes();
    if (!panes || channel < 0 || channel >= kNcChannels)
        return;
    panes->ShowPane(ID_NC_PANE_FIRST + static_cast<UINT>(channel));
    panes->OpenFiles(static_cast<int>(channel), 0, {path});
}

void CMainFrame::ShowPickedSourceLine()
{
    if (CNcStatManager* panes = NcPanes())
        panes->ShowSourceLine(kNcSourcePicked);
}

// a collision detail asks what an analysis dialog asks
TxColDetailServices CMainFrame::ColDetailServices()
{
    const TxAnalysisServices analysis = AnalysisServices();
    return {analysis.showErrors, analysis.redrawViews, analysis.formatNumber};
}

CTxshellApp& CMainFrame::App() const { return *DynamicDownCast<CTxshellApp>(AfxGetApp()); }

DWORD CMainFrame::GetUiBusyFlags() const { return App().UiBusyFlags; }

void CMainFrame::SetUiBusyFlags(DWORD flags) { App().UiBusyFlags = flags; }

DWORD CMainFrame::GetUiViewFlags() const { return App().UiViewFlags; }

// The NC program panes come with the program views; until then nothing shows the block.
void CMainFrame::SendNcPaneUpdate(WPARAM wParam, LPARAM lParam) { SendMessage(UM_SHOW_SOURCE_LINE, wParam, lParam); }

void CMainFrame::CloseAfterMessage()
{
    m_bClosePending = TRUE;
    PostMessage(WM_CLOSE);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_bRecordMessages)
        m_handledMessages.push_back(message);
    if (message != WM_TIMER)
        m_lastActivityMs = platClock().NowMs();
    return CMDIFrameWndEx::WindowProc(message, wParam, lParam);
}

BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, bool probeOnly)
{
    // the NC pane that had the focus last takes the editor's commands
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        if (group->TakeBeforeViews(id, code, extra, probeOnly))
            return TRUE;
    // the active view takes the view commands, as an MDI frame's active child does
    CWnd* active = MDIGetActive();
    if (!active)
        active = View();
    if (active && active->OnCmdMsg(id, code, extra, probeOnly))
        return TRUE;
    const BOOL handled =
        CommandGroupsTake(id, code, extra, probeOnly) || CMDIFrameWndEx::OnCmdMsg(id, code, extra, probeOnly);
    if (handled && code == CN_UPDATE_COMMAND_UI && !probeOnly && extra && TxHasEditionRule(id)) {
        // after the handler's own state: an edition rule only ever takes a command away
        const CTxshellApp& app = App();
        const bool free = ((app.UiBusyFlags | app.UiViewFlags) & kBusyHighBits) == 0 && !app.m_dwBatchMode;
        if (!free || !TxEditionOffersCommand(id, app.m_dwEdition))
            static_cast<CCmdUI*>(extra)->Enable(FALSE);
    }
    return handled;
}

bool CMainFrame::DocumentCommandsBusy() const { return (App().UiBusyFlags & kBusyOneBlock) != 0; }

bool CMainFrame::GuiIdle() const
{
    const CTxshellApp& app = App();
    return ((app.UiBusyFlags | app.UiViewFlags) & kBusyHighBits) == 0 && !app.m_dwBatchMode;
}

void CMainFrame::UpdateMessagePane()
{
    if (m_wndMessage.IsCreated())
        m_wndMessage.UpdateMessages();
}

BOOL CMainFrame::CommandGroupsTake(UINT id, int code, void* extra, bool probeOnly)
{
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        if (group->OnCmdMsg(id, code, extra, probeOnly))
            return TRUE;
    return FALSE;
}

void CMainFrame::TellCommandGroups(void (CFrameCommandGroup::*hook)())
{
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        (group.get()->*hook)();
}

BOOL CMainFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // WM_COMMAND takes the command route above, views first
    if (message != WM_COMMAND)
        for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
            if (group->OnWndMsg(message, wParam, lParam, result))
                return TRUE;
    return CMDIFrameWndEx::OnWndMsg(message, wParam, lParam, result);
}

int CMainFrame::OnCreate(LPCREATESTRUCT)
{
    m_nRunLockDisplay = (App().m_dwEnvFlags & kEnvNoAnimation) ? 1 : 0;
    // before the toolbars: their menu buttons show the entries the last session chose
    TxLoadMenuButtonChoices(TxLayoutStore(), BarStateProfile(), m_nMenuButtonState);
    if (!CreateToolBars() || !CreateStatusBar())
        return kShellFailed;
    m_wndMessage.SetHost(this);
    if (!m_wndMessage.Create(TxshellString(IDS_MESSAGE_PANE_TITLE).c_str(), this, kMessagePaneId))
        return kShellFailed;
    m_pGuiStopFlag = guiGetGuiStop();
    m_lastActivityMs = platClock().NowMs();
    OnUpdateFrameTitle();
    if (App().m_dwBatchMode) {
        StartWatchdog();
        // a batch run in the window shows its lines; headless the peer is not made
        TellCommandGroups(&CFrameCommandGroup::CreateBatchPanes);
        CreateWindowPeer();
    } else {
        LoadBarStates();
        CreateToolPane();
        CreateToolPathPane();
        CreateCoordWatchPane();
        CreateFilePane();
        for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
            group->CreatePanes();
        TellCommandGroups(&CFrameCommandGroup::CreateBatchPanes);
        TellCommandGroups(&CFrameCommandGroup::CreateLatePanes);
        LoadPaneStates();
        CreateWindowPeer();
    }
    return 0;
}

BOOL CMainFrame::ChangeBusyFlags(DWORD clear, DWORD set)
{
    DWORD& word = App().UiBusyFlags;
    const DWORD value = (word & ~clear) | set;
    if (value == word)
        return FALSE;
    word = value;
    // while the GUI is locked the pane refuses input
    if (m_wndMessage.IsCreated())
        m_wndMessage.SetPaneEnabled((value & kBusyGuiLocked) == 0);
    return TRUE;
}

BOOL CMainFrame::ChangeViewFlags(DWORD clear, DWORD set)
{
    DWORD& word = App().UiViewFlags;
    const DWORD value = (word & ~clear) | set;
    if (value == word)
        return FALSE;
    word = value;
    // The machine-model replay and moving-axis dialogs lock the views that do not show the
    // model; the project load locks every view until it is over.
    const auto locks = [](DWORD mask, DWORD bit) { return (mask & bit) ? kViewOperationLocks : 0UL; };
    if ((clear | set) & kViewLocksUnlockedViews)
        ChangeUnlockedViewFlags(locks(clear, kViewLocksUnlockedViews), locks(set, kViewLocksUnlockedViews));
    if ((clear | set) & kViewLocksAllViews)
        ChangeAllViewFlags(locks(clear, kViewLocksAllViews), locks(set, kViewLocksAllViews));
    return TRUE;
}

void CMainFrame::ShowPaneIcon(UINT paneId, int icon)
{
    m_wndStatusBar.SetPaneIcon(m_wndStatusBar.CommandToIndex(paneId), icon);
}

void CMainFrame::ShowPaneLabel(UINT paneId, const std::wstring& text, int padding)
{
    SetPaneText(paneId, text);
    m_wndStatusBar.SetPaneWidth(m_wndStatusBar.CommandToIndex(paneId), m_wndStatusBar.MeasureText(text) + padding);
}

void CMainFrame::RefreshAddInIndicator()
{
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        group->AddInsChanged();
}

void CMainFrame::SetPaneText(UINT indicator, const std::wstring& text)
{
    const int pane = m_wndStatusBar.CommandToIndex(indicator);
    if (pane == 1)
        m_wndStatusBar.SetPaneTextFit(text.c_str()); // the job's text sizes its pane
    else
        m_wndStatusBar.SetPaneText(pane, text.c_str());
}

void CMainFrame::ShowPaneProgress(int position)
{
    m_wndStatusBar.SetPaneProgress(m_wndStatusBar.CommandToIndex(ID_INDICATOR_JOB_PROGRESS), position);
}

void CMainFrame::OnTimer(UINT_PTR timerId)
{
    switch (timerId) {
    case kTimerJobProgress:
        m_nProgress += 10;
        if (m_nProgress > 100)
            m_nProgress = 0;
        ShowPaneProgress(m_nProgress);
        break;
    case kTimerCountdown:
        ++m_nProgress;
        m_strStatusText = CountdownText(m_nCountdownTotal - m_nProgress);
        ShowPaneProgress(m_nProgress);
        SetPaneText(ID_INDICATOR_JOB_TEXT, m_strStatusText);
        if (m_nProgress >= m_nCountdownTotal) {
            KillTimer(kTimerCountdown);
            SetBatchCountdown(FALSE, 0);
        }
        break;
    case kTimerWatchdog: OnWatchdogTick(); break;
    default: break;
    }
}

// ---- background jobs ----------------------------------------------------------------

BOOL CMainFrame::StartJob(std::unique_ptr<CTxBaseThreadAction> job, const CRuntimeClass* procClass)
{
    if (m_pCurrentJob || !job)
        return FALSE;
    m_pCurrentJob = std::move(job);
    if (!m_pCurrentJob->CreateProc(procClass) || !m_pCurrentJob->Start()) {
        m_pCurrentJob.reset();
        // no thread for the job (the address space is used up): a batch would wait for its
        // end for ever, so it ends here with the reason
        if (App().m_dwBatchMode) {
            txReportOutOfMemory(L"no thread could be started for the next job");
            App().m_nRunResult = kRunResultStopped;
            PostMessage(WM_CLOSE);
        }
        return FALSE;
    }
    return TRUE;
}

LRESULT CMainFrame::OnThreadBusy(WPARAM noPercentage, LPARAM begin)
{
    const int pane = m_wndStatusBar.CommandToIndex(ID_INDICATOR_JOB_PROGRESS);
    if (begin) {
        if (m_bProgressShown)
            return 0;
        m_bProgressShown = TRUE;
        m_nProgress = 0;
        m_wndStatusBar.EnablePaneProgressBar(pane, 100);
        SetPaneText(ID_INDICATOR_JOB_TEXT, m_strStatusString);
        if (noPercentage)
            m_nProgressTimer = SetTimer(kTimerJobProgress, kJobTimerPeriodMs);
        return 0;
    }
    if (!m_bProgressShown)
        return 0;
    if (noPercentage)
        KillTimer(kTimerJobProgress);
    m_nProgressTimer = 0;
    m_wndStatusBar.DisablePaneProgressBar(pane);
    m_strStatusString.clear();
    SetPaneText(ID_INDICATOR_JOB_TEXT, L"");
    m_bProgressShown = FALSE;
    return 0;
}

LRESULT CMainFrame::OnThreadProgress(WPARAM percent, LPARAM)
{
    MSG later;
    while (PeekMessageW(&later, m_hWnd, UM_THREAD_PROGRESS, UM_THREAD_PROGRESS, PM_REMOVE)) {
    }
    if (!m_nProgressTimer)
        ShowPaneProgress(static_cast<int>(percent));
    return 0;
}

LRESULT CMainFrame::OnEngineProgress(WPARAM percent, LPARAM)
{
    // progress can come faster than it is shown: only the message in hand counts
    MSG later;
    while (PeekMessageW(&later, m_hWnd, WM_ENGINE_PROGRESS, WM_ENGINE_PROGRESS, PM_REMOVE)) {
    }
    if (m_pCurrentJob && m_pCurrentJob->m_bNotify && m_pCurrentJob->m_pOwner)
        m_pCurrentJob->m_pOwner->SendMessage(UM_THREAD_PROGRESS, percent, 0);
    return 0;
}

LRESULT CMainFrame::OnThreadFinished(WPARAM, LPARAM)
{
    if (!m_pCurrentJob)
        return 0;
    const DWORD snapshot = App().UiBusyFlags;
    const int finish = m_pCurrentJob->Finish();
    if (finish == 2 && m_pCurrentJob->Start())
        return 0;
    if (ReviewEngineMessages(finish) && m_pCurrentJob->Start())
        return 0; // the user chose to go on: the run continues where it stopped
    m_pCurrentJob->End();
    m_pCurrentJob.reset();
    RebuildToolPane(-1);
    if (m_bClosePending) {
        PostMessage(WM_CLOSE);
        return 0;
    }
    if (App().m_dwBatchMode) {
        FollowUpInBatch(snapshot);
    } else {
        if (snapshot & kBusyContinuousRun) {
            // the run's display ends first: what the optimisation starts next decides anew
            ApplyRunDisplay(0);
            for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
                group->ContinuousRunEnded();
        }
        FollowUpInteractive(snapshot);
    }
    if ((snapshot & kBusyOneBlock) && guiGetMacroHideSingle())
        PostMessage(UM_MACRO_HIDE_SINGLE);
    return 0;
}

bool CMainFrame::ErrorListWanted() const
{
    // A batch stops for the user's review only after its PROMPT line.
    return !App().m_dwBatchMode || (Batch() && Batch()->State().promptState);
}

bool CMainFrame::ReviewEngineMessages(int finish)
{
    if (!ErrorListWanted())
        return false;
    CTxshellApp& app = App();
    if (finish == 4) {
        app.ShowErrorList();
        return false;
    }
    if (finish != 3 || guiGetErrorCount() < 1)
        return false;
    // the list's answer to stop then also raises the engine's stop request
    app.m_nErrorListCounter = app.m_nErrorListCounter ? -app.m_nErrorListCounter : -1;
    return app.ShowErrorList() == kErrorListGoOn;
}

void CMainFrame::FollowUpInBatch(DWORD snapshot)
{
    if (snapshot & kBusyOneBlock)
        return;
    if ((snapshot & kBusyContinuousRun) && (App().m_dwBatchMode & kBatchTestMode)) {
        TellCommandGroups(&CFrameCommandGroup::TestRunEnded);
    } else if (snapshot & kBusyContinuousRun) {
        ApplyRunDisplay(0);
        PostMessage(UM_BATCH_AFTER_RUN);
    } else if (snapshot & kBusyStartupLoad) {
        ContinueStartUp();
    } else if ((snapshot & kBusyReset) && (App().m_dwBatchMode & kBatchTestMode)) {
        TellCommandGroups(&CFrameCommandGroup::TestStepEnded);
    } else if (snapshot & kBusyReset) {
        PostMessage((snapshot & kBusyBatchReload) ? UM_BATCH_LOAD : UM_BATCH_AFTER_RESET);
    } else if ((snapshot & kBusyOtherJob) && (snapshot & 0x90)) {
        PostMessage(UM_BATCH_NEXT);
    }
}

void CMainFrame::FollowUpInteractive(DWORD snapshot)
{
    PostMessage(UM_CHECK_WATCHED_FILES); // files changed while the job ran are offered now
    RedrawViews();                       // what the job changed is drawn now
    UpdateStatusLine();
    if (snapshot & kBusyOneBlock)
        return;
    if (snapshot & kBusyContinuousRun)
        RepeatDemoAfterRun();
    else if (snapshot & kBusyStartupLoad)
        ContinueStartUp();
    else if ((snapshot & kBusyReset) && !RepeatDemoAfterReset())
        PostMessage(UM_OFFER_MACHINE_EDIT); // a project's machine definition was loaded again
}

// A program that ends asking for a demonstration loop runs again and again: its run's end
// posts a reset, that reset's end a new run, until a run ends without asking.
void CMainFrame::RepeatDemoAfterRun()
{
    if (GetAutoDemoFlag())
        PostMessage(WM_COMMAND, ID_RUN_RESET, 0);
}

bool CMainFrame::RepeatDemoAfterReset()
{
    if (!GetAutoDemoFlag())
        return false;
    SetAutoDemoFlag(0);
    PostMessage(WM_COMMAND, ID_RUN_CONTINUOUS, 0);
    return true;
}

// ---- start-up -----------------------------------------------------------------------

BOOL CMainFrame::RestoreLastState()
{
    if (m_pCurrentJob)
        return FALSE;
    m_strStartProject = App().m_strStartupProject;
    m_strLastProject = ReadLastState();
    return StartLoadProject(kBusyStartupLoad, L"", m_strStartProject.empty() && m_strLastProject.empty());
}

BOOL CMainFrame::StartLoadProject(DWORD busyFlags, const std::wstring& path, bool applyMachine)
{
    if (!m_pCurrentJob && !(App().UiBusyFlags & 0x10000))
        TellCommandGroups(&CFrameCommandGroup::MachineLeaving); // the panes' layout of the project going away
    auto job = std::make_unique<CTxThreadLoadPrj>(this, busyFlags, path, applyMachine);
    return StartJob(std::move(job), CTxThreadLoadPrjProc::RuntimeClass());
}

void CMainFrame::ContinueStartUp()
{
    if (m_nStartupStep == 2) {
        ShowAfterStartup();
        return;
    }
    if (m_nStartupStep != 1)
        return;
    std::wstring project = m_strStartProject;
    if (project.empty() && !App().m_dwBatchMode && !App().m_bGraphicDump && !m_strLastProject.empty()) {
        // the remembered project is the open one from here on, also for the next close
        project = m_strLastProject;
        App().SetProjectPath(project);
    }
    if (project.empty() || !StartLoadProject(kBusyStartupLoad, project, true))
        ShowAfterStartup();
}

void CMainFrame::ShowAfterStartup()
{
    m_nStartupStep = 0;
    App().CloseSplash(); // the start-up load is over: the frame is what the user sees now
    // A job handed over by an outside CAM system sets tools and work 0 over what the start-up
    // project brought (a batch's own start loads its project again: it converts after that).
    if (!App().m_dwBatchMode)
        trxParseCustom();
    if (!m_pCurrentJob) {
        guiSetAnimSlider(m_nAnimSpeed); // the engine runs at the speed the slider shows
        TakeShowElementsFromEngine();
    }
    if (App().m_dwBatchMode & kBatchTestMode) {
        PostMessage(UM_TEST_LOAD);
        return;
    }
    if (App().m_dwBatchMode) {
        PostMessage(UM_BATCH_START);
        return;
    }
    if (App().m_dwStartFlags & kStartWithToolList) {
        PostMessage(UM_TOOLDATA_MODE);
        return;
    }
    if (m_pPeer) {
        RestoreViewPlacements();
        RestoreViewCount(true);
        LayoutChoiceFollowsViewCount();
        return; // the window shows it
    }
    // Without a window the open job is all there is to see: say which one it is and how
    // the program ends.
    const std::wstring& project = App().m_strProjectFile;
    std::fprintf(stderr, "txshell: %s is open; end with Ctrl+C\n",
                 project.empty() ? "no project" : platToUtf8(project).c_str());
}

// ---- run control --------------------------------------------------------------------

void CMainFrame::SwitchRunRedraw(bool on)
{
    // while nothing is drawn the views refuse to be turned, scrolled, zoomed or switched
    ChangeAllViewFlags(on ? kViewOperationLocks : 0, on ? 0 : kViewOperationLocks);
    SetEngineRedraw(on);
}

bool CMainFrame::SetEngineRedraw(bool on)
{
    // the engine counts the switches: tell it only of a change
    if (on != m_bRunRedrawOff)
        return false;
    guiSetRedraw(on ? 1 : 0);
    m_bRunRedrawOff = !on;
    return true;
}

void CMainFrame::HoldRunResults(bool held)
{
    if (held)
        m_dwRunState |= kRunResultsPending;
    else
        m_dwRunState &= ~kRunResultsPending;
}

void CMainFrame::ApplyRunDisplay(DWORD mode) { SwitchRunRedraw((mode & 0xFFFF) == 0); }

void CMainFrame::ClearForReset()
{
    *m_pGuiStopFlag = 0;
    // The next run's messages and run mark are its own. A batch keeps its messages: its
    // report at the end counts them all.
    if (!App().m_dwBatchMode) {
        if (m_wndMessage.IsCreated())
            m_wndMessage.RemoveAll();
        else
            guiResetMessage(0);
    }
    if (CNcStatManager* panes = NcPanes())
        panes->ReturnExecLinesToStart();
    // the next run starts with nothing used and every view drawing its whole path (a batch
    // keeps the filters its commands set)
    guiClearRunNCData();
    if (!App().m_dwBatchMode)
        guiClearPostureValue(-1);
}

void CMainFrame::RefreshAfterReset()
{
    guiMdbgResetPartTrace(); // the trace file starts again with the next run
    m_bResetRequired = FALSE;
    // the feed (4) and load (8) bands colour the moves of a run: none is left after a reset,
    // so the lines go back to their colours by move kind (1)
    if (m_nLineColorMode & (4 | 8)) {
        m_nLineColorMode = 1;
        guiSetLineColorMode(1);
    }
    UpdateMessagePane(); // what the reset itself reported
    if (CNcStatManager* panes = NcPanes())
        panes->ShowExecLines(); // a run that ended is over now: its end no longer holds the mark
    TellCommandGroups(&CFrameCommandGroup::RunStateShown);
    RefreshToolPathPane();
    TellCommandGroups(&CFrameCommandGroup::MachineReset);
}

void CMainFrame::RefreshAfterRun() { SendMessage(WM_ENGINE_RUN_END); }

bool CMainFrame::StopFlagSet() const { return guiGetGuiStopFlag() != 0; }

void CMainFrame::RecordCutVolumeWithLoadAnalysis()
{
    // a batch switches the recording with its own command
    if (App().m_dwBatchMode)
        return;
    // The cutting graph and the load analysis show what each cut removed: a window run with
    // the cutting load analysed records the cut volume, as the batch's command does. Never
    // switched off here: that would clear the tools' own cut-volume marks of their file.
    tagGUIPackParams load{};
    if (guiGetLoadSetting(&load) == 0 && (GuiLoadSettings{load}.word() & kLoadAnalysisOn))
        guiBatchSetCutVolume(1);
}

// Axes moved by hand in the machine-model pane stand away from where the run left them: the
// user puts them back (Yes), runs from where they stand (No) or does not run (Cancel). After
// No a one-block start forgets the hand move; a continuous start asks again next time. A
// batch never asks.
bool CMainFrame::AnswerHandMoveBeforeRun(DWORD mode)
{
    if (App().m_dwBatchMode || guiVmIsManualMoved() != 1)
        return true;
    switch (AfxMessageBox(IDS_VM_MOVED_BY_HAND, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        guiLoadVmAxisVal();
        RedrawViews();
        return true;
    case IDNO:
        if (mode & kBusyOneBlock)
            guiVmSetManualMoved(0);
        return true;
    default:
        return false;
    }
}

void CMainFrame::StartSimulation(DWORD mode)
{
    if (m_bResetRequired) {
        AfxMessageBox(IDS_RESET_REQUIRED, MB_ICONWARNING);
        return;
    }
    if ((m_dwRunState & kRunResultsPending) || !AnswerHandMoveBeforeRun(mode))
        return;
    // the verification run keeps the drawing switched off from the optimising run's end
    if (std::none_of(m_commandGroups.begin(), m_commandGroups.end(),
                     [](const std::unique_ptr<CFrameCommandGroup>& group) { return group->KeepsRunUndrawn(); }))
        ApplyRunDisplay(m_nRunLockDisplay);
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        group->BeforeRun();
    if (m_pCurrentJob)
        return;
    const bool continuous = (mode & kBusyContinuousRun) != 0;
    if (continuous)
        for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
            group->ContinuousRunStarts();
    RecordCutVolumeWithLoadAnalysis();
    auto job = std::make_unique<CTxThreadSimExec>(this, mode, continuous ? TRUE : FALSE, continuous ? 0 : 1,
                                                  continuous ? IDS_JOB_CONTINUOUS_RUN : 0);
    StartJob(std::move(job), CTxThreadSimExecProc::RuntimeClass());
}

void CMainFrame::OnRunOneBlock()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    guiSetMacroHideSingle();
    StartSimulation(kBusyOneBlock);
}

void CMainFrame::OnRunContinuous()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    if (!App().m_dwBatchMode) {
        StartSimulation(kBusyContinuousRun);
        return;
    }
    if (TxBatchRun* run = BatchRun())
        run->Resume();
}

void CMainFrame::OnRunStop()
{
    if ((App().UiBusyFlags & kBusyStoppable) && m_pGuiStopFlag)
        *m_pGuiStopFlag = 1;
}

void CMainFrame::OnRunReset()
{
    if ((App().UiBusyFlags & kBusyOneBlock) || m_pCurrentJob)
        return;
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        group->BeforeReset();
    // with Shift held the reset is a full one: the views show the whole job again
    const BOOL full = GetKeyState(VK_SHIFT) < 0 ? TRUE : FALSE;
    StartJob(std::make_unique<CTxThreadSimReset>(this, kBusyReset, full), CTxThreadSimResetProc::RuntimeClass());
}

void CMainFrame::OnUpdateRunOneBlock(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    cmdUI->Enable(!(app.UiBusyFlags & 0x81FF0000) && !(app.UiViewFlags & 0xFFFF0000) && !app.m_dwBatchMode &&
                  !(m_dwRunState & kRunResultsPending));
}

void CMainFrame::OnUpdateRunContinuous(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    cmdUI->Enable(!(app.UiBusyFlags & 0x80FF0000) && !(app.UiViewFlags & 0xFFFF0000) &&
                  !(m_dwRunState & kRunResultsPending));
}

void CMainFrame::OnUpdateRunStop(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    cmdUI->Enable(!app.m_dwBatchMode || (app.UiBusyFlags & kBusyContinuousRun));
}

void CMainFrame::OnUpdateRunReset(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    cmdUI->Enable(app.UiBusyFlags <= 0xFFFF && app.UiViewFlags <= 0xFFFF && !app.m_dwBatchMode);
}

LRESULT CMainFrame::OnMacroHideSingle(WPARAM, LPARAM)
{
    OnRunContinuous();
    return 0;
}

LRESULT CMainFrame::OnRedrawForRun(WPARAM, LPARAM)
{
    if (App().UiBusyFlags & kBusySimulationRun)
        ApplyRunDisplay(m_nRunLockDisplay);
    return 0;
}

// Nothing is drawn while the window is minimised; coming back, the drawing is on again and
// a run going on gets its display anew.
LRESULT CMainFrame::OnSize(WPARAM type, LPARAM)
{
    if (type != SIZE_MINIMIZED) {
        if (!m_views.empty() && SetEngineRedraw(true))
            PostMessage(UM_REDRAW_FOR_RUN);
        return 0;
    }
    if (!(App().m_dwStartFlags & kStartWithToolList))
        SetEngineRedraw(false);
    return 0;
}

LRESULT CMainFrame::OnEngineRunEnd(WPARAM, LPARAM)
{
    MSG later;
    while (PeekMessageW(&later, m_hWnd, WM_ENGINE_RUN_END, WM_ENGINE_RUN_END, PM_REMOVE)) {
    }
    m_wndMessage.UpdateMessages();
    if (CNcStatManager* panes = NcPanes())
        panes->FollowRun(true);
    // a stop: the lists of the level the run stands in (a call brings other locals)
    TellCommandGroups(&CFrameCommandGroup::RunStateShown);
    return 0;
}

LRESULT CMainFrame::OnEngineStatus(WPARAM, LPARAM)
{
    MSG later;
    while (PeekMessageW(&later, m_hWnd, WM_ENGINE_STATUS, WM_ENGINE_STATUS, PM_REMOVE)) {
    }
    UpdateStatusLine();
    if (CNcStatManager* panes = NcPanes())
        panes->FollowRun(false);
    return 0;
}

void CMainFrame::UpdateSimOptions(DWORD changedMask)
{
    tagGUIPackParams params{};
    GuiSimSwitches{params}.bits() = static_cast<int32_t>(m_dwSimOptions);
    GuiSimSwitches{params}.mask() = static_cast<int32_t>(changedMask);
    guiSetSimSetting(1, &params, false);
}

void CMainFrame::UpdateShowElements(DWORD changedMask)
{
    tagGUIPackParams params{};
    GuiSimSwitches{params}.bits() = static_cast<int32_t>(m_dwShowElements);
    GuiSimSwitches{params}.mask() = static_cast<int32_t>(changedMask);
    guiSetSimSetting(5, &params, false);
}

void CMainFrame::SetSliderValue(int n)
{
    constexpr int kFastestAnimation = 4;
    if (n < 0 || n > kFastestAnimation)
        return;
    m_nAnimSpeed = n;
    m_animSlider.SetValue(n, true);
}

void CMainFrame::SelectBreakPointMode(UINT command)
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    m_nBreakPointCommand = command;
    guiSetStdBreakPoint(static_cast<int16_t>(1 << (command - ID_BREAK_POINT_FIRST)));
    SelectComboData(ID_BREAK_POINT_COMBO, command);
}

void CMainFrame::SelectRotateStep(UINT command)
{
    m_nRotateStepChoice = command;
    m_lRotateStep = kRotateStepDegrees[command - ID_ROTATE_STEP_FIRST];
    SelectComboData(ID_ROTATE_STEP_COMBO, command);
}

// ---- closing --------------------------------------------------------------------------

void CMainFrame::OnClose()
{
    CTxshellApp& app = App();
    if (m_pCurrentJob) {
        // the job is asked to stop; the frame closes when it has ended
        m_bClosePending = TRUE;
        if (m_pGuiStopFlag)
            *m_pGuiStopFlag = 1;
        return;
    }
    TXBATCH::CTxBatch* batch = Batch();
    if (app.m_dwBatchMode) {
        // Only a batch that reached its end (or EXIT) is complete; one that never started
        // keeps "not run" and one halted at a stopped run keeps "stopped".
        const bool programStopped = batch && BatchRun()->ProgramStopped();
        if (m_bClosePending || app.m_bQuitRequested)
            app.m_nRunResult = kRunResultStopped;
        else if (batch && batch->Finished())
            app.m_nRunResult = programStopped ? kRunResultStopped : kRunResultCompleted;
        app.m_bBatchCommandFailed = batch && batch->AnyCommandFailed();
        // the stock as the batch left it, also after a program stop (its message says so)
        if (app.m_nRunResult == kRunResultCompleted || (programStopped && batch->Finished()))
            WriteConvertStl(app.m_strConvertStl);
    }
    if (!app.m_dwBatchMode && QuerySaveAll() == IDCANCEL)
        return; // the user keeps the window to save the changed data
    if (batch)
        TXBATCH::BatchRemoveTempFiles(batch->State(), app.m_nRunNo);
    if (!app.m_dwBatchMode) {
        SaveBarStates();
        SaveViewPlacements();
        TxSaveMenuButtonChoices(TxLayoutStore(), BarStateProfile(), m_nMenuButtonState);
        CUdefPointFile(app.m_szUserDataDir).Save();
        TellCommandGroups(&CFrameCommandGroup::MachineLeaving);
        // the project file is written back on the way out; the last state names it
        if (!(app.m_dwEnvFlags & kEnvNoProjectUpdate)) {
            const std::wstring saved = SaveProjectBothFormats();
            if (!saved.empty())
                app.SetProjectPath(saved);
        }
        SaveLastState();
    }
    guiVmAllUnload(); // the machine models go before the window
    ChangeBusyFlags(0, 0x80000000 | kBusyClosing);
    DestroyWindow();
}

// The cut stock of a completed batch as STL, when the command line asks for it; a failure
// is the engine's message and is said on stderr.
void CMainFrame::WriteConvertStl(const std::wstring& path)
{
    if (path.empty())
        return;
    CTxFilePath file; // its folder is made as every batch writer makes its own
    file.CreateFolder(path.c_str());
    if (guiFileSaveWrkToStl(0, path.c_str()) < 0)
        std::fprintf(stderr, "txshell: the STL of work 0 was not written: %s\n", platToUtf8(path).c_str());
}

// ---- watchdog -------------------------------------------------------------------------

void CMainFrame::StartWatchdog() { SetTimer(kTimerWatchdog, kWatchdogPeriodMs); }

void CMainFrame::OnWatchdogTick()
{
    // Quiet means: no job, no worker, no countdown, nothing queued. A batch that waits
    // for an answer nobody gives would otherwise run forever.
    const int64_t now = platClock().NowMs();
    const bool quiet = !m_pCurrentJob && AfxLiveThreadCount() == 0 && !m_bProgressShown &&
                       platPendingMessageCount(m_hWnd) == 0 && !(BatchRun() && BatchRun()->WaitsForUser());
    if (!quiet) {
        m_lastActivityMs = now;
        return;
    }
    if (now - m_lastActivityMs < kWatchdogQuietMs)
        return;
    std::fprintf(stderr, "txshell: the batch stood still for %lld s and is closed\n",
                 static_cast<long long>(kWatchdogQuietMs / 1000));
    App().m_bQuitRequested = true;
    PostMessage(WM_CLOSE);
}

std::span<const TxMsgMapEntry> CMainFrame::CoreCommands()
{
    using F = CMainFrame;
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnWmCreate<&F::OnCreate>(),
        msgmap::OnWmClose<&F::OnClose>(),
        msgmap::OnWmTimer<&F::OnTimer>(),
        msgmap::OnMessage<&F::OnEngineRunEnd>(WM_ENGINE_RUN_END),
        msgmap::OnMessage<&F::OnEngineStatus>(WM_ENGINE_STATUS),
        msgmap::OnMessage<&F::OnEngineProgress>(WM_ENGINE_PROGRESS),
        msgmap::OnMessage<&F::OnThreadFinished>(UM_THREAD_FINISHED),
        msgmap::OnMessage<&F::OnThreadBusy>(UM_THREAD_BUSY),
        msgmap::OnMessage<&F::OnThreadProgress>(UM_THREAD_PROGRESS),
        msgmap::OnMessage<&F::OnRedrawForRun>(UM_REDRAW_FOR_RUN),
        msgmap::OnMessage<&F::OnSize>(WM_SIZE),
        msgmap::OnMessage<&F::OnMacroHideSingle>(UM_MACRO_HIDE_SINGLE),
        // the views' picks and closing
        msgmap::OnMessage<&F::OnViewPicked>(UM_VIEW_PICKED),
        msgmap::OnMessage<&F::OnCloseView>(UM_CLOSE_VIEW),
        msgmap::OnCommand<&F::OnRunOneBlock>(ID_RUN_ONE_BLOCK),
        msgmap::OnCommand<&F::OnRunContinuous>(ID_RUN_CONTINUOUS),
        msgmap::OnCommand<&F::OnRunStop>(ID_RUN_STOP),
        msgmap::OnCommand<&F::OnRunReset>(ID_RUN_RESET),
        msgmap::OnUpdate<&F::OnUpdateRunOneBlock>(ID_RUN_ONE_BLOCK),
        msgmap::OnUpdate<&F::OnUpdateRunContinuous>(ID_RUN_CONTINUOUS),
        msgmap::OnUpdate<&F::OnUpdateRunStop>(ID_RUN_STOP),
        msgmap::OnUpdate<&F::OnUpdateRunReset>(ID_RUN_RESET),
    };
    return kCommands;
}

TxDockList listDockOf(CTxDockablePane& pane, CTxListCtrlEx& list, std::vector<std::pair<UINT, std::wstring>> buttons)
{
    TxDockList dock;
    dock.title = [&pane] { return pane.GetWindowText(); };
    dock.list = &list;
    dock.pane = &pane;
    dock.shown = [&pane] { return pane.IsVisible() != FALSE; };
    dock.closed = [&pane] { pane.ShowPane(FALSE); };
    dock.buttons = std::move(buttons);
    dock.target = &pane;
    return dock;
}
