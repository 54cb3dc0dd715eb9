// CTxMessageDlg: the modal dialog that shows one engine message and asks how to go on.
// For now it is the dialog's frame only: its template id, the message it shows and the
// answers it ends with; the back-end (a responder in tests, the policy in batch runs)
// plays the user.
#pragma once
#include "gui_types.h"
#include "mfc/modal_host.h"

constexpr UINT IDD_TX_MESSAGE = 570;

class CTxMessageDlg : public TxDynamic<CTxMessageDlg, CDialogEx, "CTxMessageDlg"> {
public:
    // How the user closes the dialog.
    static constexpr INT_PTR kContinue = 1;
    static constexpr INT_PTR kCancel = 2;
    static constexpr INT_PTR kEndProgram = 3;

    CTxMessageDlg();

    // Shows one message; cancel is offered when allowCancel is set (after a run). Without
    // a message, kContinue at once and no dialog.
    INT_PTR ShowMessage(BOOL allowCancel, const tagMessage* message);

    const tagMessage* GetShownMessage() const { return m_pCurrent; }
    BOOL AllowsCancel() const { return m_bAllowCancel; }
    // Closing without a choice ends the program for a message that stops it, else goes on.
    INT_PTR DefaultResult() const override;

private:
    const tagMessage* m_pCurrent = nullptr;
    BOOL m_bAllowCancel = FALSE;
};
