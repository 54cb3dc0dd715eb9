// The kinematic chain: axis frames, how a linear or rotary axis value moves the
// components it carries, the world placement of a component from its parent, moving the
// axes (vmlTranslate) and the pose getters. Points are row vectors (p·M); angles are
// degrees, turned into radians only where a matrix is built.
#include <cmath>
#include <cstdlib>

#include "sl_angle.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "vm_internal.h"

namespace {

// An axis value change below this is no move.
constexpr double kMoveEpsilon = 0.0001;

tagSLm4x4s RotX(double radians)
{
    return vmRotation(0, radians);
}
tagSLm4x4s RotY(double radians)
{
    return vmRotation(1, radians);
}
tagSLm4x4s RotZ(double radians)
{
    return vmRotation(2, radians);
}
tagSLm4x4s Translation(const txpos& v)
{
    return vmTranslation(v);
}

// In the axis frame, the driven coordinate is the base position plus or minus the value, while the
// other two come from the current position. Several linear axes can thus carry one component, and
// applying a value again replaces the earlier one instead of adding to it. Direction 4 with base y
// 10 and value 3 gives y 7.
long ApplyLinear(tagVmAxis* axis, double v)
{
    for (tagVmAxisComp* m = axis->members; m != nullptr; m = m->next) {
        // A member has no node until AxisBuildFrame has looked up its identifier; until then the
        // axis does not carry it.
        if (m->node == nullptr || m->node->comp == nullptr)
            continue;
        tagVmComponents* comp = m->node->comp;
        const txpos b = slMultiM3x3(comp->basePosition, &axis->frame);
        txpos p = slMultiM3x3(comp->position, &axis->frame);
        switch (axis->direction) {
        case 1: p.x = b.x + v; break;
        case 2: p.x = b.x - v; break;
        case 3: p.y = b.y + v; break;
        case 4: p.y = b.y - v; break;
        case 5: p.z = b.z + v; break;
        case 6: p.z = b.z - v; break;
        default: return kVmlErrArgument;
        }
        // Back from the axis frame to the frame in which the component stores its position.
        comp->position = slMultiM3x3(p, &axis->frameInverse);
        // Bit 1 marks a linear move; ApplyRotary sets bit 2, so both can be present.
        comp->movedBits |= 1;
    }
    return kVmlOk;
}

// Expects a direction of 7 to 12; AxisApply sends only those here. Direction 10 gives index 1 and
// a remainder of 1, which is B turning in the minus sense.
long ApplyRotary(tagVmAxis* axis, double v)
{
    const int index = (axis->direction - 7) / 2; // 0 A, 1 B, 2 C
    const bool plus = (axis->direction - 7) % 2 == 0;
    for (tagVmAxisComp* m = axis->members; m != nullptr; m = m->next) {
        if (m->node == nullptr || m->node->comp == nullptr)
            continue;
        tagVmComponents* comp = m->node->comp;
        // Counted from the base angle and not from the current one, so the same value can be
        // applied twice without turning the component further.
        comp->angles[index] = comp->baseAngles[index] + (plus ? v : -v);
        // vmRotation turns row-vector points by minus its angle; the sign here makes the points
        // turn by plus the component's angle.
        const double radians = -comp->angles[index] * kDegree;
        const tagSLm4x4s r = index == 0 ? RotX(radians) : (index == 1 ? RotY(radians) : RotZ(radians));
        // Row vectors meet the leftmost matrix first: into the axis frame, the turn, back out,
        // then the component's own orientation.
        comp->axisRotation =
            slM4x4Concate(slM4x4Concate(slM4x4Concate(axis->frame, r), axis->frameInverse), comp->orientation);
        const txpos q = m->pivot;
        // Shifting the pivot to the origin and back keeps it fixed during the turn. With identity
        // frame and orientation, pivot (10,0,0) and a half turn about Z, the point (12,0,0) goes
        // through (2,0,0) and (-2,0,0) to (8,0,0).
        comp->axisTransform =
            slM4x4Concate(slM4x4Concate(Translation({-q.x, -q.y, -q.z}), comp->axisRotation), Translation(q));
        comp->movedBits |= 2;
    }
    return kVmlOk;
}

} // namespace

