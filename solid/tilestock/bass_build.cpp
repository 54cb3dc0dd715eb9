// Building a tile stock from shapes. Every builder reduces its shape to triangles, forms the
// grid, streams the triangles through the rasteriser into the per-tile raw node lists and
// finishes with the per-tile clean-up. The stock and colour of a build are per call, so
// builds of different stocks do not share state.
#include "tilestock/bass_build.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "sl_bass_build.h"
#include "sl_box.h"
#include "sl_matrix.h"
#include "sl_primitives.h"
#include "sl_stl.h"
#include "sl_sweep.h"
#include "sl_vec.h"
#include "tilestock/bass_cleanup.h"
#include "tilestock/bass_raster.h"
#include "tilestock/bass_thread_pool.h"
#include "tilestock/tile_grid.h"

namespace {

constexpr double kFlatTolerance = 1e-10;

struct FacetDeleter {
    void operator()(SLfacet* m) const { slDestroyFacet(m); }
};
using FacetPtr = std::unique_ptr<SLfacet, FacetDeleter>;

// A target over the whole grid that stores what it receives in the node lists.
BassRasterTarget WholeGridTarget(const SLbass* stock)
{
    const BassTiles& t = *stock->pTiles;
    return BassRasterTarget(t.nBuildMode, 0, 0, t.nTileCntX, t.nTileCntY, BassCollectRasterPairs);
}

void Place(SLbass* stock, const txpos& position)
{
    stock->BodyOriginInWorld = position;
    stock->BassOriginInWorld = slAddPoint(stock->BassOriginInBody, position);
}

txpos Decode(const tagNrm8s& record) { return slNrm8ToFPos3(record); }

uint8_t PolygonColour(const tagfacetlist* p) { return static_cast<uint8_t>(p->records[0].spare); }

void ResetBuildState(BassTiles* tiles, int mode)
{
    tiles->nBuildMode = mode;
    tiles->nBuildStatus = 0;
    tiles->nRejectedBoards = 0;
}

// After every touched tile is cleaned: the count of emptied boards and the widening of
// zero-width chains.
void EndMeshBuild(SLbass* stock, int rejected)
{
    stock->pTiles->nRejectedBoards = rejected;
    if (rejected > 0)
        slOutputDebugString(L"tile stock build: %d boards broke the chain rules and were emptied\n", rejected);
    ConvertZeroSolid(stock);
}

// Bands of tile rows a build is split into: a few per pool worker, so that a band heavy
// with surface does not hold up the rest; one (no split) without a second worker.
int32_t BuildBandCount(const SLbass* stock)
{
    const BassTiles& t = *stock->pTiles;
    const int32_t workers = static_cast<int32_t>(BassThreadPool::Instance().Size());
    if (workers < 2 || t.pExactCheckTiles)
        return 1;
    return std::min(t.nTileCntY, 4 * workers);
}

// One band of a parallel build: every triangle is offered to the band's window, which keeps
// only what falls on its tiles, and the band's tiles are cleaned where they were collected.
// A tile's pairs arrive in the same order as in a whole-grid pass, so its bars are the same.
template <typename Feed>
int BuildBand(SLbass* stock, int32_t rowBegin, int32_t rowEnd, const Feed& feed)
{
    const BassTiles& t = *stock->pTiles;
    BassNodeLists lists(rowBegin * t.nTileCntX + 1, rowEnd * t.nTileCntX + 1);
    std::vector<int32_t> touched;
    const BassRasterTarget target(t.nBuildMode, 0, rowBegin, t.nTileCntX, rowEnd,
                                  [&](SLbass* s, int count, int* z, int* position, tagNrm8x2s* entries, int* column,
                                      int* row) {
                                      BassCollectBandPairs(s, lists, touched, count, z, position, entries, column,
                                                           row);
                                  });
    feed([&](const txpos v[3], const txpos n[3], uint8_t colour, uint8_t flags) {
        BassScanConvertFacets(target, stock, v, n, colour, flags);
    });
    int rejected = 0;
    for (auto tile = touched.rbegin(); tile != touched.rend(); ++tile)
        rejected += BassCleanupTile(stock, lists, *tile);
    return rejected;
}

// The build step with its bands on the worker pool; the finish is the serial one's.
template <typename Feed>
long RunBandedBuildStep(SLbass* stock, int32_t bands, const Feed& feed)
{
    BassTiles* tiles = stock->pTiles;
    ResetBuildState(tiles, kBassBuildMesh);
    std::atomic<int> rejected{0};
    std::atomic<long> failure{0};
    BassThreadPool& pool = BassThreadPool::Instance();
    const int32_t rows = tiles->nTileCntY;
    for (int32_t band = 0; band < bands; ++band) {
        const int32_t rowBegin = rows * band / bands, rowEnd = rows * (band + 1) / bands;
        pool.Push(0, [&, rowBegin, rowEnd](int32_t) {
            try {
                rejected += BuildBand(stock, rowBegin, rowEnd, feed);
            } catch (const std::bad_alloc&) {
                failure = kSlErrNoMemory;
            }
        });
    }
    pool.WaitAll();
    if (failure != 0)
        return failure;
    EndMeshBuild(stock, rejected);
    return tiles->nBuildStatus < 0 ? tiles->nBuildStatus : 0;
}

// Runs a build step over triangles produced by `feed` on the grid already formed. Without
// memory the step's node lists go and the caller clears the half-built stock. `feed` may
// run on several workers at once, each with its own sink.
template <typename Feed>
long RunBuildStep(SLbass* stock, Feed&& feed)
{
    if (const int32_t bands = BuildBandCount(stock); bands > 1)
        return RunBandedBuildStep(stock, bands, feed);
    try {
        if (int status = BassBeginBuildStep(stock, kBassBuildMesh))
            return status;
        const BassRasterTarget target = WholeGridTarget(stock);
        feed([&](const txpos v[3], const txpos n[3], uint8_t colour, uint8_t flags) {
            BassScanConvertFacets(target, stock, v, n, colour, flags);
        });
        return BassFinishBuildStep(stock);
    } catch (const std::bad_alloc&) {
        BassNodeLists::Release(stock->pTiles);
        stock->pTiles->nTouchedHead = -1;
        return kSlErrNoMemory;
    }
}

// A mesh's polygons as fans of triangles with their decoded vertex normals.
template <typename Sink>
void FanPolygons(const SLfacet* mesh, uint8_t colour, Sink&& sink)
{
    for (const tagfacetlist* p = mesh->polygons; p; p = p->next) {
        for (int k = 1; k + 1 < p->count; ++k) {
            const txpos v[3] = {p->vertices[0], p->vertices[k], p->vertices[k + 1]};
            const txpos n[3] = {Decode(p->records[0]), Decode(p->records[k]), Decode(p->records[k + 1])};
            sink(v, n, colour, 0);
        }
    }
}

long FinishMeshBuild(SLbass* stock, long status, const txpos& position)
{
    if (status != 0) {
        slClearBass(stock);
        return status;
    }
    Place(stock, position);
    return 0;
}

long FormOverBox(SLbass* stock, txpos min, txpos max)
{
    return slFormBass(stock, &min, &max);
}

long SpecForm(SLbass* stock, const txpos& origin, const txpos& max, double tileSize)
{
    slClearBass(stock);
    return BassFormGrid(stock, &origin, &max, &origin, max.x - origin.x, max.y - origin.y, max.z - origin.z, tileSize);
}

txpos TriangleNormal(const txpos v[3])
{
    return slvec::Cross(slvec::Sub(v[1], v[0]), slvec::Sub(v[2], v[0]));
}

} // namespace

