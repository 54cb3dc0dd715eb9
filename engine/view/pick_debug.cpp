// The tile stock's debug pick: the column, row and tile under the last pick (the grid
// stocks' cells are reported by the grid engine's own debug pick).
#include "gui_pick_debug.h"

#include "core/engine_lock.h"
#include "sl_bass_pick.h"
#include "work/work_units.h"
#include "core/engine_status.h"

long guiGetPickDebugB(long work, tagGUIPackParams* pack)
{
    CEngineLockGuard lock;
    SLbass* stock = work >= 0 ? wrkTileBassOf(static_cast<int32_t>(work)) : nullptr;
    if (!pack || !stock)
        return kEngFailed;
    long column = 0, row = 0, tile = 0;
    slBassDebugPickedTile(stock, column, row, tile);
    pack->ints[0] = static_cast<int32_t>(column), pack->ints[1] = static_cast<int32_t>(row);
    pack->ints[2] = static_cast<int32_t>(tile);
    return 0;
}
