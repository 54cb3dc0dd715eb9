// Insert shape records: creation and release, the node heaps and the setting angle.
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

#include "sl_facets.h"
#include "sl_rvl.h"
#include "txl_biteshape.h"

namespace {

// Guards both pools and the shape count. The node functions lock it themselves and it is not
// recursive, so do not call them while holding it.
std::mutex heapMutex;
tagBiteForms* formPool = nullptr;
tagBiteViews* viewPool = nullptr;
long liveShapeCount = 0;
std::atomic<unsigned char> arcDivMode{0};

template <typename Node>
Node* TakeNode(Node*& pool)
{
    {
        std::lock_guard<std::mutex> lock(heapMutex);
        if (pool) {
            Node* node = pool;
            pool = node->next;
            // A recycled node still carries its old link and data, so it is cleared like a new
            // one.
            std::memset(static_cast<void*>(node), 0, sizeof(Node));
            return node;
        }
    }
    Node* node = new (std::nothrow) Node;
    if (node)
        std::memset(static_cast<void*>(node), 0, sizeof(Node));
    return node;
}

// The caller must hold heapMutex.
template <typename Node>
void FreePool(Node*& pool)
{
    Node* node = pool;
    pool = nullptr;
    while (node) {
        Node* next = node->next;
        delete node;
        node = next;
    }
}

template <typename Node>
Node* GiveChain(Node*& pool, Node* chain)
{
    std::lock_guard<std::mutex> lock(heapMutex);
    // A null chain is the request to release the whole pool, not a no-op, so callers with a
    // possibly empty list test it first.
    if (!chain) {
        FreePool(pool);
        return nullptr;
    }
    Node* last = chain;
    while (last->next)
        last = last->next;
    last->next = pool;
    pool = chain;
    return nullptr;
}

} // namespace

tagBiteShape* txlCreateBiteShape()
{
    tagBiteShape* shape = new (std::nothrow) tagBiteShape;
    if (shape)
        std::memset(static_cast<void*>(shape), 0, sizeof(tagBiteShape));
    std::lock_guard<std::mutex> lock(heapMutex);
    // The count rises even when the allocation failed. Pair every call with txlDestroyBiteShape,
    // which accepts null and lowers it again.
    ++liveShapeCount;
    return shape;
}

tagBiteShape* txlDestroyBiteShape(tagBiteShape* shape)
{
    if (shape) {
        if (shape->outline)
            txlFreeBiteFormList(shape->outline);
        if (shape->insertOutline)
            txlFreeBiteFormList(shape->insertOutline);
        for (tagBiteViews* view : {shape->viewOffsetPlaced, shape->viewInsertPlaced, shape->viewOutlineLocal,
                                   shape->viewInsertLocal})
            if (view)
                txlFreeBiteViewList(view);
        slFreeRvlForm(shape->rvlOutline);
        slFreeRvlForm(shape->rvlBite);
        slDestroyFacets(shape->toolFacets);
        slDestroyFacets(shape->insertFacets);
        slDestroyFacets(shape->holderFacets);
        delete shape;
    }
    // The lock is taken only now, because the list releases above take it too. When the last shape
    // goes, the pooled views are deleted; pooled form nodes stay until txlFreeBiteFormList gets
    // null.
    std::lock_guard<std::mutex> lock(heapMutex);
    if (--liveShapeCount <= 0) {
        liveShapeCount = 0;
        FreePool(viewPool);
    }
    return nullptr;
}

tagBiteForms* txlGetBiteFormListHeap() { return TakeNode(formPool); }
tagBiteForms* txlFreeBiteFormList(tagBiteForms* chain) { return GiveChain(formPool, chain); }
tagBiteViews* txlGetBiteViewListHeap() { return TakeNode(viewPool); }
tagBiteViews* txlFreeBiteViewList(tagBiteViews* chain) { return GiveChain(viewPool, chain); }

// The sign of the setting carries the mirroring: -400 gives angle 40 and mirrored 1. A positive
// setting is passed on unreduced, so 400 stays 400. Either output may be null.
void txlGetBiteSetting(double setting, double* angle, long* mirrored)
{
    const bool negative = setting < 0.0;
    const double value = negative ? std::fmod(-setting, 360.0) : setting;
    if (angle)
        *angle = value;
    if (mirrored)
        *mirrored = negative ? 1 : 0;
}

// Mode 1 makes DivideArc split arcs evenly; other values use fixed steps.
void txlSetBiteArcDiv(unsigned char mode) { arcDivMode = mode; }
unsigned char txlGetBiteArcDiv() { return arcDivMode; }
