// Subtraction throughput: ball-end moves over a 200 x 200-tile stock with 1, 2, 4 and 8
// workers (moves per second), the board boolean's time per board against list length, and
// the heap a stock holds: bytes per empty tile once it is ready to cut, and its bar storage
// against the bars in use after the build and after cutting.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <random>

#include "sl_bass_build.h"
#include "sl_bass_subtract.h"
#include "solid/tilestock/subtract_test_util.h"
#include "tilestock/bass_board_boolean.h"

namespace {

constexpr int kShapes = 16;

// A few swept ball-end shapes around the origin; moves place them by matrix.
std::vector<FacetsPtr> BallShapes()
{
    std::mt19937 gen(1);
    std::uniform_real_distribution<double> step(-3, 3), z(0, 3);
    std::vector<FacetsPtr> shapes;
    for (int k = 0; k < kShapes; ++k)
        shapes.push_back(SweptTool(true, 1.5, txpos{0, 0, z(gen)}, txpos{step(gen), step(gen), z(gen)}));
    return shapes;
}

std::vector<tagSLm4x4s> Placements(int n)
{
    std::mt19937 gen(2);
    std::uniform_real_distribution<double> xy(4, 196), z(5, 7);
    std::vector<tagSLm4x4s> out(static_cast<size_t>(n));
    for (tagSLm4x4s& m : out) {
        m = tagSLm4x4s{};
        m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1;
        m.m[12] = xy(gen);
        m.m[13] = xy(gen);
        m.m[14] = z(gen);
    }
    return out;
}

// range(0): workers, range(1): moves.
void BM_SubtractBallMoves(benchmark::State& state)
{
    const auto workers = static_cast<int32_t>(state.range(0));
    const std::vector<FacetsPtr> shapes = BallShapes();
    const std::vector<tagSLm4x4s> moves = Placements(static_cast<int>(state.range(1)));
    slBassThreadPoolInit(workers);
    for (auto _ : state) {
        state.PauseTiming();
        BassPtr stock = MakeBlockStock(200, 200, 20, 1, 10);
        slBassSubtractInit(stock.get());
        state.ResumeTiming();
        // As the cutting library does: the move's place is taken in order, and its swept
        // volume is made (here: copied) on the pool and handed over with the ticket.
        for (size_t k = 0; k < moves.size(); ++k) {
            const BassTicket ticket = slBassThreadPoolPushSerialTarget();
            SLbass* s = stock.get();
            const tagfacets* shape = shapes[k % kShapes].get();
            const tagSLm4x4s* placement = &moves[k];
            slBassSubtractPush(s, [s, shape, placement, ticket](int32_t) {
                slBassSubtractPush(s, ticket, slCopyFacets(shape), placement, nullptr);
            });
        }
        benchmark::DoNotOptimize(slBassSubtractGetResult(stock.get()));
    }
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * moves.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SubtractBallMoves)
    ->ArgsProduct({{1, 2, 4, 8}, {10000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// A stock board of `runs` separate runs cut by a tool run through its middle third.
void BM_BoardBoolean(benchmark::State& state)
{
    const auto runs = static_cast<uint32_t>(state.range(0));
    const uint32_t pitch = 0x1FFFFF / (runs + 1);
    std::vector<BassBar> stockBars;
    for (uint32_t k = 0; k < runs; ++k)
        for (const BassBar& b : SolidColumn(k * pitch, k * pitch + pitch / 2))
            stockBars.push_back(b);
    BassBarVector tool;
    Fill(tool, {Bar(300, runs * pitch / 3, kBarXBoard | kBarUpperSolid),
                Bar(500, 2 * runs * pitch / 3, kBarXBoard | kBarLowerSolid)});
    BassBarVector stock;
    BassBlockResult block;
    double area = 0;
    for (auto _ : state) {
        Fill(stock, stockBars);
        benchmark::DoNotOptimize(BassBoardSubtract(nullptr, 1, stock, tool, block, &area));
    }
    state.counters["bars"] = static_cast<double>(stockBars.size());
}
BENCHMARK(BM_BoardBoolean)->RangeMultiplier(4)->Range(1, 256);

// Heap in use, counting the large blocks the allocator maps on their own.
size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Bar storage against the bars in use, over every board of the stock.
double StorageRatio(const SLbass* stock)
{
    double used = 0, room = 0;
    for (int32_t t = 1; t <= stock->pTiles->nTileCount; ++t)
        for (int set = 0; set < 2; ++set) {
            const BassBarVector* board = BassBoard(stock, set, t);
            used += board->size();
            room += board->capacity();
        }
    return used > 0 ? room / used : 0;
}

// A default-fineness grid over 100 x 100 x 50 without material, made ready to cut; then a
// 100 x 60 x 50 box built as a triangle set and cut by 2,000 ball-end moves across its top.
void BM_StockMemory(benchmark::State& state)
{
    slBassThreadPoolInit(4);
    const std::vector<FacetsPtr> shapes = BallShapes();
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> x(5, 95), y(5, 55), z(46, 49);
    for (auto _ : state) {
        const size_t before = HeapInUse();
        BassPtr empty(slCreateBass());
        txpos min{0, 0, 0}, max{100, 100, 50};
        slFormBass(empty.get(), &min, &max);
        slBassSubtractInit(empty.get());
        state.counters["bytes_per_empty_tile"] =
            static_cast<double>(HeapInUse() - before) / empty->pTiles->nTileCount;

        SLfacet* mesh = slCreateFacet();
        slBuildFacetBox(mesh, 100, 60, 50, 1, txpos{50, 30, 25});
        tagfacets* box = slConvFacetToFacets(mesh);
        BassPtr stock(slCreateBass());
        slBuildBassFacets(stock.get(), box, 1, txpos{0, 0, 0});
        slDestroyFacets(box);
        slDestroyFacet(mesh);
        state.counters["storage_per_bar_built"] = StorageRatio(stock.get());
        slBassSubtractInit(stock.get());
        for (int k = 0; k < 2000; ++k) {
            tagSLm4x4s m{};
            m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1;
            m.m[12] = x(gen), m.m[13] = y(gen), m.m[14] = z(gen);
            slBassSubtractPush(stock.get(), shapes[static_cast<size_t>(k) % kShapes].get(), &m, nullptr);
        }
        slBassSubtractGetResult(stock.get());
        state.counters["storage_per_bar_cut"] = StorageRatio(stock.get());
    }
    slBassThreadPoolTerm();
}
BENCHMARK(BM_StockMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
