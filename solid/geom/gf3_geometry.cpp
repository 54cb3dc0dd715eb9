// The older value-based space geometry: builders, patch crossings, side and containment
// tests, distances and vector products.
#include "geom/g3_internal.h"
#include "sl_gf3.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace slvec;

// Used as an absolute length and, on products of unit vectors, as a bound on the sine or cosine of
// an angle.
constexpr double kEps = 1e-8;

txpos v3(const double* a) { return {a[0], a[1], a[2]}; }

void put(double* a, txpos v)
{
    a[0] = v.x;
    a[1] = v.y;
    a[2] = v.z;
}

// Leaves a zero vector at zero, so degenerate input shows up later as a plane or line without a
// direction, not as NaN.
txpos unitOrZero(txpos v)
{
    const double len = Length(v);
    return len > 0 ? Scale(v, 1 / len) : v;
}

txpos vertex(const gF3entity& e, int i) { return {e.vx[i], e.vy[i], e.vz[i]}; }

void setVertex(gF3entity* e, int i, txpos p)
{
    e->vx[i] = p.x;
    e->vy[i] = p.y;
    e->vz[i] = p.z;
}

// Positive on the side the normal points to. It equals a distance only for a unit normal, which is
// why the public tests divide by the normal's length.
double side(const gF3entity& plane, txpos p) { return Dot(v3(plane.normal), p) + plane.d; }

// Stores a unit normal and keeps p as vertex 0; the other vertices and the box stay zero. A zero
// normal also yields d = 0, so side is then 0 for every point.
gF3entity planeThrough(txpos normal, txpos p)
{
    gF3entity e{};
    e.type = kGF3Plane;
    const txpos n = unitOrZero(normal);
    put(e.normal, n);
    setVertex(&e, 0, p);
    e.d = -Dot(n, p);
    return e;
}

gF3entity pointEntity(txpos p)
{
    gF3entity e{};
    e.type = kGF3Point;
    put(e.start, p);
    return e;
}

gF3entity segment(txpos a, txpos b) { return gF3lseg_p1p2(a.x, a.y, a.z, b.x, b.y, b.z); }

void addPoint(gF3solution* s, txpos p)
{
    s->x[s->count] = p.x;
    s->y[s->count] = p.y;
    s->z[s->count] = p.z;
    ++s->count;
}

txpos solutionPoint(const gF3solution& s, int i) { return {s.x[i], s.y[i], s.z[i]}; }

bool samePoint(txpos a, txpos b) { return Length(Sub(a, b)) < kEps; }

// Points of one patch's edges crossing the other patch; true when an edge lies in the
// other patch's plane with both ends inside, which decides the result at once.
struct EdgeCrossings {
    // One call of collectCrossing adds at most one point, so three edges stay well within six.
    txpos points[6];
    int count = 0;
};

bool collectCrossing(const gF3entity& patch, const gF3entity& edge, EdgeCrossings* list, gF3entity* decided)
{
    // A cheap rejection before the exact test. It relies on the boxes filled by gF3lseg_p1p2 and
    // gF3patch_p1p2p3.
    if (!gF3_cross_check_boxxbox(edge, patch))
        return false;
    const gF3solution s = gF3sol_patxlseg(patch, edge);
    if (s.status == kGF3Coplanar) {
        // With both ends inside, the whole edge is the intersection and the search can stop. With
        // only one end inside nothing is recorded here, and the result is left to the remaining
        // edges.
        if (s.count == 2) {
            const txpos a = solutionPoint(s, 0), b = solutionPoint(s, 1);
            *decided = samePoint(a, b) ? pointEntity(a) : segment(a, b);
            return true;
        }
        return false;
    }
    for (int i = 0; i < s.count; ++i) {
        const txpos p = solutionPoint(s, i);
        // A vertex lying on the plane belongs to two edges and would be reported twice. Without
        // this check the pair would pass for two distinct ends, and the patches would seem to meet
        // in a segment of no length.
        if (s.status == kGF3EndOnPlane && std::any_of(list->points, list->points + list->count,
                                            [&](txpos q) { return samePoint(p, q); }))
            continue;
        if (list->count < 6)
            list->points[list->count++] = p;
    }
    return false;
}

