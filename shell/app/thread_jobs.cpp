// Background jobs: one engine call on a worker thread, posting UM_THREAD_FINISHED when done,
// while the GUI thread keeps pumping messages.
#include "app/thread_jobs.h"

#include <chrono>
#include <new>
#include <thread>

#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "app/app_strings.h"
#include "foundation/user_messages.h"
#include "win_app.h"
#include "win_thread.h"

namespace {

// The main frame when the program has one (jobs also run in tests without it).
CMainFrame* mainFrame()
{
    CWnd* main = AfxGetMainWnd();
    return main && main->GetSafeHwnd() ? DynamicDownCast<CMainFrame>(main) : nullptr;
}

} // namespace

CTxThreadProc::CTxThreadProc() : m_pNotifyWnd(AfxGetMainWnd()) {}

void CTxThreadProc::Init()
{
    m_nDone = 0;
    m_nResult = -1;
}

void CTxThreadProc::Done(int flag)
{
    m_nDone = flag;
    if (!m_pNotifyWnd)
        return;
    // A job that ran out of memory may leave no room for the message at first; what the job
    // held is freed by now, so the post is tried again rather than leave the frame waiting.
    constexpr int kPostAttempts = 250;
    constexpr auto kPostRetryWait = std::chrono::milliseconds(20);
    for (int attempt = 0; attempt < kPostAttempts; ++attempt) {
        if (m_pNotifyWnd->PostMessage(UM_THREAD_FINISHED, 0, 0) || !::IsWindow(m_pNotifyWnd->m_hWnd))
            return;
        std::this_thread::sleep_for(kPostRetryWait);
    }
}

UINT TxThreadEntry(void* param)
{
    auto* proc = static_cast<CTxThreadProc*>(param);
    // memory running out inside a job (a stock build, a cut, the tool path) ends that job
    // with its message; the frame goes on as after any failed job. The handler may not
    // allocate: an exception leaving the thread ends the program.
    try {
        proc->Init();
        proc->Run();
    } catch (const std::bad_alloc&) {
        proc->m_nResult = -1;
        txReportOutOfMemory(L"the job was stopped");
    }
    proc->Done(1);
    return 0;
}

CTxBaseThreadAction::CTxBaseThreadAction(CWnd* owner, BOOL notify, int busyWParam, UINT statusTextId)
    : m_pOwner(owner), m_bNotify(notify), m_nBusyWParam(busyWParam), m_nStatusTextId(statusTextId)
{
}

CTxBaseThreadAction::~CTxBaseThreadAction() = default;

void CTxBaseThreadAction::SendBusy(LPARAM begin) const
{
    if (m_bNotify && m_pOwner)
        m_pOwner->SendMessage(UM_THREAD_BUSY, static_cast<WPARAM>(m_nBusyWParam), begin);
}

BOOL CTxBaseThreadAction::Start()
{
    if (!m_pProc)
        return FALSE;
    SendBusy(1);
    return AfxBeginThread(TxThreadEntry, m_pProc.get()) != nullptr;
}

BOOL CTxBaseThreadAction::End()
{
    SendBusy(0);
    return m_pProc != nullptr;
}

int CTxBaseThreadAction::Finish()
{
    SendBusy(0);
    return m_pProc ? 0 : kShellFailed;
}

BOOL CTxBaseThreadAction::CreateProc(const CRuntimeClass* procClass)
{
    m_pProc.reset();
    CObject* object = procClass ? procClass->CreateObject() : nullptr;
    CTxThreadProc* proc = DynamicDownCast<CTxThreadProc>(object);
    if (!proc) {
        delete object;
        return FALSE;
    }
    m_pProc.reset(proc);
    AttachProc();
    return TRUE;
}

CTxThreadAction::CTxThreadAction(CWnd* owner, DWORD busyFlags, BOOL notify, int busyWParam, UINT statusTextId)
    : CTxBaseThreadAction(owner, notify, busyWParam, statusTextId), m_dwBusyFlags(busyFlags)
{
}

CTxThreadAction::~CTxThreadAction()
{
    if (CMainFrame* frame = mainFrame())
        frame->ChangeBusyFlags(m_dwBusyFlags, 0);
}

BOOL CTxThreadAction::Start()
{
    if (!m_pProc)
        return FALSE;
    CMainFrame* frame = mainFrame();
    if (frame) {
        frame->ChangeBusyFlags(0, m_dwBusyFlags);
        if (m_bNotify)
            frame->m_strStatusString = m_nStatusTextId ? TxshellString(m_nStatusTextId) : std::wstring();
    }
    return CTxBaseThreadAction::Start();
}

BOOL CTxThreadAction::End()
{
    if (CMainFrame* frame = mainFrame())
        frame->ChangeBusyFlags(m_dwBusyFlags, 0);
    return CTxBaseThreadAction::End();
}

void CTxThreadAction::AttachProc()
{
    if (CWnd* main = AfxGetMainWnd())
        m_pProc->m_pNotifyWnd = main;
}

BOOL CTxStdThreadAction::Start()
{
    if (!m_pProc)
        return FALSE;
    if (m_bNotify && m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->SendMessage(UM_THREAD_STATUS, m_nStatusTextId, 0);
    return CTxBaseThreadAction::Start();
}

void CTxStdThreadAction::AttachProc()
{
    if (m_pOwner)
        m_pProc->m_pNotifyWnd = m_pOwner;
}
