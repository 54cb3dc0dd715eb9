// GL views: compositing a 1920 x 1080 colour and depth image into the frame (two
// glDrawPixels with the stencil test) and the display pass's set-up of the example job's
// stock as its run cut it (default fineness), seen isometrically in a full-HD window.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <vector>

#include "glview/bass_view.h"
#include "glview/composite.h"
#include "plat_draw_surface.h"
#include "solid/glview/example_cut_stock.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// The surface is declared first, so it exists before the view is built on it and is released only
// after the destructor body has taken the view down.
struct FullHdView {
    std::unique_ptr<PlatDrawSurface> surface = platCreatePbufferSurface(kWidth, kHeight, nullptr);
    SLview* view = slCreateView();

    FullHdView()
    {
        // A constructor cannot return a failure, so it stops here and leaves callers to test
        // ready() before using the view. The surface is tested first because get() would otherwise
        // hand a null surface to slBuildView.
        if (!surface || slBuildView(view, surface.get(), "bench") != 0)
            return;
        slSetViewSize(view, kWidth, kHeight);
        slSetViewPlane(view, 3);
        slSetViewRange(view, 100, 80, 30, 0, 0, 0);
        slBuildBassViewBuf(view, 1);
        slBeginDraw(view, 1);
        glEnable(GL_DEPTH_TEST);
    }
    ~FullHdView()
    {
        slEndDraw(view, 0);
        slDestroyView(view);
    }
    bool ready() const { return surface && view->bassViewBuf[0]; }
};

void BM_CompositeFullHd(benchmark::State& state)
{
    FullHdView hd;
    if (!hd.ready()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    std::vector<uint32_t> color(static_cast<size_t>(kWidth) * kHeight, 0xFF3080C0);
    std::vector<float> depth(color.size(), 1.0f);
    // The width is even, so this sets every even column to 0.4 and leaves the odd ones at 1.0, the
    // default depth clear value.
    for (size_t i = 0; i < depth.size(); i += 2)
        depth[i] = 0.4f;
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, with the origin at the lower left. Near 0 and far -1 make window
    // depth equal to z: 0.4 maps to 2 * 0.4 - 1 = -0.2 in device coordinates, which the default
    // depth range turns back into 0.4.
    glOrtho(0, kWidth, 0, kHeight, 0, -1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (auto _ : state) {
        // Without this clear, the depths left by one iteration would be what the next one is
        // tested against.
        glClear(GL_DEPTH_BUFFER_BIT);
        BassSetRasterPos(nullptr, 0, 0, 0.4);
        BassCompositeDepthStencil(color.data(), depth.data(), L"", 0, 0, 0.4, kWidth, kHeight);
        // GL may queue commands and return early; waiting here puts the drawing itself into the
        // measured time.
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_CompositeFullHd)->Unit(benchmark::kMillisecond);

void BM_SetUpCutStock(benchmark::State& state)
{
    FullHdView hd;
    if (!hd.ready()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    // Loaded once before the loop, so running the job is not timed. As it is declared after hd,
    // the stock is released while the view and its surface still exist.
    BassPtr stock = loadExampleCutStock();
    if (!stock) {
        state.SkipWithError("the example job's batch did not run");
        return;
    }
    const txpos& o = stock->BassOriginInWorld;
    // Replaces the constructor's range, which starts at zero, with the same 100 x 80 x 30 extent
    // placed at the stock's world origin.
    slSetViewRange(hd.view, o.x, o.y, o.z, o.x + 100, o.y + 80, o.z + 30);
    const SLbassViewBuf* set = hd.view->bassViewBuf[0];
    const BassPassImages images = {set->color, set->colorRot, set->depth, set->depthRot, nullptr, nullptr};
    for (auto _ : state) {
        // Every iteration builds a new record and frees it at the end, so the reported time covers
        // set-up, depth scaling and release together.
        tagBassView* record = BassViewSetUp(stock.get(), hd.view, kBassShowTileMode, images, nullptr);
        if (!record) {
            state.SkipWithError("the stock is off the window");
            return;
        }
        BassCompleteDepthScale(stock.get(), record);
        benchmark::DoNotOptimize(record->renderPixels);
        BassViewFree(record);
    }
}
BENCHMARK(BM_SetUpCutStock)->Unit(benchmark::kMillisecond);

} // namespace
