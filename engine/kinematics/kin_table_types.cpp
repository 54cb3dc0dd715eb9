// The universal-index table type: three table axes A, B and C about one common centre,
// taking the three angles as given.
#include "kin_axis_values.h"
#include "kin_types.h"

namespace {

double valueOf(const double* v) { return v ? *v : 0.0; }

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
    if (r.indexMode == 0) {
        r.tableRotation = kinM4x4Multiply(kinM4x4Multiply(r.axisRotB, r.axisRotA), r.axisRotC);
        kinBuildTableFrame();
    }
    tableABCComposites(r);
}

} // namespace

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
        r.progToMachine = kKinIdentity;
        break;
    case KIN_CMD_SET_ANGLES: tableABCSetAngles(r, valueOf(a), valueOf(b), valueOf(c)); break;
    case KIN_CMD_AXIS_VALUES:
        out->x = kinRotaryAxisValue(kAxisCodeRotA, a);
        out->y = kinRotaryAxisValue(kAxisCodeRotB, b);
        out->z = kinRotaryAxisValue(kAxisCodeRotC, c);
        break;
    case KIN_CMD_HEAD_POINT: *out = {valueOf(a), valueOf(b), valueOf(c)}; break;
    case KIN_CMD_REBUILD: kinBuildTableFrame(); break;
    case KIN_CMD_MACHINE_POINT: *out = kinApplyPoint(r.progToMachine, {valueOf(a), valueOf(b), valueOf(c)}); break;
    case KIN_CMD_SET_CALC_MATRIX: kinEngine().calcMatrix = kKinIdentity; break;
    case KIN_CMD_AXIS_MASK: *out = {1, 1, 1}; break;
    default: break;
    }
    return out;
}
