// The per-step update: every interpolation step moves the axis value store, is recorded
// in the channel's step list, cuts every work and checks the axes' stroke limits.
#pragma once
#include <cstdint>

#include "sl_types.h"

void motStepUpdate(int stepType, int pathClass, double x, double y, double z);
uint8_t motStepColour(int pathClass, int stepType);
// Machine axis targets of X, Y and Z for a step ending at the tool-tip point.
void motComputeAxisTargets(const txpos& stepPoint);
void motUpdateToolView(const txpos& point, int stepType);
// A machine point as the work had it at the last step: through the tables as they stood
// then, on a machine whose tables carry the work.
txpos motOnWorkAtLastStep(const txpos& machine);
