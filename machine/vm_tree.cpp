// The component tree of a machine model: nodes on the instance's list and linked as a
// tree, identifiers, the recursive walk every other file applies its operations with,
// adding, deleting and moving components, groups (one per child of the root) and the
// child-list queries.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "sl_bass.h"
#include "sl_box.h"
#include "sl_containers.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "vm_internal.h"

namespace {

constexpr int kChildCache = 99;

struct ChildCache {
    long handle = -1;
    long parent = -1;
    long count = 0;
    long ids[kChildCache] = {};
};
ChildCache g_childCache;
ChildCache g_specChildCache;

bool IsWorkOrTool(long typeWord)
{
    return (typeWord & (kVmTypeWork | kVmTypeTool)) != 0;
}

// Counts the node for walk mode 25 when the instance's mask selects it.
void CountNode(tagVmMchStructures* vm, const tagVmCompNode* node)
{
    const bool special = node->id >= kVmFirstSpecialId;
    const bool selected = special ? (vm->walkMask & 4) != 0 : (vm->walkMask & 1) != 0;
    if (selected && ((vm->walkMask & 2) == 0 || node->comp->checkEnabled == 1))
        ++vm->walkCounter;
}

// Group scratch of the group assignment in progress.
struct GroupScratch {
    tagVmGroupEntry entry{};
    long index = 0;
    tagVmCompNode* tail = nullptr;
};
GroupScratch* g_groupScratch = nullptr;

void AddToGroup(tagVmCompNode* node)
{
    GroupScratch& scratch = *g_groupScratch;
    node->group = node->parentId != 0 && node->parent != nullptr ? node->parent->group : scratch.index;
    node->nextInGroup = nullptr;
    if (scratch.tail != nullptr)
        scratch.tail->nextInGroup = node;
    scratch.tail = node;
    if (IsWorkOrTool(node->comp->typeWord)) {
        ++scratch.entry.typedCount;
        scratch.entry.typedNode = node;
        scratch.entry.typeWord |= node->comp->typeWord;
    }
}

long ApplyAction(long mode, tagVmMchStructures* vm, tagVmCompNode* node, bool* descendPlace)
{
    tagVmComponents* comp = node->comp;
    tagVmComponents* parent = node->parent != nullptr ? node->parent->comp : nullptr;
    switch (mode) {
    case kWalkBuild: {
        if (node->id < kVmFirstSpecialId)
            vmBuildAnchorOrientation(comp);
        // A shape that cannot be built leaves the component without a mesh: the model
        // check reports it, and the rest of the machine still loads.
        BuildShape(comp);
        const long placed = PlaceComponent(vm, parent, comp);
        if (placed != kVmlOk)
            return placed;
        comp->placeFunction(parent, comp);
        comp->movedBits = 0;
        vmExtendWorldBox(vm, comp);
        return kVmlOk;
    }
    case kWalkWorldBox:
        vmExtendWorldBox(vm, comp);
        return kVmlOk;
    case kWalkMoved:
        if ((comp->movedBits & 3) != 0) {
            comp->movedBits = 0;
            *descendPlace = true;
            return comp->placeFunction(parent, comp);
        }
        return kVmlOk;
    case kWalkPlace:
        comp->movedBits = 0;
        return comp->placeFunction(parent, comp);
    case kWalkPlaceFromParent: {
        if (node->id < kVmFirstSpecialId)
            vmBuildAnchorOrientation(comp);
        const long placed = PlaceComponent(vm, parent, comp);
        vmExtendWorldBox(vm, comp);
        return placed;
    }
    case kWalkDrawOpaque:
        if (vmDrawComponent(vm, mode, node) == 1)
            vm->redrawNeeded = 1; // drawn by the blended pass
        return kVmlOk;
    case kWalkDrawTransparent:
    case kWalkDrawPick:
    case kWalkDrawPreview:
        vmDrawComponent(vm, mode, node);
        return kVmlOk;
    case kWalkShowStatus:
        comp->statusBits &= kVmStatusHighlight;
        return kVmlOk;
    case kWalkPartners:
        if (node->partnerCount >= 1) {
            std::memset(node->partnerIds, 0, sizeof(node->partnerIds));
            node->partnerCount = 0;
        }
        return kVmlOk;
    case kWalkCount:
        CountNode(vm, node);
        return kVmlOk;
    case kWalkSlotChildren:
        return vmAllocSlotChildren(node);
    case kWalkTyped:
        return (comp->typeWord & kVmTypeKindBits) != 0 ? 1 : 0;
    case kWalkGroup:
        AddToGroup(node);
        return kVmlOk;
    case kWalkActiveOn:
        if (comp->specialFlags != 0)
            comp->activeSetup = 1;
        return kVmlOk;
    case kWalkActiveOff:
        if (comp->specialFlags != 0)
            comp->activeSetup = 0;
        return kVmlOk;
    default:
        return kVmlOk;
    }
}

long WalkPreOrder(long mode, tagVmMchStructures* vm, tagVmCompNode* node)
{
    if (node == nullptr)
        return kVmlOk;
    long result = kVmlOk;
    bool descendPlace = false;
    if (node->id != 0) {
        result = ApplyAction(mode, vm, node, &descendPlace);
        if (result != kVmlOk && (mode == kWalkTyped || result < 0))
            return result;
    }
    const long childMode = mode == kWalkMoved && descendPlace ? kWalkPlace : mode;
    if (node->firstChild != nullptr) {
        const long r = WalkPreOrder(childMode, vm, node->firstChild);
        if (r != kVmlOk)
            return r;
    }
    if (node->nextSibling != nullptr) {
        const long r = WalkPreOrder(mode, vm, node->nextSibling);
        if (r != kVmlOk)
            return r;
    }
    if (node->slotChildren != nullptr)
        for (long s = 0; s < node->comp->slotCount; ++s)
            if (node->slotChildren[s] != nullptr)
                result = WalkPreOrder(childMode, vm, node->slotChildren[s]);
    return result;
}

long WalkRemove(tagVmMchStructures* vm, tagVmCompNode* node)
{
    if (node == nullptr)
        return kVmlOk;
    long result = kVmlOk;
    WalkRemove(vm, node->firstChild);
    WalkRemove(vm, node->nextSibling);
    if (node->slotChildren != nullptr)
        for (long s = 0; s < node->comp->slotCount; ++s)
            WalkRemove(vm, node->slotChildren[s]);
    if (node->id != 0) {
        vmMarkId(vm, node->id, false);
        vmDropAxisMember(vm->axes, kVmMainAxes, node->id);
        vmDropAxisMember(vm->specialAxes, kVmSpecialAxes, node->id);
        vmFreeCompNode(vm, node);
    }
    return result;
}

void UnlinkFromSiblings(tagVmCompNode* node)
{
    tagVmCompNode* parent = node->parent;
    if (parent == nullptr)
        return;
    if (parent->firstChild == node) {
        parent->firstChild = node->nextSibling;
    } else {
        for (tagVmCompNode* c = parent->firstChild; c != nullptr; c = c->nextSibling)
            if (c->nextSibling == node) {
                c->nextSibling = node->nextSibling;
                break;
            }
    }
    node->nextSibling = nullptr;
}

bool IsInSubtree(const tagVmCompNode* root, const tagVmCompNode* node)
{
    for (const tagVmCompNode* n = node; n != nullptr; n = n->parent)
        if (n == root)
            return true;
    return false;
}

long ListChildren(ChildCache* cache, long handle, long parent, tagVmCompNode* first)
{
    cache->handle = handle;
    cache->parent = parent;
    cache->count = 0;
    for (tagVmCompNode* c = first; c != nullptr && cache->count < kChildCache; c = c->nextSibling)
        cache->ids[cache->count++] = c->id;
    return cache->count;
}

} // namespace

