// Program <-> machine conversions of the current path (frame, pivot and kinematic
// transforms; offsets and the tool offset) and the position setters built on them.
#include "handlers/position_transforms.h"

#include <cmath>

#include "core/axis_table.h"
#include "core/modal_state.h"
#include "handlers/handler_support.h"
#include "handlers/pos_math.h"
#include "handlers/work_offsets.h"
#include "kinematics/kin_matrix.h"

// A positive angle takes +X towards +Z: at a quarter turn (1, 0, 0) becomes (0, 0, 1), the
// opposite sense to a right-handed turn about Y.
txpos posTurnedAboutY(const txpos& v, double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.z * s, v.y, v.x * s + v.z * c};
}

// The matrix is stored by rows, with the translation in elements 3, 7 and 11.
txpos affineApply(const Affine4& m, const txpos& p)
{
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

txpos affineRotate(const Affine4& m, const txpos& p)
{
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z, m[4] * p.x + m[5] * p.y + m[6] * p.z,
            m[8] * p.x + m[9] * p.y + m[10] * p.z};
}

// Divides the transposed cofactors by the determinant for the rotation part, so scaled or skewed
// matrices invert too, not just pure turns.
Affine4 affineInverse(const Affine4& m)
{
    // cofactors of the 3x3 rotation part
    const double c00 = m[5] * m[10] - m[6] * m[9], c01 = m[6] * m[8] - m[4] * m[10], c02 = m[4] * m[9] - m[5] * m[8];
    const double det = m[0] * c00 + m[1] * c01 + m[2] * c02;
    // The limit is absolute, so a uniform scale below 1e-4 also counts as singular. The caller
    // gets no sign of it, and the translation is dropped along with the rotation.
    if (std::fabs(det) < 1e-12)
        return kAffineIdentity;
    const double k = 1.0 / det;
    Affine4 r = kAffineIdentity;
    r[0] = c00 * k;
    r[1] = (m[2] * m[9] - m[1] * m[10]) * k;
    r[2] = (m[1] * m[6] - m[2] * m[5]) * k;
    r[4] = c01 * k;
    r[5] = (m[0] * m[10] - m[2] * m[8]) * k;
    r[6] = (m[2] * m[4] - m[0] * m[6]) * k;
    r[8] = c02 * k;
    r[9] = (m[1] * m[8] - m[0] * m[9]) * k;
    r[10] = (m[0] * m[5] - m[1] * m[4]) * k;
    // From p' = R p + t follows p = R^-1 p' - R^-1 t, so the inverted rotation must be complete
    // before the translation is turned by it. A pure shift by 10 in X gives a shift by -10.
    const txpos t = affineRotate(r, {m[3], m[7], m[11]});
    r[3] = -t.x;
    r[7] = -t.y;
    r[11] = -t.z;
    return r;
}

namespace {

constexpr long kLocationPositionUpdate = 60;

bool pivotCarriesTool(int32_t lengthCompMode)
{
    return lengthCompMode == kLengthCompToolAxis || lengthCompMode == kLengthCompLathe;
}

// The first point sets both ends, so the range does not take in the origin by accident: Z 50 and
// then Z 30 give 30 to 50. fmin and fmax pass over a NaN coordinate when the other value is a
// number.
void widenTravel(const txpos& p)
{
    TravelRange& range = ncTravelRange();
    if (!range.trackingOn)
        return;
    if (range.empty) {
        range.travelMin = range.travelMax = p;
        range.empty = false;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        posAt(range.travelMin, i) = std::fmin(posAt(range.travelMin, i), posAt(p, i));
        posAt(range.travelMax, i) = std::fmax(posAt(range.travelMax, i), posAt(p, i));
    }
}

// Two or more coordinates strictly inside the region count as entering it.
void checkCollisionRegion(const txpos& machine)
{
    const CollisionRegion& region = ncCollisionRegion();
    if (!region.axisCollisionRegionOn)
        return;
    // With a region of 0 to 100 on each axis, (50, 50, 300) counts two and is reported, while (50,
    // 100, 300) counts one, as a point on the boundary is not inside.
    int inside = 0;
    for (int i = 0; i < 3; ++i)
        if (posAt(machine, i) > posAt(region.minimum, i) && posAt(machine, i) < posAt(region.maximum, i))
            ++inside;
    if (inside >= 2)
        ncReportBlockMessage(kMsgCollisionRegion, kLocationPositionUpdate);
}

// The program frame, then the kinematic transform. Where both are the identity a coordinate
// comes out as itself plus +0, as their products give it for a finite point.
txpos throughFrameAndKinematics(const PathToolState& path, const txpos& p)
{
    // Adding +0.0 turns -0.0 into +0.0. An infinite or NaN coordinate must take the products,
    // where it spreads to the other coordinates.
    if (path.frameMatrix.isIdentity() && path.kinematicMatrix.isIdentity() && std::isfinite(p.x + p.y + p.z))
        return {p.x + 0.0, p.y + 0.0, p.z + 0.0};
    return affineApply(path.kinematicMatrix, affineApply(path.frameMatrix, p));
}

} // namespace

CollisionRegion& ncCollisionRegion()
{
    static CollisionRegion region;
    return region;
}

