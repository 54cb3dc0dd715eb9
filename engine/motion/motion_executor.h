// The motion executor: executes one record at machine level by its kind.
#pragma once
#include <cstdint>

#include "sl_types.h"

constexpr long kMsgUnknownMotionKind = -9004;
constexpr long kLocationExecutor = 140;

void motExecMotion(int16_t kind, int16_t motionType, int32_t pathClass);
void ncGetWorkPositionXYZ(txpos* out);
