// The example job's stock in the 3-axis grid at pitch 0.2 (501 x 401 cells) drawn in a
// 1,920 x 1,080 view: a redraw after one cutting move (the columns over its cells), a
// whole render, and a redraw of the kept image.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/cut_colors.h"
#include "core/engine_state.h"
#include "gridstock/grid_image.h"
#include "gridstock/grid_model.h"
#include "gui_engine.h"
#include "gui_view.h"
#include "integration/job_session.h"
#include "plat_draw_surface.h"
#include "support/scratch_folder.h"
#include "stockengine/stock_engine.h"
#include "work/work_build.h"
#include "work/work_units.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct GridViewSession {
    TempFolder folder{"tx-grid-image-bench-"};
    ExampleJob job;
    std::unique_ptr<PlatDrawSurface> surface;
    long view = -1;

    bool start()
    {
        std::string error;
        if (jobStartEngine(folder.folder(), false) != 0 || jobLoad(jobExampleFiles(), job) != 0)
            return false;
        engState().ncEngineModeFlags = (engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock)) | kModeGrid3Axis;
        cutColorInit(engState().ncEngineModeFlags);
        wrkSelectStockEngine();
        tagWrkJigInterface r{};
        r.shape = kShapeBox;
        r.dims[0] = 100, r.dims[1] = 80, r.dims[4] = 30;
        r.prec = 0.2;
        if (wrkSetWorkParam(0, &r) != 0 || wrkBuildWorks(0, 1) != 0 || grdModel().mode != kGridMode3Axis)
            return false;
        surface = platCreatePbufferSurface(kWidth, kHeight, &error);
        view = surface ? guiInitTxView(nullptr, surface.get(), kWidth, kHeight, nullptr) : -1;
        return view >= 0 && guiSetPlaneTxView(view, 3) == 0 && guiDrawTxView(view) == 0;
    }
    ~GridViewSession() { guiTermDll(); }
};

// Arg 2: the whole grid changed before each redraw; 1: a move changed its cells; 0: nothing.
void BM_GridRedraw(benchmark::State& state)
{
    GridViewSession session;
    if (!session.start()) {
        state.SkipWithError("no grid view");
        return;
    }
    for (auto _ : state) {
        if (state.range(0) == 2)
            grdImageInvalidate();
        if (state.range(0) == 1)
            grdImageChanged(200, 190, 260, 210); // what a cutting move 12 long with a D10 mill does
        guiDrawTxView(session.view);
    }
    state.counters["redraws/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GridRedraw)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
