// Tool attachments: creation, and the pose of an attachment built from its record and
// updated by a rotation (tilt y, spin z). Matrices are row-vector: p times M, and "A then
// B" is A times B.
#include <cmath>
#include <new>

#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "txl_attach.h"
#include "attach_matrices.h"

namespace {

using namespace txl_attach;

// The rotation part only (the matrices here carry no translation, but a product of
// rotations is kept clean of rounding in the last row and column).
tagSLm4x4s Linear(const tagSLm4x4s& a, const tagSLm4x4s& b)
{
    return slM3x3Concate(a, b);
}

// Uses the 3x3 part alone, so a translation in `m` has no effect; callers add offsets themselves.
txpos Times(const txpos& p, const tagSLm4x4s& m)
{
    return slMultiM3x3(p, &m);
}

bool IsUniversal(int32_t kind)
{
    return kind == kAttachUniversal || kind == kAttachUniversalStep;
}

bool IsPdif(int32_t kind)
{
    return kind == kAttachUnivPdif || kind == kAttachUnivPdifStep;
}

bool IsEx(int32_t kind)
{
    return kind == kAttachUnivEx || kind == kAttachUnivExStep;
}

bool IsPlain(int32_t kind)
{
    return kind == kAttachStdStl || kind == kAttachStdStep || kind == kAttachStdBox || kind == kAttachStdCyl;
}

// atan2 in degrees; +-90 when x vanishes.
double Atan2Degrees(double y, double x)
{
    // The sign comes from y, and y = 0 counts as positive, so a zero vector gives 90.
    if (std::fabs(x) < 1e-10)
        return y < 0.0 ? -90.0 : 90.0;
    return std::atan2(y, x) / kDegToRad;
}

// Angles of a direction, in degrees. For (1, 0, 0) angleC is 0, the horizontal length is 1 and
// angleB is 0 - 90 = -90.
void DirectionAngles(tagAttachPose& pose, const txpos& d)
{
    // A vertical direction has no heading, so angleC is fixed at 0 and angleB is 0 upwards or 180
    // downwards. A zero vector counts as upwards.
    if (std::fabs(d.x) <= 1e-10 && std::fabs(d.y) <= 1e-10) {
        pose.angleB = d.z < -1e-10 ? 180.0 : 0.0;
        pose.angleC = 0.0;
        return;
    }
    pose.angleC = Atan2Degrees(d.y, d.x);
    const double horizontal = Times(d, RotZ(pose.angleC)).x;
    pose.angleB = Atan2Degrees(d.z, horizontal) - 90.0;
}

// Sets the kind's fields of the pose; false for an unknown kind.
bool SetKindPose(tagAttachPose& pose, int32_t kind, const double* p)
{
    if (kind == kAttachStdType1 || kind == kAttachStdType2) {
        const bool first = kind == kAttachStdType1;
        pose.basePoint = first ? txpos{0.0, p[1], -p[2]} : txpos{0.0, 0.0, -p[2]};
        pose.offset1 = first ? txpos{0.0, 0.0, -p[0]} : txpos{0.0, 0.0, -p[3]};
        // baseMatrix below turns by the opposite of angleB. With p[4] = 30 in the second kind,
        // angleB is -60 and the matrix is RotY(60).
        pose.angleB = first ? -90.0 : -(90.0 - p[4]);
        pose.phase = first ? p[7] : p[5];
        pose.baseMatrix = RotY(first ? 90.0 : 90.0 - p[4]);
        // offset1 runs along z in the head's own frame, so it has to be turned by baseMatrix
        // before it is added.
        pose.tipPoint = slvec::Add(pose.basePoint, Times(pose.offset1, pose.baseMatrix));
    } else if (kind == kAttachIdxStl || kind == kAttachIdxStep) {
        pose.basePoint = {p[0], p[1], p[2]};
        pose.offset1 = {p[3], p[4], p[5]};
        // offset1 serves as a direction here: it sets the angles and is not added to the tip.
        DirectionAngles(pose, pose.offset1);
        pose.phase = p[6];
        pose.baseMatrix = Then(RotY(-pose.angleB), RotZ(-pose.angleC));
        pose.tipPoint = pose.basePoint;
    } else if (IsUniversal(kind) || IsPdif(kind)) {
        pose.basePoint = {0.0, 0.0, -p[0]};
        pose.offset1 = {0.0, 0.0, -p[1]};
        pose.offset2 = IsPdif(kind) ? txpos{0.0, p[3], 0.0} : pose.offset2;
        pose.phase = p[2];
        pose.baseMatrix = Identity();
        // With p[0] = 50 and p[1] = 80 the tip is at z = -130; the Pdif kinds also move it by p[3]
        // in y. The second part is shifted to z = -50.
        pose.tipPoint = slvec::Add(slvec::Add(pose.basePoint, pose.offset1), IsPdif(kind) ? pose.offset2 : txpos{});
        pose.partShift[1] = {0.0, IsPdif(kind) ? p[3] : 0.0, -p[0]};
    } else if (IsEx(kind)) {
        pose.basePoint = {p[3], p[4], -p[5]};
        // Measured from basePoint, so that base plus offset is (p[0], p[1], -p[2]). With p[2] =
        // 200 and p[5] = 120, the z values are -120 and -80, together -200.
        pose.offset1 = {p[0] - p[3], p[1] - p[4], -(p[2] - p[5])};
        pose.angleA = p[6];
        pose.angleB = -p[7];
        pose.angleC = p[8];
        pose.phase = p[10];
        pose.axisTilt = -p[9];
        // An inverse pair: UpdatePose puts the y tilt between the two, which makes it turn about
        // an axis inclined by axisTilt.
        pose.axisTiltIn = RotX(-pose.axisTilt);
        pose.axisTiltOut = RotX(pose.axisTilt);
        pose.baseMatrix = Then(Then(RotX(-pose.angleA), RotY(-pose.angleB)), RotZ(-pose.angleC));
        pose.tipPoint = pose.basePoint;
        pose.partShift[1] = pose.basePoint;
    } else if (IsPlain(kind)) {
        pose.angleB = -p[10];
        pose.baseMatrix = RotY(p[10]);
    } else {
        return false;
    }
    return true;
}

// Recomputes the current matrices and point from the built fields and the absolute rotation in the
// pose. Only y and z of the rotation are used.
void UpdatePose(tagAttachPose& pose, int32_t kind)
{
    const double y = pose.rotation.y, z = pose.rotation.z, e = pose.tiltOffset;
    // The Ex kinds are left for the end, because their curMatrix needs partRotation[1], which is
    // not yet filled here.
    if (!IsEx(kind))
        pose.curMatrix = Linear(RotY(-(pose.angleB + e + y)), RotZ(-(pose.angleC + pose.phase + z)));
    const bool swivel = IsUniversal(kind) || IsPdif(kind) || IsEx(kind);
    if (kind == kAttachIdxStl || kind == kAttachIdxStep) {
        // These kinds have one solid that tilts and spins as a whole, so spinMatrix includes the
        // tilt.
        pose.spinMatrix = Then(RotY(-(e + y)), RotZ(-(pose.phase + z)));
        pose.curPoint = Times(pose.basePoint, pose.spinMatrix);
        pose.partRotation[0] = pose.spinMatrix;
    } else if (swivel) {
        pose.tiltMatrix = IsEx(kind) ? Then(Then(pose.axisTiltIn, RotY(-(y + e))), pose.axisTiltOut) : RotY(-(e + y));
        pose.spinMatrix = RotZ(-(pose.phase + z));
        // The first part follows the spin alone, while the second tilts first and is then carried
        // round by the spin.
        pose.partRotation[0] = pose.spinMatrix;
        pose.partRotation[1] = Then(pose.tiltMatrix, pose.spinMatrix);
        const txpos tilted = Times(pose.offset1, pose.tiltMatrix);
        pose.curPoint = Times(IsUniversal(kind) ? tilted : slvec::Add(tilted, pose.offset2), pose.spinMatrix);
        // Added after the turns, since basePoint lies before the tilting joint and a spin about z
        // leaves z unchanged. A Universal kind with p[0] = 50, p[1] = 80 and no tilt gives -80 -
        // 50 = -130, the same as its tip.
        pose.curPoint.z += pose.basePoint.z;
    } else {
        pose.spinMatrix = RotZ(-(pose.phase + z));
        pose.curPoint = Times(pose.tipPoint, pose.spinMatrix);
        pose.partRotation[0] = pose.spinMatrix;
    }
    const int parts = swivel ? kTxlAttachParts : 1;
    for (int i = 0; i < parts; ++i)
        pose.partTransform[i] = Then(pose.partRotation[i], Trans(pose.partShift[i]));
    // Needs partTransform[0] from the loop above. It starts from partShiftBase and not from the
    // current shift, so repeated rotations do not add up.
    if (swivel)
        pose.partShift[1] = slMultiM4x4(pose.partShiftBase[1], &pose.partTransform[0]);
    if (IsEx(kind))
        pose.curMatrix = Then(pose.baseMatrix, pose.partRotation[1]);
}

} // namespace

