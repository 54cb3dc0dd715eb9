// The B-rep record: lifecycle, snapshot, growable tables, winged-edge navigation and id lists.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

#include "brep/brep_internal.h"
#include "sl_brep.h"
#include "sl_geom_status.h"

namespace {

// Tables grow by whole steps of this many records, so that most additions need no reallocation.
constexpr long kTableStep = 1000;
// Counts and capacities are int32_t; this bound keeps them below the largest value of that type.
constexpr long kTableLimit = 0x7FFFFFFE;

template <typename T>
T* AllocZeroed(long n)
{
    // Asks for at least one record, so a null result means lack of memory and not an empty table.
    return static_cast<T*>(std::calloc(n > 0 ? static_cast<size_t>(n) : 1, sizeof(T)));
}

// Resizes a table to n records; on failure the old table stays and false is returned.
template <typename T>
bool Resize(T*& table, long n)
{
    // The old pointer is replaced only after success, since a failed realloc leaves the old block
    // allocated. Records beyond the old size are not zeroed.
    void* grown = std::realloc(table, static_cast<size_t>(n > 0 ? n : 1) * sizeof(T));
    if (grown == nullptr)
        return false;
    table = static_cast<T*>(grown);
    return true;
}

// Reserves n entries at the end of a table; a failed growth keeps the old table and count.
template <typename T>
long AddEntries(T*& table, int32_t& count, int32_t& capacity, long n)
{
    // Tested before anything changes, so a refused request leaves the table as it was.
    if (static_cast<long>(count) + n >= kTableLimit)
        return kBrepErrTableLimit;
    long wanted = capacity;
    // The comparison is >=, so at least one entry stays free after the reservation: from an empty
    // table, 1000 entries lead to a capacity of 2000.
    while (count + n >= wanted)
        wanted += kTableStep;
    if (wanted != capacity) {
        // Growth may move the table, after which pointers and references to its records are no
        // longer valid.
        if (!Resize(table, wanted))
            return kSlErrNoMemory;
        capacity = static_cast<int32_t>(wanted);
    }
    // The old count is the index of the first new entry. The caller has to fill the entries, as
    // grown memory has undefined contents.
    long first = count;
    count = static_cast<int32_t>(count + n);
    return first;
}

// Makes room without changing the count and returns the number of free entries, always more than
// one step. With 500 of 1000 in use, 1500 >= 1000 raises the capacity to 2000 and the result is
// 1500.
template <typename T>
long ExpandTable(T*& table, int32_t count, int32_t& capacity)
{
    if (static_cast<long>(capacity) + kTableStep >= kTableLimit)
        return kBrepErrTableLimit;
    long wanted = capacity;
    while (count + kTableStep >= wanted)
        wanted += kTableStep;
    if (wanted != capacity) {
        if (!Resize(table, wanted))
            return kSlErrNoMemory;
        capacity = static_cast<int32_t>(wanted);
    }
    return capacity - count;
}

// Clears the caller's pointer too, so the table cannot be freed a second time through it.
template <typename T>
void FreeTable(T*& table)
{
    std::free(table);
    table = nullptr;
}

// Makes the snapshot table hold `capacity` records (reallocating when asked or when the
// sizes differ) and copies the live records into it.
template <typename T>
bool SaveTable(T*& saved, int32_t& savedCount, int32_t& savedCapacity, const T* live, int32_t count,
               int32_t capacity, bool always)
{
    if (always || savedCapacity != capacity) {
        // The old snapshot goes first, and its count and capacity drop to 0 with it, so a failed
        // allocation leaves an empty snapshot and not counts without a table.
        FreeTable(saved);
        savedCount = 0;
        savedCapacity = 0;
        saved = AllocZeroed<T>(capacity);
        if (saved == nullptr)
            return false;
        savedCapacity = capacity;
    }
    // With no records both pointers may be null, which memcpy does not accept even for zero bytes.
    if (count > 0)
        std::memcpy(saved, live, static_cast<size_t>(count) * sizeof(T));
    savedCount = count;
    return true;
}

// Copies a snapshot back and keeps the live table if the saved records fit. A table grown to 3000
// with 500 records saved stays at 3000 and only its count falls to 500.
template <typename T>
bool RestoreTable(T*& live, int32_t& count, int32_t& capacity, const T* saved, int32_t savedCount,
                  int32_t savedCapacity)
{
    if (capacity < savedCount) {
        // The live table is freed only once its replacement exists, so a failure here keeps the
        // current records.
        T* fresh = AllocZeroed<T>(savedCapacity);
        if (fresh == nullptr)
            return false;
        FreeTable(live);
        live = fresh;
        capacity = savedCapacity;
    }
    if (savedCount > 0)
        std::memcpy(live, saved, static_cast<size_t>(savedCount) * sizeof(T));
    count = savedCount;
    return true;
}

// The box and colour follow only when all three tables are stored. A null solid counts as success.
long TakeSnapshot(tagBreps* solid, bool always)
{
    if (solid == nullptr)
        return 0;
    if (!SaveTable(solid->ftbl_sav, solid->fcnt_sav, solid->fcap_sav, solid->ftbl, solid->fcnt, solid->fcap, always)
        || !SaveTable(solid->wtbl_sav, solid->wcnt_sav, solid->wcap_sav, solid->wtbl, solid->wcnt, solid->wcap, always)
        || !SaveTable(solid->vtbl_sav, solid->vcnt_sav, solid->vcap_sav, solid->vtbl, solid->vcnt, solid->vcap, always))
        return kSlErrNoMemory;
    solid->minmax_sav = solid->minmax;
    solid->color_sav = solid->color;
    return 0;
}

// The same wel seen from its other end: 4 to 7 with facets 2 left and 5 right becomes 7 to 4 with
// 5 left and 2 right. Ends, following wels and facets must swap together, or left and right would
// no longer match the direction.
tagBrepWels TurnedRound(tagBrepWels w)
{
    tagBrepWels t = w;
    t.vs = w.ve;
    t.ve = w.vs;
    t.wl = w.wr;
    t.wr = w.wl;
    t.fl = w.fr;
    t.fr = w.fl;
    return t;
}

} // namespace

