// The two-axis table whose base table B carries a C table holding the work (TABLE_ConB):
// the C line and the B line meet in one centre, or each table turns about its own line.
#include <initializer_list>

#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_rotary_axis.h"
#include "kinematics/kin_types.h"

namespace {

double valueOf(const double* v) { return v ? *v : 0.0; }

KinM4 translate(const txpos& v) { return kinM4x4Translate(v); }
txpos negated(const txpos& v) { return {-v.x, -v.y, -v.z}; }

// Products applied right to left: each factor in turn onto the result of the ones before.
KinM4 chain(std::initializer_list<KinM4> appliedInOrder)
{
    KinM4 m = kKinIdentity;
    for (const KinM4& f : appliedInOrder)
        m = kinM4x4Multiply(m, f);
    return m;
}

void conBFrame(KinPathRecord& r)
{
    kinBuildSpindleFrame();
    r.pivotTranslation = translate(r.pivotPoint);
    KinM4 x;
    if (r.state == 0) {
        r.centreMinus = translate(negated(r.rotationCentre));
        r.centrePlus = translate(r.rotationCentre);
        x = chain({r.pivotTranslation, r.centreMinus, r.axisRotB, r.axisRotC, r.centrePlus});
    } else {
        const txpos cB{r.centreB.x, 0, r.centreB.z}, cC{r.centreC.x, r.centreC.y, 0};
        x = chain({r.pivotTranslation, translate(negated(cB)), r.axisRotB, translate(cB), translate(negated(cC)),
                   r.axisRotC, translate(cC)});
    }
    if (kinEngine().machinePlane != kMachinePlaneXY)
        x = kinM4x4Multiply(x, r.setupRotation);
    r.machineFrame = kinM4x4Multiply(r.spindleFrame, x);
}

void conBComposites(KinPathRecord& r)
{
    r.forwardMatrix = kinBuildForwardMatrix(&r.compositeB, &r.compositeC, nullptr);
    r.inverseMatrix = kinBuildInverseMatrix(&r.inverseC, &r.inverseB, nullptr);
}

void conBInit(KinPathRecord& r)
{
    KinEngineValues& e = kinEngine();
    e.axisIndexA = -1;
    e.axisIndexB = kinRotaryAxisIndex(kAxisCodeRotB);
    e.axisIndexC = kinRotaryAxisIndex(kAxisCodeRotC);
    r.centreB = kinAxisCentre(1);
    r.centreC = kinAxisCentre(2);
    if (r.centreC.x == r.centreB.x) {
        r.rotationCentre = {r.centreB.x, r.centreC.y, r.centreB.z};
        r.state = 0;
    } else {
        r.state = 1;
    }
    kinBuildSetupRotation(r);
    kinBuildSetupRotationInverse(r);
    conBComposites(r);
    conBFrame(r);
    r.progToMachine = kKinIdentity;
}

void conBSetAngles(KinPathRecord& r, double b, double c)
{
    if (c != r.angleCache[2]) {
        const double t = c * kDegToRad;
        r.axisRotC = r.compositeC = kinBuilderC(t + r.baseAngleC);
        r.inverseC = kinBuilderC(r.baseAngleC - t);
        r.angleCache[2] = c;
    }
    if (b != r.angleCache[1]) {
        const double t = b * kDegToRad;
        r.axisRotB = r.compositeB = r.bCopySlot = kinBuilderB(t + r.baseAngleB);
        r.inverseB = kinBuilderB(r.baseAngleB - t);
        r.angleCache[1] = b;
    }
    conBFrame(r);
    conBComposites(r);
}

KinM4 aboutB(const KinPathRecord& r, double degrees) { return kinAboutCentre(r, r.centreB, kinBuilderB(degrees * kDegToRad)); }
KinM4 aboutC(const KinPathRecord& r, double degrees) { return kinAboutCentre(r, r.centreC, kinBuilderC(degrees * kDegToRad)); }

// The table's motion: the set-up turns first, then the given angles back.
void conBTableMove(KinPathRecord& r, txpos& out, const double* b, const double* c)
{
    if (b)
        out.y = *b;
    if (c)
        out.z = *c;
    const double sB = r.rotaryTriple1[1] + r.rotaryTriple2[1], sC = r.rotaryTriple1[2] + r.rotaryTriple2[2];
    r.tableMoveMatrix = chain({aboutB(r, -sB), aboutC(r, -sC), aboutC(r, -out.z), aboutB(r, -out.y)});
}

// A point carried back from the turned tables, rotation parts only.
txpos unrotated(double b, double c, const txpos& p)
{
    KinM4 m = chain({kinBuilderC(-c * kDegToRad), kinBuilderB(-b * kDegToRad)});
    m[3] = m[7] = m[11] = 0.0;
    return kinApplyPoint(m, p);
}

constexpr long kLocationTableConB = 454;
constexpr int32_t kReversedC = 87; // C with the reversed second solution: the carried table

long location(int site) { return (static_cast<long>(site) << 24) | kLocationTableConB; }

// The angle of one axis in a solution (0 when the axis is not valid there), degrees, with
// the axis's direction factor, within one turn. The calculator turns the reference about
// the first axis by the slot rotation, which a table makes the other way round, but
// measures the second angle the right-handed way from the turned reference to the target:
// the turn the tool makes about the work, which is the carried table's own turn.
double tableAngle(double radians, bool valid, int param, double sign)
{
    return kinNormaliseAngle(sign * (valid ? radians : 0.0) / kDegToRad * kinParams()[param], 0.0);
}

// The turns of B and C that bring the tool onto the direction: y the B turn, z the C turn.
txpos solveTableConB(const txpos& direction, bool flag, long command)
{
    const KinEngineValues& e = kinEngine();
    if (e.axisIndexB < 0 || e.axisIndexC < 0) {
        kinReportWithBlockText(kMsgRotarySolveFailed, location(1));
        return {0, 0, 0};
    }
    const KinRotaryAxis plainB = kinPlainRotaryAxis(kAxisCodeRotB), plainC = kinPlainRotaryAxis(kAxisCodeRotC);
    const KinRotaryAxis* b = kinRotaryAxisObject(e.axisIndexB);
    const KinRotaryAxis* c = kinRotaryAxisObject(e.axisIndexC);
    KinAngleCalculator calculator(b ? b : &plainB, c ? c : &plainC);
    if (!calculator.solve(direction)) {
        kinReportWithBlockText(kMsgRotarySolveFailed, location(3));
        return {0, 0, 0};
    }
    KinAngleSolution s;
    if (calculator.count() > 0)
        s = calculator.solution(0);
    double angleB = tableAngle(s.first, s.firstValid, 4, -1.0), angleC = tableAngle(s.second, s.secondValid, 5, 1.0);
    if (command == KIN_CMD_SOLVE_PLUS || command == KIN_CMD_SOLVE_MINUS)
        kinRotarySolutionStepShort(&angleB, &angleC, kAxisCodeRotB, kReversedC, command);
    else
        kinRotarySolutionStep(kAxisCodeRotB, kReversedC, flag, 0, command == KIN_CMD_DIRECTION, &angleB, &angleC);
    return {0, angleB, angleC};
}

} // namespace

