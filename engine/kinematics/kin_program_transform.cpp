// The program's own transforms kept in the path record.
#include "kinematics/kin_program_transform.h"

#include <cmath>

#include "kinematics/kin_type_parts.h"
#include "kinematics/kin_types.h"
#include "kinematics/kin_work_frame.h"

namespace {

constexpr int kCodeX = '8', kCodeY = '9', kCodeZ = ':';
constexpr int kFormSpatial = 15;
constexpr int kToolAxisX = 110, kToolAxisY = 111;

KinM4 inverse(const KinM4& m) { return kinM4x4Inverse(m); }
// The standard product a·b (b applied first).
KinM4 times(const KinM4& a, const KinM4& b) { return kinM4x4Multiply(b, a); }
txpos pointOf(const double* block) { return {block[1], block[2], block[3]}; }
KinM4 shifted(const double* block, const KinM4& rotation) { return times(kinM4x4Translate(pointOf(block)), rotation); }

void rebuildFrame()
{
    kinBuildPathRotationMatrices();
    txpos out;
    kinCallHandler(out, KIN_CMD_REBUILD, nullptr, nullptr, nullptr, nullptr);
}

void takeToolAxis(KinPathRecord& r, double code)
{
    const int axis = static_cast<int>(code);
    const int column = axis == kToolAxisX ? 0 : axis == kToolAxisY ? 1 : 2;
    const KinM4& t = r.tableTransform;
    r.toolVector = {t[column], t[4 + column], t[8 + column]};
}

// A rotation that starts tableTransform afresh: no tool-feature turn stands on it.
void startTableTransform(KinPathRecord& r, const KinM4& m)
{
    r.tableTransform = m;
    r.toolFeatureTurn = kKinIdentity;
}

void setTableTransform(KinPathRecord& r, const KinM4& m, bool inverses)
{
    startTableTransform(r, m);
    if (inverses)
        r.tableTransformInverse = r.tableTransformInverse2 = inverse(m);
}

KinM4 stackedSteps(const KinPathRecord& r)
{
    return times(times(r.rotationSteps[0], r.rotationSteps[1]), r.rotationSteps[2]);
}

double radians(double degrees) { return degrees * kDegToRad; }

// tableTransform := T(point)·m, then the table types' further turn, its inverse and the tool
// axis it now points along. The record's entries 4..6 are the rotation's own angles (Euler or
// fixed-axis), not table positions: turning the tables by them would tilt the tool axis the
// angle solvers read a second time, so the further turn is asked with no angles, as for the
// frame records.
void transformFrom(const double* block, const KinM4& m)
{
    KinPathRecord& r = kinCurrentRecord();
    startTableTransform(r, shifted(block, m));
    txpos out;
    kinCallHandler(out, 48, nullptr, nullptr, nullptr, nullptr);
    r.tableTransformInverse = r.tableTransformInverse2 = inverse(r.tableTransform);
    takeToolAxis(r, block[0]);
    r.transformFlag = r.spatialRotationFlag = 1;
}

// The rotation of the Euler and fixed-axis kinds.
KinM4 rotationOfKind(int kind, const double* block)
{
    const double a = radians(block[4]), b = radians(block[5]), c = radians(block[6]);
    const KinM4 x = kinM4x4RotX(a), y = kinM4x4RotY(b), z = kinM4x4RotZ(c);
    switch (kind) {
    case 14: case 18: return times(times(kinM4x4RotZ(a), kinM4x4RotX(b)), kinM4x4RotZ(c));
    case 15: return y;
    case 17: return times(times(z, y), x);
    default: break;
    }
    // Kind 19: the digits name the axes in the order they act on a point.
    struct Order {
        double code;
        const KinM4 *outer, *middle, *inner;
    };
    const Order orders[] = {{123, &z, &y, &x}, {132, &y, &z, &x}, {213, &z, &x, &y},
                            {231, &x, &z, &y}, {312, &y, &x, &z}};
    for (const Order& o : orders)
        if (std::fabs(block[13] - o.code) <= 1e-10)
            return times(times(*o.outer, *o.middle), *o.inner);
    return times(times(x, y), z);
}

void cancelRotation(KinPathRecord& r)
{
    if (r.stepCount >= 2) {
        r.rotationSteps[r.stepCount - 1] = kKinIdentity;
        --r.stepCount;
        r.tableTransform = stackedSteps(r);
        r.tableTransformInverse2 = inverse(r.tableTransform);
        r.tableTurnResult = kKinIdentity;
        return;
    }
    r.rotationSteps.fill(kKinIdentity);
    r.coordRotation = r.coordRotation2 = kKinIdentity;
    startTableTransform(r, kKinIdentity);
    r.tableTransformInverse = r.tableTransformInverse2 = r.tableTurnResult = kKinIdentity;
    r.stepCount = 0;
    r.transformFlag = r.spatialRotationFlag = 0;
}

// Kind 13: up to three steps, each composed onto the ones before. After a rotation of
// another kind the stack starts on top of that rotation.
void stackRotation(KinPathRecord& r, const KinM4& s, const KinM4& sInverse)
{
    if (r.transformFlag == 0) {
        setTableTransform(r, s, false);
        r.tableTransformInverse = r.tableTransformInverse2 = sInverse;
        r.rotationSteps[0] = s;
    } else if (r.stepCount == 0) {
        r.rotationSteps[0] = times(r.tableTransform, s);
        r.tableTransformInverse = sInverse;
        r.tableTransform = r.rotationSteps[0];
        r.tableTransformInverse2 = inverse(r.tableTransform);
    } else {
        const int k = r.stepCount < 3 ? r.stepCount : 2;
        r.tableTransformInverse = times(r.rotationSteps[k], sInverse);
        r.rotationSteps[k] = s;
        r.tableTransform = stackedSteps(r);
        r.tableTransformInverse2 = inverse(r.tableTransform);
    }
    if (r.stepCount < 3)
        ++r.stepCount;
    r.transformFlag = r.spatialRotationFlag = 1;
}

// The turn that brings the tool onto the rotated plane, entries 4..6 the angles the
// kinematics turn to. Where tables carry the work, the plane's points lie on the work, so
// they stand where the tables at those angles carry them, as the cut sees them; a repeated
// turn takes the place of the one before. Another type adds its table rotation.
void toolFeatureTurn(KinPathRecord& r, const double* block)
{
    if (kinTurnsTheWork()) {
        const KinM4 tables = kinTablesAt({block[4], block[5], block[6]});
        r.tableTransform = times(times(tables, inverse(r.toolFeatureTurn)), r.tableTransform);
        r.toolFeatureTurn = tables;
        r.tableTransformInverse = r.tableTransformInverse2 = inverse(r.tableTransform);
    } else {
        double a = block[4], b = block[5], c = block[6];
        txpos point = pointOf(block), out;
        kinCallHandler(out, 44, &a, &b, &c, &point);
    }
    r.tableTurnResult = r.tableTransform;
}

void spatialRotation(KinPathRecord& r, int kind, const double* block)
{
    if (kind == 11 || kind == 12 || kind == 13) {
        const KinM4 rotation = kinM4x4RotAxis(radians(block[0]), block[4], block[5], block[6]);
        const KinM4 s = shifted(block, rotation);
        const KinM4 sInverse = times(inverse(rotation), kinM4x4Translate({-block[1], -block[2], -block[3]}));
        if (kind == 13) {
            stackRotation(r, s, sInverse);
            return;
        }
        if (r.transformFlag == 0) {
            startTableTransform(r, s);
            r.tableTransformInverse = r.tableTransformInverse2 = sInverse;
        } else {
            r.tableTransformInverse2 = times(sInverse, inverse(r.tableTransform));
            r.tableTransformInverse = sInverse;
            r.tableTransform = times(r.tableTransform, s);
        }
        r.transformFlag = r.spatialRotationFlag = 1;
    } else if (kind == 16) {
        toolFeatureTurn(r, block);
    } else if (kind == 14 || kind == 15 || (kind >= 17 && kind <= 19)) {
        transformFrom(block, rotationOfKind(kind, block));
    }
}

} // namespace

