// Read-only measures of a revolved solid. Every element counts as the straight
// segment from its start to its end; each is revolved about the Z axis.
#include <cmath>

#include "rvl/rvl_internal.h"
#include "sl_geom_status.h"
#include "tx_math.h"

namespace {

// The element's signed share of volume / π: ∫ x² dz over the segment, 0 when it
// is (nearly) radial.
double VolumeTerm(const tagRvlForms& f)
{
    const double x0 = f.start.x, z0 = f.start.z, x1 = f.end.x, z1 = f.end.z;
    const double dz = z1 - z0;
    if (std::fabs(dz) <= 0.0001)
        return 0;
    const double g = (x1 - x0) / dz;
    const double h = (x0 * z1 - z0 * x1) / dz;
    auto F = [g, h](double z) { return g * g * z * z * z / 3 + h * g * z * z + h * h * z; };
    const double t = std::fabs(F(z1) - F(z0));
    return dz > 0 ? t : -t;
}

double SurfaceTerm(const tagRvlForms& f)
{
    const double x0 = f.start.x, x1 = f.end.x, dz = f.end.z - f.start.z;
    if (std::fabs(dz) < 0.0001)
        return std::fabs(x0 * x0 - x1 * x1);
    return std::fabs((x0 + x1) * std::sqrt((x0 - x1) * (x0 - x1) + dz * dz));
}

// Whether the segment, widened by 0.0001, meets the axis x = 0; never for one
// parallel to it.
bool MeetsAxis(const tagRvlForms& f)
{
    const double x0 = f.start.x, x1 = f.end.x;
    if (x0 == x1)
        return false;
    const double t = x0 / (x0 - x1);
    const double z = f.start.z + t * (f.end.z - f.start.z);
    const double widen = 0.0001;
    return std::fmin(x0, x1) - widen <= 0 && 0 <= std::fmax(x0, x1) + widen &&
           z >= std::fmin(f.start.z, f.end.z) - widen && z <= std::fmax(f.start.z, f.end.z) + widen;
}

template <typename Bits>
tagRvlForms* FindNth(tagRvls* solid, long n, Bits bitsMeet)
{
    for (tagRvlForms* f = solid ? solid->forms : nullptr; f; f = f->next) {
        if (!bitsMeet(*f))
            continue;
        if (n-- == 0)
            return f;
    }
    return nullptr;
}

} // namespace

SL_API void slGetRvlMinMax(const tagRvls* solid, double* zmin, double* zmax, double* xmin, double* xmax)
{
    *zmin = *zmax = *xmin = *xmax = 0;
    for (const tagRvlForms* f = solid ? solid->forms : nullptr; f; f = f->next) {
        const bool first = f == solid->forms;
        *zmin = first ? f->start.z : std::fmin(*zmin, f->start.z);
        *zmax = first ? f->start.z : std::fmax(*zmax, f->start.z);
        *xmin = first ? f->start.x : std::fmin(*xmin, f->start.x);
        *xmax = first ? f->start.x : std::fmax(*xmax, f->start.x);
    }
}

SL_API void slGetRvlMinMaxX(const tagRvls* solid, double* xmin, double* xmax)
{
    double zmin, zmax;
    slGetRvlMinMax(solid, &zmin, &zmax, xmin, xmax);
}

SL_API long slIsRvlTorus(const tagRvls* solid)
{
    for (const tagRvlForms* f = solid->forms; f; f = f->next)
        if (MeetsAxis(*f))
            return 0;
    return 1;
}

SL_API double slLengthRvl(const tagRvls* solid)
{
    if (!solid)
        return kSlNoMeasure;
    double sum = 0;
    for (const tagRvlForms* f = solid->forms; f; f = f->next)
        sum += std::sqrt(rvl::Dist2(f->start, f->end));
    return sum;
}

// The last element counts like every other: leaving it out mismeasures any
// profile that does not close along the axis (a tube).
SL_API double slVolumeRvl(const tagRvls* solid)
{
    double sum = 0;
    for (const tagRvlForms* f = solid->forms; f; f = f->next)
        sum += VolumeTerm(*f);
    return kPi * sum;
}

SL_API double slSurfaceRvl(const tagRvls* solid)
{
    double sum = 0;
    for (const tagRvlForms* f = solid->forms; f; f = f->next)
        sum += SurfaceTerm(*f);
    return kPi * sum;
}

SL_API txpos slGravityRvl(const tagRvls* solid)
{
    double moment = 0, weight = 0;
    for (const tagRvlForms* f = solid->forms; f; f = f->next) {
        const double t = VolumeTerm(*f);
        moment += t * (f->start.z + f->end.z) / 2;
        weight += t;
    }
    return txpos{0, 0, weight != 0 ? moment / weight : 0.0};
}

SL_API tagRvlForms* slFindRvlAttr(tagRvls* solid, int32_t mask, long n)
{
    return FindNth(solid, n, [mask](const tagRvlForms& f) { return (f.attr & mask) != 0; });
}

SL_API tagRvlForms* slFindRvlState(tagRvls* solid, int16_t mask, long n)
{
    const auto bits = static_cast<uint16_t>(mask);
    return FindNth(solid, n, [bits](const tagRvlForms& f) { return (f.state & bits) != 0; });
}
