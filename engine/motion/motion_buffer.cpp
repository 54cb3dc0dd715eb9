// Recording stand-in of the motion buffer: each put record gets its header filled from the
// modal state and is kept in order; the motion executor will execute records here instead.
#include "mof_records.h"

#include "axis_table.h"
#include "message_list.h"
#include "modal_state.h"
#include "program_text.h"
#include "run_state.h"
#include "work_offsets.h"

namespace {

constexpr size_t kDefaultRecordCapacity = 1 << 20;
constexpr long kLocationMotionBuffer = 109;

struct RecordingSink {
    std::vector<MofRecord> records;
    size_t capacity = kDefaultRecordCapacity;
    int32_t referenceMoveCode = 0;
};

RecordingSink& sink()
{
    static RecordingSink s;
    return s;
}

int32_t planeBits(int32_t planeCode)
{
    switch (planeCode) {
    case kPlaneXY: return 1;
    case kPlaneZX: return 2;
    case kPlaneYZ: return 4;
    default: return 0;
    }
}

uint32_t headerFlags(int16_t motionType, int lineKind)
{
    const ModalState& m = ncModal();
    uint32_t flags = 0;
    if (sink().referenceMoveCode == kReferenceMoveTo)
        flags |= kMofFlagReferenceReturn;
    else if (sink().referenceMoveCode == kReferenceMoveFrom)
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
    if (m.incrementalMode == 1)
        flags |= kMofFlagIncremental;
    return flags;
}

} // namespace

int32_t& mofReferenceMoveCode() { return sink().referenceMoveCode; }

long mofPutMotion(int code, const double* values, int16_t motionType, int lineKind)
{
    const RunState& run = runState();
    if (run.runKind == kRunInitialModal)
        return 0;
    RecordingSink& s = sink();
    if (s.records.size() >= s.capacity) {
        msgReport(kMsgMotionBufferFull, 0, kLocationMotionBuffer, 0);
        return kMsgMotionBufferFull;
    }
    const int count = code % 100;
    MofRecord record;
    record.code = code;
    record.lineKind = lineKind;
    record.header.kind = static_cast<int16_t>(code / 100);
    record.header.motionType = motionType;
    record.header.size = 56 + 8 * count;
    record.header.flags = headerFlags(motionType, lineKind);
    record.header.plane = planeBits(ncModal().planeCode);
    record.header.blockNumber = run.blockCounter;
    const int64_t offset = prgIsEmpty() ? 0 : prgCurrentBlockPosition();
    record.header.blockOffset = offset < 0 ? 0 : static_cast<int32_t>(offset);
    record.values.assign(values, values + count);
    s.records.push_back(std::move(record));
    return 0;
}

void mofPutCurrentPos(int withOffsets)
{
    const ModalState& m = ncModal();
    const PathToolState& tool = ncPathToolState();
    txpos work = m.workPos;
    if (withOffsets) {
        const txpos off = ncCoordinateOffsetXYZ();
        work = {work.x + off.x, work.y + off.y, work.z + off.z};
    }
    const double values[10] = {work.x, work.y, work.z,
                               m.toolLengthCompValue.x, m.toolLengthCompValue.y, m.toolLengthCompValue.z,
                               tool.toolPosition.x, tool.toolPosition.y, tool.toolPosition.z,
                               static_cast<double>(m.lengthCompMode)};
    mofPutMotion(kMofCurrentPosCode, values, kMotionTypePosition, 0);
}

const std::vector<MofRecord>& mofRecordedMotions() { return sink().records; }

void mofClearRecordedMotions() { sink().records.clear(); }

void mofSetRecordCapacity(size_t records) { sink().capacity = records; }
