// Background jobs: one engine call on a worker thread, posting UM_THREAD_FINISHED when done,
// while the GUI thread keeps pumping messages.
#include "jobs/thread_jobs.h"

#include <chrono>
#include <cstdio>
#include <new>
#include <thread>

#include "engine_status_codes.h"
#include "foundation/shell_status.h"
#include "foundation/user_messages.h"
#include "gui_batch.h"
#include "gui_messages.h"
#include "jobs/job_host.h"
#include "jobs/job_strings.h"
#include "win_app.h"
#include "win_thread.h"

namespace {

// "A memory allocation failed." (kEngNoMemory) is said by the program itself: the function word
// of the batch runner.
constexpr long kMemoryMessageFunction = 108;

} // namespace

void txReportOutOfMemory(const wchar_t* what)
{
    try {
        guiBatchSetDetailString(what);
        guiSetMessage(kEngNoMemory, 0, kMemoryMessageFunction, 0, 1, nullptr);
    } catch (const std::bad_alloc&) {
        std::fputs("txshell: error -100: not enough memory\n", stderr);
    }
}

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
    if (TxJobFrame* frame = txJobFrame())
        frame->ChangeBusyFlags(m_dwBusyFlags, 0);
}

BOOL CTxThreadAction::Start()
{
    if (!m_pProc)
        return FALSE;
    if (TxJobFrame* frame = txJobFrame()) {
        frame->ChangeBusyFlags(0, m_dwBusyFlags);
        if (m_bNotify)
            frame->SetJobStatusText(m_nStatusTextId ? TxJobString(m_nStatusTextId) : std::wstring());
    }
    return CTxBaseThreadAction::Start();
}

BOOL CTxThreadAction::End()
{
    if (TxJobFrame* frame = txJobFrame())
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
