// Angles between directions in degrees, through the geometry library's cosine, as the pick
// results show them.
#include "core/vector_angles.h"

#include <algorithm>
#include <cmath>

#include "sl_gf3.h"
#include "tx_math.h"

namespace {


} // namespace

// Gets an angle from the library's cosine, and applies that to a direction and the three axes. A
// cosine that is not finite gives 0, and clamping keeps rounding just past 1 from making acos
// fail. Results within 0.0001 of 180 become exactly 180.
double vecAngleDeg(const double u[3], const double v[3])
{
    const double c = gF3_cosangle_vec1vec2(u[0], u[1], u[2], v[0], v[1], v[2]);
    if (!std::isfinite(c))
        return 0.0;
    const double r = std::acos(std::clamp(c, -1.0, 1.0)) / kDegToRad;
    return std::fabs(r - 180.0) < 0.0001 ? 180.0 : r;
}

void vecAnglesToAxes(PatchAxes* record)
{
    const double d[3] = {record->direction.x, record->direction.y, record->direction.z};
    static constexpr double z[3] = {0, 0, 1}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    record->angleZ = vecAngleDeg(d, z);
    record->angleX = vecAngleDeg(d, x);
    record->angleY = vecAngleDeg(d, y);
}

PatchAxes grdBuildPatchAxes(const txpos& a, const txpos& b)
{
    PatchAxes axes;
    axes.direction = {b.x - a.x, b.y - a.y, b.z - a.z};
    // Must precede vecAnglesToAxes, which reads the direction stored here.
    gF3unit_vec(&axes.direction.x, &axes.direction.y, &axes.direction.z);
    vecAnglesToAxes(&axes);
    return axes;
}
