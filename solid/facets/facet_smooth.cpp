// Smoothing of vertex normals. Vertices closer than 0.0001 are merged into shared points,
// then each vertex gets the mean of the face normals around its point that lie within the
// angle of its own face, so curved surfaces shade smoothly and sharp edges stay.
#include <cmath>
#include <cstdint>
#include <new>
#include <unordered_map>
#include <vector>

#include "facets/facet_internal.h"
#include "sl_brep.h"
#include "sl_facet_ops.h"
#include "tx_math.h"

using namespace slfacet;

namespace {

constexpr double kSamePoint = 0.0001;
constexpr int32_t kNone = -1;

// Shared points in a hash of cells as wide as the merge distance: every point closer than
// that to a vertex lies in the vertex's cell or one of its 26 neighbours, so each vertex
// looks at a handful of points whatever the size of the mesh. The points of a cell and the
// faces of a point are singly linked lists in flat arrays, newest first.
class PointTable {
public:
    explicit PointTable(size_t vertices)
    {
        cells_.reserve(vertices);
        where_.reserve(vertices);
        nextInCell_.reserve(vertices);
        firstFace_.reserve(vertices);
        faceOf_.reserve(vertices);
        nextFace_.reserve(vertices);
    }

    // The shared point of a vertex of face `face`, made when none lies close enough.
    int32_t PointOf(const txpos& v, int32_t face)
    {
        const Cell c = CellOf(v);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    const auto found = cells_.find({c.x + dx, c.y + dy, c.z + dz}); // |index| < 2^61
                    if (found == cells_.end())
                        continue;
                    for (int32_t p = found->second; p != kNone; p = nextInCell_[p])
                        if (Length(slSubtractPoint(where_[p], v)) < kSamePoint) {
                            AddFace(p, face);
                            return p;
                        }
                }
        const int32_t made = static_cast<int32_t>(where_.size());
        where_.push_back(v);
        firstFace_.push_back(kNone);
        auto [cell, fresh] = cells_.try_emplace(c, kNone);
        nextInCell_.push_back(cell->second);
        cell->second = made;
        AddFace(made, face);
        return made;
    }

    // Calls f(face) for every face that uses point p.
    template <typename F>
    void ForEachFace(int32_t p, F f) const
    {
        for (int32_t at = firstFace_[p]; at != kNone; at = nextFace_[at])
            f(faceOf_[at]);
    }

private:
    struct Cell {
        int64_t x, y, z;
        bool operator==(const Cell&) const = default;
    };
    struct CellHash {
        size_t operator()(const Cell& c) const
        {
            const auto u = [](int64_t v) { return static_cast<uint64_t>(v); };
            return static_cast<size_t>(u(c.x) * 73856093u ^ u(c.y) * 19349663u ^ u(c.z) * 83492791u);
        }
    };
    // Coordinates beyond any machine (or not numbers) share one far cell.
    static int64_t Index(double c)
    {
        const double q = std::floor(c / kSamePoint);
        return std::fabs(q) < 1e15 ? static_cast<int64_t>(q) : INT64_C(1) << 60;
    }
    static Cell CellOf(const txpos& v) { return {Index(v.x), Index(v.y), Index(v.z)}; }

    void AddFace(int32_t p, int32_t face)
    {
        faceOf_.push_back(face);
        nextFace_.push_back(firstFace_[p]);
        firstFace_[p] = static_cast<int32_t>(faceOf_.size() - 1);
    }

    std::unordered_map<Cell, int32_t, CellHash> cells_; // newest point of each cell
    std::vector<txpos> where_;
    std::vector<int32_t> nextInCell_;
    std::vector<int32_t> firstFace_;
    std::vector<int32_t> faceOf_;
    std::vector<int32_t> nextFace_;
};

txpos FaceNormal(const tagfacetlist* p)
{
    if (p->count < 3)
        return {0, 0, 0};
    const txpos n = Cross(slSubtractPoint(p->vertices[1], p->vertices[0]), slSubtractPoint(p->vertices[2], p->vertices[0]));
    const double length = Length(n);
    return length > 0 ? Scale(n, 1.0 / length) : n;
}

// Packs a normal by truncating each component times 127 (the colour byte is kept).
void PackTruncated(txpos n, tagNrm8s* record)
{
    record->x = static_cast<int8_t>(n.x * 127.0);
    record->y = static_cast<int8_t>(n.y * 127.0);
    record->z = static_cast<int8_t>(n.z * 127.0);
}

} // namespace

long slSmoothFacet(SLfacet* mesh, double angleDegrees)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    try {
        // Tables sized by the vertices actually present, so polygons of any count fit.
        std::vector<const tagfacetlist*> polygons;
        size_t vertices = 0;
        for (const tagfacetlist* p = mesh->polygons; p; p = p->next) {
            polygons.push_back(p);
            vertices += p->count;
        }
        std::vector<txpos> faceNormals(polygons.size());
        std::vector<int32_t> vertexPoints;
        vertexPoints.reserve(vertices);
        PointTable points(vertices);
        for (size_t k = 0; k < polygons.size(); ++k) {
            faceNormals[k] = FaceNormal(polygons[k]);
            for (int i = 0; i < polygons[k]->count; ++i)
                vertexPoints.push_back(points.PointOf(polygons[k]->vertices[i], static_cast<int32_t>(k)));
        }
        const double threshold = std::cos(angleDegrees * kDegToRad);
        size_t at = 0;
        for (size_t k = 0; k < polygons.size(); ++k) {
            for (int i = 0; i < polygons[k]->count; ++i) {
                txpos sum{0, 0, 0};
                points.ForEachFace(vertexPoints[at++], [&](int32_t f) {
                    if (Dot(faceNormals[f], faceNormals[k]) > threshold)
                        sum = slvec::Add(sum, faceNormals[f]);
                });
                const double length = Length(sum);
                PackTruncated(length > 0 ? Scale(sum, 1.0 / length) : sum, &polygons[k]->records[i]);
            }
        }
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    }
    return 0;
}

long slThickFacet(SLfacet* result, const SLfacet* source, double thickness)
{
    if (result == nullptr || source == nullptr)
        return kSlFacetNull;
    if (long status = slResetFacet(result); status != 0)
        return status;
    tagBreps* from = slCreateBrep();
    tagBreps* thick = slCreateBrep();
    long status = from && thick ? 0 : kSlErrNoMemory;
    if (status == 0)
        status = slCnvFacetToBrep(from, source);
    if (status == 0)
        status = slThickBrep(thick, from, thickness);
    if (status == 0)
        status = slCnvBrepToFacet(result, thick);
    slDestroyBrep(from);
    slDestroyBrep(thick);
    return status;
}
