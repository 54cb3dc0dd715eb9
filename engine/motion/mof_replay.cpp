// Replays the motion-record file: every record is executed again as the run executed it,
// without the interpreter, to redraw the tool path in new colours (mode 2), to cut the
// works again (mode 3), to bring the path to a block and find its move (mode 1) or to find
// the passes down a picked hole (mode 4). The run's totals stay the run's.
#include <algorithm>

#include "motion/mof_file.h"
#include "motion/motion_buffer.h"
#include "motion/move_accounting.h"
#include "motion/rotary_step.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "motion/motion_sinks.h"
#include "motion/run_reset.h"
#include "core/lock_hand_over.h"
#include "core/engine_status.h"

constinit bool g_replayingAllPaths = false;
constinit MofHolePickReplay g_holePick;

namespace {

int64_t g_replayedBlock = -1;

bool isHoleFeed(const mof_records& r) { return (r.flags & kMofFlagClass4) && !(r.flags & kMofFlagRapid); }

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
void replayRecord(const mof_records& r, const double* values, int16_t motionType, int32_t pathClass)
{
    const MotionRecordKind kind = static_cast<MotionRecordKind>(r.kind);
    const int stored = (r.size - kMofRecordBytes) / 8;
    const int count = std::min(stored, motRecordValueCount(kind));
    long refused = 0;
    mofExecuteRecord(r.kind * 100 + count, values, motionType, pathClass, &refused);
}

bool isMoveKind(int16_t kind)
{
    switch (kind) {
    case 4: case 5: case 6: case 7: case 9: case 10: case 11: case 14: case 16: return true;
    default: return false;
    }
}

// The file's records executed again from the first; the motion buffer as it was afterwards.
template <class Each>
long replayFile(Each each)
{
    if (mofin_begin(L"", nullptr) < 0)
        return kEngFailed;
    const MotionBuffer saved = mofBuffer();
    const MotAccounting accounting = motSaveAccounting(); // the run's figures stay the run's
    motResetRunState();
    mof_records record;
    double values[kMofMaxValues];
    long executed = 0;
    motRotaryStepSettings().mofReplayActive = true;
    while (mofin_get(&record, values) == 1) {
        g_replayedBlock = record.blockOffset;
        if (!each(record, values))
            break;
        ++executed;
    }
    g_replayedBlock = -1;
    motRotaryStepSettings().mofReplayActive = false;
    mofBuffer() = saved;
    motRestoreAccounting(accounting);
    mofin_init();
    return executed;
}

} // namespace

long mofReplayPath(int mode, int64_t blockPosition, mof_records* out)
{
    if (runHandingOverInsideBlock())
        return 0; // the run's move in progress would be overwritten
    switch (mode) {
    case 1: {
        // The run up to the block at the position, the block's first move in *out: the
        // replay stops at the first record after the block.
        if (blockPosition < 0)
            return 0;
        bool inBlock = false, found = false;
        replayFile([&](const mof_records& r, const double* values) {
            if (r.blockOffset == blockPosition)
                inBlock = true;
            else if (inBlock)
                return false;
            replayRecord(r, values, 1, replayClass(r));
            if (inBlock && !found && isMoveKind(r.kind)) {
                found = true;
                if (out)
                    *out = r;
            }
            return true;
        });
        return found ? 1 : 0;
    }
    case 2: {
        const long executed = replayFile([](const mof_records& r, const double* values) {
            replayRecord(r, values, r.motionType, replayClass(r));
            return true;
        });
        return executed < 0 ? 0 : executed;
    }
    case 3: {
        // Re-cut: every record cuts the works again with its own motion type, cutting on
        // for the replay whatever the run had; a stop request ends it.
        RunState& run = engRunState();
        const int32_t cutting = run.cuttingRun;
        run.cuttingRun = 1;
        const long executed = replayFile([&](const mof_records& r, const double* values) {
            if (run.engStopFlag)
                return false;
            replayRecord(r, values, r.motionType, 0);
            return true;
        });
        run.cuttingRun = cutting;
        if (executed > 0)
            holeCheckBlockRun();
        return executed < 0 ? 0 : executed;
    }
    case 4: {
        // Hole pick: the steps go to the pick's sink alone; a hole cycle's feed moves are
        // marked with the tool and the block that began the hole.
        g_holePick = MofHolePickReplay{true};
        const long executed = replayFile([](const mof_records& r, const double* values) {
            const bool hole = isHoleFeed(r);
            if (hole && !g_holePick.inHole) {
                g_holePick.holeBlock = r.blockOffset;
                g_holePick.toolNumber = static_cast<int32_t>(motPathMotion().cutting.toolNumber);
            }
            g_holePick.inHole = hole;
            replayRecord(r, values, 1, 0);
            return true;
        });
        g_holePick = MofHolePickReplay{};
        if (executed > 0)
            holeCheckBlockRun();
        return executed < 0 ? 0 : executed;
    }
    default: return 0;
    }
}

int64_t mofReplayedBlock() { return g_replayedBlock; }

int64_t mofBlockInHand() { return g_replayedBlock >= 0 ? g_replayedBlock : prgCurrentBlockText(); }

long mofReplayAllPaths()
{
    if (runHandingOverInsideBlock())
        return 0; // the path stays as drawn; the run's move in progress would be overwritten
    // The views' path is drawn again from the record file alone: cleared first, then
    // every record of the run replayed, the stock left as the run cut it.
    if (motSinks().resetToolPath)
        motSinks().resetToolPath();
    RunState& run = engRunState();
    const int32_t cutting = run.cuttingRun;
    run.cuttingRun = 0;
    g_replayingAllPaths = true;
    mofReplayPath(2, 0, nullptr);
    g_replayingAllPaths = false;
    run.cuttingRun = cutting;
    return 0;
}

