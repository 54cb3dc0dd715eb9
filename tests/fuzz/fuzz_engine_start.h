// The engine for a fuzz target that runs programs: started once per process, cutting off,
// with the machine definition its inputs are written for, and a data folder of its own (the
// motion-record files of the programs go there, not into the folder the fuzzer runs in).
#pragma once
#include <cstdlib>
#include <string>

#include "gui_engine.h"
#include "gui_files.h"
#include "support/scratch_folder.h"

// Starts the engine and reads the definition (a path) on the first call; aborts on failure,
// since every input would then test nothing.
inline void fuzzStartEngineOnce(const std::string& machineDefinition)
{
    static bool started = false;
    if (started)
        return;
    started = true;
    static const TempFolder dataFolder("fuzz-engine-");
    if (dataFolder.folder().empty())
        std::abort();
    guiSetAppDataPath(dataFolder.folder().c_str());
    tagGUIPackParams params{};
    params.flags[kFlagQor] = 1;
    if (guiInitParamFields(params) != 0 || guiInitDll(1) != 0)
        std::abort();
    if (guiFileOpenMch(std::wstring(machineDefinition.begin(), machineDefinition.end()).c_str()) != 0)
        std::abort();
}
