// Heads over a C table of their own kind: SPN_INDEX_TBL_YonC (an indexing head set by B
// and C index angles over a C table carried by the Y axis) and EX_SPN_B_TBL_C (a B head
// whose swivel axis is inclined about X by a fixed angle, over a C table).
#include <cmath>

#include "core/modal_state.h"
#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_rotary_axis.h"
#include "kinematics/kin_type_parts.h"
#include "kinematics/kin_types.h"
#include "mchdef/mch_definition.h"

namespace {

// Slots of the B and C axes, counted from A = 0; angleCache, lastMachine and kinAxisCentre() share
// this numbering.
constexpr int kB = 1, kC = 2;

// The set-up rotation acts after m, because kinM4x4Multiply() applies its first argument first. On
// the XY plane m passes through unchanged.
KinM4 withSetup(const KinPathRecord& r, const KinM4& m)
{
    return kinEngine().machinePlane != kMachinePlaneXY ? kinM4x4Multiply(m, r.setupRotation) : m;
}

// Starts at 0 and outlives the call, so a frame built in polar mode still finds the Y of the last
// build outside it.
double& savedY()
{
    static double y = 0.0;
    return y;
}

// The C line follows the programmed Y, or the last one outside the polar mode.
void kinBuildSpnIndexTblYonCFrame(KinPathRecord& r)
{
    const ModalState& m = ncModal();
    if (m.axisConvMode != kAxisConvPolar)
        savedY() = m.programPos.y;
    // With the rotation centre at Y 10 and a programmed Y of 25 the line lies at Y 35. If polar
    // mode then programs Y 40, it stays at 35.
    const txpos centre{r.rotationCentre.x, r.rotationCentre.y + savedY(), r.rotationCentre.z};
    const KinM4 turn = kinChain({r.axisRotB, r.axisRotC});
    kinBuildTurnedFrame(r, {{&turn, centre}}, r.pivotPoint);
}

// The inverse is computed from the finished forward matrix, so the forward one has to be stored
// first. It takes in the set-up rotation and needs no factor list of its own.
void yonCComposites(KinPathRecord& r, const KinM4& head)
{
    r.forwardMatrix = withSetup(r, kinChain({head, r.axisRotC}));
    r.inverseMatrix = kinM4x4Inverse(r.forwardMatrix);
}

// The same command means two things. In index mode 0, c turns the table and b is not read; in the
// other modes b and c set the head and the table's rotation stays as it was.
void yonCSetAngles(KinPathRecord& r, double b, double c)
{
    if (r.indexMode == 0) {
        r.tableAngleC = c * kDegToRad;
        r.axisRotC = kinM4x4RotZ(r.tableAngleC); // right-handed Rz(-c)
        // compositeB and compositeC still hold the last indexed head position, so the head keeps
        // its tilt while the table turns.
        yonCComposites(r, kinChain({r.compositeB, r.compositeC}));
        kinBuildSpnIndexTblYonCFrame(r);
        return;
    }
    r.baseAngleB = b * kDegToRad;
    r.baseAngleC = c * kDegToRad;
    // The slots turn by minus their argument, hence the sign: b = 90 gives kinM4x4RotY(-pi/2),
    // which swings the Z direction onto +X. The inverse takes the angle unsigned.
    r.compositeB = r.bCopySlot = kinM4x4RotY(-r.baseAngleB); // right-handed Ry(b)
    r.inverseB = kinM4x4RotY(r.baseAngleB);
    r.compositeC = kinM4x4RotZ(-r.baseAngleC); // right-handed Rz(c)
    r.inverseC = kinM4x4RotZ(r.baseAngleC);
    r.headMatrix = kinChain({r.compositeB, r.compositeC});
    yonCComposites(r, r.headMatrix);
}

} // namespace

