// CTxMessageDlg: the modal dialog that shows one engine message and asks how to go on.
// For now it is the dialog's frame only: its template id, the message it shows and the
// answers it ends with; the back-end (a responder in tests, the policy in batch runs)
// plays the user.
#pragma once
#include <vector>

#include "gui_types.h"
#include "mfc/tx_dialog.h"

constexpr UINT IDD_TX_MESSAGE = 570;

class CTxMessageDlg : public TxDynamic<CTxMessageDlg, CTxDialog, "CTxMessageDlg"> {
public:
    // How the user closes the dialog.
    static constexpr INT_PTR kContinue = 1;
    static constexpr INT_PTR kCancel = 2;
    static constexpr INT_PTR kEndProgram = 3;

    CTxMessageDlg();

    // Shows one message; cancel is offered when allowCancel is set (after a run). Without
    // a message, kContinue at once and no dialog.
    INT_PTR ShowMessage(BOOL allowCancel, const tagMessage* message);

    // Shows the engine's pending errors, taking them from its queue. Without any, kContinue
    // at once and no dialog.
    INT_PTR ShowErrors(BOOL allowCancel);

    const tagMessage* GetShownMessage() const { return m_pCurrent; }
    const std::vector<const tagMessage*>& GetMessages() const { return m_messages; }
    BOOL AllowsCancel() const { return m_bAllowCancel; }
    // Closing without a choice ends the program for a message that stops it, else goes on.
    INT_PTR DefaultResult() const override;

private:
    // Notes what a shown message means for the dialog's buttons.
    void TakeIn(const tagMessage& message);

    const tagMessage* m_pCurrent = nullptr;
    std::vector<const tagMessage*> m_messages;
    BOOL m_bAllowCancel = FALSE;
    bool m_bStop = false;
};
