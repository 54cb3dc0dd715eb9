// A work's stock outline as the triangles its collisions are tested by: a stock kept as a
// height grid enters the model as its loaded box, and cutting lowers it well below that box.
#include <initializer_list>

#include "sl_aabb.h"
#include "sl_facets.h"
#include "sl_surface_solid.h"
#include "vm_internal.h"

namespace {

txpos Corner(const tagSLpoly4& q, int i)
{
    return {q.corners[i][0], q.corners[i][1], q.corners[i][2]};
}

// Twice the area of the triangle a, b, c is the length of this cross product.
bool HasArea(const txpos& a, const txpos& b, const txpos& c)
{
    const txpos u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
    const double x = u.y * v.z - u.z * v.y, y = u.z * v.x - u.x * v.z, z = u.x * v.y - u.y * v.x;
    return x * x + y * y + z * z > 1e-12;
}

struct Triangle {
    txpos a, b, c;
};

// Calls take(triangle, normal) for each quad's triangles 0-1-2 and 0-2-3; the folded corners
// of a wall give triangles without area, which are left out.
template <class Take> void ForEachTriangle(const tagSLpolygon4& outline, Take take)
{
    for (int32_t i = 0; outline.quads != nullptr && i < outline.count; ++i) {
        const tagSLpoly4& q = outline.quads[i];
        const txpos n{q.normal[0], q.normal[1], q.normal[2]};
        for (const int third : {2, 3}) {
            const Triangle t{Corner(q, 0), Corner(q, third - 1), Corner(q, third)};
            if (HasArea(t.a, t.b, t.c))
                take(t, n);
        }
    }
}

// The outline's triangles with their tree; null with status 0 when it has none.
long OutlineTriangles(const tagSLpolygon4& outline, tagfacets** out)
{
    *out = nullptr;
    long count = 0;
    ForEachTriangle(outline, [&](const Triangle&, const txpos&) { ++count; });
    if (count == 0)
        return kVmlOk;
    tagfacets* mesh = slCreateFacets(count);
    if (mesh == nullptr)
        return kVmlErrMemory;
    long next = 0;
    ForEachTriangle(outline, [&](const Triangle& t, const txpos& n) {
        slInputFposFacets(mesh, next++, t.a, t.b, t.c, n, n, n, 0, 0);
    });
    if (slBuildAABBTreeModelFacets(mesh) != 0) {
        slDestroyFacets(mesh);
        return kVmlErrMemory;
    }
    *out = mesh;
    return kVmlOk;
}

} // namespace

long vmOutlineMesh(tagVmShape* shape, const tagfacets** mesh)
{
    *mesh = nullptr;
    if (shape->stockOutline == nullptr)
        return kVmlErrNoRecord;
    if (shape->outlineMeshStale != 0) {
        shape->outlineMesh = slDestroyFacets(shape->outlineMesh);
        if (const long built = OutlineTriangles(*shape->stockOutline, &shape->outlineMesh); built != kVmlOk)
            return built; // still stale: tried again at the next test
        shape->outlineMeshStale = 0;
    }
    *mesh = shape->outlineMesh;
    return kVmlOk;
}
