// The wireframe element and its elementary operations: builders, copies, mirrors, moves,
// coordinate arrangements, bounds, end and middle points (plane and 3D), pick records,
// snapping a picked point and reversing one element.
#include "rvl/wire_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace wire {

namespace {

// Arc end points land on a 1e-11 grid so that neighbours computed from angles compare equal.
constexpr double kGrid = 1e-11;
constexpr double kGridSteps = 1e11; // exact: dividing by it rounds correctly
// Applies per component of a normal and is inclusive, so 0.9999 still counts as 1.
constexpr double kPlaneTolerance = 1e-4;

// The zeroed allocation gives every builder a null link, a zero direction and a zero normal, so
// builders set only the fields they know. Returns null when memory runs out.
tagWireframe* newElement(uint16_t kind)
{
    auto* w = static_cast<tagWireframe*>(std::calloc(1, sizeof(tagWireframe)));
    if (w)
        w->kind = kind;
    return w;
}

bool near(double a, double b) { return std::fabs(a - b) <= kPlaneTolerance; }

} // namespace

tagWireframe* cloneElement(const tagWireframe* source)
{
    // Plain malloc is enough because the whole record is overwritten. Clearing the link then keeps
    // a later slDestroyWireFrame on the clone from running into the source's list.
    auto* w = static_cast<tagWireframe*>(std::malloc(sizeof(tagWireframe)));
    if (w) {
        *w = *source;
        w->next = nullptr;
    }
    return w;
}

void installChain(tagWireframe* head, tagWireframe* chain)
{
    // The old tail goes first because the assignment below overwrites the only link to it. The
    // head record is overwritten and never freed, so the caller's pointer to it stays valid; the
    // chain's first record must come from malloc or calloc.
    slDestroyWireFrame(head->next);
    *head = *chain;
    std::free(chain);
}

double angleAround(double cx, double cy, double x, double y)
{
    // atan2 yields -180 to 180 degrees, so negative results get one turn added: a point straight
    // below the centre gives -90 and comes back as 270. A point equal to the centre gives 0.
    double a = std::atan2(y - cy, x - cx) / kDegree;
    if (a < 0)
        a += 360.0;
    return a;
}

txpos arcPoint(const tagWireframe* arc, double angle)
{
    // The centre's z is dropped here; placedArcPoint passes it on separately as the depth along
    // the normal.
    return {arc->center.x + arc->radius * std::cos(angle * kDegree),
            arc->center.y + arc->radius * std::sin(angle * kDegree), 0.0};
}

txpos arcStartPoint(const tagWireframe* arc)
{
    txpos p = arcPoint(arc, arc->startAngle);
    slRoundPointGrid(&p);
    return p;
}

txpos arcEndPoint(const tagWireframe* arc)
{
    txpos p = arcPoint(arc, arc->endAngle);
    slRoundPointGrid(&p);
    return p;
}

double arcSweep(const tagWireframe* arc)
{
    // Counter-clockwise from 350 to 10 gives -340, corrected to 20; clockwise between the same
    // angles gives 340. Equal angles mean a sweep of 0, not a full turn. Only one turn is added,
    // so both angles should lie within a turn of each other.
    double s = arc->dir == kWfCw ? arc->startAngle - arc->endAngle : arc->endAngle - arc->startAngle;
    if (s < 0)
        s += 360.0;
    return s;
}

double arcMiddleAngle(const tagWireframe* arc)
{
    // The plain average is right unless the arc passes through 0 degrees; then it points to the
    // opposite side. Counter-clockwise from 300 to 100 averages 200, plus 180 is 380, reduced to
    // 20, which is 80 past the start on a sweep of 160.
    double m = (arc->startAngle + arc->endAngle) / 2;
    const bool wraps = (arc->dir == kWfCcw && arc->startAngle > arc->endAngle) ||
                       (arc->dir == kWfCw && arc->startAngle < arc->endAngle);
    if (wraps) {
        m += 180.0;
        if (m > 360.0)
            m -= 360.0;
    }
    return m;
}

