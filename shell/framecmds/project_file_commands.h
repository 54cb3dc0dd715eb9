// The File menu's project commands, open and save as, the rule that offers the File menu's
// loads and saves, and leaving the program.
#pragma once
#include <string>
#include <utility>
#include <vector>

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
    void ProjectLoaded() override;

    // The stock files the works hold that a project load would replace by the project's
    // stocks (the project reopens no work files): work and path.
    static std::vector<std::pair<long, std::wstring>> StockFilesAProjectLoadDrops();
    std::vector<std::pair<long, std::wstring>> m_stocksAfterLoad;
};
