// The motion buffer and its entry points: each put record is assembled in the buffer,
// its header filled from the modal state, executed at once and the buffer emptied. On
// request a copy of the executed records is kept in order so callers can read what a
// block made.
#include "motion/motion_buffer.h"
#include "motion/mof_file.h"

#include "motion/mof_records.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/axis_table.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "motion/motion_executor.h"
#include "motion/motion_sinks.h"
#include "motion/motion_state.h"
#include "motion/step_update.h"

namespace {

constexpr long kLocationMotionBuffer = 109;
constexpr size_t kRecordHeadroom = 150; // doubles a put may need

struct RecordLog {
    std::vector<MofRecord> records;
    size_t capacity = 0;
    int32_t referenceMoveCode = 0;
};

constinit RecordLog g_recordLog; // every record asks: no first-use check

RecordLog& recordLog() { return g_recordLog; }

int32_t planeBits(int32_t planeCode)
{
    switch (planeCode) {
    case kPlaneXY: return 1;
    case kPlaneZX: return 2;
    case kPlaneYZ: return 4;
    default: return 0;
    }
}

uint32_t headerFlags(int16_t motionType, int lineKind, bool incremental)
{
    const ModalState& m = ncModal();
    uint32_t flags = 0;
    if (recordLog().referenceMoveCode == kReferenceMoveTo)
        flags |= kMofFlagReferenceReturn;
    else if (recordLog().referenceMoveCode == kReferenceMoveFrom)
        flags |= kMofFlagReferenceFrom;
    switch (m.radiusCompMode) {
    case kRadiusCompStartLeft: case kRadiusCompLeft: case kRadiusCompStartRight:
    case kRadiusCompRight: case kRadiusCompCancelPending:
        flags |= kMofFlagRadiusComp;
        break;
    default: break;
    }
    if (lineKind == kLineKindCompensated)
        flags |= kMofFlagClass7;
    else if (lineKind == kLineKindCycle1)
        flags |= kMofFlagClass4;
    if (motionType == kMotionTypeRapid)
        flags |= kMofFlagRapid;
    if (incremental)
        flags |= kMofFlagIncremental;
    return flags;
}

mof_records recordHeader(int16_t motionType, int lineKind, bool incremental, MotionRecordKind kind, int n)
{
    mof_records h;
    h.kind = static_cast<int16_t>(kind);
    h.motionType = motionType;
    h.size = 56 + 8 * n;
    h.flags = headerFlags(motionType, lineKind, incremental);
    h.plane = planeBits(ncModal().planeCode);
    h.blockNumber = engRunState().blockCounter;
    const int64_t offset = prgIsEmpty() ? 0 : prgCurrentBlockText();
    h.blockOffset = offset < 0 ? 0 : static_cast<int32_t>(offset);
    return h;
}

bool recordLogFull()
{
    const RecordLog& log = recordLog();
    return log.records.size() >= log.capacity;
}

void logRecord(int code, int lineKind, const mof_records& header)
{
    if (recordLogFull())
        return;
    RecordLog& log = recordLog();
    const std::vector<double>& v = mofBuffer().currentValues;
    log.records.push_back({code, lineKind, header, v, mofCycleMarks().cycleReturn});
}

// Empties the buffer so that the next record starts afresh.
void emptyBuffer(MotionBuffer& b)
{
    b.taken = 0;
    b.count = 0;
}

void emptyBuffer() { emptyBuffer(mofBuffer()); }

// Executes a record the buffer took, or had no need to take: its steps start afresh. Kept
// inline in both callers, so that a run's records pay no call for the pre-scan's way.
[[gnu::always_inline]] inline void executeTaken(MotionBuffer& b, int code, const double* values, int16_t motionType,
                                                int pathClass)
{
    const int count = code % 100;
    b.stepFlags = 0;
    StepState& s = motStepState();
    s.newRecord = true;
    const MotionRecordKind kind = motRecordKindOfCode(code);
    // a turn of the rotary axes or of an attachment moves the tool even where its point stays
    const bool turns = kind == MotionRecordKind::MultiAxisMove || kind == MotionRecordKind::AttachmentRotationMove;
    if (turns && count > 5)
        s.rotaryMove = std::fabs(values[3]) >= 0.001 || std::fabs(values[4]) >= 0.001 || std::fabs(values[5]) >= 0.001;
    else
        s.rotaryMove = false;
    mofExecMotion(ExecutedRecord{kind, values, count, motionType, pathClass});
}

// A move of the pre-scan starts as executeTaken starts a line or an arc; its steps, which
// no one reads, start empty as mofExecMotion leaves them.
void startPreScanMove(MotionBuffer& b)
{
    b.stepFlags = 0;
    StepState& s = motStepState();
    s.newRecord = true;
    s.rotaryMove = false;
    s.steps.clear();
}

// A line of the pre-scan taken as executeTaken would take it, its execution the short way.
void takePreScanLine(MotionBuffer& b, const double* values, int16_t motionType, int pathClass)
{
    ++motPreScanLineSwitch().lines;
    startPreScanMove(b);
    motExecPreScanLine(values, motionType, pathClass);
    emptyBuffer(b);
}

// The pre-scan wants each move's end point, its length in the totals and the extents.
// Where it keeps no copy of the records and the steps only move the path on, nothing
// reads a record's values or the buffer's count: the record goes to the executor as put.
// Inline: the run's records pass it by at its first test.
[[gnu::always_inline]] inline bool preScanTakesRecordsAsPut(const RunState& run)
{
    return run.runKind == kRunPreScan && recordLogFull() && motStepOnlyMovesThePath();
}

// A hole's line tells the hole sink where it lies: that goes the whole way.
bool preScanTakesLinesShort() { return motPreScanLineSwitch().enabled && !mofCycleMarks().holeRecord; }

// An arc of the pre-scan taken as executeTaken would take it, without the generic record
// execution around its interpolator.
void takePreScanArc(MotionBuffer& b, MotionRecordKind kind, const double* values, int16_t motionType, int pathClass)
{
    ++motPreScanLineSwitch().arcs;
    startPreScanMove(b);
    motExecPreScanArc(kind, values, motionType, pathClass);
    emptyBuffer(b);
}

// A record the buffer cannot take is reported and dropped; the buffer is emptied so that
// the records after it still run.
long refuseRecord()
{
    emptyBuffer();
    return msgReport(kMsgMotionBufferFull, 0, kLocationMotionBuffer, 0);
}

// A record's execution as the buffer hands it on: its steps start empty, the accounting
// tasks bracket exactly the subtractions its move queues, a hole's line tells the hole sink
// where it lies, and the buffer is emptied after it.
template <class Execute>
[[gnu::always_inline]] inline void executeBracketed(const ExecutedRecord& record, Execute execute)
{
    motStepState().steps.clear();
    const MotionSinks& sinks = motSinks();
    // a pre-scan without cutting measures no volume, load or optimised feed: no bracket, and
    // none of its moves leaves a mark the run's first accounted move would read
    const bool bracketed = sinks.beginMoveCutVolume && !motStepOnlyMovesThePath();
    const bool accounted = bracketed && sinks.beginMoveCutVolume(record.motionType);
    execute(record);
    // a hole lies on the work where the tables held it while it was drilled
    if (record.kind == MotionRecordKind::Line && mofCycleMarks().holeRecord && sinks.recordHole) {
        sinks.recordHole(motOnWorkAtLastStep(motionExecState().start), motOnWorkAtLastStep(motionExecState().end));
    }
    if (accounted && sinks.endMoveCutVolume)
        sinks.endMoveCutVolume();
    emptyBuffer();
}

// The most values a record of the run's short way carries: an arc's.
constexpr int kShortRecordValues = motRecordValueCount(MotionRecordKind::ArcCwXY);

// Whether a record of the run goes the short way: a line, an arc or a feed change, which
// the executor takes by its values alone, where no copy of the records is kept, the buffer
// takes it (the whole way would refuse it otherwise) and no hole cycle waits for its line.
// The caller has seen that no hook takes records.
[[gnu::always_inline]] inline bool runTakesRecordAsPut(const RunState& run, const MotionBuffer& b,
                                                       MotionRecordKind kind, int count)
{
    if ((run.runKind != kRunContinuous && run.runKind != kRunSingleBlock) || !motRunRecordSwitch().enabled)
        return false;
    const bool shortKind = (kind == MotionRecordKind::Line && count == 3) ||
                           (kind == MotionRecordKind::FeedChange && count == 1) ||
                           (motIsArcKind(kind) && count == kShortRecordValues);
    return shortKind && recordLogFull() && b.taken + kRecordHeadroom <= b.room && b.count + 5 <= b.capacity &&
           !mofCycleMarks().holeRecord;
}

// A record of the run executed and written as mofExecuteRecord and mofPutMotion execute and
// write it, from a copy of its values instead of the buffer's: the file gets the same bytes,
// and the buffer's copy, read only by the record log and the file writer, is left as it was.
void takeRunRecord(MotionBuffer& b, const RunState& run, MotionRecordKind kind, int count, const double* values,
                   int16_t motionType, int lineKind, bool incremental)
{
    ++motRunRecordSwitch().records;
    std::array<double, kShortRecordValues> kept;
    std::copy_n(values, count, kept.begin());
    b.firstBlock = run.blockCounter;
    b.taken += count + 1;
    ++b.count;
    b.stepFlags = 0;
    StepState& s = motStepState();
    s.newRecord = true;
    s.rotaryMove = false;
    executeBracketed(ExecutedRecord{kind, kept.data(), count, motionType, lineKind}, [](const ExecutedRecord& r) {
        motExecRunMove(r.kind, r.values, r.motionType, r.pathClass);
    });
    mof_records header = recordHeader(motionType, lineKind, incremental, kind, count);
    header.flags |= b.stepFlags;
    mofout_putValues(&header, kept.data(), count);
}

} // namespace

