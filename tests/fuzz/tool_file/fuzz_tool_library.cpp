// Fuzz target of the tool, holder and attachment library readers: the input is loaded as
// each kind of library and saved again.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "txl_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string base = "/tmp/txl-fuzz-lib-" + std::to_string(getpid());
    const std::string input = base + ".lib", output = base + ".out";
    FILE* file = std::fopen(input.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    for (long kind : {kTxlLibraryTools, kTxlLibraryHolders, kTxlLibraryAttachments}) {
        tagLibrary* library = txlCreateLibrary(kind);
        txlLoadLibrary(library, std::wstring(input.begin(), input.end()).c_str());
        txlSaveLibrary(library, std::wstring(output.begin(), output.end()).c_str());
        txlDestroyLibrary(library);
    }
    std::remove(input.c_str());
    std::remove(output.c_str());
    return 0;
}
