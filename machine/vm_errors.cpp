// The error list of a machine model (problems met while loading and found by the model
// check), the single load-error entry, the model check itself and the reset of the
// collision and stroke state before a new simulation.
#include <cstdlib>
#include <cstring>

#include "sl_scramble.h"
#include "tx_file.h"
#include "vm_internal.h"

namespace {

// A single entry for the whole process, not tied to a machine handle. A code of 0 marks it as
// empty.
tagVmErrList g_loadError = {};

bool IsFileShape(long code)
{
    return code == kVmShapeStl || code == kVmShapeRvl || code == kVmShapeDxf || code == kVmShapeSwp;
}

bool ShapeFileReadable(const wchar_t* path)
{
    wchar_t chosen[260] = {};
    // A negative answer from slSelectFileFormat counts as unreadable. When it succeeds but leaves
    // chosen empty, the path as given is tried instead.
    if (path == nullptr || path[0] == L'\0' || slSelectFileFormat(path, chosen) < 0)
        return false;
    CTxFile file(932);
    const bool open = file.OpenIfExists(chosen[0] != L'\0' ? chosen : path);
    file.Close();
    return open;
}

// The mask and counter pass through the model because the walk takes no further arguments. The
// mask goes back to 0 afterwards so that it does not affect a later walk, and a negative walk
// result is returned in place of a count.
long CountComponents(tagVmMchStructures* vm, short mask)
{
    vm->walkCounter = 0;
    vm->walkMask = mask;
    const long walked = vmWalkCompTree(kWalkCount, vm, nullptr);
    vm->walkMask = 0;
    return walked < 0 ? walked : vm->walkCounter;
}

void CheckAxes(tagVmMchStructures* vm)
{
    long defined = 0;
    for (long a = 0; a < kVmMainAxes; ++a) {
        const tagVmAxis& axis = vm->axes[a];
        // Direction 0 marks an axis the machine does not have; it is neither checked nor counted.
        if (axis.direction == 0)
            continue;
        ++defined;
        if (axis.members == nullptr)
            vmAddError(vm, kVmlErrAxisNoMember, 2, a, nullptr);
        // The limits are compared only when they are switched on. With a tolerance of 0.01, limits
        // of 5 and 5 give 0 and are reported, and so are swapped limits such as 100 and 0, which
        // give -100.
        if (axis.strokeLimitOn == 1 && axis.strokeMax - axis.strokeMin < vm->strokeTolerance)
            vmAddError(vm, kVmlErrStrokeRange, 2, a, nullptr);
    }
    if (defined == 0)
        vmAddError(vm, kVmlErrNoAxis, 0, 0, nullptr);
}

void CheckShapes(tagVmMchStructures* vm)
{
    // Goes through the flat list instead of the tree, so no walk state is needed. Nodes with id 0
    // are passed over, as an error could not name them.
    for (tagVmCompNode* n = vm->compList; n != nullptr; n = n->nextInList) {
        if (n->id == 0 || n->comp == nullptr)
            continue;
        const tagVmComponents* comp = n->comp;
        if (IsFileShape(comp->shapeCode) && !ShapeFileReadable(comp->shapeFile))
            vmAddError(vm, kVmlErrShapeFile, 1, n->id, nullptr);
        if (comp->shape != nullptr && comp->shape->mesh == nullptr && comp->shape->partMeshes[0] == nullptr)
            vmAddError(vm, kVmlErrShapeEmpty, 1, n->id, nullptr);
    }
}

} // namespace

// The kind says what index refers to: 1 for a component identifier, 2 for an axis number counted
// from 0, and 0 for the model as a whole.
long vmAddError(tagVmMchStructures* vm, long code, long kind, long index, const wchar_t* text)
{
    if (vm == nullptr)
        return kVmlErrGeneral;
    // Zeroed memory gives the entry a null next and an empty text, which the code below relies on
    // when no text is passed. The count rises only after the allocation succeeded, so it matches
    // the list.
    auto* entry = static_cast<tagVmErrList*>(std::calloc(1, sizeof(tagVmErrList)));
    if (entry == nullptr)
        return kVmlErrMemory;
    ++vm->errCount;
    entry->code = code;
    entry->kind = kind;
    entry->index = index;
    if (text != nullptr)
        vmCopyText(entry->text, text, 260);
    // Appending at the tail keeps the errors in the order they were found, without going through
    // the list.
    if (vm->errTail == nullptr)
        vm->errHead = entry;
    else
        vm->errTail->next = entry;
    vm->errTail = entry;
    return kVmlOk;
}

long vmClearErrors(tagVmMchStructures* vm)
{
    if (vm == nullptr)
        return kVmlErrGeneral;
    for (tagVmErrList* e = vm->errHead; e != nullptr;) {
        // The link has to be read before the entry is freed.
        tagVmErrList* next = e->next;
        std::free(e);
        e = next;
    }
    vm->errCount = 0;
    // The cursor must go too, or vmlGetErrList would continue from a freed entry. Pointers
    // obtained from it earlier are no longer valid after this.
    vm->errHead = vm->errTail = vm->errCursor = nullptr;
    return kVmlOk;
}

