// A spindle head with one rotary axis over a rotary table with the other: SPN_A_TBL_B,
// SPN_A_TBL_C, SPN_B_TBL_A, SPN_B_TBL_C (with a pivot, or the plain head with its B
// centre), SPN_B90_TBL_C and SPN_B_M0L90_TBL_C with rotations built directly, and the
// heads fixed at 90 degrees about X over a two-axis table (SPN_A90_TBL_AonC, TGR_200).
#include <cmath>

#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_rotary_axis.h"
#include "kinematics/kin_type_parts.h"
#include "kinematics/kin_types.h"
#include "core/axis_table.h"
#include "mchdef/mch_definition.h"

namespace {

constexpr int kA = 0, kB = 1, kC = 2;

KinM4 KinPathRecord::*const kSlot[3] = {&KinPathRecord::axisRotA, &KinPathRecord::axisRotB, &KinPathRecord::axisRotC};
KinM4 KinPathRecord::*const kInput[3] = {&KinPathRecord::compositeA, &KinPathRecord::compositeB,
                                         &KinPathRecord::compositeC};
KinM4 KinPathRecord::*const kInverse[3] = {&KinPathRecord::inverseA, &KinPathRecord::inverseB,
                                           &KinPathRecord::inverseC};
txpos KinPathRecord::*const kCentre[3] = {&KinPathRecord::centreA, &KinPathRecord::centreB, &KinPathRecord::centreC};
constexpr int32_t kCode[3] = {kAxisCodeRotA, kAxisCodeRotB, kAxisCodeRotC};

double& coordinate(txpos& p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; }
double* angleOf(int axis, double* a, double* b, double* c) { return axis == kA ? a : axis == kB ? b : c; }

// The plain SPN_B_TBL_C head: its B axis does not pass through the pivot.
struct BCentreBlock {
    bool set = false;
    txpos centre{0, 0, 0};
};
BCentreBlock& bCentreBlock()
{
    static BCentreBlock block;
    return block;
}

struct HeadOverTable {
    int headAxis;
    KinM4 (*headForm)(double); // the head's slot is this form of minus the angle
    KinTableAxis table;
    KinDirectionSolver solver; // null: no solve commands
    bool tablePoints;          // answers 39, 41, 44, 45, 46 and 48
    bool previews;             // answers 47 and 54
    bool slantAccepted;        // answers 52 and 53
    bool setsIndexes;
    bool plainBHead;           // the head's B turns about its own centre, offset by kinParams[8]
};

double tableBase(const KinPathRecord& r, int axis)
{
    return axis == kB ? r.baseAngleB : axis == kC ? r.baseAngleC : 0.0;
}

double headOffset(const HeadOverTable& t) { return t.plainBHead ? kinParams()[8] : 0.0; }

void composites(KinPathRecord& r, const HeadOverTable& t)
{
    r.headMatrix = r.*kInput[t.headAxis];
    r.forwardMatrix = kinBuildForwardMatrix(&(r.*kInput[t.headAxis]), &(r.*kInput[t.table.axis]), nullptr);
    r.inverseMatrix = kinBuildInverseMatrix(&(r.*kInverse[t.table.axis]), &(r.*kInverse[t.headAxis]), nullptr);
}

// The table turns its own slot about the rotation centre, over the pivot.
void kinBuildSpnATblBFrame(KinPathRecord& r) { kinBuildTurnedFrame(r, {{&r.axisRotB, r.rotationCentre}}, r.pivotPoint); }
void kinBuildSpnBTblAFrame(KinPathRecord& r) { kinBuildTurnedFrame(r, {{&r.axisRotA, r.rotationCentre}}, r.pivotPoint); }

// The plain B head's turn carries its own centre, and with it the pivot.
void kinBuildSpnBTblCFrame(KinPathRecord& r)
{
    txpos pivot = r.pivotPoint;
    if (bCentreBlock().set) {
        const txpos moved = posMultiM4x4(bCentreBlock().centre, r.axisRotB);
        pivot = {pivot.x + moved.x, pivot.y + moved.y, pivot.z + moved.z};
    }
    kinBuildTurnedFrame(r, {{&r.axisRotC, r.rotationCentre}}, pivot);
}

void frame(KinPathRecord& r, const HeadOverTable& t)
{
    if (t.plainBHead)
        kinBuildSpnBTblCFrame(r);
    else if (t.table.axis == kA)
        kinBuildSpnBTblAFrame(r);
    else if (t.table.axis == kB)
        kinBuildSpnATblBFrame(r);
    else
        kinBuildSpnTblCFrame(r);
}

void headSlot(KinPathRecord& r, const HeadOverTable& t, double degrees)
{
    const double turn = (degrees + headOffset(t)) * kDegToRad;
    r.*kSlot[t.headAxis] = r.*kInput[t.headAxis] = t.headForm(-turn);
    r.*kInverse[t.headAxis] = t.headForm(turn);
    if (t.headAxis == kB)
        r.bCopySlot = r.axisRotB;
}

void tableSlot(KinPathRecord& r, const HeadOverTable& t, double degrees)
{
    const double turn = degrees * kDegToRad, base = tableBase(r, t.table.axis);
    r.*kSlot[t.table.axis] = r.*kInput[t.table.axis] = t.table.form(base + turn);
    r.*kInverse[t.table.axis] = t.table.form(base - turn);
}

void init(KinPathRecord& r, const HeadOverTable& t)
{
    if (t.setsIndexes) {
        KinEngineValues& e = kinEngine();
        int32_t* index[3] = {&e.kinAxisIndexA, &e.kinAxisIndexB, &e.kinAxisIndexC};
        for (int k = 0; k < 3; ++k)
            *index[k] = k == t.headAxis || k == t.table.axis ? kinRotaryAxisIndex(kCode[k]) : -1;
    }
    r.angleCache = {0, 0, 0};
    const int axis = t.table.axis;
    const txpos c = kinAxisCentre(axis);
    r.*kCentre[axis] = c;
    r.rotationCentre = c;
    if (axis != kC)
        (axis == kA ? r.rotationCentre.x : r.rotationCentre.y) = 0.0;
    r.state = 0;
    if (t.plainBHead) {
        BCentreBlock& block = bCentreBlock();
        block = {};
        block.centre = kinAxisCentre(kB);
        if (block.centre.x != 0.0 || block.centre.z != 0.0) {
            block.set = true;
            block.centre = posMultiM4x4(block.centre, kinBuilderB(kinParams()[8] * kDegToRad));
        }
        headSlot(r, t, 0.0);
    }
    kinBuildSetupRotation(r);
    kinBuildSetupRotationInverse(r);
    composites(r, t);
    r.progToMachine = kKinIdentity;
    frame(r, t);
}

void setAngles(KinPathRecord& r, const HeadOverTable& t, double head, double table)
{
    if (head != r.angleCache[t.headAxis]) {
        headSlot(r, t, head);
        r.angleCache[t.headAxis] = head;
    }
    if (table != r.angleCache[t.table.axis]) {
        tableSlot(r, t, table);
        r.angleCache[t.table.axis] = table;
    }
    frame(r, t);
    composites(r, t);
}

txpos* handler(const HeadOverTable& t, txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    *out = {0, 0, 0};
    KinPathRecord& r = kinCurrentRecord();
    switch (command) {
    case KIN_CMD_INIT: init(r, t); return out;
    case KIN_CMD_SET_ANGLES:
        setAngles(r, t, kinValueOf(angleOf(t.headAxis, a, b, c)), kinValueOf(angleOf(t.table.axis, a, b, c)));
        return out;
    case KIN_CMD_AXIS_VALUES:
        for (int k : {t.headAxis, t.table.axis})
            coordinate(*out, k) = kinRotaryAxisValue(kCode[k], angleOf(k, a, b, c));
        return out;
    case KIN_CMD_HEAD_POINT:
        *out = posMultiM4x4({kinValueOf(a), kinValueOf(b), kinValueOf(c)}, r.headMatrix);
        return out;
    case KIN_CMD_REBUILD: frame(r, t); return out;
    case KIN_CMD_MACHINE_POINT:
        *out = posMultiM4x4({kinValueOf(a), kinValueOf(b), kinValueOf(c)}, r.progToMachine);
        return out;
    case KIN_CMD_AXIS_MASK: coordinate(*out, t.headAxis) = coordinate(*out, t.table.axis) = 1.0; return out;
    case KIN_CMD_SOLVE: case KIN_CMD_SOLVE_PLUS: case KIN_CMD_SOLVE_MINUS:
        if (t.solver)
            *out = t.solver(kinToolVector(), true, command);
        return out;
    case 52: out->x = t.slantAccepted ? 1.0 : 0.0; return out;
    case 53:
        if (t.slantAccepted && t.table.axis == kC)
            kinFlattenAtZero(kCode[t.headAxis], kAxisCodeRotC, angleOf(t.headAxis, a, b, c), p);
        return out;
    case KIN_CMD_SET_CALC_MATRIX: case KIN_CMD_SET_PREVIEW:
        if (t.previews)
            kinTableCommand({&t.table, nullptr}, nullptr, *out, command, a, b, c, p);
        return out;
    default:
        if (t.tablePoints)
            kinTableCommand({&t.table, nullptr}, t.solver, *out, command, a, b, c, p);
        return out;
    }
}

// The calculator's second angle (the table's) turns the right-handed way, which is the
// table's own turn; its first angle (the head's) turns by the slot rotation before a C axis,
// so the head takes it negated there, and the right-handed way before an A or B axis.
constexpr KinTwoAxisSolve kSolveATblB{kAxisCodeRotA, kAxisCodeRotB, 1.0, 1.0, false, kinLocation(1, 445),
                                      kinLocation(2, 454)};
constexpr KinTwoAxisSolve kSolveATblC{kAxisCodeRotA, kAxisCodeRotC, -1.0, 1.0, false, kinLocation(1, 446),
                                      kinLocation(2, 454)};
constexpr KinTwoAxisSolve kSolveBTblA{kAxisCodeRotB, kAxisCodeRotA, 1.0, 1.0, false, kinLocation(1, 449),
                                      kinLocation(2, 454)};
constexpr KinTwoAxisSolve kSolveBTblC{kAxisCodeRotB, kAxisCodeRotC, -1.0, 1.0, false, kinLocation(1, 450),
                                      kinLocation(2, 454)};
txpos kinSolveSpnATblB(const txpos& d, bool flag, long command) { return kinSolveTwoAxis(kSolveATblB, d, flag, command); }
txpos kinSolveSpnATblC(const txpos& d, bool flag, long command) { return kinSolveTwoAxis(kSolveATblC, d, flag, command); }
txpos kinSolveSpnBTblA(const txpos& d, bool flag, long command) { return kinSolveTwoAxis(kSolveBTblA, d, flag, command); }
txpos kinSolveSpnBTblC(const txpos& d, bool flag, long command) { return kinSolveTwoAxis(kSolveBTblC, d, flag, command); }

double degrees(double radians) { return radians / kDegToRad; }

// The B head over the C table in closed form: B tilts the tool in XZ, C turns the table so
// that the tilt points along the direction. B and C within one turn, then the choice
// between the solution and its second one; the head sits a quarter turn (B 90) on its
// mount, so B is counted from there.
txpos kinSolveSpnB90TblC(const txpos& d, bool flag, long command)
{
    double r = std::sqrt(d.x * d.x + d.y * d.y), c = 0.0;
    if (std::fabs(d.x) < 1e-10) {
        if (std::fabs(d.y) >= 1e-10) {
            c = 90.0;
            if (d.y < -1e-10)
                r = -r;
        }
    } else {
        if (d.x < 0)
            r = -r;
        c = degrees(std::atan(d.y / d.x));
    }
    double b = degrees(std::atan2(r, d.z)) * kinParams()[4];
    c *= kinParams()[5];
    if (b < 0)
        b += 360.0;
    if (c < 0)
        c += 360.0;
    const KinSolutionOffsets mount{0.0, 90.0 * kinParams()[4]};
    if (command == KIN_CMD_SOLVE_PLUS || command == KIN_CMD_SOLVE_MINUS)
        kinRotarySolutionStepShort(&c, &b, kAxisCodeRotC, kAxisCodeRotB, command, mount);
    else
        kinRotarySolutionStep(kAxisCodeRotC, kAxisCodeRotB, flag, 0, command == KIN_CMD_DIRECTION, &c, &b, mount);
    return {0, b, c};
}

KinM4 builderA(double t) { return kinBuilderA(t); }
KinM4 builderB(double t) { return kinBuilderB(t); }
KinM4 builderC(double t) { return kinBuilderC(t); }

const KinTableAxis kTableA{kA, builderA, &KinPathRecord::centreA};
const KinTableAxis kTableB{kB, builderB, &KinPathRecord::centreB};
const KinTableAxis kTableC{kC, builderC, &KinPathRecord::centreC};
const KinTableAxis kTableCDirect{kC, kinM4x4RotZ, &KinPathRecord::centreC};

const HeadOverTable kATblB{kA, builderA, kTableB, kinSolveSpnATblB, true, true, true, true, false};
const HeadOverTable kATblC{kA, builderA, kTableC, kinSolveSpnATblC, true, true, true, true, false};
const HeadOverTable kBTblA{kB, builderB, kTableA, kinSolveSpnBTblA, true, true, true, true, false};
const HeadOverTable kBTblCPivot{kB, builderB, kTableC, kinSolveSpnBTblC, true, true, true, true, false};
const HeadOverTable kBTblCPlain{kB, builderB, kTableC, nullptr, false, false, false, true, true};
const HeadOverTable kB90TblC{kB, kinM4x4RotY, kTableCDirect, kinSolveSpnB90TblC, true, true, false, false, false};
// Its frame turns with the table's C, as SPN_B90_TBL_C's does.
const HeadOverTable kBM0L90TblC{kB, kinM4x4RotY, kTableCDirect, nullptr, false, true, false, false, false};

bool hasPivot()
{
    const auto& lengths = mchDef().machine.pivotLengths;
    const size_t path = static_cast<size_t>(ncCurrentPath());
    return path < lengths.size() && std::fabs(lengths[path] - kNcValueNotSet) >= 1e-10;
}

} // namespace

