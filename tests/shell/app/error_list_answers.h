// The engine's error lists a test's user is shown, each answered with OK and kept as text:
// every message's text and detail, one message a line.
#pragma once
#include <string>

#include "modal_host.h"
#include "ncpanes/tx_message_dlg.h"

inline void keepErrorLists(HeadlessBackend& boxes, std::wstring& texts, int* lists = nullptr)
{
    boxes.AddResponder(
        IDD_TX_MESSAGE,
        [&texts, lists](CDialogEx& dialog) {
            if (lists)
                ++*lists;
            for (const tagMessage* message : dynamic_cast<CTxMessageDlg&>(dialog).GetMessages())
                texts += std::wstring(message->text) + L" " + message->detail + L"\n";
            return IDOK;
        },
        TxResponderLife::Standing);
}
