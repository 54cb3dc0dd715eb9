// What the NC panes ask of the main window: its state words, the messages they post to
// it, and the refreshes and dialogs that belong to the window as a whole.
#pragma once
#include <string>

#include "ncpanes/tarvex.h"

// Window messages of the NC panes and their dialogs to the main window.
constexpr UINT WM_NC_SHOW_SOURCE_LINE = 11054; // wParam > 0: lParam the object flags
constexpr UINT WM_NC_EXEC_LINE_TO_CARET = 11056; // lParam: the channel
constexpr UINT WM_NC_FIND_DIALOG_GONE = 11057;   // wParam: (left << 16) | top
constexpr UINT WM_NC_FIND = 11058;               // lParam 1: find next, 0: the dialog closes
constexpr UINT WM_NC_MARK_FOUND = 11059;         // result: lines marked
constexpr UINT WM_OPEN_SETTINGS_PAGE = 11049;    // wParam: the page
constexpr UINT WM_NC_PRINT = 11055;              // lParam: the channel
constexpr UINT WM_NC_PREVIEW = 11060;            // lParam: the channel

class CNcPaneHost : public TxNcUiState {
public:
    // The main window, to which the panes post and the dialogs send.
    virtual HWND MainWindow() const = 0;
    virtual void ShowErrorList() = 0;
    // The programs of the channel were loaded or changed: the file list and the
    // program-number tree follow.
    virtual void ProgramsChanged(int channel) = 0;
    // The pane of the channel took the focus with this program tab current.
    virtual void SetCurrentProgram(int channel, int program) = 0;
    virtual void RedrawViews() = 0;
    virtual void OpenEditorSettings() = 0;
    virtual void OpenCodeList() = 0;
    virtual bool TranslateMainKey(WPARAM key, bool ctrl, bool shift) = 0;
    // A save dialog for an NC program of the channel: the chosen path, empty on cancel.
    virtual std::wstring AskSavePath(int channel) = 0;
    // The pane of the channel was made (its first showing): the window docks it.
    virtual void DockPane(int) {}
};
