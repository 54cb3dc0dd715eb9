// The collision and stroke check of one motion step: the move is sampled, candidate
// pairs are pruned with swept boxes of groups and components, surviving pairs are tested
// in two stages (the larger margin first) against their meshes, colliding pairs are
// recorded and marked, and the machine is put back into its start pose on every return.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "sl_bass_collision.h"
#include "sl_box.h"
#include "sl_matrix.h"
#include "vm_collision_queries.h"
#include "vm_internal.h"

namespace {

// Main and special axes share one flat index: 0 to kVmMainAxes - 1 are main axes, and the special
// axes follow. g_moves and each loop up to kAllAxes use this numbering.
constexpr int kAllAxes = kVmMainAxes + kVmSpecialAxes;
// Serves two purposes: an axis counts as moved only when its travel exceeds this, and
// PairStepCount treats a smaller relative displacement or rotation of a pair as no motion.
constexpr double kMoveEpsilon = 0.0001;
constexpr double kDegreesPerSubStep = 0.05;

// One entry per axis for the check in progress; one check runs at a time.
struct MoveEntry {
    // startPrev and startValue are what RestoreStartPose writes back; target is the exact end
    // value after clamping, and total is the signed travel that gets divided into steps.
    double startPrev, startValue, target, total;
};
// File-wide state filled by UpdatePosesAndSweptBoxes. PairStepCount, PairTest and RestoreStartPose
// read it afterwards, so a second check must not start before the first has restored its pose.
MoveEntry g_moves[kAllAxes];
long g_lastSampleCount = 0;

tagVmAxis* AxisAt(tagVmMchStructures* vm, int i)
{
    return i < kVmMainAxes ? &vm->axes[i] : &vm->specialAxes[i - kVmMainAxes];
}

bool MovesComp(const tagVmComponents* comp, int i)
{
    return i < kVmMainAxes ? comp->movedByAxis[i] != 0 : comp->movedBySpecialAxis[i - kVmMainAxes] != 0;
}

void MarkMovedBy(tagVmComponents* comp, int i, bool rotary)
{
    if (i < kVmMainAxes)
        comp->movedByAxis[i] = 1;
    else
        comp->movedBySpecialAxis[i - kVmMainAxes] = 1;
    // Bit 1 records linear motion and bit 2 rotary motion, so a component carried by both kinds
    // ends up with 3. ResetCheckState clears the bits before axes are marked again.
    comp->moving |= rotary ? 2 : 1;
}

tagMinMax3 Grown(const tagMinMax3& b, double m)
{
    return {b.minx - m, b.miny - m, b.minz - m, b.maxx + m, b.maxy + m, b.maxz + m};
}

void Unite(tagMinMax3* into, const tagMinMax3& b)
{
    into->minx = std::fmin(into->minx, b.minx);
    into->miny = std::fmin(into->miny, b.miny);
    into->minz = std::fmin(into->minz, b.minz);
    into->maxx = std::fmax(into->maxx, b.maxx);
    into->maxy = std::fmax(into->maxy, b.maxy);
    into->maxz = std::fmax(into->maxz, b.maxz);
}

tagMinMax3 EmptyBox()
{
    // The box is inverted on purpose: the first Unite replaces every bound, since fmin(1e308, 5)
    // is 5 and fmax(-1e308, 5) is 5. A zero box would wrongly pull the origin into the group.
    const double big = 1.0e308;
    return {big, big, big, -big, -big, -big};
}

bool HasShape(const tagVmComponents* comp)
{
    // The shape kind selects which pointer of the shape must be set. ShapeTest calls this first,
    // which is what lets MeshOf and StockTest dereference comp->shape without a check of their
    // own.
    const tagVmShape* s = comp->shape;
    if (s == nullptr)
        return false;
    switch (comp->shapeKind) {
    case 1: return s->mesh != nullptr;
    case 2: return s->stock != nullptr;
    case 3: return s->rvl != nullptr;
    case 4: return s->brep != nullptr;
    default: return false;
    }
}

// Adds the member's world box at the current pose to the group box and its swept boxes.
void AddMemberBox(tagVmComponents* comp, double margin, bool start, tagMinMax3* groupBox)
{
    if (comp->checkEnabled == 0)
        return;
    // Works on a copy, so localBox stays in the component's own frame for the next sample. The
    // rotation has to come before the translation, because the origin is given in world
    // coordinates.
    tagMinMax3 box = comp->localBox;
    slRotate3DMinMaxD(&box, &comp->worldRotation);
    slTranslate3DMinMaxD(&box, comp->origin);
    if (start) {
        // The start pass overwrites the swept boxes left by the previous check; later passes only
        // widen them.
        comp->sweptBox = box;
        comp->sweptMarginBox = Grown(box, margin);
    } else {
        Unite(&comp->sweptBox, box);
        Unite(&comp->sweptMarginBox, Grown(box, margin));
    }
    Unite(groupBox, Grown(box, margin));
}

// Call with start set once, at the start pose, and then without it after each sampled pose. Only
// the start pass resets the group box, so it ends up covering every sampled pose of the enabled
// members.
void AccumulateGroups(tagVmMchStructures* vm, bool start)
{
    for (long g = 0; g < vm->groupCount; ++g) {
        tagVmGroupEntry& group = vm->groups[g];
        if (start)
            group.groupBox = EmptyBox();
        for (tagVmCompNode* n = group.topNode; n != nullptr; n = n->nextInGroup)
            AddMemberBox(n->comp, vm->options.firstMargin, start, &group.groupBox);
    }
}

void ApplyMovedAxes(tagVmMchStructures* vm)
{
    // The axis values must be set before this call. All moved axes are applied first and the
    // component tree is walked once afterwards, so the boxes and origins read next reflect the
    // complete pose.
    for (int i = 0; i < kAllAxes; ++i) {
        tagVmAxis* axis = AxisAt(vm, i);
        if (axis->direction != 0 && axis->moved != 0 && axis->members != nullptr)
            AxisApply(axis, 1, nullptr);
    }
    vmWalkCompTree(kWalkMoved, vm, nullptr);
}

// Must run while the machine is still at its start pose: the values saved here become the start
// half of the move in RecordMoveEnds. It also wipes the per-axis flags, so MarkMembers has to come
// later.
void ResetCheckState(tagVmMchStructures* vm)
{
    for (tagVmCompNode* n = vm->compList; n != nullptr; n = n->nextInList) {
        tagVmComponents* c = n->comp;
        c->startOrigin = c->origin;
        std::memcpy(c->startAngleSum, c->angleSum, sizeof(c->startAngleSum));
        c->startPosition = c->position;
        c->startPositionInWorld = c->positionInWorld;
        std::memcpy(c->startAngles, c->angles, sizeof(c->startAngles));
        std::memset(c->movedByAxis, 0, sizeof(c->movedByAxis));
        std::memset(c->movedBySpecialAxis, 0, sizeof(c->movedBySpecialAxis));
        c->moving = 0;
        if (c->shapeKind == 3 && c->shape != nullptr)
            c->shape->rvlTreeBuilt = 0;
    }
}

// Runs after the last sample, when the components stand at the target. PairStepCount needs both
// origins later, at a time when PairTest has already rewound the machine.
void RecordMoveEnds(tagVmMchStructures* vm)
{
    for (tagVmCompNode* n = vm->compList; n != nullptr; n = n->nextInList) {
        tagVmComponents* c = n->comp;
        c->moveStartPosition = c->startPosition;
        c->moveStartPositionInWorld = c->startPositionInWorld;
        std::memcpy(c->moveStartAngles, c->startAngles, sizeof(c->startAngles));
        c->moveEndPosition = c->position;
        c->moveEndPositionInWorld = c->positionInWorld;
        std::memcpy(c->moveEndAngles, c->angles, sizeof(c->angles));
        c->moveStartOrigin = c->startOrigin;
        c->endOrigin = c->origin;
        std::memcpy(c->moveStartAngleSum, c->startAngleSum, sizeof(c->startAngleSum));
        std::memcpy(c->endAngleSum, c->angleSum, sizeof(c->angleSum));
    }
}

// Target of one axis from the caller's array; a value that is no number keeps the axis.
double TargetOf(tagVmMchStructures* vm, const tagVmAxis& axis, double given, bool increments)
{
    if (!std::isfinite(given))
        return axis.value;
    // In increment mode the given number is added to the current value: an axis at 100 given 20
    // goes to 120, while in absolute mode it goes to 20.
    double target = increments ? axis.value + given : given;
    if ((vmGeneralSetting() & kVmSettingClampStroke) != 0 && vm->options.strokeCheckOn == 1 &&
        axis.strokeLimitOn != 0) {
        // Clamping starts only once the overshoot reaches the tolerance. With a maximum of 500 and
        // a tolerance of 0.01, a target of 500.005 is kept and 500.02 becomes 500.
        if (target - axis.strokeMax >= vm->strokeTolerance)
            target = axis.strokeMax;
        else if (axis.strokeMin - target >= vm->strokeTolerance)
            target = axis.strokeMin;
    }
    return target;
}

void MarkMembers(tagVmMchStructures* vm, int i, const tagVmAxis& axis)
{
    for (tagVmAxisComp* m = axis.members; m != nullptr; m = m->next) {
        if (m->node == nullptr)
            continue;
        // The walk starts at the axis member and follows the group chain to its end, so nodes
        // later in the chain count as moved by this axis too, while those before the member do
        // not.
        for (tagVmCompNode* n = m->node; n != nullptr; n = n->nextInGroup)
            MarkMovedBy(n->comp, i, axis.isRotary != 0);
        // The group index is range-checked because a node may carry an index outside the table.
        // TestAllPairs relies on this mark to skip pairs of groups that both stand still.
        if (m->node->group >= 0 && m->node->group < vm->groupCount)
            vm->groups[m->node->group].groupMoved = 1;
    }
}

// Moves the machine to the target pose through the samples, growing the swept boxes.
void UpdatePosesAndSweptBoxes(tagVmMchStructures* vm, const double* mainValues, const double* specialValues,
                              bool increments)
{
    // The order of the steps matters: start boxes and start poses are captured first, then targets
    // are set and movers marked, then the samples are run, and the end pose is recorded last.
    vm->anyAxisMoved = 0;
    vm->collisionFound = 0;
    vm->maxDivideCount = 0;
    std::memset(g_moves, 0, sizeof(g_moves));
    for (long g = 0; g < vm->groupCount; ++g)
        vm->groups[g].groupMoved = 0;
    AccumulateGroups(vm, true);
    ResetCheckState(vm);
    // With neither array given, nothing travels, but each axis with a direction is treated as
    // moved. The check then tests the current pose once instead of a motion.
    vm->fullRefresh = mainValues == nullptr && specialValues == nullptr ? 1 : 0;
    double rotarySum = 0.0;
    bool rotaryMoved = false;
    for (int i = 0; i < kAllAxes; ++i) {
        tagVmAxis& axis = *AxisAt(vm, i);
        if (axis.direction == 0)
            continue;
        MoveEntry& move = g_moves[i];
        move.startPrev = axis.prevValue;
        move.startValue = axis.value;
        const double* values = i < kVmMainAxes ? mainValues : specialValues;
        // When only one of the two arrays is given, the axes of the other keep their value and get
        // a total of zero, so they do not count as moved.
        if (values != nullptr) {
            const double given = values[i < kVmMainAxes ? i : i - kVmMainAxes];
            axis.prevValue = axis.value;
            axis.value = TargetOf(vm, axis, given, increments);
            axis.stepValue = axis.value - axis.prevValue;
        }
        move.target = axis.value;
        move.total = values != nullptr ? axis.stepValue : 0.0;
        axis.moved = std::fabs(move.total) > kMoveEpsilon || vm->fullRefresh == 1 ? 1 : 0;
        if (axis.moved == 0 || axis.members == nullptr)
            continue;
        vm->anyAxisMoved = 1;
        MarkMembers(vm, i, axis);
        if (axis.isRotary != 0 && vm->fullRefresh == 0) {
            // Absolute values are summed so that opposite turns cannot cancel: +30 on one axis and
            // -30 on another give 60, not 0.
            rotarySum += std::fabs(move.total);
            rotaryMoved = true;
        }
    }
    // One sample is enough for a purely linear move: boxes shift in a straight line, so the union
    // of the start and end boxes already covers everything between. Rotation sweeps out beyond its
    // end boxes and needs intermediate poses.
    long samples = 1;
    if (vm->fullRefresh == 0 && rotaryMoved) {
        const double whole = std::floor(rotarySum);
        // Gives about one sample per unit of summed rotation, rounded up: 90.5 yields 91 samples
        // and 90 yields 90. The 1e-10 keeps rounding noise in the sum from adding a sample.
        samples = static_cast<long>(whole) + (rotarySum - whole > 1e-10 ? 1 : 0);
        samples = samples < 1 ? 1 : samples;
    }
    g_lastSampleCount = samples;
    for (int i = 0; i < kAllAxes; ++i) {
        tagVmAxis& axis = *AxisAt(vm, i);
        axis.stepValue = axis.direction != 0 && axis.moved != 0 ? g_moves[i].total / samples : 0.0;
    }
    for (long k = 1; k <= samples; ++k) {
        for (int i = 0; i < kAllAxes; ++i) {
            tagVmAxis& axis = *AxisAt(vm, i);
            // The last sample takes the stored target instead of start plus steps, so rounding in
            // the division cannot leave the end pose slightly off.
            if (axis.direction != 0 && axis.moved != 0)
                axis.value = k == samples ? g_moves[i].target : g_moves[i].startValue + k * axis.stepValue;
        }
        ApplyMovedAxes(vm);
        AccumulateGroups(vm, false);
    }
    RecordMoveEnds(vm);
}

// PairTest may stop at any sub-step and leaves the axes there, so the start values come from
// g_moves, not from the axes. The moved flags must still be those set by UpdatePosesAndSweptBoxes.
void RestoreStartPose(tagVmMchStructures* vm)
{
    for (int i = 0; i < kAllAxes; ++i) {
        tagVmAxis& axis = *AxisAt(vm, i);
        if (axis.direction == 0 || axis.moved == 0)
            continue;
        axis.prevValue = g_moves[i].startPrev;
        axis.value = g_moves[i].startValue;
        axis.stepValue = 0.0;
    }
    ApplyMovedAxes(vm);
}

bool ListHas(const tagVmSameGrpCol* list, long id)
{
    // A null list counts as empty, and the loop is bounded by the array size as well as by count,
    // so an oversized count cannot read past ids.
    for (int i = 0; list != nullptr && i < list->count && i < kVmSameGroupIds; ++i)
        if (list->ids[i] == id)
            return true;
    return false;
}

// The mask selects which special flags make a component active, and it must also be in the active
// setup. Work against work is skipped, as is an active component against work, fixture or chuck.
// With a mask of 0 only the work pair rule and the id lists still apply.
bool Excluded(const tagVmCompNode* a, const tagVmCompNode* b, long mask)
{
    const long fa = a->comp->specialFlags, fb = b->comp->specialFlags;
    const bool activeA = (fa & mask) != 0 && a->comp->activeSetup == 1;
    const bool activeB = (fb & mask) != 0 && b->comp->activeSetup == 1;
    if ((fa & kVmSpecWork) != 0 && (fb & kVmSpecWork) != 0)
        return true;
    if (((fa & kVmSpecWork) != 0 && activeB) || ((fb & kVmSpecWork) != 0 && activeA))
        return true;
    const long fixture = kVmSpecFixture | kVmSpecChuck;
    if (((fa & fixture) != 0 && activeB) || ((fb & fixture) != 0 && activeA))
        return true;
    // Either side may name the other. Ids of 0 are ignored, so a zero slot does not exclude a
    // component whose id is 0.
    for (int i = 0; i < kVmNoCollisionSlots; ++i)
        if ((a->comp->noCollisionIds[i] == b->id && b->id != 0) || (b->comp->noCollisionIds[i] == a->id && a->id != 0))
            return true;
    return false;
}

// A shape kind that names a solid the component does not hold.
bool ShapeMissing(const tagVmComponents* comp)
{
    return comp->shapeKind >= 1 && comp->shapeKind <= 4 && !HasShape(comp);
}

// Both lists are searched because a full list drops new partners: the pair may be stored on one
// side only.
bool ArePartners(const tagVmCompNode* a, const tagVmCompNode* b)
{
    for (long i = 0; i < a->partnerCount && i < kVmPartnerSlots; ++i)
        if (a->partnerIds[i] == b->id)
            return true;
    for (long i = 0; i < b->partnerCount && i < kVmPartnerSlots; ++i)
        if (b->partnerIds[i] == a->id)
            return true;
    return false;
}

bool Candidate(const tagVmCompNode* a, const tagVmCompNode* b, long mask)
{
    // At least one side must be moved by an axis, and both must be enabled. Pairs already recorded
    // as partners are dropped here, so a known collision is neither tested nor reported again
    // while its partner entry stands.
    return (a->comp->moving != 0 || b->comp->moving != 0) && a->comp->checkEnabled != 0 &&
           b->comp->checkEnabled != 0 && !Excluded(a, b, mask) && !ArePartners(a, b) && !ShapeMissing(a->comp) &&
           !ShapeMissing(b->comp);
}

// A work handed a stock outline is what is left of its stock after cutting: the outline
// stands for it (without one, or when the outline cannot be turned into triangles, its mesh).
const tagfacets* MeshOf(const tagVmComponents* comp)
{
    if (comp->shapeKind == 3)
        return comp->shape->rvlMesh;
    if (comp->shapeKind != 1)
        return nullptr;
    const tagfacets* outline = nullptr;
    return vmOutlineMesh(comp->shape, &outline) == kVmlOk ? outline : comp->shape->mesh;
}

// A tile stock's tree lies in its body frame, which the component's world matrix places
// after the stock's own posture: the other mesh is carried into that frame.
long StockTest(const tagVmComponents* stock, const tagVmComponents* other, double m)
{
    const tagfacets* mesh = MeshOf(other);
    if (mesh == nullptr)
        return 0;
    // The product takes a point of the other mesh to world coordinates and then through the
    // inverse of the stock's matrix into the stock frame. Swapping the operands would place the
    // mesh wrongly.
    const tagSLm4x4s into = slM4x4Concate(other->worldMatrix, slM4x4Inverse(stock->worldMatrix));
    const long hit = slColBassXFacets(stock->shape->stock, mesh, &into, m);
    return hit < 0 ? hit : (hit != 0 ? 1 : 0);
}

// The shapes at the current pose within clearance m: 1 contact, 0 apart, negative failure.
// Two tile stocks and B-rep solids are never tested.
long ShapeTest(const tagVmComponents* a, const tagVmComponents* b, double m)
{
    if (a->shapeKind == 0)
        return 0;
    if (b->shapeKind < 1 || b->shapeKind > 4 || !HasShape(a) || !HasShape(b))
        return kVmlErrShapeKind;
    // A tile stock has no facet mesh here and needs its own query. The arguments are swapped when
    // the stock is the second component, so StockTest gets it first in either case.
    if (a->shapeKind == 2 || b->shapeKind == 2) {
        if (a->shapeKind == b->shapeKind)
            return 0;
        return a->shapeKind == 2 ? StockTest(a, b, m) : StockTest(b, a, m);
    }
    const tagfacets* meshA = MeshOf(a);
    const tagfacets* meshB = MeshOf(b);
    if (meshA == nullptr || meshB == nullptr)
        return 0;
    return vmMeshesWithin(meshA, meshB, &a->worldMatrix, &b->worldMatrix, m);
}

// Picks the number of sub-steps so that a pair cannot jump through a contact between two poses.
// The answer depends on the margin, so each stage calculates its own count.
long PairStepCount(tagVmMchStructures* vm, const tagVmComponents* a, const tagVmComponents* b, double m)
{
    double rotary = 0.0;
    for (int i = 0; i < kAllAxes; ++i) {
        const tagVmAxis* axis = AxisAt(vm, i);
        if (axis->direction != 0 && axis->moved != 0 && axis->isRotary != 0 && (MovesComp(a, i) || MovesComp(b, i)))
            rotary += std::fabs(g_moves[i].total);
    }
    // This is motion relative to each other, not travel in the world. Two components carried 100
    // along X by the same axis give 0, hence no sub-steps and no mesh test.
    const txpos d = {(a->endOrigin.x - a->moveStartOrigin.x) - (b->endOrigin.x - b->moveStartOrigin.x),
                     (a->endOrigin.y - a->moveStartOrigin.y) - (b->endOrigin.y - b->moveStartOrigin.y),
                     (a->endOrigin.z - a->moveStartOrigin.z) - (b->endOrigin.z - b->moveStartOrigin.z)};
    // A count of 0 makes PairTest report no contact without testing a pose. A full refresh has no
    // travel either, but must still test the standing pose, hence 1.
    if (rotary < kMoveEpsilon && std::fabs(d.x) < kMoveEpsilon && std::fabs(d.y) < kMoveEpsilon &&
        std::fabs(d.z) < kMoveEpsilon)
        return vm->fullRefresh == 1 ? 1 : 0;
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const double second = vm->options.secondMargin;
    // With margins of 3 and 1.5, stage 1 has second < m and steps by 3 / 3 = 1, while stage 2 has
    // second == m and steps by 1.5 / 3 = 0.5. A relative travel of 10 then needs 11 and 21
    // sub-steps.
    const double step = m == 0.0 ? second : (second > m ? m : m / 3.0);
    // Without a margin there is no step length: one sub-step, the target pose.
    long n = step > 0.0 ? static_cast<long>(length / step) + 1 : 1;
    if (rotary >= kMoveEpsilon) {
        // The finer demand of distance and angle wins. A summed rotation of 2.02 gives 1 + 40 = 41
        // sub-steps, even when the origins hardly move.
        const long byAngle = 1 + static_cast<long>(rotary / kDegreesPerSubStep);
        n = byAngle > n ? byAngle : n;
    }
    return n;
}

long PairTest(tagVmMchStructures* vm, const tagVmComponents* a, const tagVmComponents* b, double m)
{
    // The cheapest rejection comes before any axis is touched. Only one side uses the grown box,
    // so the first margin is counted once. The same boxes serve both stages.
    if (!slIsCross3DMinMaxD(&a->sweptMarginBox, &b->sweptBox))
        return 0;
    bool movesPair[kAllAxes] = {};
    for (int i = 0; i < kAllAxes; ++i) {
        tagVmAxis& axis = *AxisAt(vm, i);
        if (axis.direction == 0 || axis.moved == 0)
            continue;
        // The previous pair left the machine at some other pose, so all moved axes are rewound to
        // the start, including those that do not carry this pair.
        axis.prevValue = axis.value = g_moves[i].startValue;
        axis.stepValue = g_moves[i].total;
        if (axis.members != nullptr)
            AxisApply(&axis, 0, nullptr);
        movesPair[i] = MovesComp(a, i) || MovesComp(b, i);
    }
    vmWalkCompTree(kWalkMoved, vm, nullptr);
    const long n = PairStepCount(vm, a, b, m);
    if (n > vm->maxDivideCount)
        vm->maxDivideCount = n;
    for (int i = 0; i < kAllAxes; ++i) {
        tagVmAxis& axis = *AxisAt(vm, i);
        // The guard on n avoids a division by zero when the pair has no relative motion. Axes that
        // carry neither component get a zero step and stay at the start value.
        if (axis.direction != 0 && axis.moved != 0)
            axis.stepValue = movesPair[i] && n > 0 ? g_moves[i].total / n : 0.0;
    }
    // The start pose itself is not tested: sub-step 1 already lies one step into the move, and
    // sub-step n is the exact target.
    for (long k = 1; k <= n; ++k) {
        for (int i = 0; i < kAllAxes; ++i) {
            tagVmAxis& axis = *AxisAt(vm, i);
            if (!movesPair[i] || axis.members == nullptr)
                continue;
            axis.prevValue = axis.value;
            axis.value = k == n ? g_moves[i].target : g_moves[i].startValue + k * axis.stepValue;
            AxisApply(&axis, 1, nullptr);
        }
        vmWalkCompTree(kWalkMoved, vm, nullptr);
        // The first contact or failure ends the stepping and leaves the axes at that pose. The
        // next PairTest rewinds them, and RestoreStartPose does so at the end of the check.
        const long hit = ShapeTest(a, b, m);
        if (hit != 0)
            return hit < 0 ? hit : 1;
    }
    return 0;
}

void AddPartner(tagVmCompNode* node, long id)
{
    // The partner list has room for 128; later partners are still marked and reported.
    if (node->partnerCount < kVmPartnerSlots)
        node->partnerIds[node->partnerCount++] = id;
}

void RecordCollision(tagVmMchStructures* vm, tagVmCompNode* a, tagVmCompNode* b, bool noMarks)
{
    vm->collisionFound = 1;
    AddPartner(a, b->id);
    AddPartner(b, a->id);
    if (vm->pairCount < 0)
        vm->pairCount = 0;
    // When the table is full, further pairs are not stored, but collisionFound is already set, so
    // the check still returns 1. pairCount is not reset at the start of a check, so unread pairs
    // carry over.
    if (vm->pairCount < kVmPairSlots) {
        vm->pairs[vm->pairCount][0] = a->id;
        vm->pairs[vm->pairCount][1] = b->id;
        ++vm->pairCount;
    }
    if (!noMarks) {
        a->comp->statusBits |= kVmStatusCollision;
        b->comp->statusBits |= kVmStatusCollision;
    }
}

// Stage 1 with the first margin, stage 2 with the second: 1 contact, 0 none, or failure.
long TwoStages(tagVmMchStructures* vm, tagVmCompNode* a, tagVmCompNode* b)
{
    // Stage 1 uses longer steps and the larger margin to reject most work cheaply. A result of 0
    // or a failure ends here; only a contact is worth the finer second run, which starts again
    // from the start pose.
    const long first = PairTest(vm, a->comp, b->comp, vm->options.firstMargin);
    if (first <= 0)
        return first;
    return PairTest(vm, a->comp, b->comp, vm->options.secondMargin);
}

long TestGroupPair(tagVmMchStructures* vm, tagVmGroupEntry& g, tagVmGroupEntry& h, long mask, bool noMarks)
{
    // Both group boxes are grown by the first margin, so this test is looser than the one in
    // PairTest: it may let distant pairs through, and those are dropped there.
    if (!slIsCross3DMinMaxD(&g.groupBox, &h.groupBox))
        return 0;
    for (tagVmCompNode* a = g.topNode; a != nullptr; a = a->nextInGroup)
        for (tagVmCompNode* b = h.topNode; b != nullptr; b = b->nextInGroup) {
            if (!Candidate(a, b, mask))
                continue;
            const long hit = TwoStages(vm, a, b);
            if (hit < 0)
                return hit;
            if (hit == 0)
                continue;
            RecordCollision(vm, a, b, noMarks);
            // Unless all pairs are wanted, the first collision ends this pair of groups only.
            // TestAllPairs goes on with the remaining groups, so one check can still record
            // several pairs.
            if ((vmGeneralSetting() & kVmSettingAllPairs) == 0)
                return 0;
        }
    return 0;
}

const tagVmSameGrpCol* SameGroupList(tagVmMchStructures* vm, long first, long index)
{
    return vm->sameGroupLists[first + index];
}

// The list of allowed partners inside the group for the member, or null.
const tagVmSameGrpCol* MemberList(tagVmMchStructures* vm, const tagVmComponents* comp, long s)
{
    const long f = comp->specialFlags;
    // The work and fixture blocks hold four lists each, whereas a tool group can have s up to 11.
    // Without this limit a work member with s = 4 would read slot 4, the first fixture list.
    const bool work = s < 4;
    if ((f & kVmSpecWork) != 0)
        return work ? SameGroupList(vm, 0, s) : nullptr;
    if ((f & (kVmSpecFixture | kVmSpecChuck)) != 0 || (comp->specialKind & kVmSpecFixture) != 0)
        return work ? SameGroupList(vm, 4, s) : nullptr;
    if ((f & kVmSpecTool) != 0)
        return SameGroupList(vm, 8, s);
    if ((f & kVmSpecHolder) != 0)
        return SameGroupList(vm, 20, s);
    if ((f & kVmSpecAttachment) != 0)
        return SameGroupList(vm, 32, s);
    return nullptr;
}

// Members of one group are tested against each other only where a list asks for it. The early
// returns skip the member loop when no list could apply to a work or tool group.
long TestInsideGroup(tagVmMchStructures* vm, tagVmGroupEntry& g, long mask, bool noMarks)
{
    long s = 0;
    if ((g.typeWord & kVmTypeWork) != 0) {
        if (SameGroupList(vm, 0, 0) == nullptr && SameGroupList(vm, 4, 0) == nullptr)
            return 0;
    } else if ((g.typeWord & kVmTypeTool) != 0) {
        // Bits 12 to 15 of the typed node's flags choose the list number. Flags containing 0x3000
        // give s = 3, so slots 11, 23 and 35 are looked at for tool, holder and attachment. Values
        // of 12 and above have no list.
        s = g.typedNode != nullptr ? (g.typedNode->comp->specialFlags >> 12) & 0xF : 0;
        if (s >= 12 || (SameGroupList(vm, 8, s) == nullptr && SameGroupList(vm, 20, s) == nullptr &&
                        SameGroupList(vm, 32, s) == nullptr))
            return 0;
    }
    for (tagVmCompNode* a = g.topNode; a != nullptr; a = a->nextInGroup) {
        const tagVmSameGrpCol* list = MemberList(vm, a->comp, s);
        if (list == nullptr)
            continue;
        for (tagVmCompNode* b = g.topNode; b != nullptr; b = b->nextInGroup) {
            // The list is read from a's side only. That is enough, because the outer loop visits
            // every member, so a pair named only by b is found when b takes the role of a.
            if (b == a || !ListHas(list, b->id) || !Candidate(a, b, mask))
                continue;
            const long hit = TwoStages(vm, a, b);
            if (hit < 0)
                return hit;
            if (hit > 0) {
                RecordCollision(vm, a, b, noMarks);
                // Inside a group the first collision always ends the search, whatever the
                // all-pairs setting says.
                return 0;
            }
        }
    }
    return 0;
}

long TestAllPairs(tagVmMchStructures* vm, long mask, bool noMarks)
{
    for (long i = 0; i < vm->groupCount; ++i)
        for (long j = i + 1; j < vm->groupCount; ++j) {
            if (vm->groups[i].groupMoved == 0 && vm->groups[j].groupMoved == 0)
                continue;
            const long r = TestGroupPair(vm, vm->groups[i], vm->groups[j], mask, noMarks);
            if (r < 0)
                return r;
        }
    for (long i = 0; i < vm->groupCount; ++i) {
        const long r = TestInsideGroup(vm, vm->groups[i], mask, noMarks);
        if (r < 0)
            return r;
    }
    return 0;
}

long SetCheckShape(tagVmMchStructures* vm, tagVmCompNode* node, long kind)
{
    tagVmComponents* comp = node->comp;
    // Kinds 1 to 4 are taken as given, 0 keeps the present kind, and any other value lets
    // vmShapeKind choose from the shape. A negative choice also keeps the present kind.
    if (kind >= 1 && kind <= 4) {
        comp->shapeKind = kind;
    } else if (kind != 0) {
        const long chosen = vmShapeKind(comp->shape);
        if (chosen >= 0)
            comp->shapeKind = chosen;
    }
    // The boxes are refreshed after the kind is set, since AddMemberBox builds the swept boxes
    // from localBox and not from the shape.
    vmCompLocalBox(comp);
    vmExtendWorldBox(vm, comp);
    return kVmlOk;
}

} // namespace

