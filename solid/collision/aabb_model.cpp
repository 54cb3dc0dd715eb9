// The tree model's life: the box pool, creation, clearing and destruction, and the
// builds over polygon meshes and triangle sets (a complete binary tree, split by the
// variance of triangle centroids, one triangle per leaf).
#include "collision/aabb_model.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <new>

#include "facets/facet_internal.h"
#include "sl_facets.h"

namespace {

// Builds a box tree over the triangles of a polygon mesh or a triangle set and manages the model
// that owns it. Both build entries clear the old tree, then run the same builder with a different
// function to fetch a triangle's nine coordinates. The builder splits an index array top down in a
// temporary pool, then copies the result into one node array, with boxes drawn from the model's
// free list. A builder failure other than kSlErrNoMemory destroys the model and nulls the caller's
// field.
constexpr int kBoxBlockRecords = 10000;
// The single-precision value of one third, which the centroid weighting uses.
constexpr double kThird = 0.3333333432674408;

// Build node of a mesh tree: box, children (from the pool) and an index range.
struct MeshBuildNode {
    double c[3], e[3];
    MeshBuildNode* first;  // null for a leaf; the second child follows it in the pool
    long* indices;
    long count;
};

// One build: triangle access, the index array and the node pool.
class MeshTreeBuilder {
public:
    using TriangleFn = const double* (*)(const void* owner, long triangle, double scratch[9]);

    MeshTreeBuilder(const void* owner, long n, TriangleFn fetch) : owner_(owner), n_(n), fetch_(fetch) {}

    long Build(tagaabbtreemodel* model)
    {
        try {
            indices_.resize(static_cast<size_t>(n_));
            // The root lives outside the pool, so n triangles need 2n - 2 pooled nodes, 4 for n =
            // 3. The pool gets its full size here because nodes keep raw pointers into it, which a
            // later resize would break.
            pool_.resize(static_cast<size_t>(2 * n_ - 2));
        } catch (const std::bad_alloc&) {
            return kAabbErrBuildFailed;
        }
        for (long i = 0; i < n_; ++i)
            indices_[static_cast<size_t>(i)] = i;
        root_ = MeshBuildNode{{0, 0, 0}, {0, 0, 0}, nullptr, indices_.data(), n_};
        Split(root_);
        if (1 + poolNext_ != 2 * n_ - 1)
            return kAabbErrBuildFailed;
        return Copy(model);
    }

private:
    void Triangle(long i, double out[9]) const
    {
        double scratch[9];
        const double* v = fetch_(owner_, i, scratch);
        std::copy(v, v + 9, out);
    }