// Compares on which side of the line through from the points a and b lie: positive for the same
// side, negative for opposite sides. Values below 1e-4 in size become exactly 0, which
// gF3_cross_check_lsegxlseg tests for.
double coplanarTurn(txpos from, txpos dir, txpos a, txpos b)
{
    const double w = Dot(Cross(Sub(a, from), dir), Cross(Sub(b, from), dir));
    return std::fabs(w) < 1e-4 ? 0 : w;
}

} // namespace

// The first point is stored both as point and as start, which gF3sol_patxlseg relies on when it
// steps from one towards the other end. Coinciding points give a zero direction.
gF3entity gF3line_p1p2(double x1, double y1, double z1, double x2, double y2, double z2)
{
    gF3entity e{};
    e.type = kGF3Line;
    const txpos a{x1, y1, z1}, b{x2, y2, z2};
    put(e.direction, unitOrZero(Sub(b, a)));
    put(e.point, a);
    put(e.start, a);
    put(e.end, b);
    return e;
}

gF3entity gF3lseg_p1p2(double x1, double y1, double z1, double x2, double y2, double z2)
{
    gF3entity e = gF3line_p1p2(x1, y1, z1, x2, y2, z2);
    e.type = kGF3Segment;
    // Ordered as minimum and maximum for x, then y, then z, the layout gF3_cross_check_boxxbox
    // reads. The padding gives a segment parallel to an axis some thickness.
    const double box[6] = {std::min(x1, x2) - kEps, std::max(x1, x2) + kEps, std::min(y1, y2) - kEps,
                           std::max(y1, y2) + kEps, std::min(z1, z2) - kEps, std::max(z1, z2) + kEps};
    std::copy(box, box + 6, e.box);
    return e;
}

// Leaves start and end at zero, so the result suits functions that read point and direction, not
// those that read the end points.
gF3entity gF3line_vec1p1(double vx, double vy, double vz, double px, double py, double pz)
{
    gF3entity e{};
    e.type = kGF3Line;
    put(e.direction, unitOrZero({vx, vy, vz}));
    put(e.point, {px, py, pz});
    return e;
}

gF3entity gF3plane_p1p2p3(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                          double z3)
{
    gF3entity e{};
    e.type = kGF3Plane;
    setVertex(&e, 0, {x1, y1, z1});
    setVertex(&e, 1, {x2, y2, z2});
    setVertex(&e, 2, {x3, y3, z3});
    a_b_c_d_product(&e);
    return e;
}

// The normal follows the right-hand order u x v, so swapping the two vectors flips the positive
// side. Parallel vectors leave the plane without a normal.
gF3entity gF3plane_vec1vec2p1(double ux, double uy, double uz, double vx, double vy, double vz, double px,
                              double py, double pz)
{
    return planeThrough(Cross({ux, uy, uz}, {vx, vy, vz}), {px, py, pz});
}

gF3entity gF3plane_nrm1p1(double nx, double ny, double nz, double px, double py, double pz)
{
    return planeThrough({nx, ny, nz}, {px, py, pz});
}

gF3entity gF3patch_p1p2p3(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                          double z3)
{
    gF3entity e = gF3plane_p1p2p3(x1, y1, z1, x2, y2, z2, x3, y3, z3);
    e.type = kGF3Patch;
    // Needs the vertices set by the plane builder. A plain plane has no box, so only patches can
    // go through the box test in collectCrossing.
    min_max_3d(&e);
    return e;
}

// Classifies both points at once: first whether they lie on the plane, then whether the raw values
// differ in sign. For the plane z = 2, points at z = 5 and z = -1 have values 3 and -3 and lie on
// opposite sides.
long gF3_exist_check_plxpxp(gF3entity plane, double x1, double y1, double z1, double x2, double y2, double z2)
{
    const double s1 = side(plane, {x1, y1, z1}), s2 = side(plane, {x2, y2, z2});
    const double n = Length(v3(plane.normal));
    if (n == 0)
        return kGF3BothOnPlane; // a plane without a normal (from a degenerate triangle) holds every point
    const bool on1 = std::fabs(s1) / n < kEps, on2 = std::fabs(s2) / n < kEps;
    if (on1 && on2)
        return kGF3BothOnPlane;
    if (on1)
        return kGF3FirstOnPlane;
    if (on2)
        return kGF3SecondOnPlane;
    return s1 * s2 < 0 ? kGF3OppositeSides : kGF3SameSide;
}

