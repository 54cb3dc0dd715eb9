// Special components (works, fixtures, tools, holders, attachments the engine hangs into
// the machine at run time) and the set-up slots of the typed components that carry them:
// attaching, detaching, the active slot and the slot queries.
#include <cstdlib>
#include <cstring>

#include "sl_aabb.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "vm_internal.h"

namespace {

// The number is later OR-ed into the kind to form a type word, so a number outside its kind's
// range has to be refused before any lookup. An unknown kind fails for every number.
bool KindNumberValid(long kind, long number)
{
    switch (kind) {
    case kVmTypeWork: return number >= 0 && number <= 7;
    case kVmTypeTool: return number >= 0 && number <= 11;
    case kVmTypeSub: return number >= 0 && number <= 3;
    default: return false;
    }
}

} // namespace

// Works and tools are found through the model's groups, subs by a search of the component list.
// Tool 3, for example, is looked up as kVmTypeTool | 3. Null covers three cases: a number out of
// range, no such group or component, and a group without a typed node.
tagVmCompNode* vmTypedCarrier(tagVmMchStructures* vm, long kind, long number)
{
    if (!KindNumberValid(kind, number))
        return nullptr;
    if (kind == kVmTypeSub)
        return vmFindTypedComp(vm->compList, kind | number);
    tagVmGroupEntry* group = vmFindGroup(vm, kind | number);
    return group != nullptr ? group->typedNode : nullptr;
}

