// Fuzz target: arbitrary bytes as a facet text file, read into a mesh and, when that
// works, written back and read again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "plat_files.h"
#include "plat_text.h"
#include "sl_facet_io.h"

namespace {

// The input and output files, made once and removed when the process ends.
struct TempFiles {
    std::wstring input, output;
    TempFiles()
    {
        std::wstring folder;
        if (platTempFolder(&folder)) {
            platMakeTempFile(folder, L"fuzzfct-", &input);
            platMakeTempFile(folder, L"fuzzfct-out-", &output);
        }
    }
    ~TempFiles()
    {
        platRemoveFile(input.c_str());
        platRemoveFile(output.c_str());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TempFiles temp;
    std::FILE* file = std::fopen(platToUtf8(temp.input).c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    SLfacet* mesh = slCreateFacet();
    if (slBuildFacetFCT(mesh, temp.input.c_str(), {1, 2, 3}) == 0 &&
        slOutputDbgSLfacet(temp.output.c_str(), 1, mesh) == 0)
        slBuildFacetFCT(mesh, temp.output.c_str(), {0, 0, 0});
    slDestroyFacet(mesh);
    return 0;
}