long vmWalkCompTree(long mode, tagVmMchStructures* vm, tagVmCompNode* start)
{
    if (vm == nullptr)
        return kVmlErrNoInstance;
    if (start == nullptr)
        start = vm->compList;
    if (mode == kWalkRemove)
        return WalkRemove(vm, start);
    return WalkPreOrder(mode, vm, start);
}

long vmRemoveSubtree(tagVmMchStructures* vm, tagVmCompNode* start)
{
    return WalkRemove(vm, start);
}

tagVmCompNode* vmFindComp(tagVmCompNode* first, long id)
{
    for (tagVmCompNode* n = first; n != nullptr; n = n->nextInList)
        if (n->id == id)
            return n;
    return nullptr;
}

tagVmCompNode* vmFindSpecComp(tagVmCompNode* first, long specialId)
{
    if (specialId == 0)
        return nullptr;
    for (tagVmCompNode* n = first; n != nullptr; n = n->nextInList)
        if (n->comp != nullptr && n->comp->specialFlags == specialId)
            return n;
    return nullptr;
}

tagVmCompNode* vmFindTypedComp(tagVmCompNode* first, long key)
{
    for (tagVmCompNode* n = first; n != nullptr; n = n->nextInList)
        if (n->comp != nullptr && (n->comp->typeWord & kVmTypeKeyMask) == key)
            return n;
    return nullptr;
}

