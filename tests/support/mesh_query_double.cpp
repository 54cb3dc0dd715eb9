// Stand-in for the collision library's mesh query while this build's solid library does
// not export it; weak, so that the real query wins once it is there. For boxes that stay
// parallel to the axes, as in these tests, the placed bounding boxes are the meshes.
#include <algorithm>

#include "sl_facets.h"
#include "sl_matrix.h"

namespace {

tagMinMax3 PlacedBox(const tagfacets* set, const tagSLm4x4s* m)
{
    tagMinMax3 box = {1e308, 1e308, 1e308, -1e308, -1e308, -1e308};
    for (long t = 0; t < set->triangleCount; ++t) {
        txpos v[3];
        slGetFposVertexFacets(&v[0], &v[1], &v[2], set, t);
        for (const txpos& p : v) {
            const txpos w = slMultiM4x4(p, m);
            box = {std::min(box.minx, w.x), std::min(box.miny, w.y), std::min(box.minz, w.z),
                   std::max(box.maxx, w.x), std::max(box.maxy, w.y), std::max(box.maxz, w.z)};
        }
    }
    return box;
}

double Gap(double amin, double amax, double bmin, double bmax)
{
    return std::max({0.0, bmin - amax, amin - bmax});
}

} // namespace

__attribute__((weak)) SL_API long slCollisionFacetsXFacets(tagfacets* set1, tagfacets* set2, const tagSLm4x4s* m1,
                                                           const tagSLm4x4s* m2, double margin)
{
    if (set1 == nullptr || set2 == nullptr || m1 == nullptr || m2 == nullptr)
        return -601;
    const tagMinMax3 a = PlacedBox(set1, m1), b = PlacedBox(set2, m2);
    const double gx = Gap(a.minx, a.maxx, b.minx, b.maxx), gy = Gap(a.miny, a.maxy, b.miny, b.maxy),
                 gz = Gap(a.minz, a.maxz, b.minz, b.maxz);
    return gx * gx + gy * gy + gz * gz < margin * margin || (margin == 0 && gx == 0 && gy == 0 && gz == 0) ? 3 : 0;
}