namespace {

// The order of the tests matters: the index is checked before the array is read. An entry inside
// the range can still be null, because vmlSetSetSpecInfo leaves slots that its record marks as
// absent unallocated.
bool SlotValid(const tagVmComponents* comp, long slot)
{
    return slot >= 0 && slot < comp->slotCount && comp->slots != nullptr && comp->slots[slot] != nullptr;
}

// A carrier with slot chains keeps the children of each slot apart; any other carrier has the
// single firstChild chain and the slot is ignored. The slot is not checked here, so callers must
// have compared it with slotCount.
tagVmCompNode** ChainHead(tagVmCompNode* carrier, long slot)
{
    return carrier->slotChildren != nullptr ? &carrier->slotChildren[slot] : &carrier->firstChild;
}

// Unlinks the node from the chain that starts at head; false when it is not on it.
bool UnlinkFromChain(tagVmCompNode** head, tagVmCompNode* node)
{
    // Walking by the address of the link lets the head and a node further down be removed by the
    // same assignment, with no special case for the first one.
    for (tagVmCompNode** link = head; *link != nullptr; link = &(*link)->nextSibling)
        if (*link == node) {
            *link = node->nextSibling;
            // The removed node must not keep pointing at its former siblings, or code following
            // nextSibling from it would still reach them.
            node->nextSibling = nullptr;
            return true;
        }
    return false;
}

// The node does not record which slot it hangs on, so each slot chain is tried until one gives it
// up. The firstChild chain comes last and is the only one for a parent without slot chains.
void Unlink(tagVmCompNode* parent, tagVmCompNode* node)
{
    if (parent->slotChildren != nullptr)
        for (long s = 0; s < parent->comp->slotCount; ++s)
            if (UnlinkFromChain(&parent->slotChildren[s], node))
                return;
    UnlinkFromChain(&parent->firstChild, node);
}

// Fills offset and orientation from the record and, where the carrier has the named slot, from
// that slot. It reads only the carrier's slots, so the component need not be placed in the world
// yet.
void PlaceAtSlot(tagVmMchStructures* vm, const tagVmComponents* carrier, tagVmComponents* comp,
                 const tagSpecCompInterfaces* rec)
{
    const tagSLm4x4s& f = vm->machineAxisMatrix;
    const tagSLm4x4s& r = vm->machineAxisInverse;
    // These point at the model's own matrices and are not copies: the component must not free
    // them, and it sees later changes to them.
    comp->attachMatrix = &vm->machineAxisMatrix;
    comp->attachInverse = &vm->machineAxisInverse;
    const txpos p = rec->position;
    if (carrier->slotCount > 0 && SlotValid(carrier, rec->slot)) {
        const tagVmSetSpecSlot* s = carrier->slots[rec->slot];
        // The slot point is taken through the inverse axis matrix before it is added to the
        // record's position, so that both terms of the sum are in the same axes.
        const txpos sr = slMultiM4x4(s->point, &r);
        tagSLm4x4s m;
        // Starting from the identity lets the slot's matrix alone turn the component when the
        // record brings no placement.
        slM4x4pReset(&m);
        if (rec->placement != nullptr)
            m = *rec->placement;
        // On the base slot the position is added as it stands and the slot's matrix is not
        // applied. With position (10, 0, 0) and a slot point that maps to (0, 0, 50), the offset
        // is (10, 0, 50).
        if (rec->slot == carrier->baseSlot) {
            comp->offset = {p.x + sr.x, p.y + sr.y, p.z + sr.z};
            if (rec->placement != nullptr)
                comp->orientation = slM4x4Concate(slM4x4Concate(r, m), f);
        } else {
            // Away from the base slot the slot's matrix turns both the position and the
            // orientation, so a record written for the base slot comes out turned with the
            // station.
            const txpos pt = slMultiM4x4(p, &s->matrix);
            comp->offset = {pt.x + sr.x, pt.y + sr.y, pt.z + sr.z};
            comp->orientation = slM4x4Concate(slM4x4Concate(slM4x4Concate(r, m), s->matrix), f);
        }
        return;
    }
    // Without a usable slot the position is the whole offset, and the orientation is left alone
    // unless a placement is given.
    comp->offset = p;
    if (rec->placement != nullptr)
        comp->orientation = slM4x4Concate(slM4x4Concate(r, *rec->placement), f);
}

// Meshes are copied, so the caller keeps its own facets. The rvl, stock and brep pointers are
// taken over as they are, so the component then refers to the very objects the record named.
long TakeShape(tagVmComponents* comp, const tagSpecCompInterfaces* rec)
{
    tagVmShape* shape = comp->shape;
    for (int i = 0; i < 2; ++i)
        if (rec->partFacets[i] != nullptr)
            shape->partMeshes[i] = slCopyFacets(rec->partFacets[i]);
    if (rec->facets != nullptr) {
        shape->mesh = slCopyFacets(rec->facets);
        if (shape->mesh == nullptr)
            return kVmlErrMemory;
        // This kind is provisional: a stock further down changes it to 2, and a nonzero kind in
        // the record has the last word.
        comp->shapeKind = 1;
        vmCompLocalBox(comp);
        slBuildAABBTreeModelFacets(shape->mesh);
    }
    if (rec->rvl != nullptr) {
        shape->rvl = rec->rvl;
        shape->solidOrigin = rec->rvlPosition;
        shape->rvlMesh = rec->rvlFacets;
    }
    if (rec->stock != nullptr) {
        shape->stock = rec->stock;
        comp->shapeKind = 2;
        vmCompLocalBox(comp);
    }
    if (rec->brep != nullptr)
        shape->brep = rec->brep;
    // A kind from 1 to 4 is used directly, and 0 keeps what the steps above set. Any other value
    // asks vmShapeKind, whose negative answer is passed on as the error: a record with kind 7 gets
    // whatever kind its shape yields.
    if (rec->shapeKind >= 1 && rec->shapeKind <= 4) {
        comp->shapeKind = rec->shapeKind;
    } else if (rec->shapeKind != 0) {
        const long kind = vmShapeKind(shape);
        if (kind < 0)
            return kind;
        comp->shapeKind = kind;
    }
    // The box is worked out once more because the kind may have changed since the earlier calls.
    return vmCompLocalBox(comp);
}

// Values below 100 mean that the component carries no special axis, which is a success. From 100
// on, the value less 100 is the index: 102 selects specialAxes[2].
long TakeSpecialAxis(tagVmMchStructures* vm, tagVmCompNode* node, const tagSpecCompInterfaces* rec)
{
    if (rec->specialAxis < 100)
        return kVmlOk;
    const long number = rec->specialAxis - 100;
    if (number >= kVmSpecialAxes)
        return kVmlErrArgument;
    tagVmAxis& axis = vm->specialAxes[number];
    // The reset comes before the settings, so that nothing from an earlier user of this axis
    // remains among them.
    vmResetAxis(&axis);
    axis.direction = rec->axisDirection;
    axis.frameAngles[0] = rec->axisAngles.x;
    axis.frameAngles[1] = rec->axisAngles.y;
    axis.frameAngles[2] = rec->axisAngles.z;
    axis.strokeMin = rec->strokeMin;
    axis.strokeMax = rec->strokeMax;
    axis.strokeLimitOn = rec->strokeCheck;
    const long added = vmAxisSetComp(&axis, node->id, rec->pivot);
    if (added != kVmlOk)
        return added;
    // The frame is built last, as direction, angles, pivot and member must be in place first.
    return AxisBuildFrame(vm, &axis);
}

// Creates a node, links it under the carrier, fills it from the record and places it. The caller
// must have checked the slot against the carrier's slot chains, and rebuilds the groups
// afterwards.
long vmAttachSpecComp(tagVmMchStructures* vm, tagVmCompNode* carrier, const tagSpecCompInterfaces* rec)
{
    tagVmCompNode* node = vmNewCompNode(vm);
    if (node == nullptr)
        return kVmlErrMemory;
    const long id = vmNewSpecCompId(vm);
    // The node is not linked yet, so freeing it is all the clean-up this failure needs.
    if (id < 0) {
        vmFreeCompNode(vm, node);
        return id;
    }
    node->id = id;
    tagVmCompNode** head = ChainHead(carrier, rec->slot);
    // New components go in front, so the one attached last comes first in its chain. Setting the
    // node's link before the head keeps the rest of the chain reachable.
    node->nextSibling = *head;
    *head = node;
    node->parent = carrier;
    node->parentId = carrier->id;
    tagVmComponents* comp = node->comp;
    comp->show = comp->showState = rec->show;
    comp->checkEnabled = rec->checkEnabled;
    comp->transparent = rec->transparent;
    // The record's special identifier is stored here; vmFindStock in the touch code recognises the
    // work by this field.
    comp->specialFlags = rec->specialId;
    PlaceAtSlot(vm, carrier->comp, comp, rec);
    vmCopyText(comp->name, rec->name, 64);
    std::memcpy(comp->colour, rec->colour, sizeof(comp->colour));
    std::memcpy(comp->colour2, rec->colour2, sizeof(comp->colour2));
    // From here each step runs only while the result is still kVmlOk, so the first error is the
    // one returned and later steps do not work on a half-filled component.
    long result = TakeShape(comp, rec);
    if (result == kVmlOk)
        result = TakeSpecialAxis(vm, node, rec);
    if (result == kVmlOk)
        result = PlaceComponent(vm, carrier->comp, comp);
    if (result != kVmlOk) {
        // A component that cannot be attached leaves nothing behind: not in the tree,
        // not on an axis, its identifier free.
        UnlinkFromChain(head, node);
        // TakeSpecialAxis may already have entered the identifier on an axis before a later step
        // failed, so it is removed from there before the node is freed.
        vmDropAxisMember(vm->specialAxes, kVmSpecialAxes, id);
        vmFreeCompNode(vm, node);
        return result;
    }
    // Only a component that was placed may widen the world box and have its identifier marked as
    // used, so both wait until the failure branch has been passed.
    vmExtendWorldBox(vm, comp);
    vmMarkId(vm, id, true);
    // The new component heads its chain: this places it and the components after it.
    return vmWalkCompTree(kWalkPlace, vm, node);
}

// Either output may be null and is then skipped. The point goes through the component's world
// matrix only when inWorld is set, and through the inverse axis matrix in both cases; the matrix
// is handed out as stored.
long SlotPoint(tagVmMchStructures* vm, tagVmCompNode* node, long slot, txpos* point, tagSLm4x4s* matrix,
               bool inWorld)
{
    const tagVmComponents* comp = node->comp;
    if (!SlotValid(comp, slot))
        return kVmlErrArgument;
    const tagVmSetSpecSlot* s = comp->slots[slot];
    if (point != nullptr) {
        txpos p = s->point;
        if (inWorld)
            p = slMultiM4x4(p, &comp->worldMatrix);
        *point = slMultiM4x4(p, &vm->machineAxisInverse);
    }
    if (matrix != nullptr)
        *matrix = s->matrix;
    return kVmlOk;
}

// The carrier is named by kind and number; an invalid number and a missing carrier both give
// kVmlErrNoParent.
long TypedSlotPoint(long handle, long kind, long number, long slot, txpos* point, tagSLm4x4s* matrix, bool inWorld)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    tagVmCompNode* node = vmTypedCarrier(vm, kind, number);
    return node == nullptr ? kVmlErrNoParent : SlotPoint(vm, node, slot, point, matrix, inWorld);
}