// All zeros is a valid empty solid: null tables with zero counts, which the growth functions can
// start from.
SL_API tagBreps* slCreateBrep()
{
    return AllocZeroed<tagBreps>(1);
}

// Returns null so that the caller can clear its pointer in the same statement.
SL_API tagBreps* slDestroyBrep(tagBreps* solid)
{
    if (solid != nullptr) {
        slResetBrep(solid);
        std::free(solid);
    }
    return nullptr;
}

// Frees the live tables and the snapshot but keeps the record itself. The zeroing makes it
// reusable and a repeated reset harmless, because free accepts null. A record that was never
// initialised must not be passed in.
SL_API long slResetBrep(tagBreps* solid)
{
    if (solid == nullptr)
        return 0;
    std::free(solid->ftbl);
    std::free(solid->wtbl);
    std::free(solid->vtbl);
    std::free(solid->ftbl_sav);
    std::free(solid->wtbl_sav);
    std::free(solid->vtbl_sav);
    std::memset(solid, 0, sizeof(*solid));
    return 0;
}

// A deep copy of the live tables with the source's capacities. The target's own snapshot is
// dropped and the source's is not taken over. The two must be different solids, since the target
// is emptied first.
SL_API long slCopyBrep(tagBreps* target, const tagBreps* source)
{
    if (target == nullptr || source == nullptr)
        return kSlErrGeneral;
    slResetBrep(target);
    target->ftbl = AllocZeroed<tagBrepFacets>(source->fcap);
    target->wtbl = AllocZeroed<tagBrepWels>(source->wcap);
    target->vtbl = AllocZeroed<tagBrepVrtxs>(source->vcap);
    // Resetting frees whichever tables were obtained, so a failed copy leaves an empty target.
    if (target->ftbl == nullptr || target->wtbl == nullptr || target->vtbl == nullptr) {
        slResetBrep(target);
        return kSlErrNoMemory;
    }
    if (source->fcnt > 0)
        std::memcpy(target->ftbl, source->ftbl, static_cast<size_t>(source->fcnt) * sizeof(tagBrepFacets));
    if (source->wcnt > 0)
        std::memcpy(target->wtbl, source->wtbl, static_cast<size_t>(source->wcnt) * sizeof(tagBrepWels));
    if (source->vcnt > 0)
        std::memcpy(target->vtbl, source->vtbl, static_cast<size_t>(source->vcnt) * sizeof(tagBrepVrtxs));
    target->fcnt = source->fcnt;
    target->wcnt = source->wcnt;
    target->vcnt = source->vcnt;
    target->fcap = source->fcap;
    target->wcap = source->wcap;
    target->vcap = source->vcap;
    target->minmax = source->minmax;
    return 0;
}

// Reuses the snapshot tables while the capacities match, which makes repeated saves cheap.
SL_API long slSaveBrep(tagBreps* solid)
{
    return TakeSnapshot(solid, false);
}

// Allocates the snapshot tables anew even when their sizes would fit.
SL_API long slInitBrep_sav(tagBreps* solid)
{
    return TakeSnapshot(solid, true);
}

