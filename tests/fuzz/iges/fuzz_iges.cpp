// Fuzz target of the IGES import: any bytes are imported into a small 3-axis grid or refused
// with a code; the import never crashes, hangs or allocates what a count in the file claims.
#include <cstdint>
#include <cstdlib>

#include "core/engine_state.h"
#include "gridstock/grid_model.h"
#include "support/scratch_folder.h"
#include "gridstock/iges_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile scratch(L"fuzz-iges-");
    engState().ncEngineModeFlags = kModeGrid3Axis;
    engState().modelMemoryBytes = 1 << 20;
    engStartup().igesOption = 128; // the coarsest sampling keeps each input quick
    const std::wstring& path = scratch.Write(data, size);
    const long r = igesImportToGrid(path.c_str(), 1.0);
    if (r != 0 && r != -1)
        std::abort();
    const GridStock& g = grdModel();
    if (r == 0 && g.mode == kGridMode3Axis && g.cells.size() < static_cast<size_t>(g.cellCount))
        std::abort();
    return 0;
}
