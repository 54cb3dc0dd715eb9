// Simultaneous moves of the linear and rotary axes: the rotary motion is divided into steps
// of at most the step angle; each step turns the path's kinematics to its angles, moves the
// rotary axis targets and executes the step's straight tool-point motion.
#include <algorithm>
#include <cmath>

#include "core/modal_state.h"
#include "core/run_state.h"
#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_orientation.h"
#include "kinematics/kin_path_record.h"
#include "kinematics/kin_work_frame.h"
#include "mchdef/mch_definition.h"
#include "motion/axis_values.h"
#include "motion/interpolators.h"
#include "motion/motion_buffer.h"
#include "motion/motion_executor.h"
#include "motion/motion_state.h"
#include "motion/motion_sinks.h"
#include "motion/move_accounting.h"
#include "motion/rotary_step.h"
#include "motion/vm_link.h"
#include "sl_vec.h"
#include "txl_attach.h"

namespace {

constexpr double kNoMotion = 1e-10;
constexpr int kBufferReserve = 10;

bool tipModeCode(int32_t code) { return code == 1517 || code == 1518 || code == 1519 || code == 1522; }
// The length-compensation modes whose records carry the program position of the tool.
bool programPositionCode(int32_t code) { return tipModeCode(code) || code == 1521; }
// Modes that turn the table about the tool tip (command 45 each step).
bool tableMoveCode(int32_t code) { return code == 1517 || code == 1519 || code == 1522; }

struct RotaryDelta {
    std::array<double, 3> d{};
    double largest() const { return std::max({std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])}); }
};

int stepCount(double step, double largest)
{
    if (engRunState().runKind == kRunPreScan || step > largest)
        return 1;
    const int cap = std::max(1, mofBuffer().capacity - kBufferReserve);
    const double n = std::floor(largest / step);
    return n >= cap ? cap : std::max(1, static_cast<int>(n));
}

bool movesLinearly(const txpos& d)
{
    return std::fabs(d.x) > kNoMotion || std::fabs(d.y) > kNoMotion || std::fabs(d.z) > kNoMotion;
}

// The time the rotary axes take for their turns, added to the run's rotary-time total:
// each axis's turn in degrees times its ROTATERATE value, the minutes a degree takes; an
// axis without one takes none.
void addRotaryTime(const RotaryDelta& r)
{
    const double* minutesPerDegree = mchDef().rates.rotaryRate;
    for (int i = 0; i < 3; ++i)
        if (minutesPerDegree[i] > 0.0)
            motRunTotals().rotaryTime += std::fabs(r.d[i]) * minutesPerDegree[i];
}

// Rapids and the tip-turning modes account a move by its linear part; a pure rotation of
// those modes by its rotary part. A feed move along a path of its own (a polar point) is
// fed along that path.
void accountMove(int16_t motionType, int32_t pathClass, const MultiAxisMove& move, const txpos& d,
                 const RotaryDelta& r)
{
    const int32_t code = move.modeCode;
    const bool byPart = code == 1517 || code == 1519 || code == 1521 || code == 1522;
    if (motionType == kMotionTypeRapid) {
        motAccountMove(motionType, pathClass, d.x, d.y, d.z, 0, 0, 0);
        addRotaryTime(r);
    } else if (move.pathLength > 0.0)
        motAccountMove(motionType, pathClass, move.pathLength, 0, 0, 0, 0, 0);
    else if (byPart && movesLinearly(d))
        motAccountMove(motionType, pathClass, d.x, d.y, d.z, 0, 0, 0);
    else if (byPart)
        motAccountMove(motionType, pathClass, 0, 0, 0, r.d[0], r.d[1], r.d[2]);
    else
        motAccountMove(motionType, pathClass, d.x, d.y, d.z, r.d[0], r.d[1], r.d[2]);
}

// The machine axes carrying A, B and C (-1 when absent).
std::array<int, 3> rotaryAxes()
{
    return {axisIndexOfReference(kAxisCodeRotA), axisIndexOfReference(kAxisCodeRotB),
            axisIndexOfReference(kAxisCodeRotC)};
}

void moveRotaryTargets(const std::array<int, 3>& axes, const RotaryDelta& increment)
{
    if (motStepState().suppressUpdates)
        return;
    const auto& params = kinParams();
    for (int i = 0; i < 3; ++i)
        if (axes[i] >= 0)
            axisValuesAddTarget(params[3 + i] < 0.0 ? -increment.d[i] : increment.d[i], axes[i]);
}

double intoTurn(double v)
{
    v = std::fmod(v, 360.0);
    return v < 0.0 ? v + 360.0 : v;
}

// A kind-16 move as its steps see it.
struct FiveAxisPlan {
    int32_t code = 0;
    int steps = 1;
    txpos start, end, d;
    std::array<double, 3> startAngles{};
    RotaryDelta delta, increment;
    std::array<int, 3> axes{};
    bool moves = false;
    bool onlyKinematics = false; // a record without a step angle
};

