// Single properties of components and axes for the engine and the machine editor. The
// editor hands values over as text with a property code; numbers are read in the C
// locale, and a flag is off exactly when its text starts with "0".
#include <algorithm>
#include <cstdlib>

#include "sl_facets.h"
#include "vm_internal.h"

namespace {

// Components numbered above this are left out of the modified flag, and Renumber does not hand out
// such numbers.
constexpr long kMaxOrdinaryId = 99;

// The instance and the component; status receives why either is missing.
tagVmCompNode* FindNode(long handle, long id, tagVmMchStructures** vm, long* status)
{
    *vm = vmInstance(handle, status);
    if (*vm == nullptr)
        return nullptr;
    // By now the caller's vm is set, even if the component turns out to be missing. vmlGetCompName
    // relies on that to tell a missing instance from a missing component.
    tagVmCompNode* node = vmFindComp((*vm)->compList, id);
    if (node == nullptr)
        *status = kVmlErrNoComp;
    else if (node->comp == nullptr)
        *status = kVmlErrNoRecord;
    // A node without a record counts as not found, so callers may use node->comp without a test of
    // their own.
    return node != nullptr && node->comp != nullptr ? node : nullptr;
}

// Drops the status: a bad handle, an unknown component and a component without a shape all give
// null. The pointer leads into the component's own data and is not a copy.
tagVmShape* ShapeOf(long handle, long id)
{
    tagVmMchStructures* vm = nullptr;
    long status = 0;
    tagVmCompNode* node = FindNode(handle, id, &vm, &status);
    return node != nullptr ? node->comp->shape : nullptr;
}

// Editing a component numbered 100 or more leaves the machine unmodified.
void MarkModified(tagVmMchStructures* vm, long id)
{
    if (id <= kMaxOrdinaryId)
        vm->modified = 1;
}

short Flag(const wchar_t* text)
{
    // Only the first character counts: "0.5" and "01" switch off, while "no" and an empty text
    // switch on.
    return text[0] == L'0' ? 0 : 1;
}

// A new identifier must be a free ordinary one; parent links and axis members follow it.
long Renumber(tagVmMchStructures* vm, tagVmCompNode* node, long newId)
{
    // Tested first, so keeping the same number succeeds even for component 0, which the next test
    // refuses to renumber.
    if (newId == node->id)
        return kVmlOk;
    if (node->id == 0 || newId < 1 || newId > kMaxOrdinaryId || vmIdInUse(vm, newId))
        return kVmlErrArgument;
    vmMarkId(vm, node->id, false);
    vmMarkId(vm, newId, true);
    // The references are renamed while the node still holds its old number; setting node->id
    // earlier would make old and new equal here and leave links to the old number behind. The
    // groups are rebuilt last, once the numbers agree again.
    vmRenameReferences(vm, node->id, newId);
    node->id = newId;
    return vmRebuildGroups(vm);
}

// Red sits in the lowest byte. 0xFF8000 gives red 0, green 128 / 255 (about 0.5) and blue 1. The
// fourth colour element is left as it was.
void SetColourBgr(tagVmComponents* comp, long bgr)
{
    for (int i = 0; i < 3; ++i)
        comp->colour[i] = static_cast<float>((bgr >> (8 * i)) & 255) / 255.0f;
}

// One changed offset moves the whole subtree below it, so the tree is placed again from the
// parents down before the world box is measured.
long Replace(tagVmMchStructures* vm)
{
    vmWalkCompTree(kWalkPlaceFromParent, vm, nullptr);
    return vmRecomputeWorldBox(vm);
}

// The machine axis of the number, or null (status -200).
tagVmAxis* MainAxis(long handle, long axis, tagVmMchStructures** vm, long* status)
{
    *vm = vmInstance(handle, status);
    if (*vm == nullptr)
        return nullptr;
    if (axis < 0 || axis >= kVmMainAxes) {
        *status = kVmlErrArgument;
        return nullptr;
    }
    // Points into the instance's own array, so what the setters write through it takes effect at
    // once.
    return &(*vm)->axes[axis];
}

tagVmAxis* AnyAxis(long handle, bool special, long number, long* status)
{
    tagVmMchStructures* vm = vmInstance(handle, status);
    if (vm == nullptr)
        return nullptr;
    // The limit has to follow the same flag as the array chosen below; the two kinds of axis have
    // separate counts.
    if (number < 0 || number >= (special ? kVmSpecialAxes : kVmMainAxes)) {
        *status = kVmlErrArgument;
        return nullptr;
    }
    return special ? &vm->specialAxes[number] : &vm->axes[number];
}

long AxisValue(long handle, bool special, long number, double* value)
{
    long status = 0;
    const tagVmAxis* axis = AnyAxis(handle, special, number, &status);
    if (axis == nullptr)
        return status;
    if (value == nullptr)
        return kVmlErrArgument;
    // Direction 0 marks an axis that is not in use. The caller's value is then left untouched,
    // which shows through in the getters for all axes.
    if (axis->direction == 0)
        return kVmlErrNoAxis;
    *value = axis->value;
    return kVmlOk;
}

// Unlike AxisValue, this succeeds for an unused axis and reports direction 0.
long AxisDirection(long handle, bool special, long number, long* direction)
{
    long status = 0;
    const tagVmAxis* axis = AnyAxis(handle, special, number, &status);
    if (axis == nullptr)
        return status;
    if (direction == nullptr)
        return kVmlErrArgument;
    *direction = axis->direction;
    return kVmlOk;
}

// The getter for every axis in order; elements it does not write keep their value.
template <typename T>
long AllAxes(long handle, bool special, T* out, long (*get)(long, bool, long, T*))
{
    if (out == nullptr)
        return kVmlErrArgument;
    // The single results are not passed on, so the call reports success even when an axis is
    // unused or the handle has no instance. The caller's array must have room for the full count
    // of the chosen kind.
    for (long a = 0; a < (special ? kVmSpecialAxes : kVmMainAxes); ++a)
        get(handle, special, a, &out[a]);
    return kVmlOk;
}

} // namespace

