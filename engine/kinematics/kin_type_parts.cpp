// Pieces the machine-type handlers share.
#include "kinematics/kin_type_parts.h"

#include <cmath>

#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_rotary_axis.h"
#include "kinematics/kin_types.h"

// Builds the transforms and rotary angles of machine types with one or two turning axes. The frame
// builder stacks table turns in a path record and leaves the tables' share in tablesFrame, which
// kinTurnTo later copies for the work-point calculations. kinTableCommand answers commands from
// the current record's centres, set-up angles and matrices, and passes a direction to the solver
// its caller supplies. kinSolveTwoAxis turns a direction into two angles, one way for inclined
// axes and another for the rest. Record, parameters and engine values are shared state, so results
// depend on what was set before the call.
KinM4 kinChain(std::initializer_list<KinM4> appliedInOrder)
{
    KinM4 m = kKinIdentity;
    // The factor listed first acts on a point first: {A, B} moves it by A, then by B. Swapping two
    // rotations about different axes gives another frame.
    for (const KinM4& f : appliedInOrder)
        m = kinM4x4Multiply(m, f);
    return m;
}

KinM4 kinRotationPart(KinM4 m)
{
    // Slots 3, 7 and 11 hold the shift. With them cleared a direction can be turned without being
    // moved; m is a copy, so the caller's matrix keeps its shift.
    m[3] = m[7] = m[11] = 0.0;
    return m;
}

txpos kinTurnVector(const KinM4& m, const txpos& v) { return posMultiM4x4(v, kinRotationPart(m)); }

void kinBuildTurnedFrame(KinPathRecord& r, std::initializer_list<KinFrameTurn> turns, const txpos& pivot)
{
    kinBuildSpindleFrame();
    r.pivotTranslation = kinM4x4Translate(pivot);
    KinM4 tables = kKinIdentity;
    // Each turn shifts its centre to the origin, rotates, and shifts back, on top of the turns
    // before it, so the list runs from the innermost table to the outermost.
    for (const KinFrameTurn& t : turns) {
        const KinM4 minus = kinM4x4Translate({-t.centre.x, -t.centre.y, -t.centre.z});
        const KinM4 plus = kinM4x4Translate(t.centre);
        // The record has one pair of centre slots. With several turns they keep their earlier
        // contents.
        if (turns.size() == 1) {
            r.centreMinus = minus;
            r.centrePlus = plus;
        }
        tables = kinChain({tables, minus, *t.rotation, plus});
    }
    // Stored before pivot and set-up rotation come in: kinWorkPointAt undoes exactly this part, so
    // neither may be mixed into it.
    r.tablesFrame = tables;
    KinM4 x = kinM4x4Multiply(r.pivotTranslation, tables);
    if (kinEngine().machinePlane != kMachinePlaneXY)
        x = kinM4x4Multiply(x, r.setupRotation);
    r.machineFrame = kinM4x4Multiply(r.spindleFrame, x);
}

void kinBuildSpnTblCFrame(KinPathRecord& r) { kinBuildTurnedFrame(r, {{&r.axisRotC, r.rotationCentre}}, r.pivotPoint); }