txpos startPoint(const tagWireframe* w)
{
    if (isStraight(w))
        return w->start;
    return isArc(w) ? arcStartPoint(w) : txpos{0, 0, 0};
}

txpos endPoint(const tagWireframe* w)
{
    if (isStraight(w))
        return w->end;
    return isArc(w) ? arcEndPoint(w) : txpos{0, 0, 0};
}

txpos middlePoint(const tagWireframe* w)
{
    if (isStraight(w))
        return {(w->start.x + w->end.x) / 2, (w->start.y + w->end.y) / 2, (w->start.z + w->end.z) / 2};
    // Unlike the end points, an arc's middle point is not rounded to the grid.
    return isArc(w) ? arcPoint(w, arcMiddleAngle(w)) : txpos{0, 0, 0};
}

double planeDistance(const txpos& a, const txpos& b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool closeOnBothAxes(const txpos& a, const txpos& b, double tolerance)
{
    // The comparison is strict, so a tolerance of 0 rejects even identical points. z is not
    // compared.
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
}

constexpr int kNoPlaneCode = -1;

int planeCode(const txpos& n)
{
    // An all-zero normal, as newElement leaves it, counts as the XY plane. Components are compared
    // with 1 and -1 without scaling, so a normal must have unit length: (0, 2, 0) yields -1.
    if (near(n.x, 0) && near(n.y, 0) && (near(n.z, 0) || near(n.z, 1) || near(n.z, -1)))
        return 0;
    if (near(n.x, 0) && near(n.z, 0))
        return near(n.y, 1) ? 1 : near(n.y, -1) ? 2 : -1;
    if (near(n.y, 0) && near(n.z, 0))
        return near(n.x, 1) ? 3 : near(n.x, -1) ? 4 : -1;
    return kNoPlaneCode;
}

// Codes 1 to 4 turn the plane so that depth runs along the normal and u, v, depth stay
// right-handed; with code 1, (1, 2) at depth 3 becomes (-1, 3, 2). The default leaves coordinates
// alone, for normals along -z too. It would also accept -1, so callers test for a negative code
// first.
txpos placeOnPlane(int code, double u, double v, double d)
{
    switch (code) {
    case 1: return {-u, d, v};
    case 2: return {u, -d, v};
    case 3: return {d, u, v};
    case 4: return {-d, -u, v};
    default: return {u, v, d};
    }
}

txpos placedArcPoint(const tagWireframe* arc, int code, double angle)
{
    const txpos p = arcPoint(arc, angle);
    return placeOnPlane(code, p.x, p.y, arc->center.z);
}

bool onSweep(const tagWireframe* arc, double angle)
{
    const double sweep = arcSweep(arc);
    // A clockwise arc is measured counter-clockwise from its end, so one comparison serves both
    // directions.
    const double from = arc->dir == kWfCw ? arc->endAngle : arc->startAngle;
    // Adding the margin before reducing moves the widened sweep's lower edge to 0, which is why
    // the limit below holds two margins. For 0 to 90 the margin is 0.009: an angle of 359.995
    // becomes 0.004 and is accepted.
    double t = std::fmod(angle - from + sweep / 10000, 360.0);
    if (t < 0)
        t += 360.0;
    return t <= sweep + 2 * sweep / 10000;
}

double alongArc(const tagWireframe* arc, double angle)
{
    double t = arc->dir == kWfCw ? arc->startAngle - angle : angle - arc->startAngle;
    // fmod keeps the sign of its first argument, so a negative result still needs a turn added.
    // Clockwise from 10 to 350 gives -340, hence 20 degrees travelled.
    t = std::fmod(t, 360.0);
    return t < 0 ? t + 360.0 : t;
}

} // namespace wire

using namespace wire;