TravelRange& ncTravelRange()
{
    static TravelRange range;
    return range;
}

// The move shift goes on first and the coordinate offsets last, and only into the machine point.
// The frame and pivot settings decide where the tool offset enters between them.
PointTriple motProgramToMachinePoint(double x, double y, double z)
{
    const ModalState& m = ncModal();
    const PathToolState& path = ncPathToolState();
    const txpos p = txpos{x, y, z} + m.moveShift;
    const txpos offset = ncCoordinateOffsetXYZ();
    PointTriple out;
    if (!path.frameOn) {
        const txpos q = throughFrameAndKinematics(path, p);
        out.work = q + path.toolOffset;
        out.machine = out.work + offset;
        out.frame = out.work;
    } else if (path.pivotOn) {
        // Here the tool offset is added after the pivot turn and keeps its direction; in the other
        // branch it is added before and turns with the point. If the pivot takes Z to X, a tool
        // offset of Z 100 stays in Z here and ends up in X there.
        if (pivotCarriesTool(m.lengthCompMode)) {
            const txpos q = affineApply(path.pivotMatrix, p) + path.toolOffset;
            out.machine = q + offset;
            out.work = q + affineApply(path.pivotToolMatrix, path.toolOffset);
            out.frame = out.work;
        } else {
            out.frame = p + path.toolOffset;
            out.work = affineApply(path.pivotMatrix, out.frame);
            out.machine = out.work + offset;
        }
    } else {
        out.frame = p + path.toolOffset;
        out.work = posThroughM4(p, path.frameMatrix) + path.toolOffset;
        out.machine = out.work + offset;
    }
    return out;
}

PointTriple motMachineToProgramPoint(double x, double y, double z)
{
    const ModalState& m = ncModal();
    const PathToolState& path = ncPathToolState();
    const txpos machine{x, y, z};
    txpos offset = ncCoordinateOffsetXYZ();
    PointTriple out;
    txpos p;
    if (!path.frameOn) {
        // With a total offset of 100, of which 30 is the work offset, machine 500 gives work 430
        // instead of 400.
        if (m.machineCoordMove)
            offset = offset - ncWorkOffsets().workOffsetXYZ; // the work offset stays in the point
        out.work = machine - offset;
        out.frame = out.work;
        const txpos q = out.work - path.toolOffset;
        // Undone in reverse order: the kinematic transform was applied last, so its inverse comes
        // first.
        p = affineApply(affineInverse(path.frameMatrix), affineApply(affineInverse(path.kinematicMatrix), q));
    } else if (path.pivotOn) {
        const txpos q = machine - offset;
        if (pivotCarriesTool(m.lengthCompMode)) {
            p = affineApply(affineInverse(path.pivotMatrix), q - path.toolOffset);
            out.work = q + affineApply(path.pivotToolMatrix, path.toolOffset) - path.toolOffset;
            out.frame = out.work;
        } else {
            out.work = q;
            out.frame = affineApply(affineInverse(path.pivotMatrix), q);
            p = out.frame - path.toolOffset;
        }
    } else {
        out.work = machine - offset;
        // Uses the stored inverse, so frameMatrixInverse has to be kept in step with frameMatrix.
        p = affineApply(path.frameMatrixInverse, out.work - path.toolOffset);
        out.frame = p + path.toolOffset;
    }
    out.machine = p - m.moveShift; // the program point
    return out;
}

// Sets all five modal positions from one program point, then feeds the travel range and the
// collision check. Only this point is tested, not the path leading to it.
void ncSetPositionFromProgram(double x, double y, double z)
{
    ModalState& m = ncModal();
    const PathToolState& path = ncPathToolState();
    m.programPos = {x, y, z};
    const PointTriple t = motProgramToMachinePoint(x, y, z);
    m.machinePos = t.machine;
    m.framePos = t.frame;
    m.workPos = t.work;
    m.displayPos = t.work + path.displayOffset;
    TravelRange& range = ncTravelRange();
    const txpos tracked = range.displayOffsetTracked ? t.machine + path.displayOffset : t.machine;
    widenTravel(tracked);
    // Runs even when travel tracking is off, since widenTravel's early return does not reach here.
    if (tracked.z < range.toolLowestZ)
        range.toolLowestZ = tracked.z;
    checkCollisionRegion(t.machine);
}

// The caller must have stored machinePos first; it is read here and left as it is. Neither the
// travel range nor the collision region is consulted.
void ncSetPositionFromMachine()
{
    ModalState& m = ncModal();
    const PointTriple t = motMachineToProgramPoint(m.machinePos.x, m.machinePos.y, m.machinePos.z);
    m.programPos = t.machine;
    m.framePos = t.frame;
    m.workPos = t.work;
    m.displayPos = t.work + ncPathToolState().displayOffset;
}

// Changes only the work and display positions; programPos, machinePos and framePos keep their
// values. It does nothing while radius compensation is cancelled.
void ncSetPositionMachineOnly(double x, double y, double z)
{
    ModalState& m = ncModal();
    if (m.radiusCompMode == kRadiusCompCancelled)
        return;
    const PointTriple t = motProgramToMachinePoint(x, y, z);
    m.workPos = t.work;
    m.displayPos = t.work + ncPathToolState().displayOffset;
}