namespace {

double* angleOf(int axis, double* a, double* b, double* c) { return axis == 0 ? a : axis == 1 ? b : c; }
double& component(txpos& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The turn of the table about its centre, measured from the current program position.
KinM4 about(const KinPathRecord& r, const KinTableAxis& t, double degrees)
{
    // Form functions take radians while commands carry degrees, so the conversion happens here.
    return kinAboutCentre(r, r.*t.centre, t.form(degrees * kDegToRad));
}

KinM4 preview(const KinTableAxis& t, double degrees)
{
    return t.preview ? t.preview(degrees) : kinPreviewRotation(t.axis, degrees);
}

double setUpSum(const KinPathRecord& r, int axis) { return r.rotaryTriple1[axis] + r.rotaryTriple2[axis]; }

void addTableTransform(KinPathRecord& r, const KinM4& m, bool withInverse)
{
    // Adds to the matrix already there, so repeated commands accumulate, the newest applied last.
    // Without withInverse both inverse matrices stay as they were.
    r.tableTransform = kinM4x4Multiply(r.tableTransform, m);
    if (withInverse)
        r.tableTransformInverse = r.tableTransformInverse2 = kinM4x4Inverse(r.tableTransform);
}

} // namespace

bool kinTableCommand(const KinTables& t, KinDirectionSolver solver, txpos& out, long command, double* a, double* b,
                     double* c, txpos* p)
{
    KinPathRecord& r = kinCurrentRecord();
    const KinTableAxis& f = *t.base;
    // With one table s is the same axis as f, so the values read for s are valid but must not be
    // applied a second time.
    const KinTableAxis& s = t.carried ? *t.carried : *t.base;
    const bool two = t.carried != nullptr;
    const double vf = kinValueOf(angleOf(f.axis, a, b, c)), vs = kinValueOf(angleOf(s.axis, a, b, c));
    const double kf = kinParams()[3 + f.axis], ks = kinParams()[3 + s.axis];
    switch (command) {
    case KIN_CMD_TABLE_POINT:
        if (p)
            out = posMultiM4x4(*p, two ? kinChain({about(r, s, vs), about(r, f, vf)}) : about(r, f, vf));
        return true;
    case KIN_CMD_UNROTATE_POINT:
        // Undoing reverses the stacking: the base table is turned back first, then the carried
        // one. Only rotations take part, so the centres have no influence.
        if (p)
            out = kinTurnVector(two ? kinChain({f.form(-vf * kDegToRad), s.form(-vs * kDegToRad)})
                                    : f.form(-vf * kDegToRad),
                                *p);
        return true;
    case 44:
        addTableTransform(r, two ? kinChain({about(r, f, -vf), about(r, s, -vs)}) : about(r, f, -vf), true);
        return true;
    case 48:
        addTableTransform(r, two ? kinChain({about(r, s, ks * vs), about(r, f, kf * vf)}) : about(r, f, kf * vf),
                          false);
        return true;
    // Here out is input as well: an axis whose angle pointer is null keeps the value the caller
    // left in out.
    case KIN_CMD_TABLE_MOVE: {
        for (const KinTableAxis* x : {&f, &s})
            if (const double* v = angleOf(x->axis, a, b, c))
                component(out, x->axis) = *v;
        const double mf = component(out, f.axis), ms = component(out, s.axis);
        const double sf = setUpSum(r, f.axis), ss = setUpSum(r, s.axis);
        // For one table both turns share a line and add up: set-up 10 and move 30 turn back by 40
        // degrees. For two, the carried table's turns sit between the base table's.
        r.tableMoveMatrix = two ? kinChain({about(r, f, -sf), about(r, s, -ss), about(r, s, -ms), about(r, f, -mf)})
                                : kinChain({about(r, f, -sf), about(r, f, -mf)});
        return true;
    }
    case KIN_CMD_DIRECTION: {
        if (!solver)
            return false;
        // For this command a, b and c are the components of a direction, not angles.
        const txpos v{kinValueOf(a), kinValueOf(b), kinValueOf(c)};
        const double sf = setUpSum(r, f.axis), ss = setUpSum(r, s.axis);
        const KinM4 back = two ? kinChain({f.form(-sf * kDegToRad), s.form(-ss * kDegToRad)}) : f.form(-sf * kDegToRad);
        out = solver(kinTurnVector(back, v), false, KIN_CMD_DIRECTION);
        // Only the second set-up triple is taken off the solved angles, although the direction was
        // turned back by the sum of both. The carried axis needs the guard below, or a single
        // table would have it subtracted twice.
        component(out, f.axis) -= r.rotaryTriple2[f.axis];
        if (two)
            component(out, s.axis) -= r.rotaryTriple2[s.axis];
        return true;
    }
    case KIN_CMD_SET_CALC_MATRIX:
        kinEngine().calcMatrix = two ? kinChain({preview(f, -vf), preview(s, -vs)}) : preview(f, -vf);
        return true;
    case KIN_CMD_SET_PREVIEW:
        r.previewMatrix = two ? kinChain({preview(s, vs), preview(f, vf)}) : preview(f, vf);
        return true;
    default: return false;
    }
}

namespace {

int32_t axisIndex(int32_t code)
{
    const KinEngineValues& e = kinEngine();
    // Codes other than A and B read the C index. A negative index means the path lacks the axis.
    return code == kAxisCodeRotA ? e.kinAxisIndexA : code == kAxisCodeRotB ? e.kinAxisIndexB : e.kinAxisIndexC;
}

// The result may point at plain, so the caller's object must outlive every use of the pointer.
const CRotateAxis* axisObject(int32_t code, CRotateAxis& plain)
{
    plain = kinPlainRotaryAxis(code);
    const CRotateAxis* object = kinRotaryAxisObject(axisIndex(code));
    return object ? object : &plain;
}

bool pathHas(int32_t code) { return axisIndex(code) >= 0; }

double solvedAngle(double radians, bool valid, int32_t code, double sign)
{
    // An invalid angle counts as 0. The factor comes from parameter slots 3 to 5: code 34 reads
    // slot 4. With sign -1 and factor 1, a quarter turn enters normalisation as -90.
    return normaliseAngle(sign * (valid ? radians : 0.0) / kDegToRad * kinParams()[3 + code - kAxisCodeRotA], 0.0);
}

// An axis inclined to the machine's axes has no closed-form second solution: both of the
// calculator's solutions become the candidates of each axis.
txpos slantSolution(const KinTwoAxisSolve& s, const CRotateAngleCalculator& calculator, bool flag, long command)
{
    const int n = calculator.count();
    const KinAngleSolution none;
    const KinAngleSolution& one = n > 0 ? calculator.solution(0) : none;
    // A lone solution serves as both candidates.
    const KinAngleSolution& two = n > 0 ? calculator.solution(n > 1 ? 1 : 0) : none;
    auto signedCode = [](int32_t code, double sign) { return sign < 0.0 ? -code : code; };
    auto angle = [](double radians, bool valid) { return valid ? radians : 0.0; };
    // The sign travels in the axis code instead of the angle: code 35 with sign -1 is passed as
    // -35.
    const KinRotaryCandidates first = kinFillCandidate(signedCode(s.firstCode, s.firstSign),
                                                       angle(one.first, one.firstValid), angle(two.first, two.firstValid));
    const KinRotaryCandidates second = kinFillCandidate(
        signedCode(s.secondCode, s.secondSign), angle(one.second, one.secondValid), angle(two.second, two.secondValid));
    txpos out{0, 0, 0};
    kinChooseRotarySolution(first, second, axisIndex(s.firstCode), command, flag,
                            &component(out, s.firstCode - kAxisCodeRotA), &component(out, s.secondCode - kAxisCodeRotA));
    return out;
}

constexpr int32_t kReversedSecond = 52; // the letter code of an axis with the reversed second solution

} // namespace

txpos kinSolveTwoAxis(const KinTwoAxisSolve& s, const txpos& direction, bool flag, long command)
{
    // Tested before the axis objects are looked up by index. Both failure exits report a message
    // and return zero angles.
    if (!pathHas(s.firstCode) || !pathHas(s.secondCode)) {
        kinReportWithBlockText(kMsgRotarySolveFailed, s.missingSite);
        return {0, 0, 0};
    }
    CRotateAxis plainFirst, plainSecond;
    const CRotateAxis* first = axisObject(s.firstCode, plainFirst);
    const CRotateAxis* second = axisObject(s.secondCode, plainSecond);
    CRotateAngleCalculator calculator(first, second);
    if (!calculator.solve(direction)) {
        kinReportWithBlockText(kMsgRotarySolveFailed, s.unreachableSite);
        return {0, 0, 0};
    }
    if (first->slant || second->slant)
        return slantSolution(s, calculator, flag, command);
    KinAngleSolution solution;
    if (calculator.count() > 0)
        solution = calculator.solution(0);
    double firstAngle = solvedAngle(solution.first, solution.firstValid, s.firstCode, s.firstSign);
    double secondAngle = solvedAngle(solution.second, solution.secondValid, s.secondCode, s.secondSign);
    const bool shortForm = command == KIN_CMD_SOLVE_PLUS || command == KIN_CMD_SOLVE_MINUS;
    if (s.tableOrder) {
        // Only the table order marks its second axis this way: code 35 becomes 87.
        const int32_t carried = s.secondCode + kReversedSecond;
        if (shortForm)
            kinRotarySolutionStepShort(&firstAngle, &secondAngle, s.firstCode, carried, command);
        else
            kinRotarySolutionStep(s.firstCode, carried, flag, 0, command == KIN_CMD_DIRECTION, &firstAngle, &secondAngle);
    } else if (shortForm) {
        // Codes and angle pointers swap together, so the second axis leads while each variable
        // still belongs to its own axis.
        kinRotarySolutionStepShort(&secondAngle, &firstAngle, s.secondCode, s.firstCode, command);
    } else {
        kinRotarySolutionStep(s.secondCode, s.firstCode, flag, 0, command == KIN_CMD_DIRECTION, &secondAngle, &firstAngle);
    }
    // The axis outside the pair stays 0.
    txpos out{0, 0, 0};
    component(out, s.firstCode - kAxisCodeRotA) = firstAngle;
    component(out, s.secondCode - kAxisCodeRotA) = secondAngle;
    return out;
}

void kinFlattenAtZero(int32_t firstCode, int32_t secondCode, const double* angle, txpos* p)
{
    // An angle of 1e-9 already leaves the point untouched; 0 passes.
    if (!angle || !p || std::fabs(*angle) >= 1e-10 || !pathHas(firstCode) || !pathHas(secondCode))
        return;
    const CRotateAxis* first = kinRotaryAxisObject(axisIndex(firstCode));
    const CRotateAxis* second = kinRotaryAxisObject(axisIndex(secondCode));
    if (first && second && !first->slant && !second->slant)
        p->z = 0.0;
}
