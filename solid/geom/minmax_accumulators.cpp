// The three min-max accumulators that collect the box of a stream of points. Each thread
// has its own set, so worker-pool tasks never see each other's points.
#include "sl_box.h"
#include "sl_geom_status.h"

#include <cfloat>

namespace {

// Grows a box point by point and hands it back, widened by a margin in the D and Dbl families. In
// those two an init call only raises a flag, and the next point then becomes both corners. The
// Point family has no flag: its init turns the box inside out, so that the first point takes over
// both ends. Init, feed and read must run on the same thread, and a margin set on one thread does
// not reach another.
struct DAccumulator {
    double margin = 0;
    bool first = false; // clear until the first init: an unset box starts at the origin
    txpos min{0, 0, 0}, max{0, 0, 0};
};

struct DblAccumulator {
    double margin = 0;
    bool first = false;
    SL2dminmaxDbl box{0, 0, 0, 0};
};

thread_local DAccumulator dAcc;
thread_local DblAccumulator dblAcc;
thread_local fpos3x2 pointAcc{{0, 0, 0}, {0, 0, 0}};

// Later points: a value below the min replaces it, else one above the max does.
void feed(double v, double* lo, double* hi)
{
    if (v < *lo)
        *lo = v;
    else if (v > *hi)
        *hi = v;
}

// Both tests run because the first point after slInitMinMaxPointExt2 must set both ends: 5 is
// below DBL_MAX and also above -DBL_MAX, so min and max become 5. With the else of feed, max would
// stay at -DBL_MAX.
void feedBoth(double v, double* lo, double* hi)
{
    if (v < *lo)
        *lo = v;
    if (v > *hi)
        *hi = v;
}

} // namespace

// The margin survives an init, and the old corners stay readable until the next point replaces
// them.
void slInitMinMaxD() { dAcc.first = true; }
void slSetMarginMinMaxD(double margin) { dAcc.margin = margin; }
double slGetMarginMinMaxD() { return dAcc.margin; }

void slCompPoint3DMinMaxD(txpos p)
{
    if (dAcc.first) {
        dAcc.min = dAcc.max = p;
        dAcc.first = false;
        return;
    }
    feed(p.x, &dAcc.min.x, &dAcc.max.x);
    feed(p.y, &dAcc.min.y, &dAcc.max.y);
    feed(p.z, &dAcc.min.z, &dAcc.max.z);
}

void slCompPoint2DMinMaxD(double x, double y)
{
    if (dAcc.first) {
        dAcc.min.x = dAcc.max.x = x;
        dAcc.min.y = dAcc.max.y = y;
        dAcc.first = false;
        return;
    }
    feed(x, &dAcc.min.x, &dAcc.max.x);
    feed(y, &dAcc.min.y, &dAcc.max.y);
}

void slGet3DMinMaxD(tagMinMax3* out)
{
    // The margin is applied on reading only, so repeated reads do not add up: x from 1 to 4 with
    // margin 0.5 reads as 0.5 to 4.5 each time.
    const double m = dAcc.margin;
    *out = {dAcc.min.x - m, dAcc.min.y - m, dAcc.min.z - m, dAcc.max.x + m, dAcc.max.y + m, dAcc.max.z + m};
}

void slGet2DMinMaxD(tagMinMax2* out)
{
    const double m = dAcc.margin;
    *out = {dAcc.min.x - m, dAcc.min.y - m, dAcc.max.x + m, dAcc.max.y + m};
}

int slSetMarginMinMaxDbl(double margin)
{
    if (margin < 0)
        return kSlErrGeneral;
    dblAcc.margin = margin;
    return 0;
}

int slGetMarginMinMaxDbl(double* out)
{
    if (!out)
        return kSlErrGeneral;
    *out = dblAcc.margin;
    return 0;
}

int slInitMinMaxDbl()
{
    dblAcc.first = true;
    return 0;
}

int slCompPoint2DMinMaxDbl(double x, double y)
{
    SL2dminmaxDbl& b = dblAcc.box;
    if (dblAcc.first) {
        b = {x, x, y, y};
        dblAcc.first = false;
        return 0;
    }
    feed(x, &b.minx, &b.maxx);
    feed(y, &b.miny, &b.maxy);
    return 0;
}

int slGet2DMinMaxDbl(SL2dminmaxDbl* out)
{
    if (!out)
        return kSlErrGeneral;
    const double m = dblAcc.margin;
    const SL2dminmaxDbl& b = dblAcc.box;
    *out = {b.minx - m, b.maxx + m, b.miny - m, b.maxy + m};
    return 0;
}

void slInitMinMaxPoint() { slInitMinMaxPointExt2(&pointAcc); }
void slCompMinMaxPoint(txpos p) { slCompMinMaxPointExt(&pointAcc, p); }
txpos slGetMinPoint() { return pointAcc.min; }
txpos slGetMaxPoint() { return pointAcc.max; }

void slInitMinMaxPointExt2(fpos3x2* b)
{
    if (!b)
        return;
    b->min = {DBL_MAX, DBL_MAX, DBL_MAX};
    b->max = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
}

fpos3x2* slCompMinMaxPointExt(fpos3x2* b, txpos p)
{
    if (!b)
        return nullptr;
    feedBoth(p.x, &b->min.x, &b->max.x);
    feedBoth(p.y, &b->min.y, &b->max.y);
    feedBoth(p.z, &b->min.z, &b->max.z);
    return b;
}
