// The universal-index table type: three table axes A, B and C about one common centre,
// taking the three angles as given.
#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_rotary_axis.h"
#include "kinematics/kin_types.h"

namespace {

// Answers the kinematics commands for three table types: three table axes about one centre, a lone
// A table and a lone B table. A handler zeroes the result, fetches the current path record and
// switches on the command. INIT stores the rotation centre and builds the first matrices;
// SET_ANGLES brings the rotation slots up to date and derives the composites from them. The record
// carries this state between calls, so point and rebuild commands depend on what those two left
// there. The lone tables share one set of routines, steered by a descriptor.
double valueOf(const double* v) { return v ? *v : 0.0; }

// Merges three centres into one point: x from B, y and z from A, after which a nonzero B z, C x or
// C y takes precedence. With A (0, 5, 10), B (3, 0, 0) and C (0, 7, 0) the centre becomes (3, 7,
// 10). A zero in a tested coordinate keeps the value already chosen.
void tableABCInit(KinPathRecord& r)
{
    const txpos a = kinAxisCentre(0), b = kinAxisCentre(1), c = kinAxisCentre(2);
    r.rotationCentre = {b.x, a.y, a.z};
    if (b.z != 0.0)
        r.rotationCentre.z = b.z;
    if (c.x != 0.0)
        r.rotationCentre.x = c.x;
    if (c.y != 0.0)
        r.rotationCentre.y = c.y;
}

// Forward C·A·B and, so that the one undoes the other, the inverse B⁻¹·A⁻¹·C⁻¹.
void tableABCComposites(KinPathRecord& r)
{
    r.forwardMatrix = kinBuildForwardMatrix(&r.compositeB, &r.compositeA, &r.compositeC);
    r.inverseMatrix = kinBuildInverseMatrix(&r.inverseC, &r.inverseA, &r.inverseB);
}

// The angles arrive in degrees, while the base angles are added as radians. The slots are
// rewritten without consulting angleCache, unlike in singleSetAngle.
void tableABCSetAngles(KinPathRecord& r, double a, double b, double c)
{
    const double ta = a * kDegToRad;
    r.axisRotA = r.compositeA = kinM4x4RotX(ta);
    r.inverseA = kinM4x4RotX(-ta);
    r.axisRotB = r.compositeB = r.bCopySlot = kinM4x4RotY(r.baseAngleB + b * kDegToRad);
    r.inverseB = kinM4x4RotY(r.baseAngleB - b * kDegToRad);
    r.axisRotC = r.compositeC = kinM4x4RotZ(r.baseAngleC + c * kDegToRad);
    r.inverseC = kinM4x4RotZ(r.baseAngleC - c * kDegToRad);
    r.angleCache = {a, b, c};
    // With a nonzero index mode the table rotation and frame keep their earlier values, but the
    // composites are still refreshed. The rotation is stored first because kinBuildTableFrame
    // takes no arguments and can find it only in stored state.
    if (r.indexMode == 0) {
        r.tableRotation = kinM4x4Multiply(kinM4x4Multiply(r.axisRotB, r.axisRotA), r.axisRotC);
        kinBuildTableFrame();
    }
    tableABCComposites(r);
}

} // namespace

// Turns about the centre in coordinates measured from currentProgPos. With centre x 100 and
// program x 30, d.x is 70: a point at d is shifted to the origin, left there by the rotation and
// shifted back, so it stays fixed. The left factor acts first, hence the negative shift leads.
KinM4 kinAboutCentre(const KinPathRecord& r, const txpos& centre, const KinM4& rotation)
{
    const txpos d{centre.x - r.currentProgPos.x, centre.y - r.currentProgPos.y, centre.z - r.currentProgPos.z};
    KinM4 m = kinM4x4Translate({-d.x, -d.y, -d.z});
    m = kinM4x4Multiply(m, rotation);
    return kinM4x4Multiply(m, kinM4x4Translate(d));
}

