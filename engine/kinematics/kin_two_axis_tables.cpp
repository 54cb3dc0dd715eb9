// Two rotary tables stacked: the base table carries the other, which holds the work
// (TABLE_ConB, TABLE_ConA, TABLE_AonB, TABLE_BonA, TABLE_AonC, TABLE_BonC and the inclined
// TABLE_ConB43), and the upside-down single C table TABLE_C_InvZ. The lines of the two
// tables meet in one centre, or each table turns about its own line.
#include <cmath>

#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_rotary_axis.h"
#include "kinematics/kin_type_parts.h"
#include "kinematics/kin_types.h"
#include "core/engine_status.h"
#include "tx_math.h"

namespace {

constexpr int kA = 0, kB = 1, kC = 2;
constexpr long kLocationSolve = 454;

KinM4 KinPathRecord::*const kSlot[3] = {&KinPathRecord::axisRotA, &KinPathRecord::axisRotB, &KinPathRecord::axisRotC};
KinM4 KinPathRecord::*const kInput[3] = {&KinPathRecord::compositeA, &KinPathRecord::compositeB,
                                         &KinPathRecord::compositeC};
KinM4 KinPathRecord::*const kInverse[3] = {&KinPathRecord::inverseA, &KinPathRecord::inverseB,
                                           &KinPathRecord::inverseC};
txpos KinPathRecord::*const kCentre[3] = {&KinPathRecord::centreA, &KinPathRecord::centreB, &KinPathRecord::centreC};
constexpr int32_t kCode[3] = {kAxisCodeRotA, kAxisCodeRotB, kAxisCodeRotC};

double& coordinate(txpos& p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; }

// The line of a table axis: its centre without the coordinate along the axis.
txpos lineCentre(const txpos& centre, int axis)
{
    txpos c = centre;
    coordinate(c, axis) = 0.0;
    return c;
}

struct StackedTables {
    KinTableAxis base, carried;
    bool setsIndexes;
    const KinTwoAxisSolve* solve;
    KinDirectionSolver direction;
    bool slantAccepted; // answers 52 and 53
};

double baseAngle(const KinPathRecord& r, int axis)
{
    return axis == kB ? r.baseAngleB : axis == kC ? r.baseAngleC : 0.0;
}

void stackedComposites(KinPathRecord& r, const StackedTables& t)
{
    r.forwardMatrix = kinBuildForwardMatrix(&(r.*kInput[t.base.axis]), &(r.*kInput[t.carried.axis]), nullptr);
    r.inverseMatrix = kinBuildInverseMatrix(&(r.*kInverse[t.carried.axis]), &(r.*kInverse[t.base.axis]), nullptr);
}

// The work sits on the carried table, which the base table carries: a work point is turned by
// the carried table about its line as it stands at the base table's zero, then with it by the
// base table about the base line. (Stacked the other way round, the carried table would turn
// about a line the base table never tilts, which the type's own angle solver, the type's
// name and the tables on the machine all deny.)
void stackedFrame(KinPathRecord& r, const StackedTables& t)
{
    const KinM4& base = r.*kSlot[t.base.axis];
    const KinM4& carried = r.*kSlot[t.carried.axis];
    if (r.state == 0) {
        const KinM4 both = kinChain({carried, base});
        kinBuildTurnedFrame(r, {{&both, r.rotationCentre}}, r.pivotPoint);
    } else {
        kinBuildTurnedFrame(r,
                            {{&carried, lineCentre(r.*kCentre[t.carried.axis], t.carried.axis)},
                             {&base, lineCentre(r.*kCentre[t.base.axis], t.base.axis)}},
                            r.pivotPoint);
    }
}

void stackedInit(KinPathRecord& r, const StackedTables& t)
{
    KinEngineValues& e = kinEngine();
    if (t.setsIndexes) {
        int32_t* index[3] = {&e.kinAxisIndexA, &e.kinAxisIndexB, &e.kinAxisIndexC};
        for (int k = 0; k < 3; ++k)
            *index[k] = k == t.base.axis || k == t.carried.axis ? kinRotaryAxisIndex(kCode[k]) : -1;
    }
    const int fb = t.base.axis, fc = t.carried.axis;
    r.*kCentre[fb] = kinAxisCentre(fb);
    r.*kCentre[fc] = kinAxisCentre(fc);
    const int common = 3 - fb - fc; // the coordinate both lines fix
    if (coordinate(r.*kCentre[fb], common) == coordinate(r.*kCentre[fc], common)) {
        for (int k = 0; k < 3; ++k)
            coordinate(r.rotationCentre, k) = coordinate(k == fb ? r.*kCentre[fc] : r.*kCentre[fb], k);
        r.state = 0;
    } else {
        r.state = 1;
    }
    kinBuildSetupRotation(r);
    kinBuildSetupRotationInverse(r);
    stackedComposites(r, t);
    stackedFrame(r, t);
    r.progToMachine = kKinIdentity;
}

void setSlot(KinPathRecord& r, const KinTableAxis& t, double degrees)
{
    if (degrees == r.angleCache[t.axis])
        return;
    const double turn = degrees * kDegToRad, base = baseAngle(r, t.axis);
    r.*kSlot[t.axis] = r.*kInput[t.axis] = t.form(base + turn);
    r.*kInverse[t.axis] = t.form(base - turn);
    if (t.axis == kB)
        r.bCopySlot = r.axisRotB;
    r.angleCache[t.axis] = degrees;
}

double* angleOf(int axis, double* a, double* b, double* c) { return axis == kA ? a : axis == kB ? b : c; }

txpos* stackedHandler(const StackedTables& t, txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    *out = {0, 0, 0};
    KinPathRecord& r = kinCurrentRecord();
    switch (command) {
    case KIN_CMD_INIT: stackedInit(r, t); break;
    case KIN_CMD_SET_ANGLES:
        setSlot(r, t.carried, kinValueOf(angleOf(t.carried.axis, a, b, c)));
        setSlot(r, t.base, kinValueOf(angleOf(t.base.axis, a, b, c)));
        stackedFrame(r, t);
        stackedComposites(r, t);
        break;
    case KIN_CMD_AXIS_VALUES:
        for (int k : {t.base.axis, t.carried.axis})
            coordinate(*out, k) = kinRotaryAxisValue(kCode[k], angleOf(k, a, b, c));
        break;
    case KIN_CMD_HEAD_POINT: *out = {kinValueOf(a), kinValueOf(b), kinValueOf(c)}; break;
    case KIN_CMD_REBUILD: stackedFrame(r, t); break;
    case KIN_CMD_MACHINE_POINT:
        *out = posMultiM4x4({kinValueOf(a), kinValueOf(b), kinValueOf(c)}, r.progToMachine);
        break;
    case KIN_CMD_SOLVE: case KIN_CMD_SOLVE_PLUS: case KIN_CMD_SOLVE_MINUS:
        if (t.direction)
            *out = t.direction(kinToolVector(), true, command);
        break;
    case KIN_CMD_AXIS_MASK:
        coordinate(*out, t.base.axis) = coordinate(*out, t.carried.axis) = 1.0;
        break;
    case 52: out->x = t.slantAccepted ? 1.0 : 0.0; break;
    case 53:
        if (t.slantAccepted)
            kinFlattenAtZero(kCode[t.base.axis], kCode[t.carried.axis], angleOf(t.base.axis, a, b, c), p);
        break;
    default: {
        const KinTables tables{&t.base, &t.carried};
        const bool tableWork = command != 44 && command != 48; // types without a solver keep no table transform
        if (t.direction || tableWork)
            kinTableCommand(tables, t.direction, *out, command, a, b, c, p);
        break;
    }
    }
    return out;
}

KinM4 builderA(double t) { return kinBuilderA(t); }
KinM4 builderB(double t) { return kinBuilderB(t); }
KinM4 builderC(double t) { return kinBuilderC(t); }

// The calculator's second angle is measured right-handed from the turned reference to the
// target, which is the carried table's own turn. Its first angle turns the reference by the
// slot rotation before a C axis, which a table makes the other way round, and the
// right-handed way before an A or B axis.
constexpr KinTwoAxisSolve kSolveConB{kAxisCodeRotB, kAxisCodeRotC, -1.0, 1.0, true, kinLocation(1, 454),
                                     kinLocation(3, kLocationSolve)};
constexpr KinTwoAxisSolve kSolveConA{kAxisCodeRotA, kAxisCodeRotC, -1.0, 1.0, true, kinLocation(1, 453),
                                     kinLocation(2, kLocationSolve)};
constexpr KinTwoAxisSolve kSolveAonB{kAxisCodeRotB, kAxisCodeRotA, 1.0, 1.0, true, kinLocation(1, 451),
                                     kinLocation(2, kLocationSolve)};
constexpr KinTwoAxisSolve kSolveBonA{kAxisCodeRotA, kAxisCodeRotB, 1.0, 1.0, true, kinLocation(1, 452),
                                     kinLocation(2, kLocationSolve)};

txpos kinSolveTableConB(const txpos& d, bool flag, long command) { return kinSolveTwoAxis(kSolveConB, d, flag, command); }
txpos kinSolveTableConA(const txpos& d, bool flag, long command) { return kinSolveTwoAxis(kSolveConA, d, flag, command); }
txpos kinSolveTableAonB(const txpos& d, bool flag, long command) { return kinSolveTwoAxis(kSolveAonB, d, flag, command); }
txpos kinSolveTableBonA(const txpos& d, bool flag, long command) { return kinSolveTwoAxis(kSolveBonA, d, flag, command); }

const StackedTables kConB{{kB, builderB, &KinPathRecord::centreB}, {kC, builderC, &KinPathRecord::centreC}, true,
                          &kSolveConB, kinSolveTableConB, true};
const StackedTables kConA{{kA, builderA, &KinPathRecord::centreA}, {kC, builderC, &KinPathRecord::centreC}, true,
                          &kSolveConA, kinSolveTableConA, true};
const StackedTables kAonB{{kB, builderB, &KinPathRecord::centreB}, {kA, builderA, &KinPathRecord::centreA}, true,
                          &kSolveAonB, kinSolveTableAonB, true};
const StackedTables kBonA{{kA, builderA, &KinPathRecord::centreA}, {kB, builderB, &KinPathRecord::centreB}, true,
                          &kSolveBonA, kinSolveTableBonA, true};
// These two build their rotations directly and have no solver.
const StackedTables kAonC{{kC, kinM4x4RotZ, &KinPathRecord::centreC}, {kA, kinM4x4RotX, &KinPathRecord::centreA},
                          false, nullptr, nullptr, false};
const StackedTables kBonC{{kC, kinM4x4RotZ, &KinPathRecord::centreC}, {kB, kinM4x4RotY, &KinPathRecord::centreB},
                          false, nullptr, nullptr, false};

} // namespace

