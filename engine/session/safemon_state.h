// The safe monitor's state, shared by its control, its records and its replay.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gui_safemon.h"
#include "session/safemon_store.h"

struct SafeMonState {
    long mode = 0;
    long blockCount = 0;
    bool initialised = false;
    std::wstring folder;      // the project's folder joined with the project's name
    std::wstring projectName;
    std::wstring ncName;      // the NC folder's name of the current recording
    std::wstring ncFolder;
    std::vector<std::wstring> ncCopyNames;
    std::vector<std::wstring> ncCopySources; // the program file each copy was taken from
    int32_t fileCounter = 0;
    int32_t lastSnapshot = 0;
    bool armed = false;
    bool stop = false;
    bool force = false;
    int32_t eventCount = 0;
    int32_t windowCount = 0;
    int32_t targetIbn = -1;
    int32_t interval = 0;
    int32_t capturedCode = 0;
    std::wstring capturedBlock;
    std::wstring capturedMessage;
    long blocksSetting = 1000;
    int32_t messageSerialBefore = 0;
    CheckpointStore store;
    // the record list
    safemoninfo* head = nullptr;
    safemoninfo* current = nullptr;
    long errorCount = 0;
    bool changed = false;
    std::wstring filePath; // the ".safemon" file read and written
    // replay
    int32_t replayFrom = 0;
    int32_t replayTo = 0;
    std::wstring replayBFile;
    std::vector<std::wstring> replayPaths;
    std::vector<std::wstring> programPaths;
    bool restored = false;
    bool replaying = false;
};

SafeMonState& smon();