txpos* kinSpnATblB(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return handler(kATblB, out, command, a, b, c, p);
}
txpos* kinSpnATblC(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return handler(kATblC, out, command, a, b, c, p);
}
txpos* kinSpnBTblA(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return handler(kBTblA, out, command, a, b, c, p);
}
namespace {

// SPN_B_TBL_C has two forms: with a pivot length the head-over-table handler that solves tool
// directions; without one the plain B head, turning about its own centre, that solves none.
txpos* kinSpnBTblCPivot(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return handler(kBTblCPivot, out, command, a, b, c, p);
}
txpos* kinSpnBTblCPlain(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return handler(kBTblCPlain, out, command, a, b, c, p);
}

} // namespace

txpos* kinSpnBTblC(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return hasPivot() ? kinSpnBTblCPivot(out, command, a, b, c, p) : kinSpnBTblCPlain(out, command, a, b, c, p);
}
txpos* kinSpnB90TblC(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return handler(kB90TblC, out, command, a, b, c, p);
}
txpos* kinSpnBM0L90TblC(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return handler(kBM0L90TblC, out, command, a, b, c, p);
}

// ---- The head fixed a quarter turn about X over a two-axis table: the table's handler
// answers, the tilt only turns the head point.

namespace {

txpos* tiltedOverTable(KinHandler table, txpos* out, long command, double* a, double* b, double* c)
{
    *out = {0, 0, 0};
    KinPathRecord& r = kinCurrentRecord();
    switch (command) {
    case KIN_CMD_INIT:
        table(out, command, a, b, c, nullptr);
        r.tiltRotation = kinM4x4RotX(-std::acos(0.0)); // right-handed Rx(+90)
        break;
    case KIN_CMD_SET_ANGLES:
        table(out, command, a, b, c, nullptr);
        *out = {0, 0, 0};
        break;
    case KIN_CMD_HEAD_POINT: {
        txpos q;
        table(&q, command, a, b, c, nullptr);
        *out = posMultiM4x4(q, r.tiltRotation);
        break;
    }
    case KIN_CMD_AXIS_VALUES: case KIN_CMD_REBUILD: case KIN_CMD_MACHINE_POINT: case KIN_CMD_SET_CALC_MATRIX:
    case KIN_CMD_AXIS_MASK: case KIN_CMD_SET_PREVIEW:
        table(out, command, a, b, c, nullptr);
        break;
    default: break;
    }
    return out;
}

} // namespace

txpos* kinSpnA90TblAonC(txpos* out, long command, double* a, double* b, double* c, txpos*)
{
    return tiltedOverTable(kinTableAonC, out, command, a, b, c);
}
txpos* kinTgr200(txpos* out, long command, double* a, double* b, double* c, txpos*)
{
    return tiltedOverTable(kinTableBonC, out, command, a, b, c);
}
