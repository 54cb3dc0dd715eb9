// The passes of the OSP contour cycles over the contour moved by the finishing allowance:
// copies of it that approach from the start point in steps of the depth of cut (G86), the
// contour once (G87), and thread passes that follow it at growing depth (G88); and the output
// of contour elements mirrored back into the program's frame.
#include <cmath>
#include <numbers>

#include "core/modal_state.h"
#include "cycles/hole_cycles.h"
#include "cycles/lathe_cycles.h"
#include "cycles/osp_contour.h"
#include "handlers/motion_generator.h"
#include "handlers/position_transforms.h"
#include "tx_math.h"

namespace {

constexpr double kTolerance = 0.001;
// More passes than this from one block is a program error.
constexpr double kMaxPasses = 1e5;

// Every kind but the clockwise one becomes counter-clockwise here, so callers must first establish
// that the element is an arc.
int16_t arcKind(long primitive) { return primitive == kSlPrimClockwiseArc ? kLatheArcCw : kLatheArcCcw; }

// A nonzero comparison result counts as the same place, unlike a strcmp-style result.
bool near(tagfposuv a, tagfposuv b) { return slPositionCompare(a, b) != 0; }

void startAtStartPoint(const tagLatheCycle* r)
{
    ncSetPositionFromProgram(r->slots[kSlotStartX], r->slots[kSlotStartY], r->slots[kSlotStartZ]);
}

bool tooManyPasses(double travel, double step, long location)
{
    // Testing for the good case also catches a zero step: the quotient is then infinite or, with
    // zero travel, NaN, and neither passes the comparison.
    if (travel / step <= kMaxPasses)
        return false;
    cycReportBlock(kMsgCycleValue, location);
    return true;
}

} // namespace

void lcOspOutputSegment(const tagLatheCycle* r, int16_t kind, double x, double y, double z, double i, double j,
                        double k)
{
    const bool arc = kind == kLatheArcCw || kind == kLatheArcCcw;
    const int16_t turned = kind == kLatheArcCw ? kLatheArcCcw : kLatheArcCw;
    // Feed moves go out as given even when a mirror is set, so their coordinates must already be
    // in the program's frame.
    if (kind == kLatheFeed || r->mirrorFlags == 0) {
        ncOutputCycleMove(kind, x, y, z, i, j, k);
    } else if (r->mirrorFlags & kLatheMirrorV) {
        // Reflecting reverses the sense of rotation, so the arc kind is swapped along with
        // mirroring its centre.
        ncOutputCycleMove(arc ? turned : kind, 2 * r->vRef - x, y, z, 2 * r->vRef - i, j, k);
    } else if (r->mirrorFlags & kLatheMirror45) {
        // This reflects across the 45-degree line through (vRef, uRef), exchanging X and Z. With
        // vRef 50 and uRef 10, X60 Z5 becomes X45 Z20, while X50 Z10 stays put.
        const double h = (r->vRef - r->uRef) / 2;
        ncOutputCycleMove(arc ? turned : kind, z + 2 * h, y, x - 2 * h, k + 2 * h, j, i - 2 * h);
    }
}

void lcOspRapid(const tagLatheCycle* r, double x, double z) { lcOspOutputSegment(r, kLatheRapid, x, 0, z, 0, 0, 0); }

void lcOspOutputElement(const tagLatheCycle* r, const tagPrimList* e, tagfposuv to, double du, double dv)
{
    // Contour v is X and u is Z. The end comes from the caller so that an element can be cut
    // short, while its centre moves only by the shift.
    const tagfposuv end{to.u + du, to.v + dv}, centre{e->centre.u + du, e->centre.v + dv};
    if (e->kind == kSlPrimClockwiseArc || e->kind == kSlPrimCounterClockwiseArc)
        lcOspOutputSegment(r, arcKind(e->kind), end.v, 0, end.u, centre.v, 0, centre.u);
    else
        lcOspOutputSegment(r, kLatheCut, end.v, 0, end.u, 0, 0, 0);
}

txpos lcOspOutputContour(const tagLatheCycle* r, const tagArea* area, bool firstAtFeed, double du, double dv)
{
    txpos last{0, 0, 0};
    for (const tagPrimList* e = area->first; e; e = e->next) {
        if (e->flags & kOspClosingElement)
            continue;
        // Recorded before mirroring, because the caller passes it to lcOspRapid, which mirrors it
        // itself.
        last = {e->end.v + dv, 0, e->end.u + du};
        if (e->kind == kSlPrimRapid || (e->kind == kSlPrimFeed && e == area->first && !firstAtFeed))
            lcOspRapid(r, last.x, last.z);
        else if (e->kind == kSlPrimFeed || e->kind == kSlPrimClockwiseArc || e->kind == kSlPrimCounterClockwiseArc)
            lcOspOutputElement(r, e, e->end, du, dv);
    }
    return last;
}

