// Image rotation: the views turn their software images about the viewing axis with it.
#include "sl_image.h"

#include <cmath>

namespace {

// Nearest sample, halves away from zero.
long nearestIndex(double u)
{
    return static_cast<long>(u >= 0 ? u + 0.5 : u - 0.5);
}

} // namespace

int slImageRot2D(const int32_t* source, int sourceWidth, int sourceHeight, double sourceCx, double sourceCy,
                 int32_t* dest, int destWidth, int destHeight, double destCx, double destCy, double angle,
                 const int32_t* fill)
{
    if (!source || !dest || destWidth <= 0 || destHeight <= 0)
        return 0;
    const double c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < destHeight; ++i) {
        const double di = i - destCy;
        int32_t* row = dest + static_cast<long>(i) * destWidth;
        for (int j = 0; j < destWidth; ++j) {
            const double dj = j - destCx;
            const double u = dj * c - di * s + sourceCx;
            const double v = dj * s + di * c + sourceCy;
            // Compare as doubles first: a non-finite or huge position must not reach the cast.
            const bool inside = u > -0.5 && v > -0.5 && u < sourceWidth && v < sourceHeight;
            const long U = inside ? nearestIndex(u) : -1, V = inside ? nearestIndex(v) : -1;
            if (inside && U >= 0 && U < sourceWidth && V >= 0 && V < sourceHeight)
                row[j] = source[V * sourceWidth + U];
            else
                row[j] = fill ? *fill : 0;
        }
    }
    return 0;
}