namespace {

void mirrorElement(tagWireframe* w, long mode)
{
    // Flipping y turns an angle a into 360 - a, flipping x into 180 - a, written with an extra
    // turn as 540 - a. Results are not reduced: 30 becomes 510, the same direction as 150.
    const double arcBase = mode == kWfMirrorX ? 360.0 : 540.0;
    auto flip = [mode](txpos& p) { (mode == kWfMirrorX ? p.y : p.x) = -(mode == kWfMirrorX ? p.y : p.x); };
    if (isStraight(w)) {
        flip(w->start);
        flip(w->end);
    } else if (isCircle(w)) {
        flip(w->center);
    } else if (isArc(w)) {
        flip(w->center);
        w->startAngle = arcBase - w->startAngle;
        w->endAngle = arcBase - w->endAngle;
        // A mirrored arc runs the other way round, so without this arcSweep would measure the rest
        // of the circle. Counter-clockwise 30 to 100 mirrored in y is 330 to 260, which is 70
        // degrees only when clockwise. Other direction values are left alone.
        if (w->dir == kWfCcw || w->dir == kWfCw)
            w->dir = w->dir == kWfCcw ? kWfCw : kWfCcw;
    }
}

// These two are cyclic shifts of the axes and undo each other: (1, 2, 3) becomes (3, 1, 2) and
// returns to (1, 2, 3). A shift, unlike a swap of two axes, keeps the handedness.
txpos zxToXy(const txpos& p) { return {p.z, p.x, p.y}; }
txpos xyToZx(const txpos& p) { return {p.y, p.z, p.x}; }

// Spline pieces move with their list: they are straight pieces of the same drawing.
long convertOne(tagWireframe* w, txpos (*convert)(const txpos&))
{
    if (!w)
        return kSlErrGeneral;
    if (isStraight(w)) {
        w->start = convert(w->start);
        w->end = convert(w->end);
    } else if (isArc(w) || isCircle(w)) {
        // Only the centre is rearranged; radius, angles, direction and normal keep their stored
        // values.
        w->center = convert(w->center);
    }
    return kSlOk;
}

long convertList(tagWireframe* list, txpos (*convert)(const txpos&))
{
    if (!list)
        return kSlErrGeneral;
    for (tagWireframe* w = list; w; w = w->next)
        convertOne(w, convert);
    return kSlOk;
}

struct Bounds {
    double minx = 0, miny = 0, maxx = 0, maxy = 0;
    // Until the first point arrives the zeros above mean nothing. Without this flag the box would
    // be stretched to the origin.
    bool any = false;
    void add(double x, double y)
    {
        if (!any) {
            minx = maxx = x;
            miny = maxy = y;
            any = true;
            return;
        }
        minx = std::min(minx, x);
        maxx = std::max(maxx, x);
        miny = std::min(miny, y);
        maxy = std::max(maxy, y);
    }
};

void addToBounds(Bounds& b, const tagWireframe* w)
{
    if (isStraight(w)) {
        b.add(w->start.x, w->start.y);
        b.add(w->end.x, w->end.y);
    } else if (isCircle(w)) {
        b.add(w->center.x - w->radius, w->center.y - w->radius);
        b.add(w->center.x + w->radius, w->center.y + w->radius);
    } else if (isArc(w)) {
        const txpos s = arcStartPoint(w), e = arcEndPoint(w);
        b.add(s.x, s.y);
        b.add(e.x, e.y);
        // An arc reaches its extremes at its ends or where it crosses an axis direction. With
        // radius 10 about the origin, 45 to 135 has both ends at y 7.07 but reaches y 10 at 90
        // degrees.
        for (double quadrant : {0.0, 90.0, 180.0, 270.0})
            if (onSweep(w, quadrant)) {
                const txpos p = arcPoint(w, quadrant);
                b.add(p.x, p.y);
            }
    }
}

// The pick record of a line or spline piece from its stored points.
void pickStraight(SLwireframepick* pick, const tagWireframe* w)
{
    pick->start = w->start;
    pick->end = w->end;
    // The deltas are absolute, so they carry no direction; the length is the full 3D one.
    pick->delta = {std::fabs(w->end.x - w->start.x), std::fabs(w->end.y - w->start.y),
                   std::fabs(w->end.z - w->start.z)};
    pick->length = std::sqrt(pick->delta.x * pick->delta.x + pick->delta.y * pick->delta.y +
                             pick->delta.z * pick->delta.z);
}

void pickArcAngles(SLwireframepick* pick, const tagWireframe* w)
{
    pick->radius = w->radius;
    pick->startAngle = w->startAngle;
    pick->endAngle = w->endAngle;
    pick->dir = w->dir;
}

// The nearer point of the circle about c with radius r on the line through c and p.
bool nearestOnCircle(double cx, double cy, double r, txpos* p)
{
    // A point on the centre has no direction to follow, and dividing by its distance would fail;
    // the point is then left unchanged.
    const double d = std::hypot(p->x - cx, p->y - cy);
    if (d <= 0)
        return false;
    p->x = cx + r * (p->x - cx) / d;
    p->y = cy + r * (p->y - cy) / d;
    return true;
}

} // namespace