void lcOspOutputContourRange(const tagLatheCycle* r, tagPrimList* first, tagPrimList* last, tagfposuv p, tagfposuv q)
{
    // Elements ending at p are left out; a null last runs the range to the end of the list.
    for (tagPrimList* e = first; e && e != last; e = e->next)
        if (!near(e->end, p))
            lcOspOutputElement(r, e, e->end, 0, 0);
    // The last element is cut only as far as q, and dropped if it would have no length.
    if (last && !near(last->start, q))
        lcOspOutputElement(r, last, q, 0, 0);
}

namespace {

// The copy passes: the contour shifted down by d a pass, each pass back to the start point.
void lcOspCopyPasses(const tagLatheCycle* r, const tagArea* a, bool firstAtFeed, double x0, double z0, double d)
{
    const double x1 = a->first->end.v, z1 = a->first->end.u;
    for (int n = 1;; ++n) {
        const double level = x0 - n * d;
        double du = 0, dv = 0;
        // With start X30 Z2, first point X20 Z0 and d 4, the levels are 26, 22 and 18. The first
        // copy shifts by dv 6, du 1.2, the second by 2 and 0.4; 18 lies below the contour, so the
        // third runs unshifted and ends the loop.
        if (level > x1) { // the copy's first point on the approach line at this level
            dv = level - x1;
            du = (level - x0) / (x1 - x0) * (z1 - z0) + z0 - z1;
        }
        const txpos end = lcOspOutputContour(r, a, firstAtFeed, du, dv);
        // Z returns at the X where the contour ended, and only then does X go back to the start.
        lcOspRapid(r, end.x, z0);
        lcOspRapid(r, x0, z0);
        if (x1 >= level)
            break;
    }
}

} // namespace

long lcOspCopyExec(tagLatheCycle* r)
{
    startAtStartPoint(r);
    const tagArea* a = r->allowance1;
    // The depth slot is halved before it meets the X values: 8 steps the level by 4.
    const double d = r->slots[kOspSlotDepth] / 2, x0 = r->slots[kSlotStartX], z0 = r->slots[kSlotStartZ];
    if (tooManyPasses(std::fabs(x0 - a->first->end.v), d, 209))
        return kMsgCycleValue;
    lcOspCopyPasses(r, a, lcValue(r, kOspSlotFirstMove) != 0, x0, z0, d);
    return 0;
}

long lcOspFinishExec(tagLatheCycle* r)
{
    startAtStartPoint(r);
    lcOspOutputContour(r, r->allowance1, lcValue(r, kOspSlotFirstMove) != 0, 0, 0);
    return 0;
}

long lcOspThreadExec(tagLatheCycle* r)
{
    startAtStartPoint(r);
    // Angles of 2 degrees or less, or 180 and more, are refused, which keeps the tangent finite
    // and positive for the division below.
    const double a = 90 - r->slots[kOspSlotAngle] / 2;
    if (a >= 89 || a <= 0) {
        cycReportBlock(kMsgCycleValue, 211);
        return kMsgCycleValue;
    }
    const double t = std::tan(a * kPi / 180);
    const tagArea* area = r->allowance1;
    const double d = r->slots[kOspSlotDepth] / 2, h = r->slots[kOspSlotHeight] / 2;
    const double x0 = r->slots[kSlotStartX], z0 = r->slots[kSlotStartZ];
    const double x1 = area->first->end.v, z1 = area->first->end.u, top = x1 + h;
    if (tooManyPasses(h, d, 211))
        return kMsgCycleValue;
    for (int n = 1;; ++n) {
        const double level = top - n * d;
        // Shifting Z by dx / t makes successive passes advance along a flank. For a 60-degree
        // angle, x1 20, h 4 and d 2, the first level is 22 with dz about 1.155; the second is 20,
        // unshifted and last.
        const double dx = x1 < level ? level - x1 : 0, dz = dx / t, zs = z1 + dz;
        // When X has further to go than Z, a 45-degree rapid covers the whole Z distance first,
        // leaving a pure X move to the level.
        if (std::fabs(level - x0) > std::fabs(zs - z0))
            lcOspRapid(r, x0 - (zs - z0), zs);
        lcOspRapid(r, level, zs);
        // The area's last element is not cut; the pass leaves for the start point from the end of
        // the one before.
        for (const tagPrimList* e = area->first; e && e != area->last; e = e->next)
            if (e->kind != kSlPrimRapid)
                lcOspOutputElement(r, e, e->end, dz, dx);
        lcOspRapid(r, x0, z0);
        if (x1 >= level)
            break;
    }
    return 0;
}
