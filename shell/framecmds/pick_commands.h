// The pick commands: the point pick, what the pick tools pick, the pick-list modes that
// collect picks into the pick pane and taking them, and the standard point and relative
// origin the picks are shown against.
#pragma once
#include "app/frame_command_group.h"

class CPickCommands : public TxFrameCommandGroup<CPickCommands> {
public:
    using TxFrameCommandGroup::TxFrameCommandGroup;

    static std::span<const TxMsgMapEntry> Commands();

private:
    void OnPickPoint();
    // Attribute 0, 1 or 2 (33005, 33003, 33004).
    void OnPickAttr(UINT id);
    void OnUpdatePickAttr(CCmdUI* cmdUI);
    void OnPickListMode(UINT id);
    void OnUpdatePickListMode(CCmdUI* cmdUI);
    // The detail of every pick into the pick pane; picking ends.
    void OnTakePicks();
    void OnUpdateTakePicks(CCmdUI* cmdUI);
    // The standard point's dialog; on OK the engine and the pick pane take the point.
    void OnSetStandardPoint();
    // On OK the pick pane reads the picks again.
    void OnRelativeCoord();
    // The point pick ticked while it is on; the standard point and the relative origin.
    void OnUpdatePickTool(CCmdUI* cmdUI);
    // Not busy beyond one block and the views not frozen by the bits.
    bool PickCommandsFree(DWORD refusingViewBits) const;
};