tagWireframe* slCreateWireFrame()
{
    return static_cast<tagWireframe*>(std::calloc(1, sizeof(tagWireframe)));
}

tagWireframe* slDestroyWireFrame(tagWireframe* list)
{
    while (list) {
        // The link must be read before the record is freed.
        tagWireframe* next = list->next;
        std::free(list);
        list = next;
    }
    // The null result lets a caller clear its pointer, or return failure, in the same statement.
    return nullptr;
}

SLwireframepick* slCreatePickWireFrame()
{
    return static_cast<SLwireframepick*>(std::calloc(1, sizeof(SLwireframepick)));
}

SLwireframepick* slDestroyPickWireFrame(SLwireframepick* pick)
{
    std::free(pick);
    return nullptr;
}

long slCntWireFrame(const tagWireframe* list, long minLayer)
{
    long n = 0;
    for (; list; list = list->next)
        if (list->layer >= minLayer)
            ++n;
    return n;
}

tagWireframe* slBuildWireFrameLine(const txpos* start, const txpos* end)
{
    if (!start || !end)
        return nullptr;
    tagWireframe* w = newElement(kWfLine);
    if (w) {
        w->start = *start;
        w->end = *end;
    }
    return w;
}

tagWireframe* slBuildWireFrameLine1(double sx, double sy, double sz, double ex, double ey, double ez)
{
    const txpos s{sx, sy, sz}, e{ex, ey, ez};
    return slBuildWireFrameLine(&s, &e);
}

// The direction stays 0 and the normal zero. Callers that need a direction set it on the result,
// as slBuildWireFrameArcFrom3P does.
tagWireframe* slBuildWireFrameArc(const txpos* center, double radius, double startAngle, double endAngle)
{
    if (!center)
        return nullptr;
    tagWireframe* w = newElement(kWfArc);
    if (w) {
        w->center = *center;
        w->radius = radius;
        w->startAngle = startAngle;
        w->endAngle = endAngle;
    }
    return w;
}

tagWireframe* slBuildWireFrameArcFrom3P(double cx, double cy, double sx, double sy, double ex, double ey, long dir)
{
    const double r = std::hypot(sx - cx, sy - cy);
    // Both ends must lie at one distance from the centre. The negated form also rejects NaN
    // coordinates, for which a plain greater-than test would be false.
    if (!(std::fabs(std::hypot(ex - cx, ey - cy) - r) <= 1e-11))
        return nullptr;
    const txpos c{cx, cy, 0};
    tagWireframe* w = slBuildWireFrameArc(&c, r, angleAround(cx, cy, sx, sy), angleAround(cx, cy, ex, ey));
    if (w)
        w->dir = static_cast<int32_t>(dir);
    return w;
}

tagWireframe* slBuildWireFrameCircle(const txpos* center, double radius)
{
    if (!center)
        return nullptr;
    tagWireframe* w = newElement(kWfCircle);
    if (w) {
        w->center = *center;
        w->radius = radius;
    }
    return w;
}