txpos* kinTableConB(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    *out = {0, 0, 0};
    KinPathRecord& r = kinCurrentRecord();
    switch (command) {
    case KIN_CMD_INIT: conBInit(r); break;
    case KIN_CMD_SET_ANGLES: conBSetAngles(r, valueOf(b), valueOf(c)); break;
    case KIN_CMD_AXIS_VALUES:
        out->y = kinRotaryAxisValue(kAxisCodeRotB, b);
        out->z = kinRotaryAxisValue(kAxisCodeRotC, c);
        break;
    case KIN_CMD_HEAD_POINT: *out = {valueOf(a), valueOf(b), valueOf(c)}; break;
    case KIN_CMD_REBUILD: conBFrame(r); break;
    case KIN_CMD_TABLE_POINT:
        if (p)
            *out = kinApplyPoint(chain({aboutB(r, valueOf(b)), aboutC(r, valueOf(c))}), *p);
        break;
    case KIN_CMD_MACHINE_POINT: *out = kinApplyPoint(r.progToMachine, {valueOf(a), valueOf(b), valueOf(c)}); break;
    case KIN_CMD_UNROTATE_POINT:
        if (p)
            *out = unrotated(valueOf(b), valueOf(c), *p);
        break;
    case KIN_CMD_TABLE_MOVE: conBTableMove(r, *out, b, c); break;
    case KIN_CMD_SET_CALC_MATRIX:
        kinEngine().calcMatrix = chain({kinPreviewRotation(2, -valueOf(c)), kinPreviewRotation(1, -valueOf(b))});
        break;
    case KIN_CMD_SOLVE: case KIN_CMD_SOLVE_PLUS: case KIN_CMD_SOLVE_MINUS:
        *out = solveTableConB(kinToolVector(), true, command);
        break;
    case KIN_CMD_AXIS_MASK: *out = {0, 1, 1}; break;
    case KIN_CMD_SET_PREVIEW:
        r.previewMatrix = chain({kinPreviewRotation(1, valueOf(b)), kinPreviewRotation(2, valueOf(c))});
        break;
    default: break;
    }
    return out;
}
