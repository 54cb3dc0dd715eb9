// Fuzz target of the tile stock body reader: any bytes, read as a file at offset 0 and
// also with the header only, must give a status and never a crash or a runaway allocation.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "plat_files.h"
#include "plat_text.h"
#include "sl_bass.h"

namespace {

// One scratch file per process, removed when the process ends.
struct ScratchFile {
    ScratchFile()
    {
        std::wstring folder;
        if (!platTempFolder(&folder) || !platMakeTempFile(folder, L"fuzz-bass-", &path))
            std::abort();
    }
    ~ScratchFile() { platRemoveFile(path.c_str()); }
    std::wstring path;
};

const std::wstring& ScratchPath()
{
    static const ScratchFile scratch;
    return scratch.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring& path = ScratchPath();
    FILE* f = std::fopen(platToUtf8(path).c_str(), "wb");
    if (!f)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    for (wchar_t headerOnly : {L'\0', L'\1'}) {
        SLbass* stock = slCreateBass();
        int end = 0;
        slReadFileBass(path.c_str(), 0, &end, stock, 0, headerOnly);
        slVolumeBass(stock);
        slDestroyBass(stock);
    }
    return 0;
}
