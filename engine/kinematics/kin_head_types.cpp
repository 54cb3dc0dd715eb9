// The one-B-axis spindle head and the same head mounted at 90 degrees about Y, with the
// head frame builder the spindle-head types share.
#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_rotary_axis.h"
#include "kinematics/kin_type_parts.h"
#include "kinematics/kin_types.h"

namespace {

double valueOf(const double* v) { return v ? *v : 0.0; }

void headComposites(KinPathRecord& r)
{
    r.headMatrix = r.compositeB;
    r.forwardMatrix = kinBuildForwardMatrix(&r.compositeB, nullptr, nullptr);
    r.inverseMatrix = kinBuildInverseMatrix(&r.inverseB, nullptr, nullptr);
}

void spnBInit(KinPathRecord& r)
{
    KinEngineValues& e = kinEngine();
    e.kinAxisIndexA = e.kinAxisIndexC = -1;
    e.kinAxisIndexB = kinRotaryAxisIndex(kAxisCodeRotB);
    r.angleCache = {0, 0, 0};
    r.progToMachine = kKinIdentity;
    kinBuildHeadFrame();
}

void spnBSetAngle(KinPathRecord& r, double b)
{
    const double t = b * kDegToRad;
    r.axisRotB = r.compositeB = r.bCopySlot = kinM4x4RotY(-t); // right-handed Ry(b)
    r.inverseB = kinM4x4RotY(t);
    r.angleCache[1] = b;
    kinBuildHeadFrame();
    headComposites(r);
}

// Commands the two B-head types answer alike; false for the others.
bool spnBCommon(txpos* out, long command, double* a, double* b, double* c)
{
    KinPathRecord& r = kinCurrentRecord();
    switch (command) {
    case KIN_CMD_SET_ANGLES: spnBSetAngle(r, valueOf(b)); return true;
    case KIN_CMD_AXIS_VALUES: out->y = kinRotaryAxisValue(kAxisCodeRotB, b); return true;
    case KIN_CMD_REBUILD: kinBuildHeadFrame(); return true;
    case KIN_CMD_MACHINE_POINT:
        *out = posMultiM4x4({valueOf(a), valueOf(b), valueOf(c)}, r.progToMachine);
        return true;
    case KIN_CMD_SET_CALC_MATRIX: kinEngine().calcMatrix = kKinIdentity; return true;
    case KIN_CMD_AXIS_MASK: *out = {0, 1, 0}; return true;
    default: return false;
    }
}

// The solve commands of SPN_B (SPN_B90 does not answer them).
bool spnBSolve(txpos* out, long command)
{
    switch (command) {
    case KIN_CMD_SOLVE: case KIN_CMD_SOLVE_PLUS: case KIN_CMD_SOLVE_MINUS:
        out->y = kinSolveSingleAxis(kAxisCodeRotB, kinToolVector());
        return true;
    default: return false;
    }
}

} // namespace

void kinBuildHeadFrame()
{
    kinBuildSpindleFrame();
    KinPathRecord& r = kinCurrentRecord();
    r.pivotTranslation = kinM4x4Translate(r.pivotPoint);
    r.tablesFrame = kKinIdentity; // the head turns the tool, no table the work
    KinM4 x = r.pivotTranslation;
    if (kinEngine().machinePlane != kMachinePlaneXY)
        x = kinM4x4Multiply(x, r.setupRotation);
    r.machineFrame = kinM4x4Multiply(r.spindleFrame, x);
}

txpos* kinSpnB(txpos* out, long command, double* a, double* b, double* c, txpos*)
{
    *out = {0, 0, 0};
    KinPathRecord& r = kinCurrentRecord();
    if (command == KIN_CMD_INIT)
        spnBInit(r);
    else if (command == KIN_CMD_HEAD_POINT)
        *out = posMultiM4x4({valueOf(a), valueOf(b), valueOf(c)}, r.headMatrix);
    else if (!spnBSolve(out, command))
        spnBCommon(out, command, a, b, c);
    return out;
}

txpos* kinSpnB90(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    *out = {0, 0, 0};
    KinPathRecord& r = kinCurrentRecord();
    if (command == KIN_CMD_INIT) {
        kinSpnB(out, command, a, b, c, p);
        *out = {0, 0, 0};
        r.tiltRotation = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1};        // Ry(+90)
        r.tiltRotationInverse = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}; // Ry(-90)
        headComposites(r);
        r.progToMachine = kKinIdentity;
        kinBuildHeadFrame();
    } else if (command == KIN_CMD_HEAD_POINT) {
        // The head stands on its mount: the point turns by the station's placement first
        // (the identity when the station has none), then goes through the head.
        const txpos q = kinTurnVector(kinStationToolSetting(), {valueOf(a), valueOf(b), valueOf(c)});
        *out = posMultiM4x4(q, r.headMatrix);
    } else if (command != KIN_CMD_UNROTATE_POINT) {
        spnBCommon(out, command, a, b, c);
    }
    return out;
}
