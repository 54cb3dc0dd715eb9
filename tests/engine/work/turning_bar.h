// The turning tests' stock: work 0 as a bar of diameter 60 and length 100 set at Z -150,
// built on the turn-centre stock of a turning engine.
#pragma once
#include <string>

#include "core/engine_state.h"
#include "gui_engine.h"
#include "work/work_build.h"
#include "work/work_units.h"

constexpr txpos kTurningBarSetting{0, 0, -150};

// Sets work 0 to the bar and builds it; 0, or the first failure.
inline long buildTurningBar()
{
    tagWrkJigInterface work{};
    work.id = 0;
    wrkDefaultWorkParam(&work);
    work.shape = kShapeCylinder;
    work.dims[1] = 60;
    work.dims[5] = 100;
    work.pos = kTurningBarSetting;
    if (const long r = wrkSetWorkParam(0, &work))
        return r;
    return wrkBuildWorks(0, 0);
}

// Starts the engine in the turning edition with its application data in the folder; the
// start-up's status.
inline long startTurningEngine(const std::wstring& folder)
{
    tagGUIPackParams params{};
    params.flags[kFlagDravik] = 1;
    if (const long r = guiInitParamFields(params))
        return r;
    guiSetAppDataPath(folder.c_str());
    return guiInitDll(1);
}