int BassBeginBuildStep(SLbass* stock, int mode)
{
    BassTiles* tiles = stock->pTiles;
    ResetBuildState(tiles, mode);
    BassMarkStockRewritten(*tiles);
    if (mode == kBassBuildMesh)
        BassNodeLists::Create(tiles);
    return 0;
}

int BassFinishBuildStep(SLbass* stock)
{
    BassTiles* tiles = stock->pTiles;
    if (tiles->nBuildMode == kBassBuildMesh) {
        int rejected = 0;
        for (int32_t t = tiles->nTouchedHead; t > 0;) {
            rejected += BassCleanupTile(stock, t);
            const int32_t next = tiles->pTouchedNext[t];
            tiles->pTouchedNext[t] = 0;
            t = next;
        }
        BassNodeLists::Release(tiles);
        EndMeshBuild(stock, rejected);
    }
    tiles->nTouchedHead = -1;
    return tiles->nBuildStatus < 0 ? tiles->nBuildStatus : 0;
}

SL_API long slBuildBassFacetCore(SLbass* stock, SLfacet* mesh, long colour, txpos position)
{
    if (!BassHasStore(stock) || !mesh)
        return kSlErrGeneral;
    // The caller's colour reaches the bars, as it does for triangle sets.
    const long status = RunBuildStep(stock, [&](auto&& sink) { FanPolygons(mesh, static_cast<uint8_t>(colour), sink); });
    return FinishMeshBuild(stock, status, position);
}