tagVmGroupEntry* vmFindGroup(tagVmMchStructures* vm, long key)
{
    for (long g = 0; g < vm->groupCount; ++g)
        if ((vm->groups[g].typeWord & kVmTypeKeyMask) == key)
            return &vm->groups[g];
    return nullptr;
}

tagVmComponents* vmNewComp()
{
    auto* comp = static_cast<tagVmComponents*>(std::calloc(1, sizeof(tagVmComponents)));
    if (comp == nullptr)
        return nullptr;
    comp->shape = static_cast<tagVmShape*>(std::calloc(1, sizeof(tagVmShape)));
    if (comp->shape == nullptr) {
        std::free(comp);
        return nullptr;
    }
    for (tagSLm4x4s* m : {&comp->orientation, &comp->placementRotation, &comp->axisRotation, &comp->worldRotation,
                          &comp->axisTransform, &comp->axisTransformSum, &comp->worldMatrix, &comp->rotationSum,
                          &comp->anchorOrientation})
        slM4x4pReset(m);
    comp->placeFunction = UpdateWorld;
    comp->drawFunction = vmDrawShapeMesh;
    comp->ownAnchor = comp->parentAnchor = -1;
    comp->shapeCode = kVmShapeBox;
    comp->shapeSize[0] = comp->shapeSize[1] = comp->shapeSize[2] = 100.0;
    comp->shapeParams[0] = comp->shapeParams[1] = comp->shapeParams[4] = 100.0;
    comp->shapeKind = 1;
    for (int i = 0; i < 3; ++i)
        comp->colour[i] = comp->colour2[i] = 0.8f;
    comp->show = 1;
    comp->showState = 1;
    return comp;
}

tagVmComponents* vmFreeComp(tagVmComponents* comp)
{
    if (comp == nullptr)
        return nullptr;
    vmFreeShape(comp->shape);
    if (comp->slots != nullptr) {
        for (long s = 0; s < comp->slotCount; ++s)
            std::free(comp->slots[s]);
        std::free(comp->slots);
    }
    std::free(comp);
    return nullptr;
}

tagVmCompNode* vmNewCompNode(tagVmMchStructures* vm)
{
    auto* node = static_cast<tagVmCompNode*>(std::calloc(1, sizeof(tagVmCompNode)));
    if (node == nullptr)
        return nullptr;
    node->comp = vmNewComp();
    if (node->comp == nullptr) {
        std::free(node);
        return nullptr;
    }
    if (vm->compList == nullptr) {
        vm->compList = node;
    } else {
        node->nextInList = vm->compList->nextInList;
        vm->compList->nextInList = node;
    }
    return node;
}