long slCopyWireFrame(const tagWireframe* source, tagWireframe* destination)
{
    if (!source || !destination)
        return kSlErrGeneral;
    // Each copy goes in front of the ones made before it, so the copy runs backwards.
    tagWireframe* copy = nullptr;
    // The destination is touched only by installChain, after every clone exists. Running out of
    // memory therefore leaves it as it was, and a list copied onto itself simply comes out
    // reversed.
    for (const tagWireframe* s = source; s; s = s->next) {
        tagWireframe* w = cloneElement(s);
        if (!w) {
            slDestroyWireFrame(copy);
            return kSlErrNoMemory;
        }
        w->next = copy;
        copy = w;
    }
    installChain(destination, copy);
    return kSlOk;
}

long slCopyOneWireFrame(const tagWireframe* source, tagWireframe* destination)
{
    if (!source || !destination)
        return kSlErrGeneral;
    // The link is cleared without freeing anything, so the caller must hold whatever followed the
    // destination by another pointer.
    destination->next = nullptr;
    destination->kind = source->kind;
    destination->start = source->start;
    destination->end = source->end;
    destination->dir = source->dir;
    destination->layer = source->layer;
    destination->color = source->color;
    destination->compFlag = source->compFlag;
    return kSlOk;
}

tagWireframe* slCombineWireFrame(const tagWireframe* first, const tagWireframe* second)
{
    if (!first || !second)
        return nullptr;
    tagWireframe* a = slCreateWireFrame();
    tagWireframe* b = slCreateWireFrame();
    // The null tests come first so that no copy is tried into a missing record. Each part comes
    // out reversed within itself: A, B combined with C, D gives B, A, D, C. The inputs stay
    // untouched and the caller owns the result.
    if (!a || !b || slCopyWireFrame(first, a) != kSlOk || slCopyWireFrame(second, b) != kSlOk) {
        slDestroyWireFrame(a);
        slDestroyWireFrame(b);
        return nullptr;
    }
    tagWireframe* last = a;
    while (last->next)
        last = last->next;
    last->next = b;
    return a;
}

long slMirrorWireFrame(tagWireframe* list, long mode)
{
    if (!list)
        return kSlErrGeneral;
    // An unknown mode counts as success and changes nothing.
    if (mode != kWfMirrorX && mode != kWfMirrorY)
        return kSlOk;
    for (tagWireframe* w = list; w; w = w->next)
        mirrorElement(w, mode);
    return kSlOk;
}

void slTransWireFrame(tagWireframe* list, txpos offset)
{
    auto move = [&offset](txpos& p) {
        p.x += offset.x;
        p.y += offset.y;
        p.z += offset.z;
    };
    for (tagWireframe* w = list; w; w = w->next) {
        if (isStraight(w)) {
            move(w->start);
            move(w->end);
        } else if (isArc(w) || isCircle(w)) {
            // Moving the centre is enough, because an arc's end points are computed from centre,
            // radius and angles whenever they are needed.
            move(w->center);
        }
    }
}

long slTransCoordinatesWireFrameZXtoXY(tagWireframe* list) { return convertList(list, zxToXy); }
long slTransCoordinatesWireFrameXYtoZX(tagWireframe* list) { return convertList(list, xyToZx); }
long slTransCoordinatesOneWireFrameZXtoXY(tagWireframe* element) { return convertOne(element, zxToXy); }
long slTransCoordinatesOneWireFrameXYtoZX(tagWireframe* element) { return convertOne(element, xyToZx); }

long slGetMinMaxWireFrame(txpos* max, txpos* min, const tagWireframe* list)
{
    Bounds b;
    for (const tagWireframe* w = list; w; w = w->next)
        addToBounds(b, w);
    // A null list, or one without an element of a known kind, is an error and leaves both outputs
    // unwritten.
    if (!b.any)
        return kSlErrGeneral;
    if (max)
        *max = {b.maxx, b.maxy, 0};
    if (min)
        *min = {b.minx, b.miny, 0};
    return kSlOk;
}

