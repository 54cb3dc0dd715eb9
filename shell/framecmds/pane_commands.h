// The pane, view-layout and toolbar commands of the View menu and the toolbars' menu buttons.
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
    void OnUpdateLayoutCommand(CCmdUI* cmdUI);
    // Every view closed; offered while a view is open.
    void OnCloseAllViews();
    void OnUpdateCloseAllViews(CCmdUI* cmdUI);
    void OnDeleteToolPath();
    void OnUpdateDeleteToolPath(CCmdUI* cmdUI);
    // The panes shown and hidden as a new installation has them.
    void OnDefaultPaneLayout();
    // Every docked pane shown goes into auto-hide on its side of the window.
    void OnAutoHidePanes();
    void OnToolBarSet(UINT id);
    // The tool-path display bits of every view that does not show the machine model.
    void OnViewsToolPathMode(UINT id);
    void OnFitAllViews();
    void OnUpdateFitAllViews(CCmdUI* cmdUI);
};