void kinBuildPathRotationMatrices()
{
    KinPathRecord& r = kinCurrentRecord();
    KinEngineValues& e = kinEngine();
    if (e.oneShotTransform) {
        r.programTransform = times(times(times(r.mirrorMatrix, r.coordRotation), r.scaleMatrix), r.coordRotation2);
        r.programTransformInverse = times(times(times(inverse(r.coordRotation2), inverse(r.scaleMatrix)),
                                                inverse(r.coordRotation)),
                                          inverse(r.mirrorMatrix));
        e.oneShotTransform = false;
        return;
    }
    r.programTransform = times(times(r.coordRotation, r.mirrorMatrix), r.scaleMatrix);
    r.programTransformInverse =
        times(times(inverse(r.scaleMatrix), inverse(r.mirrorMatrix)), inverse(r.coordRotation));
}

namespace {

// Every move asks for the frame several times while the three transforms stay put: the
// product of the same matrices is the same, so the last one is kept, with its inverse once
// asked for. The stamps tell the same matrices (bit for bit) without comparing them.
struct FrameProduct {
    uint64_t table = 0, program = 0, slant = 0;
    StampedM4 frame, inverse;
    bool made = false, inverted = false;
};

// Apart from the check, which every point passes: its frame stays small.
[[gnu::noinline]] void remakeFrame(FrameProduct& last, const KinPathRecord& r)
{
    last = {r.tableTransform.stamp(), r.programTransform.stamp(), r.slantFrame.stamp(),
            StampedM4(times(times(r.tableTransform, r.programTransform), r.slantFrame)), {}, true, false};
}

FrameProduct& currentFrame()
{
    thread_local FrameProduct last;
    const KinPathRecord& r = kinCurrentRecord();
    if (!last.made || r.tableTransform.stamp() != last.table || r.programTransform.stamp() != last.program ||
        r.slantFrame.stamp() != last.slant) [[unlikely]]
        remakeFrame(last, r);
    return last;
}

} // namespace

const StampedM4& kinProgramFrame() { return currentFrame().frame; }

