// The machine model's hot paths: vmlCollisionCheck for one 10 mm step of the example mill
// with a tool attached (clear of the table, where the boxes prune every pair, and 1 mm
// above it, where the mesh query runs), and loading a machine whose component is an STL
// file of one million triangles (read, collision tree, placement); and one shaded frame of
// the example mill with that component beside it, drawn into a 256 x 256 headless view.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <GL/gl.h>

#include "plat_draw_surface.h"
#include "plat_files.h"
#include "plat_text.h"
#include "sl_facets.h"
#include "sl_primitives.h"
#include "sl_stl.h"
#include "sl_view.h"
#include "vml_machine.h"

namespace {

// The example mill with a 10 x 10 x 100 tool at the head's set point.
bool LoadMillWithTool()
{
    const std::wstring path = platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf");
    if (vmlLoadVM(path.c_str(), 0, 0) != 0)
        return false;
    tagfacets* tool = slBoxFacets(10, 10, 100);
    tagSpecCompInterfaces rec{};
    rec.facets = tool;
    rec.shapeKind = 1;
    rec.carrierKind = kVmTypeTool;
    rec.specialId = 0x08000001;
    rec.position = {-5, -5, -100};
    rec.checkEnabled = rec.show = 1;
    const long attached = vmlAttachSpecComponet(0, &rec);
    slDestroyFacets(tool);
    return attached == 0 && vmlSetColCheck(0, 1) == 0;
}

// Steps of 10 mm along X at the given Z, back and forth over the table.
void CheckSteps(benchmark::State& state, double z)
{
    if (!LoadMillWithTool()) {
        state.SkipWithError("the example mill did not load");
        return;
    }
    double values[kVmMainAxes] = {-200, 0, z};
    vmlTranslate(0, values, nullptr, 0);
    double step = 10;
    for (auto _ : state) {
        if (values[0] + step > 200 || values[0] + step < -200)
            step = -step;
        values[0] += step;
        const long result = vmlCollisionCheck(0, values, nullptr, 0, 0x0E000000, false);
        if (result < 0) {
            state.SkipWithError("check failed");
            break;
        }
        vmlTranslate(0, values, nullptr, 0);
        vmlInitErrorStatus(0);
    }
    state.SetItemsProcessed(state.iterations());
    vmlUnloadVM(-1);
}

void CollisionCheckStepClear(benchmark::State& state)
{
    CheckSteps(state, -50);
}

void CollisionCheckStepNearTable(benchmark::State& state)
{
    CheckSteps(state, -99);
}

struct LargeStlMachine {
    std::wstring folder, stl, msf;
    LargeStlMachine()
    {
        platTempFolder(&folder);
        platMakeTempFile(folder, L"benchvm-", &stl);
        slSetWriteTypeSTL(0);
        slOpenFileSTL(stl.c_str());
        for (int t = 0; t < 1000000; ++t) {
            const double x = t % 1000, y = t / 1000;
            slWriteTriangleSTL({0, 0, 1}, {x, y, 0}, {x + 1, y, 0}, {x, y + 1, 0.5});
        }
        slCloseFileSTL();
        platMakeTempFile(folder, L"benchvm-", &msf);
        const std::string text = "MSFVER 2.0\r\nCOMP_START\r\nCOMP_ID 1\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE STL \"" +
                                 platToUtf8(stl) + "\"\r\nCOLLISION_CHECK YES\r\nCOMP_END\r\n";
        std::FILE* f = std::fopen(platToUtf8(msf).c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    ~LargeStlMachine()
    {
        platRemoveFile(stl.c_str());
        platRemoveFile(msf.c_str());
    }
};

// Written once for the benchmarks that read it.
const LargeStlMachine& largeStlMachine()
{
    static const LargeStlMachine files;
    return files;
}

void LoadMillionTriangleStl(benchmark::State& state)
{
    const LargeStlMachine& files = largeStlMachine();
    for (auto _ : state) {
        if (vmlLoadVM(files.msf.c_str(), 0, 0) != 0) {
            state.SkipWithError("the machine did not load");
            break;
        }
        vmlUnloadVM(0);
    }
}

void DrawMillAndMillionTriangles(benchmark::State& state)
{
    const LargeStlMachine& files = largeStlMachine();
    std::string error;
    const auto surface = platCreatePbufferSurface(256, 256, &error);
    if (!surface) {
        state.SkipWithError("no headless GL context");
        return;
    }
    SLview* view = slCreateView();
    const std::wstring mill = platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf");
    if (slBuildView(view, surface.get(), "bench") != 0 || vmlLoadVM(mill.c_str(), 0, 0) != 0 ||
        vmlLoadVM(files.msf.c_str(), 1, 0) != 1) {
        state.SkipWithError("no view or no machine");
        slDestroyView(view);
        return;
    }
    slSetViewRange(view, -1000, -1000, -1000, 1000, 1000, 1000);
    for (auto _ : state) {
        slBeginDraw(view, 1);
        vmlDrawVM(0, view, 1, 0, -1, nullptr);
        vmlDrawVM(1, view, 1, 0, -1, nullptr);
        glFinish();
        slEndDraw(view, 0);
    }
    vmlUnloadVM(-1);
    slDestroyView(view);
}

BENCHMARK(CollisionCheckStepClear)->Unit(benchmark::kMicrosecond);
BENCHMARK(CollisionCheckStepNearTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadMillionTriangleStl)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DrawMillAndMillionTriangles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
