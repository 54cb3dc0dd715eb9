// 2D areas of lines and arcs: building, copying, moving, mirroring and drawing the chain.
#include "sl_angle.h"
#include "sl_area.h"
#include "sl_geom_status.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {


// Keeps a 2D area as a singly linked chain of lines and arcs, each with its end points, its centre
// and a polyline for drawing. Appending and inserting build a primitive, link it into the chain,
// move its mark flags to the area and then sample the polyline in the area's plane. The marks
// bound the stretch that a move works on, while mirroring runs over the whole chain. Drawing works
// from the polylines alone. The chain owns its primitives and their polylines until slDestroyArea
// frees them.
bool isArc(long kind) { return kind == kSlPrimClockwiseArc || kind == kSlPrimCounterClockwiseArc; }

long flipArc(long kind)
{
    if (kind == kSlPrimClockwiseArc)
        return kSlPrimCounterClockwiseArc;
    return kind == kSlPrimCounterClockwiseArc ? kSlPrimClockwiseArc : kind;
}

// The plane decides which drawing axes u and v run along. With u = 3 and v = 4, plane 2 gives (0,
// 3, 4), plane 7 gives (4, 0, 3) and any other value gives (3, 4, 0).
txpos toDrawing(int plane, double u, double v)
{
    if (plane == 2)
        return {0, u, v};
    if (plane == 7)
        return {v, 0, u};
    return {u, v, 0};
}

// std::atan2 can answer below zero; such results gain a full turn, so a point straight below the
// centre reads 3/2 pi instead of -pi/2.
double positiveAngle(tagfposuv p, tagfposuv c)
{
    const double a = std::atan2(p.v - c.v, p.u - c.u);
    return a < 0 ? a + 2 * kPi : a;
}

// One point per degree of an arc's sweep plus its end point; start and end for lines.
// The sweep is taken from the angles alone, whatever the arc's turning direction.
void buildPolyline(tagPrimList* p, int plane)
{
    std::free(p->polyline);
    p->polyline = nullptr;
    p->polylineCount = 0;
    int n = 0;
    double a0 = 0, sweep = 0, r = 0;
    if (isArc(p->kind)) {
        r = std::hypot(p->start.u - p->centre.u, p->start.v - p->centre.v);
        a0 = positiveAngle(p->start, p->centre);
        sweep = positiveAngle(p->end, p->centre) - a0;
        // The small addition keeps a sweep of exactly 90 degrees from truncating to 89 through
        // rounding.
        n = static_cast<int>(std::fabs(sweep) / kDegree + 1e-9);
    }
    // A 90 degree arc gets 91 points. Under one degree n is 0, so the sampling loop, which divides
    // by n, does not run and the end point alone is stored.
    const int count = isArc(p->kind) ? n + 1 : 2;
    p->polyline = static_cast<txpos*>(std::calloc(count, sizeof(txpos)));
    if (!p->polyline)
        return;
    if (isArc(p->kind)) {
        for (int i = 0; i < n; ++i) {
            const double a = a0 + i * sweep / n;
            p->polyline[i] = toDrawing(plane, p->centre.u + r * std::cos(a), p->centre.v + r * std::sin(a));
        }
    } else {
        p->polyline[0] = toDrawing(plane, p->start.u, p->start.v);
    }
    // The end comes from the primitive itself, so it carries no rounding from the cosine and sine.
    p->polyline[count - 1] = toDrawing(plane, p->end.u, p->end.v);
    p->polylineCount = count;
}

// The zeroed record leaves next and polyline null; linkAfter relies on the first and
// buildPolyline, which frees the old polyline, on the second.
tagPrimList* newPrim(long kind, tagfposuv start, tagfposuv end, tagfposuv centre, uint16_t flags)
{
    auto* p = static_cast<tagPrimList*>(std::calloc(1, sizeof(tagPrimList)));
    if (!p)
        return nullptr;
    p->kind = kind;
    p->start = start;
    p->end = end;
    p->centre = centre;
    p->flags = flags;
    return p;
}

// Bits 0 and 1 of the flags set the area's marks and are not stored.
void takeMarks(tagArea* area, tagPrimList* p)
{
    if (p->flags & kSlPrimEndMark)
        area->endMark = p;
    if (p->flags & kSlPrimStartMark)
        area->startMark = p;
    p->flags &= static_cast<uint16_t>(~(kSlPrimStartMark | kSlPrimEndMark));
}