// The same query by component identifier, where a component that is not found gives kVmlErrNoComp.
long CompSlotPoint(long handle, long id, long slot, txpos* point, tagSLm4x4s* matrix, bool inWorld)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    tagVmCompNode* node = vmFindComp(vm->compList, id);
    return node == nullptr ? kVmlErrNoComp : SlotPoint(vm, node, slot, point, matrix, inWorld);
}

// Also usable on an array that is only partly filled, since its unfilled entries are null and free
// ignores null. The count is cleared last because the loop needs it; afterwards SlotValid rejects
// every index.
void FreeSlots(tagVmComponents* comp)
{
    if (comp->slots != nullptr)
        for (long s = 0; s < comp->slotCount; ++s)
            std::free(comp->slots[s]);
    std::free(comp->slots);
    comp->slots = nullptr;
    comp->slotCount = 0;
}

// The head of an empty slot chain is null, and the tree walk is not started for it.
void WalkChain(tagVmMchStructures* vm, long mode, tagVmCompNode* head)
{
    if (head != nullptr)
        vmWalkCompTree(mode, vm, head);
}

} // namespace

// Derives point, angles and matrix of a slot from the base slot, turned about the station pivot by
// the slot's difference. Whatever the slot held in those fields is overwritten, so repeating the
// call starts from the base again and does not add turns up.
void vmTurnSlotFromBase(tagVmComponents* comp, tagVmSetSpecSlot* slot)
{
    const tagVmSetSpecSlot* base =
        comp->baseSlot >= 0 && comp->baseSlot < comp->slotCount ? comp->slots[comp->baseSlot] : nullptr;
    // The base slot is the reference and keeps its own values. Without a base there is nothing to
    // turn from, and the slot stays as it is.
    if (base == nullptr || base == slot)
        return;
    tagSLm4x4s turn;
    txpos point = base->point;
    vmlCalcRotSetSpec(&comp->stationPivot, &comp->stationAngles, &point, comp->stationDirection, slot->difference,
                      &slot->point, &turn);
    slot->angles = base->angles;
    // The base matrix comes first and the turn second; the order matters because matrix products
    // do not commute.
    slot->matrix = slM4x4Concate(base->matrix, turn);
}

