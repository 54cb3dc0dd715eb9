// Circular, helical and spiral moves in the three planes, cut into steps of a fixed
// angle. One routine serves all six interpolators; they differ in the plane's axes, the
// direction and the location code of their messages.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "mchdef/mch_definition.h"
#include "motion/arc_stepping.h"
#include "motion/arc_turns.h"
#include "motion/interpolators.h"
#include "motion/motion_record_kinds.h"
#include "motion/motion_state.h"
#include "motion/move_accounting.h"
#include "motion/motion_sinks.h"
#include "motion/step_update.h"
#include "core/engine_status.h"
#include "tx_math.h"

namespace {

constexpr double kTwoPi = 2.0 * kPi;
constexpr long kLocationRevolutionSteps = 0x3000000; // added to the interpolator's location

using ArcPlaneAxes = ArcKindAxes;

// An arc kind's plane, its sense and the location code of its messages: 123-125 turning
// counter-clockwise in XY, YZ and ZX, 128-130 clockwise.
struct ArcShape {
    ArcPlaneAxes axes;
    bool clockwise;
    long location;
};
constexpr ArcShape arcShape(MotionRecordKind kind)
{
    const ArcPlaneAxes axes = motArcKindAxes(kind);
    const bool clockwise = motIsClockwiseArc(kind);
    const long plane = axes.first == 0 ? 0 : axes.first == 1 ? 1 : 2;
    return {axes, clockwise, (clockwise ? 128 : 123) + plane};
}

double& coord(txpos& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }
double coord(const txpos& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

struct ArcRequest {
    PathMotion& path;
    ArcPlaneAxes axes;
    bool clockwise;
    long location;
    int32_t arcMode;
    int16_t motionType;
    int32_t pathClass;
    txpos start;
    double end1, end2, centre1, centre2, helicalEnd, turns, radiusPerTurn, advancePerTurn;
};

double angleOf(double d1, double d2)
{
    if (std::fabs(d1) < 1e-7)
        return d2 < 0.0 ? -kPi / 2 : kPi / 2;
    return std::atan2(d2, d1);
}

void reportMismatch(long code, long location, const wchar_t* format, double v1, double v2)
{
    const SearchRunStatementScope toldByTheRun; // the search run before it only counts it
    wchar_t detail[512];
    std::swprintf(detail, 512, format, v1, v2);
    std::wstring text(detail);
    if (!prgIsEmpty())
        text += prgBlockTextAt(prgCurrentBlockText(), 400);
    ncSetErrorText(text.c_str());
    msgReport(code, 0, location, 0);
}

// The end angle including the extra turns; a start and end on one ray make a full circle.
double endAngle(bool clockwise, double turns, double a0, double a1, double dot, double r1, double r2)
{
    const double sign = clockwise ? -1.0 : 1.0;
    double end;
    if (std::fabs(dot - r1 * r2) < 1e-10)
        end = a0 + sign * kTwoPi;
    else if (clockwise)
        end = a0 < a1 ? a1 - kTwoPi : a1;
    else
        end = a0 > a1 ? a1 + kTwoPi : a1;
    return end + sign * kTwoPi * (turns - 1.0);
}

// Whether the turns swept make the radius change and the rise that the per-turn values ask
// for; each misfit is reported when report is set.
bool perTurnFits(long location, double radiusPerTurn, double advancePerTurn, double sweep, double dr, double dz,
                 bool report)
{
    const double w = std::fabs(sweep / kTwoPi);
    const bool radiusFits = !(std::fabs(radiusPerTurn) >= 1e-10 && std::fabs(dr - w * radiusPerTurn) >= 1e-10);
    const bool riseFits = !(std::fabs(advancePerTurn) >= 1e-10 && std::fabs(dz - w * advancePerTurn) >= 1e-10);
    if (report && !radiusFits)
        reportMismatch(kMsgArcPerTurnMismatch, 0x1000000 + location, L"r1=%lf, r2=%lf in ", dr, w * radiusPerTurn);
    if (report && !riseFits)
        reportMismatch(kMsgArcPerTurnMismatch, 0x2000000 + location, L"h1=%lf, h2=%lf in ", dz, w * advancePerTurn);
    return radiusFits && riseFits;
}

[[gnu::always_inline]] inline void checkPerTurn(const ArcRequest& a, double sweep, double dr, double dz)
{
    if (a.arcMode == 0 || engRunState().runKind == kRunIdle)
        return;
    perTurnFits(a.location, a.radiusPerTurn, a.advancePerTurn, sweep, dr, dz, true);
}

// The length of the arc's path: the helical rise over the turns at one radius, or along a
// spiral whose radius and rise grow evenly with the angle (the integral of
// sqrt(r^2 + k^2 + h^2) over the sweep, k and h per radian), written so that a slight
// radius change loses no digits. Given as its part in the plane (signed as the sweep), the
// rise being accounted beside it.
double planeLength(double sweep, double r1, double dr, double dz)
{
    if (std::fabs(dr) <= 1e-10 || std::fabs(sweep) <= 1e-10)
        return sweep * r1;
    const double r2 = r1 + dr;
    const double k = dr / sweep, h = dz / sweep;
    const double c2 = k * k + h * h;
    const double s1 = std::sqrt(r1 * r1 + c2), s2 = std::sqrt(r2 * r2 + c2);
    const double ds = dr * (r1 + r2) / (s1 + s2); // s2 - s1
    const double meanRoot = 0.5 * (r2 * ds + s1 * dr + c2 * std::log1p((dr + ds) / (r1 + s1))) / dr;
    const double length = std::fabs(sweep) * meanRoot;
    return std::copysign(std::sqrt(std::fmax(0.0, length * length - dz * dz)), sweep);
}

int32_t stepCountOf(double sweep, double stepAngle)
{
    const double q = std::fabs(std::trunc(sweep / stepAngle));
    const bool exact = std::fabs(std::fabs(sweep) - q * stepAngle) < 1e-10;
    return static_cast<int32_t>(exact ? q : q + 1);
}

// The step of the arc in execution last made, for the tool path the steps go to.
ArcStepMade& lastArcStep() { return g_lastArcStep; }

// The cutting-load analysis steps an arc one spindle revolution at a time: m interpolation
// steps of dθ make the angle one revolution's feed turns through at the start radius.
// 0 when it does not analyse the arc or the arc cannot be stepped so (reported; the arc
// then runs in its ordinary steps).
[[gnu::always_inline]] inline int32_t revolutionSubsteps(const ArcRequest& a, double sweep, double r1,
                                                        double* stepAngle)
{
    const MotionSinks& sinks = motSinks();
    double feed = 0.0;
    if (!sinks.revolutionSteps || !sinks.revolutionSteps(a.motionType, &feed))
        return 0;
    if (!(feed > 0.0)) {
        msgReport(kMsgNoFeedPerRevolution, 0, a.location, 0);
        return 0;
    }
    const double turn = feed / r1;
    if (!(std::fabs(std::trunc(sweep / turn)) + 1 < motArcSettings().bufferCapacity - 1)) {
        msgReport(kMsgTooManyRevolutions, 0, kLocationRevolutionSteps + a.location, 0);
        return 0;
    }
    if (*stepAngle >= turn) {
        *stepAngle = turn;
        return 1;
    }
    const auto m = static_cast<int32_t>(std::trunc(turn / *stepAngle)) + 1;
    *stepAngle = turn / m;
    return m;
}

// One revolution's cut accounting: opened at its start point, closed at its end.
struct RevolutionCut {
    int32_t substeps = 0; // interpolation steps a revolution takes; 0 without the analysis
    int32_t done = 0;
    double before = 0.0;
    txpos from{0, 0, 0};

    void open(const txpos& at)
    {
        from = at;
        done = 0;
        before = motSinks().beginCutStep ? motSinks().beginCutStep() : 0.0;
    }
    void close(const txpos& at)
    {
        motAccountCutStep(before, from, at);
        open(at);
    }
    // After an inner step: a revolution completed closes there.
    void stepped(const txpos& at)
    {
        if (substeps > 0 && ++done == substeps)
            close(at);
    }
};

// A step that only moves the path on leaves nothing but the path's last step point, which
// the arc's end sets again: such an arc steps only its end.
int32_t firstNeededStep(int32_t stepCount) { return motStepOnlyMovesThePath() ? std::max(1, stepCount) : 1; }

// What the arc's steps start from, once its radii, sweep and step angle are known.
struct ArcPlan {
    double sn = 0.0, dz = 0.0, sweep = 0.0, stepAngle = 0.0, r1 = 0.0, dr = 0.0;
    bool helical = false;
    int32_t revolutionSubsteps = 0;
};

// The arc's start radius, angles and sweep, its radius and per-turn checks reported, its
// length accounted and its step count: all the pre-scan needs, and where the steps start.
// False for an arc of no radius, which moves nothing. Inline: the run's arcs pay no call
// for the pre-scan's way.
[[gnu::always_inline]] inline bool planArc(const ArcRequest& a, ArcPlan& p)
{
    CurrentMove& m = motionExecState();
    const ArcPlaneAxes& ax = a.axes;
    const txpos start = a.start;
    const double s1 = coord(start, ax.first), s2 = coord(start, ax.second);
    p.sn = coord(start, ax.normal);
    p.dz = a.helicalEnd - p.sn;
    p.helical = std::fabs(p.dz) > 1e-10;
    coord(m.stepPoint, ax.normal) = p.sn;
    const double r1 = std::hypot(s1 - a.centre1, s2 - a.centre2);
    const double r2 = std::hypot(a.end1 - a.centre1, a.end2 - a.centre2);
    m.radius = r1;
    p.r1 = r1;
    p.dr = r2 - r1;
    if (std::fabs(r1 - r2) > mchDef().machine.dimension[2] && engRunState().runKind != kRunIdle && a.arcMode == 0)
        reportMismatch(kMsgArcRadiusMismatch, a.location, L"r1=%lf, r2=%lf in ", r1, r2);
    if (std::fabs(r1) < 1e-5)
        return false;
    const double a0 = angleOf(s1 - a.centre1, s2 - a.centre2);
    const double a1 = angleOf(a.end1 - a.centre1, a.end2 - a.centre2);
    const double dot = (s1 - a.centre1) * (a.end1 - a.centre1) + (s2 - a.centre2) * (a.end2 - a.centre2);
    m.startAngle = a0;
    m.endAngle = endAngle(a.clockwise, a.turns, a0, a1, dot, r1, r2);
    p.sweep = m.endAngle - a0;
    p.stepAngle = kTwoPi / ncGetArcDivision(r1);
    p.revolutionSubsteps = revolutionSubsteps(a, p.sweep, r1, &p.stepAngle);
    checkPerTurn(a, p.sweep, p.dr, p.dz);

    m.prevStepPoint = start;
    coord(m.stepPoint, ax.first) = a.end1;
    coord(m.stepPoint, ax.second) = a.end2;
    // The helical rise and a spiral's growth are part of the path, so of the accounted length.
    motAccountMove(a.motionType, a.pathClass, planeLength(p.sweep, r1, p.dr, p.dz), 0.0, p.dz, 0.0, 0.0, 0.0);
    m.stepCount = stepCountOf(p.sweep, p.stepAngle);
    return true;
}

// The planned arc in its steps.
[[gnu::always_inline]] inline long stepArc(const ArcRequest& a, const ArcPlan& p)
{
    CurrentMove& m = motionExecState();
    const ArcPlaneAxes& ax = a.axes;
    const txpos start = a.start;
    const double sn = p.sn, dz = p.dz, sweep = p.sweep, stepAngle = p.stepAngle, r1 = p.r1;
    const bool helical = p.helical;
    const bool swept = std::fabs(sweep) > 1e-10;
    const double risePerRadian = swept ? dz / sweep : 0.0;
    const double growPerRadian = swept ? p.dr / sweep : 0.0;
    RevolutionCut revolution;
    revolution.substeps = p.revolutionSubsteps;
    ArcStepping& st = motArcStepping();
    st = {.first = static_cast<int8_t>(ax.first),
          .second = static_cast<int8_t>(ax.second),
          .normal = static_cast<int8_t>(ax.normal),
          .direction = static_cast<int8_t>(a.clockwise ? -1 : 1),
          .helical = helical,
          .stepCount = m.stepCount,
          .serial = st.serial + 1,
          .centre1 = a.centre1,
          .centre2 = a.centre2,
          .startAngle = m.startAngle,
          .stepAngle = stepAngle,
          .startRadius = r1,
          .growPerRadian = growPerRadian,
          .startNormal = sn,
          .risePerRadian = risePerRadian,
          .end = m.stepPoint};
    if (helical)
        coord(st.end, ax.normal) = sn + dz;
    ArcStepMade& made = lastArcStep();
    made.serial = st.serial;
    const int32_t firstStep = firstNeededStep(m.stepCount);
    m.stepIndex = firstStep - 1;
    if (revolution.substeps > 0)
        revolution.open(start);
    StepState& s = motStepState();
    // All the steps may go in one go, the first of them as made for the tool path it hands
    // the arc to.
    bool inOneGo = false;
    for (int32_t k = firstStep; k < m.stepCount && !inOneGo; ++k) {
        s.flagWord = 0;
        const txpos p = motArcStepPoint(st, k);
        made.step = k;
        made.point = p;
        if (k == firstStep && revolution.substeps == 0 &&
            motSkipArcSteps(st, k, m.stepCount, a.motionType, a.pathClass)) {
            m.stepIndex += m.stepCount - k;
            inOneGo = true;
            continue;
        }
        if (helical)
            coord(m.stepPoint, ax.normal) = coord(p, ax.normal);
        coord(m.stepPoint, ax.first) = coord(p, ax.first);
        coord(m.stepPoint, ax.second) = coord(p, ax.second);
        motStepUpdate(a.path, a.motionType, a.pathClass, m.stepPoint.x, m.stepPoint.y, m.stepPoint.z);
        revolution.stepped(m.stepPoint);
        ++m.stepIndex;
    }
    s.flagWord = kStepFlagLast;
    coord(m.stepPoint, ax.first) = a.end1;
    coord(m.stepPoint, ax.second) = a.end2;
    if (helical)
        coord(m.stepPoint, ax.normal) = sn + dz;
    made.step = m.stepCount;
    made.point = st.end;
    if (!inOneGo)
        motStepUpdate(a.path, a.motionType, a.pathClass, m.stepPoint.x, m.stepPoint.y, m.stepPoint.z);
    if (revolution.substeps > 0)
        motAccountCutStep(revolution.before, revolution.from, m.stepPoint);
    motAddToolCircle(a.motionType, m.stepPoint.x, m.stepPoint.y);
    made.step = 0;
    return 0;
}

long executeArc(const ArcRequest& a)
{
    ArcPlan p;
    return planArc(a, p) ? stepArc(a, p) : 0;
}

// Out of line: the pre-scan meets it only where the load analysis steps by revolutions.
[[gnu::noinline]] long stepArcByRevolutions(const ArcRequest& a, const ArcPlan& p) { return stepArc(a, p); }

// Where the steps only move the path on, the arc leaves what its last step would leave: the
// end as the step point, the last-step flag and the path's last step point. An arc the load
// analysis steps by revolutions accounts each of them: it steps.
[[gnu::always_inline]] inline long executeArcPathOnly(const ArcRequest& a)
{
    ArcPlan p;
    if (!planArc(a, p))
        return 0;
    if (p.revolutionSubsteps > 0)
        return stepArcByRevolutions(a, p);
    CurrentMove& m = motionExecState();
    m.stepIndex = std::max(1, m.stepCount) - 1;
    motStepState().flagWord = kStepFlagLast;
    coord(m.stepPoint, a.axes.first) = a.end1;
    coord(m.stepPoint, a.axes.second) = a.end2;
    if (p.helical)
        coord(m.stepPoint, a.axes.normal) = p.sn + p.dz;
    a.path.lastStepPoint = m.stepPoint;
    return 0;
}

} // namespace

constinit ArcStepping g_arcStepping;
constinit ArcStepMade g_lastArcStep;

namespace {

double turnedAt(const ArcStepping& a, int32_t k) { return static_cast<double>(a.direction) * k * a.stepAngle; }

} // namespace

double motArcStepRadius(const ArcStepping& a, int32_t k) { return a.startRadius + turnedAt(a, k) * a.growPerRadian; }

double motArcStepNormal(const ArcStepping& a, int32_t k)
{
    return a.helical ? a.startNormal + turnedAt(a, k) * a.risePerRadian : a.startNormal;
}

txpos motArcStepPointMade(const ArcStepping& a, int32_t k)
{
    const ArcStepMade& made = lastArcStep();
    return made.serial == a.serial && made.step == k ? made.point : motArcStepPoint(a, k);
}

txpos motArcStepPoint(const ArcStepping& a, int32_t k)
{
    if (k >= a.stepCount)
        return a.end;
    txpos p = a.end;
    const double theta = a.startAngle + turnedAt(a, k);
    coord(p, a.normal) = motArcStepNormal(a, k);
    const double r = motArcStepRadius(a, k);
    coord(p, a.first) = a.centre1 + r * std::cos(theta);
    coord(p, a.second) = a.centre2 + r * std::sin(theta);
    return p;
}

// Each interpolator is the shared routine with its plane, direction and location code.
#define TX_DEFINE_ARC(name, kind)                                                                        \
    long name(PathMotion& path, int32_t arcMode, int16_t motionType, int32_t pathClass, const txpos& start, \
              double end1, double end2, double centre1, double centre2, double helicalEnd, double turns,   \
              double radiusPerTurn, double advancePerTurn)                                               \
    {                                                                                                    \
        constexpr ArcShape shape = arcShape(kind);                                                       \
        return executeArc({path, shape.axes, shape.clockwise, shape.location, arcMode, motionType, pathClass, \
                           start, end1, end2, centre1, centre2, helicalEnd, turns, radiusPerTurn,        \
                           advancePerTurn});                                                             \
    }
TX_DEFINE_ARC(motionExecArcCcwXY, MotionRecordKind::ArcCcwXY)
TX_DEFINE_ARC(motionExecArcCcwYZ, MotionRecordKind::ArcCcwYZ)
TX_DEFINE_ARC(motionExecArcCcwZX, MotionRecordKind::ArcCcwZX)
TX_DEFINE_ARC(motionExecArcCwXY, MotionRecordKind::ArcCwXY)
TX_DEFINE_ARC(motionExecArcCwYZ, MotionRecordKind::ArcCwYZ)
TX_DEFINE_ARC(motionExecArcCwZX, MotionRecordKind::ArcCwZX)
#undef TX_DEFINE_ARC

bool motArcFitsItsTurns(MotionRecordKind kind, const txpos& start, double end1, double end2, double centre1,
                        double centre2, double helicalEnd, double turns, double radiusPerTurn, double advancePerTurn,
                        bool report)
{
    const ArcShape shape = arcShape(kind);
    const double d1 = coord(start, shape.axes.first) - centre1, d2 = coord(start, shape.axes.second) - centre2;
    const double e1 = end1 - centre1, e2 = end2 - centre2;
    const double r1 = std::hypot(d1, d2), r2 = std::hypot(e1, e2);
    if (r1 < 1e-5)
        return true; // such an arc moves nothing
    const double a0 = angleOf(d1, d2);
    const double sweep = endAngle(shape.clockwise, turns, a0, angleOf(e1, e2), d1 * e1 + d2 * e2, r1, r2) - a0;
    const double dz = helicalEnd - coord(start, shape.axes.normal);
    return perTurnFits(shape.location, radiusPerTurn, advancePerTurn, sweep, r2 - r1, dz, report);
}

long motionExecArcPathOnly(MotionRecordKind kind, PathMotion& path, int32_t arcMode, int16_t motionType,
                           int32_t pathClass, const txpos& start, double end1, double end2, double centre1,
                           double centre2, double helicalEnd, double turns, double radiusPerTurn,
                           double advancePerTurn)
{
    const auto ofShape = [&](const ArcShape& shape) __attribute__((always_inline)) {
        return executeArcPathOnly({path, shape.axes, shape.clockwise, shape.location, arcMode, motionType, pathClass,
                                   start, end1, end2, centre1, centre2, helicalEnd, turns, radiusPerTurn,
                                   advancePerTurn});
    };
    // each kind's plane known where its arc is worked out, as the interpolators know theirs
    return motWithArcKind(
        kind,
        [&](auto arcKind) __attribute__((always_inline)) {
            constexpr ArcShape shape = arcShape(decltype(arcKind)::value);
            return ofShape(shape);
        },
        [&] { return ofShape(arcShape(kind)); });
}

ArcSettings& motArcSettings()
{
    static ArcSettings settings;
    return settings;
}

int32_t ncGetArcChordDivision(double radius)
{
    const ArcSettings& s = motArcSettings();
    const double outer = radius + s.toolDiameter * 0.5;
    const CurrentMove& m = motionExecState();
    const bool largeArc = s.largeArcFactor > 0.0 && std::fabs(m.endAngle - m.startAngle) > 1.5697963267948967;
    const double tolerance = largeArc ? std::min(3.0, s.largeArcFactor) * 0.7 * s.cuttingTolerance
                                      : 0.35 * s.cuttingTolerance;
    const double g = std::clamp(tolerance / outer, 1e-10, 0.0341);
    return static_cast<int32_t>(std::trunc(kTwoPi / (2.0 * std::acos(1.0 - g))));
}

namespace {

// A lathe's arcs take the reset's fixed counts: one outside an analysis run, one while it
// turns, a coarse one while it mills; milling on the tile stock divides by the chord rule.
int32_t latheArcDivision(const ArcSettings& s, double radius)
{
    const auto& [milling, outside, turning] = s.segmentCounts;
    if (!s.analysisRun)
        return outside;
    if (ncModal().turnMillMode == 0)
        return turning;
    if ((engState().ncEngineModeFlags & kModeMaskTileStock) == 0)
        return milling;
    return ncGetArcChordDivision(radius);
}

} // namespace

int32_t ncGetArcDivision(double radius)
{
    const ArcSettings& s = motArcSettings();
    int32_t n = 360;
    if (ncLatheMachine() != 0)
        n = latheArcDivision(s, radius);
    else if (s.analysisRun)
        n = ncGetArcChordDivision(radius);
    return std::max(1, std::min(n, s.bufferCapacity - 10));
}
