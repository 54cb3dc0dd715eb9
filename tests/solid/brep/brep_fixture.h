// Shared helpers of the B-rep tests: owned solids and meshes, the reference box, and
// mesh builders for cubes with chosen defects.
#pragma once
#include <memory>
#include <vector>

#include "sl_brep.h"
#include "sl_facets.h"

struct BrepDeleter {
    void operator()(tagBreps* s) const { slDestroyBrep(s); }
};
using BrepPtr = std::unique_ptr<tagBreps, BrepDeleter>;

struct MeshDeleter {
    void operator()(SLfacet* m) const { slDestroyFacet(m); }
};
using MeshPtr = std::unique_ptr<SLfacet, MeshDeleter>;

inline BrepPtr NewBrep()
{
    return BrepPtr(slCreateBrep());
}

// The reference box: 2 x 4 x 6, colour 5, centred on (1, 1, 1).
inline BrepPtr ReferenceBox()
{
    BrepPtr s = NewBrep();
    slBuildBrepBox(s.get(), 2, 4, 6, 5, {1, 1, 1});
    return s;
}

// Adds one triangle whose three corner normals are its own outward normal.
inline void AddTriangle(SLfacet* mesh, txpos a, txpos b, txpos c, long colour = 3)
{
    txpos u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
    txpos n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const txpos vertices[3] = {a, b, c};
    const txpos normals[3] = {n, n, n};
    slAddFacet(mesh, vertices, normals, 3, colour, 1);
}

// The unit cube's 12 outward triangles, optionally leaving one out or reversing one
// (its vertex order and normals turned round together).
inline MeshPtr CubeMesh(int omit = -1, int reverse = -1)
{
    MeshPtr mesh(slCreateFacet());
    const txpos p[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const int tri[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                            {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    for (int i = 0; i < 12; ++i) {
        if (i == omit)
            continue;
        if (i == reverse)
            AddTriangle(mesh.get(), p[tri[i][0]], p[tri[i][2]], p[tri[i][1]]);
        else
            AddTriangle(mesh.get(), p[tri[i][0]], p[tri[i][1]], p[tri[i][2]]);
    }
    return mesh;
}
