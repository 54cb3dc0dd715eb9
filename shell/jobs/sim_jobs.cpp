// The frame's engine jobs: a run (one block or continuous), a reset and the two-phase project
// load, each on a worker thread while the window keeps answering.
#include "jobs/sim_jobs.h"

#include "gui_safemon.h"

#include <cstdio>
#include <utility>

#include "foundation/busy_flags.h"
#include "foundation/user_messages.h"
#include "foundation/shell_status.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_modelcomp.h"
#include "gui_work.h"
#include "jobs/job_host.h"
#include "jobs/job_strings.h"
#include "win_app.h"
#include "plat_text.h"

namespace {

// The run, reset and load jobs tell the frame object whether or not its window exists yet.
TxJobFrame* mainFrame() { return txJobFrame(false); }

bool inBatch()
{
    const TxJobApp* app = txJobApp();
    return app && app->InBatchMode();
}

// A run or reset that ended asks the frame to review the engine's messages.
constexpr int kFinishReviewMessages = 3;

} // namespace

void CTxThreadSimExecProc::Run()
{
    if (m_dwMode & kBusyContinuousRun)
        contexec();
    else
        blockexec();
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(UM_SIM_STEP_DONE, 0, 0);
}

BOOL CTxThreadSimExec::Start()
{
    if (!m_pProc)
        return FALSE;
    static_cast<CTxThreadSimExecProc&>(*m_pProc).m_dwMode = m_dwBusyFlags;
    return CTxThreadAction::Start();
}

BOOL CTxThreadSimExec::End()
{
    if (TxJobFrame* frame = mainFrame())
        frame->RefreshAfterRun();
    return CTxThreadAction::End();
}

int CTxThreadSimExec::Finish()
{
    SendBusy(0);
    return m_pProc ? kFinishReviewMessages : kShellFailed;
}

void CTxThreadSimResetProc::Run()
{
    treset_sw(m_nArg);
    if (m_bRestoreWorks)
        guiReBuildWJ();
}

CTxThreadSimReset::CTxThreadSimReset(CWnd* owner, DWORD busyFlags, BOOL fullReset)
    : CTxThreadAction(owner, busyFlags, TRUE, 1, IDS_JOB_RESET), m_bFullReset(fullReset)
{
}

BOOL CTxThreadSimReset::Start()
{
    if (!m_pProc)
        return FALSE;
    if (TxJobFrame* frame = mainFrame())
        frame->ClearForReset();
    auto& proc = static_cast<CTxThreadSimResetProc&>(*m_pProc);
    proc.m_nArg = m_bFullReset ? 1 : 0;
    proc.m_bRestoreWorks = txJobApp() && !inBatch();
    return CTxThreadAction::Start();
}

BOOL CTxThreadSimReset::End()
{
    if (TxJobFrame* frame = mainFrame()) {
        frame->RefreshAfterReset();
        // the reset checks the machine model again; what it found is shown as after a load
        if (txJobApp() && !inBatch())
            frame->ShowMachineModelCheck();
    }
    return CTxThreadAction::End();
}

int CTxThreadSimReset::Finish()
{
    SendBusy(0);
    return m_pProc ? kFinishReviewMessages : kShellFailed;
}

void CTxThreadLoadPrjProc::Run()
{
    if (m_nPhase == 1) {
        if (!m_strMachineFile.empty())
            m_nResult = guiFileOpenMch(m_strMachineFile.c_str());
        // The project's works, jigs and chucks arrive as records only: they are built
        // here, so that the job's first run cuts the project's stock.
        guiReBuildWJ();
    } else if (m_nPhase == 2) {
        treset_sw(0);
        m_nResult = 0;
    }
}

CTxThreadLoadPrj::CTxThreadLoadPrj(CWnd* owner, DWORD busyFlags, std::wstring path, bool applyMachine)
    : CTxThreadAction(owner, busyFlags, TRUE, 1, IDS_JOB_LOAD_PROJECT), m_strPath(std::move(path)),
      m_bApplyMachine(applyMachine)
{
}