// An index other than 0 or 1 is taken as Z.
tagSLm4x4s vmRotation(long axisIndex, double radians)
{
    tagSLm4x4s m;
    slM4x4pReset(&m);
    if (axisIndex == 0)
        slM4x4pRotX(&m, radians);
    else if (axisIndex == 1)
        slM4x4pRotY(&m, radians);
    else
        slM4x4pRotZ(&m, radians);
    return m;
}

tagSLm4x4s vmTranslation(const txpos& v)
{
    tagSLm4x4s m;
    slM4x4pReset(&m);
    // With row vectors the shift sits in the last row of the matrix, elements 12 to 14.
    // UpdateWorld reads it back from the same place.
    m.m[12] = v.x;
    m.m[13] = v.y;
    m.m[14] = v.z;
    return m;
}

bool vmIsRotaryDirection(long direction)
{
    return direction >= 7 && direction <= 12;
}

void vmAxisClearComps(tagVmAxis* axis)
{
    for (tagVmAxisComp* m = axis->members; m != nullptr;) {
        tagVmAxisComp* next = m->next;
        std::free(m);
        m = next;
    }
    axis->members = nullptr;
}

// Keeps each identifier once per list: a known one just gets the new pivot and keeps its node. A
// new entry has a null node and stays inactive until AxisBuildFrame runs.
long vmAxisSetComp(tagVmAxis* axis, long id, txpos pivot)
{
    // Points at a link rather than an entry. When the search fails it rests on the null link at
    // the end, so appending works the same for an empty list.
    tagVmAxisComp** tail = &axis->members;
    for (; *tail != nullptr; tail = &(*tail)->next)
        if ((*tail)->id == id) {
            (*tail)->pivot = pivot;
            return kVmlOk;
        }
    auto* entry = static_cast<tagVmAxisComp*>(std::calloc(1, sizeof(tagVmAxisComp)));
    if (entry == nullptr)
        return kVmlErrMemory;
    entry->id = id;
    entry->pivot = pivot;
    *tail = entry;
    return kVmlOk;
}

void vmAxisRemoveComp(tagVmAxis* axis, long id)
{
    // Rewriting the link that led to the entry handles the head of the list like any other place.
    for (tagVmAxisComp** link = &axis->members; *link != nullptr; link = &(*link)->next)
        if ((*link)->id == id) {
            tagVmAxisComp* gone = *link;
            *link = gone->next;
            std::free(gone);
            break;
        }
}

// Unlike vmAxisRemoveComp this removes each match, on every axis that has a direction. After a
// removal the link already leads to the following entry and must not advance: dropping 5 from 5,
// 5, 8 leaves 8.
void vmDropAxisMember(tagVmAxis* axes, int count, long id)
{
    for (int a = 0; a < count; ++a) {
        if (axes[a].direction == 0)
            continue;
        for (tagVmAxisComp** link = &axes[a].members; *link != nullptr;) {
            if ((*link)->id == id) {
                tagVmAxisComp* gone = *link;
                *link = gone->next;
                std::free(gone);
            } else {
                link = &(*link)->next;
            }
        }
    }
}

// Binds the member identifiers to their nodes, then builds the frame. It has to run again when
// members are added or nodes replaced, since the moves use the stored node pointers.
long AxisBuildFrame(tagVmMchStructures* vm, tagVmAxis* axis)
{
    axis->isRotary = vmIsRotaryDirection(axis->direction) ? 1 : 0;
    for (tagVmAxisComp** link = &axis->members; *link != nullptr;) {
        (*link)->node = vmFindComp(vm->compList, (*link)->id);
        // An identifier without a component in the tree loses its entry for good; creating such a
        // component later does not bring the membership back.
        if ((*link)->node == nullptr) {
            tagVmAxisComp* gone = *link;
            *link = gone->next;
            std::free(gone);
        } else {
            link = &(*link)->next;
        }
    }
    const double* a = axis->frameAngles;
    // The frame starts from the inverse of the machine axis matrix, so that inverse must be
    // current before this is called. The axis angles follow in the order Z, Y, X.
    tagSLm4x4s frame = slM3x3Concate(vm->machineAxisInverse, RotZ(a[2] * kDegree));
    frame = slM3x3Concate(frame, RotY(a[1] * kDegree));
    frame = slM3x3Concate(frame, RotX(a[0] * kDegree));
    axis->frame = frame;
    slInvertMatrix(&axis->frameInverse, &axis->frame);
    return kVmlOk;
}

