// The tool commands: the tool setting dialog (also the program's tool-data start mode, which
// closes the window after it), the tool library, and the tool or attachment the user mounts
// by hand in a channel.
#pragma once
#include "app/frame_command_group.h"

class CToolCommands : public TxFrameCommandGroup<CToolCommands> {
public:
    using TxFrameCommandGroup::TxFrameCommandGroup;

    static std::span<const TxMsgMapEntry> Commands();

private:
    void OnToolSetting();
    LRESULT OnToolDataMode(WPARAM, LPARAM);
    void OnToolLibrary();
    LRESULT OnManualTool(WPARAM channel, LPARAM number);
    LRESULT OnManualAttachment(WPARAM channel, LPARAM number);
};