// A null after is valid only while the chain is empty, since that branch overwrites both first and
// last.
void linkAfter(tagArea* area, tagPrimList* after, tagPrimList* p)
{
    if (!after) { // append to an empty area
        area->first = area->last = p;
        return;
    }
    p->next = after->next;
    after->next = p;
    if (area->last == after)
        area->last = p;
}

// The chain has no back links, so this walks from the front; null means p is the first primitive.
tagPrimList* previousOf(const tagArea* area, const tagPrimList* p)
{
    tagPrimList* prev = nullptr;
    for (tagPrimList* q = area->first; q && q != p; q = q->next)
        prev = q;
    return prev;
}

void mirrorPoint(tagfposuv* p, bool onU, double axis)
{
    double& value = onU ? p->u : p->v;
    value = slMirrorValue(value, axis);
}

// A reflection reverses the sense of turning, so an arc swaps its kind as well as mirroring its
// centre.
template <typename Mirror>
void mirrorEach(tagArea* area, Mirror mirror)
{
    if (!area)
        return;
    for (tagPrimList* p = area->first; p; p = p->next) {
        mirror(&p->start);
        mirror(&p->end);
        if (isArc(p->kind)) {
            mirror(&p->centre);
            p->kind = flipArc(p->kind);
        }
    }
}

long addAfter(tagArea* area, tagPrimList* after, long kind, tagfposuv start, tagfposuv end, tagfposuv centre,
              uint16_t flags)
{
    tagPrimList* p = newPrim(kind, start, end, centre, flags);
    if (!p)
        return kSlErrNoMemory;
    linkAfter(area, after, p);
    takeMarks(area, p);
    buildPolyline(p, area->plane);
    return 0;
}

void move(tagfposuv* p, tagfposuv d)
{
    p->u += d.u;
    p->v += d.v;
}

} // namespace

tagArea* slCreateArea()
{
    auto* area = static_cast<tagArea*>(std::calloc(1, sizeof(tagArea)));
    if (area)
        area->plane = 7;
    return area;
}

// Returns null so that a caller can clear its pointer in the same statement.
tagArea* slDestroyArea(tagArea* area)
{
    if (!area)
        return nullptr;
    for (tagPrimList* p = area->first; p;) {
        // The link has to be read before the primitive that holds it is freed.
        tagPrimList* next = p->next;
        std::free(p->polyline);
        std::free(p);
        p = next;
    }
    std::free(area);
    return nullptr;
}

long slPutAreaPrim(tagArea* area, long kind, tagfposuv start, tagfposuv end, tagfposuv centre, uint16_t flags)
{
    if (!area)
        return 0;
    return addAfter(area, area->last, kind, start, end, centre, flags);
}

long slPutAreaPrimTop(tagArea* area, long kind, tagfposuv start, tagfposuv end, tagfposuv centre, uint16_t flags)
{
    if (!area)
        return 0;
    tagPrimList* p = newPrim(kind, start, end, centre, flags);
    if (!p)
        return kSlErrNoMemory;
    p->next = area->first;
    area->first = p;
    // In an empty area the new primitive is also the last one, and slPutAreaPrim appends after
    // last.
    if (!area->last)
        area->last = p;
    buildPolyline(p, area->plane);
    return 0;
}

long slInsertAreaPrim(tagArea* area, tagPrimList* after, long kind, tagfposuv start, tagfposuv end,
                      tagfposuv centre, uint16_t flags)
{
    if (!area || !after)
        return 0;
    return addAfter(area, after, kind, start, end, centre, flags);
}

// Clearing comes before setting, so a bit given in both ends up set. Attribute 6 with clear 2 and
// set 1 becomes 5.
void slModifyAreaAttribute(tagArea* area, uint16_t clear, uint16_t set)
{
    if (area)
        area->attribute = static_cast<uint16_t>((area->attribute & ~clear) | set);
}

