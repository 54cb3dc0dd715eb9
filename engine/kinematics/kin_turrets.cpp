// Turrets: a tool turret turned a quarter turn about Y against the spindle, over a work
// spindle that turns as a C table (TURRET_TBL_C with TURRET_Bp90_TBL_C, and
// TURRET_Bm90_TBL_C, which also mirrors the program X). Outside index mode command 0 turns
// the work spindle; in index mode it sets the turret's B and the spindle's C positions.
#include <cmath>

#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_type_parts.h"
#include "kinematics/kin_types.h"

namespace {

// Runs the two turret types as command handlers over the current path record. INIT stores the
// quarter-turn tilt, the spindle centre and the first matrices, and later commands build on them.
// SET_ANGLES branches on the index mode: mode 0 turns the work spindle and its frame, while other
// modes set index positions and leave the frame alone. Commands that neither handler treats
// specially fall through to one shared routine. The second type assembles its frame from stored
// parts instead of using the common table frame builder.
const double kQuarterTurn = std::acos(0.0);

// In the XY machine plane the matrix is returned as it is; otherwise the setup rotation is applied
// last.
KinM4 withSetup(const KinPathRecord& r, const KinM4& m)
{
    return kinEngine().machinePlane != kMachinePlaneXY ? kinM4x4Multiply(m, r.setupRotation) : m;
}

// Forward C·A·B and, so that the one undoes the other, the inverse B⁻¹·A⁻¹·C⁻¹.
void turretComposites(KinPathRecord& r)
{
    r.forwardMatrix = kinBuildForwardMatrix(&r.compositeB, &r.compositeA, &r.compositeC);
    // turretCentre builds only the forward setup rotation, so its inverse is taken here, before
    // the inverse matrix is built.
    r.setupRotationInverse = kinM4x4Inverse(r.setupRotation);
    r.inverseMatrix = kinBuildInverseMatrix(&r.inverseC, &r.inverseA, &r.inverseB);
}

void turretCentre(KinPathRecord& r)
{
    r.centreC = kinAxisCentre(2);
    // The spindle line runs parallel to Z, so the centre's z plays no part in the turn and is set
    // to zero.
    r.rotationCentre = {r.centreC.x, r.centreC.y, 0.0};
    r.state = 0;
    kinBuildSetupRotation(r);
}

// Index positions of the turret (B) and the spindle (C).
void indexPositions(KinPathRecord& r, double b, double c)
{
    r.baseAngleB = b * kDegToRad;
    r.baseAngleC = c * kDegToRad;
    r.compositeB = kinM4x4RotY(-r.baseAngleB);
    // The tilt from INIT acts before the index turn. At b = 90 the two cancel for the type with
    // the right-handed -90 tilt, while for the other they add up to a half turn.
    r.bCopySlot = kinM4x4Multiply(r.tiltRotation, r.compositeB);
    r.inverseB = kinM4x4RotY(r.baseAngleB);
    r.compositeC = kinM4x4RotZ(-r.baseAngleC);
    r.inverseC = kinM4x4RotZ(r.baseAngleC);
    // Leaves the tilt out: head points are turned by the B and C index positions alone.
    r.headMatrix = kinChain({r.compositeB, r.compositeC});
}

// Writes only the coordinates a command concerns, so the caller must have zeroed out beforehand.
txpos* turretCommon(txpos* out, long command, double* a, double* b, double* c)
{
    KinPathRecord& r = kinCurrentRecord();
    switch (command) {
    case KIN_CMD_AXIS_VALUES: out->z = kinRotaryAxisValue(kAxisCodeRotC, c); break;
    case KIN_CMD_MACHINE_POINT:
        *out = posMultiM4x4({kinValueOf(a), kinValueOf(b), kinValueOf(c)}, r.progToMachine);
        break;
    case KIN_CMD_SET_CALC_MATRIX: kinEngine().calcMatrix = kinPreviewRotation(2, -kinValueOf(c)); break;
    case KIN_CMD_SET_PREVIEW: r.previewMatrix = kinPreviewRotation(2, kinValueOf(c)); break;
    case KIN_CMD_AXIS_MASK: *out = {0, 0, 1}; break;
    default: break;
    }
    return out;
}

} // namespace

