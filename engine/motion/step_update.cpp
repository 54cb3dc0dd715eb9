// Per-step update of the interpolators. The step list is the current record's steps for
// drawing; it is handed on and restarted when it reaches the look-ahead size, so a long
// record still cuts and draws every step.
#include "motion/step_update.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/engine_state.h"
#include "core/modal_state.h"
#include "core/run_state.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_path_record.h"
#include "kinematics/kin_work_frame.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_file.h"
#include "motion/axis_values.h"
#include "motion/motion_sinks.h"
#include "motion/motion_state.h"
#include "motion/vm_link.h"
#include "tx_math.h"

namespace {


// Positioning steps (0, 1) and the programmed path of a compensated move (2, 4) are drawn
// and followed, but the tool is not there: only the tool's own moves cut the works.
bool toolIsThere(int type) { return type == kMotionTypeCutting || type >= kMotionTypeRapid; }

// The steps whose point the views show as the tool's position.
bool followsToolPosition(int type) { return type == 1 || type == kMotionTypeCutting || type == kMotionTypeRapid; }

double& coordinate(txpos& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

bool differs(const txpos& a, const txpos& b)
{
    return std::fabs(a.x - b.x) > 1e-10 || std::fabs(a.y - b.y) > 1e-10 || std::fabs(a.z - b.z) > 1e-10;
}

// Type and colour bytes of a step; false for the types that store nothing.
bool stepBytes(int type, int pathClass, uint8_t& typeByte, uint8_t& colour)
{
    switch (type) {
    case 0: case 1: typeByte = 0; colour = 0; return true;
    case 2: typeByte = 1; colour = pathClass == 6 ? 16 : 3; return true;
    case 3: typeByte = 3; colour = motStepColour(pathClass, 3); return true;
    case 4: typeByte = 2; colour = 3; return true;
    case 5: typeByte = 4; colour = motStepColour(pathClass, 5); return true;
    default:
        if (type < 16)
            return false;
        typeByte = static_cast<uint8_t>(type - 11);
        colour = 6;
        return true;
    }
}

void recordStep(StepState& s, const txpos& q, int type, int pathClass, bool reducedType)
{
    uint8_t typeByte = 0, colour = 0;
    if (!stepBytes(type, pathClass, typeByte, colour))
        return;
    if (reducedType)
        typeByte = 0;
    const size_t limit = static_cast<size_t>(std::max(2, engState().lookAheadStackSize));
    if (s.steps.size() >= limit - 1)
        s.steps.clear(); // the earlier steps of this record were handed on already
    s.steps.push_back({q, typeByte, colour});
    s.lastTypeByte = typeByte;
    s.lastColour = colour;
}

bool turningMode() { return (engState().ncEngineModeFlags & kModeTurning) != 0; }

// The five-axis length-compensation modes keep the tool tip on the work as the tables turn
// (1521 through the table transform its steps build): their step points are the work's
// points already.
bool tipOnTheWork(int32_t mode)
{
    return mode == 1517 || mode == 1518 || mode == 1519 || mode == 1521 || mode == 1522;
}

// Whether the step's points lie on the work through the tables. The work stands on them,
// so a step whose tables turned starts where the tables at the last step put its point and
// ends where they put it now. Turning keeps the machine's points: the spindle turns the
// work there, not the tables.
bool stepOnTables()
{
    return !turningMode() && kinTurnsTheWork() && !tipOnTheWork(kinCurrentRecord().lengthCompMode);
}

// Cuts the step; true when it worked out where q lies on the work (as `end`).
bool cutStep(const StepState& s, int type, const txpos& p0, const txpos& q, bool onTables, txpos& end)
{
    if (!engRunState().cuttingRun || !s.newRecord)
        return false;
    const txpos start = motOnWorkAtLastStep(p0);
    end = onTables ? kinWorkPoint(q) : q;
    if (!toolIsThere(type))
        return true;
    if (turningMode() || differs(start, end) || s.rotaryMove) {
        if (const auto check = motSinks().checkBeforeCut; check && type == kMotionTypeCutting)
            check(static_cast<int16_t>(type));
        if (const auto cut = motSinks().cutStep)
            cut(static_cast<int16_t>(type), start, end);
    }
    return true;
}

void extendBox(tagMinMax3& b, const txpos& p)
{
    b.minx = std::min(b.minx, p.x);
    b.miny = std::min(b.miny, p.y);
    b.minz = std::min(b.minz, p.z);
    b.maxx = std::max(b.maxx, p.x);
    b.maxy = std::max(b.maxy, p.y);
    b.maxz = std::max(b.maxz, p.z);
}

void updateBox(StepState& s, const txpos& q, int type)
{
    if (type >= 16)
        return;
    if (type == kMotionTypeCutting) {
        if (s.pendingStartSet)
            extendBox(s.box, s.pendingStart);
        s.pendingStartSet = false;
        extendBox(s.box, q);
    } else {
        s.pendingStart = q;
        s.pendingStartSet = true;
    }
}

// Where the tables carry the origin. On a machine whose tables carry the work, turning a
// point back is a pure function of the tables' frame as they were last turned, so the shift
// is worked out again only when that frame changes (its stamp tells): the tables stand still
// through most moves, and each turning back costs several handler calls and sine pairs.
txpos tableShiftOfOrigin()
{
    static uint64_t cachedTables = 0;
    static txpos cachedShift{0, 0, 0};
    static bool cached = false;
    const StampedM4& tables = kinCurrentRecord().turnedTables;
    if (!cached || tables.stamp() != cachedTables) {
        cachedShift = kinWorkPoint({0, 0, 0});
        cachedTables = tables.stamp();
        cached = true;
    }
    return cachedShift;
}

// What stands for all the steps of one move: whether they are taken on the tables and, when
// they are, where the tables carry the origin (the tables stand still through a move), and
// the axes of X, Y and Z.
struct StepFrame {
    bool on = false;
    txpos originShift{0, 0, 0};
    std::array<int, 3> axes{-1, -1, -1};
};

StepFrame stepFrame()
{
    StepFrame t;
    t.on = stepOnTables();
    if (t.on)
        t.originShift = tableShiftOfOrigin();
    t.axes = axisIndicesOfXYZ();
    return t;
}

txpos axisPointOf(const txpos& stepPoint, const StepFrame& frame)
{
    // The step point is the tool tip in machine coordinates; the axes carry the spindle
    // point, through the inverse of the path's kinematic chain (about the records'
    // origin when the path transforms its program frame).
    const PathMotion& path = motPathMotion();
    const KinPathRecord& r = kinCurrentRecord();
    const txpos& p = path.parallelShift; // the parallel axes move the tip, not X, Y and Z
    txpos spindle{stepPoint.x - p.x + path.toolOffsetVector.x, stepPoint.y - p.y + path.toolOffsetVector.y,
                  stepPoint.z - p.z + path.toolOffsetVector.z};
    txpos machinePoint;
    if (r.transformFlag) {
        const txpos o = path.frameOrigin;
        machinePoint = posThroughM4({spindle.x - o.x, spindle.y - o.y, spindle.z - o.z}, r.inverseMatrix);
        machinePoint = {machinePoint.x + o.x, machinePoint.y + o.y, machinePoint.z + o.z};
    } else {
        machinePoint = posThroughM4(spindle, r.inverseMatrix);
    }
    // The inverse chain turns about the origin; tables turn about their own lines, as the
    // cut has them, which shifts the point by where the tables carry the origin.
    if (frame.on) {
        const txpos& shift = frame.originShift;
        machinePoint = {machinePoint.x + shift.x, machinePoint.y + shift.y, machinePoint.z + shift.z};
    }
    return machinePoint;
}

void computeAxisTargets(const txpos& stepPoint, const StepFrame& frame)
{
    const txpos machinePoint = axisPointOf(stepPoint, frame);
    axisValuesSetTarget(machinePoint.x, frame.axes[0]);
    axisValuesSetTarget(machinePoint.y, frame.axes[1]);
    axisValuesSetTarget(machinePoint.z, frame.axes[2]);
}

// The steps taken to each side of the pair of steps about an axis direction. The pair's
// index may be one off where the direction falls on a step; past that, a step a whole step
// further from the direction than the nearer of the pair lies short of it by at least
// r (cos(d/2) - cos(d)) >= 0.3 r d^2 (d <= 1 rad; the radius changes by far less over a
// few steps). One step aside does where that is far more than the values' rounding (about
// 2e-16 of the centre's and the radius's size, the angle's rounding with it), two otherwise.
int stepsAside(const ArcStepping& a, int32_t to)
{
    const double d = a.stepAngle, r = a.startRadius;
    const double turned = std::fabs(a.startAngle) + to * d;
    const double rounding = 1e-15 * (std::fabs(a.centre1) + std::fabs(a.centre2) + r * (1.0 + turned));
    return d <= 1.0 && 0.3 * r * d * d > 1e3 * rounding ? 1 : 2;
}

// An arc's steps k in [from, to] that may hold its extreme coordinates: the two ends (the
// normal moves linearly) and, about every angle where the arc turns through an axis
// direction, the nearest steps with the steps aside. No other step can hold a smaller or
// larger coordinate.
void extremeStepCandidates(const ArcStepping& a, int32_t from, int32_t to, std::vector<int32_t>& ks)
{
    ks.assign({from, to});
    const double perStep = a.direction * a.stepAngle;
    const double quarter = kPi / 2;
    const double lo = a.startAngle + perStep * from, hi = a.startAngle + perStep * to;
    const double first = std::floor(std::min(lo, hi) / quarter) - 1, last = std::ceil(std::max(lo, hi) / quarter) + 1;
    const int aside = stepsAside(a, to);
    for (double q = first; q <= last; ++q) {
        const double k = std::floor((q * quarter - a.startAngle) / perStep);
        for (double d = -aside; d <= aside + 1; ++d)
            if (k + d >= from && k + d <= to)
                ks.push_back(static_cast<int32_t>(k + d));
    }
    std::sort(ks.begin(), ks.end());
    ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
}

// Each axis value's least and greatest over the box, through the inverse chain. The chain is
// affine: each axis value is least (greatest) where each coordinate takes the end its factor
// makes least (greatest). The sums round otherwise than the corners' would, by far less than
// the margin the caller allows. Under the identity each axis value is its own coordinate
// (the products' zeros and ones leave the sums as they are); a box with an end that is not
// finite takes the products, which carry that into every axis they reach.
void axisRangesOverBox(const StampedM4& m, const double from[3], const double to[3], const double origin[3],
                       double lo[3], double hi[3])
{
    const bool finite = std::isfinite(from[0] + from[1] + from[2] + to[0] + to[1] + to[2]);
    for (int i = 0; i < 3; ++i) {
        if (m.isIdentity() && finite) {
            lo[i] = from[i] + origin[i];
            hi[i] = to[i] + origin[i];
            continue;
        }
        lo[i] = hi[i] = m[4 * i + 3];
        for (int j = 0; j < 3; ++j) {
            const double u = m[4 * i + j] * from[j], w = m[4 * i + j] * to[j];
            lo[i] += std::min(u, w);
            hi[i] += std::max(u, w);
        }
        lo[i] += origin[i];
        hi[i] += origin[i];
    }
}

// Whether the axis targets of every point in the box stay inside the stroke limits of
// X, Y and Z by more than the rounding of the inverse chain, and the marks of an axis
// reported over its stroke already keep it quiet anyway.
bool boxInsideStrokes(const tagMinMax3& b, const StepFrame& frame)
{
    const PathMotion& path = motPathMotion();
    const KinPathRecord& r = kinCurrentRecord();
    const txpos& shift = frame.originShift;
    const txpos o = r.transformFlag ? path.frameOrigin : txpos{0, 0, 0};
    const txpos& tip = path.toolOffsetVector;
    const double from[3] = {b.minx + tip.x - o.x, b.miny + tip.y - o.y, b.minz + tip.z - o.z};
    const double to[3] = {b.maxx + tip.x - o.x, b.maxy + tip.y - o.y, b.maxz + tip.z - o.z};
    const double origin[3] = {o.x + shift.x, o.y + shift.y, o.z + shift.z};
    double lo[3], hi[3];
    axisRangesOverBox(r.inverseMatrix, from, to, origin, lo, hi);
    for (int i = 0; i < 3; ++i) {
        const int axis = frame.axes[static_cast<size_t>(i)];
        if (axis < 0 || axisOverTravelMarks()[static_cast<size_t>(axis)])
            continue;
        const double margin = 1e-6 + 1e-12 * std::max(std::fabs(lo[i]), std::fabs(hi[i]));
        if (!std::isfinite(lo[i]) || !std::isfinite(hi[i]))
            return false;
        lo[i] -= margin;
        hi[i] += margin;
    }
    return !axisRangesBeyondStroke(frame.axes, lo, hi);
}

// A box that holds steps from .. to of the arc, worked out without a sine or cosine. A
// step's plane coordinate is the centre's plus the radius times a cosine (sine) of at most
// 1, each rounded the way its exact value lies, so it keeps within the centre's plus and
// minus the largest radius as they round; the radius and the normal move on with the
// turned angle (again as they round), so over the steps they stand between the first's and
// the last's.
tagMinMax3 arcStepBound(const ArcStepping& a, int32_t from, int32_t to)
{
    tagMinMax3 b{INFINITY, INFINITY, INFINITY, -INFINITY, -INFINITY, -INFINITY};
    if (to >= a.stepCount)
        extendBox(b, a.end);
    const int32_t last = std::min(to, a.stepCount - 1);
    if (from > last)
        return b;
    const double radius = std::max(std::fabs(motArcStepRadius(a, from)), std::fabs(motArcStepRadius(a, last)));
    txpos lo{0, 0, 0}, hi{0, 0, 0};
    coordinate(lo, a.first) = a.centre1 - radius;
    coordinate(hi, a.first) = a.centre1 + radius;
    coordinate(lo, a.second) = a.centre2 - radius;
    coordinate(hi, a.second) = a.centre2 + radius;
    coordinate(lo, a.normal) = motArcStepNormal(a, from);
    coordinate(hi, a.normal) = motArcStepNormal(a, last);
    extendBox(b, lo);
    extendBox(b, hi);
    return b;
}

bool boxHolds(const tagMinMax3& outer, const tagMinMax3& inner)
{
    return outer.minx <= inner.minx && outer.miny <= inner.miny && outer.minz <= inner.minz &&
           inner.maxx <= outer.maxx && inner.maxy <= outer.maxy && inner.maxz <= outer.maxz;
}

// Whether updating the box with every step of a move of that type, inside the bound, leaves
// it as its last step alone does: steps other than cutting ones only pass their point on, and
// cutting steps inside the box (with the start passed on to it) add nothing.
bool boundAddsNothing(const StepState& s, const tagMinMax3& bound, int type)
{
    if (type != kMotionTypeCutting)
        return true;
    tagMinMax3 box = s.box;
    if (s.pendingStartSet)
        extendBox(box, s.pendingStart);
    return boxHolds(box, bound);
}

// Whether a run needs an arc's inner steps one by one: to cut, to check the jigs, the
// machine model or a clamped axis, to draw, or to replay; and the closed forms here hold
// only for an arc of (all but) constant radius whose steps are not too fine to tell apart.
bool innerStepsNeeded(const ArcStepping& a)
{
    const RunState& run = engRunState();
    const MotionSinks& sinks = motSinks();
    if ((run.runKind != kRunContinuous && run.runKind != kRunSingleBlock) || run.cuttingRun)
        return true;
    if (mofHolePickReplay().running || mofReplayingAllPaths() || motStepState().suppressUpdates)
        return true;
    // a radius that grows by far less per step than the steps' spacing turns the extremes
    // by far less than a step (the radius's rounding between two given ends)
    const bool nearlyRound = std::fabs(a.growPerRadian) <= 1e-6 * a.startRadius * a.stepAngle;
    if (!nearlyRound || !(a.stepAngle >= 1e-6) || vmModelNumber() >= 0)
        return true;
    if (sinks.stepsWatched ? sinks.stepsWatched() : sinks.axisFollowCheck || sinks.checkToolAgainstJigs)
        return true;
    return sinks.toolView && !sinks.toolViewSteps;
}

// The step list after count more steps like the last one: each step that meets a full list
// empties it first, so only the steps after the last emptying stay (kept as a span).
void recordSkippedSteps(StepState& s, const ArcStepping& a, int32_t from, int32_t count, int type, int pathClass,
                        bool reducedType)
{
    uint8_t typeByte = 0, colour = 0;
    if (!stepBytes(type, pathClass, typeByte, colour))
        return;
    const size_t full = static_cast<size_t>(std::max(2, engState().lookAheadStackSize)) - 1;
    const auto n = static_cast<size_t>(count);
    const size_t before = std::min(full, s.steps.size());
    size_t kept = n;
    if (before + n > full) {
        s.steps.clear();
        kept = (n - (full - before) - 1) % full + 1;
    }
    if (reducedType)
        typeByte = 0;
    s.steps.pushArcSpan(a, from + static_cast<int32_t>(n - kept), static_cast<int32_t>(kept), typeByte, colour);
    s.lastTypeByte = typeByte;
    s.lastColour = colour;
}

// The step the path's next step starts from: its point, whether it was taken on the tables
// and their angles then, and its point on the work when the cut knew it.
void rememberLastStep(PathMotion& path, const txpos& q, bool onTables, const txpos& onWork, bool onWorkKnown)
{
    path.lastStepPoint = q;
    path.lastStepOnTables = onTables;
    path.lastStepAngles = kinCurrentRecord().turnedAngles;
    path.lastStepWorkPoint = onWork;
    path.lastStepWorkPointOf = q;
    path.lastStepWorkPointKnown = onWorkKnown;
}

// Points of an arc's steps already worked out for this skip: the step the stepping loop made
// last and the extreme candidates (ascending). Each is motArcStepPoint's value, so taking it
// from here instead of computing it again leaves every bit as it was.
class KnownArcSteps {
public:
    KnownArcSteps(const ArcStepping& a, const std::vector<int32_t>& steps, const std::vector<txpos>& points)
        : a_(a), steps_(steps), points_(points)
    {
    }
    txpos at(int32_t k) const
    {
        // the candidates' points come in as they are worked out; the steps asked for after
        // them are the last candidates or next to them
        for (size_t i = std::min(steps_.size(), points_.size()); i-- > 0 && steps_[i] >= k;)
            if (steps_[i] == k)
                return points_[i];
        return motArcStepPointMade(a_, k);
    }

private:
    const ArcStepping& a_;
    const std::vector<int32_t>& steps_;
    const std::vector<txpos>& points_;
};

// The axis store and the path as stepping from .. to of the arc would have left them: the
// store's targets are step to's (q), its previous ones the step's before, and the next step's
// checks start from step to's point. Nothing else a step leaves differs when nothing needed
// the steps one by one: no cut, no model, no watcher, no stroke crossed.
void leaveAsSteppedTo(const KnownArcSteps& known, int32_t from, int32_t to, const txpos& q, int type,
                      const StepFrame& frame)
{
    if (to > from)
        computeAxisTargets(known.at(to - 1), frame);
    computeAxisTargets(q, frame);
    axisValuesCommit();
    axisValues().moved.fill(0);
    PathMotion& path = motPathMotion();
    if (followsToolPosition(type))
        path.toolPosition = q;
    rememberLastStep(path, q, frame.on, {0, 0, 0}, false);
}

// Whether the steps that may lie outermost keep inside the strokes, with the step after
// them; their points are left in extremes for the box.
bool outermostStepsInsideStrokes(const ArcStepping& a, int32_t from, int32_t to, const StepFrame& frame,
                                 const KnownArcSteps& known, std::vector<int32_t>& candidates,
                                 std::vector<txpos>& extremes)
{
    tagMinMax3 reach{INFINITY, INFINITY, INFINITY, -INFINITY, -INFINITY, -INFINITY};
    extremeStepCandidates(a, from, to, candidates);
    for (const int32_t k : candidates) {
        extremes.push_back(known.at(k));
        extendBox(reach, extremes.back());
    }
    extendBox(reach, motArcStepPoint(a, to + 1));
    return boxInsideStrokes(reach, frame);
}

} // namespace

bool motSkipArcSteps(const ArcStepping& a, int32_t from, int32_t to, int stepType, int pathClass)
{
    const int32_t count = to - from + 1;
    if (count <= 0 || innerStepsNeeded(a))
        return false;
    const bool reducedType = stepType >= 100;
    const int type = reducedType ? stepType - 100 : stepType;
    const StepFrame frame = stepFrame();
    StepState& s = motStepState();
    // kept from arc to arc: an arc costs no allocation
    static std::vector<int32_t> candidates;
    static std::vector<txpos> extremes;
    candidates.clear();
    extremes.clear();
    const KnownArcSteps known(a, candidates, extremes);
    // the step after them checks its stroke moved from the step before them
    const tagMinMax3 bound = arcStepBound(a, from, to + 1);
    const bool withinBound = boundAddsNothing(s, bound, type) && boxInsideStrokes(bound, frame);
    if (!withinBound && !outermostStepsInsideStrokes(a, from, to, frame, known, candidates, extremes))
        return false;
    const auto view = motSinks().toolViewSteps;
    if (motSinks().toolView && !view(from, count, type))
        return false;
    recordSkippedSteps(s, a, from, count, type, pathClass, reducedType);
    const txpos last = known.at(to);
    if (withinBound)
        updateBox(s, last, type);
    for (const txpos& p : extremes)
        updateBox(s, p, type);
    leaveAsSteppedTo(known, from, to, last, type, frame);
    return true;
}

txpos motOnWorkAtLastStep(const txpos& machine)
{
    const PathMotion& path = motPathMotion();
    if (!path.lastStepOnTables)
        return machine;
    const txpos& last = path.lastStepWorkPointOf;
    if (path.lastStepWorkPointKnown && machine.x == last.x && machine.y == last.y && machine.z == last.z)
        return path.lastStepWorkPoint;
    return kinWorkPointAt(path.lastStepAngles, machine);
}

uint8_t motStepColour(int pathClass, int stepType)
{
    if (pathClass == kLineKindCycle1)
        return 3;
    if (pathClass == 1)
        return 6;
    return stepType == kMotionTypeRapid ? 13 : 1;
}

void motComputeAxisTargets(const txpos& stepPoint) { computeAxisTargets(stepPoint, stepFrame()); }

void motUpdateToolView(const txpos& point, int stepType)
{
    // A replay that draws the path again feeds the views only: its strokes were checked
    // when the run made them.
    const bool redrawing = mofReplayingAllPaths();
    if (!redrawing && (engRunState().runKind == kRunIdle || engRunState().runKind == kRunPreScan))
        return;
    if (!redrawing && (stepType == kMotionTypeCutting || stepType == kMotionTypeRapid))
        axisCheckStrokeOver();
    if (followsToolPosition(stepType))
        motPathMotion().toolPosition = point;
    if (const auto view = motSinks().toolView)
        view(point, stepType);
}

SubSteps& motSubSteps()
{
    static SubSteps steps;
    return steps;
}

void motionRunSubSteps()
{
    SubSteps& sub = motSubSteps();
    AxisValueStore& store = axisValues();
    for (int i = 0; i < sub.count; ++i) {
        const double k = i + 1.0;
        const txpos point{sub.start.x + k * sub.increment.x, sub.start.y + k * sub.increment.y,
                          sub.start.z + k * sub.increment.z};
        if (i < sub.count - 1) {
            for (int a = 0; a < kMachineAxes; ++a)
                store.current[a] += store.increment[a];
            for (int a = 0; a < kFurtherValues; ++a)
                store.furtherCurrent[a] += store.furtherIncrement[a];
        } else {
            axisValuesCommit();
        }
        vmUpdateAxisPositions();
        motUpdateToolView(point, sub.stepType);
        if (i % 10 == 0 && engRunState().engStopFlag)
            return;
    }
    sub.done = true;
}

void motStepUpdate(PathMotion& path, int stepType, int pathClass, double x, double y, double z)
{
    const txpos q{x, y, z};
    const bool reducedType = stepType >= 100;
    const int type = reducedType ? stepType - 100 : stepType;
    motionExecState().stepPoint = q;
    StepState& s = motStepState();
    if (mofHolePickReplay().running) {
        if (motSinks().holePickStep)
            motSinks().holePickStep(path.lastStepPoint, q);
        path.lastStepPoint = q;
        return;
    }
    if (motStepOnlyMovesThePath()) {
        path.lastStepPoint = q;
        return;
    }
    const bool running = engRunState().runKind != kRunIdle && engRunState().runKind != kRunPreScan;
    // the jigs, the machine model and the clamped axes meet the tool only where it goes
    const bool checked = running && toolIsThere(type);
    if (!s.suppressUpdates) {
        const txpos p0 = path.lastStepPoint;
        const StepFrame frame = stepFrame();
        computeAxisTargets(q, frame);
        const size_t stored = s.steps.size();
        recordStep(s, q, type, pathClass, reducedType);
        txpos onWork{0, 0, 0};
        const bool known = cutStep(s, type, p0, q, frame.on, onWork);
        const auto jigs = motSinks().checkToolAgainstJigs;
        // a step that hit a jig is drawn in the collision colour
        if (checked && jigs && motJigsHeld() && jigs(p0, q) > 0 && s.steps.size() != stored &&
            !s.steps.empty())
            s.steps.back().colour = motStepColour(1, type);
        rememberLastStep(path, q, frame.on, onWork, known);
    }
    if (checked && motSinks().axisFollowCheck)
        motSinks().axisFollowCheck(axisValues().current.data(), axisValues().target.data(), kMachineAxes);
    if (checked)
        vmCheckCollisionNow();
    axisValuesCommit();
    if (running)
        vmUpdateAxisPositions();
    motUpdateToolView(q, type);
    axisValues().moved.fill(0);
    updateBox(s, q, type);
}
