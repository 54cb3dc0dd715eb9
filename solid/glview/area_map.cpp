// The area map: a regular grid of boxes over a box, for the model comparison's questions
// of which area holds a point and which areas a segment crosses.
#include "sl_geom_status.h"
#include "sl_view.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Splits a box into equal cells and converts between a point, a cell triple and one flat index.
// SetAreaCnt only stores counts; BuildArea turns them and the box into pitches and the area count,
// so it must run after a change of counts and before the queries. A segment query finds the cells
// of both ends and, when they differ, clips the segment against the cells of the block between
// them. Drawing uses the same conversion from index to box.
constexpr double kTiny = 1e-10;
constexpr double kBoundaryTolerance = 0.001; // of an area: a point just past a boundary stays below it

enum BoxFace : unsigned { kMinusX = 1, kPlusX = 2, kMinusY = 4, kPlusY = 8, kMinusZ = 0x10, kPlusZ = 0x20 };

double axisOf(const txpos& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

txpos along(const txpos& start, const txpos& end, double t)
{
    return {start.x + t * (end.x - start.x), start.y + t * (end.y - start.y), start.z + t * (end.z - start.z)};
}

} // namespace

CSlAreaMap::CSlAreaMap()
{
    Initialize();
}

CSlAreaMap::~CSlAreaMap() = default;

CSlAreaMap& CSlAreaMap::operator=(const CSlAreaMap& other) = default;

// Six cells per axis are preset, but with areaCount_ at 0 no index is accepted until BuildArea has
// run.
void CSlAreaMap::Initialize()
{
    minimum_ = maximum_ = {0, 0, 0};
    areaCount_ = 0;
    count_[0] = count_[1] = count_[2] = 6;
    pitch_[0] = pitch_[1] = pitch_[2] = 0;
    tolerance_ = kBoundaryTolerance;
}

// A count of 0 or less leaves its axis as it was, which also keeps the divisor in BuildArea above
// zero.
void CSlAreaMap::SetAreaCnt(long nx, long ny, long nz)
{
    const long counts[3] = {nx, ny, nz};
    for (int a = 0; a < 3; ++a)
        if (counts[a] > 0)
            count_[a] = counts[a];
}

void CSlAreaMap::BuildArea(txpos& minimum, txpos& maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    // A side from 0 to 60 with 6 cells gives a pitch of 10. A flat side gives 0, which the point
    // lookup handles apart.
    for (int a = 0; a < 3; ++a)
        pitch_[a] = (axisOf(maximum, a) - axisOf(minimum, a)) / count_[a];
    long plane = 0;
    // A grid whose area count does not fit has no areas rather than a wrapped count.
    if (__builtin_mul_overflow(count_[0], count_[1], &plane) || __builtin_mul_overflow(plane, count_[2], &areaCount_))
        areaCount_ = 0;
}

long CSlAreaMap::GetAreaCount()
{
    return areaCount_;
}

void CSlAreaMap::GetMinMax(txpos& minimum, txpos& maximum)
{
    minimum = minimum_;
    maximum = maximum_;
}

// Undoes GetIndex(ix, iy, iz), where x runs fastest. With 6 by 6 cells to a plane, index 100 gives
// iz 2, remainder 28, iy 4 and ix 4, and 4 + (4 + 2 * 6) * 6 is 100 again. When it returns 0 the
// outputs are not written.
int CSlAreaMap::GetXYZ(long index, long* ix, long* iy, long* iz)
{
    if (index < 0 || index >= areaCount_)
        return 0;
    const long plane = count_[0] * count_[1];
    *iz = index / plane;
    *iy = (index % plane) / count_[0];
    *ix = index % count_[0];
    return 1;
}

void CSlAreaMap::GetXYZ(const txpos& point, long* ix, long* iy, long* iz)
{
    long* cells[3] = {ix, iy, iz};
    for (int a = 0; a < 3; ++a) {
        const double offset = axisOf(point, a) - axisOf(minimum_, a);
        // A flat axis has no pitch to divide by: a point in its plane gets cell 0, and one off it
        // gets -2, which ends up outside the grid.
        double t = pitch_[a] != 0 ? offset / pitch_[a] : (offset == 0 ? 0 : -2);
        // NaN would pass through the clamp, and its conversion to long is undefined, so it is
        // replaced first.
        if (!std::isfinite(t))
            t = -2;
        // Far outside is outside: keep the number small enough for a long.
        t = std::clamp(t, -2.0, static_cast<double>(count_[a]) + 2);
        long i = static_cast<long>(std::floor(t));
        // With pitch 10, 20.005 gives t 2.0005 and drops to cell 1. The far face of six cells, t
        // 6, lands in the last cell, 5, while the clamp limit 8 becomes 7 and stays outside.
        if (t - std::floor(t) < tolerance_)
            i += i > 0 ? -1 : (i < 0 ? 1 : 0);
        *cells[a] = i;
    }
}