tagVmCompNode* vmFreeCompNode(tagVmMchStructures* vm, tagVmCompNode* node)
{
    if (node == nullptr)
        return nullptr;
    if (vm->compList == node) {
        vm->compList = node->nextInList;
    } else {
        for (tagVmCompNode* n = vm->compList; n != nullptr; n = n->nextInList)
            if (n->nextInList == node) {
                n->nextInList = node->nextInList;
                break;
            }
    }
    if (vm->highlighted == node)
        vm->highlighted = nullptr;
    std::free(node->slotChildren);
    vmFreeComp(node->comp);
    std::free(node);
    return nullptr;
}

void vmMarkId(tagVmMchStructures* vm, long id, bool inUse)
{
    tagBitmem* set = id >= kVmFirstSpecialId ? vm->specIdSet : vm->idSet;
    const long bit = id >= kVmFirstSpecialId ? id - kVmFirstSpecialId : id;
    if (bit < 0 || bit >= 100)
        return;
    if (inUse)
        slSetBitmem(set, static_cast<int>(bit));
    else
        slSetOffBitmem(set, static_cast<int>(bit));
}

bool vmIdInUse(tagVmMchStructures* vm, long id)
{
    tagBitmem* set = id >= kVmFirstSpecialId ? vm->specIdSet : vm->idSet;
    const long bit = id >= kVmFirstSpecialId ? id - kVmFirstSpecialId : id;
    return bit >= 0 && bit < 100 && slGetBitmem(set, static_cast<int>(bit)) != 0;
}

long vmNewCompId(tagVmMchStructures* vm)
{
    for (long id = 1; id < 100; ++id)
        if (!vmIdInUse(vm, id))
            return id;
    return kVmlErrNoId;
}

long vmNewSpecCompId(tagVmMchStructures* vm)
{
    for (long id = kVmFirstSpecialId; id < kVmFirstSpecialId + 100; ++id)
        if (!vmIdInUse(vm, id))
            return id;
    return kVmlErrNoId;
}

long vmRebuildGroups(tagVmMchStructures* vm)
{
    std::free(vm->groups);
    vm->groups = nullptr;
    vm->groupCount = 0;
    tagVmCompNode* root = vm->compList;
    long n = 0;
    for (tagVmCompNode* c = root->firstChild; c != nullptr; c = c->nextSibling)
        ++n;
    if (n == 0)
        return kVmlOk;
    auto* groups = static_cast<tagVmGroupEntry*>(std::calloc(static_cast<size_t>(n), sizeof(tagVmGroupEntry)));
    if (groups == nullptr)
        return kVmlErrMemory;
    long i = 0;
    for (tagVmCompNode* top = root->firstChild; top != nullptr; top = top->nextSibling, ++i) {
        GroupScratch scratch;
        scratch.index = i;
        scratch.entry.topNode = top;
        g_groupScratch = &scratch;
        top->group = i;
        top->nextInGroup = nullptr;
        scratch.tail = top;
        if (IsWorkOrTool(top->comp->typeWord)) {
            ++scratch.entry.typedCount;
            scratch.entry.typedNode = top;
            scratch.entry.typeWord |= top->comp->typeWord;
        }
        WalkPreOrder(kWalkGroup, vm, top->firstChild);
        if (top->slotChildren != nullptr)
            for (long s = 0; s < top->comp->slotCount; ++s)
                WalkPreOrder(kWalkGroup, vm, top->slotChildren[s]);
        groups[i] = scratch.entry;
        g_groupScratch = nullptr;
    }
    vm->groups = groups;
    vm->groupCount = n;
    return kVmlOk;
}

long vmAllocSlotChildren(tagVmCompNode* node)
{
    std::free(node->slotChildren);
    node->slotChildren = nullptr;
    if (node->comp->slotCount < 1)
        return kVmlOk;
    node->slotChildren =
        static_cast<tagVmCompNode**>(std::calloc(static_cast<size_t>(node->comp->slotCount), sizeof(tagVmCompNode*)));
    return node->slotChildren == nullptr ? kVmlErrMemory : kVmlOk;
}