long vmSameGroupSlot(long flags, long index)
{
    struct Kind {
        long bit, first, count;
    };
    // Start and length of each block in the table of same-group lists. MemberList uses the same
    // starts as literal numbers, so both must change together.
    static const Kind kKinds[] = {{kVmSpecWork, 0, 4},    {kVmSpecFixture, 4, 4},     {kVmSpecTool, 8, 12},
                                  {kVmSpecHolder, 20, 12}, {kVmSpecAttachment, 32, 12}};
    // The first matching row wins when several bits are set. A tool with index 3 gets 8 + 3 = 11;
    // a work with index 4 gets kVmlNoIndex, because its block ends at 3.
    for (const Kind& k : kKinds)
        if ((flags & k.bit) != 0)
            return index >= 0 && index < k.count ? k.first + index : kVmlNoIndex;
    return kVmlNoIndex;
}

long vmLastCheckSampleCount()
{
    return g_lastSampleCount;
}

VML_API long vmlCollisionCheck(long handle, double* mainValues, double* specialValues, wchar_t mode,
                               long exclusionMask, bool noMarks)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    // Returns before any state is touched, so collisionFound and maxDivideCount keep the values of
    // the last check that ran.
    if (vm->options.collisionCheckOn == 0)
        return 0;
    // Only the lowest bit of mode is used: set means the arrays hold increments, clear means
    // absolute targets. Either array may be null.
    UpdatePosesAndSweptBoxes(vm, mainValues, specialValues, (mode & 1) != 0);
    // The result is held rather than returned at once, because the pose has to be restored after a
    // failure too.
    const long tested = TestAllPairs(vm, exclusionMask, noMarks);
    // The caller moves the machine itself: whatever the outcome, it finds the start pose.
    RestoreStartPose(vm);
    // A recorded contact takes precedence over a failure met later in the same check; the negative
    // status is returned only when nothing collided.
    if (vm->collisionFound == 1)
        return 1;
    return tested < 0 ? tested : 0;
}

