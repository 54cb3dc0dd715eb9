// Fuzz target of the work-and-jig sample file: the input is read into a fresh set, the set
// is written and read back, and every definition read is built into its solid.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "txl_cwj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string base = "/tmp/txl-fuzz-cwj-" + std::to_string(getpid());
    const std::string in = base + ".txt", out = base + "-out.txt";
    FILE* file = std::fopen(in.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    const std::wstring inPath(in.begin(), in.end()), outPath(out.begin(), out.end());
    tagWorkJig* set = txlCreateWorkJig();
    txlLoadWorkJig(set, inPath.c_str());
    if (txlRestoreWorkJig(set, outPath.c_str()) == 0) {
        tagWorkJig* back = txlCreateWorkJig();
        if (txlLoadWorkJig(back, outPath.c_str()) != kCwjReadToEnd)
            __builtin_trap(); // whatever the writer stores, the reader takes back
        txlDestroyWorkJig(back);
    }
    // Solids only of small shapes: the fuzzer may give any size.
    for (tagCwjDef* d = set->stocks; d; d = d->next) {
        bool small = true;
        for (const double v : d->params)
            small = small && v > -1000 && v < 1000;
        if (small && !(d->code & kCwjFileBit))
            txlBuildCwjShape(d, 8);
    }
    for (tagCwjDef* d = set->jaws; d; d = d->next)
        if (d->params[0] > -1000 && d->params[0] < 1000 && d->params[1] < 64 && !(d->code & kCwjFileBit))
            txlBuildCwjShape(d, 8);
    txlDestroyWorkJig(set);
    std::remove(in.c_str());
    std::remove(out.c_str());
    return 0;
}
