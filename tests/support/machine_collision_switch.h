// The simulation switch of the machine model's collision check, set as the option pages and
// a machine-model load from the frame or a batch set it (a model checks nothing without it).
#pragma once
#include <cstdint>

#include "gui_engine.h"

// The setting's result: 0, or the model library's status when handed over without a model.
inline int setMachineCollisionSwitch(bool on, bool withoutModel = false)
{
    tagGUIPackParams p{};
    p.ints[0] = on ? static_cast<int32_t>(kSimMachineCollision) : 0;
    p.ints[1] = static_cast<int32_t>(kSimMachineCollision);
    return guiSetSimSetting(1, &p, withoutModel);
}
