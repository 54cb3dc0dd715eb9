// Spindle heads with two rotary axes (SPN_AonB, SPN_BonA, SPN_AonC, SPN_BonC and its
// synonym GIMBLE), the one-A-axis head SPN_A and the nutating head INGERSOLL.
#include <cmath>

#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_rotary_axis.h"
#include "kinematics/kin_type_parts.h"
#include "kinematics/kin_types.h"

namespace {

constexpr int kA = 0, kB = 1, kC = 2;

KinM4 KinPathRecord::*const kSlot[3] = {&KinPathRecord::axisRotA, &KinPathRecord::axisRotB, &KinPathRecord::axisRotC};
KinM4 KinPathRecord::*const kInput[3] = {&KinPathRecord::compositeA, &KinPathRecord::compositeB,
                                         &KinPathRecord::compositeC};
KinM4 KinPathRecord::*const kInverse[3] = {&KinPathRecord::inverseA, &KinPathRecord::inverseB,
                                           &KinPathRecord::inverseC};
constexpr int32_t kCode[3] = {kAxisCodeRotA, kAxisCodeRotB, kAxisCodeRotC};
KinM4 (*const kBuilder[3])(double) = {kinBuilderA, kinBuilderB, kinBuilderC};

double& coordinate(txpos& p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; }
double* angleOf(int axis, double* a, double* b, double* c) { return axis == kA ? a : axis == kB ? b : c; }

// One head axis: the slot for an angle is its builder of sign times the angle.
struct HeadAxis {
    int axis;
    double sign;
};
// A head of two axes: the inner one turns the tool first, the outer one carries it.
struct TwoAxisHead {
    HeadAxis inner, outer;
    KinDirectionSolver solve;
    bool compositesAtInit;   // the C heads build their composites at the reset
    bool directionOffsets;   // command 46 takes the work offsets off
    int flattenAxis;         // command 53 tests this axis's angle; -1 none
};

void headComposites(KinPathRecord& r, const TwoAxisHead& h)
{
    r.headMatrix = kinChain({r.*kInput[h.inner.axis], r.*kInput[h.outer.axis]});
    r.forwardMatrix = kinBuildForwardMatrix(&r.headMatrix, nullptr, nullptr);
    r.inverseMatrix = kinBuildInverseMatrix(&(r.*kInverse[h.outer.axis]), &(r.*kInverse[h.inner.axis]), nullptr);
}

void headSlot(KinPathRecord& r, const HeadAxis& x, double degrees)
{
    const double t = x.sign * degrees * kDegToRad;
    r.*kSlot[x.axis] = r.*kInput[x.axis] = kBuilder[x.axis](t);
    r.*kInverse[x.axis] = kBuilder[x.axis](-t);
    if (x.axis == kB)
        r.bCopySlot = r.axisRotB;
    r.angleCache[x.axis] = degrees;
}

void headInit(KinPathRecord& r, const TwoAxisHead& h)
{
    KinEngineValues& e = kinEngine();
    int32_t* index[3] = {&e.kinAxisIndexA, &e.kinAxisIndexB, &e.kinAxisIndexC};
    for (int k = 0; k < 3; ++k)
        *index[k] = k == h.inner.axis || k == h.outer.axis ? kinRotaryAxisIndex(kCode[k]) : -1;
    r.angleCache = {0, 0, 0};
    if (h.compositesAtInit) {
        kinBuildSetupRotation(r);
        kinBuildSetupRotationInverse(r);
        headComposites(r, h);
    }
    r.progToMachine = kKinIdentity;
    kinBuildHeadFrame();
}

txpos solveDirection(const TwoAxisHead& h, double* a, double* b, double* c)
{
    txpos out = h.solve({kinValueOf(a), kinValueOf(b), kinValueOf(c)}, false, KIN_CMD_DIRECTION);
    if (h.directionOffsets) {
        const auto& offsets = kinRotaryState().offsets;
        out.x -= offsets[kA][0];
        out.y -= offsets[kB][0];
    }
    return out;
}

txpos* headHandler(const TwoAxisHead& h, txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    *out = {0, 0, 0};
    KinPathRecord& r = kinCurrentRecord();
    switch (command) {
    case KIN_CMD_INIT: headInit(r, h); break;
    case KIN_CMD_SET_ANGLES:
        for (const HeadAxis& x : {h.inner, h.outer})
            headSlot(r, x, kinValueOf(angleOf(x.axis, a, b, c)));
        kinBuildHeadFrame();
        headComposites(r, h);
        break;
    case KIN_CMD_AXIS_VALUES:
        for (int k : {h.inner.axis, h.outer.axis})
            coordinate(*out, k) = kinRotaryAxisValue(kCode[k], angleOf(k, a, b, c));
        break;
    case KIN_CMD_HEAD_POINT: *out = posMultiM4x4({kinValueOf(a), kinValueOf(b), kinValueOf(c)}, r.headMatrix); break;
    case KIN_CMD_REBUILD: kinBuildHeadFrame(); break;
    case KIN_CMD_MACHINE_POINT:
        *out = posMultiM4x4({kinValueOf(a), kinValueOf(b), kinValueOf(c)}, r.progToMachine);
        break;
    case KIN_CMD_SOLVE: case KIN_CMD_SOLVE_PLUS: case KIN_CMD_SOLVE_MINUS:
        *out = h.solve(kinToolVector(), true, command);
        break;
    case KIN_CMD_DIRECTION: *out = solveDirection(h, a, b, c); break;
    case KIN_CMD_SET_CALC_MATRIX: kinEngine().calcMatrix = kKinIdentity; break;
    case KIN_CMD_AXIS_MASK: coordinate(*out, h.inner.axis) = coordinate(*out, h.outer.axis) = 1.0; break;
    case 52: out->x = 1.0; break;
    case 53:
        if (h.flattenAxis >= 0)
            kinFlattenAtZero(kCode[h.inner.axis], kCode[h.outer.axis], angleOf(h.flattenAxis, a, b, c), p);
        break;
    default: break;
    }
    return out;
}

// The calculator's second angle turns the right-handed way; its first angle turns by the
// slot rotation before a C axis and the right-handed way before an A or B axis. Each angle
// is taken with the sign that makes the head's own slot turn the tool onto the direction.
constexpr KinTwoAxisSolve kSolveAonB{kAxisCodeRotA, kAxisCodeRotB, -1.0, 1.0, false, kinLocation(1, 443),
                                     kinLocation(2, 454)};
constexpr KinTwoAxisSolve kSolveAonC{kAxisCodeRotA, kAxisCodeRotC, -1.0, -1.0, false, kinLocation(1, 444),
                                     kinLocation(2, 454)};
constexpr KinTwoAxisSolve kSolveBonA{kAxisCodeRotB, kAxisCodeRotA, 1.0, -1.0, false, kinLocation(1, 447),
                                     kinLocation(2, 454)};
constexpr KinTwoAxisSolve kSolveBonC{kAxisCodeRotB, kAxisCodeRotC, -1.0, -1.0, false, kinLocation(1, 448),
                                     kinLocation(2, 454)};

txpos kinSolveSpnAonB(const txpos& d, bool flag, long command) { return kinSolveTwoAxis(kSolveAonB, d, flag, command); }
txpos kinSolveSpnAonC(const txpos& d, bool flag, long command) { return kinSolveTwoAxis(kSolveAonC, d, flag, command); }
txpos kinSolveSpnBonA(const txpos& d, bool flag, long command) { return kinSolveTwoAxis(kSolveBonA, d, flag, command); }
txpos kinSolveSpnBonC(const txpos& d, bool flag, long command) { return kinSolveTwoAxis(kSolveBonC, d, flag, command); }

const TwoAxisHead kAonB{{kA, 1.0}, {kB, -1.0}, kinSolveSpnAonB, false, true, -1};
const TwoAxisHead kBonA{{kB, -1.0}, {kA, 1.0}, kinSolveSpnBonA, false, true, -1};
const TwoAxisHead kAonC{{kA, -1.0}, {kC, 1.0}, kinSolveSpnAonC, true, false, kA};
const TwoAxisHead kBonC{{kB, -1.0}, {kC, 1.0}, kinSolveSpnBonC, true, false, kB};

} // namespace

