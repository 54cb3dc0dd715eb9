// The 3D view on the example job: guiDrawTxView of the cut stock at 1000 x 800 with the
// frame read back, and the job's run with a view following it against a run without.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <vector>

#include "gui_engine.h"
#include "gui_view.h"
#include "integration/job_session.h"
#include "plat_draw_surface.h"
#include "support/scratch_folder.h"

namespace {

// Both benchmarks go through ViewSession, which starts the engine, loads the example job and, on
// request, attaches a view to an offscreen pbuffer. The draw benchmark runs the job once and then
// times repeated frames of the finished stock. The run benchmark starts a new session for each
// iteration.
constexpr int kWidth = 1000, kHeight = 800;

// The destructor body runs before the members are destroyed, so the engine is shut down while the
// surface, handed to the view as a raw pointer, and the folder still exist.
struct ViewSession {
    TempFolder folder{"tx-view-bench-"};
    ExampleJob job;
    std::unique_ptr<PlatDrawSurface> surface;
    long view = -1;

    bool start(bool withView)
    {
        std::string error;
        if (jobStartEngine(folder.folder(), false) != 0 || jobLoad(jobExampleFiles(), job) != 0)
            return false;
        if (!withView)
            return true;
        surface = platCreatePbufferSurface(kWidth, kHeight, &error);
        // Without a surface the view stays -1, and the check below fails before any plane is set.
        view = surface ? guiInitTxView(nullptr, surface.get(), kWidth, kHeight, nullptr) : -1;
        return view >= 0 && guiSetPlaneTxView(view, 3) == 0;
    }
    ~ViewSession() { guiTermDll(); }
};

void BM_DrawCutStockWithReadBack(benchmark::State& state)
{
    ViewSession session;
    if (!session.start(true) || jobRun(jobExampleFiles().nc) != 0) {
        state.SkipWithError("no view or no run");
        return;
    }
    std::vector<uint8_t> pixels(size_t{kWidth} * kHeight * 4);
    for (auto _ : state) {
        guiDrawTxView(session.view);
        // glReadPixels needs a current context. Reading into client memory waits for the rendering
        // to finish, so the time covers the drawn frame and not just the queued commands.
        session.surface->MakeCurrent();
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        session.surface->Done();
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// With wall time, the frames/s rate is also divided by elapsed time rather than CPU time.
BENCHMARK(BM_DrawCutStockWithReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunExample(benchmark::State& state)
{
    const bool withView = state.range(0) != 0;
    for (auto _ : state) {
        // Engine start, job load and view creation happen with the timer stopped.
        state.PauseTiming();
        ViewSession session;
        if (!session.start(withView)) {
            state.SkipWithError("no view");
            return;
        }
        state.ResumeTiming();
        jobRun(jobExampleFiles().nc);
        jobStockVolume();
    }
}
BENCHMARK(BM_RunExample)->Arg(0)->Arg(1)->ArgName("view")->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
