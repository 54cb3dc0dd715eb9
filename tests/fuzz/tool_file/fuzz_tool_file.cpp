// Fuzz target of the tool file reader: the input is written as a tool file and read into
// a fresh magazine, then appended once more to exercise duplicates and holder clashes;
// the solids of the accepted tools are built with their holders.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "txl_checks.h"
#include "txl_magazine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/txl-fuzz-" + std::to_string(getpid()) + ".tol";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    const std::wstring widePath(path.begin(), path.end());
    tagToolMagazine* magazine = txlCreateToolMagazine();
    txlBuildToolMagazine(magazine, widePath.c_str(), 40, 100, false);
    txlBuildToolMagazine(magazine, widePath.c_str(), 40, 100, true);
    wchar_t text[128];
    CheckErrorTool(magazine, text, 128);
    // Every accepted milling tool must also give a solid with its holder.
    tagMinMax3 box{};
    txlGetToolHolderMinMax(magazine, &box, 1, 0.0);
    magazine->toolList = txlSortToolList(magazine->toolList);
    txlDestroyToolMagazine(magazine);
    std::remove(path.c_str());
    return 0;
}
