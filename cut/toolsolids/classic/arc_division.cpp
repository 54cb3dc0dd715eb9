// Arc construction and division of profile arcs; the division switch lives here.
#include "arc_division.h"

#include <atomic>
#include <cmath>

#include "txl_toolshape.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
std::atomic<long> g_divideByDegrees{0};

} // namespace

void txlSetDivideToolHolderArc(long mode)
{
    g_divideByDegrees = mode == 1 ? 1 : 0;
}

namespace txl {

ProfileArc BuildProfileArc(double x1, double z1, double x2, double z2, double radius)
{
    const double r = std::fabs(radius);
    const double dx = x2 - x1, dz = z2 - z1;
    const double chord = std::hypot(dx, dz);
    double half = chord / 2.0;
    if (std::fabs(half - r) < 1e-6)
        half = r;
    const double offset = std::sqrt(std::fmax(r * r - half * half, 0.0));
    const double side = radius >= 0.0 ? 1.0 : -1.0;
    const double ux = chord > 0.0 ? dx / chord : 0.0, uz = chord > 0.0 ? dz / chord : 0.0;
    ProfileArc arc{};
    arc.cx = (x1 + x2) / 2.0 - side * uz * offset;
    arc.cz = (z1 + z2) / 2.0 + side * ux * offset;
    const double fromX = radius >= 0.0 ? x1 : x2, fromZ = radius >= 0.0 ? z1 : z2;
    const double toX = radius >= 0.0 ? x2 : x1, toZ = radius >= 0.0 ? z2 : z1;
    arc.radius = std::hypot(fromX - arc.cx, fromZ - arc.cz);
    arc.start = std::atan2(fromZ - arc.cz, fromX - arc.cx);
    if (std::fabs(arc.start + kPi) < 1e-8)
        arc.start = kPi;
    double end = std::atan2(toZ - arc.cz, toX - arc.cx);
    double sweep = end - arc.start;
    while (sweep < 0.0)
        sweep += 2.0 * kPi;
    while (sweep > 2.0 * kPi)
        sweep -= 2.0 * kPi;
    arc.sweep = sweep;
    return arc;
}

double ArcSweep(double x1, double z1, double x2, double z2, double radius)
{
    return BuildProfileArc(x1, z1, x2, z2, radius).sweep;
}

int ArcDivisionSteps(double sweep)
{
    const double step = g_divideByDegrees ? 10.0 * kPi / 180.0 : 2.0 * std::acos(0.9);
    const int n = static_cast<int>(std::fabs(sweep) / step + 0.5);
    return n < 5 ? 5 : n;
}

} // namespace txl
