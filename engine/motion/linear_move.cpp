// Straight moves: an ordinary simulation executes a straight move as one step to its
// end; the step flag word marks that step as the last of the move. While the feed
// optimisation analyses a cutting move by segments the move is stepped in segments of about
// its segment distance, each closing its own share of the accounting. The cutting-load
// analysis steps it one spindle revolution at a time, each step accounted on its own.
#include <algorithm>
#include <cmath>

#include "core/message_list.h"
#include "core/run_state.h"

#include "motion/interpolators.h"
#include "motion/motion_sinks.h"
#include "motion/motion_state.h"
#include "motion/step_update.h"
#include "core/engine_status.h"

namespace {

constexpr long kLocationRevolutionSteps = 214;

// The revolutions of a move of that length under the cutting-load analysis, 0 when it does
// not analyse the move or it cannot be stepped so (reported; the move is stepped as usual).
int32_t revolutionCount(int16_t motionType, double length, double* step)
{
    const MotionSinks& sinks = motSinks();
    if (!sinks.revolutionSteps || !sinks.revolutionSteps(motionType, step))
        return 0;
    if (!(*step > 0.0)) {
        msgReport(kMsgNoFeedPerRevolution, 0, kLocationRevolutionSteps, 0);
        return 0;
    }
    const double n = std::ceil(length / *step);
    if (!(n < motArcSettings().bufferCapacity - 1)) {
        msgReport(kMsgTooManyRevolutions, 0, kLocationRevolutionSteps, 0);
        return 0;
    }
    auto count = static_cast<int32_t>(n);
    if (length - *step * (count - 1) < 0.001)
        --count;
    return std::max(count, 1);
}

// Steps of one revolution each (the last takes the rest), every one accounted on its own.
void stepByRevolutions(PathMotion& path, int16_t motionType, int32_t pathClass, const txpos& start,
                       const txpos& end, int32_t n, double step, double length)
{
    CurrentMove& m = motionExecState();
    StepState& s = motStepState();
    const MotionSinks& sinks = motSinks();
    const double f = step / length;
    const txpos inc{(end.x - start.x) * f, (end.y - start.y) * f, (end.z - start.z) * f};
    m.stepCount = n;
    m.stepIndex = 0;
    for (int32_t k = 0; k < n; ++k) {
        const bool last = k == n - 1;
        const txpos& p = m.prevStepPoint;
        m.stepPoint = last ? end : txpos{p.x + inc.x, p.y + inc.y, p.z + inc.z};
        s.flagWord = last ? kStepFlagLast : 0;
        s.fraction = last ? 1.0 : step * (k + 1) / length;
        const double before = sinks.beginCutStep ? sinks.beginCutStep() : 0.0;
        motStepUpdate(path, motionType, pathClass, m.stepPoint.x, m.stepPoint.y, m.stepPoint.z);
        motAccountCutStep(before, m.prevStepPoint, m.stepPoint);
        m.prevStepPoint = m.stepPoint;
        ++m.stepIndex;
    }
}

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

long motionExecLinear(PathMotion& path, int16_t motionType, int32_t pathClass, txpos start, txpos end)
{
    CurrentMove& m = motionExecState();
    StepState& s = motStepState();
    const txpos d{end.x - start.x, end.y - start.y, end.z - start.z};
    m.prevStepPoint = start;
    // the analyses that step a move finer watch a cutting run: a move of another run, or one
    // whose steps only move the path on, is one step
    const bool analysed = engRunState().cuttingRun && !motStepOnlyMovesThePath();
    const double length = analysed ? std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) : 0.0;
    double step = 0.0;
    if (const int32_t turns = analysed ? revolutionCount(motionType, length, &step) : 0; turns > 0) {
        stepByRevolutions(path, motionType, pathClass, start, end, turns, step, length);
        motAddToolCircle(motionType, end.x, end.y);
        m.prevStepPoint = start;
        m.stepPoint = end;
        return 0;
    }
    const int32_t n = analysed ? segmentCount(motionType, length) : 1;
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
        motStepUpdate(path, motionType, pathClass, p.x, p.y, p.z);
        m.prevStepPoint = p;
        if (n > 1)
            ++m.stepIndex;
    }
    motAddToolCircle(motionType, end.x, end.y);
    m.prevStepPoint = start;
    m.stepPoint = end;
    return 0;
}

void motionExecLinearPathOnly(PathMotion& path, const txpos& start, const txpos& end)
{
    CurrentMove& m = motionExecState();
    motStepState().flagWord = kStepFlagLast;
    path.lastStepPoint = end;
    m.prevStepPoint = start;
    m.stepPoint = end;
}

void motAccountCutStep(double before, const txpos& previous, const txpos& point)
{
    if (motSinks().accountCutStep)
        motSinks().accountCutStep(before, previous, point);
}