// Goes back to the last snapshot, which stays in place and can be restored again. On a solid that
// was never saved the saved counts are 0, so the result is empty.
SL_API long slRestoreBrep(tagBreps* solid)
{
    if (solid == nullptr)
        return 0;
    if (!RestoreTable(solid->ftbl, solid->fcnt, solid->fcap, solid->ftbl_sav, solid->fcnt_sav, solid->fcap_sav)
        || !RestoreTable(solid->wtbl, solid->wcnt, solid->wcap, solid->wtbl_sav, solid->wcnt_sav, solid->wcap_sav)
        || !RestoreTable(solid->vtbl, solid->vcnt, solid->vcap, solid->vtbl_sav, solid->vcnt_sav, solid->vcap_sav))
        return kSlErrNoMemory;
    solid->minmax = solid->minmax_sav;
    solid->color = solid->color_sav;
    return 0;
}

// Rolls both solids back to their snapshots. Neither is freed, and the statuses of the restores
// are dropped.
SL_API void brRECORY_and_DESTORYbrep(tagBreps* a, tagBreps* b)
{
    slRestoreBrep(a);
    slRestoreBrep(b);
}

// Returns the index of the first of n new entries or an error code, as do the two functions below.
SL_API long brADDvrtx(tagBreps* solid, long n)
{
    return AddEntries(solid->vtbl, solid->vcnt, solid->vcap, n);
}

SL_API long brADDwel(tagBreps* solid, long n)
{
    return AddEntries(solid->wtbl, solid->wcnt, solid->wcap, n);
}

SL_API long brADDfacet(tagBreps* solid, long n)
{
    return AddEntries(solid->ftbl, solid->fcnt, solid->fcap, n);
}

SL_API long brEXPANDvtbl(tagBreps* solid)
{
    return ExpandTable(solid->vtbl, solid->vcnt, solid->vcap);
}

SL_API long brEXPANDwtbl(tagBreps* solid)
{
    return ExpandTable(solid->wtbl, solid->wcnt, solid->wcap);
}

SL_API long brEXPANDftbl(tagBreps* solid)
{
    return ExpandTable(solid->ftbl, solid->fcnt, solid->fcap);
}

// Sets the table pointer only. The caller looks after any previous table as well as the count and
// capacity; the same holds for the wel and vertex versions.
SL_API long brMALLOCfacet(tagBreps* solid, long n)
{
    solid->ftbl = AllocZeroed<tagBrepFacets>(n);
    return solid->ftbl != nullptr ? 0 : kSlErrGeneral;
}

SL_API long brMALLOCwel(tagBreps* solid, long n)
{
    solid->wtbl = AllocZeroed<tagBrepWels>(n);
    return solid->wtbl != nullptr ? 0 : kSlErrGeneral;
}

SL_API long brMALLOCvrtx(tagBreps* solid, long n)
{
    solid->vtbl = AllocZeroed<tagBrepVrtxs>(n);
    return solid->vtbl != nullptr ? 0 : kSlErrGeneral;
}

// Like its two siblings, leaves the capacity field alone, so the caller has to store n there.
SL_API long brREALLOCfacet(tagBreps* solid, long n)
{
    return Resize(solid->ftbl, n) ? 0 : kSlErrGeneral;
}

SL_API long brREALLOCwel(tagBreps* solid, long n)
{
    return Resize(solid->wtbl, n) ? 0 : kSlErrGeneral;
}

SL_API long brREALLOCvrtx(tagBreps* solid, long n)
{
    return Resize(solid->vtbl, n) ? 0 : kSlErrGeneral;
}

// The counters move without a look at the capacity, so room must be made first, for instance with
// brEXPANDftbl.
SL_API void brINCRfcnt(tagBreps* solid) { ++solid->fcnt; }
SL_API void brINCRwcnt(tagBreps* solid) { ++solid->wcnt; }
SL_API void brINCRvcnt(tagBreps* solid) { ++solid->vcnt; }
// Gives up the last entry without clearing its record.
SL_API void brDECRfcnt(tagBreps* solid) { --solid->fcnt; }
SL_API void brDECRwcnt(tagBreps* solid) { --solid->wcnt; }
SL_API void brDECRvcnt(tagBreps* solid) { --solid->vcnt; }

// Points into the table itself, so the result holds only until the table is next reallocated. The
// index is not checked.
SL_API tagBrepFacets* slGetFacetBrep(tagBreps* solid, unsigned long index)
{
    return &solid->ftbl[index];
}

