// The motion record: a 56-byte header naming the record's layout kind and flags, followed
// by its values as doubles; and the entry points through which the interpreter puts
// records, one typed function per kind it produces (motion_record_kinds.h lists the kinds).
// Each record is executed at once; a copy of the executed records is kept in order (up to
// a cap) so that callers can read what a block produced.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/made_at_first_use.h"
#include "core/modal_state.h"
#include "motion/motion_record_kinds.h"
#include "sl_types.h"

struct mof_records {
    int16_t kind = 0;       // record code / 100
    int16_t motionType = 0; // 0 position, 2 tool data, 3 cutting, 5 rapid, ...
    int32_t size = 0;       // 56 + 8 per value
    int32_t reserved = 0;
    int32_t blockOffset = 0;
    int32_t reserved2 = 0;
    uint32_t flags = 0;
    double cutValue = 0.0;
    double stickOutMin = 0.0;
    double stickOutMax = 0.0;
    int32_t plane = 0; // 1 XY, 2 ZX, 4 YZ, 0 other
    int32_t blockNumber = 0;
};
static_assert(sizeof(mof_records) == 56);

enum MofFlags : uint32_t {
    kMofFlagToolTouchedJig = 0x00000010,   // the tool or an attachment part met a jig or chuck
    kMofFlagHolderTouchedJig = 0x00000020, // the holder met a jig or chuck
    kMofFlagReferenceReturn = 0x00000400,
    kMofFlagReferenceFrom = 0x00000800,
    kMofFlagRadiusComp = 0x00001000,
    kMofFlagClass7 = 0x10000000,
    kMofFlagClass4 = 0x20000000,
    kMofFlagRapid = 0x40000000,
    kMofFlagIncremental = 0x80000000,
};

constexpr long kMsgMotionBufferFull = -7099;
// Reference-return states that mark the records put meanwhile.
constexpr int32_t kReferenceMoveTo = 5096;
constexpr int32_t kReferenceMoveFrom = 5097;

// One put record as the sink keeps it.
struct MofRecord {
    int32_t code = 0;
    int32_t lineKind = 0;
    mof_records header;
    std::vector<double> values;
    bool cycleReturn = false; // put while a hole cycle marked its return
};

// Puts one record (code = kind x 100 + number of values) and executes it. Nothing in run
// kind 1203; a record the buffer cannot take is reported (-7099) and dropped. Producers use
// the typed functions below; this is the raw entry they share. incremental: the move the
// record belongs to was put in incremental mode (the header's incremental flag); without
// it the flag takes the mode in force.
long mofPutMotion(int code, const double* values, int16_t motionType, int lineKind, bool incremental);
long mofPutMotion(int code, const double* values, int16_t motionType, int lineKind);
// A line record of the pre-scan put as mofPutMotion puts it where the pre-scan takes its
// lines the short way; false, nothing done, where the record must go the whole way.
bool mofPutPreScanLine(const double* values, int16_t motionType, int lineKind);
// The same for an arc record of the arc kind, its values as the kind has them.
bool mofPutPreScanArc(MotionRecordKind kind, const double* values, int16_t motionType, int lineKind);
// A line record of the run put as mofPutMotion puts it where the run takes its records the
// short way; false, nothing done, where the record must go the whole way.
bool mofPutRunLine(const double* values, int16_t motionType, int lineKind, bool incremental);
// Puts a record of the kind with the kind's number of values.
long mofPutRecord(MotionRecordKind kind, const double* values, int16_t motionType, int lineKind, bool incremental);
long mofPutRecord(MotionRecordKind kind, const double* values, int16_t motionType, int lineKind);

using ArcRecordValues = std::array<double, motRecordValueCount(MotionRecordKind::ArcCwXY)>;
using MultiAxisRecordValues = std::array<double, motRecordValueCount(MotionRecordKind::MultiAxisMove)>;
using RotarySetupValues = std::array<double, motRecordValueCount(MotionRecordKind::RotarySetup)>;
using ToolDefinitionValues = std::array<double, motRecordValueCount(MotionRecordKind::ToolDefinition)>;

long mofPutLine(const txpos& end, int16_t motionType, int lineKind, bool incremental);
long mofPutLine(const txpos& end, int16_t motionType, int lineKind);
// arcKind is one of the six arc kinds (clockwise or not, by plane).
long mofPutArc(MotionRecordKind arcKind, const ArcRecordValues& arc, int16_t motionType, int lineKind);
long mofPutMultiAxisMove(const MultiAxisRecordValues& values, int16_t motionType, int lineKind, bool incremental);
long mofPutMultiAxisMove(const MultiAxisRecordValues& values, int16_t motionType, int lineKind);
long mofPutFeedChange(double feed, int16_t motionType = kMotionTypePosition, int lineKind = kLineKindNone);
long mofPutSpindleSpeed(double speed);
// A program stop (0), optional stop (1) or end of program (30).
long mofPutStop(double stopKind);
// The next move starts at recordPoint without a move between.
long mofPutSetPosition(const txpos& recordPoint);
long mofPutWorkOffsetNumber(double row);
// The rotary values the machine-type handler moves the table to.
long mofPutTableMove(const txpos& rotary);
long mofPutRotarySetup(const RotarySetupValues& values);
long mofPutToolDefinition(const ToolDefinitionValues& values);
// The path's tool station; the path number and 0 unload the tool.
long mofPutToolStation(double station, double second);
// Puts the current-position record: the work position, the tool-offset vector and the tool
// position (the machine position of the records' origin), which takes the active offsets
// unless withoutOffsets is non-zero (a block in machine coordinates). incremental as for
// mofPutMotion.
void mofPutCurrentPos(int withoutOffsets, bool incremental);
void mofPutCurrentPos(int withoutOffsets);

// What a hole cycle tells the moves it puts meanwhile. holeRecord: the move drills a hole
// the hole check records, made by the cycle named cycleText with its R and bottom levels
// (program values). cycleReturn: the move is the cycle's return.
struct MofCycleMarks {
    bool holeRecord = false;
    bool cycleReturn = false;
    std::wstring cycleText;
    double rLevel = 0.0, zLevel = 0.0;
};
// Read at every record.
struct MofCycleMarksTag;
inline MofCycleMarks& mofCycleMarks() { return MadeAtFirstUse<MofCycleMarks, MofCycleMarksTag>::get(); }

// Code of the reference return in progress (5096 to, 5097 from), 0 otherwise.
int32_t& mofReferenceMoveCode();
// The records executed since the last clear, in order, and a cap on how many are kept:
// none unless a caller asks (a run writes its records to the motion-record file; the copy
// is for reading what a block made without that file).
constexpr size_t kMofRecordCopyCapacity = 1 << 16;
const std::vector<MofRecord>& mofRecordedMotions();
void mofClearRecordedMotions();
void mofSetRecordCapacity(size_t records);