// Appends to whatever the destination already holds, but replaces its attribute. If memory runs
// out, the primitives copied so far stay in the destination and its attribute is unchanged.
long slCopyArea(tagArea* destination, tagArea* source)
{
    if (!destination || !source)
        return 0;
    for (tagPrimList* s = source->first; s; s = s->next) {
        tagPrimList* p = newPrim(s->kind, s->start, s->end, s->centre, s->flags);
        if (!p)
            return kSlErrNoMemory;
        linkAfter(destination, destination->last, p);
        // Marks are pointers into a chain, so they are set to the copy, not carried over from the
        // source.
        if (s == source->startMark)
            destination->startMark = p;
        if (s == source->endMark)
            destination->endMark = p;
    }
    destination->attribute = source->attribute;
    return 0;
}

// Moves the primitives from the start mark to the end mark, both included; a missing mark stands
// for that end of the chain. With lines A, B, C and both marks on B, all of B moves, together with
// A's end and C's start, while A's start and C's end stay.
void slTransArea(tagArea* area, tagfposuv offset)
{
    if (!area || !area->first)
        return;
    tagPrimList* from = area->startMark ? area->startMark : area->first;
    tagPrimList* to = area->endMark ? area->endMark : area->last;
    // The neighbours follow so the chain stays connected.
    if (tagPrimList* before = previousOf(area, from)) {
        move(&before->end, offset);
        move(&before->centre, offset);
    }
    for (tagPrimList* p = from; p; p = p->next) {
        move(&p->start, offset);
        move(&p->end, offset);
        move(&p->centre, offset);
        if (p == to) {
            if (tagPrimList* after = p->next) {
                move(&after->start, offset);
                move(&after->centre, offset);
            }
            break;
        }
    }
}

double slMirrorValue(double value, double axis) { return 2 * axis - value; }

void slUMirrorArea(tagArea* area, double axis)
{
    mirrorEach(area, [axis](tagfposuv* p) { mirrorPoint(p, true, axis); });
}

void slVMirrorArea(tagArea* area, double axis)
{
    mirrorEach(area, [axis](tagfposuv* p) { mirrorPoint(p, false, axis); });
}

// Reflects across the 45 degree line v = u + 2d. With d = 1 the point (1, 0) becomes (-2, 3).
tagfposuv slUV45Mirror(tagfposuv p, double d) { return {p.v - 2 * d, p.u + 2 * d}; }

void slUV45MirrorArea(tagArea* area, tagfposuv through)
{
    // k is the height of the 45 degree line v = u + k through the given point, which therefore
    // maps to itself.
    const double k = through.v - through.u;
    // Both new values are computed before the assignment, so the swap needs no temporary.
    mirrorEach(area, [k](tagfposuv* p) { *p = {p->v - k, p->u + k}; });
}

void slDrawArea(const tagArea* area, bool names)
{
    if (!area)
        return;
    GLfloat width = 1;
    glGetFloatv(GL_LINE_WIDTH, &width);
    glLineWidth(3);
    glColor3ub(255, 165, 0);
    GLuint number = 0;
    // The number advances for primitives without a polyline too, so a name equals the position in
    // the chain.
    for (const tagPrimList* p = area->first; p; p = p->next, ++number) {
        // GL accepts glLoadName only outside glBegin and glEnd, and in selection mode the caller
        // must already have pushed a name to replace.
        if (names)
            glLoadName(number);
        if (!p->polyline)
            continue;
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i < p->polylineCount; ++i)
            glVertex3d(p->polyline[i].x, p->polyline[i].y, p->polyline[i].z);
        glEnd();
    }
    glLineWidth(width);
}

// Answers 1 for a match, unlike strcmp. Each axis is tested on its own, so the tolerance is a
// square, not a circle.
long slPositionCompare(tagfposuv p, tagfposuv q)
{
    return std::fabs(p.u - q.u) <= 0.001 && std::fabs(p.v - q.v) <= 0.001 ? 1 : 0;
}

tagfposuv slGetCenterPos(tagfposuv p, tagfposuv q)
{
    return {std::fmin(p.u, q.u) + std::fabs(p.u - q.u) / 2, p.v};
}

int slOpenLMap(double a, double b, double c, double d, int e, int f)
{
    // Kept for callers that record a lathe map; nothing reads it back.
    thread_local struct {
        double a, b, c, d;
        int e, f;
    } lathe;
    lathe = {a, b, c, d, e, f};
    return 0;
}