VML_API long vmlGetCollisionResult(long handle, tagVmColInterfaces* out)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (out == nullptr)
        return kVmlErrArgument;
    if (vm->pairCount <= 0)
        return 0;
    // Results are popped from the end, newest first. Callers repeat the call while it returns 1,
    // and 0 means the table is empty.
    --vm->pairCount;
    const long* pair = vm->pairs[vm->pairCount];
    out->id1 = static_cast<int32_t>(pair[0]);
    out->id2 = static_cast<int32_t>(pair[1]);
    const tagVmCompNode* a = vmFindComp(vm->compList, pair[0]);
    const tagVmCompNode* b = vmFindComp(vm->compList, pair[1]);
    // By now the pair is already taken off the table and both ids are written, so a caller that
    // gets kVmlErrNoComp can still read the ids and go on with the next pair.
    if (a == nullptr || b == nullptr)
        return kVmlErrNoComp;
    vmCopyText(out->name1, a->comp->name, 64);
    vmCopyText(out->name2, b->comp->name, 64);
    return 1;
}

VML_API long vmlGetStrokeResult(long handle, long previousAxis, long* axis)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (axis == nullptr)
        return kVmlErrArgument;
    *axis = -1;
    // Works as an iterator: pass -1 first and then the axis last returned, so 2 resumes at 3. The
    // search is over when the output is still -1. Special axes are not covered.
    for (long a = previousAxis < -1 ? 0 : previousAxis + 1; a < kVmMainAxes; ++a)
        if (vm->axes[a].overStroke == 1) {
            *axis = a;
            break;
        }
    return kVmlOk;
}

