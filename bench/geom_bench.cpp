// Cost of the geometry kernel's inner loops over realistic batch sizes (a tile's worth of
// points, boxes and packed normals). None of them may allocate.
#include "sl_box.h"
#include "sl_g2.h"
#include "sl_matrix.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kBatch = 4096;

// The coordinates cycle with different periods, so a batch mixes positions: index 100 gives x 1.0,
// y 3 * 0.3 = 0.9 and z 9 * 1.7 = 15.3. The ranges are x 0 to 40.95, y 0 to 28.8 and z 0 to 20.4,
// and PackNormals' divisors depend on them.
std::vector<txpos> points()
{
    std::vector<txpos> p(kBatch);
    for (int i = 0; i < kBatch; ++i)
        p[i] = {i * 0.01, (i % 97) * 0.3, (i % 13) * 1.7};
    return p;
}

void TransformPoints(benchmark::State& state)
{
    const std::vector<txpos> in = points();
    tagSLm4x4s r, t;
    slM4x4pRotIJK(&r, 0.4, 1, 2, 3);
    slM4x4pTransn(&t, 5, -2, 7);
    const tagSLm4x4s m = slM4x4Concate(r, t);
    for (auto _ : state)
        for (const txpos& p : in)
            benchmark::DoNotOptimize(slMultiM4x4(p, &m));
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(TransformPoints);

void ConcatenateMatrices(benchmark::State& state)
{
    tagSLm4x4s a, b;
    slM4x4pRotX(&a, 0.3);
    slM4x4pRotZ(&b, 0.7);
    for (auto _ : state) {
        // The output is also the first operand, so each product needs the one before it and the
        // calls form a dependency chain. Both inputs are rotations, which keeps the entries
        // bounded however many iterations run.
        slM4x4pConcate(&a, &a, &b);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(ConcatenateMatrices);

void BoxOverlap(benchmark::State& state)
{
    std::vector<tagMinMax3> boxes(kBatch);
    for (int i = 0; i < kBatch; ++i) {
        // Offsets run from 0 to 31.5 in steps of 0.5. Against the probe from 10 to 12, offsets 9.5
        // to 11.5 truly overlap, five boxes in every 64, while 9 and 12 only touch it. Misses
        // therefore dominate the timing.
        const double o = (i % 64) * 0.5;
        boxes[i] = {o, o, o, o + 1, o + 1, o + 1};
    }
    const tagMinMax3 probe{10, 10, 10, 12, 12, 12};
    for (auto _ : state) {
        int hits = 0;
        for (const tagMinMax3& b : boxes)
            hits += slIsCross3DMinMaxD(&probe, &b);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BoxOverlap);

void PointInBox(benchmark::State& state)
{
    const std::vector<txpos> in = points();
    // Some points fall inside and some outside: index 605 gives (6.05, 6.9, 11.9), inside, while
    // index 600 gives (6, 5.4, 3.4), outside on z alone.
    const tagMinMax3 box{5, 5, 5, 20, 20, 20};
    for (auto _ : state) {
        int inside = 0;
        for (const txpos& p : in)
            inside += slIsIn3DMinMaxD(p, &box);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(PointInBox);

void DecodeNormals(benchmark::State& state)
{
    std::vector<tagNrm8s> packed(kBatch);
    // The casts wrap to the signed byte range, so index 50 packs as 50, -106, 94. The pattern
    // repeats every 256 entries and includes the zero vector.
    for (int i = 0; i < kBatch; ++i)
        packed[i] = {static_cast<int8_t>(i), static_cast<int8_t>(i * 3), static_cast<int8_t>(i * 7), 0};
    for (auto _ : state)
        for (const tagNrm8s& n : packed)
            benchmark::DoNotOptimize(slNrm8ToFPos3(n));
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(DecodeNormals);

void PackNormals(benchmark::State& state)
{
    const std::vector<txpos> in = points();
    // Dividing by slightly more than each axis maximum keeps the components from 0 to below 1. The
    // vectors are not unit length, and the first one is zero.
    for (auto _ : state)
        for (const txpos& p : in)
            benchmark::DoNotOptimize(slFPos3ToNrm8({p.x / 41, p.y / 30, p.z / 21}));
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(PackNormals);

void CircleWithSegment(benchmark::State& state)
{
    SLg2cir c{0, 0, 1};
    SLg2lseg s;
    // The segment passes the centre at height 0.35 and both ends lie outside the unit circle, so
    // there are two real crossings to find.
    slG2BuildLSeg2Vrtx(&s, -2, 0.3, 2, 0.4);
    for (auto _ : state) {
        SLg2sol sol;
        slG2SolCirXLSeg(&c, &s, &sol, kSlG2BoundBox1);
        benchmark::DoNotOptimize(sol);
    }
}
BENCHMARK(CircleWithSegment);

} // namespace
