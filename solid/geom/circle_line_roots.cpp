// Circle and line crossings by substituting the line into the circle's equation along
// the line's dominant axis, which keeps the quadratic well conditioned.
#include "geom/circle_line_roots.h"

#include <cmath>

namespace {

// Within this of zero the discriminant is a double root: both roots are the tangent point.
constexpr double kDoubleRoot = 1e-8;

double rootOffset(double disc) { return std::fabs(disc) < kDoubleRoot ? 0 : std::sqrt(std::fmax(disc, 0.0)); }

} // namespace

CircleLineRoots circleLineRoots(double cx, double cy, double r, double a, double b, double c)
{
    CircleLineRoots roots{};
    if (std::fabs(b) <= 1e-8) {
        const double x0 = -c / a;
        roots.vertical = true;
        roots.disc = r * r - (x0 - cx) * (x0 - cx);
        const double s = rootOffset(roots.disc);
        roots.x[0] = roots.x[1] = x0;
        roots.y[0] = cy + s;
        roots.y[1] = cy - s;
        return roots;
    }
    const bool alongX = std::fabs(b) >= std::fabs(a);
    double f, g, e, k;
    if (alongX) { // y = f x + g
        f = -a / b;
        g = -c / b;
        e = 2 * f * g - 2 * cx - 2 * cy * f;
        k = g * g + cx * cx - 2 * g * cy + cy * cy - r * r;
    } else { // x = g y + f
        f = -c / a;
        g = -b / a;
        e = 2 * g * f - 2 * cx * g - 2 * cy;
        k = f * f - 2 * cx * f + cx * cx + cy * cy - r * r;
    }
    const double q = alongX ? f * f + 1 : g * g + 1;
    roots.disc = e * e - 4 * q * k;
    const double s = rootOffset(roots.disc);
    for (int i = 0; i < 2; ++i) {
        const double t = (-e + (i == 0 ? s : -s)) / (2 * q);
        roots.x[i] = alongX ? t : g * t + f;
        roots.y[i] = alongX ? f * t + g : t;
    }
    return roots;
}