SL_API long slBuildBassFacetsCore(SLbass* stock, tagfacets* set, long colour, txpos position)
{
    if (!BassHasStore(stock) || !set)
        return kSlErrGeneral;
    const long status = RunBuildStep(stock, [&](auto&& sink) {
        for (int32_t k = 0; k < set->triangleCount; ++k) {
            const int32_t slot = set->triangleIndex[k];
            const double* d = slFacetsVertexSlot(set, slot);
            const float* f = slFacetsNormalSlot(set, slot);
            const txpos v[3] = {{d[0], d[1], d[2]}, {d[3], d[4], d[5]}, {d[6], d[7], d[8]}};
            const txpos n[3] = {{f[0], f[1], f[2]}, {f[3], f[4], f[5]}, {f[6], f[7], f[8]}};
            sink(v, n, static_cast<uint8_t>(colour), 0);
        }
    });
    return FinishMeshBuild(stock, status, position);
}

SL_API long slBuildBassFacet(SLbass* stock, SLfacet* mesh, long colour, txpos position)
{
    if (!stock || !mesh)
        return kSlErrGeneral;
    txpos min, max;
    if (long status = slMinMaxFacet(&min, &max, mesh))
        return status;
    if (long status = FormOverBox(stock, min, max))
        return status;
    return slBuildBassFacetCore(stock, mesh, colour, position);
}

SL_API long slBuildBassFacets(SLbass* stock, tagfacets* set, long colour, txpos position)
{
    if (!stock || !set)
        return kSlErrGeneral;
    txpos min, max;
    if (long status = slGetMinMaxFacets(&min, &max, set))
        return status;
    if (long status = FormOverBox(stock, min, max))
        return status;
    return slBuildBassFacetsCore(stock, set, colour, position);
}

SL_API long slBuildSpecBassFacet(SLbass* stock, SLfacet* mesh, long colour, txpos position, txpos origin,
                                 double tileSize)
{
    if (!stock || !mesh || tileSize < 0)
        return kSlErrGeneral;
    txpos min, max;
    if (long status = slMinMaxFacet(&min, &max, mesh))
        return status;
    if (tileSize == 0)
        return kSlBassErrBadArgument;
    if (long status = SpecForm(stock, origin, max, tileSize))
        return status;
    return slBuildBassFacetCore(stock, mesh, colour, position);
}

SL_API long slBuildSpecBassFacets(SLbass* stock, tagfacets* set, long colour, txpos position, txpos origin,
                                  double tileSize)
{
    if (!stock || !set || tileSize < 0)
        return kSlErrGeneral;
    txpos min, max;
    if (long status = slGetMinMaxFacets(&min, &max, set))
        return status;
    if (tileSize == 0)
        return kSlBassErrBadArgument;
    if (long status = SpecForm(stock, origin, max, tileSize))
        return status;
    return slBuildBassFacetsCore(stock, set, colour, position);
}

namespace {

FacetPtr ReadStl(const wchar_t* fileName, long colour, long* status)
{
    FacetPtr mesh(slCreateFacet());
    if (!mesh) {
        *status = kSlErrGeneral;
        return nullptr;
    }
    *status = slBuildFacetSTL(mesh.get(), fileName, colour, txpos{0, 0, 0});
    return *status == 0 ? std::move(mesh) : nullptr;
}

} // namespace

SL_API long slBuildBassStl(SLbass* stock, const wchar_t* fileName, long colour, txpos position)
{
    if (!fileName)
        return kSlErrOpenRead;
    if (!stock)
        return kSlErrGeneral;
    long status = 0;
    FacetPtr mesh = ReadStl(fileName, colour, &status);
    return mesh ? slBuildBassFacet(stock, mesh.get(), colour, position) : status;
}

// The mesh is read at the origin and built where the stock is placed. A box or grid that
// cannot be formed is reported, not taken as a build.
SL_API long slBuildBassSweep(SLbass* stock, const wchar_t* fileName, long colour, txpos position)
{
    if (!fileName)
        return kSlErrOpenRead;
    if (!stock)
        return kSlErrGeneral;
    FacetPtr mesh(slCreateFacet());
    if (!mesh)
        return kSlErrGeneral;
    if (long status = slBuildFacetSweep(mesh.get(), fileName, colour, txpos{0, 0, 0}))
        return status;
    return slBuildBassFacet(stock, mesh.get(), colour, position);
}