PreScanLineSwitch& motPreScanLineSwitch()
{
    constinit static PreScanLineSwitch lever;
    return lever;
}

RunRecordSwitch& motRunRecordSwitch()
{
    constinit static RunRecordSwitch lever;
    return lever;
}

constinit NeverDestroyed<MotionBuffer> g_motionBuffer;

void mofResetBuffer()
{
    MotionBuffer& b = mofBuffer();
    if (!b.allocated) {
        b.room = static_cast<size_t>(b.capacity) * 5;
        b.allocated = true;
    }
    emptyBuffer();
    b.firstBlock = engRunState().blockCounter;
    motStepState().box = StepState{}.box;
}

constinit MotionSinks g_motionSinks;
constinit bool g_motionJigsHeld = false;

void motAddToolCircle(int motionType, double x, double y)
{
    // the reset clears the tool path, and the circles with it, as soon as its pre-scan ends
    if (engRunState().runKind == kRunPreScan)
        return;
    if (motionType < 16 && motionType % 2 == 1 && motSinks().toolCircle)
        motSinks().toolCircle(x, y);
}

MofMotionHook& mofMotionHook()
{
    static MofMotionHook hook = nullptr;
    return hook;
}

int32_t& mofReferenceMoveCode() { return recordLog().referenceMoveCode; }