// Returns 1 when this call finds the axis beyond its stroke, kVmlOk for a plain move and an error
// code otherwise. The stroke is tested only with mode 1 and an instance.
long AxisApply(tagVmAxis* axis, long mode, tagVmMchStructures* vm)
{
    if (axis->members == nullptr)
        return kVmlErrAxisNoMember;
    const double v = mode == 1 ? axis->value : axis->prevValue;
    const long moved = vmIsRotaryDirection(axis->direction) ? ApplyRotary(axis, v) : ApplyLinear(axis, v);
    if (moved != kVmlOk || vm == nullptr || mode != 1)
        return moved;
    // An axis already marked is not tested again until its mark is cleared, as vmlResetVM does; a
    // further move past the limit returns kVmlOk here.
    if (vm->options.strokeCheckOn != 1 || axis->strokeLimitOn == 0 || axis->overStroke != 0)
        return moved;
    // The excess must reach the tolerance. At 4 decimals and a maximum of 100, the value 100.0002
    // is over while 100.00005 passes.
    const bool over = axis->value - axis->strokeMax >= vm->strokeTolerance;
    const bool under = axis->strokeMin - axis->value >= vm->strokeTolerance;
    if (!over && !under)
        return moved;
    // Without the clamp bit the members stay at the commanded value beyond the limit and the axis
    // is only marked.
    if ((vmGeneralSetting() & kVmSettingClampStroke) != 0) {
        // The members follow the clamped value, so that model and axis agree.
        axis->value = over ? axis->strokeMax : axis->strokeMin;
        const long clamped = vmIsRotaryDirection(axis->direction) ? ApplyRotary(axis, axis->value)
                                                                   : ApplyLinear(axis, axis->value);
        if (clamped != kVmlOk)
            return clamped;
    }
    axis->overStroke = 1;
    for (tagVmAxisComp* m = axis->members; m != nullptr; m = m->next)
        if (m->node != nullptr)
            m->node->comp->statusBits |= kVmStatusOverStroke;
    return 1;
}

// The parent's sums and origin must already be up to date, so a parent has to be handled before
// its children.
long UpdateWorld(tagVmComponents* parent, tagVmComponents* comp)
{
    if (parent == nullptr || comp == nullptr)
        return kVmlErrArgument;
    // The sum leaves out the component's own attachMatrix. That matrix turns the component itself
    // through worldRotation but is not handed down to its children as a rotation.
    comp->rotationSum = slM4x4Concate(comp->axisRotation, parent->rotationSum);
    comp->axisTransformSum = slM4x4Concate(comp->axisTransform, parent->axisTransformSum);
    const tagSLm4x4s* e = comp->attachMatrix;
    if (e != nullptr) {
        comp->worldRotation = slM4x4Concate(*e, comp->rotationSum);
        comp->positionInWorld = slMultiM4x4(comp->position, e);
    } else {
        comp->worldRotation = comp->rotationSum;
        comp->positionInWorld = comp->position;
    }
    comp->positionInWorld = slMultiM4x4(comp->positionInWorld, &parent->rotationSum);
    comp->origin = slvec::Add(parent->origin, comp->positionInWorld);
    const tagSLm4x4s local = e != nullptr ? slM4x4Concate(*e, comp->axisTransform) : comp->axisTransform;
    // Turning about a pivot away from the origin leaves a shift in the last row of axisTransform.
    // Pivot (10,0,0) with a half turn about Z, identity frame and orientation gives (20,0,0);
    // turned by the parent's rotation, it is added to the origin below.
    const tagSLm4x4s u = slM4x4Concate(local, parent->rotationSum);
    comp->origin = slvec::Add(comp->origin, {u.m[12], u.m[13], u.m[14]});
    for (int i = 0; i < 3; ++i)
        comp->angleSum[i] = comp->angles[i] + parent->angleSum[i];
    // Rotation first, then the shift to the origin, so the origin itself is not turned.
    comp->worldMatrix = slM4x4Concate(comp->worldRotation, Translation(comp->origin));
    return kVmlOk;
}

