// Smoothing of vertex normals. Vertices closer than 0.0001 are merged into shared points
// through 100 buckets along the mesh's longest axis (searching the neighbour bucket near
// a border), then each vertex gets the mean of the face normals around its point that lie
// within the angle of its own face, so curved surfaces shade smoothly and sharp edges stay.
#include <cmath>
#include <new>
#include <vector>

#include "facets/facet_internal.h"
#include "sl_facet_ops.h"

using namespace slfacet;

namespace {

constexpr int kBuckets = 100;
constexpr double kBucketMargin = 0.001;
constexpr double kSamePoint = 0.0001;
// A vertex within this share of a bucket's width from its border is searched next door too.
constexpr double kBorderShare = 0.01;

struct SharedPoint {
    txpos where;
    std::vector<int32_t> faces;
};

class PointTable {
public:
    PointTable(const SLfacet* mesh)
    {
        txpos min{}, max{};
        slMinMaxFacet(&min, &max, mesh);
        const double ex = max.x - min.x, ey = max.y - min.y, ez = max.z - min.z;
        axis_ = ex >= ey && ex >= ez ? 0 : ey >= ez ? 1 : 2;
        start_ = Along(min) - kBucketMargin;
        width_ = (Along(max) + kBucketMargin - start_) / kBuckets;
    }

    // The shared point of a vertex of face `face`, made when none lies close enough.
    int32_t PointOf(const txpos& v, int32_t face)
    {
        const double r = Along(v) - start_;
        int b = static_cast<int>(r / width_);
        b = b < 0 ? 0 : b >= kBuckets ? kBuckets - 1 : b;
        const double share = std::fmod(r, width_) / width_;
        int searched[3] = {b, -1, -1};
        if (share < kBorderShare && b > 0)
            searched[1] = b - 1;
        if (share > 1.0 - kBorderShare && b < kBuckets - 1)
            searched[2] = b + 1;
        for (int s : searched) {
            if (s < 0)
                continue;
            for (int32_t p : buckets_[s])
                if (Length(slSubtractPoint(points_[p].where, v)) < kSamePoint) {
                    points_[p].faces.push_back(face);
                    return p;
                }
        }
        const int32_t made = static_cast<int32_t>(points_.size());
        points_.push_back({v, {face}});
        for (int s : searched)
            if (s >= 0)
                buckets_[s].push_back(made);
        return made;
    }

    const SharedPoint& operator[](int32_t p) const { return points_[p]; }

private:
    double Along(const txpos& p) const { return axis_ == 0 ? p.x : axis_ == 1 ? p.y : p.z; }

    int axis_ = 0;
    double start_ = 0, width_ = 1;
    std::vector<int32_t> buckets_[kBuckets];
    std::vector<SharedPoint> points_;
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
        std::vector<const tagfacetlist*> polygons;
        for (const tagfacetlist* p = mesh->polygons; p; p = p->next)
            polygons.push_back(p);
        // Room for every vertex of every polygon, whatever its count.
        std::vector<txpos> faceNormals(polygons.size());
        std::vector<std::vector<int32_t>> vertexPoints(polygons.size());
        PointTable points(mesh);
        for (size_t k = 0; k < polygons.size(); ++k) {
            faceNormals[k] = FaceNormal(polygons[k]);
            vertexPoints[k].resize(polygons[k]->count);
            for (int i = 0; i < polygons[k]->count; ++i)
                vertexPoints[k][i] = points.PointOf(polygons[k]->vertices[i], static_cast<int32_t>(k));
        }
        const double threshold = std::cos(angleDegrees * 0.017453292519943295);
        for (size_t k = 0; k < polygons.size(); ++k) {
            for (int i = 0; i < polygons[k]->count; ++i) {
                txpos sum{0, 0, 0};
                for (int32_t f : points[vertexPoints[k][i]].faces)
                    if (Dot(faceNormals[f], faceNormals[k]) > threshold)
                        sum = slvec::Add(sum, faceNormals[f]);
                const double length = Length(sum);
                PackTruncated(length > 0 ? Scale(sum, 1.0 / length) : sum, &polygons[k]->records[i]);
            }
        }
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    }
    return 0;
}