void vmExtendWorldBox(tagVmMchStructures* vm, tagVmComponents* comp)
{
    const tagMinMax3& local = comp->localBox;
    const txpos& o = comp->placementOrigin;
    comp->sweptBox = {o.x + local.minx, o.y + local.miny, o.z + local.minz,
                      o.x + local.maxx, o.y + local.maxy, o.z + local.maxz};
    const tagMinMax3& b = comp->sweptBox;
    txpos& mx = vm->worldMax;
    txpos& mn = vm->worldMin;
    mx = {std::max(mx.x, b.maxx), std::max(mx.y, b.maxy), std::max(mx.z, b.maxz)};
    mn = {std::min(mn.x, b.minx), std::min(mn.y, b.miny), std::min(mn.z, b.minz)};
    vm->worldCentre = {(mn.x + mx.x) / 2, (mn.y + mx.y) / 2, (mn.z + mx.z) / 2};
    const txpos d = {mx.x - vm->worldCentre.x, mx.y - vm->worldCentre.y, mx.z - vm->worldCentre.z};
    vm->worldRadius = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

long vmRecomputeWorldBox(tagVmMchStructures* vm)
{
    vmResetWorldBoxEmpty(vm);
    return vmWalkCompTree(kWalkWorldBox, vm, nullptr);
}

long vmShapeKind(const tagVmShape* shape)
{
    if (shape == nullptr)
        return kVmlErrArgument;
    const int present = (shape->mesh != nullptr) + (shape->stock != nullptr) + (shape->rvl != nullptr) +
                        (shape->brep != nullptr);
    if (present > 1)
        return kVmlErrShapeKind;
    if (shape->mesh != nullptr)
        return 1;
    if (shape->stock != nullptr)
        return 2;
    if (shape->rvl != nullptr)
        return 3;
    return shape->brep != nullptr ? 4 : 0;
}

void vmSetShapeFacets(tagVmShape* shape, tagfacets* mesh)
{
    if (shape->mesh != mesh)
        slDestroyFacets(shape->mesh);
    shape->mesh = mesh;
    shape->stock = nullptr;
    shape->rvl = nullptr;
    shape->rvlMesh = nullptr;
    shape->rvlTreeBuilt = 0;
    shape->brep = nullptr;
}

void vmClearShape(tagVmShape* shape)
{
    if (shape == nullptr)
        return;
    slDestroyFacets(shape->mesh);
    slDestroyFacets(shape->outlineMesh);
    slDestroyFacets(shape->partMeshes[0]);
    slDestroyFacets(shape->partMeshes[1]);
    std::memset(shape, 0, sizeof(*shape));
}

void vmFreeShape(tagVmShape* shape)
{
    vmClearShape(shape);
    std::free(shape);
}

namespace {

// The tile stock's box turned by the stock's posture; false for a stock without material.
bool StockBox(const SLbass* stock, tagMinMax3* box)
{
    txpos lo{}, hi{};
    SLbassPlacementState state{};
    if (slMinMaxBass(&lo, &hi, stock) != 0 || slGetBassPlacementState(stock, &state) != 0)
        return false;
    bool first = true;
    for (int corner = 0; corner < 8; ++corner) {
        const txpos p = slMultiM3x3({(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z},
                                    &state.posture);
        if (first)
            *box = {p.x, p.y, p.z, p.x, p.y, p.z};
        first = false;
        box->minx = std::min(box->minx, p.x), box->miny = std::min(box->miny, p.y), box->minz = std::min(box->minz, p.z);
        box->maxx = std::max(box->maxx, p.x), box->maxy = std::max(box->maxy, p.y), box->maxz = std::max(box->maxz, p.z);
    }
    return true;
}

} // namespace

long vmCompLocalBox(tagVmComponents* comp)
{
    if (comp == nullptr)
        return kVmlErrNoRecord;
    const tagVmShape* shape = comp->shape;
    const tagfacets* mesh = nullptr;
    if (shape != nullptr && comp->shapeKind == 1)
        mesh = shape->mesh;
    else if (shape != nullptr && comp->shapeKind == 3)
        mesh = shape->rvlMesh;
    if (mesh != nullptr)
        comp->localBox = {mesh->boxMin.x, mesh->boxMin.y, mesh->boxMin.z,
                          mesh->boxMax.x, mesh->boxMax.y, mesh->boxMax.z};
    else if (shape != nullptr && comp->shapeKind == 2 && shape->stock != nullptr)
        StockBox(shape->stock, &comp->localBox);
    const tagMinMax3& b = comp->localBox;
    comp->localCentre = {(b.minx + b.maxx) / 2, (b.miny + b.maxy) / 2, (b.minz + b.maxz) / 2};
    return kVmlOk;
}

VML_API long vmlAddComponet(long handle, long parentId)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (parentId < 0 || parentId > 99)
        return kVmlErrArgument;
    const long id = vmNewCompId(vm);
    if (id < 0)
        return id;
    tagVmCompNode* parent = vmFindComp(vm->compList, parentId);
    if (parent == nullptr)
        return kVmlErrNoParent;
    tagVmCompNode* node = vmNewCompNode(vm);
    if (node == nullptr)
        return kVmlErrMemory;
    node->id = id;
    node->parentId = parentId;
    node->parent = parent;
    node->nextSibling = parent->firstChild;
    parent->firstChild = node;
    std::swprintf(node->comp->name, 64, L"Component %ld", id);
    long result = BuildShape(node->comp);
    if (result == kVmlOk)
        result = PlaceComponent(vm, parent->comp, node->comp);
    if (result != kVmlOk) {
        // A component that cannot be built does not stay half in the tree.
        UnlinkFromSiblings(node);
        vmFreeCompNode(vm, node);
        return result;
    }
    vmExtendWorldBox(vm, node->comp);
    vmMarkId(vm, id, true);
    vmRebuildGroups(vm);
    vm->modified = 1;
    return id;
}

VML_API long vmlDeleteComponent(long handle, long id)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    vm->highlighted = nullptr;
    // The root stays; special components leave through detaching, which knows their slots.
    if (id <= 0 || id > 99)
        return kVmlErrArgument;
    tagVmCompNode* node = vmFindComp(vm->compList, id);
    if (node == nullptr)
        return kVmlErrNoComp;
    if (node->slotChildren != nullptr)
        return kVmlErrGeneral;
    tagVmCompNode* parent = vmFindComp(vm->compList, node->parentId);
    if (parent == nullptr)
        return kVmlErrNoParent;
    tagVmCompNode* children = node->firstChild;
    for (tagVmCompNode* c = children; c != nullptr; c = c->nextSibling) {
        c->parent = parent;
        c->parentId = parent->id;
    }
    if (parent->firstChild == node) {
        tagVmCompNode* later = node->nextSibling;
        if (children == nullptr) {
            parent->firstChild = later;
        } else {
            parent->firstChild = children;
            tagVmCompNode* last = children;
            while (last->nextSibling != nullptr)
                last = last->nextSibling;
            last->nextSibling = later;
        }
    } else {
        UnlinkFromSiblings(node);
        tagVmCompNode* last = parent->firstChild;
        while (last != nullptr && last->nextSibling != nullptr)
            last = last->nextSibling;
        if (last == nullptr)
            parent->firstChild = children;
        else
            last->nextSibling = children;
    }
    node->firstChild = nullptr;
    node->nextSibling = nullptr;
    vmDropAxisMember(vm->axes, kVmMainAxes, id);
    vmFreeCompNode(vm, node);
    vmMarkId(vm, id, false);
    vmWalkCompTree(kWalkPlace, vm, parent);
    vmRebuildGroups(vm);
    vmRecomputeWorldBox(vm);
    if (id < kVmFirstSpecialId)
        vm->modified = 1;
    return kVmlOk;
}

