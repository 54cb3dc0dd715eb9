// The program's dialog base: modeless creation and the caption's help button, which asks the
// application for the dialog's help topic.
#include "tx_dialog.h"

#include "win_app.h"

BOOL CTxDialog::Create(UINT templateId, CWnd* parent) { return CreateModeless(templateId, parent); }

BOOL CTxDialog::Create(const wchar_t* templateName, CWnd* parent) { return CreateModeless(templateName, parent); }

LRESULT CTxDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSCOMMAND && wParam == SC_CONTEXTHELP) {
        if (CWinApp* app = AfxGetApp())
            app->HtmlHelp(HelpContext(), HH_HELP_CONTEXT);
        return 1;
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}