txpos* kinTableABC(txpos* out, long command, double* a, double* b, double* c, txpos*)
{
    *out = {0, 0, 0};
    KinPathRecord& r = kinCurrentRecord();
    switch (command) {
    case KIN_CMD_INIT:
        tableABCInit(r);
        kinBuildSetupRotation(r);
        kinBuildSetupRotationInverse(r);
        tableABCComposites(r);
        kinBuildTableFrame();
        // KIN_CMD_MACHINE_POINT multiplies by this matrix, so after INIT a point passes through
        // unchanged.
        r.progToMachine = kKinIdentity;
        break;
    case KIN_CMD_SET_ANGLES: tableABCSetAngles(r, valueOf(a), valueOf(b), valueOf(c)); break;
    case KIN_CMD_AXIS_VALUES:
        // The pointer itself is handed on, not valueOf of it, so a missing angle is not turned
        // into zero here.
        out->x = kinRotaryAxisValue(kAxisCodeRotA, a);
        out->y = kinRotaryAxisValue(kAxisCodeRotB, b);
        out->z = kinRotaryAxisValue(kAxisCodeRotC, c);
        break;
    case KIN_CMD_HEAD_POINT: *out = {valueOf(a), valueOf(b), valueOf(c)}; break;
    case KIN_CMD_REBUILD: kinBuildTableFrame(); break;
    case KIN_CMD_MACHINE_POINT: *out = posMultiM4x4({valueOf(a), valueOf(b), valueOf(c)}, r.progToMachine); break;
    case KIN_CMD_SET_CALC_MATRIX: kinEngine().calcMatrix = kKinIdentity; break;
    case KIN_CMD_AXIS_MASK: *out = {1, 1, 1}; break;
    default: break;
    }
    return out;
}