VML_API long vmlGetColCheckDivideCount(long handle)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    // The largest sub-step count any pair needed in the last check, and 0 when no pair got past
    // the box test.
    return vm == nullptr ? status : vm->maxDivideCount;
}

VML_API long vmlSetColCheck(long handle, wchar_t on)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    vm->options.collisionCheckOn = static_cast<short>(on);
    return kVmlOk;
}

VML_API long vmlSetStrokeCheck(long handle, wchar_t on)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    // TargetOf compares this with exactly 1, so other nonzero values do not enable clamping,
    // unlike the collision switch, where every nonzero value counts as on.
    vm->options.strokeCheckOn = static_cast<short>(on);
    return kVmlOk;
}

VML_API long vmlSetColCheckCompShape(long handle, long id, long kind)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (id == 0)
        return kVmlErrArgument;
    tagVmCompNode* node = vmFindComp(vm->compList, id);
    return node == nullptr ? kVmlErrNoComp : SetCheckShape(vm, node, kind);
}

VML_API long vmlSetColCheckSpecCompShape(long handle, long specialFlags, long kind)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (specialFlags == 0)
        return kVmlErrArgument;
    tagVmCompNode* node = vmFindSpecComp(vm->compList, specialFlags);
    return node == nullptr ? kVmlErrNoComp : SetCheckShape(vm, node, kind);
}