txpos* kinTableConB(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return stackedHandler(kConB, out, command, a, b, c, p);
}
txpos* kinTableConA(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return stackedHandler(kConA, out, command, a, b, c, p);
}
txpos* kinTableAonB(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return stackedHandler(kAonB, out, command, a, b, c, p);
}
txpos* kinTableBonA(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return stackedHandler(kBonA, out, command, a, b, c, p);
}
txpos* kinTableAonC(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return stackedHandler(kAonC, out, command, a, b, c, p);
}
txpos* kinTableBonC(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return stackedHandler(kBonC, out, command, a, b, c, p);
}

// ---- TABLE_ConB43: the B table turns about an axis inclined 43 degrees out of the horizontal.

namespace {

constexpr double kInclination = -43.0 * kDegToRad;
constexpr double kTiltLimitDegrees = -93.0;
constexpr long kLocationConB43 = 442;

struct InclinedBAxis {
    txpos u{0, 0, 1};
    double limit = -1.0;
};
InclinedBAxis& kinInclinedBAxis()
{
    static InclinedBAxis axis;
    return axis;
}

KinM4 rotU(double t)
{
    const txpos& u = kinInclinedBAxis().u;
    return kinM4x4RotAxis(t, u.x, u.y, u.z);
}

KinM4 previewB43(double degrees)
{
    const txpos c = kinAxisCentre(kB);
    const double t = (kinParams()[4] < 0 ? -degrees : degrees) * kDegToRad;
    return kinChain({kinM4x4Translate({-c.x, -c.y, -c.z}), rotU(t), kinM4x4Translate(c)});
}

double atan2Degrees(double y, double x) { return std::atan2(y, x) / kDegToRad; }
double raisedPositive(double x)
{
    while (x < 0.0)
        x += 360.0;
    return x;
}
double intoOneTurn(double x)
{
    x = raisedPositive(x);
    while (x > 360.0)
        x -= 360.0;
    return x;
}

// The B and C angles (degrees) whose turns bring the tool onto the direction; false for a
// zero or non-finite direction. A direction beyond the table's tilt limit is reported: its
// cosine then falls outside [-1, 1] and would be folded back into a turn of the wrong side,
// so that direction gets no angles.
bool solveConB43(const txpos& d, double* b, double* c)
{
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    const txpos n{d.x / length, d.y / length, d.z / length};
    const InclinedBAxis& axis = kinInclinedBAxis();
    const double h = axis.u.z;
    double x = (n.z - h * h) / (1.0 - h * h);
    if (axis.limit > n.z) {
        kinReportWithBlockText(kMsgTableAxisTilt, kLocationConB43, L"TableAxis < -93.0");
        if (x < -1.0 || x > 1.0)
            return false;
    }
    x = std::fmax(-1.0, std::fmin(1.0, x));
    const double beta = std::acos(x);
    *b = -beta / kDegToRad;
    const txpos r = posMultiM4x4({0, 0, 1}, rotU(beta));
    *c = raisedPositive(raisedPositive(atan2Degrees(n.y, n.x)) - raisedPositive(atan2Degrees(r.y, r.x)));
    return true;
}

// Increments from the current axis values, with the type's dead bands.
txpos conB43Increments(double b, double c)
{
    const KinRotaryState& s = kinRotaryState();
    const auto& k = kinParams();
    double db = b - s.lastMachine[kB];
    double dc = raisedPositive(c - s.lastMachine[kC]);
    if (std::fabs(db) < k[1])
        db = 0.0;
    if (std::fabs(dc) < k[2] || std::fabs(dc - 360.0) < k[2])
        dc = 0.0;
    else if (dc > 180.0)
        dc -= 360.0;
    return {0, db, dc};
}

txpos kinSolveTableConB43(const txpos& d, bool, long command)
{
    double b = 0.0, c = 0.0;
    if (!solveConB43(d, &b, &c))
        return {0, 0, 0};
    c = intoOneTurn(c);
    if (command == KIN_CMD_SOLVE_PLUS || command == KIN_CMD_SOLVE_MINUS) {
        kinRotarySolutionStepShort(&b, &c, kAxisCodeRotB, kAxisCodeRotC + 52, command);
        return {0, b, c};
    }
    return conB43Increments(b, c);
}

// A direction already in the table frame, for command 46.
txpos kinSolveTableConB43Ortho(const txpos& d, bool flag, long command)
{
    double rho = std::sqrt(d.x * d.x + d.y * d.y), c = 0.0;
    if (std::fabs(d.x) < 1e-10) {
        if (std::fabs(d.y) >= 1e-10) {
            c = -90.0;
            if (d.y < -1e-10)
                rho = -rho;
        }
    } else {
        c = -std::atan(d.y / d.x) / kDegToRad;
        if (d.x < 0)
            rho = -rho;
    }
    double b = intoOneTurn(-atan2Degrees(rho, d.z) * kinParams()[4]);
    c = intoOneTurn(c * kinParams()[5]);
    if (command == KIN_CMD_SOLVE_PLUS || command == KIN_CMD_SOLVE_MINUS)
        kinRotarySolutionStepShort(&b, &c, kAxisCodeRotB, kAxisCodeRotC + 52, command);
    else
        kinRotarySolutionStep(kAxisCodeRotB, kAxisCodeRotC + 52, flag, 0, command == KIN_CMD_DIRECTION, &b, &c);
    return {0, b, c};
}

const StackedTables kConB43{{kB, rotU, &KinPathRecord::centreB, previewB43},
                            {kC, kinM4x4RotZ, &KinPathRecord::centreC},
                            false,
                            nullptr,
                            kinSolveTableConB43Ortho,
                            false};

} // namespace