VML_API long vmlGetVmSetSpecCompID(long handle, long kind, long number)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    // The number is checked here as well as in vmTypedCarrier, so that an impossible number gives
    // an error while a valid one without a carrier gives 0.
    if (vm == nullptr || !KindNumberValid(kind, number))
        return kVmlErrArgument;
    tagVmCompNode* node = vmTypedCarrier(vm, kind, number);
    return node == nullptr ? 0 : node->id;
}

VML_API long vmlAttachSpecComponet(long handle, tagSpecCompInterfaces* record)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (record == nullptr)
        return kVmlErrArgument;
    tagVmCompNode* carrier = vmTypedCarrier(vm, record->carrierKind, record->carrierNumber);
    if (carrier == nullptr)
        return kVmlErrNoParent;
    // A typed carrier must offer the slot itself and the chain to hang the child on; either one
    // missing refuses the record.
    if (!SlotValid(carrier->comp, record->slot) || carrier->slotChildren == nullptr)
        return kVmlErrArgument;
    const long result = vmAttachSpecComp(vm, carrier, record);
    // The groups are rebuilt even when attaching failed, and the result of the attachment is what
    // the caller gets.
    vmRebuildGroups(vm);
    return result;
}

VML_API long vmlAttachChildSpecComponet(long handle, long carrierSpecialId, tagSpecCompInterfaces* record)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (record == nullptr)
        return kVmlErrArgument;
    tagVmCompNode* carrier = vmFindSpecComp(vm->compList, carrierSpecialId);
    if (carrier == nullptr)
        return kVmlErrNoParent;
    // Only the range is checked, which is what ChainHead needs for its index. An empty slot inside
    // the range is accepted, and PlaceAtSlot then uses the record's position alone. A carrier
    // without slot chains takes any slot value.
    if (carrier->slotChildren != nullptr && (record->slot < 0 || record->slot >= carrier->comp->slotCount))
        return kVmlErrArgument;
    const long result = vmAttachSpecComp(vm, carrier, record);
    vmRebuildGroups(vm);
    return result;
}

