// The menus behind the status bar's two click panes: the add-ins bound to each file kind
// and the optimisation and load options the next run uses.
#pragma once
#include <cstdint>

#include "app/frame_command_group.h"
#include "tx_edit.h"

class CStatusMenuCommands : public TxFrameCommandGroup<CStatusMenuCommands> {
public:
    using TxFrameCommandGroup::TxFrameCommandGroup;

    static std::span<const TxMsgMapEntry> Commands();
    // The click panes show the names of the options pages they lead to.
    void StatusBarMade() override;
    // The add-in pane's icon: add-ins available or not.
    void AddInsChanged() override;

private:
    // A click on a status-bar pane (wParam its indicator): the add-in pane's menu of the
    // libraries bound to each file kind, the run-option pane's menu of what the next run
    // optimises and analyses; the command chosen in it runs.
    LRESULT OnStatusBarClick(WPARAM pane, LPARAM);
    TxPopupMenu AddInMenu();
    TxPopupMenu RunOptionMenu();
    bool AddInsActive() const;
    // The run-option word: the optimisation outputs (bits 0x1F) and the load analysis (0x1000).
    void ReadRunOptions();

    uint32_t m_dwRunOptions = 0;
};
