// The revolved profile kept with a milled tile stock on a mill-turn machine: made with the
// stock from its shape, brought up to date from the milled tile stock before turning.
#include "tilestock/tile_mill_turn.h"

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/run_options.h"
#include "mchdef/mch_definition.h"
#include "sl_bass_pool.h"
#include "sl_rvl.h"
#include "txl_stock.h"
#include "tilestock/tile_stock.h"
#include "work/work_shape.h"
#include "work/work_units.h"

namespace {

constexpr int kFlagKeepRevolvedProfile = 56;
constexpr int kSwitchRevolvedUpdate = 10; // of the temporary environment settings
constexpr int32_t kApplyFunction = 0x1CC;

// Shapes the revolved-solid builder has no form for (a box, a sweep, a CAD file).
bool hasRevolvedForm(int32_t code)
{
    switch (code) {
    case kShapeBox: case kShapeCylinderX: case kShapeCylinderY: case kShapeSweepFile: case kShapeStep:
    case kShapeJigStl: return false;
    default: return true;
    }
}

} // namespace

bool mchMillTurn() { return ncLatheMachine() != 0; }

bool tileRevolvedUpdateOn()
{
    return mchMillTurn() && runOptions().debug.switches[kSwitchRevolvedUpdate - 1] != 0 && engTileStockMode();
}

long tileBuildStockProfile(TXLstock* stock, WorkShapeDef& shape)
{
    if (!stock || !mchMillTurn() || !engStartup().flag(kFlagKeepRevolvedProfile))
        return 0;
    txlDestroyStockRvl(stock);
    // No profile to keep is no failure of the stock, which is built and placed as any other.
    if (!hasRevolvedForm(shape.code))
        return 0;
    stock->profile = slCreateRvl();
    long result = stock->profile ? wrkBuildShapeRvl(&shape) : kEngNoMemory;
    if (result == 0)
        result = slCopyRvl(stock->profile, shape.rvl);
    if (result != 0)
        txlDestroyStockRvl(stock);
    return result;
}

long wrkApplyRevolvedStockCut(int32_t work)
{
    if (!tileRevolvedUpdateOn())
        return 0;
    // The update reads the tile stock: the subtractions queued for it land first.
    bool pending = false;
    for (int32_t w = 0; w < kWrkWorkTableSize; ++w)
        if (const TXLstock* s = wrkTileStock(w); s && s->profileRequest && (work < 0 || w == work))
            pending = true;
    if (!pending)
        return 0;
    slBassThreadPoolWait();
    long last = 0;
    for (int32_t w = work < 0 ? 0 : work; w < (work < 0 ? kWrkWorkTableSize : work + 1); ++w) {
        const long result = txlApplyMillCutStockRvl(wrkTileStock(w));
        if (result != 0) {
            msgReport(kMsgRevolvedUpdateFailed, 0, msgLocation(kApplyFunction, 3), kMsgNoBlockPosition);
            last = result;
        }
    }
    return last;
}