VML_API long vmlDettachSpecComponet(long handle, long specialId)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (specialId == 0)
        return kVmlErrArgument;
    tagVmCompNode* node = vmFindSpecComp(vm->compList, specialId);
    if (node == nullptr)
        return kVmlErrNoComp;
    tagVmCompNode* parent = vmFindComp(vm->compList, node->parentId);
    if (parent == nullptr)
        return kVmlErrNoParent;
    // Unlinking has to come before the removal, or the parent's chain would still lead to the
    // removed node.
    Unlink(parent, node);
    vmRemoveSubtree(vm, node);
    // Groups hold pointers to nodes, so they are rebuilt after nodes have gone.
    vmRebuildGroups(vm);
    return kVmlOk;
}

VML_API long vmlDettachAllSpecComponet(long handle, long kind, long number)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    tagVmCompNode* carrier = vmTypedCarrier(vm, kind, number);
    if (carrier == nullptr)
        return kVmlErrNoParent;
    // Only the slot chains are emptied; components on the carrier's firstChild chain stay. Each
    // head is cleared right after its removal so that it does not point at removed nodes. A
    // carrier with nothing attached is a success.
    if (carrier->slotChildren != nullptr)
        for (long s = 0; s < carrier->comp->slotCount; ++s)
            if (carrier->slotChildren[s] != nullptr) {
                vmRemoveSubtree(vm, carrier->slotChildren[s]);
                carrier->slotChildren[s] = nullptr;
            }
    vmRebuildGroups(vm);
    return kVmlOk;
}

VML_API long vmlGetSpecCompID(long handle, long specialId)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    tagVmCompNode* node = vmFindSpecComp(vm->compList, specialId);
    return node == nullptr ? kVmlErrNoComp : node->id;
}

// Returns the slot count when the component's type word shares a bit with the mask. A result of 0
// can therefore mean identifier 0, a type that does not match, or a component without slots.
VML_API long vmlGetCompSetSpec(long handle, long id, long mask)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (id < 0 || id > 99)
        return kVmlErrArgument;
    if (id == 0)
        return 0;
    tagVmCompNode* node = vmFindComp(vm->compList, id);
    if (node == nullptr)
        return kVmlErrNoComp;
    return (node->comp->typeWord & mask) != 0 ? node->comp->slotCount : 0;
}

