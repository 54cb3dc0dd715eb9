// Helpers for subtraction tests and benchmarks: a solid block stock, tool volumes built
// from primitive meshes (ball-end and flat-end, standing or swept along a line), and a
// byte image of every board for exact comparisons.
#pragma once
#include <cstring>
#include <memory>
#include <vector>

#include "sl_facets.h"
#include "sl_primitives.h"
#include "solid/tilestock/bass_test_util.h"

struct FacetsDeleter {
    void operator()(tagfacets* f) const { slDestroyFacets(f); }
};
using FacetsPtr = std::unique_ptr<tagfacets, FacetsDeleter>;

// A stock of tile size d from (0,0,0) to (sx, sy, sz) with material up to `top` on every board.
inline BassPtr MakeBlockStock(double sx, double sy, double sz, double d, double top)
{
    BassPtr stock(slCreateBass());
    txpos corner{0, 0, 0}, max{sx, sy, sz}, origin{0, 0, 0};
    slSpecFormBass(stock.get(), &corner, &max, &origin, &d);
    const auto zTop = static_cast<uint32_t>(top * stock->pTiles->dZScale);
    for (int32_t t = 1; t <= stock->pTiles->nTileCount; ++t)
        for (int set = 0; set < 2; ++set)
            Fill(*BassBoard(stock.get(), set, t), SolidColumn(0, zTop, set == 0));
    return stock;
}

// A box from low to high in colour 5.
inline FacetsPtr BoxFacets(txpos low, txpos high)
{
    SLfacet* mesh = slCreateFacet();
    const txpos centre{(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    slBuildFacetBox(mesh, high.x - low.x, high.y - low.y, high.z - low.z, 5, centre);
    FacetsPtr set(slConvFacetToFacets(mesh));
    slDestroyFacet(mesh);
    return set;
}

inline void Translate(tagfacets* f, double x, double y, double z)
{
    tagSLm4x4s m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    slMultiM4x4Facets(f, &m);
}

// Primitive boxes are grown by this much on every side.
constexpr double kBoxGrowth = 0.01;

inline FacetsPtr SphereAt(double r, double x, double y, double z)
{
    FacetsPtr f(slSphereFacets(r));
    Translate(f.get(), x - 0.5 * (f->boxMin.x + f->boxMax.x), y - 0.5 * (f->boxMin.y + f->boxMax.y),
              z - 0.5 * (f->boxMin.z + f->boxMax.z));
    return f;
}

// A cylinder standing on (x, y, z).
inline FacetsPtr CylinderAt(double r, double h, double x, double y, double z)
{
    FacetsPtr f(slCylinderFacets(2 * r, h));
    Translate(f.get(), x - 0.5 * (f->boxMin.x + f->boxMax.x), y - 0.5 * (f->boxMin.y + f->boxMax.y),
              z - (f->boxMin.z + kBoxGrowth));
    return f;
}

inline void Absorb(FacetsPtr& into, FacetsPtr part)
{
    tagfacets* raw = into.release();
    slCombineFacets(&raw, part.get());
    into.reset(raw);
}

// A tool standing with its tip at (x, y, z): ball-end (sphere and shank) or flat-end.
inline FacetsPtr ToolAt(bool ball, double r, double x, double y, double z)
{
    if (!ball)
        return CylinderAt(r, 4 * r, x, y, z);
    FacetsPtr tool = SphereAt(r, x, y, z + r);
    Absorb(tool, CylinderAt(r, 3 * r, x, y, z + r));
    return tool;
}

// A move from a to b: the tool at both ends joined by tools at intermediate points.
inline FacetsPtr SweptTool(bool ball, double r, const txpos& a, const txpos& b)
{
    FacetsPtr tool = ToolAt(ball, r, a.x, a.y, a.z);
    for (int k = 1; k <= 2; ++k) {
        const double s = k / 2.0;
        Absorb(tool, ToolAt(ball, r, a.x + s * (b.x - a.x), a.y + s * (b.y - a.y), a.z + s * (b.z - a.z)));
    }
    return tool;
}

// Every board of both sets, sizes and bars, as bytes.
inline std::vector<uint8_t> StockImage(const SLbass* stock)
{
    std::vector<uint8_t> image;
    for (int32_t t = 1; t <= stock->pTiles->nTileCount; ++t)
        for (int set = 0; set < 2; ++set) {
            const BassBarVector* b = BassBoard(stock, set, t);
            const uint32_t n = b->size();
            const auto* p = reinterpret_cast<const uint8_t*>(&n);
            image.insert(image.end(), p, p + sizeof n);
            const auto* bars = reinterpret_cast<const uint8_t*>(b->begin());
            image.insert(image.end(), bars, bars + n * sizeof(BassBar));
        }
    return image;
}
