// Removal of collinear inner bars, as loading a stock file thins its boards.
#include "tilestock/collinear_bars.h"

#include <cstring>

namespace {

bool sameNormal(const int8_t* a, const int8_t* b) { return std::memcmp(a, b, 3) == 0; }

// An inner bar of a chain whose faces above and below are one flat face with its neighbours'.
bool redundant(const BassBar& previous, const BassBar& bar, const BassBar& next)
{
    if ((bar.Aux & kBarClassMask) != kBarClassMask || bar.CL != bar.CU || !sameNormal(bar.U, bar.L))
        return false;
    // The face below the bar is the one above the previous bar, and the other way round.
    if (!sameNormal(bar.L, previous.U) || !sameNormal(bar.U, next.L))
        return false;
    const int64_t p0 = previous.Position(), z0 = previous.Z();
    const int64_t p1 = bar.Position(), z1 = bar.Z();
    const int64_t p2 = next.Position(), z2 = next.Z();
    return (p1 - p0) * (z2 - z1) - (z1 - z0) * (p2 - p1) == 0;
}

} // namespace

long BassRemoveCollinearBars(BassBarVector& bars)
{
    long removed = 0;
    // `kept` is the last bar that stays; each candidate is judged against it and the next bar.
    uint32_t kept = 0;
    for (uint32_t i = 1; i + 1 < bars.size();) {
        if (redundant(bars[kept], bars[i], bars[i + 1])) {
            bars.erase(i, i + 1);
            ++removed;
            continue;
        }
        kept = i++;
    }
    return removed;
}
