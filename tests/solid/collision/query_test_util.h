// Fixtures of the collision query tests: placements, primitive meshes and sets that carry
// their trees, and seeded random triangle soups for brute-force cross-checks.
#pragma once
#include <cmath>
#include <random>
#include <vector>

#include "sl_aabb.h"
#include "sl_primitives.h"
#include "solid/facets/facet_test_util.h"
#include "tx_math.h"

inline tagSLm4x4s Shift(double x, double y, double z)
{
    tagSLm4x4s m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

// A turn about Z by `degrees`, then a shift (row-vector convention).
inline tagSLm4x4s TurnZ(double degrees, double x = 0, double y = 0, double z = 0)
{
    const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    tagSLm4x4s m = Shift(x, y, z);
    m.m[0] = c;
    m.m[1] = s;
    m.m[4] = -s;
    m.m[5] = c;
    return m;
}

inline txpos Carry(const txpos& p, const tagSLm4x4s& m)
{
    const double* a = m.m;
    return txpos{p.x * a[0] + p.y * a[4] + p.z * a[8] + a[12], p.x * a[1] + p.y * a[5] + p.z * a[9] + a[13],
                 p.x * a[2] + p.y * a[6] + p.z * a[10] + a[14]};
}

inline SetPtr TreeSet(tagfacets* raw)
{
    SetPtr set(raw);
    EXPECT_EQ(slBuildAABBTreeModelFacets(set.get()), 0);
    return set;
}

inline MeshPtr TreeMesh(tagfacets* raw)
{
    SetPtr set(raw);
    MeshPtr mesh(slConvFacetsToFacet(set.get()));
    EXPECT_EQ(slBuildAABBTreeModelFacet(mesh.get()), 0);
    return mesh;
}

// n triangles with corners in [0, size)^3, from a fixed seed.
inline std::vector<txpos> RandomSoup(unsigned seed, int n, double size)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, size);
    std::vector<txpos> v;
    for (int k = 0; k < 3 * n; ++k)
        v.push_back(txpos{u(rng), u(rng), u(rng)});
    return v;
}

inline tagfacets* SetOf(const std::vector<txpos>& v)
{
    tagfacets* set = slCreateFacets(static_cast<long>(v.size() / 3));
    const txpos n{0, 0, 1};
    for (size_t t = 0; 3 * t < v.size(); ++t)
        slInputFposFacets(set, static_cast<long>(t), v[3 * t], v[3 * t + 1], v[3 * t + 2], n, n, n, 0, 1);
    return set;
}

// A mesh of the given polygons (one normal, +z); its polygon list holds them in reverse order.
inline MeshPtr MeshOf(const std::vector<std::vector<txpos>>& polygons)
{
    MeshPtr mesh(slCreateFacet());
    const txpos normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    for (const auto& p : polygons)
        slAddFacet(mesh.get(), p.data(), normals, static_cast<long>(p.size()), 0, 0);
    return mesh;
}
