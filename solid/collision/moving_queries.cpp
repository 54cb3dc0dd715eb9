// Queries of a mesh B moving along one straight translation past a fixed mesh, B-rep or
// revolved solid A: first contact, count and list of touching triangles, and the smallest move
// fraction of a contact. Pruning is by boxes only: the swept box of B, each prism's box,
// each triangle's box of A. A is turned into placed triangles once, when a prism first
// reaches its box.
#include <cmath>
#include <vector>

#include "collision/move_prism.h"
#include "collision/query_checks.h"
#include "collision/revolved_triangles.h"
#include "collision/tri_tests.h"
#include "sl_box.h"
#include "sl_brep.h"
#include "sl_collision_query.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_rvl.h"
#include "sl_vec.h"

namespace {

using slvec::Add;
using slvec::Cross;
using slvec::Dot;
using slvec::Length;
using slvec::Scale;
using slvec::Sub;

// Triangles turned away from the move by more than this cosine are not swept.
constexpr double kFacingCosine = -0.05;
constexpr double kTiny = 1e-10;

// The fixed body A: its placed box at once, its placed triangles on first need.
class FixedBody {
public:
    FixedBody(const SLfacet* mesh, const tagSLm4x4s* mA) : mesh_(mesh), mA_(mA) { box_ = MeshBox(); }
    FixedBody(const tagRvls* solid, const tagSLm4x4s* mA) : solid_(solid), mA_(mA)
    {
        box_ = RevolvedBox(*solid, mA);
        empty_ = !solid->forms;
    }

    FixedBody(const tagBreps* solid, const tagSLm4x4s* mA) : brep_(solid), mA_(mA) { box_ = BrepBox(); }

    bool Empty() const { return empty_; }
    const PrismBox& Box() const { return box_; }
    const FixedTriangles& Triangles() const { return triangles_; }

