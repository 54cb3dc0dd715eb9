// The stock engines this build offers, each registered with the stock-engine interface by
// the mode bit that chooses it. Registration happens when the library loads, so every
// start-up (and every test that chooses an engine) finds the table filled.
#include "session/stock_engines.h"

#include "core/engine_state.h"
#include "gridstock/grid_stock_slots.h"
#include "stockengine/stock_engine.h"
#include "tilestock/tile_stock.h"
#include "tilestock/turn_slots.h"

void sesRegisterStockEngines()
{
    stkRegisterEngine(kModeTileStock, tileInstallSlots);
    stkRegisterEngine(kModeGrid3Axis, grdInstall3AxisSlots);
    stkRegisterEngine(kModeGridMultiAxis, grdInstall5AxisSlots);
    stkRegisterEngine(kModeTurning, tileTurnInstallSlots);
    stkRegisterEngine(kModeToolEdition, tileDisplayInstallSlots);
}

namespace {
[[maybe_unused]] const bool kStockEnginesRegistered = (sesRegisterStockEngines(), true);
} // namespace