txpos* kinSpnIndexTblYonC(txpos* out, long command, double* a, double* b, double* c, txpos*)
{
    *out = {0, 0, 0};
    KinPathRecord& r = kinCurrentRecord();
    switch (command) {
    case KIN_CMD_INIT:
        r.centreC = kinAxisCentre(kC);
        r.state = 0;
        r.rotationCentre = {r.centreC.x, r.centreC.y, 0.0};
        // The set-up rotation comes before the composites, since kinBuildForwardMatrix()
        // multiplies by it when the machine plane is not XY.
        kinBuildSetupRotation(r);
        kinBuildSetupRotationInverse(r);
        r.forwardMatrix = kinBuildForwardMatrix(&r.compositeB, &r.compositeA, &r.compositeC);
        r.inverseMatrix = kinM4x4Inverse(r.forwardMatrix);
        kinBuildSpnIndexTblYonCFrame(r);
        r.progToMachine = kKinIdentity;
        break;
    case KIN_CMD_SET_ANGLES: yonCSetAngles(r, kinValueOf(b), kinValueOf(c)); break;
    case KIN_CMD_AXIS_VALUES: out->z = kinRotaryAxisValue(kAxisCodeRotC, c); break;
    case KIN_CMD_HEAD_POINT:
        // the indexed head turns the point; outside index mode the station's placement does
        *out = posMultiM4x4({kinValueOf(a), kinValueOf(b), kinValueOf(c)},
                            r.indexMode != 0 ? r.headMatrix : kinStationToolSetting());
        break;
    case KIN_CMD_REBUILD:
        if (r.indexMode == 0 || r.indexMode == 1)
            kinBuildSpnIndexTblYonCFrame(r);
        break;
    // kinMachinePoint() lists this handler among those it answers straight from progToMachine,
    // without calling it. Anything added to this case would be missed there, unless the type also
    // leaves that list.
    case KIN_CMD_MACHINE_POINT:
        *out = posMultiM4x4({kinValueOf(a), kinValueOf(b), kinValueOf(c)}, r.progToMachine);
        break;
    case KIN_CMD_SET_CALC_MATRIX: kinEngine().calcMatrix = kKinIdentity; break;
    case KIN_CMD_AXIS_MASK: *out = {0, 0, 1}; break;
    // Commands without a case, KIN_CMD_SOLVE among them, return the zero point set on entry.
    default: break;
    }
    return out;
}

// ---- EX_SPN_B_TBL_C

namespace {

constexpr long kLocationExSolve = 459;

// Read from the machine definition at each call, so composites and solver use the same current
// value.
double inclination() { return mchDef().machine.pivotAngles[0] * kDegToRad; }

// The head turns by B about a Y axis leaned by the inclination: untilt, turn, tilt back. At
// inclination 0 this is a plain B turn. The inverse lists the opposite factors in reverse order,
// so a change to one chain must be mirrored in the other.
void exComposites(KinPathRecord& r)
{
    const double g = inclination();
    const KinM4 tilt = kinM4x4RotX(-g), untilt = kinM4x4RotX(g); // right-handed Rx(gamma), Rx(-gamma)
    // The returned matrix is replaced below; the call matters for what it writes on the way,
    // forwardMatrixSL and bCopySlot.
    r.forwardMatrix = kinBuildForwardMatrix(&r.compositeB, &r.compositeC, nullptr);
    r.headMatrix = kinChain({untilt, r.compositeB, tilt});
    r.forwardMatrix = kinChain({r.headMatrix, r.compositeC});
    r.inverseMatrix = kinChain({r.inverseC, untilt, r.inverseB, tilt});
}

// The cache holds degrees and spares only the sines and cosines of an unchanged axis; frame and
// composites are rebuilt on every call. Cache and rotation slots must change together, or a
// repeated angle would keep a stale rotation.
void exSetAngles(KinPathRecord& r, double b, double c)
{
    if (b != r.angleCache[kB]) {
        const double t = b * kDegToRad;
        r.axisRotB = r.compositeB = r.bCopySlot = kinM4x4RotY(-t); // right-handed Ry(b)
        r.inverseB = kinM4x4RotY(t);
        r.angleCache[kB] = b;
    }
    if (c != r.angleCache[kC]) {
        const double t = c * kDegToRad;
        r.axisRotC = r.compositeC = kinM4x4RotZ(r.baseAngleC + t); // right-handed Rz(-c)
        r.inverseC = kinM4x4RotZ(r.baseAngleC - t);
        r.angleCache[kC] = c;
    }
    kinBuildSpnTblCFrame(r);
    exComposites(r);
}

// The direction angle of (x, y) in degrees, [0, 360) with the axes exact.
double directionAngle(double x, double y)
{
    if (std::fabs(x) < 1e-10 && std::fabs(y) < 1e-10)
        return 0.0;
    if (std::fabs(x) < 1e-10)
        return y > 0 ? 90.0 : 270.0;
    if (std::fabs(y) < 1e-10)
        return x > 0 ? 0.0 : 180.0;
    const double t = std::atan(std::fabs(y) / std::fabs(x)) / kDegToRad;
    // Below the positive X axis the result is negative: (1, -1) gives -45, while (-1, -1) gives
    // 225. The solver adds 360 to a negative C afterwards.
    if (x > 0)
        return y > 0 ? t : -t;
    return y > 0 ? 180.0 - t : 180.0 + t;
}

// Closed form: B from the vertical part of the direction, C turning the head's horizontal
// direction onto the direction's. A direction the inclined head cannot reach is reported and
// moves nothing.
txpos kinSolveExSpnBTblC(const txpos& v, bool flag, long)
{
    const double g = inclination(), sg = std::sin(g), cg = std::cos(g);
    // The head's Z direction has the height sin²g + cos²g·cos B, solved here for cos B. With g =
    // 45 degrees and v = (1, 0, 0) this is (0 - 0.5) / 0.5 = -1, so B = 180. The head then points
    // along +Y, c0 is 90, and C = 0 - 90 becomes 270 when both factors are 1.
    const double cosB = (v.z - sg * sg) / (cg * cg);
    // NaN would pass the size comparison, so it needs the finite test. An overshoot within 1e-12
    // counts as rounding and is clamped before acos, which would otherwise return NaN.
    if (!std::isfinite(cosB) || std::fabs(cosB) > 1.0 + 1e-12) {
        kinReportWithBlockText(kMsgRotarySolveFailed, (1L << 24) | kLocationExSolve);
        return {0, 0, 0};
    }
    const double bRad = std::acos(std::fmax(-1.0, std::fmin(1.0, cosB)));
    const double c0 = directionAngle(cg * std::sin(bRad), sg * cg * (1.0 - std::cos(bRad)));
    // The channel's factors apply before the wrap: with a factor of -1, B = 90 becomes -90 and
    // then 270.
    double b = bRad / kDegToRad * kinParams()[4];
    double c = (directionAngle(v.x, v.y) - c0) * kinParams()[5];
    if (b < 0)
        b += 360.0;
    if (c < 0)
        c += 360.0;
    txpos out{0, b, c};
    if (flag) {
        const KinRotaryState& s = kinRotaryState();
        // Returned as moves from the last machine angles, with A going back to 0. The differences
        // are not wrapped: from B 350 to a solution of 10 the move is -340.
        out = {-s.lastMachine[0], b - s.lastMachine[kB], c - s.lastMachine[kC]};
    }
    return out;
}

// Gives kinTableCommand() the C slot, its rotation function and the record's centre for the
// commands this handler passes on.
const KinTableAxis kTableC{kC, kinM4x4RotZ, &KinPathRecord::centreC};

} // namespace