long slGetWireframePoint(const tagWireframe* w, txpos* start, txpos* end)
{
    if (!w)
        return kSlErrGeneral;
    if (isCircle(w)) {
        if (start)
            *start = {0, 0, 0};
        if (end)
            *end = {0, 0, 0};
    } else if (isStraight(w) || isArc(w)) {
        // A spline piece reports success without writing either point, so callers must set them
        // beforehand.
        if (isSpline(w))
            return kSlOk;
        if (start)
            *start = startPoint(w);
        if (end)
            *end = endPoint(w);
    }
    return kSlOk;
}

// Only lines and arcs get a real middle here. A spline piece reports the origin, although
// middlePoint would average its ends.
long slGetWireframeMidlePoint(const tagWireframe* w, txpos* middle)
{
    if (!w || !middle)
        return kSlErrGeneral;
    *middle = isLine(w) || isArc(w) ? middlePoint(w) : txpos{0, 0, 0};
    return kSlOk;
}

long slGetWireframePoint_3D(const tagWireframe* w, txpos* start, txpos* end)
{
    if (!w)
        return kSlErrGeneral;
    // Circles and unknown kinds report these zeros, and either output pointer may be null.
    txpos s{0, 0, 0}, e{0, 0, 0};
    if (isStraight(w)) {
        s = w->start;
        e = w->end;
    } else if (isArc(w)) {
        const int code = planeCode(w->normal);
        // A normal off the main axes returns success with both outputs unwritten.
        if (code < 0)
            return kSlOk;
        s = placedArcPoint(w, code, w->startAngle);
        e = placedArcPoint(w, code, w->endAngle);
        // Rounding follows the placement and covers all three coordinates, so the depth lands on
        // the grid as well.
        slRoundPointGrid(&s);
        slRoundPointGrid(&e);
    }
    if (start)
        *start = s;
    if (end)
        *end = e;
    return kSlOk;
}

long slGetWireframeMiddlePoint_3D(const tagWireframe* w, txpos* middle)
{
    if (!w || !middle)
        return kSlErrGeneral;
    if (isArc(w)) {
        const int code = planeCode(w->normal);
        // With any other normal the middle keeps what the caller had in it, while the result is
        // still success.
        if (code >= 0)
            *middle = placedArcPoint(w, code, arcMiddleAngle(w));
        return kSlOk;
    }
    *middle = isLine(w) ? middlePoint(w) : txpos{0, 0, 0};
    return kSlOk;
}

long slSetWireframePickInfo(SLwireframepick* pick, const tagWireframe* w)
{
    if (!pick || !w)
        return kSlErrGeneral;
    *pick = SLwireframepick{};
    pick->kind = w->kind;
    // A spline piece matches none of these branches and reports only its kind, whereas the 3D
    // version also fills its ends, deltas and length.
    if (isLine(w)) {
        pickStraight(pick, w);
        pick->middle = middlePoint(w);
    } else if (isArc(w)) {
        pick->center = w->center;
        pickArcAngles(pick, w);
        pick->start = arcStartPoint(w);
        pick->end = arcEndPoint(w);
        pick->middle = middlePoint(w);
    } else if (isCircle(w)) {
        pick->center = w->center;
        pick->radius = w->radius;
        pick->start = pick->end = pick->middle = w->center;
    }
    return kSlOk;
}

long slSetWireframePickInfo_3D(SLwireframepick* pick, const tagWireframe* w)
{
    if (!pick || !w)
        return kSlErrGeneral;
    // The plane is settled before the record is cleared, so an unsupported normal leaves the
    // caller's record intact. Straight elements need no mapping, as their points are stored in
    // world coordinates.
    const int code = (isArc(w) || isCircle(w)) ? planeCode(w->normal) : 0;
    if (code < 0)
        return kSlErrGeneral;
    *pick = SLwireframepick{};
    pick->kind = w->kind;
    if (isStraight(w)) {
        pickStraight(pick, w);
        pick->middle = isLine(w) ? middlePoint(w) : txpos{0, 0, 0};
        return kSlOk;
    }
    pick->center = placeOnPlane(code, w->center.x, w->center.y, w->center.z);
    pick->radius = w->radius;
    if (isCircle(w)) {
        pick->start = pick->end = pick->middle = pick->center;
    } else if (isArc(w)) {
        pickArcAngles(pick, w);
        pick->start = placedArcPoint(w, code, w->startAngle);
        pick->end = placedArcPoint(w, code, w->endAngle);
        slRoundPointGrid(&pick->start);
        slRoundPointGrid(&pick->end);
        pick->middle = placedArcPoint(w, code, arcMiddleAngle(w));
    }
    return kSlOk;
}

