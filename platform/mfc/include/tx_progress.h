// The modal wait dialog of a background job: it starts the job when it opens, shows the
// job's status text as its title and a running or a percentage bar, and closes when the
// job is done. Esc and Cancel do not close it; a derived dialog may ask the job to stop.
#pragma once
#include <memory>

#include "thread_messages.h"
#include "tx_dialog.h"

constexpr UINT IDD_TX_PROGRESS = 799;
constexpr UINT IDC_TX_PROGRESS_BAR = 2210;
constexpr UINT IDS_TX_CANCEL = 2;

// What the dialog needs of a job: start it (its worker then posts UM_THREAD_FINISHED to
// the dialog) and end it on the GUI thread once the worker is done.
class CTxProgressJob {
public:
    virtual ~CTxProgressJob() = default;
    virtual BOOL Start() = 0;
    virtual BOOL End() = 0;
};

// The dialog's bar as the progress control keeps it.
struct TxProgressBar {
    int lower = 0, upper = 100, step = 10, position = 0;
    bool marquee = false;
    int marqueeMs = 0;
};

class CTxProgress : public TxDynamic<CTxProgress, CTxDialog, "CTxProgress"> {
public:
    explicit CTxProgress(CWnd* parent = nullptr);
    ~CTxProgress() override;

    // Owns action and runs the dialog with it; the dialog's result (IDOK when the job
    // ended, IDCANCEL when it could not start).
    INT_PTR DoModal(CTxProgressJob* action);
    // When the action does not start it is deleted; whether one remains.
    virtual BOOL StartAction();
    BOOL OnInitDialog() override;
    // Esc and Cancel ask OnCancelRequest and leave the dialog open.
    void OnCancel() override;
    // What a cancel request does; nothing here.
    virtual int OnCancelRequest() { return 1; }
    // Closes when the job is done, not when someone answers it.
    bool EndsByItself() const override { return true; }

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CTxProgressJob* Action() const { return m_pAction.get(); }
    const TxProgressBar& Bar() const { return m_bar; }
    bool OkShown() const { return m_bOkShown; }
    bool CancelShown() const { return m_bCancelShown; }
    const std::wstring& CancelText() const { return m_strCancel; }

    int m_bDeterminate = 0;
    int m_nMarqueeMs = 50;
    int m_bShowCancel = 0;

private:
    LRESULT OnThreadFinished(WPARAM, LPARAM);
    LRESULT OnThreadAnswered(WPARAM, LPARAM) { return 0; }
    LRESULT OnThreadStatus(WPARAM stringId, LPARAM);

    std::unique_ptr<CTxProgressJob> m_pAction;
    TxProgressBar m_bar;
    bool m_bOkShown = true, m_bCancelShown = true;
    std::wstring m_strCancel;
};