txpos* kinSpnAonB(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return headHandler(kAonB, out, command, a, b, c, p);
}
txpos* kinSpnBonA(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return headHandler(kBonA, out, command, a, b, c, p);
}
txpos* kinSpnAonC(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return headHandler(kAonC, out, command, a, b, c, p);
}
txpos* kinGimble(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return headHandler(kBonC, out, command, a, b, c, p);
}

txpos* kinSpnA(txpos* out, long command, double* a, double* b, double* c, txpos*)
{
    *out = {0, 0, 0};
    KinPathRecord& r = kinCurrentRecord();
    switch (command) {
    case KIN_CMD_INIT: {
        KinEngineValues& e = kinEngine();
        e.kinAxisIndexA = kinRotaryAxisIndex(kAxisCodeRotA);
        e.kinAxisIndexB = e.kinAxisIndexC = -1;
        r.angleCache = {0, 0, 0};
        r.progToMachine = kKinIdentity;
        kinBuildHeadFrame();
        break;
    }
    case KIN_CMD_SET_ANGLES: {
        const double t = kinValueOf(a) * kDegToRad;
        r.axisRotA = r.compositeA = r.headMatrix = kinM4x4RotX(-t); // right-handed Rx(a), never a slant axis
        r.inverseA = kinM4x4RotX(t);
        r.angleCache[kA] = kinValueOf(a);
        kinBuildHeadFrame();
        r.forwardMatrix = kinBuildForwardMatrix(&r.headMatrix, nullptr, nullptr);
        r.inverseMatrix = kinBuildInverseMatrix(&r.inverseA, nullptr, nullptr);
        break;
    }
    case KIN_CMD_AXIS_VALUES: out->x = kinRotaryAxisValue(kAxisCodeRotA, a); break;
    case KIN_CMD_HEAD_POINT: *out = posMultiM4x4({kinValueOf(a), kinValueOf(b), kinValueOf(c)}, r.headMatrix); break;
    case KIN_CMD_REBUILD: kinBuildHeadFrame(); break;
    case KIN_CMD_MACHINE_POINT:
        *out = posMultiM4x4({kinValueOf(a), kinValueOf(b), kinValueOf(c)}, r.progToMachine);
        break;
    case KIN_CMD_SOLVE: case KIN_CMD_SOLVE_PLUS: case KIN_CMD_SOLVE_MINUS:
        out->x = kinSolveSingleAxis(kAxisCodeRotA, kinToolVector());
        break;
    case KIN_CMD_SET_CALC_MATRIX: kinEngine().calcMatrix = kKinIdentity; break;
    case KIN_CMD_AXIS_MASK: out->x = 1.0; break;
    default: break;
    }
    return out;
}