// Stands a plane on each edge, at right angles to the patch, and asks whether the point is on the
// same side as the opposite vertex. This tests the prism above and below the triangle, so the
// caller must make sure that the point lies in the patch's plane.
long gF3_patch_exist_check(gF3entity patch, double x, double y, double z, long onEdge)
{
    const txpos n = v3(patch.normal);
    for (int i = 0; i < 3; ++i) {
        const txpos a = vertex(patch, i), b = vertex(patch, (i + 1) % 3), opposite = vertex(patch, (i + 2) % 3);
        const gF3entity edgePlane = planeThrough(Cross(n, Sub(b, a)), a);
        switch (gF3_exist_check_plxpxp(edgePlane, x, y, z, opposite.x, opposite.y, opposite.z)) {
        case kGF3OppositeSides:
            return kGF3Outside;
        // On an edge's plane does not yet mean on the edge. For (0,0,0), (4,0,0), (0,4,0) the
        // point (5,0,0) is on the first edge's plane, and the second edge then rejects it. With
        // onEdge zero the border itself counts as outside.
        case kGF3FirstOnPlane:
            if (!onEdge)
                return kGF3Outside;
            break;
        // The opposite vertex lies on the edge's plane only if the triangle has no area or the
        // plane has no normal, so inside and outside have no meaning.
        case kGF3SecondOnPlane:
        case kGF3BothOnPlane:
            return kGF3DegeneratePatch;
        default:
            break;
        }
    }
    return kGF3Inside;
}

gF3solution gF3sol_patxlseg(gF3entity patch, gF3entity seg)
{
    gF3solution s{};
    const txpos a = v3(seg.start), b = v3(seg.end);
    // Passes onEdge as 1, so a segment that meets the patch exactly on its border still counts.
    auto inPatch = [&](txpos p) { return gF3_patch_exist_check(patch, p.x, p.y, p.z, 1) != kGF3Outside; };
    const long where = gF3_exist_check_plxpxp(patch, a.x, a.y, a.z, b.x, b.y, b.z);
    if (where == kGF3OppositeSides || where == kGF3FirstOnPlane || where == kGF3SecondOnPlane) {
        txpos p = where == kGF3FirstOnPlane ? a : b;
        if (where == kGF3OppositeSides) {
            const double n = Length(v3(patch.normal));
            const double d1 = std::fabs(side(patch, a)) / n, d2 = std::fabs(side(patch, b)) / n;
            // Divides the segment in the ratio of the two distances to the plane: with 3 at the
            // start and 1 at the end, the point is 3 / 4 of the way along. The sum is not zero,
            // because neither end is on the plane in this case.
            p = Add(v3(seg.point), Scale(Sub(b, a), d1 / (d1 + d2)));
        }
        if (inPatch(p)) {
            addPoint(&s, p);
            s.status = where == kGF3OppositeSides ? kGF3Found : kGF3EndOnPlane;
        } else {
            s.status = kGF3NoPoint;
        }
        return s;
    }
    if (where == kGF3BothOnPlane) {
        // Both ends are stored first and then cut back: count 2 keeps both, count 1 keeps only the
        // start, and if only the end is inside it is written again into the first slot.
        addPoint(&s, a);
        addPoint(&s, b);
        s.status = kGF3Coplanar;
        const bool startIn = inPatch(a), endIn = inPatch(b);
        if (startIn) {
            s.count = endIn ? 2 : 1;
        } else if (endIn) {
            s.count = 0;
            addPoint(&s, b);
        } else {
            s.count = 0;
            s.status = kGF3NoPoint;
        }
        return s;
    }
    // Both ends are on one side of the plane, so the segment does not reach it.
    s.status = kGF3NoPoint;
    return s;
}