    // The nine values run x, y, z per corner, so p % 3 is the axis. An extent from 2 to 6 gives
    // centre 4 and half size 2. The node must hold at least one triangle, or the starting limits
    // would end up in the box.
    void ComputeBox(MeshBuildNode& node) const
    {
        double lo[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, hi[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
        for (long k = 0; k < node.count; ++k) {
            double v[9];
            Triangle(node.indices[k], v);
            for (int p = 0; p < 9; ++p) {
                lo[p % 3] = std::min(lo[p % 3], v[p]);
                hi[p % 3] = std::max(hi[p % 3], v[p]);
            }
        }
        for (int a = 0; a < 3; ++a) {
            node.c[a] = (hi[a] + lo[a]) / 2;
            node.e[a] = (hi[a] - lo[a]) / 2;
        }
    }

    double Centroid(long triangle, int axis) const
    {
        double v[9];
        Triangle(triangle, v);
        return (v[axis] + v[3 + axis] + v[6 + axis]) * kThird;
    }

    // Axis of the largest centroid variance (ties to the lower axis).
    int FirstAxis(const MeshBuildNode& node) const
    {
        double mean[3] = {0, 0, 0}, var[3] = {0, 0, 0};
        for (long k = 0; k < node.count; ++k)
            for (int a = 0; a < 3; ++a)
                mean[a] += Centroid(node.indices[k], a);
        for (double& m : mean)
            m /= static_cast<double>(node.count);
        for (long k = 0; k < node.count; ++k)
            for (int a = 0; a < 3; ++a) {
                const double d = Centroid(node.indices[k], a) - mean[a];
                // The squares stay plain sums: the count is the same for each axis, so dividing
                // would not change which is largest.
                var[a] += d * d;
            }
        if (var[1] > var[0])
            return var[2] > var[1] ? 2 : 1;
        return var[2] > var[0] ? 2 : 0;
    }

    // Moves the triangles whose centroid lies above the axis mean to the front; their count.
    long Partition(MeshBuildNode& node, int axis) const
    {
        double mean = 0;
        for (long k = 0; k < node.count; ++k)
            mean += Centroid(node.indices[k], axis);
        mean /= static_cast<double>(node.count);
        long front = 0;
        // Entries before front are above the mean. Centroids 1, 5, 3 have mean 3: only 5 is
        // swapped forward, giving 5, 1, 3 and front = 1. A centroid equal to the mean stays in the
        // second part.
        for (long k = 0; k < node.count; ++k)
            if (Centroid(node.indices[k], axis) > mean)
                std::swap(node.indices[k], node.indices[front++]);
        return front;
    }

    void Split(MeshBuildNode& node)
    {
        ComputeBox(node);
        if (node.count == 1)
            return;
        int axis = FirstAxis(node);
        long front = 0;
        // When the centroids agree on an axis, one side comes out empty, so the other two axes are
        // tried in turn.
        for (int tries = 0; tries < 3; ++tries, axis = (axis + 1) % 3) {
            front = Partition(node, axis);
            if (front > 0 && front < node.count)
                break;
        }
        // Triangles with coinciding centroids cannot be parted by any axis. Splitting off one
        // keeps both children non-empty, so the recursion still ends at single triangles.
        if (front == 0 || front == node.count)
            front = 1;
        MeshBuildNode* kids = &pool_[static_cast<size_t>(poolNext_)];
        // Both children are claimed before descending, which keeps them adjacent as first[1]
        // needs. Their index ranges are disjoint parts of the parent's, so later partitions never
        // disturb a sibling.
        poolNext_ += 2;
        node.first = kids;
        kids[0] = MeshBuildNode{{0, 0, 0}, {0, 0, 0}, nullptr, node.indices, front};
        kids[1] = MeshBuildNode{{0, 0, 0}, {0, 0, 0}, nullptr, node.indices + front, node.count - front};
        Split(kids[0]);
        Split(kids[1]);
    }

    long Copy(tagaabbtreemodel* model)
    {
        auto* tree = static_cast<tagoptaabbtree*>(std::calloc(1, sizeof(tagoptaabbtree)));
        if (!tree)
            return kSlErrNoMemory;
        // Attached before the nodes are allocated, so that destroying the model after a failure
        // there also frees this record.
        model->tree = tree;
        tree->nodes = static_cast<tagoptaabbtreenode*>(std::calloc(static_cast<size_t>(2 * n_ - 1),
                                                                   sizeof(tagoptaabbtreenode)));
        if (!tree->nodes)
            return kAabbErrBuildFailed;
        long counter = 1;
        CopyNode(model, root_, tree->nodes[0], tree->nodes, counter);
        tree->count = counter;
        return counter == 2 * n_ - 1 ? 0 : kAabbErrBuildFailed;
    }

    void CopyNode(tagaabbtreemodel* model, const MeshBuildNode& src, tagoptaabbtreenode& dst,
                  tagoptaabbtreenode* nodes, long& counter) const
    {
        dst.box = AabbAllocBox(model);
        *dst.box = tagaabbnodebox{src.c[0], src.c[1], src.c[2], src.e[0], src.e[1], src.e[2], nullptr};
        dst.block = 0;
        if (!src.first) {
            // Triangle 5 is stored as 11: bit 0 marks the leaf and a right shift by one gives 5
            // back. Child addresses have bit 0 clear through their alignment.
            dst.data = (static_cast<uintptr_t>(src.indices[0]) << 1) | 1;
            return;
        }
        // The pair is reserved before descending. With three triangles, two of them in the first
        // child, the root is node 0, its children 1 and 2, and the first child's children 3 and 4,
        // so counter ends at 5.
        tagoptaabbtreenode* kids = nodes + counter;
        counter += 2;
        dst.data = reinterpret_cast<uintptr_t>(kids);
        CopyNode(model, src.first[0], kids[0], nodes, counter);
        CopyNode(model, src.first[1], kids[1], nodes, counter);
    }

    const void* owner_;
    long n_;
    TriangleFn fetch_;
    std::vector<long> indices_;
    std::vector<MeshBuildNode> pool_;
    MeshBuildNode root_{};
    long poolNext_ = 0;
};

const double* MeshTriangle(const void* owner, long i, double scratch[9])
{
    const auto* mesh = static_cast<const SLfacet*>(owner);
    const txpos* v = mesh->triangleIndex[i]->vertices;
    for (int k = 0; k < 3; ++k) {
        scratch[3 * k] = v[k].x;
        scratch[3 * k + 1] = v[k].y;
        scratch[3 * k + 2] = v[k].z;
    }
    return scratch;
}

const double* SetTriangle(const void* owner, long i, double*)
{
    const auto* set = static_cast<const tagfacets*>(owner);
    return slFacetsVertexSlot(set, set->triangleIndex[i]);
}

void DestroyInto(tagaabbtreemodel*& field)
{
    // Writing back the null result keeps the owner's field from pointing at a freed model.
    field = slDestroyAABBTreeModel(field);
}

} // namespace

struct AabbBoxBlock {
    AabbBoxBlock* previous;
    tagaabbnodebox records[kBoxBlockRecords];
};

// Takes the head of the free list, adding a block of records when the list is empty. Only next is
// reset: the coordinates are unset or left from an earlier use, so the caller must fill them.
tagaabbnodebox* AabbAllocBox(tagaabbtreemodel* model)
{
    if (!model)
        return nullptr;
    if (!model->freeBoxes) {
        auto* block = new AabbBoxBlock;
        block->previous = model->blocks;
        model->blocks = block;
        for (tagaabbnodebox& r : block->records) {
            r.next = model->freeBoxes;
            model->freeBoxes = &r;
        }
    }
    tagaabbnodebox* box = model->freeBoxes;
    model->freeBoxes = box->next;
    box->next = nullptr;
    return box;
}

// Puts a chain linked through next back on the free list. The records must come from this same
// model, since its blocks own their memory.
void AabbReleaseBoxChain(tagaabbtreemodel* model, tagaabbnodebox* first)
{
    while (first) {
        tagaabbnodebox* next = first->next;
        first->next = model->freeBoxes;
        model->freeBoxes = first;
        first = next;
    }
}

SL_API tagaabbtreemodel* slCreateAABBTreeModel()
{
    // Zeroed memory is the valid empty state: no tree, no blocks and an empty free list, so the
    // first box request allocates the first block.
    return static_cast<tagaabbtreemodel*>(std::calloc(1, sizeof(tagaabbtreemodel)));
}

SL_API void slClearAABBTreeModel(tagaabbtreemodel* model)
{
    if (!model || !model->tree)
        return;
    std::free(model->tree->nodes);
    std::free(model->tree);
    model->tree = nullptr;
}

// Accepts null and always returns null, so callers can assign the result to their pointer. Boxes
// are freed with their blocks, which makes every box pointer of the model invalid.
SL_API tagaabbtreemodel* slDestroyAABBTreeModel(tagaabbtreemodel* model)
{
    if (!model)
        return nullptr;
    slClearAABBTreeModel(model);
    while (model->blocks) {
        AabbBoxBlock* previous = model->blocks->previous;
        delete model->blocks;
        model->blocks = previous;
    }
    std::free(model);
    return nullptr;
}

namespace {
// The meshes, below the collision queries, free the trees they hold through this.
const bool g_treeReleaseInstalled = (slfacet::TreeReleaseSlot() = slDestroyAABBTreeModel, true);
} // namespace

// A polygon that is not a triangle ends the call before the mesh or its existing tree is changed.
// Later failures drop the tree, apart from kSlErrNoMemory.
SL_API long slBuildAABBTreeModelFacet(SLfacet* mesh)
{
    if (!mesh || !mesh->polygons)
        return kAabbErrMeshUnfit;
    long n = 0;
    for (const tagfacetlist* p = mesh->polygons; p; p = p->next, ++n)
        if (p->count != 3)
            return kSlFacetNotTriangle;
    mesh->triangleCount = static_cast<int32_t>(n);
    mesh->vertexCount = static_cast<int32_t>(3 * n);
    if (!mesh->aabbTree && !(mesh->aabbTree = slCreateAABBTreeModel()))
        return kSlErrNoMemory;
    if (slIndexedTriangle(mesh) != 0 || slTriangleCheckTopology(mesh) != 0 || n < 2) {
        DestroyInto(mesh->aabbTree);
        return kAabbErrMeshUnfit;
    }
    slClearAABBTreeModel(mesh->aabbTree);
    const long status = MeshTreeBuilder(mesh, n, MeshTriangle).Build(mesh->aabbTree);
    // The model stays on the mesh here, but without a tree, as it was cleared before the build.
    if (status == kSlErrNoMemory)
        return status;
    if (status != 0) {
        DestroyInto(mesh->aabbTree);
        return kAabbErrBuildFailed;
    }
    mesh->aabbTree->flags = 0;
    return 0;
}

SL_API long slBuildAABBTreeModelFacets(tagfacets* set)
{
    if (!set)
        return kAabbErrMeshUnfit;
    // A negative count is handed back as the status, leaving the set and its tree as they were.
    if (set->triangleCount < 0)
        return set->triangleCount;
    if (!set->aabbTree && !(set->aabbTree = slCreateAABBTreeModel()))
        return kSlErrNoMemory;
    if (set->triangleCount < 2) {
        DestroyInto(set->aabbTree);
        return kAabbErrMeshUnfit;
    }
    slClearAABBTreeModel(set->aabbTree);
    const long status = MeshTreeBuilder(set, set->triangleCount, SetTriangle).Build(set->aabbTree);
    if (status == kSlErrNoMemory)
        return status;
    if (status != 0) {
        DestroyInto(set->aabbTree);
        return kAabbErrBuildFailed;
    }
    set->aabbTree->flags = 0;
    return 0;
}