long mofPutMotion(int code, const double* values, int16_t motionType, int lineKind)
{
    return mofPutMotion(code, values, motionType, lineKind, ncModal().incrementalMode == 1);
}

long mofPutMotion(int code, const double* values, int16_t motionType, int lineKind, bool incremental)
{
    const RunState& run = engRunState();
    if (run.runKind == kRunInitialModal)
        return 0;
    MotionBuffer& b = mofBuffer();
    if (MofMotionHook hook = mofMotionHook()) {
        if (run.runKind != kRunLookAheadScan && (ncModal().radiusCompMode == kRadiusCompCancelled || b.compOutputFlag))
            return hook(code, values, motionType, lineKind);
        return 0;
    }
    if (!b.allocated)
        mofResetBuffer();
    b.replayTarget = false;
    const int count = code % 100;
    if (count < 0)
        return refuseRecord();
    if (preScanTakesRecordsAsPut(run)) {
        const MotionRecordKind kind = motRecordKindOfCode(code);
        if (kind == MotionRecordKind::Line && preScanTakesLinesShort())
            takePreScanLine(b, values, motionType, lineKind);
        else if (motIsArcKind(kind) && count == motRecordValueCount(kind) && motPreScanLineSwitch().enabled)
            takePreScanArc(b, kind, values, motionType, lineKind);
        else
            executeTaken(b, code, values, motionType, lineKind);
        return 0;
    }
    if (const MotionRecordKind kind = motRecordKindOfCode(code); runTakesRecordAsPut(run, b, kind, count)) {
        takeRunRecord(b, run, kind, count, values, motionType, lineKind, incremental);
        return 0;
    }
    if (b.count == 0)
        b.firstBlock = run.blockCounter;
    long refused = 0;
    if (!mofExecuteRecord(code, values, motionType, lineKind, &refused))
        return refused;
    // the reset deletes the pre-scan's record file as soon as the pre-scan ends
    if (run.runKind == kRunPreScan && recordLogFull())
        return 0;
    mof_records header = recordHeader(motionType, lineKind, incremental, motRecordKindOfCode(code), count);
    header.flags |= b.stepFlags;
    logRecord(code, lineKind, header);
    if (run.runKind != kRunPreScan) {
        mofout_put(&header);
        // a run rests at a stop and ends at the program's end: its records are all in the file
        if (header.kind == static_cast<int16_t>(MotionRecordKind::Stop))
            mofout_flush();
    }
    return 0;
}

