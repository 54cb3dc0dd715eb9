// Fuzz target of the tile stock body reader: any bytes, read as a file at offset 0 and
// also with the header only, must give a status and never a crash or a runaway allocation.
#include <cstdint>
#include <string>

#include "sl_bass.h"
#include "support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile scratch(L"fuzz-bass-");
    const std::wstring& path = scratch.Write(data, size);
    for (wchar_t headerOnly : {L'\0', L'\1'}) {
        SLbass* stock = slCreateBass();
        int end = 0;
        slReadFileBass(path.c_str(), 0, &end, stock, 0, headerOnly);
        slVolumeBass(stock);
        slDestroyBass(stock);
    }
    return 0;
}
