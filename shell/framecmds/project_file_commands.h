// The File menu's project commands, open and save as, the rule that offers the File menu's
// loads and saves, and leaving the program.
#pragma once
#include "app/frame_command_group.h"

class CProjectFileCommands : public TxFrameCommandGroup<CProjectFileCommands> {
public:
    using TxFrameCommandGroup::TxFrameCommandGroup;

    static std::span<const TxMsgMapEntry> Commands();

private:
    void OnFileOpenProject();
    // A project saved in the current form becomes the open one; one in the old form is a
    // copy.
    void OnFileSaveProjectAs();
    // Free of runs and jobs.
    void OnUpdateFileCommand(CCmdUI* cmdUI);
    void OnAppExit();
};
