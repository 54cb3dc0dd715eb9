// Touch tests of a milling tool against the tile stock or a facet set: how far the rim of
// the tool's cutting part can travel along a direction before it meets material. Only rim
// points whose surface faces the direction take part.
#include "sl_aabb.h"
#include "sl_bass.h"
#include "sl_bass_pool.h"
#include "sl_collision_query.h"
#include "sl_facets.h"
#include "sl_g3.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "sl_view_bass.h"
#include "txl_stock.h"
#include "txl_tool.h"
#include "txl_toolshape.h"
#include "txl_toolshape_ex.h"

namespace {

constexpr double kFacingCosine = -0.05;
constexpr double kNoLength = 1e-12;

tagSLm4x4s IdentityMatrix()
{
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

// The unit direction from one point to the other; two points that coincide give no
// direction (the unit-vector helper would leave a zero vector): -1001.
long UnitDirection(txpos from, txpos to, txpos* dir)
{
    *dir = slvec::Sub(to, from);
    if (!(slvec::Length(*dir) > kNoLength))
        return kTxlErrArgument;
    return slG3UnitVector(&dir->x, &dir->y, &dir->z);
}

bool Facing(txpos normal, const tagSLm4x4s& posture, txpos dir)
{
    const txpos n = slMultiM3x3(normal, &posture);
    double cosine = -1;
    slG3CosAngle2Vector(n.x, n.y, n.z, dir.x, dir.y, dir.z, &cosine);
    return cosine > kFacingCosine;
}

// Every rim point of the cutting part that faces the direction, placed by the posture:
// visit(point) returns a status, a negative one ends the walk. A classic solid gives its
// rings from the tip to the cutting-length ring; a section-based tool (face mill, tipped
// chamfer) the vertices of its edge solid in each of its directions.
template <typename Visit>
long ForEachFacingRimPoint(const tagToolList& tool, const tagSLm4x4s& posture, txpos dir, Visit visit)
{
    const auto visitFacing = [&](txpos rim, txpos up, txpos down) -> long {
        if (!Facing(up, posture, dir) && !Facing(down, posture, dir))
            return 0;
        return visit(slMultiM4x4(rim, &posture));
    };
    if (tool.IsUserDefToolEx() && tool.edgeShapeEx) {
        const CTxlToolShapeEx& solid = *tool.edgeShapeEx;
        for (unsigned long i = 0; i < solid.GetToolVertexCount(); ++i)
            for (unsigned long k = 0; k < solid.GetDivide(); ++k) {
                const auto normals = solid.GetToolVertexNrms(i, k);
                if (const long status = visitFacing(solid.GetToolVertexPos(i, k), normals[0], normals[1]); status < 0)
                    return status;
            }
        return 0;
    }
    const tagToolShape& solid = *tool.millShape;
    for (int k = 0; k <= solid.edgering && k < solid.ringcount; ++k)
        for (int i = 0; i < kRingPoints; ++i) {
            const txpos up{solid.upnrm[k][i], solid.upnrm[k][kRingPoints + i], solid.upnrmz[k]};
            const txpos down{solid.downnrm[k][i], solid.downnrm[k][kRingPoints + i], solid.downnrmz[k]};
            const txpos rim{solid.ringpos[k][i], solid.ringpos[k][kRingPoints + i], solid.ringz[k]};
            if (const long status = visitFacing(rim, up, down); status < 0)
                return status;
        }
    return 0;
}

// A tool the touch tests can walk: a classic solid or a section-based edge solid.
bool HasRim(const tagToolList& tool)
{
    return tool.millShape || (tool.IsUserDefToolEx() && tool.edgeShapeEx);
}

} // namespace

TXL_API long txlMillTouchStock(TXLstock* stock, tagToolList* tool, txpos position, txpos toward,
                               const tagSLm4x4s* posture, double* distance)
{
    if (!stock || !stock->bass || !tool)
        return kTxlErrArgument;
    if (!HasRim(*tool) || !distance)
        return kTxlErrRefused;
    txpos dir{};
    if (const long status = UnitDirection(position, toward, &dir))
        return status;
    const tagSLm4x4s place = posture ? *posture : IdentityMatrix();
    slBassThreadPoolWait(); // queued cuts must be in the stock
    bool touched = false;
    double least = 0;
    const long status = ForEachFacingRimPoint(*tool, place, dir, [&](txpos rim) {
        double d = 0;
        const long found = slCalcThicknessBass(stock->bass, slvec::Add(rim, position), dir, kBassFirstSurface, &d,
                                               nullptr);
        if (found == 1 && (!touched || d < least)) {
            least = d;
            touched = true;
        }
        return found;
    });
    if (status < 0)
        return status;
    if (touched)
        *distance = least;
    return touched ? 1 : 0;
}

TXL_API long txlMillTouchFacets(tagfacets* facets, tagToolList* tool, txpos start, txpos end,
                                const tagSLm4x4s* facetPlacement, const tagSLm4x4s* posture, double* value)
{
    if (!facets || !tool)
        return kTxlErrArgument;
    if (!HasRim(*tool) || !value)
        return kTxlErrRefused;
    if (!facets->aabbTree)
        if (const long status = slBuildAABBTreeModelFacets(facets))
            return status;
    txpos dir{};
    if (const long status = UnitDirection(start, end, &dir))
        return status;
    const tagSLm4x4s place = posture ? *posture : IdentityMatrix();
    const tagSLm4x4s facetPlace = facetPlacement ? *facetPlacement : IdentityMatrix();
    bool touched = false;
    double least = 0;
    const long status = ForEachFacingRimPoint(*tool, place, dir, [&](txpos rim) {
        const txpos p0 = slvec::Add(rim, start), p1 = slvec::Add(rim, end);
        double t = 0;
        const long found = slCollisionSegXFacets(facets, &p0, &p1, &facetPlace, &t);
        if (found > 0 && (!touched || t < least)) {
            least = t;
            touched = true;
        }
        return found;
    });
    if (status < 0)
        return status;
    if (touched)
        *value = least;
    return touched ? 1 : 0;
}

namespace {

// Puts the stock's placement back whatever way the test leaves.
class PlacementKeeper {
public:
    explicit PlacementKeeper(SLbass* bass) : bass_(bass) { slGetBassPlacementState(bass_, &saved_); }
    ~PlacementKeeper() { slSetBassPlacementState(bass_, &saved_); }
    PlacementKeeper(const PlacementKeeper&) = delete;
    PlacementKeeper& operator=(const PlacementKeeper&) = delete;
    const SLbassPlacementState& saved() const { return saved_; }

private:
    SLbass* bass_;
    SLbassPlacementState saved_{};
};

} // namespace

TXL_API long txlFacetTouchStock(TXLstock* stock, SLfacet* facet, txpos stockPosition, const tagSLm4x4s* matrix,
                                txpos offset, const tagSLm4x4s* rotation, txpos direction, double* distance)
{
    if (!stock || !stock->bass || !facet)
        return kTxlErrArgument;
    txpos dir{};
    if (const long status = UnitDirection(txpos{0, 0, 0}, direction, &dir))
        return status;
    const PlacementKeeper keeper(stock->bass);
    const tagSLm4x4s turned = matrix ? slM4x4Concate(keeper.saved().rotation, *matrix) : keeper.saved().rotation;
    slSetBassRotation(stock->bass, &turned);
    slSetBassPosture(stock->bass);
    slPositionBass(stock->bass, stockPosition);
    slSetBassMc(stock->bass);
    if (!rotation)
        return 0;
    bool touched = false;
    double least = 0;
    const auto probe = [&](txpos vertex) {
        double d = 0;
        const txpos p = slvec::Add(slMultiM4x4(vertex, rotation), offset);
        const long found = slCalcThicknessBass(stock->bass, p, dir, kBassFirstSurface, &d, nullptr);
        if (found == 1 && (!touched || d < least)) {
            least = d;
            touched = true;
        }
        return found;
    };
    for (const tagfacetlist* polygon = facet->polygons; polygon; polygon = polygon->next) {
        if (polygon->count == 0 || !Facing(slGetNrmFacet(polygon, 1), *rotation, dir))
            continue;
        for (int i = 0; i < polygon->count; ++i) {
            const txpos& previous = polygon->vertices[i == 0 ? polygon->count - 1 : i - 1];
            const txpos& vertex = polygon->vertices[i];
            for (const txpos p : {vertex, slvec::Scale(slvec::Add(previous, vertex), 0.5)})
                if (const long status = probe(p); status < 0)
                    return status;
        }
    }
    if (touched)
        *distance = least;
    return touched ? 1 : 0;
}
