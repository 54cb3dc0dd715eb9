// Axis-aligned boxes in 3D and 2D: overlap, containment, common box, stretching, moving
// and turning, and the rectangle outline drawn through GL.
#include "sl_box.h"
#include "sl_color.h"
#include "sl_geom_status.h"
#include "sl_matrix.h"
#include "support/gl_modes.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>

namespace {

// Treats a box as independent intervals, one for each axis, and builds the tests and changes from
// a few interval helpers. Two boxes overlap when no axis separates them, and the common box is
// then found axis by axis. Limits count as part of the box, so boxes that merely touch do overlap.
// The helpers expect each minimum to be no greater than its maximum.
bool rangesApart(double amin, double amax, double bmin, double bmax)
{
    return amin > bmax || bmin > amax;
}

// The overlap of two intervals: the middle two of the four sorted end values.
void commonRange(double amin, double amax, double bmin, double bmax, double* lo, double* hi)
{
    // Valid only for intervals that meet: 0..5 and 3..8 sort to 0, 3, 5, 8 and give 3..5. For
    // separate intervals the middle two values would span the gap, so callers test for overlap
    // first.
    double v[4] = {amin, amax, bmin, bmax};
    std::sort(v, v + 4);
    *lo = v[1];
    *hi = v[2];
}

void stretchRange(double* lo, double* hi, double d)
{
    if (d >= 0)
        *hi += d;
    else
        *lo += d;
}

bool inRange(double v, double lo, double hi) { return v >= lo && v <= hi; }

} // namespace

int slIsCross3DMinMaxD(const tagMinMax3* a, const tagMinMax3* b)
{
    return !(rangesApart(a->minx, a->maxx, b->minx, b->maxx) || rangesApart(a->miny, a->maxy, b->miny, b->maxy) ||
             rangesApart(a->minz, a->maxz, b->minz, b->maxz));
}

int slIsIn3DMinMaxD(txpos p, const tagMinMax3* box)
{
    return inRange(p.x, box->minx, box->maxx) && inRange(p.y, box->miny, box->maxy) &&
           inRange(p.z, box->minz, box->maxz);
}

// Without an overlap out is left untouched. It may be the same box as a or b, because each axis is
// passed by value before its result is written.
int slGetCross3DMinMaxD(tagMinMax3* out, const tagMinMax3* a, const tagMinMax3* b)
{
    if (!slIsCross3DMinMaxD(a, b))
        return 0;
    commonRange(a->minx, a->maxx, b->minx, b->maxx, &out->minx, &out->maxx);
    commonRange(a->miny, a->maxy, b->miny, b->maxy, &out->miny, &out->maxy);
    commonRange(a->minz, a->maxz, b->minz, b->maxz, &out->minz, &out->maxz);
    return 1;
}

void slStretch3DMinMaxD(tagMinMax3* box, txpos v)
{
    stretchRange(&box->minx, &box->maxx, v.x);
    stretchRange(&box->miny, &box->maxy, v.y);
    stretchRange(&box->minz, &box->maxz, v.z);
}

void slTranslate3DMinMaxD(tagMinMax3* box, txpos v)
{
    box->minx += v.x;
    box->maxx += v.x;
    box->miny += v.y;
    box->maxy += v.y;
    box->minz += v.z;
    box->maxz += v.z;
}

// The result is the axis-aligned box around the turned corners, so it can be larger than the
// original, and turning it back does not restore the old limits.
void slRotate3DMinMaxD(tagMinMax3* box, const tagSLm4x4s* m)
{
    fpos3x2 r;
    slInitMinMaxPointExt2(&r);
    // Each bit of the counter picks the minimum or maximum on one axis; corner 5 is maxx, miny,
    // maxz. All eight are needed: a unit square at the origin turned by 45 degrees about z reaches
    // from -0.71 to 0.71 in x, yet its min and max corners both land on x = 0.
    for (int corner = 0; corner < 8; ++corner) {
        const txpos c{(corner & 1) ? box->maxx : box->minx, (corner & 2) ? box->maxy : box->miny,
                      (corner & 4) ? box->maxz : box->minz};
        slCompMinMaxPointExt(&r, slMultiM4x4(c, m));
    }
    *box = {r.min.x, r.min.y, r.min.z, r.max.x, r.max.y, r.max.z};
}

int slIsIn2DMinMaxD(double x, double y, const tagMinMax2* box)
{
    return inRange(x, box->minx, box->maxx) && inRange(y, box->miny, box->maxy);
}

long slIsCross2DMinMaxD(const tagMinMax2* a, const tagMinMax2* b)
{
    return !(rangesApart(a->minx, a->maxx, b->minx, b->maxx) || rangesApart(a->miny, a->maxy, b->miny, b->maxy));
}

SL2dminmaxDbl* slCreate2DMinMaxDbl()
{
    return static_cast<SL2dminmaxDbl*>(std::calloc(1, sizeof(SL2dminmaxDbl)));
}

SL2dminmaxDbl* slDestroy2DMinMaxDbl(SL2dminmaxDbl* box)
{
    std::free(box);
    return nullptr;
}

int slIsIn2DMinMaxDbl(double x, double y, const SL2dminmaxDbl* box)
{
    return inRange(x, box->minx, box->maxx) && inRange(y, box->miny, box->maxy);
}

// The result has three outcomes, 1, 0 or an error code for a null box, so it should not be read as
// a plain truth value unless both pointers are known.
int slIsCross2DMinMaxDbl(const SL2dminmaxDbl* a, const SL2dminmaxDbl* b)
{
    if (!a || !b)
        return kSlErrGeneral;
    return !(rangesApart(a->minx, a->maxx, b->minx, b->maxx) || rangesApart(a->miny, a->maxy, b->miny, b->maxy));
}

int slStretch2DMinMaxDbl(SL2dminmaxDbl* box, double dx, double dy)
{
    if (!box)
        return kSlErrGeneral;
    stretchRange(&box->minx, &box->maxx, dx);
    stretchRange(&box->miny, &box->maxy, dy);
    return 0;
}

int slGetCross2DMinMaxDbl(SL2dminmaxDbl* out, const SL2dminmaxDbl* a, const SL2dminmaxDbl* b)
{
    // Nulls are ruled out here because the overlap test below reports them with an error code,
    // which its negation would not catch.
    if (!out || !a || !b)
        return kSlErrGeneral;
    if (!slIsCross2DMinMaxDbl(a, b))
        return 0;
    commonRange(a->minx, a->maxx, b->minx, b->maxx, &out->minx, &out->maxx);
    commonRange(a->miny, a->maxy, b->miny, b->maxy, &out->miny, &out->maxy);
    return 1;
}

int slShow2DMinMaxDbl(const SL2dminmaxDbl* box, int colour)
{
    if (!box)
        return kSlErrGeneral;
    useFlatLineDrawing();
    slSetColor(colour);
    // A closed outline: all four sides of the rectangle.
    glBegin(GL_LINE_LOOP);
    glVertex2d(box->minx, box->miny);
    glVertex2d(box->maxx, box->miny);
    glVertex2d(box->maxx, box->maxy);
    glVertex2d(box->minx, box->maxy);
    glEnd();
    return 0;
}