VML_API long vmlMoveComponent(long handle, long id, long newParentId)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (id < 0 || id > 99 || newParentId < 0 || newParentId > 99)
        return kVmlErrArgument;
    tagVmCompNode* parent = vmFindComp(vm->compList, newParentId);
    if (parent == nullptr)
        return kVmlErrNoParent;
    tagVmCompNode* node = vmFindComp(vm->compList, id);
    if (node == nullptr)
        return kVmlErrNoComp;
    // A parent inside the moved subtree would close a loop and cut the subtree off the root.
    if (id == 0 || IsInSubtree(node, parent))
        return kVmlErrArgument;
    long typed = (node->comp->typeWord >> 28) & 0xF;
    if (node->firstChild != nullptr)
        typed |= WalkPreOrder(kWalkTyped, vm, node->firstChild);
    if (typed != 0 && newParentId != 0 && parent->group != node->group && parent->group < vm->groupCount &&
        (vm->groups[parent->group].typeWord & kVmTypeKindBits) != 0)
        return kVmlErrNoComp;
    UnlinkFromSiblings(node);
    node->parent = parent;
    node->parentId = newParentId;
    node->nextSibling = parent->firstChild;
    parent->firstChild = node;
    vmWalkCompTree(kWalkPlaceFromParent, vm, nullptr);
    vmRebuildGroups(vm);
    vm->modified = 1;
    return typed;
}

