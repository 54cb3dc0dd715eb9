// The motion buffer: the count of the records in execution and the room their values take,
// the values of the record the file writer writes. Emptied after every record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/never_destroyed.h"
#include "motion/motion_executor.h"
#include "motion/motion_record_kinds.h"

struct MotionBuffer {
    bool allocated = false;
    int64_t firstBlock = 0;
    int32_t capacity = 10000; // records
    int32_t count = 0;
    bool replayTarget = false;
    size_t room = 0;  // doubles the records may take: capacity x 5
    size_t taken = 0; // doubles the records in execution take
    std::vector<double> currentValues; // the record in execution, as the file writer writes it
    // Set while compensation puts the tool-centre path: only then does a motion hook take the
    // records put under compensation.
    bool compOutputFlag = false;
    uint32_t stepFlags = 0; // header flags the steps of the record in execution set
};
extern constinit NeverDestroyed<MotionBuffer> g_motionBuffer; // every record asks
inline MotionBuffer& mofBuffer() { return g_motionBuffer.value; }
// Whether the pre-scan takes its line and arc records the short way (motExecPreScanLine,
// motExecPreScanArc), and how many it took so; off, every record goes the executor's whole
// way (for comparing them).
struct PreScanLineSwitch {
    bool enabled = true;
    uint64_t lines = 0;
    uint64_t arcs = 0;
};
PreScanLineSwitch& motPreScanLineSwitch();
// Whether the run puts its line, arc and feed-change records the short way (executed and
// written from a copy of their values, without the buffer's bookkeeping), and how many it
// put so; off, every record goes the whole way (for comparing them).
struct RunRecordSwitch {
    bool enabled = true;
    uint64_t records = 0;
};
RunRecordSwitch& motRunRecordSwitch();
// Sizes the buffer once and empties it (run start).
void mofResetBuffer();

// While set, a record put outside the look-ahead goes to the hook instead of being executed
// when no radius compensation is in force or the buffer captures; otherwise it is dropped.
using MofMotionHook = long (*)(int code, const double* values, int16_t motionType, int pathClass);
MofMotionHook& mofMotionHook();
// Executes the record, its steps bracketed by the move's accounting.
void mofExecMotion(const ExecutedRecord& record);
// Takes a record into the buffer and hands it to the executor (code = kind x 100 + values);
// false when the buffer cannot take it (refused receives the report's result).
bool mofExecuteRecord(int code, const double* values, int16_t motionType, int pathClass, long* refused);
