// Fuzz target: arbitrary bytes as an STL file, read with form detection and with each
// form forced, through the mesh and set builders and the bounds read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "plat_files.h"
#include "plat_text.h"
#include "sl_stl.h"

namespace {

int32_t Accept(txpos, txpos, txpos, txpos)
{
    return 0;
}

// The input file, made once and removed when the process ends.
struct TempStl {
    std::wstring path;
    TempStl()
    {
        std::wstring folder;
        if (platTempFolder(&folder))
            platMakeTempFile(folder, L"fuzzstl-", &path);
    }
    ~TempStl() { platRemoveFile(path.c_str()); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TempStl temp;
    const std::wstring& path = temp.path;
    std::FILE* file = std::fopen(platToUtf8(path).c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    slReadSTL(path.c_str(), Accept);
    slChangeSTLformat(1);
    slReadSTL(path.c_str(), nullptr);
    slChangeSTLformat(0);
    slChangeSTLinverse();
    slCountSTL(path.c_str());
    slCheckSTL(path.c_str());
    SLfacet* mesh = slCreateFacet();
    slBuildFacetSTL(mesh, path.c_str(), 1, {1, 2, 3});
    slDestroyFacet(mesh);
    slDestroyFacets(slBuildFacetsSTL(path.c_str(), 2, {0, 0, 0}));
    return 0;
}