// --- component getters --------------------------------------------------------------------

VML_API tagfacets* vmlGetVmCompFacets(long handle, long id)
{
    tagVmMchStructures* vm = nullptr;
    long status = 0;
    tagVmCompNode* node = FindNode(handle, id, &vm, &status);
    if (node == nullptr || node->comp->shape == nullptr || node->comp->shape->mesh == nullptr)
        return nullptr;
    tagfacets* copy = slCopyFacets(node->comp->shape->mesh);
    // The orientation is applied to the copy, so the stored mesh stays in component coordinates.
    // The copy belongs to the caller; nothing here keeps hold of it.
    if (copy != nullptr)
        slMultiM4x4Facets(copy, &node->comp->orientation);
    return copy;
}

// Hands out the component's own mesh, without the orientation that vmlGetVmCompFacets applies.
// BuildShape puts a new mesh in its place, so the pointer should not be kept across a shape
// change.
VML_API tagfacets* vmlGetVmCompFacetsPtr(long handle, long id)
{
    tagVmShape* shape = ShapeOf(handle, id);
    return shape != nullptr ? shape->mesh : nullptr;
}

VML_API tagRvls* vmlGetVmCompRvlPtr(long handle, long id)
{
    tagVmShape* shape = ShapeOf(handle, id);
    return shape != nullptr ? shape->rvl : nullptr;
}

VML_API tagBreps* vmlGetVmCompBrepPtr(long handle, long id)
{
    tagVmShape* shape = ShapeOf(handle, id);
    return shape != nullptr ? shape->brep : nullptr;
}

VML_API long vmlGetCompName(long handle, long id, wchar_t* name)
{
    if (id < 0 || name == nullptr || handle < 0 || handle >= kVmSlots)
        return kVmlErrArgument;
    tagVmMchStructures* vm = nullptr;
    long status = 0;
    tagVmCompNode* node = FindNode(handle, id, &vm, &status);
    // A slot number in range but without an instance counts as success and leaves the caller's
    // text alone.
    if (vm == nullptr)
        return kVmlOk;
    if (node == nullptr) {
        // The text is emptied before the error is returned, so a caller that ignores the status
        // shows no stale name. A component without a record ends up here as well.
        name[0] = L'\0';
        return kVmlErrNoComp;
    }
    // The caller's buffer must have room for 64 characters.
    vmCopyText(name, node->comp->name, 64);
    return kVmlOk;
}

