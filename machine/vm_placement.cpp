// Placement with every axis at zero: one-shot anchor requests that snap a component's
// shape onto a point of its parent's shape, putting a subtree back into its placement,
// turning a set-up point as a rotary axis would, and the display arrow.
#include <cmath>

#include "sl_angle.h"
#include "sl_matrix.h"
#include "vm_internal.h"

namespace {

// The 27 points are the 3 x 3 x 3 combinations of -1, 0 and 1. Index 0 is the centre, 1 and 2 the
// bottom and top face centres, 3 to 14 the corners and upright edge middles in rings of four from
// bottom to top, 15 to 22 the bottom and top edge middles, 23 to 26 the side face centres. Anchor
// requests index the table directly, so its order must not change.
constexpr int kAnchorCount = 27;

// Box anchor points as multiples of the half sizes (w/2, d/2, h/2).
constexpr signed char kBoxAnchors[kAnchorCount][3] = {
    {0, 0, 0},   {0, 0, -1},  {0, 0, 1},  {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
    {-1, -1, 0}, {1, -1, 0},  {1, 1, 0},  {-1, 1, 0},   {-1, -1, 1}, {1, -1, 1}, {1, 1, 1},
    {-1, 1, 1},  {0, -1, -1}, {1, 0, -1}, {0, 1, -1},   {-1, 0, -1}, {0, -1, 1}, {1, 0, 1},
    {0, 1, 1},   {-1, 0, 1},  {0, -1, 0}, {1, 0, 0},    {0, 1, 0},   {-1, 0, 0},
};

// Copies the placement values that PlaceComponent saved over the current, start, move-start and
// end states alike, so that a later move begins with no leftover travel.
void ResetOne(tagVmComponents* c)
{
    c->origin = c->startOrigin = c->moveStartOrigin = c->endOrigin = c->placementOrigin;
    for (int i = 0; i < 3; ++i) {
        c->angleSum[i] = c->startAngleSum[i] = c->moveStartAngleSum[i] = c->endAngleSum[i] =
            c->placementAngleSum[i];
        c->angles[i] = c->startAngles[i] = c->moveStartAngles[i] = c->moveEndAngles[i] = c->baseAngles[i];
    }
    c->position = c->startPosition = c->moveStartPosition = c->moveEndPosition = c->basePosition;
    c->positionInWorld = c->startPositionInWorld = c->moveStartPositionInWorld = c->moveEndPositionInWorld =
        c->basePosition;
    c->axisRotation = c->orientation;
    c->worldRotation = c->placementRotation;
    slM4x4pReset(&c->axisTransform);
    slM4x4pReset(&c->axisTransformSum);
    slM4x4pReset(&c->anchorOrientation);
    c->statusBits = 0;
    c->placed = 0;
    // Has to come last, as it reads the rotation and origin restored above. Points are row
    // vectors, so the left matrix acts first: rotate, then translate.
    c->worldMatrix = slM4x4Concate(c->worldRotation, vmTranslation(c->origin));
}

} // namespace

// Turns about Z first, then Y, then X, the reverse of the frame order in vmlCalcRotSetSpec.
// BuildShape turns the mesh by this matrix, so after a change of angles the matrix must be rebuilt
// before the shape.
void vmBuildAnchorOrientation(tagVmComponents* comp)
{
    const double* a = comp->anchorAngles;
    comp->anchorOrientation = slM4x4Concate(
        slM4x4Concate(vmRotation(2, a[2] * kDegree), vmRotation(1, a[1] * kDegree)), vmRotation(0, a[0] * kDegree));
}

// Boxes are centred on their own origin while cylinders stand on theirs, so index 0 of a cylinder
// is at h/2. A 100 x 60 x 40 box gives (50, 30, -20) for index 5; a cylinder 40 high gives z = 20,
// 0 and 40 for indices 0, 1 and 2. Other shapes and indices yield the origin.
txpos AnchorPoint(const tagVmComponents* comp, long index, const tagSLm4x4s* orientation)
{
    txpos p = {0, 0, 0};
    if (index >= 0 && index < kAnchorCount) {
        const double w = comp->shapeSize[0], d = comp->shapeSize[1], h = comp->shapeSize[2];
        if (comp->shapeCode == kVmShapeBox) {
            p = {kBoxAnchors[index][0] * w / 2, kBoxAnchors[index][1] * d / 2, kBoxAnchors[index][2] * h / 2};
        } else if (comp->shapeCode == kVmShapeCylinder && index <= 2) {
            const double z[3] = {h / 2, 0.0, h};
            p = {0, 0, z[index]};
        }
    }
    return orientation != nullptr ? slMultiM4x4(p, orientation) : p;
}

// Expects a parent that is already placed, since its placement origin, angle sums, rotation sum
// and axis transform sum are read here.
long PlaceComponent(tagVmMchStructures* /*vm*/, tagVmComponents* parent, tagVmComponents* comp)
{
    if (parent == nullptr || comp == nullptr)
        return kVmlErrArgument;
    bool ownAnchor = false;
    txpos a = {0, 0, 0}, b = {0, 0, 0};
    if (comp->ownAnchor >= 0) {
        a = AnchorPoint(comp, comp->ownAnchor, &comp->anchorOrientation);
        // A negative number means no request. It is cleared once used because the snap is folded
        // into the offset; left set, it would shift the component again at the next placement.
        comp->ownAnchor = -1;
        ownAnchor = true;
    }
    if (comp->parentAnchor >= 0) {
        b = AnchorPoint(parent, comp->parentAnchor, &parent->anchorOrientation);
        comp->parentAnchor = -1;
    }
    // With the parent's point at z = 20 and the own point at z = -5, the z offset grows by 20 -
    // (-5) = 25.
    comp->offset = {comp->offset.x + b.x - a.x, comp->offset.y + b.y - a.y, comp->offset.z + b.z - a.z};
    comp->basePosition = comp->position = comp->startPosition = comp->offset;
    for (int i = 0; i < 3; ++i) {
        comp->angles[i] = comp->baseAngles[i];
        comp->placementAngleSum[i] = parent->placementAngleSum[i] + comp->baseAngles[i];
        comp->angleSum[i] = comp->placementAngleSum[i];
    }
    const txpos& p0 = parent->placementOrigin;
    comp->placementOrigin = {p0.x + comp->offset.x, p0.y + comp->offset.y, p0.z + comp->offset.z};
    comp->origin = comp->placementOrigin;
    comp->axisRotation = comp->orientation;
    // The own orientation acts first and the parent's accumulated rotation after it; the operands
    // cannot be swapped.
    comp->rotationSum = slM4x4Concate(comp->orientation, parent->rotationSum);
    comp->axisTransformSum = slM4x4Concate(comp->axisTransform, parent->axisTransformSum);
    const tagSLm4x4s* e = comp->attachMatrix;
    // The optional attach matrix stands on the left, so it acts before the component's own
    // orientation.
    comp->worldRotation = e != nullptr ? slM4x4Concate(*e, comp->rotationSum) : comp->rotationSum;
    comp->positionInWorld = e != nullptr ? slMultiM4x4(comp->position, e) : comp->position;
    comp->positionInWorld = slMultiM4x4(comp->positionInWorld, &parent->rotationSum);
    comp->placed = 1;
    const tagSLm4x4s local = e != nullptr ? slM4x4Concate(*e, comp->axisTransform) : comp->axisTransform;
    const tagSLm4x4s u = slM4x4Concate(local, parent->rotationSum);
    const txpos shift = ownAnchor ? slMultiM4x4(a, &u) : txpos{u.m[12], u.m[13], u.m[14]};
    comp->origin = {comp->origin.x + shift.x, comp->origin.y + shift.y, comp->origin.z + shift.z};
    comp->worldMatrix = slM4x4Concate(comp->worldRotation, vmTranslation(comp->origin));
    // Kept for ResetOne, which rebuilds the world matrix from it.
    comp->placementRotation = comp->worldRotation;
    return kVmlOk;
}

long ResetToPlacement(tagVmCompNode* node)
{
    // The loop walks siblings and the recursion walks children, so stack use follows the depth of
    // the tree. Later siblings of the starting node are reset too, and a node without a record is
    // passed over while its children are still visited.
    for (tagVmCompNode* n = node; n != nullptr; n = n->nextSibling) {
        if (n->comp != nullptr)
            ResetOne(n->comp);
        const long r = ResetToPlacement(n->firstChild);
        if (r != kVmlOk)
            return r;
    }
    return kVmlOk;
}

VML_API long vmlCalcRotSetSpec(txpos* centre, txpos* frameAngles, txpos* point, long direction, double angle,
                               txpos* result, tagSLm4x4s* rotation)
{
    if (centre == nullptr || point == nullptr)
        return kVmlErrGeneral;
    const double theta = angle * kDegree;
    tagSLm4x4s r;
    slM4x4pReset(&r);
    if (vmIsRotaryDirection(direction)) {
        // Directions 7 to 12 are plus and minus pairs for X, Y and Z. Direction 9 gives (9 - 7) /
        // 2 = 1, the Y axis, turned by -theta; 10 turns the same axis by +theta. Without a rotary
        // direction the identity stays and the point comes back unmoved.
        const bool plus = (direction - 7) % 2 == 0;
        r = vmRotation((direction - 7) / 2, plus ? -theta : theta);
    }
    if (frameAngles != nullptr) {
        tagSLm4x4s f = slM3x3Concate(vmRotation(0, frameAngles->x * kDegree), vmRotation(1, frameAngles->y * kDegree));
        f = slM3x3Concate(f, vmRotation(2, frameAngles->z * kDegree));
        tagSLm4x4s g;
        slInvertMatrix(&g, &f);
        // Read from the left: f takes a point into the frame, r turns it there, and the inverse g
        // brings it back.
        r = slM4x4Concate(slM4x4Concate(f, r), g);
    }
    // Handed out before the centre comes in, so it carries the turn without any translation.
    if (rotation != nullptr)
        *rotation = r;
    // The centre itself stays fixed. With a centre at x = 10, a point at x = 15 is turned as (5,
    // 0, 0) and then gets the 10 back.
    const tagSLm4x4s n =
        slM4x4Concate(slM4x4Concate(vmTranslation({-centre->x, -centre->y, -centre->z}), r), vmTranslation(*centre));
    if (result != nullptr)
        *result = slMultiM4x4(*point, &n);
    return kVmlOk;
}

VML_API long vmlSetArrowPosition(long handle, long id, txpos* start, txpos* end)
{
    if (handle < 0 || handle >= kVmSlots || id < 0 || id > 99)
        return kVmlErrArgument;
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (id == 0) {
        vm->arrowStart = vm->arrowEnd = {0, 0, 0};
    } else {
        // With neither end given, nothing changes, not even the component the arrow belongs to.
        if (start == nullptr && end == nullptr)
            return kVmlOk;
        if (start != nullptr)
            vm->arrowStart = *start;
        if (end != nullptr)
            vm->arrowEnd = *end;
    }
    vm->arrowComp = id;
    // Taken from the stored ends, so a call may give one end and the other keeps its last value.
    // From (0, 0, 0) to (3, 4, 0) the length is 5.
    const txpos d = {vm->arrowEnd.x - vm->arrowStart.x, vm->arrowEnd.y - vm->arrowStart.y,
                     vm->arrowEnd.z - vm->arrowStart.z};
    vm->arrowVector = d;
    vm->arrowLength = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return kVmlOk;
}

namespace {

// The typed component's placement origin plus its base set-up point.
txpos ReferencePoint(const tagVmComponents* comp)
{
    // A base slot that is out of range or empty leaves the placement origin as the answer.
    txpos p = comp->placementOrigin;
    if (comp->slots != nullptr && comp->baseSlot >= 0 && comp->baseSlot < comp->slotCount &&
        comp->slots[comp->baseSlot] != nullptr) {
        const txpos& s = comp->slots[comp->baseSlot]->point;
        p = {p.x + s.x, p.y + s.y, p.z + s.z};
    }
    return p;
}

long FirstAxisOf(const tagVmMchStructures* vm, long plus, long minus)
{
    // The lowest axis number wins when several match. Callers detect kVmlNoIndex by testing for a
    // value of zero or more.
    for (long a = 0; a < kVmMainAxes; ++a)
        if (vm->axes[a].direction == plus || vm->axes[a].direction == minus)
            return a;
    return kVmlNoIndex;
}

} // namespace

VML_API long vmlConvertInitPosition(long handle, txpos* position)
{
    if (position == nullptr)
        return kVmlErrArgument;
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    tagVmCompNode* tool = vmTypedCarrier(vm, kVmTypeTool, 0);
    if (tool == nullptr)
        return kVmlErrNoToolGroup;
    tagVmCompNode* work = vmTypedCarrier(vm, kVmTypeWork, 0);
    if (work == nullptr)
        return kVmlErrNoWorkGroup;
    // Both points go into machine axis coordinates first, because their differences become axis
    // values.
    const txpos t = slMultiM4x4(ReferencePoint(tool->comp), &vm->machineAxisInverse);
    const txpos w = slMultiM4x4(ReferencePoint(work->comp), &vm->machineAxisInverse);
    double values[kVmMainAxes] = {};
    const long x = FirstAxisOf(vm, 1, 2), y = FirstAxisOf(vm, 3, 4), z = FirstAxisOf(vm, 5, 6);
    // With the work at x = 300, the tool at x = 100 and a requested position of 50, the X axis is
    // sent to 300 - 100 - 50 = 150. Axes that are not found keep 0.
    if (x >= 0)
        values[x] = w.x - t.x - position->x;
    if (y >= 0)
        values[y] = w.y - t.y - position->y;
    if (z >= 0)
        values[z] = w.z - t.z - position->z;
    const long moved = vmlTranslate(handle, values, nullptr, 0);
    if (moved < 0)
        return moved;
    // This pose becomes the zero of every axis.
    for (tagVmCompNode* n = vm->compList->nextInList; n != nullptr; n = n->nextInList) {
        tagVmComponents* c = n->comp;
        // The travel just made is folded into the offset, so placing the tree again with the axes
        // at zero reproduces the pose.
        c->offset = {c->offset.x + c->position.x - c->basePosition.x, c->offset.y + c->position.y - c->basePosition.y,
                     c->offset.z + c->position.z - c->basePosition.z};
        c->basePosition = {0, 0, 0};
    }
    vmWalkCompTree(kWalkPlaceFromParent, vm, nullptr);
    double zeros[kVmSpecialAxes] = {};
    // One array serves as both arguments, which needs kVmSpecialAxes to be no smaller than
    // kVmMainAxes.
    vmlTranslate(handle, zeros, zeros, 0);
    // Must be read after the tree is placed again. Placement origins add up offsets from the top
    // down, so taking this shift off the top components brings the tool's reference point to zero.
    const txpos shift = ReferencePoint(tool->comp);
    for (tagVmCompNode* top = vm->compList->firstChild; top != nullptr; top = top->nextSibling)
        top->comp->offset = {top->comp->offset.x - shift.x, top->comp->offset.y - shift.y,
                             top->comp->offset.z - shift.z};
    vmResetWorldBoxEmpty(vm);
    return vmWalkCompTree(kWalkPlaceFromParent, vm, nullptr);
}