// Overwrites the entry before it, so only the latest load error is kept. The code is returned so
// that a caller can record a failure and return it in one statement.
long vmSetLoadError(long code, long kind, long index, const wchar_t* text)
{
    g_loadError.code = code;
    g_loadError.kind = kind;
    g_loadError.index = index;
    vmCopyText(g_loadError.text, text != nullptr ? text : L"", 260);
    g_loadError.next = nullptr;
    return code;
}

void vmClearLoadError()
{
    std::memset(&g_loadError, 0, sizeof(g_loadError));
}

// Gives the address of the shared entry, not a copy: the caller must not free it, and the next
// load error changes its contents.
VML_API tagVmErrList* vmlGetLoadErr()
{
    return g_loadError.code != 0 ? &g_loadError : nullptr;
}

VML_API long vmlClearErrorList(long handle)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    return vm == nullptr ? status : vmClearErrors(vm);
}

// The result is either the count or the status of a machine that could not be had, so callers have
// to tell the two apart.
VML_API long vmlGetErrorListCount(long handle)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    return vm == nullptr ? status : vm->errCount;
}

VML_API tagVmErrList* vmlGetErrList(long handle, wchar_t mode)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return nullptr;
    // Mode 0 goes to the first entry, 1 to the next and 2 to the last. With three errors, the
    // calls 0, 1, 1 return them in turn and a further 1 returns null; it stays null until mode 0
    // or 2 sets the cursor again. The cursor belongs to the model, so two readers of one list
    // would disturb each other.
    switch (mode) {
    case 0:
        vm->errCursor = vm->errHead;
        break;
    case 1:
        if (vm->errCursor == nullptr)
            return nullptr;
        vm->errCursor = vm->errCursor->next;
        break;
    case 2:
        vm->errCursor = vm->errTail;
        break;
    default:
        return nullptr;
    }
    return vm->errCursor;
}

// Findings are added to what the list already holds, such as errors from loading, and the result
// counts them all. For the findings of one check alone, clear the list first. A negative count
// from a failed walk is returned as it is.
VML_API long vmlErrorCheck(long handle)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    CheckAxes(vm);
    const long components = CountComponents(vm, 1);
    if (components < 0)
        return components;
    // An empty machine gets this one error after the axis checks, and the tests that need
    // components or groups are left out.
    if (components == 0) {
        vmAddError(vm, kVmlErrNoComp, 0, 0, nullptr);
        return vm->errCount;
    }
    const long checked = CountComponents(vm, 3);
    if (checked < 0)
        return checked;
    if (checked == 0)
        vmAddError(vm, kVmlErrNoChecked, 0, 0, nullptr);
    CheckShapes(vm);
    long typeWords = 0;
    // The type words of all groups are merged, so the work and tool bits may come from different
    // groups. Without any group the word stays 0 and both errors are added.
    for (long g = 0; g < vm->groupCount; ++g)
        typeWords |= vm->groups[g].typeWord;
    if (vm->groupCount == 0 || (typeWords & kVmTypeWork) == 0)
        vmAddError(vm, kVmlErrNoWorkGroup, 0, 0, nullptr);
    if ((typeWords & kVmTypeTool) == 0)
        vmAddError(vm, kVmlErrNoToolGroup, 0, 0, nullptr);
    return vm->errCount;
}

VML_API long vmlInitErrorStatus(long handle)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    vm->collisionFound = 0;
    vm->pairCount = 0;
    std::memset(vm->pairs, 0, sizeof(vm->pairs));
    vmWalkCompTree(kWalkPartners, vm, nullptr);
    // The axis flags are cleared only when strokeExceeded is 1, so code that marks an axis as
    // over-stroke must set this flag as well, or the mark survives into the next simulation.
    if (vm->strokeExceeded == 1) {
        vm->strokeExceeded = 0;
        for (tagVmAxis& axis : vm->axes)
            axis.overStroke = 0;
    }
    return kVmlOk;
}

VML_API long vmlSetErrComp(long handle, long id, wchar_t bits)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (id == 0)
        return kVmlErrArgument;
    tagVmCompNode* node = vmFindComp(vm->compList, id);
    if (node == nullptr)
        return kVmlErrNoComp;
    // Adds to the bits already set: a status of 2 with bits 4 becomes 6. Bits cannot be removed
    // through this call.
    node->comp->statusBits = static_cast<short>(node->comp->statusBits | bits);
    return kVmlOk;
}

VML_API long vmlSetErrSpecComp(long handle, long specialId, wchar_t bits)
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
    // Replaces the whole status where vmlSetErrComp adds to it, so passing 0 clears it.
    node->comp->statusBits = static_cast<short>(bits);
    return kVmlOk;
}

// On any failure bits is not written, so the returned status has to be looked at first.
VML_API long vmlGetErrSpecComp(long handle, long specialId, wchar_t* bits)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (specialId == 0 || bits == nullptr)
        return kVmlErrArgument;
    tagVmCompNode* node = vmFindSpecComp(vm->compList, specialId);
    if (node == nullptr)
        return kVmlErrNoComp;
    *bits = static_cast<wchar_t>(node->comp->statusBits);
    return kVmlOk;
}