VML_API long vmlRebuildVmCompTreeGroup(long handle)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    vmRebuildGroups(vm);
    return kVmlOk;
}

VML_API long vmlGetChildCompID(long handle, long parentId, long index)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (parentId < 0 || index < 0)
        return kVmlErrArgument;
    ChildCache& cache = g_childCache;
    if (index == 0 || cache.handle != handle || cache.parent != parentId) {
        tagVmCompNode* parent = vmFindComp(vm->compList, parentId);
        if (parent == nullptr)
            return kVmlNoIndex;
        ListChildren(&cache, handle, parentId, parent->firstChild);
    }
    return index < cache.count ? cache.ids[index] : 0;
}

VML_API long vmlGetSpecChildCompID(long handle, long carrierId, long slot, long index)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (carrierId < 0 || index < 0)
        return kVmlErrArgument;
    ChildCache& cache = g_specChildCache;
    if (index == 0 || cache.handle != handle || cache.parent != carrierId) {
        tagVmCompNode* carrier = vmFindComp(vm->compList, carrierId);
        if (carrier == nullptr || slot < 0 || slot >= carrier->comp->slotCount)
            return kVmlNoIndex;
        if (carrier->slotChildren == nullptr)
            return 0;
        ListChildren(&cache, handle, carrierId, carrier->slotChildren[slot]);
    }
    return index < cache.count ? cache.ids[index] : 0;
}

VML_API long vmlGetComponentCount(long handle, wchar_t mask)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    vm->walkCounter = 0;
    vm->walkMask = static_cast<short>(mask);
    const long walked = vmWalkCompTree(kWalkCount, vm, nullptr);
    const long count = vm->walkCounter;
    vm->walkMask = 0;
    return walked < 0 ? walked : count;
}

VML_API long vmlInitShowStatus(long handle)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    vmWalkCompTree(kWalkShowStatus, vm, nullptr);
    return kVmlOk;
}

VML_API long vmlGetCompGroupNo(long handle, long id)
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
    return node == nullptr ? kVmlErrNoComp : node->group;
}

VML_API long vmlGetGroupEntryInfo(long handle, long group, long* topId, long* typeWord)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (group < 0 || group >= vm->groupCount)
        return kVmlErrNoComp;
    if (topId != nullptr)
        *topId = vm->groups[group].topNode->id;
    if (typeWord != nullptr)
        *typeWord = vm->groups[group].typeWord;
    return kVmlOk;
}

VML_API long vmlGetGroupEntryCompID(long handle, long kind, long number)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    const bool valid = (kind == kVmTypeWork && number >= 0 && number <= 7) ||
                       (kind == kVmTypeTool && number >= 0 && number <= 11);
    if (!valid)
        return kVmlErrArgument;
    tagVmGroupEntry* group = vmFindGroup(vm, kind | number);
    return group == nullptr ? 0 : group->topNode->id;
}

VML_API long vmlGetVmComp(long handle, long id, tagVmComponents* out)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (out == nullptr)
        return kVmlErrArgument;
    tagVmCompNode* node = vmFindComp(vm->compList, id);
    if (node == nullptr)
        return kVmlErrNoComp;
    *out = *node->comp;
    return kVmlOk;
}
