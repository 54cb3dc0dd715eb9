// The motion executor: executes one record at machine level by its kind.
#pragma once
#include <cstdint>

#include "motion/motion_record_kinds.h"
#include "sl_types.h"

constexpr long kMsgUnknownMotionKind = -9004;
constexpr long kLocationExecutor = 140;

void motExecMotion(MotionRecordKind kind, int16_t motionType, int32_t pathClass);
void ncGetWorkPositionXYZ(txpos* out);

// The tool position a current-position record carries: the machine position of the
// program origin (the path's tool position plus the active offsets, or without them).
txpos motOriginToolPosition(int withoutOffsets);
// Takes the origin and tool-offset vector in force as the frame of the following records,
// as a current-position record would, for the state the definition's initial modal block
// left (that block puts no records).
void motSyncRecordFrame();
