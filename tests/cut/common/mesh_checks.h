// Checks of triangle sets used by the tool-solid and swept-volume tests: closedness
// (every directed edge is matched by its reverse, vertices welded by exact position)
// and the signed volume (positive for outward-wound closed meshes).
#pragma once
#include <map>
#include <tuple>
#include <utility>

#include "sl_facets.h"

namespace meshcheck {

using Key = std::tuple<double, double, double>;

inline Key KeyOf(const txpos& p)
{
    return {p.x, p.y, p.z};
}

// Directed edges without a reverse partner; 0 for a closed, consistently wound mesh.
inline long OpenEdges(const tagfacets* set)
{
    std::map<std::pair<Key, Key>, long> edges;
    const long n = slGetFacetsCount(set);
    for (long t = 0; t < n; ++t) {
        txpos v[3];
        slGetFposVertexFacets(&v[0], &v[1], &v[2], set, t);
        for (int e = 0; e < 3; ++e) {
            const Key a = KeyOf(v[e]), b = KeyOf(v[(e + 1) % 3]);
            if (a != b)
                ++edges[{a, b}];
        }
    }
    long open = 0;
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        const long partners = reverse == edges.end() ? 0 : reverse->second;
        if (partners != count)
            open += count > partners ? count - partners : 0;
    }
    return open;
}

inline double SignedVolume(const tagfacets* set)
{
    double volume = 0.0;
    const long n = slGetFacetsCount(set);
    for (long t = 0; t < n; ++t) {
        txpos a, b, c;
        slGetFposVertexFacets(&a, &b, &c, set, t);
        volume += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
    }
    return volume / 6.0;
}

} // namespace meshcheck