VML_API long vmlGetSameGrpCol(long handle, long specialFlags, long index, tagVmSameGrpCol* out)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (out == nullptr)
        return kVmlErrArgument;
    const long slot = vmSameGroupSlot(specialFlags, index);
    // Flags or an index without a slot are not an error: the call succeeds and leaves the output
    // as the caller passed it. An empty slot, by contrast, gives a zeroed list.
    if (slot < 0)
        return kVmlOk;
    const tagVmSameGrpCol* list = vm->sameGroupLists[slot];
    *out = list != nullptr ? *list : tagVmSameGrpCol{};
    return kVmlOk;
}

VML_API long vmlSetSameGrpCol(long handle, long specialFlags, long index, tagVmSameGrpCol* list)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (list == nullptr)
        return kVmlErrArgument;
    vm->modified = 1;
    const long slot = vmSameGroupSlot(specialFlags, index);
    if (slot < 0)
        return kVmlOk;
    // A reference to the table entry, so that freeing and allocating below change the table itself
    // and not a local copy of the pointer.
    tagVmSameGrpCol*& held = vm->sameGroupLists[slot];
    // An empty list is stored as null, not as a list with count 0, because TestInsideGroup takes a
    // null slot as the sign that there is nothing to test.
    if (list->count <= 0) {
        std::free(held);
        held = nullptr;
        return kVmlOk;
    }
    if (held == nullptr) {
        // The machine owns this copy and the caller keeps its own list. It must come from malloc,
        // as the removal above uses free; an existing block is reused and overwritten.
        held = static_cast<tagVmSameGrpCol*>(std::malloc(sizeof(tagVmSameGrpCol)));
        if (held == nullptr)
            return kVmlErrMemory;
    }
    *held = *list;
    // The count is cut only in the stored copy, so the caller's list is left unchanged while
    // readers of the slot get a count that fits the array.
    if (held->count > kVmSameGroupIds)
        held->count = kVmSameGroupIds;
    return kVmlOk;
}
