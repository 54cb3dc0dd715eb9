// Swept volumes per second of the example face mill (round inserts D10 at radius 24 on a
// shank D40) through the tool record, for each of the four move cases the section-based
// solid distinguishes: axial, oblique, short sideways (below twice the hole radius) and
// long sideways.
#include <benchmark/benchmark.h>

#include <vector>

#include "sl_facets.h"
#include "sl_matrix.h"
#include "txl_toolshape.h"

namespace {

tagToolList FaceMill()
{
    tagToolList tool;
    tool.letter = L'T';
    tool.kind = kToolFaceMill;
    tool.cutColor = 140;
    tool.shankPosZ = 5;
    tool.tipPosX = 24;
    std::vector<double> tip{10}, shank{40, 50};
    tool.SetFacemillTipParams(1, tip);
    tool.SetFacemillShankParams(5, shank);
    tool.FacemillShankTypeToLine();
    tool.FacemillTipTypeToLine();
    txlBuildToolShape(&tool, nullptr, 1, 0, 36);
    return tool;
}

void EdgeVolume(benchmark::State& state, txpos end)
{
    tagToolList tool = FaceMill();
    if (!tool.edgeShapeEx) {
        state.SkipWithError("the face mill has no section-based solid");
        return;
    }
    tagSLm4x4s identity;
    slM4x4pReset(&identity);
    std::vector<tagfacets*> volumes;
    size_t triangles = 0;
    for (auto _ : state) {
        tool.BuildEdgeVolumeEx(volumes, {0, 0, 0}, end, identity);
        for (tagfacets* v : volumes) {
            triangles += static_cast<size_t>(slGetFacetsCount(v));
            slDestroyFacets(v);
        }
        volumes.clear();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["triangles"] = static_cast<double>(triangles) / static_cast<double>(state.iterations());
}

void BM_Axial(benchmark::State& s) { EdgeVolume(s, {0, 0, -5}); }
void BM_Oblique(benchmark::State& s) { EdgeVolume(s, {30, 0, -3}); }
void BM_ShortSideways(benchmark::State& s) { EdgeVolume(s, {30, 0, 0}); }
void BM_LongSideways(benchmark::State& s) { EdgeVolume(s, {60, 0, 0}); }

BENCHMARK(BM_Axial);
BENCHMARK(BM_Oblique);
BENCHMARK(BM_ShortSideways);
BENCHMARK(BM_LongSideways);

} // namespace
