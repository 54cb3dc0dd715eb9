// Fuzz target of the work-file header checks: any bytes, classified by the strict and the
// lenient check and by the tile loader's check, must give a status and never a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "support/scratch_folder.h"
#include "work/work_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile scratch(L"fuzz-wrk-");
    const std::wstring& path = scratch.Write(data, size);
    for (int strict : {0, 1}) {
        std::FILE* f = std::fopen(platToUtf8(path).c_str(), "rb");
        if (!f)
            std::abort();
        const long r = wrkCheckFileHeader(f, strict);
        std::fclose(f);
        if (r > 1)
            std::abort();
    }
    wrkFileHeader header{};
    if (wrkCheckStockFileHeader(path.c_str(), kWrkBodyTile, &header) == 0 && header.bodyDigit != 2 &&
        header.bodyDigit != 0)
        std::abort();
    return 0;
}
