// Rotary axis values and the per-path frames: the rollover rules by mode digit, the
// set-up rotation by machine plane, the reset of every path's record and the table frame.
#include "kinematics/kin_axis_values.h"

#include <cmath>

#include "core/axis_table.h"

namespace {

// Keeps a half turn that rounding pushed just past 180 positive, instead of flipping it to nearly
// -180.
constexpr double kHalfTurnTolerance = 1e-10;

double intoTurn(double v)
{
    // fmod keeps the sign of its argument, so -90 stays -90 here and becomes 270 on return.
    v = std::fmod(v, 360.0);
    return v < 0.0 ? v + 360.0 : v;
}

int modeOf(int axis)
{
    const KinRotaryState& s = kinRotaryState();
    const int d = static_cast<int>(kinParams()[6]);
    // One decimal digit per axis, hundreds for A, tens for B and units for C: 120 gives modes 1, 2
    // and 0.
    const int digits[3] = {(d % 1000) / 100, (d % 100) / 10, d % 10};
    const int32_t k = s.motionKind;
    // This case comes first, so it beats both the override and the parameter digits.
    if ((k == 1517 || k == 1518 || k == 1519 || k == 1521 || k == 1522) && s.fiveAxisReset == 1)
        return 0;
    // An override of -1 falls back to the axis digit, but with 3 replaced by 0, so only an
    // explicit override of 3 turns rollover off here.
    if (s.overrideOn)
        return s.overrideMode[axis] != -1 ? s.overrideMode[axis] : (digits[axis] == 3 ? 0 : digits[axis]);
    return digits[axis];
}

double shortestMove(double target, double from)
{
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20
    // below.
    double move = intoTurn(target - from);
    if (move > 180.0 && std::fabs(move - 180.0) > kHalfTurnTolerance)
        move -= 360.0;
    return move;
}

// The sign of value only picks the way round. From 350 to a target of 10, a positive value gives
// 20 and a negative one -340; a target equal to from gives 0 either way.
double signedMove(double value, double target, double from)
{
    double move = target - from;
    if (value >= 0.0) {
        if (from >= target)
            move += 360.0;
        while (move >= 360.0)
            move -= 360.0;
    } else {
        if (!(from > target))
            move -= 360.0;
        while (move <= -360.0)
            move += 360.0;
    }
    return move;
}

double directedMove(double target, double from, int32_t direction)
{
    const double q = intoTurn(target);
    const double diff = q - from;
    // Directions 0 and 1 turn negative, others positive: from 350 to 10 that is -340 or 20. Equal
    // angles give no move.
    if (direction != 0 && direction != 1)
        return from <= q ? diff : diff + 360.0;
    return from < q ? diff - 360.0 : diff;
}

void resetRecord(KinPathRecord& r, int32_t plane, const txpos& initial)
{
    // Saved across the wipe because a plane without a case below keeps its earlier angles.
    const auto setupAngles = r.setupAngles;
    r = KinPathRecord{};
    r.setupAngles = setupAngles;
    switch (plane) {
    case 10: r.setupAngles = {0, 0, 0}; break;
    case 11: r.setupAngles = {-90, 0, 0}; break;
    case 13: r.setupAngles = {0, -90, 0}; break;
    case -13: r.setupAngles = {0, 90, 0}; break;
    case -11: r.setupAngles = {90, 0, 0}; break;
    case -10: r.setupAngles = {180, 0, 0}; break;
    default: break;
    }
    r.pivotPoint = r.currentProgPos = r.toolOffset = initial;
    r.centreA = r.centreB = r.centreC = r.rotationCentre = initial;
    r.rotaryTriple1 = r.rotaryTriple2 = {initial.x, initial.y, initial.z};
}

} // namespace

KinRotaryState& kinRotaryState()
{
    static KinRotaryState s;
    return s;
}

