// Fuzz target of the 3-axis grid's work-file loader: any bytes either load into a model whose
// counts agree with its cells, or are refused with the model left as it was; the loader
// never allocates more than the grid's budget.
#include <cstdint>
#include <cstdlib>

#include "core/engine_state.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_work_file.h"
#include "support/scratch_folder.h"

namespace {

constexpr int64_t kBudget = 4 << 20;

void freshModel()
{
    const double box[6] = {0, 0, 0, 10, 10, 10};
    if (grdBuildGrid(kGridMode3Axis, box, 1, kBudget) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile scratch(L"fuzz-grid-wrk-");
    engState().ncEngineModeFlags = kModeGrid3Axis;
    freshModel();
    const std::wstring& path = scratch.Write(data, size);
    const long r = wrkLoadGridWork(0, path.c_str(), nullptr, nullptr);
    const GridStock& g = grdModel();
    if (r != 0 && (g.nx != 10 || g.ny != 10 || g.cellCount != 121))
        std::abort(); // a refused file changed the model
    if (r == 0 && (g.cellCount != (g.nx + 1) * (g.ny + 1) || g.cells.size() < static_cast<size_t>(g.cellCount) ||
                   static_cast<int64_t>(g.cells.size()) * 6 > kBudget))
        std::abort();
    return 0;
}