// Tests the edges of each patch against the other and joins the points found into a segment, a
// single point or an empty entity. Callers read the outcome from the returned type.
gF3entity gF3sol_patxpat(gF3entity a, gF3entity b)
{
    const txpos c = Cross(v3(a.normal), v3(b.normal));
    // Parallel planes have no line in common. Patches lying in the same plane also end here and
    // return the empty entity, even if they overlap.
    if (std::fabs(c.x) < kEps && std::fabs(c.y) < kEps && std::fabs(c.z) < kEps)
        return gF3entity{};
    EdgeCrossings l1, l2;
    gF3entity decided{};
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        // l1 collects where edges of b pass through a, l2 where edges of a pass through b. An edge
        // lying wholly inside the other patch ends the search at once.
        if (collectCrossing(a, segment(vertex(b, i), vertex(b, j)), &l1, &decided) ||
            collectCrossing(b, segment(vertex(a, i), vertex(a, j)), &l2, &decided))
            return decided;
    }
    // Two points in one list are already both ends of the common segment. Only when each list
    // holds one point do the ends come from different patches, and they may then be the same
    // point.
    if (l1.count >= 2)
        return segment(l1.points[0], l1.points[1]);
    if (l2.count >= 2)
        return segment(l2.points[0], l2.points[1]);
    if (l1.count == 1 && l2.count == 1)
        return samePoint(l1.points[0], l2.points[0]) ? pointEntity(l1.points[0])
                                                     : segment(l1.points[0], l2.points[0]);
    if (l1.count + l2.count == 1)
        return pointEntity(l1.count ? l1.points[0] : l2.points[0]);
    return gF3entity{};
}

gF3solution gF3sol_plxl(gF3entity plane, gF3entity line)
{
    gF3solution s{};
    const txpos n = v3(plane.normal), d = v3(line.direction), p = v3(line.point);
    const double nd = Dot(n, d);
    if (std::fabs(nd) < kEps) {
        s.status = kGF3LineParallel;
        return s;
    }
    // For the plane z = 2 and a line from (1,1,5) with direction (0,0,-1), nd is -1 and the step
    // is 3, giving (1,1,2). The status keeps its zero value when a point is returned.
    addPoint(&s, Add(p, Scale(d, -(Dot(n, p) + plane.d) / nd)));
    return s;
}

long gF3_exist_check_plxp(gF3entity plane, double px, double py, double pz, double vx, double vy, double vz)
{
    const double s = side(plane, {px, py, pz});
    if (std::fabs(s) / Length(v3(plane.normal)) < kEps)
        return kGF3PointOnPlane;
    const double nv = Dot(v3(plane.normal), {vx, vy, vz});
    // Compares the sign of the point's side with the sign of the movement along the normal. A
    // point 3 above the plane heads away if the vector points up and toward it if the vector
    // points down.
    return (s >= 0) == (nv >= 0) ? kGF3HeadsAway : kGF3HeadsToward;
}

long gF3_check_v_on_pl(gF3entity plane, double x, double y, double z)
{
    return gF3_distance_plxp(plane, x, y, z) < kEps ? 1 : 0;
}

// Tests only that the normals are parallel, whether they point the same way or opposite ways; d
// takes no part in the comparison.
long gF3_plane_equal_check(gF3entity a, gF3entity b)
{
    const txpos c = Cross(v3(a.normal), v3(b.normal));
    return std::fabs(c.x) < kEps && std::fabs(c.y) < kEps && std::fabs(c.z) < kEps ? kGF3Coplanar : 0;
}

long gF3_cross_check_boxxbox(gF3entity a, gF3entity b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (a.box[2 * axis] > b.box[2 * axis + 1] || b.box[2 * axis] > a.box[2 * axis + 1])
            return 0;
    return 1;
}

long gF3_exist_check_p_in_box(gF3entity, double, double, double) { return 1; }

// Spans a plane by s1 and the viewing vector and checks both ends of s2 against it. Seen along
// that vector, 1 means both lie on the same line; it does not say that they overlap.
long gF3_same_lseg(gF3entity s1, gF3entity s2, double vx, double vy, double vz)
{
    const gF3entity plane = planeThrough(Cross(v3(s1.direction), {vx, vy, vz}), v3(s1.point));
    return gF3_check_v_on_pl(plane, s2.start[0], s2.start[1], s2.start[2]) &&
                   gF3_check_v_on_pl(plane, s2.end[0], s2.end[1], s2.end[2])
               ? 1
               : 0;
}