const StampedM4& kinProgramFrameInverse()
{
    FrameProduct& f = currentFrame();
    if (!f.inverted) {
        f.inverse = inverse(f.frame);
        f.inverted = true;
    }
    return f.inverse;
}

void kinSetMirrorAxis(const double* block)
{
    KinPathRecord& r = kinCurrentRecord();
    const int code = static_cast<int>(block[0]);
    KinM4* mirror = nullptr;
    int diagonal = 0;
    switch (code < 0 ? -code : code) {
    case kCodeX: mirror = &r.mirrorX; diagonal = 0; break;
    case kCodeY: mirror = &r.mirrorY; diagonal = 1; break;
    case kCodeZ: mirror = &r.mirrorZ; diagonal = 2; break;
    default: break;
    }
    if (mirror) {
        *mirror = kKinIdentity;
        if (code > 0) {
            (*mirror)[5 * diagonal] = -1.0;
            (*mirror)[4 * diagonal + 3] = 2.0 * block[1];
        }
        r.mirrorMatrix = times(times(r.mirrorZ, r.mirrorY), r.mirrorX);
    }
    rebuildFrame();
}

void kinSetScaling(const double* block)
{
    KinPathRecord& r = kinCurrentRecord();
    if (block[0] < 0) {
        r.scaleMatrix = kKinIdentity;
    } else {
        KinM4 scale = kKinIdentity;
        scale[0] = block[0];
        scale[5] = block[1];
        scale[10] = block[2];
        const txpos c{block[3], block[4], block[5]};
        r.scaleMatrix = times(times(kinM4x4Translate(c), scale), kinM4x4Translate({-c.x, -c.y, -c.z}));
    }
    rebuildFrame();
}

void kinRotaryMotionTransform(const double* block)
{
    KinPathRecord& r = kinCurrentRecord();
    const int form = static_cast<int>(block[7]), kind = static_cast<int>(block[8]);
    if (kind == 0) {
        cancelRotation(r);
    } else if (form == kFormSpatial) {
        spatialRotation(r, kind, block);
    } else {
        const double a0 = radians(block[0]);
        const KinM4 rotation = form == 10   ? kinM4x4RotZ(a0)
                               : form == 11 ? kinM4x4RotY(a0)
                               : form == 13 ? kinM4x4RotX(a0)
                                            : kKinIdentity;
        // The plane rotation turns the program about its centre: coordinates stay those of
        // the program's origin.
        r.coordRotation = times(shifted(block, rotation), kinM4x4Translate({-block[1], -block[2], -block[3]}));
        r.transformFlag = 1;
        r.spatialRotationFlag = 0;
    }
    rebuildFrame();
}

void kinRotaryTransformSmall(const double* block, const KinM4& m)
{
    KinPathRecord& r = kinCurrentRecord();
    // Command code 1 adds the record's transform inside the frame as it stands (the new
    // translation or rotation is measured along the axes the frame already turned).
    if (static_cast<int>(block[3]) == 1)
        r.tableTransform = times(r.tableTransform, m);
    else
        startTableTransform(r, m);
    txpos out;
    kinCallHandler(out, 48, nullptr, nullptr, nullptr, nullptr);
    r.tableTransformInverse = r.tableTransformInverse2 = inverse(r.tableTransform);
    takeToolAxis(r, block[4]);
    r.transformFlag = r.spatialRotationFlag = 1;
    rebuildFrame();
}

KinM4 kinRotaryTranslation(const double* block) { return kinM4x4Translate({block[0], block[1], block[2]}); }

KinM4 kinAxisRotationByCode(int code, double degrees)
{
    const double t = radians(code < 0 ? -degrees : degrees);
    switch (code < 0 ? -code : code) {
    case kCodeX: return kinM4x4RotX(t);
    case kCodeY: return kinM4x4RotY(t);
    case kCodeZ: return kinM4x4RotZ(t);
    default: return kKinIdentity;
    }
}

namespace {

// Three turns by axis code, the first code's outermost (the third acts on a point first).
KinM4 kinAxisRotation3(int c1, int c2, int c3, double t1, double t2, double t3)
{
    return times(times(kinAxisRotationByCode(c1, t1), kinAxisRotationByCode(c2, t2)), kinAxisRotationByCode(c3, t3));
}

// b about X, a about Y, c about Z (degrees), the Z turn acting on a point first.
KinM4 kinAxisRotationXYZ(double a, double b, double c)
{
    return times(times(kinM4x4RotX(radians(b)), kinM4x4RotY(radians(a))), kinM4x4RotZ(radians(c)));
}

} // namespace

KinM4 kinRotaryTransformByAxes(const double* block)
{
    const int c1 = static_cast<int>(block[8]), c2 = static_cast<int>(block[9]), c3 = static_cast<int>(block[10]);
    switch (static_cast<int>(block[11])) {
    case 0: return kinAxisRotation3(c1, c2, c3, -block[0], -block[1], -block[2]);
    case 1: return times(kinAxisRotationByCode(c1, block[0]), kinAxisRotationByCode(c2, block[1]));
    case 2: return kinAxisRotationXYZ(block[0], block[1], block[2]);
    default: return kKinIdentity;
    }
}