double kinRotaryAxisValue(int32_t axisCode, double* value)
{
    const int axis = axisCode - kAxisCodeRotA;
    if (axis < 0 || axis > 2)
        return 0.0;
    KinRotaryState& s = kinRotaryState();
    const double k = kinParams()[3 + axis];
    const double sign = k < 0.0 ? -1.0 : 1.0;
    // Without a value the stored positions stay as they are.
    if (!value)
        return sign * 0.0;
    const int mode = modeOf(axis);
    if (mode < 0 || mode > 4)
        return 0.0;
    const double& o3 = s.offsets[axis][0];
    const double o = s.noOffset ? 0.0 : o3 + s.offsets[axis][1] + s.offsets[axis][2];
    const double v = *value;
    // Mode 4 stays absolute even under incremental programming, and then takes the shortest way
    // like mode 0.
    const bool incremental = s.incremental == 1 && mode != 4;
    // Mode 3 measures from the unwrapped position, the others from the wrapped one: after a
    // rollover move to 370 these are 370 and 10.
    double m = mode == 3 ? s.lastLinear[axis] : s.lastMachine[axis];
    double target, move;
    if (mode == 3) {
        target = incremental ? v + m : v + o;
        move = incremental ? v : v + o - m;
        *value = target;
        s.lastMachine[axis] = s.lastLinear[axis] = target;
        return sign * move;
    }
    // The programmed value is itself the move, so full turns survive and no offset is added: 400
    // from 350 moves 400 and ends at machine value 30.
    if (incremental) {
        target = v + m;
        move = v;
    } else if (mode == 1) {
        target = std::fabs(v) + o;
        move = signedMove(v, target, m);
    } else if (mode == 2) {
        target = v + o;
        move = directedMove(target, m, s.direction[axis]);
    } else {
        target = v + o;
        move = shortestMove(target, m);
    }
    // Stored before wrapping, so a later mode 3 move continues from the full angle.
    s.lastLinear[axis] = target;
    *value = intoTurn(target);
    s.lastMachine[axis] = *value;
    // The parameter's sign reverses only the returned move; the stored positions keep the
    // program's sense.
    return sign * move;
}

void kinBuildSetupRotation(KinPathRecord& r)
{
    // kinBuildTableFrame reads the stored matrix, so changed set-up angles take effect only after
    // this runs again.
    const double a = r.setupAngles[0] * kDegToRad, b = r.setupAngles[1] * kDegToRad, g = r.setupAngles[2] * kDegToRad;
    // Rz(-γ)·Rx(-α)·Ry(-β): the slots are already the negated rotations.
    r.setupRotation = kinM4x4Multiply(kinM4x4Multiply(kinM4x4RotY(b), kinM4x4RotX(a)), kinM4x4RotZ(g));
}

void kinBuildSetupRotationInverse(KinPathRecord& r)
{
    const double a = r.setupAngles[0] * kDegToRad, b = r.setupAngles[1] * kDegToRad, g = r.setupAngles[2] * kDegToRad;
    // Rz(γ)·Ry(β)·Rx(α).
    r.setupRotationInverse =
        kinM4x4Multiply(kinM4x4Multiply(kinM4x4RotX(-a), kinM4x4RotY(-b)), kinM4x4RotZ(-g));
}

void kinResetPathMatrices()
{
    int32_t& current = ncCurrentPath();
    const int32_t saved = current;
    KinEngineValues& e = kinEngine();
    for (int ch = 0; ch < kKinPaths; ++ch) {
        // Handlers find their record through the current path, so it must be switched before each
        // call.
        current = ch;
        resetRecord(kinPathRecords()[ch], e.machinePlane, e.initialPosition);
        if (e.slots[ch]) {
            txpos out;
            e.slots[ch](&out, KIN_CMD_INIT, nullptr, nullptr, nullptr, nullptr);
        }
        // Copied after the handler has run, since its initialisation may rebuild tablesFrame.
        kinPathRecords()[ch].turnedTables = kinPathRecords()[ch].tablesFrame;
    }
    current = (saved >= 0 && saved < kKinPaths) ? saved : 0;
}

void kinBuildTableFrame()
{
    // Must precede the product below, which reads spindleFrame from the record.
    kinBuildSpindleFrame();
    KinPathRecord& r = kinCurrentRecord();
    r.pivotTranslation = kinM4x4Translate(r.pivotPoint);
    r.centreMinus = kinM4x4Translate({-r.rotationCentre.x, -r.rotationCentre.y, -r.rotationCentre.z});
    r.centrePlus = kinM4x4Translate(r.rotationCentre);
    r.tablesFrame = kinM4x4Multiply(kinM4x4Multiply(r.centreMinus, r.tableRotation), r.centrePlus);
    // Applied right to left: spindle frame, pivot, the tables (-centre, rotation, +centre), set-up.
    KinM4 f = kinM4x4Multiply(kinM4x4Multiply(r.spindleFrame, r.pivotTranslation), r.tablesFrame);
    if (kinEngine().machinePlane != kMachinePlaneXY)
        f = kinM4x4Multiply(f, r.setupRotation);
    r.machineFrame = f;
}

KinM4 kinPreviewRotation(int axis, double degrees)
{
    const txpos c = kinAxisCentre(axis);
    // The whole parameter scales the angle here, not just its sign as in kinRotaryAxisValue. The
    // axis must be 0 to 2 because it also indexes the parameters.
    const double t = degrees * kinParams()[3 + axis] * kDegToRad;
    const KinM4 slot = axis == 0 ? kinM4x4RotX(t) : axis == 1 ? kinM4x4RotY(t) : kinM4x4RotZ(t);
    KinM4 m = kinM4x4Translate({-c.x, -c.y, -c.z});
    m = kinM4x4Multiply(m, slot);
    return kinM4x4Multiply(m, kinM4x4Translate(c));
}