long CSlAreaMap::GetIndex(long ix, long iy, long iz)
{
    return ix + (iy + iz * count_[1]) * count_[0];
}

long CSlAreaMap::GetIndex(txpos& point)
{
    long c[3];
    GetXYZ(point, &c[0], &c[1], &c[2]);
    for (int a = 0; a < 3; ++a)
        if (c[a] < 0 || c[a] >= count_[a])
            return kSlErrGeneral;
    if (areaCount_ <= 0)
        return kSlErrGeneral;
    return GetIndex(c[0], c[1], c[2]);
}

int CSlAreaMap::GetAreaMinMax(long index, txpos* minimum, txpos* maximum)
{
    long ix, iy, iz;
    if (!GetXYZ(index, &ix, &iy, &iz))
        return kSlErrGeneral;
    *minimum = {minimum_.x + ix * pitch_[0], minimum_.y + iy * pitch_[1], minimum_.z + iz * pitch_[2]};
    *maximum = {minimum->x + pitch_[0], minimum->y + pitch_[1], minimum->z + pitch_[2]};
    return 0;
}

// Writes the segment as start + t * (end - start) and keeps the t range that lies between the
// cell's two planes on all three axes. For x from 5 to 25 and a cell from 10 to 20 that is 0.25 to
// 0.75. A hit gives 2, even for a mere touch or a segment wholly inside; a miss or a bad index
// gives 0.
int CSlAreaMap::SegmentXArea(long index, const txpos& start, const txpos& end, txpos* entry, txpos* exit)
{
    txpos lo, hi;
    if (GetAreaMinMax(index, &lo, &hi) != 0)
        return 0;
    double t0 = -DBL_MAX, t1 = DBL_MAX;
    for (int a = 0; a < 3; ++a) {
        const double s = axisOf(start, a), d = axisOf(end, a) - s, low = axisOf(lo, a), high = axisOf(hi, a);
        // Nearly parallel to these two planes, so dividing by d is useless and the start alone
        // decides.
        if (std::fabs(d) < kTiny) {
            if (s < low || s > high)
                return 0;
            continue;
        }
        const double ta = (low - s) / d, tb = (high - s) / d;
        t0 = std::max(t0, std::min(ta, tb));
        t1 = std::min(t1, std::max(ta, tb));
        if (t0 > t1)
            return 0;
    }
    // The endless line meets the cell, but before the start or beyond the end of the segment.
    if (t1 < 0 || t0 > 1)
        return 0;
    if (entry)
        *entry = t0 >= 0 ? along(start, end, t0) : start;
    if (exit)
        *exit = t1 <= 1 ? along(start, end, t1) : end;
    return 2;
}

int CSlAreaMap::GetCrossPosSegment(long index, txpos start, txpos end, txpos* entry, txpos* exit)
{
    return SegmentXArea(index, start, end, entry, exit);
}

void CSlAreaMap::GetIndexSegment(txpos start, txpos end, std::vector<long>& result)
{
    result.clear();
    if (std::fabs(start.x - end.x) < kTiny && std::fabs(start.y - end.y) < kTiny && std::fabs(start.z - end.z) < kTiny) {
        result.push_back(GetIndex(start));
        return;
    }
    long a[3], b[3];
    GetXYZ(start, &a[0], &a[1], &a[2]);
    GetXYZ(end, &b[0], &b[1], &b[2]);
    long lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        // Only cells of the grid: a cell number outside it would name another area.
        lo[k] = std::max(std::min(a[k], b[k]), 0L);
        hi[k] = std::min(std::max(a[k], b[k]), count_[k] - 1);
    }
    // Both ends in one cell need no clipping. An end cell outside the grid leaves an empty range:
    // cell 7 of 6 gives lo 7 and hi 5.
    if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) {
        if (lo[0] <= hi[0] && lo[1] <= hi[1] && lo[2] <= hi[2] && areaCount_ > 0)
            result.push_back(GetIndex(a[0], a[1], a[2]));
        return;
    }
    if (areaCount_ <= 0)
        return;
    // Ends in cells (0, 0, 0) and (2, 1, 0) cost six clip tests. The results come with z running
    // fastest, not in the order in which the segment passes them.
    for (long ix = lo[0]; ix <= hi[0]; ++ix)
        for (long iy = lo[1]; iy <= hi[1]; ++iy)
            for (long iz = lo[2]; iz <= hi[2]; ++iz) {
                const long index = GetIndex(ix, iy, iz);
                if (SegmentXArea(index, start, end, nullptr, nullptr) == 2)
                    result.push_back(index);
            }
}

