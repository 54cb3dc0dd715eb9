// The stock services' tests per call on the example's box stock (100 x 80 x 30 at the
// default fineness): a holder-sized facet set (cylinder 30 x 40) moving 100 mm along a slot
// 40 wide and 5 deep milled through the stock, 1 mm above its floor and clear of its walls,
// tested at every half tile; a flat end mill of 10 touching the top from 10 above.
#include <benchmark/benchmark.h>

#include <memory>

#include "cut/fixtures/tool_fixtures.h"
#include "cut/stockcut/stock_fixtures.h"
#include "sl_matrix.h"
#include "sl_primitives.h"
#include "txl_stock.h"
#include "txl_toolshape.h"

namespace {

constexpr double kDefaultFineness = 5;

struct StockDeleter {
    void operator()(TXLstock* s) const { txlDestroyStock(s); }
};

void BM_LinColStockXFacets(benchmark::State& state)
{
    std::unique_ptr<TXLstock, StockDeleter> stock(MakeBoxStock(100, 80, 30, kDefaultFineness));
    tagSLm4x4s identity;
    slM4x4pReset(&identity);
    tagToolList cutter = MillingTool(kToolFlat, 40, 60, 20);
    txlBuildToolShape(&cutter, nullptr, 1, 0, 36);
    long direction = kTxlMoveOther;
    txlLinMillStock(stock.get(), &cutter, kTxlCutRemove, {-25, 40, 25}, {125, 40, 25}, &identity, &identity,
                    &direction, 3, 0.01, nullptr, nullptr);
    tagfacets* holder = slCylinderFacets(30, 40);
    long hits = 0;
    for (auto _ : state)
        hits += txlLinColStockXFacets(stock.get(), holder, {0, 40, 26}, {100, 40, 26}, &identity, 1, 0);
    if (hits != 0)
        state.SkipWithError("the holder should pass the slot clear");
    benchmark::DoNotOptimize(hits);
    slDestroyFacets(holder);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LinColStockXFacets)->Unit(benchmark::kMillisecond);

void BM_MillTouchStock(benchmark::State& state)
{
    std::unique_ptr<TXLstock, StockDeleter> stock(MakeBoxStock(100, 80, 30, kDefaultFineness));
    tagToolList tool = MillingTool(kToolFlat, 10, 50, 20);
    txlBuildToolShape(&tool, nullptr, 1, 0, 36);
    double distance = 0;
    for (auto _ : state)
        txlMillTouchStock(stock.get(), &tool, {50, 40, 40}, {50, 40, 0}, nullptr, &distance);
    benchmark::DoNotOptimize(distance);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MillTouchStock)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