FiveAxisPlan planMove(const MultiAxisMove& move, int16_t motionType)
{
    FiveAxisPlan plan;
    plan.code = move.modeCode;
    double step = move.stepAngle;
    motRotaryStepAngle(&step, motionType, plan.code);
    plan.delta = {move.rotaryDelta};
    plan.steps = stepCount(step, plan.delta.largest());
    for (int i = 0; i < 3; ++i)
        plan.increment.d[i] = plan.delta.d[i] / plan.steps;
    plan.start = move.start;
    plan.end = move.end;
    plan.d = {move.end.x - move.start.x, move.end.y - move.start.y, move.end.z - move.start.z};
    plan.startAngles = kinCurrentRecord().angleCache;
    plan.axes = rotaryAxes();
    plan.moves = movesLinearly(plan.d) || plan.delta.largest() > kNoMotion;
    plan.onlyKinematics = move.stepAngle == 0.0;
    return plan;
}

// Step k of n: the kinematics turned to the step's angles, the rotary targets moved and the
// step's straight motion executed; false when the move ends here.
bool executeStep(PathMotion& path, const FiveAxisPlan& plan, int k, int16_t motionType, int32_t pathClass)
{
    // From the start by the fraction, so that the last step lands on the end exactly.
    const double f = static_cast<double>(k) / plan.steps;
    double angles[3];
    for (int i = 0; i < 3; ++i)
        angles[i] = plan.startAngles[i] + plan.delta.d[i] * f;
    kinTurnTo(angles[0], angles[1], angles[2]);
    txpos out;
    if (tableMoveCode(plan.code))
        kinCallHandler(out, KIN_CMD_TABLE_MOVE, &angles[0], &angles[1], &angles[2], nullptr);
    moveRotaryTargets(plan.axes, plan.increment);
    if (plan.onlyKinematics)
        return false;
    const txpos& s = plan.start;
    const txpos p = k == plan.steps ? plan.end : txpos{s.x + plan.d.x * f, s.y + plan.d.y * f, s.z + plan.d.z * f};
    if (plan.moves || !tipModeCode(plan.code))
        motionExecLinear(path, motionType, pathClass, plan.start, p);
    motionExecState().stepIndex += 1;
    return true;
}

} // namespace

long motionExecFiveAxis(PathMotion& path, int16_t motionType, int32_t pathClass, const MultiAxisMove& move)
{
    const FiveAxisPlan plan = planMove(move, motionType);
    KinPathRecord& r = kinCurrentRecord();
    if (programPositionCode(plan.code))
        r.currentProgPos = move.programPosition;
    accountMove(motionType, pathClass, move, plan.d, plan.delta);
    motionExecState().stepCount = plan.steps;
    motionExecState().stepIndex = 0;
    for (int k = 1; k <= plan.steps; ++k)
        if (!executeStep(path, plan, k, motionType, pathClass))
            return 0;
    for (int i = 0; i < 3; ++i)
        r.angleCache[i] = intoTurn(plan.startAngles[i] + plan.delta.d[i]);
    return 0;
}

namespace {

// A turning move's steps: the last lands on the end and the end angles exactly.
struct TurningSteps {
    txpos start, end;
    std::array<double, 3> startAngles{};
    RotaryDelta delta;
    int steps = 1;

    txpos pointAt(int k) const
    {
        if (k == steps)
            return end;
        const double f = static_cast<double>(k) / steps;
        return {start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f, start.z + (end.z - start.z) * f};
    }
    std::array<double, 3> anglesAt(int k) const
    {
        const double f = static_cast<double>(k) / steps;
        std::array<double, 3> a{};
        for (int i = 0; i < 3; ++i)
            a[i] = startAngles[i] + (k == steps ? delta.d[i] : delta.d[i] * f);
        return a;
    }
};

TurningSteps inOneStep(const TurningMove& move) { return {move.start, move.end, move.startAngles, {move.delta}}; }

void setAngles(const std::array<double, 3>& a) { kinTurnTo(a[0], a[1], a[2]); }

void rebuildFrame()
{
    txpos out;
    kinCallHandler(out, KIN_CMD_REBUILD, nullptr, nullptr, nullptr, nullptr);
}

} // namespace