// The corners of each face run counter-clockwise seen from outside, in step with its normal;
// back-face culling depends on that order.
void CSlAreaMap::DrawBox(const txpos& lo, const txpos& hi, unsigned faces)
{
    glBegin(GL_QUADS);
    if (faces & kPlusX) {
        glNormal3f(1, 0, 0);
        glVertex3d(hi.x, lo.y, lo.z), glVertex3d(hi.x, hi.y, lo.z), glVertex3d(hi.x, hi.y, hi.z), glVertex3d(hi.x, lo.y, hi.z);
    }
    if (faces & kMinusX) {
        glNormal3f(-1, 0, 0);
        glVertex3d(lo.x, lo.y, lo.z), glVertex3d(lo.x, lo.y, hi.z), glVertex3d(lo.x, hi.y, hi.z), glVertex3d(lo.x, hi.y, lo.z);
    }
    if (faces & kPlusY) {
        glNormal3f(0, 1, 0);
        glVertex3d(lo.x, hi.y, lo.z), glVertex3d(lo.x, hi.y, hi.z), glVertex3d(hi.x, hi.y, hi.z), glVertex3d(hi.x, hi.y, lo.z);
    }
    if (faces & kMinusY) {
        glNormal3f(0, -1, 0);
        glVertex3d(lo.x, lo.y, lo.z), glVertex3d(hi.x, lo.y, lo.z), glVertex3d(hi.x, lo.y, hi.z), glVertex3d(lo.x, lo.y, hi.z);
    }
    if (faces & kPlusZ) {
        glNormal3f(0, 0, 1);
        glVertex3d(lo.x, lo.y, hi.z), glVertex3d(hi.x, lo.y, hi.z), glVertex3d(hi.x, hi.y, hi.z), glVertex3d(lo.x, hi.y, hi.z);
    }
    if (faces & kMinusZ) {
        glNormal3f(0, 0, -1);
        glVertex3d(lo.x, lo.y, lo.z), glVertex3d(lo.x, hi.y, lo.z), glVertex3d(hi.x, hi.y, lo.z), glVertex3d(hi.x, lo.y, lo.z);
    }
    glEnd();
}

void CSlAreaMap::Draw(long index)
{
    // A negative index draws all areas. With no areas last is -1 and nothing is drawn.
    const long first = index < 0 ? 0 : index, last = index < 0 ? areaCount_ - 1 : index;
    for (long i = first; i <= last; ++i) {
        txpos lo, hi;
        if (GetAreaMinMax(i, &lo, &hi) == 0)
            DrawBox(lo, hi, kMinusX | kPlusX | kMinusY | kPlusY | kMinusZ | kPlusZ);
    }
}

void CSlAreaMap::DrawContours()
{
    for (long i = 0; i < areaCount_; ++i) {
        long c[3];
        GetXYZ(i, &c[0], &c[1], &c[2]);
        const unsigned minus[3] = {kMinusX, kMinusY, kMinusZ}, plus[3] = {kPlusX, kPlusY, kPlusZ};
        // Inner cells keep 0 and are skipped. In a grid of 6 cells per axis, cell (0, 5, 3) gets
        // kMinusX and kPlusY, which is 9.
        unsigned faces = 0;
        for (int a = 0; a < 3; ++a) {
            if (c[a] == 0)
                faces |= minus[a];
            else if (c[a] == count_[a] - 1)
                faces |= plus[a];
        }
        txpos lo, hi;
        if (faces && GetAreaMinMax(i, &lo, &hi) == 0)
            DrawBox(lo, hi, faces);
    }
}

void slDebugShowBassGrid2D(bool /*on*/) {}
