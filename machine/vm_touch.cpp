// Touch components: a component that is placed against the work rather than by an axis
// value travels along one machine direction until it meets the stock, and its companions
// travel with it. Each call starts again from the base positions.
#include <cmath>

#include "sl_collision_query.h"
#include "sl_facets.h"
#include "sl_g3.h"
#include "sl_matrix.h"
#include "vm_internal.h"

namespace {

// A probe runs from minus to plus this coordinate along its axis, so stock beyond it is not met.
constexpr double kProbeReach = 9999999.0;
// Start value of the search for the nearest crossing, ten times the probe's reach, so that a
// crossing within ordinary coordinates replaces it.
constexpr double kNoContact = 99999999.999999;

// The walk has to follow the change of position, because the measurement reads the origin and
// world matrices and these must match the base position.
void ResetToBase(tagVmMchStructures* vm, tagVmCompNode* node)
{
    node->comp->position = node->comp->basePosition;
    node->comp->positionInWorld = node->comp->position;
    vmWalkCompTree(kWalkPlace, vm, node);
}

// The companions named in the machine; identifiers naming nothing are skipped.
template <typename Visit>
void ForEachCompanion(tagVmMchStructures* vm, Visit visit)
{
    // The first negative identifier ends the list, so entries after it are not looked at.
    for (long id : vm->touchCompanions) {
        if (id < 0)
            break;
        if (tagVmCompNode* node = vmFindComp(vm->compList, id); node != nullptr && node->comp != nullptr)
            visit(node);
    }
}

// Directions 1 to 6 are +x, -x, +y, -y, +z, -z. Any other value also ends up as -z, so the range
// must be checked beforehand, as vmlTouchStock does.
void vmMoveAlong(txpos* p, long direction, double distance)
{
    switch (direction) {
    case 1: p->x += distance; break;
    case 2: p->x -= distance; break;
    case 3: p->y += distance; break;
    case 4: p->y -= distance; break;
    case 5: p->z += distance; break;
    default: p->z -= distance; break;
    }
}

// Drops the sign of the direction: 1 and 2 give 0, 3 and 4 give 1, 5 and 6 give 2.
int AxisOf(long direction)
{
    return static_cast<int>((direction - 1) / 2);
}

// Searches the whole component list, not one chain of siblings, and takes the first match if
// several components carry the work flag.
tagVmCompNode* vmFindStock(tagVmCompNode* first)
{
    for (tagVmCompNode* n = first; n != nullptr; n = n->nextInList)
        if (n->comp != nullptr && n->comp->specialFlags == static_cast<long>(kVmSpecWork))
            return n;
    return nullptr;
}

// The nearest crossing of the segment with the triangles, as a distance from start.
void vmTouchSegmentFacets(const SLg3lseg& segment, const tagfacets* facets, double* best, const txpos& start)
{
    for (int32_t c = 0; c < facets->chunkCount; ++c) {
        const double* v = facets->vertexChunks[c];
        // Nine values make one triangle, and an incomplete rest at the end of a chunk is left out.
        // A triangle has to lie within one chunk.
        for (int32_t i = 0; i + 8 < facets->chunkValues[c]; i += 9) {
            SLg3tri tri;
            // A triangle that cannot be built is skipped and does not end the search.
            if (slG3BuildTri3Vrtx(&tri, v[i], v[i + 1], v[i + 2], v[i + 3], v[i + 4], v[i + 5], v[i + 6], v[i + 7],
                                  v[i + 8]) != 0)
                continue;
            SLg3sol sol{};
            if (slG3SolLSegXTri(&segment, &tri, &sol) != 0 || sol.code == 0)
                continue;
            const double d = std::sqrt((sol.x - start.x) * (sol.x - start.x) + (sol.y - start.y) * (sol.y - start.y) +
                                       (sol.z - start.z) * (sol.z - start.z));
            // The comparison is strict, so of two crossings at equal distance the first one found
            // stays. The best value is shared by all probes of one measurement.
            if (std::fabs(*best) > d)
                *best = d;
        }
    }
}

// Only the coordinate on the chosen axis varies. For p (1, 2, 3) and axis 2 the segment runs from
// (1, 2, -9999999) to (1, 2, 9999999), while distances are still measured from p.
void ProbeFrom(const txpos& p, int axis, const tagfacets* stock, double* best)
{
    double lo[3] = {p.x, p.y, p.z}, hi[3] = {p.x, p.y, p.z};
    lo[axis] = -kProbeReach;
    hi[axis] = kProbeReach;
    SLg3lseg segment;
    slG3BuildLSeg2Vrtx(&segment, lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    vmTouchSegmentFacets(segment, stock, best, p);
}

txpos Vertex(const double* v, int32_t i)
{
    return {v[i], v[i + 1], v[i + 2]};
}

// Probes through every vertex of the touch component and the middle of one of its edges.
double FacetDistance(const tagfacets* stock, const tagfacets* touch, int axis)
{
    double best = kNoContact;
    for (int32_t c = 0; c < touch->chunkCount; ++c) {
        const double* v = touch->vertexChunks[c];
        for (int32_t i = 0; i + 2 < touch->chunkValues[c]; i += 3) {
            const txpos p = Vertex(v, i);
            ProbeFrom(p, axis, stock, &best);
            // The index counts values, so i / 3 is the vertex and its remainder by 3 the place in
            // the triangle. The first vertex pairs with the next one, the others with the one
            // before: i = 9 pairs with 12, and i = 15 with 12.
            const bool first = (i / 3) % 3 == 0;
            const int32_t other = first ? i + 3 : i - 3;
            if (other + 2 >= touch->chunkValues[c])
                continue;
            const txpos q = Vertex(v, other);
            ProbeFrom({(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2}, axis, stock, &best);
        }
    }
    return best;
}

// The matrix is applied in place, so it is applied to a copy and the component's own mesh stays in
// local coordinates. The caller destroys the copy; null means no mesh or no memory.
tagfacets* WorldCopy(const tagVmComponents* comp)
{
    if (comp->shape == nullptr || comp->shape->mesh == nullptr)
        return nullptr;
    tagfacets* copy = slCopyFacets(comp->shape->mesh);
    if (copy != nullptr)
        slMultiM4x4Facets(copy, &comp->worldMatrix);
    return copy;
}

// Reuses vmMoveAlong so that the numbering of directions is kept in one place; 4 gives (0, -1, 0).
txpos DirectionVector(long direction)
{
    txpos v{0, 0, 0};
    vmMoveAlong(&v, direction, 1.0);
    return v;
}

// The tile stock is searched with local shapes plus origins and rotations, the mesh stock with two
// world copies. A stock with neither shape is an error, whereas a touch component without a mesh
// gives distance 0.
long StockDistance(const tagVmComponents* stock, const tagVmComponents* touch, long direction, double* d)
{
    if (stock->shape != nullptr && stock->shape->stock != nullptr) {
        // A tile stock: rays from the probe's triangles; a failed search is no travel.
        *d = 0.0;
        if (touch->shape == nullptr || touch->shape->mesh == nullptr)
            return kVmlOk;
        double distance = 0.0;
        if (slTouchBassXFacets(stock->shape->stock, touch->shape->mesh, stock->origin, &stock->worldRotation,
                               touch->origin, &touch->worldRotation, DirectionVector(direction), &distance) == 1)
            *d = distance;
        return kVmlOk;
    }
    if (stock->shape == nullptr || stock->shape->mesh == nullptr)
        return kVmlErrArgument;
    tagfacets* stockWorld = WorldCopy(stock);
    tagfacets* touchWorld = WorldCopy(touch);
    *d = stockWorld != nullptr && touchWorld != nullptr ? FacetDistance(stockWorld, touchWorld, AxisOf(direction)) : 0.0;
    slDestroyFacets(stockWorld);
    slDestroyFacets(touchWorld);
    return kVmlOk;
}

// Updates position, origin and world matrix of this one node without a tree walk. With a parent
// origin at z 100, position z 20, direction 6 and d 5, the position becomes z 15 and the origin z
// 115.
void MoveBy(tagVmCompNode* node, long direction, double d)
{
    tagVmComponents* comp = node->comp;
    vmMoveAlong(&comp->position, direction, d);
    comp->positionInWorld = comp->position;
    const txpos parentOrigin = node->parent != nullptr ? node->parent->comp->origin : txpos{0, 0, 0};
    comp->origin = {parentOrigin.x + comp->positionInWorld.x, parentOrigin.y + comp->positionInWorld.y,
                    parentOrigin.z + comp->positionInWorld.z};
    // Rotation first, then translation: the other order would turn the origin as well.
    comp->worldMatrix = slM4x4Concate(comp->worldRotation, vmTranslation(comp->origin));
}

} // namespace

VML_API long vmlTouchStock(long handle)
{
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    tagVmCompNode* touch = vm->touchComp;
    if (touch == nullptr || touch->comp == nullptr)
        return kVmlOk;
    // The resets come before the direction and stock are checked, so a call that ends in
    // kVmlErrArgument still leaves the components at their base positions.
    ResetToBase(vm, touch);
    ForEachCompanion(vm, [&](tagVmCompNode* node) { ResetToBase(vm, node); });
    const long direction = vm->touchDirection;
    tagVmCompNode* stock = vmFindStock(vm->compList);
    if (direction < 1 || direction > 6 || stock == nullptr)
        return kVmlErrArgument;
    double d = 0.0;
    // Measured once, before anything moves, so that the touch component and its companions travel
    // the same distance.
    const long measured = StockDistance(stock->comp, touch->comp, direction, &d);
    if (measured != kVmlOk)
        return measured;
    MoveBy(touch, direction, d);
    ForEachCompanion(vm, [&](tagVmCompNode* node) {
        MoveBy(node, direction, d);
        // Direct children are shifted back by what the companion gained. With direction 5 and d 5,
        // the companion's z grows by 5 and the child's position shrinks by 5, so the two cancel in
        // the sum of parent origin and position. The walk must come after this.
        for (tagVmCompNode* child = node->firstChild; child != nullptr; child = child->nextSibling)
            vmMoveAlong(&child->comp->position, direction, -d);
        vmWalkCompTree(kWalkPlace, vm, node);
    });
    return kVmlOk;
}
