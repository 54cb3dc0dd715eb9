// The check of the watched files: a file another program changed since it was loaded is
// offered for loading again.
#pragma once
#include "app/frame_command_group.h"

class CWatchedFileCommands : public TxFrameCommandGroup<CWatchedFileCommands> {
public:
    using TxFrameCommandGroup::TxFrameCommandGroup;

    static std::span<const TxMsgMapEntry> Commands();

private:
    // Each changed file asked about in kind order; the project's reload takes every other
    // file with it.
    LRESULT OnCheckWatchedFiles(WPARAM, LPARAM);
    // Asks whether the changed file of the kind is to be loaded again and does so; true
    // when the user chose to.
    bool QueryReloadChangedFile(int kind);
};
