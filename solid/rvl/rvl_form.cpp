// Whole-solid setters, the sub-grid, the section plane and the choice of the
// first element.
#include <cmath>
#include <cstdlib>

#include "rvl/rvl_internal.h"

namespace {

// One switch for the whole process, not one per solid; slCheckMinMaxOnOff4Subt sets it.
bool g_subtractionBoxTest = true;

// Returns how many elements were visited, so the setters built on it report a count, not a status;
// a null solid or an empty chain gives 0.
template <typename Apply>
long ForEachForm(tagRvls* solid, Apply apply)
{
    long n = 0;
    for (tagRvlForms* f = solid ? solid->forms : nullptr; f; f = f->next, ++n)
        apply(*f);
    return n;
}

// Works in the (z, x) plane and ignores y. With start z 0, end z 10, both at x 5, and p at z 12, x
// 8, t is 1.2, clamped to 1, so the result is 4 + 9 = 13.
double SegmentDistance2(const txpos& p, const tagRvlForms& f)
{
    const double dz = f.end.z - f.start.z;
    const double dx = f.end.x - f.start.x;
    const double length2 = dz * dz + dx * dx;
    double t = 0;
    // A zero-length element keeps t at 0, which measures to its start and avoids dividing by zero.
    if (length2 > 0)
        t = std::fmax(0.0, std::fmin(1.0, ((p.z - f.start.z) * dz + (p.x - f.start.x) * dx) / length2));
    const txpos foot{f.start.x + t * dx, 0, f.start.z + t * dz};
    return rvl::Dist2(p, foot);
}

// Where the element, as a segment, meets the line through p of constant z
// (radial) or constant x (axial); false when it does not.
bool CrossAt(const tagRvlForms& f, const txpos& p, bool radial, txpos* at)
{
    const double a0 = radial ? f.start.z : f.start.x;
    const double a1 = radial ? f.end.z : f.end.x;
    const double level = radial ? p.z : p.x;
    // An element parallel to the line is rejected even when it lies on it, which also keeps the
    // division below from being by zero. Both ends count as meeting.
    if (a0 == a1 || level < std::fmin(a0, a1) || level > std::fmax(a0, a1))
        return false;
    const double t = (level - a0) / (a1 - a0);
    *at = txpos{f.start.x + t * (f.end.x - f.start.x), 0, f.start.z + t * (f.end.z - f.start.z)};
    // The level is stored back exactly, so rounding in the interpolation cannot move the point off
    // the line.
    if (radial)
        at->z = level;
    else
        at->x = level;
    return true;
}

tagRvlForms* FindNearest(tagRvls* solid, const txpos& p)
{
    tagRvlForms* best = nullptr;
    double bestDistance = rvl::Dist2(p, solid->forms->start);
    for (tagRvlForms* f = solid->forms; f; f = f->next) {
        const double d = SegmentDistance2(p, *f);
        // The first element is taken unconditionally, since its distance may equal the initial
        // value; later ties keep the earlier element.
        if (!best || d < bestDistance) {
            best = f;
            bestDistance = d < bestDistance ? d : bestDistance;
        }
    }
    return best;
}

tagRvlForms* FindOnLine(tagRvls* solid, int32_t mode, txpos* p)
{
    const bool radial = mode & (kRvlBeginRadialMinX | kRvlBeginRadialMaxX);
    tagRvlForms* best = nullptr;
    txpos bestAt{};
    for (tagRvlForms* f = solid->forms; f; f = f->next) {
        txpos at;
        if (!CrossAt(*f, *p, radial, &at))
            continue;
        // Strict comparisons keep the earlier element when two cross at the same place, as
        // neighbours do at a shared corner.
        const bool better = !best || ((mode & kRvlBeginRadialMinX) && at.x < bestAt.x) ||
                            ((mode & kRvlBeginRadialMaxX) && at.x > bestAt.x) ||
                            ((mode & kRvlBeginAxialMinZ) && at.z < bestAt.z) ||
                            ((mode & kRvlBeginAxialMaxZ) && at.z > bestAt.z);
        if (better) {
            best = f;
            bestAt = at;
        }
    }
    // The caller's point moves onto the crossing, so a following split cuts there; without a
    // crossing it stays as it was.
    if (best)
        *p = txpos{bestAt.x, p->y, bestAt.z};
    return best;
}

// Splits the element at p: the copy after it starts there and is returned; null
// for no record.
tagRvlForms* SplitAt(tagRvlForms* f, const txpos& p)
{
    tagRvlForms* copy = slGetRvlFormHeap();
    if (!copy)
        return nullptr;
    *copy = *f;
    // The whole record was copied first, so the copy already holds the link to the rest of the
    // chain.
    f->end = p;
    copy->start = p;
    f->next = copy;
    return copy;
}

// Keeps the cyclic order: A, B, C, D with C chosen becomes C, D, A, B. The chosen element must
// belong to this chain, because the walk stops only at it.
void RotateToFirst(tagRvls* solid, tagRvlForms* chosen)
{
    if (chosen == solid->forms)
        return;
    tagRvlForms* before = solid->forms;
    while (before->next != chosen)
        before = before->next;
    // Joining must precede cutting: after the cut, Last would stop at before and close the front
    // part on itself.
    rvl::Last(solid->forms)->next = solid->forms;
    before->next = nullptr;
    solid->forms = chosen;
}

} // namespace

