// The one-table type C (with an indexed B-and-C head over it in index mode) and the
// neutral type of a machine whose rotary axes are ignored, which refuses rotary work.
#include <cmath>

#include "core/message_list.h"
#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_rotary_axis.h"
#include "kinematics/kin_types.h"

namespace {

// A missing argument counts as zero, so the handlers below can use pointers that the caller left
// null.
double valueOf(const double* v) { return v ? *v : 0.0; }

// T(d)·Rz(-degrees)·T(-d): p turned by `degrees` about the line through d parallel to Z.
KinM4 aboutLineZ(const txpos& d, double degrees)
{
    // kinM4x4Multiply applies its left argument first, so this moves the line to the origin,
    // turns, and moves back. Any other order would turn about a different line.
    KinM4 m = kinM4x4Translate({-d.x, -d.y, -d.z});
    m = kinM4x4Multiply(m, kinM4x4RotZ(-degrees * kDegToRad));
    return kinM4x4Multiply(m, kinM4x4Translate(d));
}

txpos centreFromTool(const KinPathRecord& r)
{
    // The centre is measured from the current program position, so the line the table turns about
    // shifts whenever that position changes.
    return {r.centreC.x - r.currentProgPos.x, r.centreC.y - r.currentProgPos.y, r.centreC.z - r.currentProgPos.z};
}

void tableCComposites(KinPathRecord& r)
{
    r.forwardMatrix = kinBuildForwardMatrix(&r.compositeB, &r.compositeA, &r.compositeC);
    r.inverseMatrix = kinBuildInverseMatrix(&r.inverseA, &r.inverseB, &r.inverseC);
}

// Set-up rotations, both composites of one axis input, the table frame and an identity
// program-to-machine transform.
void initOneAxisFrames(KinPathRecord& r, const KinM4& composite, const KinM4& inverse)
{
    kinBuildSetupRotation(r);
    r.forwardMatrix = kinBuildForwardMatrix(&composite, nullptr, nullptr);
    kinBuildSetupRotationInverse(r);
    r.inverseMatrix = kinBuildInverseMatrix(&inverse, nullptr, nullptr);
    kinBuildTableFrame();
    r.progToMachine = kKinIdentity;
}

void tableCInit(KinPathRecord& r)
{
    r.state = 0;
    r.centreC = kinAxisCentre(2);
    // The axis is parallel to Z, so X and Y alone place it and the height is dropped.
    r.rotationCentre = {r.centreC.x, r.centreC.y, 0.0};
    initOneAxisFrames(r, r.compositeC, r.inverseC);
}

void tableCSetAngles(KinPathRecord& r, const double* b, const double* c)
{
    if (r.indexMode == 0) {
        // Outside index mode a null c keeps the stored angle and its matrices; only the table
        // frame and the composites are rebuilt.
        if (c) {
            r.tableAngleC = *c * kDegToRad;
            // Index mode leaves its C in baseAngleC. After indexing to 30, a c of 60 makes the
            // composite turn by 90 while tableRotation turns by 60.
            const double t = r.tableAngleC + r.baseAngleC;
            r.axisRotC = r.compositeC = kinM4x4RotZ(t);
            r.inverseC = kinM4x4RotZ(-t);
            r.tableRotation = kinM4x4RotZ(r.tableAngleC);
        }
        kinBuildTableFrame();
    } else {
        // Here a null angle means zero instead of keeping the old value, and tableAngleC stays as
        // it was.
        r.baseAngleB = valueOf(b) * kDegToRad;
        r.baseAngleC = valueOf(c) * kDegToRad;
        // Right-handed Ry(B) and Rz(C) are the slots of the negated angles.
        r.compositeB = kinM4x4RotY(-r.baseAngleB);
        r.inverseB = kinM4x4RotY(r.baseAngleB);
        r.compositeC = kinM4x4RotZ(-r.baseAngleC);
        r.inverseC = kinM4x4RotZ(r.baseAngleC);
        r.headMatrix = kinM4x4Multiply(r.compositeB, r.compositeC);
        // axisRotC still holds the turn set outside index mode; it is applied after the head's B
        // and C.
        r.bCopySlot = kinM4x4Multiply(r.headMatrix, r.axisRotC);
    }
    tableCComposites(r);
}

void tableCMove(KinPathRecord& r, txpos& out, const double* c)
{
    if (c)
        out.z = *c;
    // Both turns share one line, so they add up: stored entries of 10 and 20 with a c of 45 give
    // 75 degrees. With c null, the zero that kinTableC put in out.z leaves just the stored part.
    const double s = r.rotaryTriple1[2] + r.rotaryTriple2[2];
    const txpos d = centreFromTool(r);
    r.tableMoveMatrix = kinM4x4Multiply(aboutLineZ(d, s), aboutLineZ(d, out.z));
}

void refuseRotaryWork()
{
    kinReportWithBlockText(kMsgRotaryIgnored, kLocationIgnoreABC);
}

} // namespace