txpos* kinExSpnBTblC(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    *out = {0, 0, 0};
    KinPathRecord& r = kinCurrentRecord();
    switch (command) {
    case KIN_CMD_INIT:
        r.centreC = r.rotationCentre = kinAxisCentre(kC);
        r.state = 0;
        kinBuildSetupRotation(r);
        kinBuildSetupRotationInverse(r);
        exComposites(r);
        r.progToMachine = kKinIdentity;
        kinBuildSpnTblCFrame(r);
        break;
    case KIN_CMD_SET_ANGLES: exSetAngles(r, kinValueOf(b), kinValueOf(c)); break;
    case KIN_CMD_AXIS_VALUES:
        out->y = kinRotaryAxisValue(kAxisCodeRotB, b);
        out->z = kinRotaryAxisValue(kAxisCodeRotC, c);
        break;
    case KIN_CMD_HEAD_POINT: *out = posMultiM4x4({kinValueOf(a), kinValueOf(b), kinValueOf(c)}, r.headMatrix); break;
    case KIN_CMD_REBUILD: kinBuildSpnTblCFrame(r); break;
    // Answered directly by kinMachinePoint() for this type too, so both must keep giving the same
    // point.
    case KIN_CMD_MACHINE_POINT:
        *out = posMultiM4x4({kinValueOf(a), kinValueOf(b), kinValueOf(c)}, r.progToMachine);
        break;
    case KIN_CMD_SOLVE: case KIN_CMD_SOLVE_PLUS: case KIN_CMD_SOLVE_MINUS:
        *out = kinSolveExSpnBTblC(kinToolVector(), true, command);
        break;
    case KIN_CMD_AXIS_MASK: *out = {0, 1, 1}; break;
    default: kinTableCommand({&kTableC, nullptr}, kinSolveExSpnBTblC, *out, command, a, b, c, p); break;
    }
    return out;
}