long slRevWireframePickPoint(const tagWireframe* w, txpos* point)
{
    if (!w || !point)
        return kSlErrGeneral;
    if (isLine(w)) {
        // The point keeps its distance from the start: a pick measures along the line.
        const double d = std::hypot(point->x - w->start.x, point->y - w->start.y);
        const double length = std::hypot(w->end.x - w->start.x, w->end.y - w->start.y);
        // On a line from (0, 0) to (10, 0), a pick at (3, 4) is 5 from the start and becomes (5,
        // 0), not the perpendicular foot (3, 0). A pick farther away than the line is long keeps
        // its x and y. The second test guards the division for a line without length.
        if (length >= d && length > 0) {
            point->x = w->start.x + d / length * (w->end.x - w->start.x);
            point->y = w->start.y + d / length * (w->end.y - w->start.y);
        }
    } else if (isArc(w) || isCircle(w)) {
        // Work is done on a copy so that a pick exactly on the centre fails without changing the
        // caller's point.
        txpos nearer = *point;
        if (!nearestOnCircle(w->center.x, w->center.y, w->radius, &nearer))
            return kSlErrGeneral;
        if (isArc(w)) {
            // The farther crossing counts only when it alone lies on the sweep.
            const txpos farther{2 * w->center.x - nearer.x, 2 * w->center.y - nearer.y, 0};
            // When both crossings or neither lie on the arc, the nearer one stays. On an arc from
            // 0 to 90 about the origin, a pick at (-1, -1) has its nearer crossing at 225 degrees,
            // off the arc, so the one at 45 is taken.
            const bool nearOn = onSweep(w, angleAround(w->center.x, w->center.y, nearer.x, nearer.y));
            const bool farOn = onSweep(w, angleAround(w->center.x, w->center.y, farther.x, farther.y));
            if (farOn && !nearOn)
                nearer = farther;
        }
        point->x = nearer.x;
        point->y = nearer.y;
    } else {
        return kSlErrGeneral;
    }
    point->z = 0;
    return kSlOk;
}

void slChangeWireframeDirction(tagWireframe* w)
{
    if (!w)
        return;
    if (isStraight(w)) {
        std::swap(w->start, w->end);
    } else if (isArc(w)) {
        // Swapping the angles alone would describe the rest of the circle; flipping the direction
        // too keeps the same path. Counter-clockwise 350 to 10 becomes clockwise 10 to 350, still
        // 20 degrees. Circles are left as they are.
        std::swap(w->startAngle, w->endAngle);
        if (w->dir == kWfCcw || w->dir == kWfCw)
            w->dir = w->dir == kWfCcw ? kWfCw : kWfCcw;
    }
}

long slRoundPointGrid(txpos* p)
{
    if (!p)
        return kSlErrGeneral;
    for (double* v : {&p->x, &p->y, &p->z}) {
        const double q = *v / kGrid;
        // The limit corresponds to coordinates of about 45000. The negated test also skips NaN and
        // infinities, leaving them unchanged.
        if (!(std::fabs(q) < 4.5e15)) // beyond that every double already lies on the grid
            continue;
        double whole = std::floor(q);
        // Halves go up for either sign: 2.5 steps become 3 and -2.5 become -2. Comparing the
        // remainder avoids the rounding that adding 0.5 before the floor could bring in just below
        // a half.
        if (q - whole >= 0.5)
            whole += 1;
        *v = whole / kGridSteps;
    }
    return kSlOk;
}