VML_API long vmlGetSetSpecType(long handle, long kind, long number, long* typeWord)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    // A bad handle and a missing carrier are not told apart: both end in kVmlErrNoParent.
    tagVmCompNode* node = vm != nullptr ? vmTypedCarrier(vm, kind, number) : nullptr;
    if (node == nullptr)
        return kVmlErrNoParent;
    if (typeWord != nullptr)
        *typeWord = node->comp->typeWord;
    return kVmlOk;
}

VML_API long vmlGetCompSetSpecType(long handle, long id, long* typeWord)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    tagVmCompNode* node = vmFindComp(vm->compList, id);
    if (node == nullptr)
        return kVmlErrNoComp;
    if (typeWord != nullptr)
        *typeWord = node->comp->typeWord;
    return kVmlOk;
}

// Reads the difference from the base slot that vmTurnSlotFromBase turns the slot by.
VML_API long vmlGetSetSpecDiff(long handle, long kind, long number, long slot, double* difference)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    tagVmCompNode* node = vmTypedCarrier(vm, kind, number);
    if (node == nullptr)
        return kVmlErrNoParent;
    if (difference == nullptr || !SlotValid(node->comp, slot))
        return kVmlErrArgument;
    *difference = node->comp->slots[slot]->difference;
    return kVmlOk;
}

// The point is relative to the component, not moved by its world matrix.
VML_API long vmlGetCompSetSpecPoint(long handle, long id, long slot, txpos* point, tagSLm4x4s* matrix)
{
    return CompSlotPoint(handle, id, slot, point, matrix, false);
}

VML_API long vmlGetSetSpecPoint(long handle, long kind, long number, long slot, txpos* point, tagSLm4x4s* matrix)
{
    return TypedSlotPoint(handle, kind, number, slot, point, matrix, false);
}

// Unlike vmlGetCompSetSpecPoint, this takes the point through the component's current world
// matrix, so the answer changes when the component moves.
VML_API long vmlGetCompSetSpecPointMchPos(long handle, long id, long slot, txpos* point, tagSLm4x4s* matrix)
{
    return CompSlotPoint(handle, id, slot, point, matrix, true);
}

VML_API long vmlGetSetSpecPointMchPos(long handle, long kind, long number, long slot, txpos* point,
                                      tagSLm4x4s* matrix)
{
    return TypedSlotPoint(handle, kind, number, slot, point, matrix, true);
}

VML_API tagfacets* vmlGetVmSetSpecCompFacets(long handle, long kind, long number)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    // Narrower than KindNumberValid: works above 3 and all subs give null here, although their
    // carriers can be looked up elsewhere.
    if (vm == nullptr || (kind == kVmTypeWork && number > 3) || kind == kVmTypeSub)
        return nullptr;
    tagVmCompNode* node = vmTypedCarrier(vm, kind, number);
    if (node == nullptr || node->comp->shape == nullptr || node->comp->shape->mesh == nullptr)
        return nullptr;
    // The result is a copy that the model does not keep track of, so the caller has to release it.
    return slCopyFacets(node->comp->shape->mesh);
}

// Success returns the group's type word, not kVmlOk. A group without a typed node returns 0 and
// leaves the output untouched.
VML_API long vmlGetSetSpecInfoGroup(long handle, long group, tagSetSpecInterfaces* out)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (out == nullptr || group < 0 || group >= vm->groupCount)
        return kVmlErrArgument;
    const tagVmCompNode* node = vm->groups[group].typedNode;
    if (node == nullptr)
        return 0;
    const tagVmComponents* comp = node->comp;
    out->compId = node->id;
    out->typeWord = vm->groups[group].typeWord;
    out->slotCount = comp->slotCount;
    out->baseSlot = comp->baseSlot;
    out->stationDirection = comp->stationDirection;
    out->stationAngles = comp->stationAngles;
    out->stationPivot = comp->stationPivot;
    // Every presence flag is written, up to kVmMaxSetUpSlots, but an absent slot's data is not:
    // the caller may read slots[s] only where slotPresent[s] is 1.
    for (long s = 0; s < kVmMaxSetUpSlots; ++s) {
        const bool present = s < comp->slotCount && comp->slots[s] != nullptr;
        out->slotPresent[s] = present ? 1 : 0;
        if (present)
            out->slots[s] = *comp->slots[s];
    }
    return vm->groups[group].typeWord;
}

