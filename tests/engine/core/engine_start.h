// The engine started as tests and benchmarks run it: the Qor edition, a 3D-view host, and
// the given folder as its application-data folder (the engine keeps fixed file names there,
// so processes running side by side each want their own).
#pragma once
#include <string>

#include "core/engine_state.h"
#include "gui_engine.h"

// 0 once started, else the status of the step that failed. The edition is the Qor one
// unless another edition flag is named.
inline int startEngineIn(const std::wstring& dataFolder, bool singleWorker = false, int edition = kFlagQor)
{
    tagGUIPackParams params{};
    params.flags[edition] = 1;
    params.flags[kFlagSingleWorker] = singleWorker ? 1 : 0;
    if (const int rc = guiInitParamFields(params); rc != 0)
        return rc;
    guiSetAppDataPath(dataFolder.c_str());
    return guiInitDll(1);
}
