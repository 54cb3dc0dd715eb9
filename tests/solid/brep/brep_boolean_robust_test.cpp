// The B-rep boolean on near-degenerate and bad input, its limits, the tolerances of its
// stages and the drifting difference.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "brep/boolean/boolean_internal.h"
#include "solid/brep/brep_fixture.h"
#include "sl_brep.h"
#include "sl_brep_boolean.h"
#include "support/scratch_folder.h"
#include "tx_math.h"

namespace {

BrepPtr Box(txpos lo, txpos hi)
{
    BrepPtr s = NewBrep();
    slBuildBrepBox(s.get(), hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 2, {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2});
    return s;
}

// Every vertex moved by f; boxes and plane normals refreshed.
void Reshape(tagBreps* s, const std::function<txpos(txpos)>& f)
{
    for (int32_t v = 0; v < s->vcnt; ++v)
        s->vtbl[v].pos = f(s->vtbl[v].pos);
    brSetMinMax(s);
    brSetFacetPlaneUnitNrm(s);
}

// Turned by angle about the axis through centre along x (axis 0) or y (axis 1).
std::function<txpos(txpos)> Turn(int axis, double angle, txpos centre)
{
    return [=](txpos p) {
        const double c = std::cos(angle), s = std::sin(angle);
        txpos d{p.x - centre.x, p.y - centre.y, p.z - centre.z};
        if (axis == 0)
            d = {d.x, d.y * c - d.z * s, d.y * s + d.z * c};
        else
            d = {d.x * c + d.z * s, d.y, -d.x * s + d.z * c};
        return txpos{d.x + centre.x, d.y + centre.y, d.z + centre.z};
    };
}

std::function<txpos(txpos)> Move(txpos by)
{
    return [=](txpos p) { return txpos{p.x + by.x, p.y + by.y, p.z + by.z}; };
}

// The vertex of s whose z lies strictly between the lowest and highest.
txpos MiddleVertex(const tagBreps* s)
{
    double lo = 1e300, hi = -1e300;
    for (int32_t v = 0; v < s->vcnt; ++v) {
        lo = std::fmin(lo, s->vtbl[v].pos.z);
        hi = std::fmax(hi, s->vtbl[v].pos.z);
    }
    for (int32_t v = 0; v < s->vcnt; ++v)
        if (s->vtbl[v].pos.z > lo + 1e-6 && s->vtbl[v].pos.z < hi - 1e-6)
            return s->vtbl[v].pos;
    return s->vtbl[0].pos;
}

struct Tool {
    const char* name;
    std::function<BrepPtr()> make;
};

std::vector<Tool> NearDegenerateTools()
{
    return {
        {"facesApart1e-7", [] { return Box({5, 5, 5}, {15, 15, 10 + 1e-7}); }},
        {"facesTurned1e-7", [] {
             BrepPtr t = Box({5, 5, 5}, {15, 15, 10});
             Reshape(t.get(), Turn(1, 1e-7, {10, 10, 10}));
             return t;
         }},
        {"edgeOnFace", [] {
             // A cube turned 30 degrees about x with one x-parallel edge in the plane z = 10
             // and its body on both sides of that plane.
             BrepPtr t = Box({-2, -2, -2}, {2, 2, 2});
             Reshape(t.get(), Turn(0, kPi / 6, {0, 0, 0}));
             const txpos v = MiddleVertex(t.get());
             Reshape(t.get(), Move({5 - 0, 5 - v.y, 10 - v.z}));
             return t;
         }},
        {"vertexOnFace", [] {
             BrepPtr t = Box({-2, -2, -2}, {2, 2, 2});
             Reshape(t.get(), Turn(0, 0.5, {0, 0, 0}));
             Reshape(t.get(), Turn(1, 0.3, {0, 0, 0}));
             const txpos v = MiddleVertex(t.get());
             Reshape(t.get(), Move({5 - v.x, 5 - v.y, 10 - v.z}));
             return t;
         }},
        {"toolEndingOnFacet", [] {
             BrepPtr t = NewBrep();
             slBuildBrepCylinder(t.get(), 4, 4, 15, 4, 24, {5, 5, -5});
             return t;
         }},
    };
}

double Area(const tagBreps* s)
{
    return slSurfaceBrep(s);
}

// Each operation either gives a closed solid or fails with both solids byte-identical; the
// three volumes that succeed agree with each other.
TEST(BooleanBrepRobust, NearDegenerateToolsGiveClosedSolidsOrFailCleanly)
{
    TempFolder scratch{"tx-brb-"};
    auto bytes = [&](const tagBreps* s, const wchar_t* name) {
        slOutputBrep(scratch.file(name).c_str(), s, L"state");
        return readBytes(scratch.file(name));
    };
    for (const Tool& tool : NearDegenerateTools()) {
        SCOPED_TRACE(tool.name);
        double volume[4] = {0, -1, -1, -1};
        for (long op = kBrepUnion; op <= kBrepIntersection; ++op) {
            SCOPED_TRACE(op);
            BrepPtr a = Box({0, 0, 0}, {10, 10, 10});
            BrepPtr b = tool.make();
            const std::string a0 = bytes(a.get(), L"a0"), b0 = bytes(b.get(), L"b0");
            const long r = slBooleanBrep(a.get(), b.get(), op, nullptr);
            if (r < 0) {
                EXPECT_TRUE(bytes(a.get(), L"a1") == a0) << "code " << r;
                EXPECT_TRUE(bytes(b.get(), L"b1") == b0) << "code " << r;
                continue;
            }
            EXPECT_EQ(brCHECKtopology(a.get()), nullptr);
            volume[op] = slVolumeBrep(a.get());
        }
        BrepPtr a = Box({0, 0, 0}, {10, 10, 10});
        BrepPtr b = tool.make();
        const double va = slVolumeBrep(a.get()), vb = slVolumeBrep(b.get());
        const double tolerance = (Area(a.get()) + Area(b.get())) * 1e-4;
        if (volume[kBrepDifference] >= 0 && volume[kBrepIntersection] >= 0) {
            EXPECT_NEAR(volume[kBrepDifference] + volume[kBrepIntersection], va, tolerance);
        }
        if (volume[kBrepUnion] >= 0 && volume[kBrepIntersection] >= 0) {
            EXPECT_NEAR(volume[kBrepUnion] + volume[kBrepIntersection], va + vb, tolerance);
        }
        EXPECT_GE(volume[kBrepDifference], 0) << "the difference a cut relies on failed";
    }
}

// Broken elements are refused before anything is built; an open solid may still give a
// closed result when its hole lies where the other solid removes it, else it fails.
TEST(BooleanBrepRobust, BadSolidsFailWithBothUntouched)
{
    TempFolder scratch{"tx-brb-"};
    auto bytes = [&](const tagBreps* s, const wchar_t* name) {
        slOutputBrep(scratch.file(name).c_str(), s, L"state");
        return readBytes(scratch.file(name));
    };
    struct Case {
        const char* name;
        std::function<void(tagBreps*)> spoil;
        long code; // 0: a closed result or any negative code
    };
    const Case cases[] = {
        {"open", [](tagBreps* s) { s->ftbl[3].life = 0; }, 0},
        {"nonFinite", [](tagBreps* s) { s->vtbl[s->ftbl[0].vid[0]].pos.x = NAN; }, kBrepErrInput},
        {"deadVertex", [](tagBreps* s) { s->vtbl[s->ftbl[0].vid[0]].life = 0; }, kBrepErrInput},
        {"degenerateFacet", [](tagBreps* s) { s->ftbl[0].vid[1] = s->ftbl[0].vid[0]; }, kBrepErrInput},
    };
    for (const Case& c : cases)
        for (bool spoilSource : {false, true}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(spoilSource);
            BrepPtr a = Box({0, 0, 0}, {10, 10, 10});
            BrepPtr b = Box({5, 5, 5}, {15, 15, 15});
            c.spoil(spoilSource ? a.get() : b.get());
            const std::string a0 = bytes(a.get(), L"a0"), b0 = bytes(b.get(), L"b0");
            const long r = slBooleanBrep(a.get(), b.get(), kBrepDifference, nullptr);
            if (c.code != 0) {
                EXPECT_EQ(r, c.code);
            }
            if (r >= 0) {
                EXPECT_EQ(brCHECKtopology(a.get()), nullptr);
                continue;
            }
            EXPECT_TRUE(bytes(a.get(), L"a1") == a0);
            EXPECT_TRUE(bytes(b.get(), L"b1") == b0);
        }
}

// A divided box crossed by a thin slab: each slab wel crossing a facet and each facet wel
// crossing the slab is one symbol.
TEST(BooleanBrepRobust, SymbolLimitCountsEveryCrossing)
{
    BrepPtr grid = NewBrep();
    slBuildBrepDividedBox(grid.get(), 100, 100, 10, 90, 90, 1, 2, {50, 50, 5});
    BrepPtr slab = Box({-1, -1, 4.5}, {101, 101, 5.5});
    brb::Work w;
    w.overlap = {-1, -1, 0, 101, 101, 10};
    ASSERT_EQ(brb::brbBuildBindBrep(w, grid.get(), slab.get()), 0);
    const long symbols = brb::brbIntersectWelsFacets(w, 1L << 30);
    ASSERT_GT(symbols, 1000);
    BrepPtr exact = NewBrep();
    slCopyBrep(exact.get(), grid.get());
    EXPECT_EQ(brb::BooleanWithLimit(exact.get(), slab.get(), kBrepDifference, symbols), 1);
    EXPECT_EQ(brCHECKtopology(exact.get()), nullptr);
    EXPECT_EQ(brb::BooleanWithLimit(grid.get(), slab.get(), kBrepDifference, symbols - 1), kBrepErrSymbols);
    EXPECT_NEAR(slVolumeBrep(grid.get()), 100000, 1e-6);
}

// A finely divided box whose top is roughened by a few hundred-thousandths crosses the
// plane of another's finely divided top almost everywhere.
TEST(BooleanBrepRobust, MoreThanTheSymbolLimitFails)
{
    BrepPtr a = NewBrep();
    slBuildBrepDividedBox(a.get(), 100, 100, 10, 120, 120, 1, 2, {50, 50, 5});
    BrepPtr b = NewBrep();
    slBuildBrepDividedBox(b.get(), 100, 100, 10, 120, 120, 1, 2, {50.4, 50.4, 5});
    for (int32_t v = 0; v < b->vcnt; ++v)
        if (b->vtbl[v].pos.z > 9.999)
            b->vtbl[v].pos.z = 10 + ((v * 7919) % 13 - 6) * 2e-5;
    brSetMinMax(b.get());
    EXPECT_EQ(slBooleanBrep(a.get(), b.get(), kBrepUnion, nullptr), kBrepErrSymbols);
    EXPECT_NEAR(slVolumeBrep(a.get()), 100000, 1e-6);
}

TEST(BooleanBrepStages, PointsMergeBelowTheMergeDistance)
{
    brb::Work w;
    const int32_t first = w.AddVertex({1, 2, 3});
    EXPECT_EQ(w.MergedVertex({1 + 0.9 * brb::kMergeDistance, 2, 3}), first);
    EXPECT_NE(w.MergedVertex({1 - 1.1 * brb::kMergeDistance, 2, 3}), first);
}

TEST(BooleanBrepStages, NotchedBoxGivesOneClosedLoop)
{
    BrepPtr a = Box({0, 0, 0}, {10, 10, 10});
    BrepPtr notch = Box({4, -1, 8}, {6, 3, 11});
    brb::Work w;
    w.overlap = {4, 0, 8, 6, 3, 10};
    ASSERT_EQ(brb::brbBuildBindBrep(w, a.get(), notch.get()), 0);
    ASSERT_GT(brb::brbIntersectWelsFacets(w, kBrepMaxSymbols), 0);
    std::vector<std::vector<int32_t>> loops;
    ASSERT_EQ(brb::brbTraceLoops(w, &loops), 1);
    EXPECT_GE(loops[0].size(), 3u);
    for (const brb::Symbol& s : w.symbols)
        EXPECT_TRUE(std::find(loops[0].begin(), loops[0].end(), s.vertex) != loops[0].end()) << "a crossing off the loop";
}

// A box lying on a face of the 10-cube meets it where their faces lie on each other, yet the
// cut (which follows each facet's own segments) gives the exact volume.
TEST(BooleanBrepStages, OpenChainsOnCoincidentFacesStillGiveTheVolume)
{
    struct Case {
        txpos lo, hi;
        long op;
        double volume; // by hand: the overlap is the box clipped to the cube
    };
    const Case cases[] = {
        {{1, 0, 7.75}, {5, 6, 13.25}, kBrepDifference, 1000 - 4 * 6 * 2.25},
        {{0, -1.5, 1}, {7, 0.5, 4}, kBrepIntersection, 7 * 0.5 * 3},
        {{-0.75, 5.5, 0}, {6.75, 12.5, 2}, kBrepUnion, 1000 + 7.5 * 7 * 2 - 6.75 * 4.5 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        BrepPtr a = Box({0, 0, 0}, {10, 10, 10});
        BrepPtr b = Box(c.lo, c.hi);
        brb::Work w;
        w.overlap = {std::fmax(0.0, c.lo.x), std::fmax(0.0, c.lo.y), std::fmax(0.0, c.lo.z),
                     std::fmin(10.0, c.hi.x), std::fmin(10.0, c.hi.y), std::fmin(10.0, c.hi.z)};
        ASSERT_EQ(brb::brbBuildBindBrep(w, a.get(), b.get()), 0);
        ASSERT_GT(brb::brbIntersectWelsFacets(w, kBrepMaxSymbols), 0);
        EXPECT_GE(brb::brbTraceLoops(w, nullptr), 0);
        ASSERT_EQ(slBooleanBrep(a.get(), b.get(), c.op, nullptr), 1);
        EXPECT_EQ(brCHECKtopology(a.get()), nullptr);
        EXPECT_NEAR(slVolumeBrep(a.get()), c.volume, 1e-9);
    }
}

// Solids that only touch, or whose faces lie flush with each other, cut by their hand
// volumes: the contact leaves chains of segments that do not close, which must not fail the
// loop tracing. The difference is what every cut relies on.
TEST(BooleanBrepStages, TouchingSolidsGiveTheirHandVolumes)
{
    const double rise = std::sqrt(2.0);
    struct Case {
        const char* name;
        std::function<BrepPtr()> make;
        double subtract, unite, intersect; // unite < 0: the tool's own volume is added
    };
    const Case cases[] = {
        {"face on the top face", [] { return Box({2, 2, 10}, {6, 7, 13}); }, 1000, 1060, 0},
        {"edge on the top face", [&] {
             BrepPtr t = Box({-2, -1, -1}, {2, 1, 1});
             Reshape(t.get(), Turn(0, kPi / 4, {0, 0, 0}));
             Reshape(t.get(), Move({5, 5, 10 + rise}));
             return t;
         }, 1000, -1, 0},
        {"corner on the top face", [] {
             BrepPtr t = Box({-1, -1, -1}, {1, 1, 1});
             Reshape(t.get(), Turn(0, 0.5, {0, 0, 0}));
             Reshape(t.get(), Turn(1, 0.3, {0, 0, 0}));
             double low = 1e300;
             for (int32_t v = 0; v < t->vcnt; ++v)
                 low = std::fmin(low, t->vtbl[v].pos.z);
             Reshape(t.get(), Move({5, 5, 10 - low}));
             return t;
         }, 1000, -1, 0},
        {"pocket flush with the top", [] { return Box({3, 3, 6}, {7, 7, 10}); }, 936, 1000, 64},
        {"pocket flush with the top and a side", [] { return Box({3, 0, 6}, {7, 4, 10}); }, 936, 1000, 64},
        {"notch flush with a side", [] { return Box({0, 3, 8}, {4, 7, 12}); }, 968, 1032, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double expected[3] = {c.unite, c.subtract, c.intersect};
        for (long op = kBrepUnion; op <= kBrepIntersection; ++op) {
            SCOPED_TRACE(op);
            BrepPtr a = Box({0, 0, 0}, {10, 10, 10});
            BrepPtr b = c.make();
            const double want = expected[op - 1] < 0 ? 1000 + slVolumeBrep(b.get()) : expected[op - 1];
            const long r = slBooleanBrep(a.get(), b.get(), op, nullptr);
            if (op == kBrepUnion && r < 0 && expected[0] < 0)
                continue; // two solids joined along an edge or a corner are no closed solid
            ASSERT_GE(r, 0);
            if (a->fcnt > 0) {
                EXPECT_EQ(brCHECKtopology(a.get()), nullptr);
            }
            EXPECT_NEAR(slVolumeBrep(a.get()), want, 1e-9 * want + 1e-9);
        }
    }
}

// The tracing on hand-made segments of one source facet: closed rings are loops, a chain
// that ends fails the tracing only where the surfaces cross along it and too little closes.
TEST(BooleanBrepStages, LoopsCloseAndOnlyCrossingChainsThatEndFail)
{
    struct Chain {
        std::vector<int> points; // of 0..19 on a circle
        bool crossing;           // where the surfaces cross, not where they only touch
    };
    struct Case {
        const char* name;
        std::vector<Chain> chains;
        long result;
    };
    const std::vector<int> ring{0, 1, 2, 3, 0};
    const Case cases[] = {
        {"one ring", {{ring, true}}, 1},
        {"a ring short of one segment", {{{0, 1, 2, 3}, true}}, kBrepErrLoops},
        {"a touching chain alone", {{{0, 1, 2, 3}, false}}, 0},
        {"two rings through one point", {{ring, true}, {{0, 4, 5, 0}, true}}, 2},
        {"a ring and a crossing chain as long", {{ring, true}, {{4, 5, 6, 7}, true}}, kBrepErrLoops},
        {"a ring and a touching chain as long", {{ring, true}, {{4, 5, 6, 7}, false}}, 1},
        {"nine in ten points on a ring", {{{0, 1, 2, 3, 4, 5, 6, 7, 8, 0}, true}, {{8, 9}, true}}, 1},
        {"eight in ten points on a ring", {{{0, 1, 2, 3, 4, 5, 6, 7, 0}, true}, {{7, 8, 9}, true}}, kBrepErrLoops},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        brb::Work w;
        for (int i = 0; i < 20; ++i)
            w.AddVertex({std::cos(i * kPi / 10), std::sin(i * kPi / 10), 0});
        auto& segments = w.cuts[brb::TriKey(brb::kSrc, 0)];
        for (const Chain& chain : c.chains)
            for (size_t i = 0; i + 1 < chain.points.size(); ++i) {
                segments.push_back({chain.points[i], chain.points[i + 1]});
                if (chain.crossing)
                    w.crossings.insert(brb::EdgeKey(chain.points[i], chain.points[i + 1]));
            }
        std::vector<std::vector<int32_t>> loops;
        EXPECT_EQ(brb::brbTraceLoops(w, &loops), c.result);
        for (const auto& loop : loops)
            EXPECT_GE(loop.size(), 3u);
    }
}

// A sliver facet (a, b, c) whose corner c lies 7e-7 off the line a-b, between its neighbours
// across a-b and across c-a, each of which may end a segment at a point p near both long
// edges. When both do, the sliver must be split at p on both edges, as each neighbour is, or
// the cut surface has a slit there. When only the neighbour across c-a does, and p lies just
// across a-b (within the merge distance of both edges), the sliver split at p on c-a alone
// would be twisted, with no pieces that close it: p splits a-b all the same, on the sliver
// and on the neighbour across. Either way each edge inside the patch is run once each way and
// its rim once, or the result is no closed solid.
TEST(BooleanBrepStages, ASliverCutAtAPointNearBothItsLongEdgesStaysClosed)
{
    const struct {
        const char* name;
        txpos p;
        bool cutAcrossAB;
    } cases[] = {
        {"ended on both sides", {0.3, 0, 0}, true},
        {"ended across c-a only, p across a-b", {0.06, -1e-7, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        brb::Work w;
        const int32_t a = w.AddVertex({0, 0, 0}), b = w.AddVertex({1, 0, 0}), corner = w.AddVertex({1, 7e-7, 0});
        const int32_t d = w.AddVertex({0.5, -1, 0}), e = w.AddVertex({0.5, 1, 0});
        const int32_t p = w.AddVertex(c.p), q = w.AddVertex({0.5, -0.5, 0}), r = w.AddVertex({0.4, 0.5, 0});
        w.tris[brb::kSrc] = {{{a, b, corner}, 0, brb::kSrc}, {{b, a, d}, 1, brb::kSrc}, {{a, corner, e}, 2, brb::kSrc}};
        if (c.cutAcrossAB)
            w.cuts[brb::TriKey(brb::kSrc, 1)] = {{p, q}};
        w.cuts[brb::TriKey(brb::kSrc, 2)] = {{p, r}};
        std::unordered_set<int64_t> queue;
        ASSERT_EQ(brb::brbQueueCutFacets(w, queue), 0);
        std::unordered_map<int64_t, std::vector<brb::Piece>> pieces;
        ASSERT_EQ(brb::brbCutFacets(w, queue, pieces), 0);
        std::map<std::pair<int32_t, int32_t>, int> edges;
        const auto count = [&edges](const int32_t* v) {
            for (int k = 0; k < 3; ++k)
                ++edges[{v[k], v[(k + 1) % 3]}];
        };
        for (int32_t i = 0; i < 3; ++i) {
            const auto cut = pieces.find(brb::TriKey(brb::kSrc, i));
            if (cut == pieces.end())
                count(w.tris[brb::kSrc][i].v); // a neighbour nothing splits stays whole
            else
                for (const brb::Piece& piece : cut->second)
                    count(piece.v);
        }
        const std::set<std::pair<int32_t, int32_t>> rim{{a, d}, {d, b}, {b, corner}, {corner, e}, {e, a}};
        for (const auto& [edge, runs] : edges) {
            const auto back = edges.find({edge.second, edge.first});
            const int reverse = back == edges.end() ? 0 : back->second;
            EXPECT_EQ(runs, rim.count(edge) != 0 ? 1 : reverse) << edge.first << "->" << edge.second;
            EXPECT_EQ(runs, 1) << edge.first << "->" << edge.second;
        }
    }
}

TEST(BooleanBrepStages, OnlyNearlyZeroEdgesCollapse)
{
    for (double length : {1e-9, 1e-4}) {
        brb::Work w;
        const int32_t a = w.AddVertex({0, 0, 0}), b = w.AddVertex({1, 0, 0}), c = w.AddVertex({0, 1, 0});
        const int32_t d = w.AddVertex({length, 0, 0});
        std::vector<brb::Piece> kept{{{a, b, c}, 0, brb::kSrc, false, false}, {{a, d, c}, 0, brb::kSrc, false, false}};
        EXPECT_EQ(brb::brbCollapseShortEdges(w, kept), length < brb::kCollapseLength ? 1 : 0);
        EXPECT_EQ(kept.size(), length < brb::kCollapseLength ? 1u : 2u);
    }
}

// Two notches cut from the top of a 10 mm cube whose corners meet along the vertical line
// x = y = 5 leave two wedges of the cube touching along that line: each keeps an edge of its
// own there, and the cube stays a closed solid of the hand volume. A third notch flush with
// both earlier walls then takes one wedge: its faces lie on the walls the notches left.
TEST(BooleanBrepStages, WedgesTouchingAlongAnEdgeStayClosed)
{
    // each notch takes 3 x 5 x 5 of the cube
    const txpos notches[3][2] = {{{2, -1, 5}, {5, 5, 11}}, {{5, 5, 5}, {8, 11, 11}}, {{5, 0, 5}, {8, 5, 11}}};
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "second notch first" : "in order");
        BrepPtr cube = Box({0, 0, 0}, {10, 10, 10});
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const txpos* n = notches[swapped && i < 2 ? 1 - i : i];
            BrepPtr tool = Box(n[0], n[1]);
            ASSERT_EQ(slBooleanBrep(cube.get(), tool.get(), kBrepDifference, nullptr), 1);
            EXPECT_EQ(brCHECKtopology(cube.get()), nullptr);
            EXPECT_NEAR(slVolumeBrep(cube.get()), 1000 - 75 * (i + 1), 1e-9);
        }
    }
}

// The drift tries its shifts in a fixed order when every try fails, never moving dst.
TEST(BooleanBrepDrift, TriesEveryShiftInOrderThenUnshifted)
{
    TempFolder scratch{"tx-brb-"};
    BrepPtr a = Box({0, 0, 0}, {10, 10, 10});
    BrepPtr open = Box({5, 5, 5}, {15, 15, 15});
    open->ftbl[0].vid[1] = open->ftbl[0].vid[0];
    slOutputBrep(scratch.file(L"before").c_str(), open.get(), L"t");
    EXPECT_LT(slBooleanBrepDrift(a.get(), open.get(), kBrepDifference, nullptr, 63, 0.08), 0);
    txpos tried[16];
    ASSERT_EQ(slBooleanBrepDriftTried(tried, 16), 8);
    const txpos dirs[7] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {1, 1, 0}};
    const double factors[7] = {0.25, 0.75, 0.5, 1.0, 0.25, 0.75, 0.5};
    for (int i = 0; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(tried[i].x, dirs[i].x * factors[i] * 0.08) << i;
        EXPECT_DOUBLE_EQ(tried[i].y, dirs[i].y * factors[i] * 0.08) << i;
        EXPECT_DOUBLE_EQ(tried[i].z, dirs[i].z * factors[i] * 0.08) << i;
    }
    EXPECT_EQ(tried[7].x, 0);
    EXPECT_EQ(tried[7].y, 0);
    EXPECT_EQ(tried[7].z, 0);
    slOutputBrep(scratch.file(L"after").c_str(), open.get(), L"t");
    EXPECT_EQ(readBytes(scratch.file(L"after")), readBytes(scratch.file(L"before")));
}

// A difference that succeeds at once applies no shift and counts no drift.
TEST(BooleanBrepDrift, FirstSuccessRecordsNoShift)
{
    BrepPtr a = Box({0, 0, 0}, {10, 10, 10});
    BrepPtr t = Box({5, 5, 5}, {15, 15, 15});
    const long drifted = slBooleanBrepDriftCount();
    ASSERT_EQ(slBooleanBrepDrift(a.get(), t.get(), kBrepDifference, nullptr, 63, 0.08), 1);
    const txpos shift = slBooleanBrepLastDrift();
    EXPECT_EQ(shift.x, 0);
    EXPECT_EQ(shift.y, 0);
    EXPECT_EQ(shift.z, 0);
    EXPECT_EQ(slBooleanBrepDriftCount(), drifted);
    EXPECT_NEAR(slVolumeBrep(a.get()), 875, 1e-9);
}

} // namespace
