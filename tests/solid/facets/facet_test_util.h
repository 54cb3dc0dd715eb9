// Fixtures shared by the facet tests: small meshes and sets, and owning pointers that free
// them through their destroy functions.
#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "sl_facets.h"

struct MeshDeleter {
    void operator()(SLfacet* mesh) const { slDestroyFacet(mesh); }
};
struct SetDeleter {
    void operator()(tagfacets* set) const { slDestroyFacets(set); }
};
using MeshPtr = std::unique_ptr<SLfacet, MeshDeleter>;
using SetPtr = std::unique_ptr<tagfacets, SetDeleter>;

#define EXPECT_POS_NEAR(p, ex, ey, ez, tol) \
    do {                                    \
        const txpos p_ = (p);               \
        EXPECT_NEAR(p_.x, (ex), (tol));     \
        EXPECT_NEAR(p_.y, (ey), (tol));     \
        EXPECT_NEAR(p_.z, (ez), (tol));     \
    } while (0)

// A triangle whose first vertex carries `tag` in x, so tests can follow it through copies.
inline long AddTaggedTriangle(SLfacet* mesh, double tag, long colour = 0)
{
    const txpos v[3] = {{tag, 0, 0}, {tag + 1, 0, 0}, {tag, 1, 0}};
    const txpos n = {0, 0, 1};
    return slAddFacet(mesh, v, &n, 3, colour, 0);
}

// A set of n triangles; triangle t has x = t at its first vertex and colour t % 256.
inline SetPtr MakeTaggedSet(long n)
{
    SetPtr set(slCreateFacets(n));
    for (long t = 0; t < n; ++t)
        slInputFposFacets(set.get(), t, {double(t), 0, 0}, {double(t) + 1, 0, 0}, {double(t), 1, 0},
                          {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, t % 256, 0);
    return set;
}

inline double FirstX(const tagfacets* set, long t)
{
    txpos v;
    slGetFposVertexFacets(&v, nullptr, nullptr, set, t);
    return v.x;
}

inline int ColourOf(const tagfacets* set, long t)
{
    return set->attributes[set->triangleIndex[t]];
}
