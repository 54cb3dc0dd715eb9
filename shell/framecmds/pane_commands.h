// The pane and view-layout commands of the View menu and the toolbars' menu buttons.
#pragma once
#include "app/frame_command_group.h"

class CPaneCommands : public TxFrameCommandGroup<CPaneCommands> {
public:
    using TxFrameCommandGroup::TxFrameCommandGroup;

    static std::span<const TxMsgMapEntry> Commands();

private:
    // A pane command shows its pane and becomes what the panes button repeats; a layout
    // command arranges the views and becomes what the layouts button repeats.
    void OnPaneCommand(UINT id);
    void OnUpdatePaneCommand(CCmdUI* cmdUI);
    void OnPanesButton();
    void OnLayoutCommand(UINT id);
    void OnLayoutButton();
    // Every view closed, the tool path deleted, every view fitted.
    void OnCloseAllViews();
    void OnDeleteToolPath();
    void OnFitAllViews();
    // The layouts and the commands on every view: offered while nothing holds the views.
    void OnUpdateViewsCommand(CCmdUI* cmdUI);
    // The panes shown and hidden as a new installation has them.
    void OnDefaultPaneLayout();
    // Every docked pane shown goes into auto-hide on its side of the window.
    void OnAutoHidePanes();
    // The tool-path display bits of every view that does not show the machine model.
    void OnViewsToolPathMode(UINT id);
};