// Wel w turned to start at vertex v; a wel with no ends (-1 throughout) when v is no end of
// it or w names no entry of the table (a walk that ran off a broken loop).
SL_API tagBrepWels brSTNDRZwel(const tagBreps* solid, long v, long w)
{
    tagBrepWels wel{};
    // The bound is the capacity and not the count, so entries in reserved room that is not yet
    // counted can be read too.
    if (w >= 0 && w < solid->wcap) {
        wel = solid->wtbl[w];
        if (wel.vs == v)
            return wel;
        if (wel.ve == v)
            return TurnedRound(wel);
    }
    wel.vs = wel.ve = wel.wl = wel.wr = wel.fl = wel.fr = -1;
    wel.life = 0xFFFF;
    return wel;
}

// Steps from e to the wel after it round its left facet, turned to start where e ends. For this, e
// must itself already run in the direction of the walk.
SL_API tagBrepWels brRIGHTswel(const tagBreps* solid, const tagBrepWels* e, long* index)
{
    *index = e->wl;
    return brSTNDRZwel(solid, e->ve, e->wl);
}

SL_API tagBrepWels brLEFTswel(const tagBreps* solid, const tagBrepWels* e, long* index)
{
    return brRIGHTswel(solid, e, index);
}

// Two steps round the left facet. In a triangle 0, 1, 2 with e from 0 to 1, the first step gives 1
// to 2 and the second finds the edge between 2 and 0, returned as 0 to 2. If the first step fails,
// its wl of -1 makes the second one fail too.
SL_API tagBrepWels brLEFT2swel(const tagBreps* solid, tagBrepWels e, long* index)
{
    long nextIndex = 0;
    tagBrepWels next = brRIGHTswel(solid, &e, &nextIndex);
    *index = next.wl;
    return brSTNDRZwel(solid, e.vs, next.wl);
}

// Relies on wid[k] being the edge that leaves corner k. If that wel does not touch vid[k], out[k]
// is the wel with no ends.
SL_API void brGET3SWELccw(const tagBreps* solid, long f, tagBrepWels out[3])
{
    const tagBrepFacets& facet = solid->ftbl[f];
    for (int k = 0; k < 3; ++k)
        out[k] = brSTNDRZwel(solid, facet.vid[k], facet.wid[k]);
}

// Stores e as wel w; -1, storing nothing, when w names no entry of the table.
SL_API long brUPDATEswel(tagBreps* solid, tagBrepWels e, long w)
{
    if (w < 0 || w >= solid->wcap)
        return kSlErrGeneral;
    solid->wtbl[w] = e;
    return w;
}

// Each id goes before the earlier ones, so adding 1, 2 and 3 gives 3, 2, 1. When memory runs out
// the list is unchanged.
SL_API long brLISTid_front(idlists** head, long id)
{
    idlists* node = static_cast<idlists*>(std::malloc(sizeof(idlists)));
    if (node == nullptr)
        return kSlErrGeneral;
    node->id = static_cast<int32_t>(id);
    node->next = *head;
    *head = node;
    return 0;
}

SL_API idlists* brFREEidlist(idlists* chain)
{
    while (chain != nullptr) {
        // The link has to be read before its node is freed.
        idlists* next = chain->next;
        std::free(chain);
        chain = next;
    }
    return nullptr;
}

// The hook callers invoke on an invalid solid: composes its texts and emits them nowhere,
// so that a debugger breakpoint here shows what was found.
SL_API void brINVALIDmsg(const tagBreps* solid, const wchar_t* where, const wchar_t* what)
{
    wchar_t first[256];
    wchar_t second[256];
    std::swprintf(first, 256, L"(%p : %ls) %ls\n", static_cast<const void*>(solid), where ? where : L"",
                  what ? what : L"");
    // The counts can be read only from an actual solid; for null just the first text is composed.
    if (solid != nullptr)
        std::swprintf(second, 256, L"F%ld,W%ld,V%ld\n", static_cast<long>(solid->fcnt),
                      static_cast<long>(solid->wcnt), static_cast<long>(solid->vcnt));
}

// Hands the tables of built over to target without copying them. Afterwards target owns them, so
// built must not be reset or freed as well. The target's snapshot and colour stay as they are.
void brep::InstallTables(tagBreps* target, const tagBreps& built)
{
    std::free(target->ftbl);
    std::free(target->wtbl);
    std::free(target->vtbl);
    target->ftbl = built.ftbl;
    target->wtbl = built.wtbl;
    target->vtbl = built.vtbl;
    target->fcnt = built.fcnt;
    target->wcnt = built.wcnt;
    target->vcnt = built.vcnt;
    target->fcap = built.fcap;
    target->wcap = built.wcap;
    target->vcap = built.vcap;
    target->minmax = built.minmax;
}
