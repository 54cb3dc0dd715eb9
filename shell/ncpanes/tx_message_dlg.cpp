// The message dialog's modal run.
#include "ncpanes/tx_message_dlg.h"

namespace {

// The category of a message after which the program cannot go on.
constexpr int32_t kCategoryStopsProgram = 127;

} // namespace

CTxMessageDlg::CTxMessageDlg() : TxDynamic<CTxMessageDlg, CDialogEx, "CTxMessageDlg">(IDD_TX_MESSAGE) {}

INT_PTR CTxMessageDlg::ShowMessage(BOOL allowCancel, const tagMessage* message)
{
    if (!message)
        return kContinue;
    m_pCurrent = message;
    m_bAllowCancel = allowCancel;
    return DoModal();
}

INT_PTR CTxMessageDlg::DefaultResult() const
{
    return m_pCurrent && m_pCurrent->category == kCategoryStopsProgram ? kEndProgram : kContinue;
}
