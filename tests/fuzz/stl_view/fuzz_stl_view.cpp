// Fuzz target of the STL view's reader and export: any bytes load (the model's count then
// matches its facets) or fail with a code; with the export on, the split outputs are
// written to a private folder and never left half-made.
#include <cstdint>
#include <cstdlib>

#include "support/scratch_folder.h"
#include "work/stl_view_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TempFolder folder("fuzz-stl-view-");
    static ScratchFile scratch(L"fuzz-stl-view-");
    const std::wstring& path = scratch.Write(data, size);
    StlViewModel& model = stlViewModel();
    for (int exportOn = 0; exportOn < 2; ++exportOn) {
        StlViewSettings& s = stlViewSettings();
        s = StlViewSettings{};
        s.exportOn = static_cast<int16_t>(exportOn);
        s.format = size % 2 ? kStlOutputBinary : 0;
        s.splitAxis = kStlSplitX + static_cast<int32_t>(size % 3);
        s.outPath1 = folder.file(L"out-1.stl");
        s.outPath2 = folder.file(L"out-2.stl");
        const long r = stlViewLoadFacets(model, txpos{1, 2, 3}, path.c_str());
        if (r == 0 && model.facets.size() != static_cast<size_t>(model.count) * 12)
            std::abort();
        if (s.exportOn != 0)
            std::abort(); // the export ends with the first pass, whatever it met
    }
    return 0;
}
