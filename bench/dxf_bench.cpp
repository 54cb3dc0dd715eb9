// Load time of a 100,000-entity drawing into the DXF overlay: lines, arcs, circles and
// light-weight polylines in equal parts on 10 layers, read, expanded into segments and
// installed in the layer table, then unloaded.
#include "gui_dxf.h"
#include "gui_engine.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

constexpr int kEntities = 100000;

std::wstring writeDrawing(const TempFolder& folder)
{
    const std::wstring path = folder.file(L"large.dxf");
    std::ofstream out(platToUtf8(path));
    out << "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < kEntities; ++i) {
        // Integer division lays the entities on a grid of 1000 columns and 100 rows. Entity 2345
        // sits at x = 345, y = 2, and is an arc (2345 % 4 = 1) on layer L5. Lines and circles fall
        // on even layers, arcs and polylines on odd ones.
        const double x = i % 1000, y = i / 1000;
        out << "0\n";
        switch (i % 4) {
        case 0: out << "LINE\n8\nL" << i % 10 << "\n10\n" << x << "\n20\n" << y << "\n11\n" << x + 0.5 << "\n21\n" << y << "\n"; break;
        case 1: out << "ARC\n8\nL" << i % 10 << "\n10\n" << x << "\n20\n" << y << "\n40\n0.4\n50\n0\n51\n90\n"; break;
        case 2: out << "CIRCLE\n8\nL" << i % 10 << "\n10\n" << x << "\n20\n" << y << "\n40\n0.3\n"; break;
        default:
            // A closed triangle of three vertices; the bulge (code 42) follows the second vertex
            // and so bends the edge from there to the third, an arc of about 87 degrees.
            out << "LWPOLYLINE\n8\nL" << i % 10 << "\n90\n3\n70\n1\n10\n" << x << "\n20\n" << y << "\n10\n" << x + 0.5
                << "\n20\n" << y << "\n42\n0.4\n10\n" << x << "\n20\n" << y + 0.5 << "\n";
        }
    }
    out << "0\nENDSEC\n0\nEOF\n";
    return path;
}

void LoadLargeDrawing(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles the
    // iteration count; the folder is shared, while the engine is started and stopped in each call.
    static const TempFolder folder("tx-dxf-bench-");
    if (jobStartEngine(folder.folder(), true) != 0) {
        state.SkipWithError("the engine does not start");
        return;
    }
    const std::wstring path = writeDrawing(folder);
    for (auto _ : state) {
        if (guiLoadDxfDisplay(path.c_str(), 1) != 0)
            state.SkipWithError("the drawing was refused");
        // Unloading is left out of the measured time.
        state.PauseTiming();
        guiAllUnloadDxfDisplay();
        state.ResumeTiming();
    }
    state.counters["entities"] = kEntities;
    guiTermDll();
}
BENCHMARK(LoadLargeDrawing)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
