// The motion buffer: the values of the one record in execution, read in order by the
// executor. Emptied after every record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "motion/motion_record_kinds.h"

struct MotionBuffer {
    bool allocated = false;
    int64_t firstBlock = 0;
    int32_t capacity = 10000; // records
    int32_t count = 0;
    bool replayTarget = false;
    std::vector<double> storage; // capacity x 5 doubles
    size_t write = 0, read = 0;
    std::vector<double> currentValues; // the record in execution, as the file writer writes it
    // Set while compensation puts the tool-centre path: only then does a motion hook take the
    // records put under compensation.
    bool compOutputFlag = false;
    uint32_t stepFlags = 0; // header flags the steps of the record in execution set
};
MotionBuffer& mofBuffer();
// Allocates the storage once and empties the buffer (run start).
void mofResetBuffer();
// The next value of the record in execution (0 past the values put).
double mofReadValue();

// While set, a record put outside the look-ahead goes to the hook instead of being executed
// when no radius compensation is in force or the buffer captures; otherwise it is dropped.
using MofMotionHook = long (*)(int code, const double* values, int16_t motionType, int pathClass);
MofMotionHook& mofMotionHook();
void mofExecMotion(int16_t motionType, int pathClass, MotionRecordKind kind, int n);
// Loads a record's values into the buffer and executes it (code = kind x 100 + values);
// false when the buffer cannot take it (refused receives the report's result).
bool mofExecuteRecord(int code, const double* values, int16_t motionType, int pathClass, long* refused);