tagSLm4x4s vmAnglesMatrixXYZ(const double* degrees)
{
    return slM4x4Concate(slM4x4Concate(RotX(degrees[0] * kDegree), RotY(degrees[1] * kDegree)),
                         RotZ(degrees[2] * kDegree));
}

// The order matters: AxisBuildFrame reads the inverse, so the matrix and its inverse are renewed
// before the frames. Raising the modified flag is left to the caller.
long vmSetMachineAxisAngles(tagVmMchStructures* vm, const txpos& angles)
{
    vm->machineAxisAngles = angles;
    const double a[3] = {angles.x, angles.y, angles.z};
    vm->machineAxisMatrix = vmAnglesMatrixXYZ(a);
    slInvertMatrix(&vm->machineAxisInverse, &vm->machineAxisMatrix);
    for (tagVmAxis& axis : vm->axes)
        AxisBuildFrame(vm, &axis);
    return kVmlOk;
}

// Needs no instance: it gives the matrix that vmlSetMchAxisAngle would store for the same angles.
VML_API long vmlCalcMchAxisMc(txpos* angles, tagSLm4x4s* out)
{
    if (angles == nullptr || out == nullptr)
        return kVmlErrArgument;
    const double a[3] = {angles->x, angles->y, angles->z};
    *out = vmAnglesMatrixXYZ(a);
    return kVmlOk;
}

VML_API long vmlSetMchAxisAngle(long handle, txpos* angles)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (angles == nullptr)
        return kVmlErrArgument;
    const long result = vmSetMachineAxisAngles(vm, *angles);
    if (result == kVmlOk)
        vm->modified = 1;
    return result;
}

VML_API long vmlGetMchAxisAngle(long handle, txpos* angles)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (angles == nullptr)
        return kVmlErrArgument;
    *angles = vm->machineAxisAngles;
    return kVmlOk;
}

// Bit 1 of the mode selects increments, otherwise the values are absolute. Each array may be null,
// though not both; a given one must hold kVmMainAxes or kVmSpecialAxes entries, including those
// for undefined axes.
VML_API long vmlTranslate(long handle, double* mainValues, double* specialValues, wchar_t mode)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (mainValues == nullptr && specialValues == nullptr)
        return kVmlErrArgument;
    vm->anyAxisMoved = 0;
    vm->collisionFound = 0;
    const bool increments = (mode & 1) != 0;
    auto take = [&](tagVmAxis* axes, int count, const double* values) {
        if (values == nullptr)
            return;
        for (int a = 0; a < count; ++a) {
            tagVmAxis& axis = axes[a];
            if (axis.direction == 0)
                continue;
            // A value that is not a number moves nothing rather than poisoning every pose.
            if (!std::isfinite(values[a])) {
                axis.stepValue = 0.0;
                axis.moved = 0;
                continue;
            }
            if (increments) {
                axis.stepValue = values[a];
                axis.value += values[a];
            } else {
                axis.value = values[a];
                // From a previous value of 10, an absolute 12 and an increment of 2 both end with
                // value 12 and step 2.
                axis.stepValue = values[a] - axis.prevValue;
            }
            // The previous value advances only for axes that moved, so tiny absolute steps add up:
            // 0.00006 from 0 is no move, but a following 0.00012 is measured from 0 and counts.
            axis.moved = std::fabs(axis.stepValue) > kMoveEpsilon ? 1 : 0;
            if (axis.moved != 0)
                vm->anyAxisMoved = 1;
        }
    };
    take(vm->axes, kVmMainAxes, mainValues);
    take(vm->specialAxes, kVmSpecialAxes, specialValues);
    if (vm->anyAxisMoved == 0)
        return kVmlOk;
    long result = kVmlOk;
    auto apply = [&](tagVmAxis* axes, int count) {
        for (int a = 0; a < count; ++a) {
            tagVmAxis& axis = axes[a];
            // AxisApply would answer kVmlErrAxisNoMember for an axis without members; skipping it
            // here lets such an axis take its value without failing the call.
            if (axis.direction == 0 || axis.moved == 0 || axis.members == nullptr)
                continue;
            // After the first error the remaining axes are not applied and take the branch that
            // restores their previous value. An over-stroke returns 1 and does not stop the
            // others.
            const long r = result < 0 ? result : AxisApply(&axis, 1, vm);
            if (r == 1) {
                vm->strokeExceeded = 1;
            } else if (r < 0) {
                // The axes not applied keep their values, so that values and poses agree.
                result = r;
                axis.value = axis.prevValue;
                axis.moved = 0;
            }
        }
    };
    apply(vm->axes, kVmMainAxes);
    apply(vm->specialAxes, kVmSpecialAxes);
    // Runs after an error too, since axes applied before it have already changed their members.
    vmWalkCompTree(kWalkMoved, vm, nullptr);
    // Done last, so prevValue still holds the old position throughout the walk. Axes put back
    // after an error have moved at 0 and are passed over.
    for (tagVmAxis& axis : vm->axes)
        if (axis.moved != 0)
            axis.prevValue = axis.value;
    for (tagVmAxis& axis : vm->specialAxes)
        if (axis.moved != 0)
            axis.prevValue = axis.value;
    // An over-stroke is reported ahead of an error from another axis.
    if (vm->strokeExceeded == 1)
        return 1;
    return result;
}