    // 0 once the triangles are ready, -1 when they cannot be made.
    long Prepare()
    {
        if (prepared_)
            return status_;
        prepared_ = true;
        status_ = solid_ ? RevolvedTriangles(*solid_, mA_, &triangles_) : brep_ ? BrepTriangles() : MeshTriangles();
        return status_;
    }

private:
    PrismBox MeshBox()
    {
        txpos lo{HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        for (const tagfacetlist* p = mesh_->polygons; p; p = p->next)
            for (int i = 0; i < p->count; ++i) {
                const txpos& v = p->vertices[i];
                lo = txpos{std::fmin(lo.x, v.x), std::fmin(lo.y, v.y), std::fmin(lo.z, v.z)};
                hi = txpos{std::fmax(hi.x, v.x), std::fmax(hi.y, v.y), std::fmax(hi.z, v.z)};
            }
        empty_ = lo.x > hi.x;
        return empty_ ? PrismBox{} : PlacedBox(lo, hi);
    }

    long MeshTriangles()
    {
        for (const tagfacetlist* p = mesh_->polygons; p; p = p->next)
            for (int i = 0; i + 2 < p->count; ++i)
                if (!AddTriangle(p->vertices[0], p->vertices[i + 1], p->vertices[i + 2]))
                    return kSlErrGeneral;
        return 0;
    }

    // The box of the live facets' corners (dead elements keep stale positions).
    PrismBox BrepBox()
    {
        txpos lo{HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        for (int32_t f = 0; f < brep_->fcnt; ++f) {
            if (!BrepFacetUsable(f))
                continue;
            for (int32_t v : brep_->ftbl[f].vid) {
                const txpos& p = brep_->vtbl[v].pos;
                lo = txpos{std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
                hi = txpos{std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
            }
        }
        empty_ = lo.x > hi.x;
        return empty_ ? PrismBox{} : PlacedBox(lo, hi);
    }

    bool BrepFacetUsable(int32_t f) const
    {
        const tagBrepFacets& facet = brep_->ftbl[f];
        if (!(facet.life & 1))
            return false;
        for (int32_t v : facet.vid)
            if (v < 0 || v >= brep_->vcnt)
                return false;
        return true;
    }

    long BrepTriangles()
    {
        for (int32_t f = 0; f < brep_->fcnt; ++f) {
            if (!BrepFacetUsable(f))
                continue;
            const int32_t* vid = brep_->ftbl[f].vid;
            if (!AddTriangle(brep_->vtbl[vid[0]].pos, brep_->vtbl[vid[1]].pos, brep_->vtbl[vid[2]].pos))
                return kSlErrGeneral;
        }
        return 0;
    }

    PrismBox PlacedBox(const txpos& lo, const txpos& hi) const
    {
        tagMinMax3 box{lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
        if (mA_)
            slRotate3DMinMaxD(&box, mA_);
        return GrownBox(txpos{box.minx, box.miny, box.minz}, txpos{box.maxx, box.maxy, box.maxz});
    }

    // Places one triangle of A; false for a non-finite corner.
    bool AddTriangle(const txpos& a, const txpos& b, const txpos& c)
    {
        FixedTriangle t{{Place(a), Place(b), Place(c)}, {}};
        if (!FinitePos(t.v[0]) || !FinitePos(t.v[1]) || !FinitePos(t.v[2]))
            return false;
        t.box = TriangleBox(t.v);
        triangles_.push_back(t);
        return true;
    }

    txpos Place(const txpos& p) const { return mA_ ? slMultiM4x4(p, mA_) : p; }

    const SLfacet* mesh_ = nullptr;
    const tagBreps* brep_ = nullptr;
    const tagRvls* solid_ = nullptr;
    const tagSLm4x4s* mA_;
    PrismBox box_{};
    bool empty_ = false;
    bool prepared_ = false;
    long status_ = 0;
    FixedTriangles triangles_;
};

// A triangle of B placed at the start of the move, and B's own polygon it comes from.
struct MovingTriangle {
    txpos v[3];
    tagfacetlist* polygon;
};

// B's polygons in order, each fanned into triangles and placed by mB (may be null).
// Returns false when B holds a non-finite vertex, or a polygon that is not a triangle
// where `trianglesOnly` asks for a triangle mesh.
bool PlaceMoving(const SLfacet& b, const tagSLm4x4s* mB, bool trianglesOnly, std::vector<MovingTriangle>* out)
{
    for (tagfacetlist* p = b.polygons; p; p = p->next) {
        if (trianglesOnly && p->count != 3)
            return false;
        for (int i = 0; i + 2 < p->count; ++i) {
            MovingTriangle t{{p->vertices[0], p->vertices[i + 1], p->vertices[i + 2]}, p};
            for (txpos& v : t.v) {
                if (!FinitePos(v))
                    return false;
                if (mB)
                    v = slMultiM4x4(v, mB);
            }
            out->push_back(t);
        }
    }
    return true;
}

// The placed box of B's triangles extended along the move.
PrismBox SweptBox(const std::vector<MovingTriangle>& triangles, const txpos& d)
{
    PrismBox box{{HUGE_VAL, HUGE_VAL, HUGE_VAL}, {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL}};
    for (const MovingTriangle& t : triangles) {
        const PrismBox b = TriangleBox(t.v);
        box.min = txpos{std::fmin(box.min.x, b.min.x), std::fmin(box.min.y, b.min.y), std::fmin(box.min.z, b.min.z)};
        box.max = txpos{std::fmax(box.max.x, b.max.x), std::fmax(box.max.y, b.max.y), std::fmax(box.max.z, b.max.z)};
    }
    (d.x >= 0 ? box.max.x : box.min.x) += d.x;
    (d.y >= 0 ? box.max.y : box.min.y) += d.y;
    (d.z >= 0 ? box.max.z : box.min.z) += d.z;
    return box;
}

// d = p2 - p1, or p2 alone, or -p1 alone; false without either or for a non-finite move.
bool MoveVector(const txpos* p1, const txpos* p2, txpos* d)
{
    if (!p1 && !p2)
        return false;
    *d = p1 && p2 ? Sub(*p2, *p1) : p2 ? *p2 : Scale(*p1, -1);
    return FinitePos(*d);
}

bool PlacementUsable(const tagSLm4x4s* m)
{
    return !m || FiniteMatrix(*m);
}

// Faces turned away from the move are not swept; a triangle without area, or a move
// without length, counts as parallel to it.
bool FacesAway(const MovingTriangle& t, const txpos& d)
{
    const txpos n = Cross(Sub(t.v[1], t.v[0]), Sub(t.v[2], t.v[0]));
    const double nl = Length(n), dl = Length(d);
    if (nl < kTiny || dl < kTiny)
        return false;
    return Dot(n, d) / (nl * dl) <= kFacingCosine;
}

// One query's placed bodies: B's triangles, A's body, and the move.
struct MoveQuery {
    FixedBody& fixed;
    std::vector<MovingTriangle> moving;
    txpos d;
    tagSLm4x4s toModel;  // world back into B's model coordinates
};

// Checks and placement common to every query; 0 to go on, 1 when the swept box (if asked)
// shows no contact, -1 on failure.
long SetUp(MoveQuery& q, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB, bool trianglesOnly,
           bool sweptBoxTest)
{
    if (!b || !PlacementUsable(mA) || !PlacementUsable(mB))
        return kSlErrGeneral;
    if (!PlaceMoving(*b, mB, trianglesOnly, &q.moving))
        return kSlErrGeneral;
    q.toModel = mB ? slM4x4Inverse(*mB) : IdentityMatrix();
    if (q.fixed.Empty() || q.moving.empty())
        return 1;
    if (sweptBoxTest && !BoxesMeet(SweptBox(q.moving, q.d), q.fixed.Box()))
        return 1;
    return 0;
}

// Whether triangle t, swept, meets A; *point the contact in B's model coordinates.
long SweptContact(MoveQuery& q, const MovingTriangle& t, txpos* point)
{
    const MovePrism prism = BuildMovePrism(t.v, q.d);
    if (!BoxesMeet(prism.box, q.fixed.Box()))
        return 0;
    if (q.fixed.Prepare() < 0)
        return kSlErrGeneral;
    txpos h{};
    if (!ColPrismXFacet(prism, q.fixed.Triangles(), q.fixed.Box(), &h))
        return 0;
    if (point)
        *point = slMultiM4x4(BackProjectContact(h, t.v, q.d), &q.toModel);
    return 1;
}

long FirstContact(FixedBody& fixed, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB, const txpos* p1,
                  const txpos* p2, txpos* out)
{
    MoveQuery q{fixed, {}, {}, {}};
    if (!mB || !out || !MoveVector(p1, p2, &q.d))
        return kSlErrGeneral;
    const long ready = SetUp(q, b, mA, mB, false, true);
    if (ready != 0)
        return ready < 0 ? kSlErrGeneral : 0;
    for (const MovingTriangle& t : q.moving) {
        if (FacesAway(t, q.d))
            continue;
        const long r = SweptContact(q, t, out);
        if (r != 0)
            return r;
    }
    return 0;
}

long CountContacts(FixedBody& fixed, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB, const txpos* p1,
                   const txpos* p2)
{
    MoveQuery q{fixed, {}, {}, {}};
    if (!MoveVector(p1, p2, &q.d))
        return kSlErrGeneral;
    const long ready = SetUp(q, b, mA, mB, true, true);
    if (ready != 0)
        return ready < 0 ? kSlErrGeneral : 0;
    long count = 0;
    for (const MovingTriangle& t : q.moving) {
        const long r = SweptContact(q, t, nullptr);
        if (r < 0)
            return kSlErrGeneral;
        count += r;
    }
    return count;
}

long ListContacts(FixedBody& fixed, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB, const txpos* p1,
                  const txpos* p2, long maxCount, tagfacetlist** list, txpos* points)
{
    MoveQuery q{fixed, {}, {}, {}};
    if (!mB || !list || !points || maxCount <= 0 || !MoveVector(p1, p2, &q.d))
        return kSlErrGeneral;
    const long ready = SetUp(q, b, mA, mB, true, false);
    if (ready != 0)
        return ready < 0 ? kSlErrGeneral : 0;
    long k = 0;
    for (const MovingTriangle& t : q.moving) {
        const long r = SweptContact(q, t, &points[k]);
        if (r < 0)
            return kSlErrGeneral;
        if (r > 0) {
            list[k] = t.polygon;
            if (++k == maxCount)
                break;
        }
    }
    return 0;
}

// Fraction at which the moving triangle's plane reaches a point inside its prism (0 for a
// move along the triangle's plane).
double VertexFraction(const txpos& v, const MovePrism& prism, const txpos& d)
{
    const PrismFace& start = prism.faces[6];
    const txpos n = Cross(Sub(start.v[1], start.v[0]), Sub(start.v[2], start.v[0]));
    const double along = Dot(n, d);
    if (std::fabs(along) <= kTiny * Length(n) * Length(d))
        return 0;
    return std::fmin(1.0, std::fmax(0.0, Dot(n, Sub(v, start.v[0])) / along));
}

// The smallest move fraction at which the prism meets A (-1 without contact): crossings of
// its faces with A's triangles, vertices of A inside it (met by the triangle's plane before
// any crossing beyond them), and the prism lying wholly inside A (from the start). Without
// wantFraction any contact returns 0.
double FirstFraction(const MovePrism& prism, const FixedBody& fixed, const txpos& d, bool wantFraction)
{
    double smallest = -1;
    auto note = [&](double f) { smallest = smallest < 0 ? f : std::fmin(smallest, f); };
    for (const FixedTriangle& u : fixed.Triangles()) {
        if (!BoxesMeet(u.box, prism.box))
            continue;
        for (const PrismFace& face : prism.faces) {
            double f = -1;
            if (!BoxesMeet(u.box, face.box) || !ColMoveTriXTri(face, u.v, nullptr, wantFraction ? &f : nullptr))
                continue;
            if (!wantFraction)
                return 0;
            note(f);
        }
        for (const txpos& v : u.v) {
            if (!PointInsidePrism(prism, v))
                continue;
            if (!wantFraction)
                return 0;
            note(VertexFraction(v, prism, d));
        }
    }
    if (smallest < 0 && PrismInsideClosed(prism, fixed.Triangles(), fixed.Box(), nullptr))
        return 0;
    return smallest;
}

// Runs a query on A (a mesh or a revolved solid); -1 without A.
template <class Solid, class Query>
long OnFixed(const Solid* a, const tagSLm4x4s* mA, Query query)
{
    if (!a)
        return kSlErrGeneral;
    FixedBody fixed(a, mA);
    return query(fixed);
}

} // namespace

SL_API long slCollisionMoveFXMoveF(const SLfacet* a, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                   const txpos* p1, const txpos* p2, txpos* out)
{
    return OnFixed(a, mA, [&](FixedBody& fixed) { return FirstContact(fixed, b, mA, mB, p1, p2, out); });
}

SL_API long slCollisionMoveRXMoveF(const tagRvls* a, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                   const txpos* p1, const txpos* p2, txpos* out)
{
    return OnFixed(a, mA, [&](FixedBody& fixed) { return FirstContact(fixed, b, mA, mB, p1, p2, out); });
}

SL_API long slCollisionMoveBXMoveF(const tagBreps* a, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                   const txpos* p1, const txpos* p2, txpos* out)
{
    return OnFixed(a, mA, [&](FixedBody& fixed) { return FirstContact(fixed, b, mA, mB, p1, p2, out); });
}

SL_API long slCollCountMoveFXMoveF(const SLfacet* a, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                   const txpos* p1, const txpos* p2)
{
    return OnFixed(a, mA, [&](FixedBody& fixed) { return CountContacts(fixed, b, mA, mB, p1, p2); });
}

SL_API long slCollCountMoveRXMoveF(const tagRvls* a, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                   const txpos* p1, const txpos* p2)
{
    return OnFixed(a, mA, [&](FixedBody& fixed) { return CountContacts(fixed, b, mA, mB, p1, p2); });
}

SL_API long slCollCountMoveBXMoveF(const tagBreps* a, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                   const txpos* p1, const txpos* p2)
{
    return OnFixed(a, mA, [&](FixedBody& fixed) { return CountContacts(fixed, b, mA, mB, p1, p2); });
}

SL_API long slCollListMoveFXMoveF(const SLfacet* a, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                  const txpos* p1, const txpos* p2, long maxCount, tagfacetlist** list,
                                  txpos* points)
{
    return OnFixed(a, mA, [&](FixedBody& fixed) {
        return ListContacts(fixed, b, mA, mB, p1, p2, maxCount, list, points);
    });
}

SL_API long slCollListMoveBXMoveF(const tagBreps* a, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                  const txpos* p1, const txpos* p2, long maxCount, tagfacetlist** list,
                                  txpos* points)
{
    return OnFixed(a, mA, [&](FixedBody& fixed) {
        return ListContacts(fixed, b, mA, mB, p1, p2, maxCount, list, points);
    });
}

SL_API long slCollListMoveRXMoveF(const tagRvls* a, const SLfacet* b, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                  const txpos* p1, const txpos* p2, long maxCount, tagfacetlist** list,
                                  txpos* points)
{
    return OnFixed(a, mA, [&](FixedBody& fixed) {
        return ListContacts(fixed, b, mA, mB, p1, p2, maxCount, list, points);
    });
}

SL_API long slIsCollisionStillFXMoveF(const SLfacet* a, const SLfacet* b, const tagSLm4x4s* mA,
                                      const tagSLm4x4s* mB, txpos d, double* fraction)
{
    if (fraction)
        *fraction = -1;
    if (!a || !FinitePos(d))
        return kSlErrGeneral;
    FixedBody fixed(a, mA);
    MoveQuery q{fixed, {}, d, {}};
    const long ready = SetUp(q, b, mA, mB, false, true);
    if (ready != 0)
        return ready < 0 ? kSlErrGeneral : 0;
    bool any = false;
    for (const MovingTriangle& t : q.moving) {
        const MovePrism prism = BuildMovePrism(t.v, d);
        if (!BoxesMeet(prism.box, fixed.Box()))
            continue;
        if (fixed.Prepare() < 0)
            return kSlErrGeneral;
        const double f = FirstFraction(prism, fixed, d, fraction != nullptr);
        if (f < 0)
            continue;
        if (!fraction)
            return 1;
        any = true;
        if (*fraction < 0 || *fraction > f)
            *fraction = f;
    }
    return any ? 1 : 0;
}
