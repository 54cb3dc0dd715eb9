// Engine start shared by the engine benchmarks: batch start-up flags and the system's
// temporary folder as the data folder.
#pragma once
#include <string>

#include "core/engine_state.h"
#include "gui_engine.h"
#include "plat_files.h"

inline void benchStartEngine()
{
    tagGUIPackParams params{};
    params.flags[kFlagQor] = 1;
    guiInitParamFields(params);
    std::wstring folder;
    platTempFolder(&folder);
    guiSetAppDataPath(folder.c_str());
    guiInitDll(1);
}
