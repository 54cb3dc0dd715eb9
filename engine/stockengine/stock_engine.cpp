// Choosing the stock engine at start-up and the companion state the choice clears.
#include "stockengine/stock_engine.h"

#include <sched.h>

#include <thread>

#include "core/engine_state.h"
#include "sl_bass_pool.h"
#include "core/engine_status.h"
#include "txl_turning.h"

namespace {

StockEngineSlots g_slots;
int16_t g_buildFailed = 0;
int32_t g_conversionWarnings = 0;
int16_t g_regroupPending = 0;
bool g_cutVolumeSwitch = false;

// Modes in the order the selection tests them; the first match decides.
constexpr int32_t kSelectionOrder[] = {kModeMaskTileStock, kModeGrid3Axis, kModeGridMultiAxis, kModeTurning,
                                       kModeToolEdition};
constexpr int kEngineCount = sizeof(kSelectionOrder) / sizeof(kSelectionOrder[0]);

// Divisions of a turn in which the tile stock's turning cut revolves the insert's swept
// outline: 10° steps, or 2° with the fine start-up switch.
constexpr long kTurnDivisionsPlain = 36;
constexpr long kTurnDivisionsFine = 180;

StockEngineInstaller& installerOf(int index)
{
    static StockEngineInstaller installers[kEngineCount] = {};
    return installers[index];
}

// Index of the registry entry a mode bit belongs to; -1 for none.
int engineIndexOf(int32_t modeFlags)
{
    for (int i = 0; i < kEngineCount; ++i)
        if (modeFlags & kSelectionOrder[i])
            return i;
    return kNoIndex;
}

// The processors this thread may run on: fewer than the machine has when the process was
// started confined (taskset, a container's CPU set), and workers beyond them only take turns.
unsigned usableProcessors()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return static_cast<unsigned>(CPU_COUNT(&allowed));
    return std::thread::hardware_concurrency();
}

} // namespace

StockEngineSlots& stkSlots() { return g_slots; }
int16_t& stkBuildFailed() { return g_buildFailed; }
int32_t& stkConversionWarnings() { return g_conversionWarnings; }
int16_t& stkRegroupPending() { return g_regroupPending; }
bool& stkCutVolumeSwitch() { return g_cutVolumeSwitch; }

std::atomic<int16_t>& stkCancelRequest()
{
    static std::atomic<int16_t> request{0};
    return request;
}

StockEngineInstaller stkRegisterEngine(int32_t modeBit, StockEngineInstaller install)
{
    const int index = engineIndexOf(modeBit);
    if (index < 0)
        return nullptr;
    StockEngineInstaller previous = installerOf(index);
    installerOf(index) = install;
    return previous;
}

int32_t stkTilePoolWorkers(bool singleWorker, unsigned hardwareThreads)
{
    if (singleWorker || hardwareThreads <= 2)
        return 1;
    return static_cast<int32_t>(hardwareThreads - 1);
}

long stkSelectEngine()
{
    g_conversionWarnings = 0;
    g_regroupPending = 0;
    g_slots = StockEngineSlots{};
    const int32_t mode = engState().ncEngineModeFlags;
    const int index = engineIndexOf(mode);
    if (index < 0)
        return 0;
    // the tile stock cuts on the pool; the 3-axis grid sweeps its wide windows there
    if (kSelectionOrder[index] == kModeMaskTileStock || kSelectionOrder[index] == kModeGrid3Axis)
        slBassThreadPoolInit(stkTilePoolWorkers(engStartup().flag(kFlagSingleWorker), usableProcessors()));
    if (kSelectionOrder[index] == kModeMaskTileStock)
        txlSetDivCntTurnCutStock(engStartup().flag(kFlagTurnDivisionFine) ? kTurnDivisionsFine : kTurnDivisionsPlain);
    if (StockEngineInstaller install = installerOf(index))
        install(g_slots);
    return 0;
}