// Gives a component its set-up slots. One that already has slots is refused, so
// vmlClearSetSpecInfo has to run before a new description can be set.
VML_API long vmlSetSetSpecInfo(long handle, tagSetSpecInterfaces* record)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (record == nullptr)
        return kVmlErrArgument;
    tagVmCompNode* node = vmFindComp(vm->compList, record->compId);
    if (node == nullptr)
        return kVmlErrNoComp;
    tagVmComponents* comp = node->comp;
    // The record must describe slots the carrier can hold, its base slot among them.
    if (comp->slotCount > 0 || record->slotCount < 1 || record->slotCount > kVmMaxSetUpSlots ||
        record->baseSlot < 0 || record->baseSlot >= record->slotCount)
        return kVmlErrArgument;
    // The zeroed array makes slots that are skipped below null, which SlotValid and FreeSlots both
    // rely on.
    comp->slots =
        static_cast<tagVmSetSpecSlot**>(std::calloc(static_cast<size_t>(record->slotCount), sizeof(tagVmSetSpecSlot*)));
    if (comp->slots == nullptr)
        return kVmlErrMemory;
    comp->slotCount = record->slotCount;
    comp->typeWord = record->typeWord;
    comp->baseSlot = record->baseSlot;
    comp->stationDirection = record->stationDirection;
    comp->stationAngles = record->stationAngles;
    comp->stationPivot = record->stationPivot;
    for (long s = 0; s < comp->slotCount; ++s) {
        // The base slot is created even when the record does not mark it present, because the
        // other slots are derived from it.
        if (s != comp->baseSlot && record->slotPresent[s] != 1)
            continue;
        comp->slots[s] = static_cast<tagVmSetSpecSlot*>(std::malloc(sizeof(tagVmSetSpecSlot)));
        if (comp->slots[s] == nullptr) {
            FreeSlots(comp);
            return kVmlErrMemory;
        }
        *comp->slots[s] = record->slots[s];
    }
    // A second loop is needed because the base may come after the slots that depend on it: with
    // base slot 2, slots 0 and 1 can be turned only once slot 2 has been copied.
    for (long s = 0; s < comp->slotCount; ++s)
        if (comp->slots[s] != nullptr)
            vmTurnSlotFromBase(comp, comp->slots[s]);
    // Station axes start at index 2: a low word of 1 selects specialAxes[3]. A number beyond the
    // array gives the station no axis and is not an error.
    const long number = (comp->typeWord & 0xFFFF) + 2;
    if ((comp->typeWord & kVmTypeStationBits) != 0 && number < kVmSpecialAxes) {
        tagVmAxis& axis = vm->specialAxes[number];
        vmResetAxis(&axis);
        axis.direction = comp->stationDirection;
        axis.frameAngles[0] = comp->stationAngles.x;
        axis.frameAngles[1] = comp->stationAngles.y;
        axis.frameAngles[2] = comp->stationAngles.z;
        vmAxisSetComp(&axis, node->id, comp->stationPivot);
        AxisBuildFrame(vm, &axis);
    }
    // The child chains are indexed by slot, so they are allocated once slotCount has its final
    // value.
    const long allocated = vmAllocSlotChildren(node);
    vm->modified = 1;
    return allocated;
}

