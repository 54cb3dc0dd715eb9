// Fuzz target: arbitrary bytes as a B-rep file; what the reader accepts is checked,
// measured, converted to a mesh and written back.
#include <cstddef>
#include <cstdint>

#include "sl_brep.h"
#include "support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile input(L"fuzzbrp-");
    static ScratchFile output(L"fuzzbrpout-");
    tagBreps* solid = slCreateBrep();
    wchar_t title[16];
    if (slInputBrep(input.Write(data, size).c_str(), solid, title) == 0) {
        brCHECKtopology(solid);
        long facet = 0;
        brIsRightWelFacet(solid, &facet);
        slVolumeBrep(solid);
        slSurfaceBrep(solid);
        slTransBrep(solid, {1, 2, 3});
        slCountObjBrep(solid);
        SLfacet* mesh = slCreateFacet();
        slCnvBrepToFacet(mesh, solid);
        slDestroyFacet(mesh);
        slOutputBrep(output.Path().c_str(), solid, title);
    }
    slDestroyBrep(solid);
    return 0;
}