txpos* kinTurretTblC(txpos* out, long command, double* a, double* b, double* c, txpos*)
{
    *out = {0, 0, 0};
    KinPathRecord& r = kinCurrentRecord();
    switch (command) {
    case KIN_CMD_INIT:
        r.tiltRotation = r.bCopySlot = kinM4x4RotY(-kQuarterTurn); // right-handed Ry(+90)
        turretCentre(r);
        turretComposites(r);
        kinBuildTableFrame();
        r.progToMachine = kKinIdentity;
        break;
    case KIN_CMD_SET_ANGLES:
        if (r.indexMode == 0) {
            // The spindle angle enters the slot with its own sign, index positions with the
            // opposite one: 30 degrees here is a right-handed turn of -30, but +30 in
            // indexPositions.
            r.tableAngleC = kinValueOf(c) * kDegToRad;
            r.axisRotC = r.compositeC = kinM4x4RotZ(r.tableAngleC);
            r.inverseC = kinM4x4RotZ(-r.tableAngleC);
            turretComposites(r);
            r.tableRotation = kinM4x4Multiply(r.axisRotB, r.axisRotC);
            kinBuildTableFrame();
        } else {
            indexPositions(r, kinValueOf(b), kinValueOf(c));
            turretComposites(r);
        }
        break;
    case KIN_CMD_HEAD_POINT:
        *out = {kinValueOf(a), kinValueOf(b), kinValueOf(c)};
        if (r.indexMode != 0)
            *out = posMultiM4x4(*out, r.headMatrix);
        break;
    case KIN_CMD_REBUILD: kinBuildTableFrame(); break;
    default: turretCommon(out, command, a, b, c); break;
    }
    return out;
}

namespace {

// The frame from its inner part and outer shift, as they were last built.
void bm90TurnedFrame(KinPathRecord& r)
{
    // Reads centreMinus and the outer shift from the record, so the full frame build must have run
    // before.
    r.tablesFrame = kinChain({r.centreMinus, r.tableRotation, r.turretOuterShift});
    r.machineFrame = withSetup(r, kinChain({r.turretInnerFrame, r.tableRotation, r.turretOuterShift}));
}

void kinBuildTurretBm90TblCFrame(KinPathRecord& r)
{
    r.pivotTranslation = kinM4x4Translate(r.pivotPoint);
    r.centreMinus = kinM4x4Translate({-r.rotationCentre.x, -r.rotationCentre.y, -r.rotationCentre.z});
    r.centrePlus = kinM4x4Translate(r.rotationCentre);
    // The inner part ends with the shift to the centre, so the rotation chained after it turns
    // about that centre. With a centre x of 50 it shifts by -50 and the outer part by +50, which
    // cancel at zero rotation.
    r.turretInnerFrame =
        kinChain({kinM4x4Translate(r.toolOffset), r.programTransform, r.pivotTranslation, r.centreMinus});
    r.turretOuterShift = r.centrePlus;
    bm90TurnedFrame(r);
}

void bm90Composites(KinPathRecord& r, const KinM4& head)
{
    r.forwardMatrix = withSetup(r, kinChain({r.tiltRotation, head, r.axisRotC}));
    // Inverting the finished product covers the tilt, head, spindle and setup turns together, with
    // no need for the separate inverse slots.
    r.inverseMatrix = kinM4x4Inverse(r.forwardMatrix);
}

} // namespace

txpos* kinTurretBm90TblC(txpos* out, long command, double* a, double* b, double* c, txpos*)
{
    *out = {0, 0, 0};
    KinPathRecord& r = kinCurrentRecord();
    switch (command) {
    case KIN_CMD_INIT:
        r.bCopySlot = kinM4x4RotY(-kQuarterTurn);
        // Must precede the frame build below, which reads the rotation centre and setup rotation
        // stored here.
        turretCentre(r);
        r.tiltRotation = kinM4x4RotY(kQuarterTurn); // right-handed Ry(-90)
        turretComposites(r);
        kinBuildTurretBm90TblCFrame(r);
        r.tiltRotationInverse = kinM4x4RotY(-kQuarterTurn);
        // A program point (10, 5, 2) thus comes out of KIN_CMD_MACHINE_POINT as (-10, 5, 2).
        r.progToMachine = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // program X mirrored
        break;
    case KIN_CMD_SET_ANGLES:
        if (r.indexMode == 0) {
            r.tableAngleC = kinValueOf(c) * kDegToRad;
            // compositeC is left alone, unlike in kinTurretTblC, because it holds the spindle's
            // index position, which the next line chains in beside this turn.
            r.axisRotC = kinM4x4RotZ(r.tableAngleC);
            bm90Composites(r, kinChain({r.compositeB, r.compositeC}));
            r.tableRotation = kinM4x4Multiply(r.axisRotB, r.axisRotC);
            // A new angle changes only the table rotation, so the stored inner frame and shift are
            // reused. A changed tool offset, program transform or pivot point needs
            // KIN_CMD_REBUILD to take effect.
            bm90TurnedFrame(r);
        } else {
            indexPositions(r, kinValueOf(b), kinValueOf(c));
            bm90Composites(r, r.headMatrix);
        }
        break;
    // Applies headMatrix in any index mode, where kinTurretTblC returns the point unturned in mode
    // 0.
    case KIN_CMD_HEAD_POINT: *out = posMultiM4x4({kinValueOf(a), kinValueOf(b), kinValueOf(c)}, r.headMatrix); break;
    case KIN_CMD_REBUILD:
        // In index modes other than 0 and 1 the frame stays as last built.
        if (r.indexMode == 0 || r.indexMode == 1)
            kinBuildTurretBm90TblCFrame(r);
        break;
    default: turretCommon(out, command, a, b, c); break;
    }
    return out;
}