// Returns an attachment with both pose and param allocated, or null. The caller owns it until it
// is handed to a list node.
tagAttachment* txlCreateAttachment()
{
    tagAttachment* attachment = new (std::nothrow) tagAttachment{};
    if (!attachment)
        return nullptr;
    attachment->pose = new (std::nothrow) tagAttachPose{};
    attachment->param = new (std::nothrow) tagAttachParam{};
    // One of the two may exist already. The members start as null, so the destroy call can free a
    // half-built attachment, and its null result is returned.
    if (!attachment->pose || !attachment->param)
        return txlDestroyAttachment(attachment);
    attachment->state = 2;
    return attachment;
}

// Accepts null and returns null, so a caller can clear its pointer in the same statement.
tagAttachment* txlDestroyAttachment(tagAttachment* attachment)
{
    if (!attachment)
        return nullptr;
    for (tagfacets*& part : attachment->facets)
        part = slDestroyFacets(part);
    delete attachment->param;
    delete attachment->pose;
    delete attachment;
    return nullptr;
}

// Must run after the record changes and before txlRotateAttachment. It resets the rotation to
// zero, so an earlier one has to be applied again. An unknown kind is refused after the old angles
// and points have been cleared.
long txlBuildAttachmentParam(tagAttachment* attachment)
{
    if (!attachment || !attachment->param || !attachment->pose)
        return kTxlErrArgument;
    tagAttachPose& pose = *attachment->pose;
    const int32_t kind = attachment->param->kind;
    pose.curPoint = pose.basePoint = pose.offset1 = pose.rotation = txpos{};
    pose.angleA = pose.angleB = pose.angleC = pose.tiltOffset = pose.phase = 0.0;
    if (!SetKindPose(pose, kind, attachment->param->params))
        return kTxlErrArgument;
    const bool swivel = IsUniversal(kind) || IsPdif(kind) || IsEx(kind);
    if (swivel) {
        pose.partShift[0] = txpos{};
        pose.partShiftBase[0] = pose.partShift[0];
        // Keeps the shift that SetKindPose has just set, before UpdatePose replaces partShift[1]
        // with the turned one.
        pose.partShiftBase[1] = pose.partShift[1];
    } else if (!IsPlain(kind)) {
        pose.partShift[0] = pose.partShift[1] = pose.partShiftBase[0] = pose.partShiftBase[1] = txpos{};
    }
    pose.partShift[2] = pose.partShiftBase[2] = txpos{};
    // tiltOffset was set to 0 above, so the third part starts unrotated; UpdatePose does not
    // change this rotation.
    pose.fixedMatrix = pose.partRotation[2] = Then(RotY(-pose.tiltOffset), RotZ(0.0));
    pose.partTransform[2] = Then(pose.partRotation[2], Trans(pose.partShift[2]));
    UpdatePose(pose, kind);
    return kTxlOk;
}

long txlRotateAttachment(tagAttachment* attachment, const txpos* rotation)
{
    if (!attachment || !rotation || !attachment->pose || !attachment->param)
        return kTxlErrArgument;
    // Replaces the rotation instead of adding to it: passing y = 30 twice leaves the tilt at 30.
    attachment->pose->rotation = *rotation;
    UpdatePose(*attachment->pose, attachment->param->kind);
    return kTxlOk;
}
