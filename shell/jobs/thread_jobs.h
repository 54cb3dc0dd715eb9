// Background jobs: one engine call on a worker thread while the GUI thread keeps pumping
// messages. The work object (CTxThreadProc) runs on the worker and posts UM_THREAD_FINISHED
// when done; the action (CTxBaseThreadAction and its kinds) owns it on the GUI thread,
// holds the main frame's busy bits while it runs and tells its owner window when it
// begins and ends. No worker is ever terminated: a job stops when the engine call returns.
#pragma once
#include <memory>

#include "frame_wnd.h"
#include "tx_progress.h"

class CTxThreadProc : public TxDynamic<CTxThreadProc, CObject, "CTxThreadProc"> {
public:
    // The notify window starts as the main window.
    CTxThreadProc();

    virtual void Init();
    // The one engine call; the base does nothing.
    virtual void Run() {}
    // Stores the flag and tells the notify window that the job is done.
    virtual void Done(int flag);

    int m_nDone = 0;
    int m_nResult = -1;
    CWnd* m_pNotifyWnd = nullptr;
};

// Memory ran out: message -100 with what it ended as its detail, into the engine's message
// list (so into the log, onto stderr and into the batch's error count).
void txReportOutOfMemory(const wchar_t* what);

// The worker's controlling function: Init, Run, Done(1).
UINT TxThreadEntry(void* proc);

class CTxBaseThreadAction : public CTxProgressJob {
public:
    CTxBaseThreadAction(CWnd* owner, BOOL notify, int busyWParam, UINT statusTextId);
    ~CTxBaseThreadAction() override;
    CTxBaseThreadAction(const CTxBaseThreadAction&) = delete;
    CTxBaseThreadAction& operator=(const CTxBaseThreadAction&) = delete;

    // Starts the worker; FALSE without a work object or when no thread could be started.
    BOOL Start() override;
    // After the job: ends the owner's busy display; TRUE when a work object exists.
    BOOL End() override;
    // Decides the follow-up when the worker is done: 2 runs the job again, 3 and 4 ended
    // with engine messages to review, other values end it plainly.
    virtual int Finish();
    virtual void ActivateTarget() {}
    virtual void CloseTarget() {}
    virtual BOOL Prepare() { return FALSE; }
    virtual void AttachProc() {}

    // Makes the work object of the given run-time class (replacing any earlier one).
    BOOL CreateProc(const CRuntimeClass* procClass);
    CTxThreadProc* Proc() const { return m_pProc.get(); }

    CWnd* m_pOwner;
    BOOL m_bNotify;
    int m_nBusyWParam; // 1: no percentage (running indicator), 0: percentage display
    UINT m_nStatusTextId;

protected:
    void SendBusy(LPARAM begin) const;

    std::unique_ptr<CTxThreadProc> m_pProc;
};

// A job of the main frame: holds busy bits of the frame's busy word while it runs.
class CTxThreadAction : public CTxBaseThreadAction {
public:
    CTxThreadAction(CWnd* owner, DWORD busyFlags, BOOL notify = FALSE, int busyWParam = 1, UINT statusTextId = 0);
    ~CTxThreadAction() override;

    BOOL Start() override;
    BOOL End() override;
    void AttachProc() override;

    DWORD m_dwBusyFlags;
};

// A job of a dialog (run under the progress dialog): its owner gets the status text and
// the finished message.
class CTxStdThreadAction : public CTxBaseThreadAction {
public:
    using CTxBaseThreadAction::CTxBaseThreadAction;

    BOOL Start() override;
    void AttachProc() override;
};
