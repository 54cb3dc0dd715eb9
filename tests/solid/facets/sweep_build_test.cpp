// Meshes of sweep definition files: every outline gives a closed, outward-facing solid of
// the outline's area times its height, holes face into themselves, and the mesh and the
// triangle-set forms agree.
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "sl_sweep.h"
#include "solid/facets/facet_test_util.h"
#include "support/scratch_fixture.h"

namespace {

struct Tri {
    txpos v[3];
    txpos n[3];
};

std::vector<Tri> TrianglesOf(const tagfacets* set)
{
    std::vector<Tri> out(set->triangleCount);
    for (long t = 0; t < set->triangleCount; ++t) {
        slGetFposVertexFacets(&out[t].v[0], &out[t].v[1], &out[t].v[2], set, t);
        slGetFposNormalFacets(&out[t].n[0], &out[t].n[1], &out[t].n[2], set, t);
    }
    return out;
}

txpos Sub(txpos a, txpos b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
txpos Cross(txpos a, txpos b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(txpos a, txpos b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double Volume(const std::vector<Tri>& tris)
{
    double v = 0;
    for (const Tri& t : tris)
        v += Dot(t.v[0], Cross(t.v[1], t.v[2])) / 6;
    return v;
}

// Every directed edge is met once by its reverse: closed and consistently wound.
bool Closed(const std::vector<Tri>& tris)
{
    using Key = std::tuple<double, double, double, double, double, double>;
    std::map<Key, int> edges;
    for (const Tri& t : tris)
        for (int i = 0; i < 3; ++i) {
            const txpos a = t.v[i], b = t.v[(i + 1) % 3];
            ++edges[Key{a.x, a.y, a.z, b.x, b.y, b.z}];
        }
    for (const auto& [k, count] : edges) {
        const auto& [ax, ay, az, bx, by, bz] = k;
        auto back = edges.find(Key{bx, by, bz, ax, ay, az});
        if (count != 1 || back == edges.end() || back->second != 1)
            return false;
    }
    return true;
}

// Stored normals on the side the winding faces (a cap may hold a flat triangle where the
// outline runs straight through a vertex: it has no side).
bool NormalsAgreeWithWinding(const std::vector<Tri>& tris)
{
    for (const Tri& t : tris) {
        const txpos g = Cross(Sub(t.v[1], t.v[0]), Sub(t.v[2], t.v[0]));
        if (Dot(g, g) < 1e-18)
            continue;
        for (const txpos& n : t.n)
            if (Dot(g, n) <= 0)
                return false;
    }
    return true;
}

class SweepMesh : public ScratchFolder {
protected:
    std::wstring Write(const std::string& text)
    {
        const std::wstring path = Path("outline.swp");
        WriteBytes(path, text);
        return path;
    }
};

TEST_F(SweepMesh, OutlinesBecomeClosedSolidsOfTheirArea)
{
    const double pi = std::acos(-1.0);
    struct Case {
        const char* name;
        std::string text;
        size_t triangles; // 0: not checked
        double volume;
        double tolerance;
    };
    const Case cases[] = {
        {"counter-clockwise square", "xyplane 0 5\nfrom 0 0\nline 10 0\n10 10\n0 10\n0 0\n", 12, 500, 1e-9},
        {"clockwise square, closed by the builder", "xyplane 0 5\nfrom 0 0\nline 0 10\n10 10\n10 0\n", 12, 500,
         1e-9},
        {"square hole joined by a bridge there and back",
         "xyplane 0 5\nfrom 10 5\nline 10 10\n0 10\n0 0\n10 0\n10 5\n7 5\n7 3\n3 3\n3 7\n7 7\n7 5\n10 5\n", 0, 420,
         1e-9},
        // 1-degree chords: the polygon's area is r^2 * 180 * sin(1 degree).
        {"disc of two half arcs about the centre", "xyplane -2 3\nfrom 10 0\narcccw -10 0 -10 0\narcccw 10 0 10 0\n",
         0, 5 * 100 * 180 * std::sin(pi / 180), 1e-6},
        {"clockwise disc through middle points", "xyplane 0 1\nfrom 10 0\narc3 -10 0 0 -10\narc3 10 0 0 10\n", 0,
         100 * 180 * std::sin(pi / 180), 1e-6},
        {"arc without a circle drawn straight", "xyplane 0 1\nfrom 0 0\nline 4 0\narc3 4 4 4 2\nline 0 4\n", 12, 16,
         1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = Write(c.text);
        SetPtr set(slBuildFacetsSweep(path.c_str(), 7, txpos{0, 0, 0}));
        ASSERT_TRUE(set);
        const std::vector<Tri> tris = TrianglesOf(set.get());
        if (c.triangles) {
            EXPECT_EQ(tris.size(), c.triangles);
        }
        EXPECT_TRUE(Closed(tris));
        EXPECT_TRUE(NormalsAgreeWithWinding(tris));
        EXPECT_NEAR(Volume(tris), c.volume, c.tolerance * c.volume);
        EXPECT_EQ(ColourOf(set.get(), 0), 7);

        MeshPtr mesh(slCreateFacet());
        ASSERT_EQ(slBuildFacetSweep(mesh.get(), path.c_str(), 7, txpos{0, 0, 0}), 0);
        EXPECT_EQ(slCountFacet(mesh.get()), static_cast<long>(tris.size()));
        EXPECT_NEAR(slVolumeFacet(mesh.get()), c.volume, c.tolerance * c.volume + 1e-9);
    }
}

// The hole's walls face its centre, the outer walls away from the square's centre.
TEST_F(SweepMesh, WallsFaceAwayFromTheMaterial)
{
    const std::wstring path =
        Write("xyplane 0 5\nfrom 10 5\nline 10 10\n0 10\n0 0\n10 0\n10 5\n7 5\n7 3\n3 3\n3 7\n7 7\n7 5\n10 5\n");
    SetPtr set(slBuildFacetsSweep(path.c_str(), 0, txpos{0, 0, 0}));
    ASSERT_TRUE(set);
    int holeWalls = 0, outerWalls = 0;
    for (const Tri& t : TrianglesOf(set.get())) {
        if (std::fabs(t.n[0].z) > 0.5)
            continue;
        const txpos mid{(t.v[0].x + t.v[1].x + t.v[2].x) / 3 - 5, (t.v[0].y + t.v[1].y + t.v[2].y) / 3 - 5, 0};
        const bool inHole = std::fabs(mid.x) <= 2.01 && std::fabs(mid.y) <= 2.01;
        const double outward = Dot(mid, t.n[0]);
        if (inHole) {
            ++holeWalls;
            EXPECT_LT(outward, 0);
        } else {
            ++outerWalls;
            EXPECT_GT(outward, 0);
        }
    }
    EXPECT_EQ(holeWalls, 10); // five elements each, two triangles each; the bridges leave no wall
    EXPECT_EQ(outerWalls, 10);
}

TEST_F(SweepMesh, PlacementAndFailures)
{
    const std::wstring square = Write("xyplane 0 5\nfrom 0 0\nline 10 0\n10 10\n0 10\n");
    SetPtr moved(slBuildFacetsSweep(square.c_str(), 0, txpos{1, 2, 3}));
    ASSERT_TRUE(moved);
    EXPECT_POS_NEAR(moved->boxMin, 1, 2, 3, 0.011);
    EXPECT_POS_NEAR(moved->boxMax, 11, 12, 8, 0.011);

    MeshPtr mesh(slCreateFacet());
    EXPECT_EQ(slBuildFacetSweep(nullptr, square.c_str(), 0, txpos{}), -1);
    EXPECT_EQ(slBuildFacetSweep(mesh.get(), nullptr, 0, txpos{}), -1);
    EXPECT_EQ(slBuildFacetSweep(mesh.get(), Path("missing.swp").c_str(), 0, txpos{}), -5);
    EXPECT_EQ(slBuildFacetsSweep(nullptr, 0, txpos{}), nullptr);
    const std::wstring broken = Write("xyplane 0 5\nfrom 0 0\nline 10 0\nxzplane\n");
    EXPECT_EQ(slBuildFacetSweep(mesh.get(), broken.c_str(), 0, txpos{}), -1);
    EXPECT_EQ(slBuildFacetsSweep(broken.c_str(), 0, txpos{}), nullptr);
    // No outline: nothing to extrude.
    EXPECT_EQ(slBuildFacetsSweep(Write("xyplane 0 5\n").c_str(), 0, txpos{}), nullptr);
}

// Three squares joined by bridges, each holding the next one's first corner: no loop is
// outermost, so the outline cannot be nested. The failure leaves nothing behind: the next
// outline builds as it would alone.
TEST_F(SweepMesh, AnOutlineThatCannotBeNestedLeavesNothingForTheNext)
{
    const std::wstring tangled = Write("xyplane 0 5\nfrom 0 0\nline 10 0\n10 10\n0 10\n0 0\n"
                                       "5 5\n15 5\n15 15\n5 15\n5 5\n"
                                       "12 12\n-2 12\n-2 -2\n12 -2\n12 12\n");
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(slBuildFacetsSweep(tangled.c_str(), 0, txpos{}), nullptr);
    const std::wstring square = Write("xyplane 0 5\nfrom 0 0\nline 10 0\n10 10\n0 10\n");
    SetPtr set(slBuildFacetsSweep(square.c_str(), 0, txpos{}));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->triangleCount, 12);
    EXPECT_NEAR(Volume(TrianglesOf(set.get())), 500, 1e-9);
}

} // namespace
