#include "analysis/move_cut_volume.h"

#include <string>

#include "analysis/cut_graph.h"
#include "analysis/load_analysis.h"
#include "core/engine_state.h"
#include "core/modal_state.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "motion/motion_state.h"
#include "stockengine/stock_engine.h"
#include "txl_tool.h"

namespace {

// The run's cutting time, length and cut volume when the accounted move began.
struct MoveStart {
    double cutTime = 0.0, cutLength = 0.0, cutVolume = 0.0;
};
MoveStart g_moveStart;

} // namespace

void cutOpenCutVolume()
{
    if (const auto open = stkSlots().openCutVolume)
        open();
}

void cutCloseCutVolume(float* single, double* out1, double* out2)
{
    if (const auto close = stkSlots().closeCutVolume)
        close(single, out1, out2);
}

void cutCloseCutVolumeKeepMax(double* maximum, double* out1, double* out2)
{
    if (const auto close = stkSlots().closeCutVolumeKeepMax)
        close(maximum, out1, out2);
}

void cutTakeMaxCutVolume(float* single, double* maximum)
{
    if (const auto take = stkSlots().takeMaxCutVolume)
        take(single, maximum);
}

double cutTotalCutVolume(bool wait)
{
    const auto total = stkSlots().totalCutVolume;
    return total ? total(wait) : 0.0;
}

bool anlBeginMoveCutVolume(int16_t motionType, const tagToolList* tool)
{
    const bool stock = engTileStockMode() || (engState().ncEngineModeFlags & kModeMaskGridStock) != 0;
    if (!engRunState().cuttingRun || motionType != kMotionTypeCutting || !stock || !stkCutVolumeSwitch())
        return false;
    if (!tool || !tool->cutVolumeFlag)
        return false;
    // The tile stock's pool adds each move's volume to the run's total while the run goes
    // on: only the grid editions, which add it on this thread, take it at the move's start.
    const bool tile = engTileStockMode();
    if (tile)
        cutOpenCutVolume();
    g_moveStart = {motRunTotals().cutTime, motRunTotals().cutLength, tile ? 0.0 : motRunTotals().runCutVolume};
    return true;
}

void anlEndMoveCutVolume(double* alsoInto)
{
    const RunTotals& totals = motRunTotals();
    const double seconds = (totals.cutTime - g_moveStart.cutTime) * 60.0;
    const double length = totals.cutLength - g_moveStart.cutLength;
    if (!engTileStockMode()) {
        // the grid editions add what each step removed to the run as they cut it
        motGraphCutRecord(totals.runCutVolume - g_moveStart.cutVolume, seconds, length);
        return;
    }
    // The move's graph record gets its volume from the same task that adds it to the run; a
    // move the graph refuses (no feed) has no record, but the run and the caller still count it
    // (the feed optimiser gives a cut without feed its least feed by that volume).
    const bool recorded = motGraphCutRecord(0.0, seconds, length);
    cutCloseCutVolume(recorded ? graphLastVolumeSlot() : nullptr, alsoInto, &motRunTotals().runCutVolume);
}
