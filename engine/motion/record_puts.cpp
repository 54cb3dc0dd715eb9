// The typed puts of the motion records: each fills its kind's values in the order the
// executor reads them and puts the record under the kind's code.
#include "motion/mof_records.h"

#include "core/modal_state.h"
#include "motion/motion_executor.h"
#include "sl_vec.h"

// Packs typed arguments into a flat array of doubles and hands it on with a record code. The typed
// puts all go through one of the two mofPutRecord forms, which translate the kind with
// motRecordCode and call mofPutMotion. Moves and feed changes take motion type and line kind from
// the caller, while the other puts fix both themselves. Only a bare pointer travels, with no
// count, so the array must hold as many values as its kind takes, in that kind's order.
long mofPutRecord(MotionRecordKind kind, const double* values, int16_t motionType, int lineKind, bool incremental)
{
    return mofPutMotion(motRecordCode(kind), values, motionType, lineKind, incremental);
}

// Without the flag, the choice between incremental and absolute is left to mofPutMotion's own form
// without it; the puts that take no flag come through here.
long mofPutRecord(MotionRecordKind kind, const double* values, int16_t motionType, int lineKind)
{
    return mofPutMotion(motRecordCode(kind), values, motionType, lineKind);
}

long mofPutLine(const txpos& end, int16_t motionType, int lineKind, bool incremental)
{
    const double values[3] = {end.x, end.y, end.z};
    return mofPutRecord(MotionRecordKind::Line, values, motionType, lineKind, incremental);
}

long mofPutLine(const txpos& end, int16_t motionType, int lineKind)
{
    const double values[3] = {end.x, end.y, end.z};
    return mofPutRecord(MotionRecordKind::Line, values, motionType, lineKind);
}

long mofPutArc(MotionRecordKind arcKind, const ArcRecordValues& arc, int16_t motionType, int lineKind)
{
    return mofPutRecord(arcKind, arc.data(), motionType, lineKind);
}

long mofPutMultiAxisMove(const MultiAxisRecordValues& values, int16_t motionType, int lineKind, bool incremental)
{
    return mofPutRecord(MotionRecordKind::MultiAxisMove, values.data(), motionType, lineKind, incremental);
}

long mofPutMultiAxisMove(const MultiAxisRecordValues& values, int16_t motionType, int lineKind)
{
    return mofPutRecord(MotionRecordKind::MultiAxisMove, values.data(), motionType, lineKind);
}

// The one value goes as the address of the parameter, which is valid only until this call returns.
long mofPutFeedChange(double feed, int16_t motionType, int lineKind)
{
    return mofPutRecord(MotionRecordKind::FeedChange, &feed, motionType, lineKind);
}

long mofPutSpindleSpeed(double speed)
{
    return mofPutRecord(MotionRecordKind::SpindleSpeed, &speed, kMotionTypePosition, kLineKindNone);
}

// Unlike the other puts with fixed types, a stop goes in under the rapid motion type and line
// kind.
long mofPutStop(double stopKind)
{
    return mofPutRecord(MotionRecordKind::Stop, &stopKind, kMotionTypeRapid, kLineKindRapid);
}

long mofPutSetPosition(const txpos& recordPoint)
{
    const double values[3] = {recordPoint.x, recordPoint.y, recordPoint.z};
    return mofPutRecord(MotionRecordKind::SetPosition, values, kMotionTypePosition, kLineKindNone);
}

long mofPutWorkOffsetNumber(double row)
{
    return mofPutRecord(MotionRecordKind::WorkOffsetNumber, &row, kMotionTypePosition, kLineKindNone);
}

long mofPutTableMove(const txpos& rotary)
{
    const double values[3] = {rotary.x, rotary.y, rotary.z};
    return mofPutRecord(MotionRecordKind::TableMove, values, kMotionTypePosition, kLineKindNone);
}

long mofPutRotarySetup(const RotarySetupValues& values)
{
    return mofPutRecord(MotionRecordKind::RotarySetup, values.data(), kMotionTypePosition, kLineKindNone);
}

long mofPutToolDefinition(const ToolDefinitionValues& values)
{
    return mofPutRecord(MotionRecordKind::ToolDefinition, values.data(), kMotionTypeToolData, kLineKindNone);
}

long mofPutToolStation(double station, double second)
{
    const double values[2] = {station, second};
    return mofPutRecord(MotionRecordKind::ToolStation, values, kMotionTypeToolData, kLineKindNone);
}

// Only a modal value of exactly 1 counts as incremental; any other value passes false.
void mofPutCurrentPos(int withoutOffsets) { mofPutCurrentPos(withoutOffsets, ncModal().incrementalMode == 1); }

void mofPutCurrentPos(int withoutOffsets, bool incremental)
{
    const ModalState& m = ncModal();
    const txpos shift = motRecordTipShift();
    // The shift is added here and taken off the length compensation below, so the sum of the two
    // stays the same: with z 100, compensation 50 and shift 5, the record holds 105 and 45, still
    // 150.
    const txpos toolPosition = slvec::Add(motOriginToolPosition(withoutOffsets), shift);
    const txpos tipToSpindle = slvec::Sub(m.toolLengthCompValue, shift);
    txpos work;
    ncGetWorkPositionXYZ(&work);
    // Slots 0 to 2 hold the work position, without the shift, 3 to 5 tip to spindle, 6 to 8 the
    // tool position, and 9 the compensation mode as a double.
    const double values[10] = {work.x, work.y, work.z,
                               tipToSpindle.x, tipToSpindle.y, tipToSpindle.z,
                               toolPosition.x, toolPosition.y, toolPosition.z,
                               static_cast<double>(m.lengthCompMode)};
    mofPutRecord(MotionRecordKind::CurrentPosition, values, kMotionTypePosition, kLineKindNone, incremental);
}