// Seen along the vector, each segment must not have both ends on one side of the other. Only
// kGF3SameSide rejects, so an end that just touches the other segment counts as crossing.
long gF3_exact_cross_check_lsegxlseg(gF3entity s1, gF3entity s2, double vx, double vy, double vz)
{
    const txpos v{vx, vy, vz};
    const gF3entity p1 = planeThrough(Cross(v3(s1.direction), v), v3(s1.start));
    const gF3entity p2 = planeThrough(Cross(v3(s2.direction), v), v3(s2.start));
    const bool s2Spans = gF3_exist_check_plxpxp(p1, s2.start[0], s2.start[1], s2.start[2], s2.end[0], s2.end[1],
                                                s2.end[2]) != kGF3SameSide;
    const bool s1Spans = gF3_exist_check_plxpxp(p2, s1.start[0], s1.start[1], s1.start[2], s1.end[0], s1.end[1],
                                                s1.end[2]) != kGF3SameSide;
    return s1Spans && s2Spans ? 1 : 0;
}

long gF3_cross_check_lsegxlseg(gF3entity s1, gF3entity s2)
{
    const txpos a1 = v3(s1.start), b1 = v3(s1.end), a2 = v3(s2.start), b2 = v3(s2.end);
    const double w = coplanarTurn(a1, v3(s1.direction), b2, a2);
    const double g = coplanarTurn(a2, v3(s2.direction), b1, a1);
    // Both values are zero when the segments share an end or lie on one line. A crossing needs
    // both to be negative, so a zero on one side only is reported as apart.
    if (w == 0 && g == 0)
        return kGF3SegmentsTouch;
    return w < 0 && g < 0 ? kGF3SegmentsCross : kGF3SegmentsApart;
}

long gF3_check_same_vrtx(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return gF3_distance_pxp(x1, y1, z1, x2, y2, z2) < kEps ? 1 : 0;
}

long gF3_check_v_on_line(double x, double y, double z, gF3entity line)
{
    return gF3_distance_lxp(line, x, y, z) < kEps ? 1 : 0;
}

// First requires the point to be on the infinite line, then that its distances to the two ends add
// up to the segment's length. On a length of 10, a point 4 from the start gives 4 + 6 = 10, while
// one 3 past the end gives 13 + 3 = 16.
long gF3_check_v_on_lseg(double x, double y, double z, gF3entity seg)
{
    const txpos p{x, y, z}, a = v3(seg.start), b = v3(seg.end);
    if (gF3_distance_lxp(seg, x, y, z) >= kEps)
        return 0;
    return std::fabs(Length(Sub(a, b)) - (Length(Sub(p, a)) + Length(Sub(p, b)))) < kEps ? 1 : 0;
}

// Looks only at the sign of the cosine: less than a right angle counts as the same direction, more
// as the opposite one. A zero vector gives 0 and is reported as perpendicular.
long gF3direction_vec1vec2(double ux, double uy, double uz, double vx, double vy, double vz)
{
    const double c = Dot(unitOrZero({ux, uy, uz}), unitOrZero({vx, vy, vz}));
    if (std::fabs(c) < kEps)
        return kGF3Perpendicular;
    return c > 0 ? kGF3SameDirection : kGF3OppositeDirection;
}

double gF3_distance_plxp(gF3entity plane, double x, double y, double z)
{
    return std::fabs(side(plane, {x, y, z})) / Length(v3(plane.normal));
}

double gF3_distance_pow2_plxp(gF3entity plane, double x, double y, double z)
{
    const double s = side(plane, {x, y, z});
    const txpos n = v3(plane.normal);
    return s * s / Dot(n, n);
}

// Measures to the foot of the perpendicular on the infinite line, also when given a segment.
// Dividing by d.d allows a direction that is not of unit length, but it must not be zero.
double gF3_distance_pow2_lxp(gF3entity line, double x, double y, double z)
{
    const txpos d = v3(line.direction), o = v3(line.point), p{x, y, z};
    const double t = Dot(Sub(p, o), d) / Dot(d, d);
    const txpos diff = Sub(Add(o, Scale(d, t)), p);
    return Dot(diff, diff);
}

double gF3_distance_lxp(gF3entity line, double x, double y, double z)
{
    return std::sqrt(gF3_distance_pow2_lxp(line, x, y, z));
}

double gF3_distance_pxp(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return Length(Sub({x1, y1, z1}, {x2, y2, z2}));
}

double gF3_distance_pow2_pxp(double x1, double y1, double z1, double x2, double y2, double z2)
{
    const txpos d = Sub({x1, y1, z1}, {x2, y2, z2});
    return Dot(d, d);
}