VML_API long vmlGetCompPropN(long handle, long id, long* value, long code)
{
    if (value == nullptr)
        return kVmlErrArgument;
    tagVmMchStructures* vm = nullptr;
    long status = 0;
    tagVmCompNode* node = FindNode(handle, id, &vm, &status);
    if (node == nullptr)
        return status;
    // Component 0 must exist, but its properties are not reported: the call succeeds and the value
    // stays as it was.
    if (id == 0)
        return kVmlOk;
    switch (code) {
    case 2: *value = node->parentId; return kVmlOk;
    case 18: *value = node->comp->specialFlags; return kVmlOk;
    case 19: *value = node->comp->activeSlot; return kVmlOk;
    case 20: *value = node->comp->activeSetup; return kVmlOk;
    default: return kVmlErrArgument;
    }
}

VML_API long vmlGetCompColor(long handle, long id, float* rgba)
{
    if (id < 0 || rgba == nullptr)
        return kVmlErrArgument;
    tagVmMchStructures* vm = nullptr;
    long status = 0;
    tagVmCompNode* node = FindNode(handle, id, &vm, &status);
    if (node == nullptr)
        return status;
    // Needs room for four floats; the fourth is the one SetColourBgr does not touch.
    for (int i = 0; i < 4; ++i)
        rgba[i] = node->comp->colour[i];
    return kVmlOk;
}

// --- component setters --------------------------------------------------------------------

VML_API long vmlSetCompProperty(long handle, long id, const wchar_t* value, long code)
{
    if (value == nullptr)
        return kVmlErrArgument;
    tagVmMchStructures* vm = nullptr;
    long status = 0;
    tagVmCompNode* node = FindNode(handle, id, &vm, &status);
    if (node == nullptr)
        return status;
    tagVmComponents* comp = node->comp;
    long result = kVmlOk;
    switch (code) {
    case 1: result = Renumber(vm, node, vmReadWhole(value)); break;
    case 2: result = vmlMoveComponent(handle, id, vmReadWhole(value)); break;
    case 4: vmCopyText(comp->name, value, 64); break;
    case 5: SetColourBgr(comp, vmReadWhole(value)); break;
    // Offsets are relative to the parent, so a change of one coordinate goes through Replace to
    // reach the children too.
    case 6: comp->offset.x = vmReadReal(value); result = Replace(vm); break;
    case 7: comp->offset.y = vmReadReal(value); result = Replace(vm); break;
    case 8: comp->offset.z = vmReadReal(value); result = Replace(vm); break;
    case 9:
    case 10:
    case 11:
        // Codes 9, 10 and 11 map to X, Y and Z as indices 0, 1 and 2. The matrix has to be built
        // before the shape update, because the new mesh is turned by it.
        comp->anchorAngles[code - 9] = vmReadReal(value);
        vmBuildAnchorOrientation(comp);
        result = vmlUpdateCompShape(handle, node->id);
        break;
    case 21: comp->transparent = Flag(value); break;
    case 22: comp->checkEnabled = Flag(value); break;
    case 23: comp->show = Flag(value); break;
    // Leaves at once, so an unknown code does not mark the machine as modified.
    default: return kVmlErrArgument;
    }
    // Uses the node's number rather than the argument, since code 1 may just have changed it:
    // going from 150 to 20 marks the machine, which the old number would not.
    if (result == kVmlOk)
        MarkModified(vm, node->id);
    return result;
}

