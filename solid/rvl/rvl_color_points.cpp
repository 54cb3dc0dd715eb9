// Colour-point lists and the colour decision of the turning comparison. The compared
// outline's pieces are held with x the radius and z axial; the crossed target elements
// and crossing points with x axial and y the radius, and are read across for the tests.
#include <cmath>
#include <cstdlib>

#include "sl_cplist.h"
#include "sl_g2.h"
#include "sl_geom_status.h"
#include "sl_wireframe.h"
#include "tx_math.h"

namespace {

// Compared with a cross product that is not divided by any length, so this is an area-like limit
// and not a distance.
constexpr double kSideEpsilon = 1e-6;
// Limit on the dot product of a radius and a line's direction. Neither is normalised, so a longer
// line or a larger radius must be closer to true tangency to fall under it.
constexpr double kTangent = 0.0001;
// Tolerance per coordinate, not a distance, for taking the crossing point as an end of the target
// element.
constexpr double kOnStart = 1e-5;

// A point of the (z, x) plane.
struct Zx {
    double z, x;
};

Zx operator-(Zx a, Zx b)
{
    return {a.z - b.z, a.x - b.x};
}

// Positive when v lies counter-clockwise of u, with z drawn to the right and x upwards. The side
// tests below all depend on this sign.
double Cross(Zx u, Zx v)
{
    return u.z * v.x - u.x * v.z;
}

double Dot(Zx u, Zx v)
{
    return u.z * v.z + u.x * v.x;
}

// Swaps the stored order so that outline and target points share one (z, x) plane. An outline
// point and a target point must not be mixed before both have gone through their own conversion.
Zx OfOutline(const txpos& p)
{
    return {p.z, p.x};
}

// A target element's point read across: its x is axial, its y the radius.
Zx OfTarget(const txpos& p)
{
    return {p.x, p.y};
}

bool Turns(const tagWireframe& arc)
{
    return arc.dir == kWfCw || arc.dir == kWfCcw;
}

// The arc's tangent at p in its turning sense.
Zx Tangent(Zx p, Zx center, int32_t dir)
{
    // The radius vector turned by a quarter, so its length is the radius and only its direction
    // counts. One unit from the centre along z it gives (0, -1) for kWfCw and (0, 1) otherwise.
    const Zx t{p.x - center.x, -(p.z - center.z)};
    return dir == kWfCw ? t : Zx{-t.z, -t.x};
}

// Rotates counter-clockwise whatever the arc's own sense, which is why the callers choose the sign
// to test by the arc's direction. It is needed at tangency, where the tangent is parallel to the
// line and the cross product is near zero: (1, 0) becomes about (0.9998, 0.0175), which gives a
// usable sign.
Zx TurnedOneDegree(Zx t)
{
    const double c = std::cos(kPi / 180), s = std::sin(kPi / 180);
    return {t.z * c - t.x * s, t.z * s + t.x * c};
}

bool Near(Zx a, Zx b, double tolerance)
{
    return std::fabs(a.z - b.z) <= tolerance && std::fabs(a.x - b.x) <= tolerance;
}

// An arc keeps its centre where a line keeps its start, so the start point has to be worked out
// from radius and angle. The angle is in degrees, and the point is rounded to the grid before it
// is compared.
Zx TargetArcStart(const tagWireframe& e)
{
    const double a = e.startAngle * kPi / 180;
    txpos p{e.center.x + e.radius * std::cos(a), e.center.y + e.radius * std::sin(a), 0};
    slRoundPointGrid(&p);
    return OfTarget(p);
}

long LineLine(const tagWireframe& w, const tagWireframe& e, long side, long c, long f)
{
    const Zx q = OfOutline(f == 1 ? w.end : w.start);
    const Zx es = OfTarget(e.start), ee = OfTarget(e.end);
    // Cross product of (ee - q) and (ee - es), so its sign tells on which side of the target's
    // line q lies. For a target from (0, 0) to (10, 0) and q at (5, 2) it is 20, and with f = 1
    // that gives c on side 0 and w.color on side 1.
    const double d = (ee.z - q.z) * (ee.x - es.x) - (ee.x - q.x) * (ee.z - es.z);
    if (f == 1)
        return (side == 0 && d < -kSideEpsilon) || (side == 1 && d > kSideEpsilon) ? w.color : c;
    // Inside the epsilon band the two ends decide differently: here, for the start, w.color is
    // returned, while the end above yields c.
    return (side == 0 && d > kSideEpsilon) || (side == 1 && d < -kSideEpsilon) ? c : w.color;
}

long LineArc(const tagWireframe& w, const tagWireframe& e, Zx p, long side, long c, long f)
{
    if (!Turns(e))
        return 0;
    const Zx q = OfOutline(f == 1 ? w.end : w.start);
    const Zx center = OfTarget(e.center);
    const Zx t = Tangent(p, center, e.dir);
    // The radius at p is perpendicular to the outline's line exactly when the line touches the
    // arc. Above the limit it is a real crossing, and the arc's tangent can be tested as it is.
    if (std::fabs(Dot(p - center, OfOutline(w.end) - OfOutline(w.start))) >= kTangent) {
        const double s = Cross(p - q, t);
        return (side == 0 && s > 0) || (side == 1 && s < 0) ? c : w.color;
    }
    // Touching exactly at the arc's start is settled by which end is asked about, before the
    // turned tangent is tried.
    if (Near(p, TargetArcStart(e), kOnStart))
        return f == 1 ? c : w.color;
    const double s = Cross(p - q, TurnedOneDegree(t));
    const bool cw = e.dir == kWfCw;
    // A clockwise arc uses the same signs as the plain crossing above, and a counter-clockwise one
    // exchanges them, because the one-degree turn has a fixed sense.
    const bool toC = cw ? (side == 0 && s > 0) || (side == 1 && s < 0) : (side == 0 && s < 0) || (side == 1 && s > 0);
    return toC ? c : w.color;
}

long ArcLine(const tagWireframe& w, const tagWireframe& e, Zx p, long side, long c, long f)
{
    if (!Turns(w))
        return 0;
    const Zx es = OfTarget(e.start), ee = OfTarget(e.end);
    // Here the reference point comes from the target line, not from the outline as in LineArc. The
    // roles of line and arc are exchanged, and so are the signs of the plain test below.
    const Zx q = f == 1 ? ee : es;
    const Zx center = OfOutline(w.center);
    const Zx t = Tangent(p, center, w.dir);
    if (std::fabs(Dot(p - center, ee - es)) >= kTangent) {
        const double s = Cross(p - q, t);
        return (side == 0 && s < 0) || (side == 1 && s > 0) ? c : w.color;
    }
    // With p on the target's end, p - q is almost zero and its cross product would have no
    // meaningful sign, so the answer is given directly.
    if (f == 1 && Near(p, ee, kOnStart))
        return w.color;
    const double s = Cross(p - q, TurnedOneDegree(t));
    // With f = 1 the two signs are exchanged.
    const bool positiveOnSide0 = (w.dir == kWfCw) == (f == 1);
    const bool toC =
        positiveOnSide0 ? (side == 0 && s > 0) || (side == 1 && s < 0) : (side == 0 && s < 0) || (side == 1 && s > 0);
    return toC ? c : w.color;
}

long ArcArc(const tagWireframe& w, const tagWireframe& e, Zx p, long side, long c, long f)
{
    if (!Turns(w) || !Turns(e))
        return 0;
    Zx t = Tangent(p, OfOutline(w.center), w.dir);
    // For the start of the outline arc the tangent is reversed, so that t points away from p along
    // the opposite part of the arc.
    if (f == 0)
        t = {-t.z, -t.x};
    // Positive when t leads away from the target's centre and negative when it leads towards it.
    // With p at (5, 0), the centre at (0, 0) and t = (3, 1), s is 15.
    const double s = Dot(p - OfTarget(e.center), t);
    bool toC;
    if (e.dir == kWfCw)
        toC = side == 0 ? s > 0 : (f == 0 ? s < 0 : s <= 0);
    else
        toC = side == 0 ? s < 0 : (f == 0 ? s > 0 : s >= 0);
    return toC ? c : w.color;
}

bool IsLine(const tagWireframe& w)
{
    return w.kind == kWfLine;
}

bool IsArc(const tagWireframe& w)
{
    return w.kind == kWfArc;
}

} // namespace