// ---- INGERSOLL: a B axis inclined 50 degrees to the spindle over a C axis. B tilts the
// tool by the nutation angle theta from the C axis and turns it by delta about it.

namespace {

const double kSin50 = std::sin(50.0 * kDegToRad);
const double kSin50Squared = kSin50 * kSin50;
const double kCos50Squared = 1.0 - kSin50Squared;

struct Nutation {
    double theta, gamma; // radians
};

Nutation nutation(double bDegrees, double cDegrees)
{
    const double b = bDegrees * kDegToRad, c = cDegrees * kDegToRad;
    const double theta = std::acos(std::fmax(-1.0, std::fmin(1.0, std::cos(b) * kSin50Squared + kCos50Squared)));
    double delta = 0.0;
    if (std::fabs(theta) >= 1e-5)
        delta = std::asin(std::fmax(-1.0, std::fmin(1.0, std::sin(b) * kSin50 / std::sin(theta))));
    return {theta, c + delta - std::acos(0.0)};
}

void ingersollFrame(KinPathRecord& r)
{
    // The A slot is cleared; the inverse composite is kept, as it still undoes the forward one.
    r.axisRotA = r.compositeA = kKinIdentity;
    r.pivotTranslation = kinM4x4Translate(r.pivotPoint);
    r.tablesFrame = kKinIdentity;
    r.machineFrame = kinChain({r.pivotTranslation, r.axisRotB, r.axisRotC});
}

} // namespace

txpos* kinIngersoll(txpos* out, long command, double* a, double* b, double* c, txpos*)
{
    *out = {0, 0, 0};
    KinPathRecord& r = kinCurrentRecord();
    switch (command) {
    case KIN_CMD_INIT: r.angleCache = {0, 0, 0}; break;
    case KIN_CMD_SET_ANGLES: {
        const Nutation n = nutation(kinValueOf(b), kinValueOf(c));
        r.axisRotB = r.compositeB = r.bCopySlot = kinM4x4RotY(-n.theta); // right-handed Ry(theta)
        r.inverseB = kinM4x4RotY(n.theta);
        r.axisRotC = r.compositeC = kinM4x4RotZ(n.gamma); // right-handed Rz(-gamma)
        r.inverseC = kinM4x4RotZ(-n.gamma);
        r.angleCache[kB] = kinValueOf(b);
        r.angleCache[kC] = kinValueOf(c);
        r.headMatrix = kinChain({r.compositeB, r.compositeC});
        r.forwardMatrix = kinBuildForwardMatrix(&r.headMatrix, nullptr, nullptr);
        r.inverseMatrix = kinBuildInverseMatrix(&r.inverseC, &r.inverseB, nullptr);
        break;
    }
    case KIN_CMD_AXIS_VALUES:
        out->y = kinRotaryAxisValue(kAxisCodeRotB, b);
        out->z = kinRotaryAxisValue(kAxisCodeRotC, c);
        break;
    case KIN_CMD_HEAD_POINT: *out = posMultiM4x4({kinValueOf(a), kinValueOf(b), kinValueOf(c)}, r.headMatrix); break;
    case KIN_CMD_REBUILD: ingersollFrame(r); break;
    // The head turns the tool, not the program's points: they reach the machine as they are,
    // as on every other head. (Without an answer every point would become the origin.)
    case KIN_CMD_MACHINE_POINT:
        *out = posMultiM4x4({kinValueOf(a), kinValueOf(b), kinValueOf(c)}, r.progToMachine);
        break;
    case KIN_CMD_SET_CALC_MATRIX: kinEngine().calcMatrix = kKinIdentity; break;
    case KIN_CMD_AXIS_MASK: *out = {0, 1, 1}; break;
    default: break;
    }
    return out;
}