// The result is cleared before the arguments are read, so none of them may point into out.
// Commands that only change the record, and unknown ones, answer with zeros.
txpos* kinTableC(txpos* out, long command, double* a, double* b, double* c, txpos* p)
{
    *out = {0, 0, 0};
    KinPathRecord& r = kinCurrentRecord();
    switch (command) {
    case KIN_CMD_INIT: tableCInit(r); break;
    case KIN_CMD_SET_ANGLES: tableCSetAngles(r, b, c); break;
    case KIN_CMD_AXIS_VALUES: out->z = kinRotaryAxisValue(kAxisCodeRotC, c); break;
    case KIN_CMD_HEAD_POINT: *out = {valueOf(a), valueOf(b), valueOf(c)}; break;
    case KIN_CMD_REBUILD: kinBuildTableFrame(); break;
    case KIN_CMD_TABLE_POINT:
        if (p) {
            *out = posMultiM4x4(*p, aboutLineZ(centreFromTool(r), -valueOf(c)));
            // A turn about Z keeps the height. Copying it avoids rounding from the trip to the
            // centre's Z and back.
            out->z = p->z;
        }
        break;
    case KIN_CMD_MACHINE_POINT: *out = posMultiM4x4({valueOf(a), valueOf(b), valueOf(c)}, r.progToMachine); break;
    case KIN_CMD_UNROTATE_POINT:
        // Turns about the Z axis through the origin, not through the table centre, and in the
        // opposite sense to KIN_CMD_TABLE_POINT for the same c.
        if (p) {
            *out = posMultiM4x4(*p, kinM4x4RotZ(-valueOf(c) * kDegToRad));
            out->z = p->z;
        }
        break;
    case KIN_CMD_SET_TILT:
        r.tiltRotation = kinM4x4RotY(valueOf(b) * kDegToRad);
        // This replaces both composites by the C turn alone; KIN_CMD_SET_ANGLES builds them from
        // the three axes again.
        r.forwardMatrix = kinBuildForwardMatrix(&r.compositeC, nullptr, nullptr);
        r.inverseMatrix = kinBuildInverseMatrix(&r.inverseC, nullptr, nullptr);
        break;
    case KIN_CMD_TABLE_MOVE: tableCMove(r, *out, c); break;
    // Takes the opposite sign to KIN_CMD_SET_PREVIEW for the same c, and goes to the engine values
    // instead of the path record.
    case KIN_CMD_SET_CALC_MATRIX: kinEngine().calcMatrix = kinPreviewRotation(2, -valueOf(c)); break;
    case KIN_CMD_SET_PREVIEW: r.previewMatrix = kinPreviewRotation(2, valueOf(c)); break;
    case KIN_CMD_AXIS_MASK: *out = {0, 0, 1}; break;
    default: break;
    }
    return out;
}

txpos* kinIgnoreABC(txpos* out, long command, double* a, double* b, double* c, txpos*)
{
    *out = {0, 0, 0};
    KinPathRecord& r = kinCurrentRecord();
    switch (command) {
    case KIN_CMD_INIT:
        r.state = 0;
        r.angleCache = {0, 0, 0};
        r.rotationCentre = {0, 0, 0};
        initOneAxisFrames(r, r.compositeB, r.inverseB);
        break;
    case KIN_CMD_SET_ANGLES:
    case KIN_CMD_REBUILD: kinBuildTableFrame(); break;
    case KIN_CMD_AXIS_VALUES:
        // The inner break leaves the loop at the first angle that is not zero, so A and C both set
        // still give one message. Null angles are skipped.
        for (const double* v : {a, b, c})
            if (v && std::fabs(*v) > 1e-10) {
                refuseRotaryWork();
                break;
            }
        break;
    case KIN_CMD_HEAD_POINT: *out = {valueOf(a), valueOf(b), valueOf(c)}; break;
    case KIN_CMD_MACHINE_POINT: *out = posMultiM4x4({valueOf(a), valueOf(b), valueOf(c)}, r.progToMachine); break;
    // There are no angles to solve for, so these report the refusal whatever the arguments and
    // leave the result zero.
    case KIN_CMD_SOLVE:
    case KIN_CMD_DIRECTION:
    case KIN_CMD_SOLVE_PLUS:
    case KIN_CMD_SOLVE_MINUS: refuseRotaryWork(); break;
    default: break;
    }
    return out;
}
