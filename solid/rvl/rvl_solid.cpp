// Revolved solids as records: creation, destruction and copy, the process-wide element
// pool they draw from, numbering and lookup. The pool's spare records are released when
// the last live solid is destroyed. Not reentrant: one thread at a time.
#include <cstdlib>
#include <cstring>
#include <new>

#include "rvl/rvl_internal.h"
#include "sl_rvl.h"

namespace {

// A positive value counts the takes still allowed: set to 2, two takes succeed, then it rests at 0
// and each later take returns null until FailPoolAfter sets another value.
long g_poolTakesLeft = -1; // test hook; negative: unlimited

// Spare element records, linked through next; live solids counted to know when to release.
struct RvlFormHeap {
    tagRvlForms* spare = nullptr;
    long liveSolids = 0;
};

RvlFormHeap& Heap()
{
    static RvlFormHeap heap;
    return heap;
}

void ReleaseSpare()
{
    RvlFormHeap& heap = Heap();
    // The next pointer is read before the free because the record can't be touched afterwards. The
    // head moves on with each step, so the list ends null.
    while (heap.spare) {
        tagRvlForms* next = heap.spare->next;
        std::free(heap.spare);
        heap.spare = next;
    }
}

} // namespace

void rvl::FailPoolAfter(long records)
{
    g_poolTakesLeft = records;
}

SL_API tagRvlForms* slGetRvlFormHeap()
{
    if (g_poolTakesLeft == 0)
        return nullptr;
    if (g_poolTakesLeft > 0)
        --g_poolTakesLeft;
    RvlFormHeap& heap = Heap();
    tagRvlForms* form = heap.spare;
    if (form) {
        heap.spare = form->next;
    } else {
        form = static_cast<tagRvlForms*>(std::calloc(1, sizeof(tagRvlForms)));
        if (!form)
            return nullptr;
    }
    // A recycled record still holds values from its last use, so these fields are cleared on both
    // paths. Callers here then assign a whole element over the record, which brings in that
    // element's next, so they set next again themselves.
    form->next = nullptr;
    form->state = 0;
    form->attr = 0;
    std::memset(&form->aux, 0, sizeof form->aux);
    form->auxPtr = nullptr;
    form->center = txpos{0, 0, 0};
    form->radius = 0;
    form->tag = 0;
    return form;
}

// Gives records back to the pool rather than to the system. A null chain means something else: it
// frees the spare records.
SL_API tagRvlForms* slFreeRvlForm(tagRvlForms* chain)
{
    RvlFormHeap& heap = Heap();
    if (!chain) {
        ReleaseSpare();
        return nullptr;
    }
    if (!chain->next) {
        chain->next = heap.spare;
        heap.spare = chain;
        return nullptr;
    }
    // A longer chain keeps its own links and is hung on the end of the spare list, so only one
    // pointer changes.
    tagRvlForms** tail = &heap.spare;
    while (*tail)
        tail = &(*tail)->next;
    *tail = chain;
    return nullptr;
}

SL_API tagRvlForms* slCopyRvlForm(const tagRvlForms* first)
{
    tagRvlForms* head = nullptr;
    tagRvlForms** link = &head;
    for (const tagRvlForms* f = first; f; f = f->next) {
        tagRvlForms* copy = slGetRvlFormHeap();
        if (!copy) {
            slFreeRvlForm(head);
            return nullptr;
        }
        *copy = *f;
        // The assignment also copied the source's next. Left in place, it would make the freeing
        // of a half-built copy run on into the source list.
        copy->next = nullptr;
        *link = copy;
        link = &copy->next;
    }
    return head;
}

SL_API tagRvls* slCreateRvl()
{
    ++Heap().liveSolids;
    auto* solid = static_cast<tagRvls*>(std::calloc(1, sizeof(tagRvls)));
    if (!solid)
        return nullptr;
    solid->stepCount = kRvlDefaultStepCount;
    solid->subGrid = kRvlDefaultSubGrid;
    return solid;
}

SL_API tagRvls* slDestroyRvl(tagRvls* solid)
{
    if (solid) {
        if (solid->forms)
            slFreeRvlForm(solid->forms);
        std::free(solid->section);
        std::free(solid);
    }
    RvlFormHeap& heap = Heap();
    if (--heap.liveSolids <= 0) {
        heap.liveSolids = 0;
        ReleaseSpare();
    }
    return nullptr;
}

SL_API long slCopyRvl(tagRvls* destination, const tagRvls* source)
{
    if (!destination || !source)
        return kSlErrGeneral;
    // A source without elements gives the same code as a failed copy, and the destination is left
    // as it was.
    if (!source->forms)
        return kSlErrNoMemory;
    tagRvlForms* copy = slCopyRvlForm(source->forms);
    if (!copy)
        return kSlErrNoMemory;
    // The old elements go back only after the copy has succeeded, so a failure leaves the
    // destination whole, and copying a solid onto itself still has a list to read.
    if (destination->forms)
        slFreeRvlForm(destination->forms);
    destination->forms = copy;
    destination->color = source->color;
    destination->stepCount = source->stepCount;
    return kSlOk;
}

SL_API long slCountRvlForm(const tagRvls* solid)
{
    if (!solid)
        return kSlErrGeneral;
    long n = 0;
    for (const tagRvlForms* f = solid->forms; f; f = f->next)
        ++n;
    return n;
}

SL_API long slNumberingRvlForm(tagRvls* solid)
{
    // Ids follow list order from 1, so three elements get 1, 2 and 3. Adding or reordering
    // elements calls for a new numbering before lookups by id.
    uint32_t id = 0;
    for (tagRvlForms* f = solid ? solid->forms : nullptr; f; f = f->next)
        f->id = ++id;
    return 0;
}

SL_API tagRvlForms* slGetRvlFormFromID(tagRvls* solid, uint32_t id)
{
    for (tagRvlForms* f = solid ? solid->forms : nullptr; f; f = f->next)
        if (f->id == id)
            return f;
    return nullptr;
}