txpos* kinTableConB43(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    if (command == KIN_CMD_INIT) {
        kinInclinedBAxis() = {{0, std::cos(kInclination), std::sin(kInclination)}, std::cos(kTiltLimitDegrees * kDegToRad)};
    } else if (command == KIN_CMD_SOLVE || command == KIN_CMD_SOLVE_PLUS || command == KIN_CMD_SOLVE_MINUS) {
        *out = kinSolveTableConB43(kinToolVector(), true, command);
        return out;
    }
    return stackedHandler(kConB43, out, command, a, b, c, p);
}

// ---- TABLE_C_InvZ: the C table turned over about Y.

namespace {

const KinM4 kTurnOverX = kinM4x4RotX(kPi);

void invZComposites(KinPathRecord& r)
{
    r.forwardMatrix = kinM4x4Multiply(kinBuildForwardMatrix(&r.compositeC, nullptr, nullptr), kTurnOverX);
    r.inverseMatrix = kinM4x4Multiply(kinM4x4RotX(-kPi), kinBuildInverseMatrix(&r.inverseC, nullptr, nullptr));
}

void kinBuildTableCInvZFrame(KinPathRecord& r)
{
    kinBuildTableFrame();
    // Turned over about Y: x and z change sign.
    const KinM4 halfTurnY = kinChain({kTurnOverX, kinM4x4RotZ(kPi)});
    r.machineFrame = kinM4x4Multiply(r.machineFrame, halfTurnY);
    r.tablesFrame = kinM4x4Multiply(r.tablesFrame, halfTurnY);
}

} // namespace

