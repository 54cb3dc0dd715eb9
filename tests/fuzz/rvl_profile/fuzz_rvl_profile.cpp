// Fuzz target: arbitrary bytes as a revolved profile file. What builds is a closed chain
// that the measures, the tidying of zero elements and a subtraction of a groove can take.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sl_rvl_ops.h"
#include "support/scratch_folder.h"

namespace {

tagRvls* Groove()
{
    tagRvls* tool = slCreateRvl();
    slBuildRvl(tool, kRvlBuildFrustum, 5, 5, 2, nullptr, 0);
    slTransRvl(tool, txpos{0, 0, 1});
    return tool;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile input(L"fuzzrvl-");
    const std::wstring& path = input.Write(data, size);
    tagRvls* solid = slCreateRvl();
    solid->stepCount = 12; // keeps arcs to few pieces
    const long status = slBuildRvl(solid, kRvlBuildProfileFile, 0, 0, 0, path.c_str(), 1);
    if (status != 0 && solid->forms)
        std::abort(); // a failed build must leave nothing
    if (status == 0 && solid->forms) {
        slVolumeRvl(solid);
        slSurfaceRvl(solid);
        slGravityRvl(solid);
        slIsRvlTorus(solid);
        slDeleteZeroRvlForm(solid, 1e-7);
        if (slCountRvlForm(solid) <= 200) {
            tagRvls* tool = Groove();
            slSubtRvl(solid, tool);
            slDestroyRvl(tool);
        }
    }
    slDestroyRvl(solid);
    return 0;
}
