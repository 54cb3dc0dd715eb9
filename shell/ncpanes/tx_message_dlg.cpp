// The message dialog's modal run.
#include "ncpanes/tx_message_dlg.h"

#include "gui_messages.h"

namespace {

// The category of a message after which the program cannot go on.
constexpr int32_t kCategoryStopsProgram = 127;
// A message that offers no cancel.
constexpr int32_t kCategoryNoCancel = 0;
// A simulation error: the engine is told that the user has seen one.
constexpr int32_t kCategorySimulation = 1;

} // namespace

CTxMessageDlg::CTxMessageDlg() : TxDynamic<CTxMessageDlg, CTxDialog, "CTxMessageDlg">(IDD_TX_MESSAGE) {}

INT_PTR CTxMessageDlg::ShowMessage(BOOL allowCancel, const tagMessage* message)
{
    if (!message)
        return kContinue;
    m_bAllowCancel = allowCancel;
    m_messages.assign(1, message);
    TakeIn(*message);
    m_pCurrent = message;
    return DoModal();
}

INT_PTR CTxMessageDlg::ShowErrors(BOOL allowCancel)
{
    const long count = guiGetErrorCount();
    if (count <= 0)
        return kContinue;
    m_bAllowCancel = allowCancel;
    m_messages.clear();
    bool simulationError = false;
    for (long i = 0; i < count; ++i) {
        const tagMessage* message = guiGetError();
        if (!message)
            break; // the engine delivered fewer than it counted
        m_messages.push_back(message);
        TakeIn(*message);
        simulationError = simulationError || message->category == kCategorySimulation;
    }
    if (simulationError)
        guiSetSimErrorDetected(1);
    if (m_messages.empty())
        return kContinue;
    m_pCurrent = m_messages.front();
    return DoModal();
}

void CTxMessageDlg::TakeIn(const tagMessage& message)
{
    if (message.category == kCategoryStopsProgram)
        m_bStop = true;
    if (message.category == kCategoryNoCancel)
        m_bAllowCancel = FALSE;
}

INT_PTR CTxMessageDlg::DefaultResult() const
{
    return m_bStop ? kEndProgram : kContinue;
}
