// The wait dialog of a background job: it starts the job on opening, shows its status and
// progress, and closes when the job reports it has finished.
#include "tx_progress.h"

#include "string_table.h"

// Runs a modal wait dialog around a background job that it owns. DoModal takes the job and sees
// that a window handle exists, OnInitDialog starts the job, and the job's messages then set the
// title and finally close the dialog with IDOK.
CTxProgress::CTxProgress(CWnd* parent) : TxDynamic(IDD_TX_PROGRESS, parent) {}

CTxProgress::~CTxProgress() = default;

const TxMessageMap* CTxProgress::GetThisMessageMap()
{
    return msgmap::Chain<CTxProgress, CTxDialog>({
        msgmap::OnMessage<&CTxProgress::OnThreadFinished>(UM_THREAD_FINISHED),
        msgmap::OnMessage<&CTxProgress::OnThreadAnswered>(UM_THREAD_BUSY),
        msgmap::OnMessage<&CTxProgress::OnThreadAnswered>(UM_THREAD_PROGRESS),
        msgmap::OnMessage<&CTxProgress::OnThreadStatus>(UM_THREAD_STATUS),
    });
}

INT_PTR CTxProgress::DoModal(CTxProgressJob* action)
{
    // Takes ownership of action; a job still held from an earlier run is deleted.
    m_pAction.reset(action);
    // the worker posts its end to the dialog's handle
    const bool ownHandle = !GetSafeHwnd() && CreateHandle();
    const INT_PTR result = CTxDialog::DoModal();
    // A handle that existed before the call is left in place.
    if (ownHandle)
        DestroyWindow();
    return result;
}

BOOL CTxProgress::StartAction()
{
    // A job that does not start is dropped at once, so a non-null m_pAction afterwards is one that
    // started.
    if (m_pAction && !m_pAction->Start())
        m_pAction.reset();
    return m_pAction != nullptr;
}

BOOL CTxProgress::OnInitDialog()
{
    CTxDialog::OnInitDialog();
    SetWindowText(L"");
    m_bOkShown = false;
    AfxLoadString(IDS_TX_CANCEL, m_strCancel);
    m_bCancelShown = m_bShowCancel != 0;
    if (!StartAction()) {
        // With no job to wait for, no finish message would come to close the dialog.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (m_bDeterminate)
        m_bar = {0, 100, 10, 0, false, m_nMarqueeMs};
    else
        m_bar = {m_bar.lower, m_bar.upper, m_bar.step, m_bar.position, true, m_nMarqueeMs};
    return TRUE;
}

void CTxProgress::OnCancel() { OnCancelRequest(); }

LRESULT CTxProgress::OnThreadFinished(WPARAM, LPARAM)
{
    if (m_pAction)
        m_pAction->End();
    EndDialog(IDOK);
    return 0;
}

LRESULT CTxProgress::OnThreadStatus(WPARAM stringId, LPARAM)
{
    std::wstring title;
    AfxLoadString(static_cast<UINT>(stringId), title);
    SetWindowText(title.c_str());
    return 0;
}
