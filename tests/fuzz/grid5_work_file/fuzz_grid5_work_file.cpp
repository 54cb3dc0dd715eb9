// Fuzz target of the 5-axis grid's work-file loader: any bytes either load into a grid whose
// chains stay inside its records, or are refused with the grid left as it was; the loader
// never allocates more than the grid's budget.
#include <cstdint>
#include <cstdlib>

#include "core/engine_state.h"
#include "gridstock/cell_spans.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_work_file.h"
#include "support/scratch_folder.h"

namespace {

constexpr int64_t kBudget = 1 << 20;

void freshModel()
{
    const double box[6] = {0, 0, 0, 10, 10, 10};
    if (grdBuildGrid(kGridMode5Axis, box, 1, kBudget) != 0)
        std::abort();
}

// Every cell's stack reads within its bound: no chain leaves the records or loops.
bool stacksReadable()
{
    static std::vector<CellSpan> spans(kMaxCellSpans);
    const GridStock& g = grdModel();
    for (int32_t iy = 0; iy <= g.ny; ++iy)
        for (int32_t ix = 0; ix <= g.nx; ++ix) {
            CellRecord hit{};
            if (gridGetCellStack(ix, iy, spans.data(), &hit) < 0 || hit.link != 0)
                return false;
        }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile scratch(L"fuzz-grid5-wrk-");
    engState().ncEngineModeFlags = kModeGridMultiAxis;
    freshModel();
    const std::wstring& path = scratch.Write(data, size);
    const long r = wrkLoadGridWork(0, path.c_str(), nullptr, nullptr);
    const GridStock& g = grdModel();
    if (r != 0 && (g.mode != kGridMode5Axis || g.nx != 10 || g.ny != 10))
        std::abort(); // a refused file changed the grid
    if (r == 0 && (g.mode != kGridMode5Axis || g.cellCount != (g.nx + 1) * (g.ny + 1) ||
                   static_cast<int64_t>(g.pool1.size() + g.pool2.size()) * 16 > kBudget || !stacksReadable()))
        std::abort();
    return 0;
}
