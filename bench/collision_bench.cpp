// Mesh-against-mesh contact queries on two spheres of 100,000 triangles each (radius 10),
// as triangle sets and as polygon meshes: apart by more than the margin, within it, and
// overlapping. Each iteration is one query, trees built beforehand.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "sl_collision_query.h"
#include "sl_facets.h"
#include "tx_math.h"

namespace {

constexpr int kSegments = 250;
constexpr int kRings = 200;  // 2 * 250 * 200 = 100,000 triangles
constexpr double kRadius = 10;

struct SetDeleter {
    void operator()(tagfacets* s) const { slDestroyFacets(s); }
};
struct MeshDeleter {
    void operator()(SLfacet* m) const { slDestroyFacet(m); }
};

txpos SpherePoint(int segment, int ring)
{
    const double a = 2 * kPi * segment / kSegments, b = kPi * ring / kRings;
    return txpos{kRadius * std::sin(b) * std::cos(a), kRadius * std::sin(b) * std::sin(a), kRadius * std::cos(b)};
}

std::unique_ptr<tagfacets, SetDeleter> SphereSet()
{
    std::unique_ptr<tagfacets, SetDeleter> set(slCreateFacets(2L * kSegments * kRings));
    long t = 0;
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            const txpos p00 = SpherePoint(s, r), p10 = SpherePoint(s + 1, r);
            const txpos p01 = SpherePoint(s, r + 1), p11 = SpherePoint(s + 1, r + 1);
            const txpos n{0, 0, 1};
            slInputFposFacets(set.get(), t++, p00, p01, p11, n, n, n, 0, 1);
            slInputFposFacets(set.get(), t++, p00, p11, p10, n, n, n, 0, 1);
        }
    slBuildAABBTreeModelFacets(set.get());
    return set;
}

tagSLm4x4s Shift(double x, double y)
{
    tagSLm4x4s m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1;
    m.m[12] = x;
    m.m[13] = y;
    return m;
}

// The second sphere's centre lies 20 + gap away along the XY diagonal, so that the root
// boxes overlap and the walk goes down to the surfaces; margin 0.1.
tagSLm4x4s Apart(const benchmark::State& state)
{
    const double d = (2 * kRadius + static_cast<double>(state.range(0)) / 100) / std::sqrt(2.0);
    return Shift(d, d);
}

void BM_SetsContact(benchmark::State& state)
{
    static auto a = SphereSet();
    static auto b = SphereSet();
    const tagSLm4x4s m1 = Shift(0, 0), m2 = Apart(state);
    long r = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(r = slCollisionFacetsXFacets(a.get(), b.get(), &m1, &m2, 0.1));
    state.SetLabel(r > 0 ? "contact" : "clear");
}
BENCHMARK(BM_SetsContact)->Arg(50)->Arg(5)->Arg(-100)->Unit(benchmark::kMicrosecond);

void BM_MeshesContact(benchmark::State& state)
{
    static auto sa = SphereSet();
    static std::unique_ptr<SLfacet, MeshDeleter> a(slConvFacetsToFacet(sa.get()));
    static std::unique_ptr<SLfacet, MeshDeleter> b(slConvFacetsToFacet(sa.get()));
    static const bool built = slBuildAABBTreeModelFacet(a.get()) == 0 && slBuildAABBTreeModelFacet(b.get()) == 0;
    const tagSLm4x4s m1 = Shift(0, 0), m2 = Apart(state);
    long r = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(r = slCollisionFacetXFacet(a.get(), b.get(), &m1, &m2, 0.1));
    state.SetLabel(!built ? "no tree" : r > 0 ? "contact" : "clear");
}
BENCHMARK(BM_MeshesContact)->Arg(50)->Arg(5)->Arg(-100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
