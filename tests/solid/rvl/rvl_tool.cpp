// Test helper for the cross-checks: builds a revolved solid from a profile text file
// (kind 1000) or a DXF outline (kind 1004) at 30 steps per turn and prints its volume
// and elements, one per line: "E kind start.x start.z end.x end.z".
#include <cstdio>
#include <string>

#include "plat_text.h"
#include "sl_rvl_ops.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    tagRvls* solid = slCreateRvl();
    solid->stepCount = 30;
    const long status = slBuildRvl(solid, std::stoi(argv[1]), 0, 0, 0, platFromUtf8(argv[2]).c_str(), 0);
    if (status != 0) {
        std::fprintf(stderr, "build %s: %ld\n", argv[2], status);
        slDestroyRvl(solid);
        return 1;
    }
    std::printf("V %.12g\n", slVolumeRvl(solid));
    for (const tagRvlForms* f = solid->forms; f; f = f->next)
        std::printf("E %d %.12g %.12g %.12g %.12g\n", f->kind, f->start.x, f->start.z, f->end.x, f->end.z);
    slDestroyRvl(solid);
    return 0;
}
