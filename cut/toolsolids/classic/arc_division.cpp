// Arc construction and division of profile arcs; the division switch lives here.
#include "toolsolids/classic/arc_division.h"

#include <atomic>
#include <cmath>

#include "sl_angle.h"
#include "sl_g2.h"
#include "txl_toolshape.h"

namespace {

// Builds profile arcs and counts their division steps. ArcDivisionSteps reads this process-wide
// switch at each call, so set it before a build and leave it alone until the build ends, or its
// arcs are divided by different rules.
std::atomic<long> g_divideByDegrees{0};

} // namespace

void txlSetDivideToolHolderArc(long mode)
{
    g_divideByDegrees = mode == 1 ? 1 : 0;
}

namespace txl {

ProfileArc BuildProfileArc(double x1, double z1, double x2, double z2, double radius)
{
    SLg2arc arc{};
    slG2BuildArc2Vrtx1Radius(&arc, x1, z1, x2, z2, radius);
    return ProfileArc{arc.cir.cx, arc.cir.cy, arc.cir.r, arc.start, arc.span};
}

double ArcSweep(double x1, double z1, double x2, double z2, double radius)
{
    return BuildProfileArc(x1, z1, x2, z2, radius).sweep;
}

int ArcDivisionSteps(double sweep)
{
    return ArcSteps(sweep, g_divideByDegrees != 0);
}

int ArcSteps(double sweep, bool byDegrees)
{
    const double step = byDegrees ? 10.0 * kPi / 180.0 : 2.0 * std::acos(0.9);
    // Rounds to the nearest count: a 90-degree sweep gives 9 steps by degrees, but 2 by sagitta,
    // raised to 5.
    const int n = static_cast<int>(std::fabs(sweep) / step + 0.5);
    return n < 5 ? 5 : n;
}

} // namespace txl