SL_API long slBuildSpecBassStl(SLbass* stock, const wchar_t* fileName, long colour, txpos position, txpos origin,
                               double tileSize)
{
    if (!fileName)
        return kSlErrOpenRead;
    if (!stock)
        return kSlErrGeneral;
    long status = 0;
    FacetPtr mesh = ReadStl(fileName, colour, &status);
    return mesh ? slBuildSpecBassFacet(stock, mesh.get(), colour, position, origin, tileSize) : status;
}

SL_API long slBuildBassCylinder(SLbass* stock, double topDiameter, double bottomDiameter, double height, long colour,
                                txpos position)
{
    if (!stock)
        return kSlErrGeneral;
    FacetPtr mesh(slCreateFacet());
    if (!mesh)
        return kSlErrGeneral;
    // The bar is split as finely as the shapes of works are, so that a bar stock and its
    // work's facets have the same sides.
    const long segments = slGetPrimitiveCircleSplit();
    if (long status = slBuildFacetCylinder(mesh.get(), topDiameter, bottomDiameter, height, colour, segments,
                                           txpos{0, 0, 0}))
        return status;
    txpos min, max;
    if (long status = slMinMaxFacet(&min, &max, mesh.get()))
        return status;
    if (long status = FormOverBox(stock, min, max))
        return status;
    // Discs become fans around their centre on the axis; curved side faces carry the smooth bit.
    const long status = RunBuildStep(stock, [&](auto&& sink) {
        auto emit = [&](const txpos v[3], const txpos n[3], uint8_t c) {
            const txpos plane = TriangleNormal(v);
            const bool curved = std::fabs(plane.x) > kFlatTolerance || std::fabs(plane.y) > kFlatTolerance;
            sink(v, n, c, curved ? kBarSmooth : 0);
        };
        for (const tagfacetlist* p = mesh->polygons; p; p = p->next) {
            const uint8_t c = PolygonColour(p);
            if (p->count == segments) {
                const txpos centre{0, 0, p->vertices[0].z};
                for (int k = 0; k < p->count; ++k) {
                    const int k1 = (k + 1) % p->count;
                    const txpos v[3] = {centre, p->vertices[k], p->vertices[k1]};
                    const txpos n[3] = {Decode(p->records[0]), Decode(p->records[k]), Decode(p->records[k1])};
                    emit(v, n, c);
                }
                continue;
            }
            for (int k = 1; k + 1 < p->count; ++k) {
                const txpos v[3] = {p->vertices[0], p->vertices[k], p->vertices[k + 1]};
                const txpos n[3] = {Decode(p->records[0]), Decode(p->records[k]), Decode(p->records[k + 1])};
                emit(v, n, c);
            }
        }
    });
    return FinishMeshBuild(stock, status, position);
}

SL_API long slDbgBuildBassBox(SLbass* stock, double sizeX, double sizeY, double sizeZ, long colour, txpos position)
{
    if (!stock)
        return kSlErrGeneral;
    FacetPtr mesh(slCreateFacet());
    if (!mesh)
        return kSlErrGeneral;
    if (long status = slBuildFacetBox(mesh.get(), sizeX, sizeY, sizeZ, colour, txpos{0, 0, 0}))
        return status;
    slTransFacet(mesh.get(), txpos{sizeX / 2, sizeY / 2, sizeZ / 2});
    txpos min, max;
    if (long status = slMinMaxFacet(&min, &max, mesh.get()))
        return status;
    if (long status = FormOverBox(stock, min, max))
        return status;
    const long status = RunBuildStep(stock, [&](auto&& sink) {
        for (const tagfacetlist* p = mesh->polygons; p; p = p->next) {
            const txpos normal = slGetNrmFacet(p, 1);
            if (normal.x == 0 && normal.y == 0 && normal.z == 0)
                continue;
            const txpos n[3] = {normal, normal, normal};
            for (int k = 1; k + 1 < p->count && k < 3; ++k) {
                const txpos v[3] = {p->vertices[0], p->vertices[k], p->vertices[k + 1]};
                sink(v, n, PolygonColour(p), 0);
            }
        }
    });
    return FinishMeshBuild(stock, status, position);
}

SL_API long slBuildBassBox(SLbass* stock, double sizeX, double sizeY, double sizeZ, long colour, txpos position)
{
    return slDbgBuildBassBox(stock, sizeX, sizeY, sizeZ, colour, position);
}
