// Replays the motion-record file: every record is executed again as the run executed it,
// without the interpreter, so that the tool path can be redrawn in new colours.
#include <algorithm>

#include "motion/mof_file.h"
#include "motion/motion_buffer.h"
#include "motion/run_reset.h"

namespace {

// Display class of a replayed record, from the flags the writer gave it.
int32_t replayClass(const mof_records& r)
{
    const uint32_t cause = r.flags & 0x30;
    if (cause == 0x10 || cause == 0x20)
        return 1;
    if ((r.flags & kMofFlagClass4) != 0)
        return 4;
    if ((r.flags & kMofFlagRapid) != 0)
        return 2;
    if ((r.flags & kMofFlagClass7) != 0 && r.motionType == 2)
        return 7;
    return 6;
}

// Executes one read record. A measured record carries values after its kind's own; only
// the kind's values reach the executor, so the sequence number it reads after them is
// the one a live run puts, never a measured value.
void replayRecord(const mof_records& r, const double* values)
{
    const MotionRecordKind kind = static_cast<MotionRecordKind>(r.kind);
    const int stored = (r.size - kMofRecordBytes) / 8;
    const int count = std::min(stored, motRecordValueCount(kind));
    long refused = 0;
    mofExecuteRecord(r.kind * 100 + count, values, r.motionType, replayClass(r), &refused);
}

} // namespace

long mofReplayPath(int mode, int64_t, mof_records*)
{
    if (mode != 2 || mofin_begin(L"", nullptr) < 0)
        return 0;
    const MotionBuffer saved = mofBuffer();
    motResetRunState();
    mof_records record;
    double values[kMofMaxValues];
    long executed = 0;
    while (mofin_get(&record, values) == 1) {
        replayRecord(record, values);
        ++executed;
    }
    mofBuffer() = saved;
    mofin_init();
    return executed;
}

long mofReplayAllPaths()
{
    mofReplayPath(2, 0, nullptr);
    return 0;
}