bool mofPutPreScanLine(const double* values, int16_t motionType, int lineKind)
{
    const RunState& run = engRunState();
    if (mofMotionHook() || !preScanTakesRecordsAsPut(run) || !preScanTakesLinesShort())
        return false;
    MotionBuffer& b = mofBuffer();
    if (!b.allocated)
        mofResetBuffer();
    b.replayTarget = false;
    takePreScanLine(b, values, motionType, lineKind);
    return true;
}

bool mofPutPreScanArc(MotionRecordKind kind, const double* values, int16_t motionType, int lineKind)
{
    const RunState& run = engRunState();
    if (!motIsArcKind(kind) || mofMotionHook() || !preScanTakesRecordsAsPut(run) || !motPreScanLineSwitch().enabled)
        return false;
    MotionBuffer& b = mofBuffer();
    if (!b.allocated)
        mofResetBuffer();
    b.replayTarget = false;
    takePreScanArc(b, kind, values, motionType, lineKind);
    return true;
}

bool mofPutRunLine(const double* values, int16_t motionType, int lineKind, bool incremental)
{
    const RunState& run = engRunState();
    MotionBuffer& b = mofBuffer();
    if (mofMotionHook() || !b.allocated || !runTakesRecordAsPut(run, b, MotionRecordKind::Line, 3))
        return false;
    b.replayTarget = false;
    takeRunRecord(b, run, MotionRecordKind::Line, 3, values, motionType, lineKind, incremental);
    return true;
}

bool mofExecuteRecord(int code, const double* values, int16_t motionType, int pathClass, long* refused)
{
    MotionBuffer& b = mofBuffer();
    const int count = code % 100;
    if (b.taken + kRecordHeadroom > b.room || count < 0) {
        *refused = refuseRecord();
        return false;
    }
    b.currentValues.assign(values, values + count);
    b.taken += count + 1; // and the block's sequence number
    if (b.count + 5 > b.capacity) {
        *refused = refuseRecord();
        return false;
    }
    ++b.count;
    executeTaken(b, code, values, motionType, pathClass);
    return true;
}

void mofExecMotion(const ExecutedRecord& record) { executeBracketed(record, motExecMotion); }

const std::vector<MofRecord>& mofRecordedMotions() { return recordLog().records; }

void mofClearRecordedMotions() { recordLog().records.clear(); }

void mofSetRecordCapacity(size_t records) { recordLog().capacity = records; }
