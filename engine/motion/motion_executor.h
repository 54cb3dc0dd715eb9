// The motion executor: executes one record at machine level by its kind.
#pragma once
#include <cstdint>
#include <optional>

#include "motion/motion_record_kinds.h"
#include "sl_types.h"

constexpr long kMsgUnknownMotionKind = -9004;
constexpr long kLocationExecutor = 140;

// A record as the executor takes it: its kind, the values put (in their order), and the
// motion type and path class its steps get.
struct ExecutedRecord {
    MotionRecordKind kind{};
    const double* values = nullptr;
    int count = 0;
    int16_t motionType = 0;
    int32_t pathClass = 0;
};

void motExecMotion(const ExecutedRecord& record);
// A line, arc or feed-change record of the run with the values its kind carries (none of
// them the sequence number), executed as motExecMotion executes it without its dispatch over
// every kind.
void motExecRunMove(MotionRecordKind kind, const double* values, int16_t motionType, int32_t pathClass);
// A line record of the pre-scan whose steps only move the path on: the end point, the
// accounting and the extents as executing the record gives them, without its generic
// execution (kind dispatch, step loop, step update). The caller owns the buffer's side.
void motExecPreScanLine(const double* values, int16_t motionType, int32_t pathClass);
// The same for an arc record of the kind: its end and centre as the executor converts them,
// then the arc's checks and length without its steps.
void motExecPreScanArc(MotionRecordKind kind, const double* values, int16_t motionType, int32_t pathClass);
void ncGetWorkPositionXYZ(txpos* out);

// The tool position a current-position record carries: the machine position of the
// program origin (the path's tool position plus the active offsets, or without them).
txpos motOriginToolPosition(int withoutOffsets);
// On a machine whose program places the spindle's zero point, the mounted tool's tip from
// that point; empty where the program places the tool tip. The tool posture keeps it
// whenever the mounted tool changes.
std::optional<txpos>& motSpindleToTip();
// Where the tool tip lies from the points of the records: on them where the program places
// the tip; the length offset and the tool's tip away from them where it places the spindle.
txpos motRecordTipShift();
// Takes the origin and tool-offset vector in force as the frame of the following records,
// as a current-position record would, for the state the definition's initial modal block
// left (that block puts no records).
void motSyncRecordFrame();