BOOL CTxThreadLoadPrj::Start()
{
    if (!m_pProc)
        return FALSE;
    auto& proc = static_cast<CTxThreadLoadPrjProc&>(*m_pProc);
    proc.m_nPhase = m_nPhase;
    TxJobFrame* frame = mainFrame();
    if (m_nPhase == 1) {
        if (frame) {
            frame->ChangeViewFlags(0, 0x82000000);
            frame->ClearForReset();
            if (m_bApplyMachine)
                frame->SetPanesEnabled(FALSE); // on again once the project's machine is loaded
        }
        proc.m_strMachineFile = ReadProject();
        if (frame)
            frame->OfferStandardDensities();
    } else if (frame) {
        frame->ChangeViewFlags(0x82000000, 0);
    }
    return CTxThreadAction::Start();
}

std::wstring CTxThreadLoadPrj::ReadProject() const
{
    TxJobApp* app = txJobApp();
    if (!app)
        return {};
    app->OpenProjectOrDefault(m_strPath);
    if (!m_bApplyMachine)
        return {};
    guiSetParamFieldsAfterLoadPrj();
    return app->ProjectMachineFile();
}

int CTxThreadLoadPrj::Finish()
{
    SendBusy(0);
    if (!m_pProc)
        return kShellFailed;
    if (m_nPhase != 1)
        return 4;
    if (TxJobFrame* frame = mainFrame()) {
        frame->RefreshAfterMachineLoad();
        frame->ApplyLoadedProject(m_bApplyMachine ? 1 : 0);
    }
    m_nPhase = 2;
    return 2;
}

BOOL CTxThreadLoadPrj::End()
{
    TxJobFrame* frame = mainFrame();
    if (m_nPhase == 2 && frame) {
        frame->SetStartupStep((m_dwBusyFlags & kBusyStartupLoad) ? (m_strPath.empty() ? 1 : 2) : 0);
        frame->RefreshAfterReset();
    } else if (m_nPhase != 1 && frame) {
        frame->ChangeViewFlags(0x80000000, 0);
    }
    if (!CTxThreadAction::End())
        return FALSE;
    // a project opened later brings its views back; the start-up's waits for the window
    if (m_nPhase == 2 && frame && !(m_dwBusyFlags & kBusyStartupLoad))
        frame->RestoreViewCount(false);
    return TRUE;
}

// Busy bits of the analysis jobs: the frame's batch follow-up posts the next line for them.
constexpr DWORD kBusyModelComp = 0x80000080;
constexpr DWORD kBusyThickness = 0x80000010;

void CTxThreadModelCompProc::Run() { m_nResult = static_cast<int>(guiDoModelComp()); }

CTxThreadModelComp::CTxThreadModelComp(CWnd* owner, std::function<void(long result)> ended)
    : CTxThreadAction(owner, kBusyModelComp, TRUE, 1, IDS_JOB_MODEL_COMP), m_ended(std::move(ended))
{
}

BOOL CTxThreadModelComp::End()
{
    const long result = Proc() ? Proc()->m_nResult : -1;
    if (!m_ended)
        guiTermModelComp();
    const BOOL ended = CTxThreadAction::End();
    if (m_ended)
        m_ended(result);
    return ended;
}

void CTxThreadThickProc::Run()
{
    guiSetThickSetting(m_dThickness);
    m_nResult = static_cast<int>(guiDoThick(m_strPath.c_str()));
}

CTxThreadThick::CTxThreadThick(CWnd* owner, double thickness, std::wstring path, std::function<void(long result)> ended)
    : CTxThreadAction(owner, kBusyThickness, TRUE, 1, IDS_JOB_THICKNESS), m_dThickness(thickness),
      m_strPath(std::move(path)), m_ended(std::move(ended))
{
}

BOOL CTxThreadThick::End()
{
    const long result = Proc() ? Proc()->m_nResult : -1;
    const BOOL ended = CTxThreadAction::End();
    if (m_ended)
        m_ended(result);
    return ended;
}

BOOL CTxThreadThick::Start()
{
    if (!m_pProc)
        return FALSE;
    auto& proc = static_cast<CTxThreadThickProc&>(*m_pProc);
    proc.m_dThickness = m_dThickness;
    proc.m_strPath = m_strPath;
    return CTxThreadAction::Start();
}

void CTxThreadSafeMonitorProc::Run()
{
    guiSafeMon_Replay();
    m_nResult = 0;
}

CTxThreadSafeMonitor::CTxThreadSafeMonitor(CWnd* owner)
    : CTxThreadAction(owner, kBusySafeMonitorReplay, TRUE, 1, IDS_JOB_SAFE_MONITOR_REPLAY)
{
}