// The node comes back zeroed, so a single node already ends its own list, or null when memory runs
// out. It is released with slDestroyCpList.
SL_API tagCpList* slCreateCpList()
{
    return static_cast<tagCpList*>(std::calloc(1, sizeof(tagCpList)));
}

SL_API tagCpList* slDestroyCpList(tagCpList* first)
{
    while (first) {
        // The link must be read before the node is freed. Each node owns its element, which goes
        // with it.
        tagCpList* next = first->next;
        slDestroyWireFrame(first->element);
        std::free(first);
        first = next;
    }
    return nullptr;
}

SL_API long slCopyOneCpList(tagCpList* destination, const tagCpList* source)
{
    if (!destination || !source)
        return kSlErrGeneral;
    // The old element is destroyed before the source is read, so destination and source must be
    // different nodes with different elements.
    slDestroyWireFrame(destination->element);
    destination->element = slCreateWireFrame();
    if (!destination->element)
        return kSlErrGeneral;
    // The copy stands alone. A caller that passes a node from a list must keep hold of the nodes
    // after it.
    destination->next = nullptr;
    destination->param = source->param;
    destination->point = source->point;
    destination->flag = source->flag;
    const tagWireframe* from = source->element;
    // A source without an element is reported as an error, but by then the destination has a new
    // element and the copied param, point and flag.
    if (!from)
        return kSlErrGeneral;
    tagWireframe* to = destination->element;
    to->kind = from->kind;
    to->start = from->start; // the centre of arcs and circles
    to->end = from->end;     // radius and angles of arcs and circles
    to->dir = from->dir;
    to->layer = from->layer;
    to->color = from->color;
    to->compFlag = from->compFlag;
    return kSlOk;
}