VML_API long vmlSetCompPropN(long handle, long id, long value, long code)
{
    // Narrower than vmlSetCompProperty, which also accepts components above 99.
    if (id < 0 || id > kMaxOrdinaryId)
        return kVmlErrArgument;
    tagVmMchStructures* vm = nullptr;
    long status = 0;
    tagVmCompNode* node = FindNode(handle, id, &vm, &status);
    if (node == nullptr)
        return status;
    long result = kVmlOk;
    switch (code) {
    case 1: result = Renumber(vm, node, value); break;
    case 2: result = vmlMoveComponent(handle, id, value); break;
    // Stores the code alone. The mesh and sizes stay those of the former shape until the shape is
    // built again, for example through vmlUpdateCompShape.
    case 3: node->comp->shapeCode = value; break;
    default: return kVmlErrArgument;
    }
    if (result == kVmlOk)
        MarkModified(vm, id);
    return result;
}

VML_API long vmlSetCompPropD(long, long, double, long)
{
    return kVmlOk;
}

VML_API long vmlSetCompPropF(long, long, float, long)
{
    return kVmlOk;
}

VML_API long vmlSetCompPropStr(long, long, const wchar_t* text, long)
{
    return text == nullptr ? kVmlErrArgument : kVmlOk;
}

// --- axis getters -------------------------------------------------------------------------

VML_API long vmlGetAxisCount(long handle)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    // Unused axes leave gaps, so the count is not the highest axis number in use. With axes 0, 1
    // and 4 in use it is 3. Errors come back through the same return value.
    long count = 0;
    for (const tagVmAxis& axis : vm->axes)
        count += axis.direction >= 1 && axis.direction <= 12 ? 1 : 0;
    return count;
}

VML_API long vmlGetAxisProperty(long handle, long axisNumber, tagVmAxisElms* out)
{
    tagVmMchStructures* vm = nullptr;
    long status = 0;
    tagVmAxis* axis = MainAxis(handle, axisNumber, &vm, &status);
    if (axis == nullptr)
        return status;
    if (out == nullptr)
        return kVmlErrArgument;
    *out = {axis->direction, {axis->frameAngles[0], axis->frameAngles[1], axis->frameAngles[2]},
            axis->strokeMin, axis->strokeMax, axis->strokeLimitOn, axis->name};
    return kVmlOk;
}

// Lets a caller list the members by raising index from 0 until the result is no longer 1: 1 means
// an entry was delivered, 0 that the list has ended, and other values are errors from the axis
// lookup.
VML_API long vmlGetAxisComponet(long handle, long axisNumber, long index, long* id, txpos* pivot)
{
    tagVmMchStructures* vm = nullptr;
    long status = 0;
    tagVmAxis* axis = MainAxis(handle, axisNumber, &vm, &status);
    if (axis == nullptr)
        return status;
    const tagVmAxisComp* entry = axis->members;
    for (long i = 0; entry != nullptr && i < index; ++i)
        entry = entry->next;
    // The sign test is needed because a negative index skips the loop above and would otherwise
    // deliver the first entry.
    if (entry == nullptr || index < 0)
        return 0;
    if (id != nullptr)
        *id = entry->id;
    if (pivot != nullptr)
        *pivot = entry->pivot;
    return 1;
}

VML_API long vmlGetAxisValue(long handle, long axisNumber, double* value)
{
    return AxisValue(handle, false, axisNumber, value);
}

VML_API long vmlGetSpecAxisValue(long handle, long axisNumber, double* value)
{
    return AxisValue(handle, true, axisNumber, value);
}

// Elements of unused axes are not written, so the caller should fill the array beforehand to
// recognise them.
VML_API long vmlGetAllAxisValue(long handle, double* values)
{
    return AllAxes(handle, false, values, AxisValue);
}

VML_API long vmlGetAllSpecAxisValue(long handle, double* values)
{
    return AllAxes(handle, true, values, AxisValue);
}

VML_API long vmlGetAxisDir(long handle, long axisNumber, long* direction)
{
    return AxisDirection(handle, false, axisNumber, direction);
}

VML_API long vmlGetSpecAxisDir(long handle, long axisNumber, long* direction)
{
    return AxisDirection(handle, true, axisNumber, direction);
}