VML_API long vmlClearSetSpecInfo(long handle, long group)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (vm->groups == nullptr || group < 0 || group >= vm->groupCount)
        return kVmlErrArgument;
    tagVmCompNode* node = vm->groups[group].typedNode;
    if (node == nullptr)
        return kVmlOk;
    tagVmComponents* comp = node->comp;
    // The axis index comes from the type word, so it must be worked out and the axis reset before
    // the type word is cleared below.
    const long number = (comp->typeWord & 0xFFFF) + 2;
    if ((comp->typeWord & kVmTypeStationBits) != 0 && number < kVmSpecialAxes)
        vmResetAxis(&vm->specialAxes[number]);
    FreeSlots(comp);
    comp->typeWord = comp->baseSlot = comp->stationDirection = 0;
    comp->stationAngles = comp->stationPivot = {0, 0, 0};
    // Called after the slots are gone, so that the child chains follow the new count of zero.
    vmAllocSlotChildren(node);
    vm->modified = 1;
    return kVmlOk;
}

// A slot of -1 leaves no slot active. The request is checked before anything changes, so a refused
// slot keeps the former one active.
VML_API long vmlSetActiveSetSpec(long handle, long kind, long number, long slot)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    tagVmCompNode* node = vmTypedCarrier(vm, kind, number);
    if (node == nullptr)
        return kVmlErrNoParent;
    tagVmComponents* comp = node->comp;
    if (slot != -1 && !SlotValid(comp, slot))
        return kVmlErrArgument;
    // The old slot is switched off before the new one is switched on, so choosing the active slot
    // again leaves it on. Its range is tested because the slots may have been replaced since it
    // was stored.
    if (node->slotChildren != nullptr && comp->activeSlot >= 0 && comp->activeSlot < comp->slotCount)
        WalkChain(vm, kWalkActiveOff, node->slotChildren[comp->activeSlot]);
    comp->activeSlot = slot;
    if (node->slotChildren != nullptr && slot >= 0)
        WalkChain(vm, kWalkActiveOn, node->slotChildren[slot]);
    return kVmlOk;
}

namespace {

// The node of a special component of a model; null with the status when there is none.
tagVmCompNode* SpecCompOf(long handle, long specialId, long* status)
{
    tagVmMchStructures* vm = vmInstance(handle, status);
    if (vm == nullptr)
        return nullptr;
    tagVmCompNode* node = specialId != 0 ? vmFindSpecComp(vm->compList, specialId) : nullptr;
    // Identifier 0 is a bad argument, while another identifier that is not found means there is no
    // such component. For a bad handle the status from vmInstance stands.
    if (node == nullptr)
        *status = specialId == 0 ? kVmlErrArgument : kVmlErrNoComp;
    return node;
}

} // namespace

// Slot 0 sets colour and slot 1 sets colour2. The array passed in must hold as many floats as the
// component's colour field, since that many bytes are copied.
VML_API long vmlSetSpecCompColor(long handle, long specialId, long slot, const float* rgba)
{
    if (rgba == nullptr || slot < 0 || slot > 1)
        return kVmlErrArgument;
    long status = 0;
    tagVmCompNode* node = SpecCompOf(handle, specialId, &status);
    if (node == nullptr)
        return status;
    std::memcpy(slot == 0 ? node->comp->colour : node->comp->colour2, rgba, sizeof(node->comp->colour));
    return kVmlOk;
}

VML_API long vmlSetSpecCompPropUC(long handle, long specialId, long property, unsigned char value)
{
    long status = 0;
    tagVmCompNode* node = SpecCompOf(handle, specialId, &status);
    if (node == nullptr)
        return status;
    tagVmComponents* comp = node->comp;
    switch (property) {
    case kVmPropTransparent: comp->transparent = value; return kVmlOk;
    // Both fields are set together, as on attaching, so that they agree after the call.
    case kVmPropShow: comp->show = comp->showState = value; return kVmlOk;
    default: return kVmlErrArgument;
    }
}