txpos* kinTableCInvZ(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    KinPathRecord& r = kinCurrentRecord();
    switch (command) {
    case KIN_CMD_INIT:
        *out = {0, 0, 0};
        r.centreC = kinAxisCentre(kC);
        r.rotationCentre = {r.centreC.x, r.centreC.y, 0.0};
        r.state = 0;
        kinBuildSetupRotation(r);
        kinBuildSetupRotationInverse(r);
        invZComposites(r);
        kinBuildTableCInvZFrame(r);
        r.progToMachine = kKinIdentity;
        return out;
    case KIN_CMD_SET_ANGLES:
        *out = {0, 0, 0};
        if (kinValueOf(c) != r.angleCache[kC]) {
            const double t = kinValueOf(c) * kDegToRad;
            r.axisRotC = r.compositeC = kinM4x4RotZ(t);
            r.inverseC = kinM4x4RotZ(-t);
            r.angleCache[kC] = kinValueOf(c);
            invZComposites(r);
        }
        r.tableRotation = kinM4x4Multiply(r.axisRotA, r.axisRotC);
        kinBuildTableCInvZFrame(r);
        return out;
    case KIN_CMD_REBUILD: *out = {0, 0, 0}; kinBuildTableCInvZFrame(r); return out;
    case KIN_CMD_SET_TILT:
        kinTableC(out, command, a, b, c, p);
        invZComposites(r);
        return out;
    default: return kinTableC(out, command, a, b, c, p);
    }
}
