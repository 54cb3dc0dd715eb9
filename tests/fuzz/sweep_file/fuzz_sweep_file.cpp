// Fuzz target: arbitrary bytes as a sweep definition file, read with every handler
// installed (the handlers only count their calls), then extruded into a triangle set twice:
// a failed build must leave nothing behind that the next one reads.
#include <cstddef>
#include <cstdint>

#include "sl_facets.h"
#include "sl_sweep.h"
#include "support/scratch_folder.h"

namespace {

long g_calls = 0;
void OnPlane(long, double, double)
{
    ++g_calls;
}
void OnPoint(double, double)
{
    ++g_calls;
}
void OnArc(long, double, double, double, double)
{
    ++g_calls;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile input(L"fuzzswp-");
    slSweepCallBack(kSweepPlaneHandler, reinterpret_cast<SLsweepHandler>(OnPlane));
    slSweepCallBack(kSweepStartHandler, reinterpret_cast<SLsweepHandler>(OnPoint));
    slSweepCallBack(kSweepLineHandler, reinterpret_cast<SLsweepHandler>(OnPoint));
    slSweepCallBack(kSweepArcHandler, reinterpret_cast<SLsweepHandler>(OnArc));
    const std::wstring path = input.Write(data, size);
    slReadSweep(path.c_str());
    for (int build = 0; build < 2; ++build)
        slDestroyFacets(slBuildFacetsSweep(path.c_str(), 0, txpos{0, 0, 0}));
    return 0;
}
