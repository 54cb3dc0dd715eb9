// The base of the program's dialogs: modeless creation that records the parent, and the
// caption's context-help button, which asks the application for the help topic of the
// dialog's help id.
#pragma once
#include "control_wnd.h"
#include "modal_host.h"

// The help file's command that shows the topic of a context id.
constexpr UINT HH_HELP_CONTEXT = 15;
// Where the dialogs' topics start among the help file's context ids.
constexpr UINT kTxDialogHelpBase = 0x20000;

class CTxDialog : public TxDynamic<CTxDialog, CDialogEx, "CTxDialog"> {
public:
    using TxDynamic::TxDynamic;

    BOOL Create(UINT templateId, CWnd* parent);
    BOOL Create(const wchar_t* templateName, CWnd* parent);

    // SC_CONTEXTHELP opens the dialog's topic and is taken; the rest goes on as usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The topic's context id: 0x20000 + the help id, 0 without a help id.
    UINT HelpContext() const { return m_nIDHelp ? kTxDialogHelpBase + m_nIDHelp : 0; }
};
