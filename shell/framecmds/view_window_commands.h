// The views' window commands: a new view, the standard layout of the views open, shading in
// every view and the window list.
#pragma once
#include "app/frame_command_group.h"

class CViewWindowCommands : public TxFrameCommandGroup<CViewWindowCommands> {
public:
    using TxFrameCommandGroup::TxFrameCommandGroup;

    static std::span<const TxMsgMapEntry> Commands();

private:
    void OnFileNewView();
    void OnUpdateFileNewView(CCmdUI* cmdUI);
    // Nothing happens without a view.
    void OnTileViews();
    void OnWindowManager();
    void OnUpdateWindowManager(CCmdUI* cmdUI);
    // Shading on (32882) or off (32883).
    void OnShadeViews(UINT id);
    void OnUpdateShadeViews(CCmdUI* cmdUI);
};