double gF3_length_vec(double x, double y, double z) { return Length({x, y, z}); }

double gF3_cosangle_vec1vec2(double ux, double uy, double uz, double vx, double vy, double vz)
{
    const txpos u{ux, uy, uz}, v{vx, vy, vz};
    return Dot(u, v) / (Length(u) * Length(v));
}

double gF3_area_p1p2p3(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                       double z3)
{
    const txpos a{x1, y1, z1};
    return Length(Cross(Sub({x2, y2, z2}, a), Sub({x3, y3, z3}, a))) / 2;
}

// The shoelace sum is not halved, so the value is twice the triangle's area: (0,0), (4,0), (0,3)
// gives 12. gF3_area_p1p2p3 does halve its result.
double tri_angle_area(double x1, double y1, double x2, double y2, double x3, double y3)
{
    return std::fabs(x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
}

double inner_product(double ux, double uy, double uz, double vx, double vy, double vz)
{
    return Dot({ux, uy, uz}, {vx, vy, vz});
}

double scalar_triple_product(double ux, double uy, double uz, double vx, double vy, double vz, double wx, double wy,
                             double wz)
{
    return Dot(Cross({ux, uy, uz}, {vx, vy, vz}), {wx, wy, wz});
}

// Returns the foot as a solution with count 1. The line is taken as infinite, so the foot may lie
// beyond the ends of a segment.
gF3solution gF3_point_lxp(gF3entity line, double x, double y, double z)
{
    gF3solution s{};
    const txpos d = v3(line.direction), o = v3(line.point), p{x, y, z};
    addPoint(&s, Add(o, Scale(d, Dot(Sub(p, o), d) / Dot(d, d))));
    return s;
}

void outer_product(double* x, double* y, double* z, double ux, double uy, double uz, double vx, double vy, double vz)
{
    const txpos c = Cross({ux, uy, uz}, {vx, vy, vz});
    *x = c.x;
    *y = c.y;
    *z = c.z;
}

// Grouped from the left as (u x v) x w; the order of the arguments matters.
void vector_triple_product(double* x, double* y, double* z, double ux, double uy, double uz, double vx, double vy,
                           double vz, double wx, double wy, double wz)
{
    const txpos c = Cross(Cross({ux, uy, uz}, {vx, vy, vz}), {wx, wy, wz});
    *x = c.x;
    *y = c.y;
    *z = c.z;
}

// Scales u to the length of v before adding, since a plain sum would lean towards the longer
// vector. The result is not of unit length, and opposite directions cancel to zero.
void gF3_bisector_vec1xvec2(double* x, double* y, double* z, double ux, double uy, double uz, double vx, double vy,
                            double vz)
{
    const txpos u{ux, uy, uz}, v{vx, vy, vz};
    const txpos b = Add(Scale(u, Length(v) / Length(u)), v);
    *x = b.x;
    *y = b.y;
    *z = b.z;
}

void gF3unit_vec(double* x, double* y, double* z)
{
    const txpos u = unitOrZero({*x, *y, *z});
    *x = u.x;
    *y = u.y;
    *z = u.z;
}

// Needs the three vertices to be set. The normal points to the side from which they appear
// counter-clockwise, so swapping two vertices flips the sign of side. Vertices on one line leave a
// zero normal, which gF3_exist_check_plxpxp handles separately.
void a_b_c_d_product(gF3entity* e)
{
    const txpos p = vertex(*e, 0), q = vertex(*e, 1), r = vertex(*e, 2);
    const txpos n = unitOrZero(Cross(Sub(q, p), Sub(r, p)));
    put(e->normal, n);
    e->d = -Dot(n, p);
}

void min_max_3d(gF3entity* e)
{
    const double* axes[3] = {e->vx, e->vy, e->vz};
    for (int a = 0; a < 3; ++a) {
        // The padding keeps a patch lying flat in an axis plane from having a box without
        // thickness, which rounding could make miss an edge in that plane.
        e->box[2 * a] = std::min({axes[a][0], axes[a][1], axes[a][2]}) - kEps;
        e->box[2 * a + 1] = std::max({axes[a][0], axes[a][1], axes[a][2]}) + kEps;
    }
}

// Sorts the three values in place in ascending order.
void sort_vertex(double v[3]) { std::sort(v, v + 3); }