namespace {

// The further values of the machine model that carry a mounted attachment's angles and the
// turn of the tool-direction orientation.
constexpr int kAttachmentSpinSlot = 0, kAttachmentSwivelSlot = 1, kOrientationSlot = 3;

// The machine's tool-direction orientation follows a turn of the orientation kind: the
// record a tool load puts sets its base, the others its extra angle, so that base + extra
// is the step's third angle.
void followOrientation(double third, bool fromLoad)
{
    COrientation* o = kinOrientation();
    if (!o)
        return;
    if (fromLoad) {
        o->baseAngle = third;
        o->extraAngle = 0.0;
    } else {
        o->extraAngle = third - o->baseAngle;
    }
}

// The station's tool posture set up again after a turn of the orientation without an
// attachment: a turning tool's point turns with the orientation.
void followStationPosture()
{
    if (const auto turn = motSinks().turnAttachment) {
        const double none[3] = {0, 0, 0};
        turn(none, nullptr);
    }
}

// The machine model turns the tool by the orientation's whole turn.
void moveOrientationTarget()
{
    if (const COrientation* o = kinOrientation(); o && vmModelNumber() >= 0)
        axisValuesSetFurtherTarget(o->total(), kOrientationSlot);
}

// The attachment on the path's station: whether there is one, and its kind word.
bool stationAttachment(int32_t* kind)
{
    const auto turn = motSinks().turnAttachment;
    return turn && turn(nullptr, kind);
}

// One step of an attachment turn: the attachment takes the angles and the tool is set up
// on it again, the frame is rebuilt about the work position when the attachment swivels,
// and the tables stay where they stand.
void turnStationAttachment(const std::array<double, 3>& angles, bool swivels, bool orientationKind)
{
    KinPathRecord& r = kinCurrentRecord();
    int32_t kind = 0;
    motSinks().turnAttachment(angles.data(), &kind);
    // the machine model turns the head's parts by its swivel and spin
    if (orientationKind) {
        moveOrientationTarget();
    } else if (vmModelNumber() >= 0) {
        axisValuesSetFurtherTarget(angles[1], kAttachmentSwivelSlot);
        axisValuesSetFurtherTarget(angles[2], kAttachmentSpinSlot);
    }
    if (swivels)
        ncGetWorkPositionXYZ(&r.pivotPoint);
    rebuildFrame();
    r.indexMode = 0;
    setAngles(r.angleCache);
    r.indexMode = 1;
}

} // namespace

long motionExecAttachmentRotation(PathMotion& path, int16_t motionType, int32_t pathClass, const TurningMove& move)
{
    KinPathRecord& r = kinCurrentRecord();
    TurningSteps t = inOneStep(move);
    int32_t attachmentKind = 0;
    const bool attached = stationAttachment(&attachmentKind);
    const bool swivels = attached && ((attachmentKind & kAttachUniversalBit) != 0 || move.orientationKind);
    // an attachment that swivels, or the orientation kind, turns in steps
    if ((swivels || move.orientationKind) && !move.singleStep && !ncInSearchRun()) {
        double step = move.stepAngle;
        motRotaryStepAngle(&step, motionType, 0);
        t.steps = stepCount(step, t.delta.largest());
    }
    motionExecState().stepCount = t.steps;
    motionExecState().stepIndex = 0;
    for (int k = 1; k <= t.steps; ++k) {
        const std::array<double, 3> turned = t.anglesAt(k);
        if (move.orientationKind)
            followOrientation(turned[2], move.singleStep);
        r.indexMode = 0;
        if (attached) {
            turnStationAttachment(turned, swivels, move.orientationKind);
        } else if (move.orientationKind) {
            followStationPosture();
            ncGetWorkPositionXYZ(&r.pivotPoint);
            rebuildFrame();
            moveOrientationTarget();
            setAngles(r.angleCache);
        } else {
            // the attachment turns the tool, not the tables: the work stays as the tables left it
            double a = r.angleCache[0] + turned[0], b = r.angleCache[1] + turned[1], c = r.angleCache[2] + turned[2];
            txpos out;
            kinCallHandler(out, KIN_CMD_SET_ANGLES, &a, &b, &c, nullptr);
        }
        r.indexMode = 1;
        const txpos p = t.pointAt(k);
        motionExecLinear(path, motionType, pathClass, t.start, p);
        motionExecState().stepIndex += 1;
    }
    r.indexMode = 0;
    return 0;
}

long motionExecRotaryPivot(PathMotion& path, int16_t motionType, int32_t pathClass, const TurningMove& move)
{
    KinPathRecord& r = kinCurrentRecord();
    r.indexMode = 0;
    TurningSteps t = inOneStep(move);
    if (motionType != 0)
        addRotaryTime(t.delta);
    double step = move.stepAngle;
    motRotaryStepAngle(&step, motionType, 0);
    t.steps = stepCount(step, t.delta.largest());
    RotaryDelta increment;
    for (int i = 0; i < 3; ++i)
        increment.d[i] = t.delta.d[i] / t.steps;
    const std::array<int, 3> axes = rotaryAxes();
    const double pivotLength = move.pivotLength;
    for (int k = 1; k <= t.steps; ++k) {
        setAngles(t.anglesAt(k));
        if (!motStepState().suppressUpdates)
            for (int i = 0; i < 3; ++i)
                if (axes[i] >= 0)
                    axisValuesAddTarget(increment.d[i], axes[i]);
        if (pivotLength != 0.0) {
            double x = pivotLength, zero = 0.0;
            txpos head{pivotLength, 0, 0};
            kinCallHandler(head, KIN_CMD_HEAD_POINT, &x, &zero, &zero, nullptr);
            r.pivotPoint = slvec::Add(head, move.pivotOffset);
            rebuildFrame();
        }
        const txpos p = t.pointAt(k);
        motionExecLinear(path, motionType, pathClass, t.start, p);
    }
    return 0;
}
