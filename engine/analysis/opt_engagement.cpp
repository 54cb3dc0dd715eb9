// The engagement carry of the 3-axis grid's feed optimisation.
#include "analysis/opt_engagement.h"

#include <cmath>

namespace {

constexpr double kShortMove = 1.5;  // pitches: a level move up to this long may take over
constexpr double kCarryLength = 1.44; // pitches of travel an engagement is taken over
constexpr double kSteep = 10.0;     // a move rising or falling this many times its plane length

// The move starts and ends at the same height step of the grid.
bool level(const OptGridMove& m, double heightStep)
{
    return heightStep > 0.0 ? std::lround(m.dz / heightStep) == 0 : m.dz == 0.0;
}

void takeOver(OptEngagementCarry& carry, const OptGridMove& m, double carryLength)
{
    carry.perLength = m.length > 0.0 ? m.volume / m.length : 0.0;
    carry.distance = carryLength;
}

} // namespace

double optCarryEngagement(OptEngagementCarry& carry, const OptGridMove& m, double pitch, double heightStep)
{
    const bool cuts = m.volume > kOptCutVolume;
    const double carryLength = kCarryLength * pitch;
    if (std::fabs(m.dz) > kSteep * m.xyLength) {
        carry = {};
        if (cuts)
            takeOver(carry, m, carryLength);
        return m.volume;
    }
    if (!level(m, heightStep)) {
        carry = {0.0, carryLength};
        if (cuts)
            takeOver(carry, m, carryLength);
        return m.volume;
    }
    const bool shortMove = m.xyLength <= kShortMove * pitch;
    if (cuts) {
        takeOver(carry, m, shortMove ? carryLength - m.xyLength : carryLength);
        return m.volume;
    }
    // a long level move in air leaves the engagement to the short moves after it
    if (!shortMove || !(carry.distance > 0.0))
        return m.volume;
    carry.distance -= m.xyLength;
    return carry.perLength * m.length;
}
