// The software renderer on a 100 x 80 x 30 block with a 10 deep pocket, seen isometrically
// in a 1000 x 800 window: a full frame and incremental ones (`changed` 1: one tile column
// across the block; 2: the tiles one move changes, a 10 mm tool's 10 mm line at the pocket's
// middle, x 45..65 and y 30..40), in board and tile mode, for 1 .. 8 workers. Board mode at the default fineness (1.3 tiles a
// pixel column); tile mode on 0.5 mm tiles (about two pixels a tile), since the pass takes
// whole tiles only where they are wider than a pixel column. Each iteration is the pass's
// set-up and MakeBuffer; items are frames; `swept` is 1 when the pass ran in tile mode.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>

#include "glview/bass_view.h"
#include "plat_draw_surface.h"
#include "render/make_buffer.h"
#include "sl_bass_build.h"
#include "sl_bass_pool.h"
#include "sl_bass_subtract.h"
#include "sl_primitives.h"
#include "solid/tilestock/subtract_test_util.h"

namespace {

constexpr int kWidth = 1000, kHeight = 800;

struct RenderScene {
    std::unique_ptr<PlatDrawSurface> surface = platCreatePbufferSurface(kWidth, kHeight, nullptr);
    SLview* view = slCreateView();
    BassPtr stock{slCreateBass()};

    explicit RenderScene(double tileSize)
    {
        if (!surface || slBuildView(view, surface.get(), "bench") != 0)
            return;
        slSetViewSize(view, kWidth, kHeight);
        slSetViewPlane(view, 3);
        slSetViewRange(view, 100, 80, 30, 0, 0, 0);
        slBuildBassViewBuf(view, 1);
        slBeginDraw(view, 1);
        glEnable(GL_DEPTH_TEST);
        FacetsPtr box(slBoxFacets(100, 80, 30));
        if (tileSize > 0)
            slBuildSpecBassFacets(stock.get(), box.get(), 1, txpos{0, 0, 0}, txpos{0, 0, 0}, tileSize);
        else
            slBuildBassFacets(stock.get(), box.get(), 1, txpos{0, 0, 0});
        slBassSubtractInit(stock.get());
        FacetsPtr pocket(slBoxFacets(40, 30, 10));
        Translate(pocket.get(), 30, 20, 20);
        slBassSubtractSync(stock.get(), pocket.get(), nullptr);
        slBassThreadPoolWait();
    }
    ~RenderScene()
    {
        slEndDraw(view, 0);
        slDestroyView(view);
    }
    bool ready() const { return surface && view->bassViewBuf[0] && stock->pTiles; }
};

// The changed tiles' window (first column, first row, last column, last row) of a case.
std::array<int32_t, 4> changedTiles(const SLbass* stock, int64_t changed)
{
    const BassTiles& t = *stock->pTiles;
    if (changed == 1)
        return {t.nTileCntX / 2, 0, t.nTileCntX / 2, t.nTileCntY - 1};
    const auto tile = [&](double at) { return static_cast<int32_t>(at / stock->dTileSize); };
    return {tile(45), tile(30), tile(65), tile(40)};
}

void BM_MakeBuffer(benchmark::State& state)
{
    const bool tileMode = state.range(0) != 0, incremental = state.range(1) != 0;
    RenderScene scene(tileMode ? 0.5 : 0);
    if (!scene.ready()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    slBassThreadPoolInit(static_cast<int32_t>(state.range(2)));
    const SLbassViewBuf* set = scene.view->bassViewBuf[0];
    const uint32_t flags = (tileMode ? kBassShowTileMode : 0) | (incremental ? kBassShowIncremental : 0);
    const std::array<int32_t, 4> changed = changedTiles(scene.stock.get(), state.range(1));
    for (auto _ : state) {
        tagBassView* r = BassViewSetUp(scene.stock.get(), scene.view, flags,
                                       {set->color, set->colorRot, set->depth, set->depthRot, nullptr, nullptr}, nullptr);
        if (!r) {
            state.SkipWithError("the stock is off the view");
            return;
        }
        if (incremental)
            BassSetChangedArea(scene.stock.get(), r, changed.data());
        state.counters["swept"] = r->mode == kBassTileMode;
        const long status = MakeBuffer(scene.stock.get(), r, r->firstColumn, r->lastColumn,
                                       static_cast<long>(r->nearCorner.x + 0.5));
        BassViewFree(r);
        if (status != 0) {
            state.SkipWithError("render failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MakeBuffer)
    ->ArgNames({"tile", "changed", "workers"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
