// Placement and orientation of a profile: normals, reversal, mirrors, rotation,
// translation, and the drawing settings kept with the solid (step angle,
// colour).
#include <cmath>
#include <utility>

#include "rvl/rvl_internal.h"
#include "tx_math.h"

namespace {

// Scales to length 1. A vector shorter than 1e-10 comes back unchanged, so an element without
// length causes no division by zero.
txpos Unit(txpos v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length >= 1e-10)
        v = txpos{v.x / length, v.y / length, v.z / length};
    return v;
}

txpos Negated(txpos v)
{
    return txpos{-v.x, -v.y, -v.z};
}

// Walking an arc backwards or mirroring it swaps its sense of turn. Other kinds pass through
// unchanged.
int32_t OtherArcKind(int32_t kind)
{
    if (kind == kRvlArcCw)
        return kRvlArcCcw;
    return kind == kRvlArcCcw ? kRvlArcCw : kind;
}

// The point is multiplied as a row vector, with the translation in m[12] to m[14]. The fourth
// column is not used.
txpos TransformPoint(const txpos& p, const double* m)
{
    return txpos{p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                 p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

void Mirror(tagRvls* solid, bool negateZ)
{
    // Mirroring flips the sense of the outline, so it is reversed first to keep its original
    // sense. If the reversal fails, nothing has been mirrored.
    if (!solid || slReverseRvl(solid, kRvlSideOut) != kSlOk)
        return;
    for (tagRvlForms* f = solid->forms; f; f = f->next) {
        double* coords[3] = {negateZ ? &f->start.z : &f->start.x, negateZ ? &f->end.z : &f->end.x,
                             negateZ ? &f->center.z : &f->center.x};
        *coords[0] = -*coords[0];
        *coords[1] = -*coords[1];
        if (f->kind == kRvlArcCw || f->kind == kRvlArcCcw) {
            *coords[2] = -*coords[2];
            // The reversal already swapped the arc kind once. This second swap brings it back, so
            // a clockwise arc is still clockwise afterwards.
            f->kind = OtherArcKind(f->kind);
        }
        slRefineNrm(f, kRvlSideOut);
    }
}

} // namespace

SL_API void slRefineNrm(tagRvlForms* element, int32_t side)
{
    if (!element)
        return;
    tagRvlForms& f = *element;
    if (f.kind == kRvlLine) {
        // The direction turned by a quarter: a line at x = 5 from z = 0 to z = 10 gets the normal
        // (1, 0, 0), away from the axis. Drawn from z = 10 to 0, it would point towards the axis.
        f.startNormal = Unit(txpos{f.end.z - f.start.z, 0, -(f.end.x - f.start.x)});
        f.endNormal = f.startNormal;
    } else if (f.kind == kRvlArcCw || f.kind == kRvlArcCcw) {
        // Clockwise arcs have normals pointing away from the centre, counterclockwise ones towards
        // it.
        const double s = f.kind == kRvlArcCw ? 1.0 : -1.0;
        f.startNormal = Unit(txpos{s * (f.start.x - f.center.x), 0, s * (f.start.z - f.center.z)});
        f.endNormal = Unit(txpos{s * (f.end.x - f.center.x), 0, s * (f.end.z - f.center.z)});
    } else {
        return;
    }
    if (side == kRvlSideIn) {
        f.startNormal = Negated(f.startNormal);
        f.endNormal = Negated(f.endNormal);
    }
}

// Builds a complete reversed copy before giving back the old elements, so a failed take leaves the
// solid as it was. On success, pointers to the old elements are no longer valid.
SL_API long slReverseRvl(tagRvls* solid, int32_t side)
{
    if (!solid || !solid->forms)
        return kSlErrNoMemory;
    tagRvlForms* reversed = nullptr;
    for (const tagRvlForms* f = solid->forms; f; f = f->next) {
        tagRvlForms* copy = slGetRvlFormHeap();
        if (!copy) {
            slFreeRvlForm(reversed);
            return kSlErrNoMemory;
        }
        *copy = *f;
        std::swap(copy->start, copy->end);
        copy->kind = OtherArcKind(copy->kind);
        slRefineNrm(copy, side);
        // Putting each copy in front of the last is what reverses the order: a, b, c becomes c, b,
        // a.
        copy->next = reversed;
        reversed = copy;
    }
    slFreeRvlForm(solid->forms);
    solid->forms = reversed;
    return kSlOk;
}

// The x axis is the mirror line, so the z coordinates change sign.
SL_API void slMirrorXRvl(tagRvls* solid)
{
    Mirror(solid, true);
}

SL_API void slMirrorZRvl(tagRvls* solid)
{
    Mirror(solid, false);
}

// Returns a new chain that the caller has to give back; the input isn't changed. An empty input or
// a failed copy gives null.
SL_API tagRvlForms* slRotateRvlForm(const tagRvlForms* first, double degrees)
{
    tagRvlForms* copy = slCopyRvlForm(first);
    const double a = degrees * kPi / 180.0;
    const double s = std::sin(a);
    const double c = std::cos(a);
    for (tagRvlForms* f = copy; f; f = f->next)
        for (txpos* p : {&f->start, &f->end, &f->startNormal, &f->endNormal})
            *p = slGetRvlStepPos(p, s, c);
    return copy;
}

SL_API void slRotRvlform(tagRvlForms* first, const tagSLm4x4s* matrix)
{
    if (!matrix)
        return;
    // A turn that mirrors the (z, x) half-plane, such as half a turn about Z, reverses the
    // sense in which every arc turns there.
    const double* m = matrix->m;
    // Sign of the determinant of the matrix's z and x part. Half a turn about Z has m[0] = -1 and
    // m[10] = 1, giving -1, so arcs swap. Half a turn about Y has -1 in both, giving 1, so they
    // keep their kind.
    const bool mirrors = m[10] * m[0] - m[2] * m[8] < 0;
    for (tagRvlForms* f = first; f; f = f->next) {
        for (txpos* p : {&f->start, &f->end, &f->startNormal, &f->endNormal})
            *p = TransformPoint(*p, m);
        if (f->kind == kRvlArcCw || f->kind == kRvlArcCcw) {
            f->center = TransformPoint(f->center, m);
            if (mirrors)
                f->kind = OtherArcKind(f->kind);
        }
    }
}

// Moves the profile within its plane; offset.y is ignored. Normals are directions, so a shift
// leaves them as they are.
SL_API void slTransRvlform(tagRvlForms* first, txpos offset)
{
    for (tagRvlForms* f = first; f; f = f->next) {
        for (txpos* p : {&f->start, &f->end}) {
            p->x += offset.x;
            p->z += offset.z;
        }
        if (f->kind == kRvlArcCw || f->kind == kRvlArcCcw) {
            f->center.x += offset.x;
            f->center.z += offset.z;
        }
    }
}

SL_API void slTransRvl(tagRvls* solid, txpos offset)
{
    if (solid)
        slTransRvlform(solid->forms, offset);
}

SL_API txpos slGetRvlStepPos(const txpos* point, double s, double c)
{
    // Turns a profile point about the z axis, x being its radius: at 90 degrees x = 5 becomes y =
    // 5. The point's own y is not read.
    return txpos{point->x * c, point->x * s, point->z};
}

SL_API double slSetRvlStepAngle(tagRvls* solid, double degrees)
{
    // An angle at or below zero would divide by zero or count backwards: refused.
    if (!solid || !(degrees > 0))
        return 0.0;
    const double steps = 360.0 / degrees + 0.5;
    // Rounded to whole steps: 7 degrees gives 51.9, so 51 steps, and slGetRvlStepAngle then
    // reports about 7.06, while this call returns 7. Angles above 720 still give one step, and
    // tiny ones are capped because the conversion to int32_t would otherwise overflow.
    solid->stepCount = steps >= 1 ? static_cast<int32_t>(std::fmin(steps, 2147483647.0)) : 1;
    return degrees;
}

SL_API double slGetRvlStepAngle(const tagRvls* solid)
{
    // A solid without elements reports 0 even when its step count is set.
    if (!solid->forms || solid->stepCount <= 0)
        return 0.0;
    return 360.0 / solid->stepCount;
}

SL_API long slUnitColorRvl(tagRvls* solid, int32_t color)
{
    if (!solid)
        return kSlErrGeneral;
    solid->color = color;
    for (tagRvlForms* f = solid->forms; f; f = f->next)
        f->color = static_cast<int16_t>(color);
    return kSlOk;
}