// A cheap rejection ahead of the exact crossing. kCpMayCross promises nothing, while a pair of
// kinds other than line and arc gives kSlErrGeneral. Both elements are compared by x and y as
// stored, so they must be in the same axes.
SL_API long slPreCrossCheck(const tagWireframe* a, const tagWireframe* b)
{
    if (!a || !b)
        return kSlErrGeneral;
    if (IsLine(*a) && IsLine(*b)) {
        SLg2lseg sa{}, sb{};
        if (slG2BuildLSeg2Vrtx(&sa, a->start.x, a->start.y, a->end.x, a->end.y) != kSlOk ||
            slG2BuildLSeg2Vrtx(&sb, b->start.x, b->start.y, b->end.x, b->end.y) != kSlOk)
            return kSlErrGeneral;
        const double t = slG2GetTolerance();
        // Both boxes are widened by t, so they count as apart only when the gap exceeds 2t.
        const bool apart = sa.box.minx - t > sb.box.maxx + t || sb.box.minx - t > sa.box.maxx + t ||
                           sa.box.miny - t > sb.box.maxy + t || sb.box.miny - t > sa.box.maxy + t;
        return apart ? kCpCannotCross : kCpMayCross;
    }
    if (IsLine(*a) != IsLine(*b) && (IsArc(*a) || IsArc(*b))) {
        const tagWireframe& line = IsLine(*a) ? *a : *b;
        const tagWireframe& arc = IsLine(*a) ? *b : *a;
        const double dx = line.end.x - line.start.x, dy = line.end.y - line.start.y;
        const double length = std::hypot(dx, dy);
        // Distance from the arc's centre to the line taken as endless, or to its start point when
        // the line has no length, which avoids dividing by zero.
        const double distance =
            length > 0 ? std::fabs(dx * (arc.center.y - line.start.y) - dy * (arc.center.x - line.start.x)) / length
                       : std::hypot(arc.center.x - line.start.x, arc.center.y - line.start.y);
        // The arc is treated as a full circle with one unit to spare: for radius 10, a distance of
        // 10.5 may cross and 11.5 cannot.
        return distance > arc.radius + 1 ? kCpCannotCross : kCpMayCross;
    }
    if (IsArc(*a) && IsArc(*b)) {
        const double d = std::hypot(a->center.x - b->center.x, a->center.y - b->center.y);
        return d > a->radius + b->radius + 1 ? kCpCannotCross : kCpMayCross;
    }
    return kSlErrGeneral;
}

SL_API long slPutColor(const tagWireframe* w, const tagCpList* node, txpos, txpos, long side, long colour, long endFlag)
{
    if (!w || !node || !node->element)
        return kSlErrGeneral;
    const tagWireframe& e = *node->element;
    // The crossing point already has x axial and y the radius, so it is taken over without a swap.
    const Zx p{node->point.x, node->point.y};
    if (IsLine(*w) && IsLine(e))
        return LineLine(*w, e, side, colour, endFlag);
    if (IsLine(*w) && IsArc(e))
        return LineArc(*w, e, p, side, colour, endFlag);
    if (IsArc(*w) && IsLine(e))
        return ArcLine(*w, e, p, side, colour, endFlag);
    if (IsArc(*w) && IsArc(e))
        return ArcArc(*w, e, p, side, colour, endFlag);
    return kSlErrGeneral;
}
