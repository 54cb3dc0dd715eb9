// Cut volume and subtract results of the tile stocks. Everything that reads a stock's
// running sums either runs as a serial pool task or waits for the pool first, so the sums
// hold exactly the subtractions pushed before it.
#include "tilestock/tile_cut_volume.h"
#include "stockengine/stock_engine.h"

#include "core/engine_state.h"
#include "core/message_list.h"
#include "sl_bass_pool.h"
#include "sl_bass_subtract.h"
#include "sl_geom_status.h"
#include "txl_stock.h"
#include "tilestock/tile_stock.h"
#include "work/work_units.h"

namespace {

constexpr int32_t kCollectFunction = 0x1CC;
constexpr int32_t kWorkChangedBit = 0x1;

// Ends the accounting of every tile stock and returns the sum removed.
double termAll()
{
    // Works without a tile stock are skipped and add nothing. The sums are final only once the
    // queued cuts have landed, so callers run this from a serial task or after waiting for the
    // pool.
    double sum = 0.0;
    for (int w = 0; w < kWrkWorkTableSize; ++w)
        if (SLbass* bass = wrkTileBassOf(w))
            sum += slBassSubtractCutVolumeTerm(bass);
    return sum;
}

void initAll()
{
    for (int w = 0; w < kWrkWorkTableSize; ++w)
        if (SLbass* bass = wrkTileBassOf(w))
            slBassSubtractCutVolumeInit(bass);
}

void addTo(double* out, double value)
{
    if (out)
        *out += value;
}

} // namespace

void trxBassCutVolumeInit()
{
    slBassThreadPoolPushSerial(BassTask([](int32_t) { initAll(); }));
}

void trxBassCutVolumeTermAsync(float* single, double* out1, double* out2)
{
    // The lambda holds copies of the pointers, not of the totals, and writes through them later on
    // a worker. All three targets are added to, never overwritten, and any of them may be null.
    slBassThreadPoolPushSerial(BassTask([single, out1, out2](int32_t) {
        const double sum = termAll();
        if (single)
            *single += static_cast<float>(sum);
        addTo(out1, sum);
        addTo(out2, sum);
    }));
}

void trxBassCutVolumeUpdateMaxAsync(double* maximum, double* out1, double* out2)
{
    slBassThreadPoolPushSerial(BassTask([maximum, out1, out2](int32_t) {
        // The maximum only rises, while the two totals gain every sum. With a maximum of 5 and
        // sums of 3 and then 8, it ends at 8 and each total has grown by 11.
        const double sum = termAll();
        if (maximum && sum > *maximum)
            *maximum = sum;
        addTo(out1, sum);
        addTo(out2, sum);
    }));
}

void trxBassCutVolumeTermMaxAsync(float* single, double* maximum)
{
    slBassThreadPoolPushSerial(BassTask([single, maximum](int32_t) {
        // Here the value is overwritten rather than added to. The maximum is zeroed even when
        // there is no float to receive it, so the next search starts afresh.
        if (single && maximum)
            *single = static_cast<float>(*maximum);
        if (maximum)
            *maximum = 0.0;
    }));
}

double wrkTotalCutVolume(bool wait)
{
    double sum = 0.0;
    if (wait) {
        // The wait must come first, because the sums are read on the calling thread. Reopening the
        // accounting afterwards makes the next total count only later cuts.
        slBassThreadPoolWait();
        sum = termAll();
        initAll();
        return sum;
    }
    for (int w = 0; w < kWrkWorkTableSize; ++w)
        if (TXLstock* stock = wrkTileStock(w)) {
            double volume = 0.0;
            txlGetStockCutVolume(stock, &volume);
            sum += volume;
        }
    return sum;
}

void wrkCollectSubtractResults()
{
    if (!engTileStockMode())
        return;
    for (int w = 0; w < kWrkWorkTableSize; ++w) {
        SLbass* bass = wrkTileBassOf(w);
        if (!bass)
            continue;
        const long result = slBassSubtractGetResult(bass);
        if (result != 0) {
            // Failures count as changes too. The reset keeps one result from being reported again
            // at the next collection, and the local copy still serves the tests below.
            wrkSetWorkFlags(w, 0, kWorkChangedBit);
            slBassSubtractResetResult(bass);
        }
        if (result == kSlErrNoMemory)
            msgReport(kMsgDefaultNotBuilt, 0, msgLocation(kCollectFunction, 1), kMsgNoBlockPosition);
        else if (result < 0)
            msgReport(kMsgSubtractFailed, 0, msgLocation(kCollectFunction, 2), kMsgNoBlockPosition);
    }
}

void tileInitRunCutVolume()
{
    if (!engTileStockMode())
        return;
    slBassThreadPoolWait();
    for (int w = 0; w < kWrkWorkTableSize; ++w)
        txlInitStockCutVolume(wrkTileStock(w));
}