namespace {

// The outputs are written only on success. A missing instance, an unknown identifier and a node
// without a component each have their own code.
long PoseOf(long handle, long id, tagVmComponents** comp, tagVmMchStructures** vmOut)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    tagVmCompNode* node = vmFindComp(vm->compList, id);
    if (node == nullptr)
        return kVmlErrNoComp;
    if (node->comp == nullptr)
        return kVmlErrNoRecord;
    *comp = node->comp;
    *vmOut = vm;
    return kVmlOk;
}

long CopyPose(long handle, long id, txpos* origin, tagSLm4x4s* rotation, bool placement, bool machine)
{
    tagVmComponents* comp = nullptr;
    tagVmMchStructures* vm = nullptr;
    const long status = PoseOf(handle, id, &comp, &vm);
    if (status != kVmlOk)
        return status;
    txpos o = placement ? comp->placementOrigin : comp->origin;
    tagSLm4x4s r = placement ? comp->placementRotation : comp->worldRotation;
    if (machine) {
        // The pose is held in world terms; multiplying by the inverse on the right expresses it in
        // the machine axes. With all machine angles 0 both forms agree.
        o = slMultiM4x4(o, &vm->machineAxisInverse);
        r = slM4x4Concate(r, vm->machineAxisInverse);
    }
    if (origin != nullptr)
        *origin = o;
    if (rotation != nullptr)
        *rotation = r;
    return kVmlOk;
}

} // namespace

// This getter and the three after it differ only in the two flags: the names ending in 0 read the
// placement pose instead of the current one, and the Mch names give it in the machine axes.
VML_API long vmlGetVmCompGravPos(long handle, long id, txpos* origin, tagSLm4x4s* rotation)
{
    return CopyPose(handle, id, origin, rotation, false, false);
}

VML_API long vmlGetVmCompGravPos0(long handle, long id, txpos* origin, tagSLm4x4s* rotation)
{
    return CopyPose(handle, id, origin, rotation, true, false);
}

VML_API long vmlGetVmCompMchPos(long handle, long id, txpos* origin, tagSLm4x4s* rotation)
{
    return CopyPose(handle, id, origin, rotation, false, true);
}

VML_API long vmlGetVmCompMchPos0(long handle, long id, txpos* origin, tagSLm4x4s* rotation)
{
    return CopyPose(handle, id, origin, rotation, true, true);
}

// Gives the matrix UpdateWorld last stored, rotation and origin combined, in world terms. On an
// error the output is left as it was.
VML_API long vmlGetVmCompWmc(long handle, long id, tagSLm4x4s* worldMatrix)
{
    if (worldMatrix == nullptr)
        return kVmlErrArgument;
    tagVmComponents* comp = nullptr;
    tagVmMchStructures* vm = nullptr;
    const long status = PoseOf(handle, id, &comp, &vm);
    if (status == kVmlOk)
        *worldMatrix = comp->worldMatrix;
    return status;
}
