// Meshes read from STL files: the reader's callback adds every triangle to the mesh or
// element buffer being built, which the builder keeps for the length of the read.

#include "facets/facet_internal.h"
#include "sl_stl.h"

namespace {

// Target of the read in progress on this thread.
struct StlTarget {
    SLfacet* mesh = nullptr;
    tagfacetelmlists* block = nullptr; // current (newest) block of the chain
    long colour = 0;
};
// The reader's callback receives the normal and three points and nothing else, so the target has
// to reach it through this variable. One copy per thread keeps reads on different threads apart.
thread_local StlTarget t_target;

int32_t slAddTriangleCallback(txpos normal, txpos p1, txpos p2, txpos p3)
{
    const txpos v[3] = {p1, p2, p3};
    return static_cast<int32_t>(slAddFacet(t_target.mesh, v, &normal, 3, t_target.colour, 0));
}

int32_t AddTriangleToBlocks(txpos normal, txpos p1, txpos p2, txpos p3)
{
    // A full block is not extended. A new one is put in front of it, so t_target.block stays the
    // head of the chain and the block with free room.
    if (t_target.block->elementCount >= kSlFacetElmCapacity) {
        tagfacetelmlists* block = slCreateFacetElmList();
        // On failure the full chain is still in t_target, where slBuildFacetsSTL picks it up and
        // frees it.
        if (block == nullptr)
            return kSlErrNoMemory;
        block->nextBlock = t_target.block;
        t_target.block = block;
    }
    return static_cast<int32_t>(slAddFacetElmList(t_target.block, p1, p2, p3, normal, normal, normal));
}

void FreeBlocks(tagfacetelmlists* block)
{
    while (block != nullptr) {
        // The link is read before the block is destroyed, because it lives inside the block.
        tagfacetelmlists* next = block->nextBlock;
        slDestroyFacetElmList(block);
        block = next;
    }
}

} // namespace

long slBuildFacetSTL(SLfacet* mesh, const wchar_t* path, long colour, txpos position)
{
    if (path == nullptr)
        return kSlErrOpenRead;
    if (mesh == nullptr)
        return kSlFacetNull;
    slResetFacet(mesh);
    // The target must be in place before the read starts, and it is cleared right after so that no
    // pointer to the caller's mesh outlives the call.
    t_target = {mesh, nullptr, colour};
    long status = slReadSTL(path, slAddTriangleCallback);
    t_target = StlTarget();
    if (status == 0)
        status = slTransFacet(mesh, position);
    if (status == 0)
        status = slSetMinMaxFacet(mesh);
    // A file without triangles leaves no polygons to enclose, so the sphere step is skipped and
    // the empty mesh counts as success.
    if (status == 0 && mesh->polygons != nullptr)
        status = slMakeSphere4Facet(mesh);
    return status;
}

tagfacets* slBuildFacetsSTL(const wchar_t* path, long colour, txpos position)
{
    if (path == nullptr || path[0] == L'\0')
        return nullptr;
    t_target = {nullptr, slCreateFacetElmList(), colour};
    if (t_target.block == nullptr) {
        slSetFacetError(kSlErrNoMemory);
        return nullptr;
    }
    long status = slReadSTL(path, AddTriangleToBlocks);
    // The head is fetched again after the read, since the callback moves it whenever a block fills
    // up. The block created above may by now be the tail.
    tagfacetelmlists* chain = t_target.block;
    t_target = StlTarget();
    if (status != 0) {
        slSetFacetError(status);
        FreeBlocks(chain);
        return nullptr;
    }
    tagfacets* set = slBuildFacetFromElm(chain, colour);
    // The blocks are only input for the set, so they are released whether or not the set could be
    // built.
    FreeBlocks(chain);
    if (set == nullptr) {
        slSetFacetError(kSlErrNoMemory);
        return nullptr;
    }
    status = slTransFacets(set, position);
    if (status == 0)
        status = slMakeSphere4Facets(set);
    if (status == 0)
        status = slSetMinMaxFacets(set);
    if (status != 0) {
        slSetFacetError(status);
        return slDestroyFacets(set);
    }
    return set;
}