bool rvl::SubtractionBoxTestOn()
{
    return g_subtractionBoxTest;
}

SL_API long slSetRvlState(tagRvls* solid, uint16_t state)
{
    return ForEachForm(solid, [state](tagRvlForms& f) { f.state = state; });
}

SL_API long slSetRvlAttr(tagRvls* solid, int32_t attr)
{
    return ForEachForm(solid, [attr](tagRvlForms& f) { f.attr = attr; });
}

SL_API long slSetRvlAux(tagRvls* solid, void* pointer)
{
    return ForEachForm(solid, [pointer](tagRvlForms& f) { f.auxPtr = pointer; });
}

SL_API double slGetSubGrid(const tagRvls* solid)
{
    return solid->subGrid;
}

SL_API void slSetSubGrid(tagRvls* solid, double grid)
{
    // The sign is dropped, so -0.5 is stored as 0.5; slSetRvlBegin uses the value as a length
    // scale.
    solid->subGrid = std::fabs(grid);
}

SL_API void slResetSubGrid(tagRvls* solid)
{
    solid->subGrid = kRvlDefaultSubGrid;
}

SL_API long slCheckMinMaxOnOff4Subt(long on)
{
    g_subtractionBoxTest = on != 0;
    return 0;
}

SL_API void slSetRvlSection(tagRvls* solid, int32_t axis, const txpos& point, int32_t side, int32_t color)
{
    if (!solid)
        return;
    if (!solid->section) {
        solid->section = static_cast<tagRvlSection*>(std::calloc(1, sizeof(tagRvlSection)));
        if (!solid->section)
            return;
    }
    // The extents come from start points at the time of the call, so later profile changes do not
    // move the corners.
    double radius = 0, zmin = 0, zmax = 0;
    for (const tagRvlForms* f = solid->forms; f; f = f->next) {
        const bool first = f == solid->forms;
        radius = first ? f->start.x : std::fmax(radius, f->start.x);
        zmin = first ? f->start.z : std::fmin(zmin, f->start.z);
        zmax = first ? f->start.z : std::fmax(zmax, f->start.z);
    }
    // Twice the largest start radius makes the rectangle reach past the profile on both sides of
    // the axis.
    const double e = 2 * radius;
    const double s = side ? 1.0 : -1.0;
    tagRvlSection& sec = *solid->section;
    sec.color = color;
    sec.a = sec.b = sec.c = 0;
    if (axis == kRvlSectionX) {
        sec.a = s;
        // Makes a*x + b*y + c*z + d zero at the point. For x = 3, a nonzero side gives a = 1, d =
        // -3; side 0 negates both.
        sec.d = -s * point.x;
        sec.corners[0] = {point.x, -e, zmin};
        sec.corners[1] = {point.x, -e, zmax};
        sec.corners[2] = {point.x, e, zmax};
        sec.corners[3] = {point.x, e, zmin};
    } else if (axis == kRvlSectionY) {
        sec.b = s;
        sec.d = -s * point.y;
        sec.corners[0] = {-e, point.y, zmin};
        sec.corners[1] = {-e, point.y, zmax};
        sec.corners[2] = {e, point.y, zmax};
        sec.corners[3] = {e, point.y, zmin};
    } else {
        sec.c = s;
        sec.d = -s * point.z;
        sec.corners[0] = {-e, -e, point.z};
        sec.corners[1] = {-e, e, point.z};
        sec.corners[2] = {e, e, point.z};
        sec.corners[3] = {e, -e, point.z};
    }
}

SL_API void slClearRvlSection(tagRvls* solid)
{
    if (!solid)
        return;
    std::free(solid->section);
    // A cleared pointer lets the next slSetRvlSection allocate afresh.
    solid->section = nullptr;
}

// Selects an element, optionally steps to its successor, optionally splits it, then rotates the
// chain. The point is a by-value copy, so the caller never sees it moved.
SL_API long slSetRvlBegin(tagRvls* solid, int32_t mode, txpos point, tagRvlForms* element)
{
    if (!solid || !solid->forms)
        return kRvlErrNoElement;
    tagRvlForms* chosen = nullptr;
    // When several selection bits are set, the given element wins over nearest, and nearest over
    // the line searches.
    if (mode & kRvlBeginGiven)
        chosen = element;
    else if (mode & kRvlBeginNearest)
        chosen = FindNearest(solid, point);
    else if (mode & (kRvlBeginRadialMinX | kRvlBeginRadialMaxX | kRvlBeginAxialMinZ | kRvlBeginAxialMaxZ))
        chosen = FindOnLine(solid, mode, &point);
    if (!chosen)
        return kRvlErrNoElement;
    if (mode & kRvlBeginAfter)
        chosen = chosen->next ? chosen->next : solid->forms;
    if (mode & kRvlBeginSplit) {
        const double length = std::sqrt(rvl::Dist2(chosen->start, chosen->end));
        // With a sub-grid of 0.01 only elements longer than 0.2 are split; a shorter one is used
        // whole and the call still succeeds. After a split the second part becomes first and the
        // front part ends up last.
        if (length > 20 * solid->subGrid) {
            chosen = SplitAt(chosen, point);
            if (!chosen)
                return kSlErrNoMemory;
        }
    }
    RotateToFirst(solid, chosen);
    return kSlOk;
}
