// Straight moves: an ordinary simulation executes a straight move as one step to its
// end; the step flag word marks that step as the last of the move. While the feed
// optimisation analyses a cutting move by segments the move is stepped in segments of about
// its segment distance, each closing its own share of the accounting.
#include <algorithm>
#include <cmath>

#include "motion/interpolators.h"
#include "motion/motion_sinks.h"
#include "motion/motion_state.h"
#include "motion/step_update.h"

namespace {

// The segments of a move of that length: the length over the segment distance, rounded up
// from three quarters of a segment, at least one.
int32_t segmentCount(int16_t motionType, double length)
{
    const MotionSinks& sinks = motSinks();
    const double distance = sinks.segmentDistance ? sinks.segmentDistance(motionType) : 0.0;
    if (!(distance > 0.0) || !std::isfinite(length))
        return 1;
    return static_cast<int32_t>(std::clamp(std::floor(length / distance + 0.75), 1.0, 1e6));
}

} // namespace

long motionExecLinear(int16_t motionType, int32_t pathClass, double x, double y, double z)
{
    CurrentMove& m = motCurrentMove();
    StepState& s = motStepState();
    const txpos start = m.start, end{x, y, z};
    const txpos d{end.x - start.x, end.y - start.y, end.z - start.z};
    const int32_t n = segmentCount(motionType, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    m.prevStepPoint = start;
    if (n > 1) {
        m.stepCount = n;
        m.stepIndex = 0;
    }
    for (int32_t k = 0; k < n; ++k) {
        if (k > 0)
            motSinks().segmentBoundary();
        const double t = static_cast<double>(k + 1) / n;
        const txpos p = k == n - 1 ? end : txpos{start.x + d.x * t, start.y + d.y * t, start.z + d.z * t};
        s.flagWord = k == n - 1 ? kStepFlagLast : 0;
        if (n > 1)
            s.fraction = t;
        m.stepPoint = p;
        motStepUpdate(motionType, pathClass, p.x, p.y, p.z);
        m.prevStepPoint = p;
        if (n > 1)
            ++m.stepIndex;
    }
    motAddToolCircle(motionType, end.x, end.y);
    m.prevStepPoint = start;
    m.stepPoint = end;
    return 0;
}