VML_API long vmlGetAllAxisDir(long handle, long* directions)
{
    // Cleared in advance so that a handle without an instance reads as no axes at all. The null
    // test is needed here because the fill runs before AllAxes makes its own.
    if (directions != nullptr)
        std::fill(directions, directions + kVmMainAxes, 0L);
    return AllAxes(handle, false, directions, AxisDirection);
}

VML_API long vmlGetAllSpecAxisDir(long handle, long* directions)
{
    if (directions != nullptr)
        std::fill(directions, directions + kVmSpecialAxes, 0L);
    return AllAxes(handle, true, directions, AxisDirection);
}

VML_API long vmlGetAxisMoveType(long handle, long axisNumber, long* type)
{
    // The type is 1 for the rotary directions 7 to 12, 0 for the linear ones 1 to 6 and -1 for an
    // unused axis, which still counts as success.
    long direction = 0;
    const long status = vmlGetAxisDir(handle, axisNumber, &direction);
    if (status != kVmlOk)
        return status;
    if (type == nullptr)
        return kVmlErrArgument;
    *type = direction >= 7 && direction <= 12 ? 1 : (direction >= 1 && direction <= 6 ? 0 : -1);
    return kVmlOk;
}

// --- axis setters -------------------------------------------------------------------------

VML_API long vmlSetAxisProperty(long handle, long axisNumber, const wchar_t* value, long code)
{
    tagVmMchStructures* vm = nullptr;
    long status = 0;
    tagVmAxis* axis = MainAxis(handle, axisNumber, &vm, &status);
    if (axis == nullptr)
        return status;
    if (code < 300 || code > 307)
        return kVmlErrArgument;
    // A null text is accepted for the name alone, where it clears the name.
    if (value == nullptr && code != 307)
        return kVmlErrArgument;
    vm->modified = 1;
    switch (code) {
    case 300: {
        // A number outside 0 to 12 is ignored: the old direction stays and the call still
        // succeeds.
        const long direction = vmReadWhole(value);
        if (direction >= 0 && direction <= 12)
            axis->direction = direction;
        return kVmlOk;
    }
    case 301: axis->strokeLimitOn = Flag(value); return kVmlOk;
    case 302: axis->strokeMax = vmReadReal(value); return kVmlOk;
    case 303: axis->strokeMin = vmReadReal(value); return kVmlOk;
    case 307: vmCopyText(axis->name, value != nullptr ? value : L"", 64); return kVmlOk;
    default:
        // Only codes 304 to 306 get this far, thanks to the range test above, so the index runs
        // from 0 to 2. The frame is derived from these angles and has to be rebuilt after each
        // change.
        axis->frameAngles[code - 304] = vmReadReal(value);
        return AxisBuildFrame(vm, axis);
    }
}

VML_API long vmlSetAxisComponet(long handle, long axisNumber, long id, txpos* pivot)
{
    tagVmMchStructures* vm = nullptr;
    long status = 0;
    tagVmAxis* axis = MainAxis(handle, axisNumber, &vm, &status);
    if (axis == nullptr)
        return status;
    // Without a pivot an existing entry keeps its own.
    txpos kept = {0, 0, 0};
    // A component that is not yet a member finds no entry here and starts with a pivot of (0, 0,
    // 0).
    for (const tagVmAxisComp* m = axis->members; m != nullptr; m = m->next)
        if (m->id == id) {
            kept = m->pivot;
            break;
        }
    const long added = vmAxisSetComp(axis, id, pivot != nullptr ? *pivot : kept);
    if (added != kVmlOk)
        return added;
    vm->modified = 1;
    // Runs after the member list has changed, so that the frame is built with the new entry.
    return AxisBuildFrame(vm, axis);
}

VML_API long vmlDeleteAxisComponet(long handle, long axisNumber, long id)
{
    tagVmMchStructures* vm = nullptr;
    long status = 0;
    tagVmAxis* axis = MainAxis(handle, axisNumber, &vm, &status);
    if (axis == nullptr)
        return status;
    // The outcome is not looked at: removing a component that is not a member also succeeds and
    // marks the machine.
    vmAxisRemoveComp(axis, id);
    vm->modified = 1;
    return kVmlOk;
}
