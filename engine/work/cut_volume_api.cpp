// The host's side of the run's cut volume: switching the accounting on for the tools of
// the current channel, and reading what the run removed so far.

#include "core/engine_lock.h"
#include "gui_engine.h"
#include "mchdef/mch_definition.h"
#include "motion/motion_state.h"
#include "sl_bass_pool.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "stockengine/stock_engine.h"

long guiBatchSetCutVolume(int16_t on)
{
    CEngineLockGuard guard;
    const long channel = toolChannelOfPath(mchDef().machine.currentPath);
    tagToolMagazine* magazine = channel >= 0 ? toolChannelRecord(channel).magazine : nullptr;
    if (!magazine || !magazine->toolList)
        return on ? kEngFailed : 0;
    stkCutVolumeSwitch() = on != 0;
    toolMarkCutVolume(*magazine, on);
    return 0;
}

double guiGetRunCutVolume()
{
    CEngineLockGuard guard;
    slBassThreadPoolWait(); // the accounting tasks of the last moves may still run
    return motRunTotals().runCutVolume;
}