namespace {

// One table axis: A turns about a line parallel to X, B about one parallel to Y.
struct SingleTable {
    // Also the index into angleCache and the rotary triples.
    int axis; // 0 A, 1 B
    int32_t code;
    KinM4 (*slot)(double);
    // Member pointers are resolved against the record passed in, so a descriptor holds no state of
    // its own and can serve any record.
    KinM4 KinPathRecord::*rotation;
    KinM4 KinPathRecord::*composite;
    KinM4 KinPathRecord::*inverse;
    txpos KinPathRecord::*centre;
};
const SingleTable kTableA{0, kAxisCodeRotA, kinM4x4RotX, &KinPathRecord::axisRotA, &KinPathRecord::compositeA,
                          &KinPathRecord::inverseA, &KinPathRecord::centreA};
const SingleTable kTableB{1, kAxisCodeRotB, kinM4x4RotY, &KinPathRecord::axisRotB, &KinPathRecord::compositeB,
                          &KinPathRecord::inverseB, &KinPathRecord::centreB};

double& component(txpos& p, int axis) { return axis == 0 ? p.x : p.y; }

void singleComposites(KinPathRecord& r, const SingleTable& t)
{
    // The null arguments stand in for the two axes this type does not have.
    r.forwardMatrix = kinBuildForwardMatrix(&(r.*t.composite), nullptr, nullptr);
    r.inverseMatrix = kinBuildInverseMatrix(&(r.*t.inverse), nullptr, nullptr);
}

void singleInit(KinPathRecord& r, const SingleTable& t)
{
    KinEngineValues& e = kinEngine();
    // Clears all three first, so indexes set by a previously active type do not linger; the next
    // statement fills in the one axis this type has.
    e.kinAxisIndexA = e.kinAxisIndexB = e.kinAxisIndexC = -1;
    (t.axis == 0 ? e.kinAxisIndexA : e.kinAxisIndexB) = kinRotaryAxisIndex(t.code);
    const txpos c = kinAxisCentre(t.axis);
    r.*t.centre = c;
    // A turn about a line does not depend on the position along it, so that coordinate is dropped:
    // for A, (12, 40, 5) becomes (0, 40, 5). The full centre stays in the axis's own field.
    r.rotationCentre = t.axis == 0 ? txpos{0, c.y, c.z} : txpos{c.x, 0, c.z};
    r.state = 0;
    kinBuildSetupRotation(r);
    kinBuildSetupRotationInverse(r);
    singleComposites(r, t);
    kinBuildTableFrame();
    r.progToMachine = kKinIdentity;
}

void singleSetAngle(KinPathRecord& r, const SingleTable& t, double angle)
{
    // The cache holds degrees and is compared exactly. An unchanged angle skips the slots, but the
    // table rotation, frame and composites below are rebuilt regardless.
    if (angle != r.angleCache[t.axis]) {
        const double base = t.axis == 1 ? r.baseAngleB : 0.0;
        r.*t.rotation = r.*t.composite = t.slot(base + angle * kDegToRad);
        r.*t.inverse = t.slot(t.axis == 1 ? base - angle * kDegToRad : -angle * kDegToRad);
        if (t.axis == 1)
            r.bCopySlot = r.axisRotB;
        r.angleCache[t.axis] = angle;
    }
    r.tableRotation = kinM4x4Multiply(r.axisRotA, r.axisRotB);
    kinBuildTableFrame();
    singleComposites(r, t);
}

void singleTableMove(KinPathRecord& r, const SingleTable& t, txpos& out, const double* given)
{
    // Two turns about the same centre add up: with triples of 20 and 10 degrees and a given angle
    // of 45, the move is a turn of 75.
    const double s = r.rotaryTriple1[t.axis] + r.rotaryTriple2[t.axis];
    // The slot of -s is the right-handed rotation by +s.
    const KinM4 m1 = kinAboutCentre(r, r.*t.centre, t.slot(-s * kDegToRad));
    // The given angle is also returned to the caller through out. Without one, out keeps the zero
    // set by singleTable, and the second turn is the identity.
    if (given)
        component(out, t.axis) = *given;
    const KinM4 m2 = kinAboutCentre(r, r.*t.centre, t.slot(-component(out, t.axis) * kDegToRad));
    r.tableMoveMatrix = kinM4x4Multiply(m1, m2);
}

// Depending on the command, a, b and c are angles or the coordinates of a point, which is why all
// three are passed even for a single axis.
txpos* singleTable(const SingleTable& t, txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    *out = {0, 0, 0};
    KinPathRecord& r = kinCurrentRecord();
    double* angle = t.axis == 0 ? a : b;
    switch (command) {
    case KIN_CMD_INIT: singleInit(r, t); break;
    case KIN_CMD_SET_ANGLES: singleSetAngle(r, t, valueOf(angle)); break;
    case KIN_CMD_AXIS_VALUES: component(*out, t.axis) = kinRotaryAxisValue(t.code, angle); break;
    case KIN_CMD_HEAD_POINT: *out = {valueOf(a), valueOf(b), valueOf(c)}; break;
    case KIN_CMD_REBUILD: kinBuildTableFrame(); break;
    // Turns the point about the table centre with the angle's sign as given; a null point leaves
    // the result at zero.
    case KIN_CMD_TABLE_POINT:
        if (p)
            *out = posMultiM4x4(*p, kinAboutCentre(r, r.*t.centre, t.slot(valueOf(angle) * kDegToRad)));
        break;
    case KIN_CMD_MACHINE_POINT: *out = posMultiM4x4({valueOf(a), valueOf(b), valueOf(c)}, r.progToMachine); break;
    // Uses the opposite sign to TABLE_POINT and turns about the origin, not the centre. For the A
    // table at 90 degrees, (0, 1, 0) becomes (0, 0, 1).
    case KIN_CMD_UNROTATE_POINT:
        if (p)
            *out = posMultiM4x4(*p, t.slot(-valueOf(angle) * kDegToRad));
        break;
    case KIN_CMD_TABLE_MOVE: singleTableMove(r, t, *out, angle); break;
    case KIN_CMD_SOLVE: case KIN_CMD_SOLVE_PLUS: case KIN_CMD_SOLVE_MINUS:
        // The table's slot turns the work against the axis's sense, so the tool stands in the
        // work as a head's at the same angle would: the solver's turn about the axis from the
        // reference onto the direction is already the table's angle, not its negative.
        component(*out, t.axis) = kinSolveSingleAxis(t.code, kinToolVector());
        break;
    // The calculation matrix takes the negated angle, whereas previewMatrix below takes it as
    // given.
    case KIN_CMD_SET_CALC_MATRIX: kinEngine().calcMatrix = kinPreviewRotation(t.axis, -valueOf(angle)); break;
    case KIN_CMD_AXIS_MASK: component(*out, t.axis) = 1.0; break;
    case KIN_CMD_SET_PREVIEW: r.previewMatrix = kinPreviewRotation(t.axis, valueOf(angle)); break;
    default: break;
    }
    return out;
}

} // namespace

txpos* kinTableA(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return singleTable(kTableA, out, command, a, b, c, p);
}

txpos* kinTableB(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    return singleTable(kTableB, out, command, a, b, c, p);
}
