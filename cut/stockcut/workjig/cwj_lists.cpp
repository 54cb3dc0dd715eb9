// The four definition lists of a work-and-jig set: keyword tables, lookup by id with the
// free-number query, storing copies (grouped stocks kept together) and erasing.
#include <cwchar>
#include <initializer_list>
#include <new>

#include "sl_facets.h"
#include "sl_rvl.h"
#include "sl_bass.h"
#include "stockcut/workjig/cwj_internal.h"

// clang-format off
const tagCwjDefLang txlCwjStockLang[] = {
    {L"BOX", 8451}, {L"CYLINDER", 8706}, {L"STEPBAR", 13056}, {L"STL", 11904}, {L"CYLINDER_X", 11266},
    {L"CYLINDER_Y", 11522}, {L"PRISM", 9732}, {L"PRISM_EX", 9991}, {L"PYRAMID", 10245}, {L"PYRAMID_EX", 10504},
    {L"CYLINDER_EX", 8964}, {L"CONE", 9219}, {L"CONE_EX", 9478}, {L"FILLET", 10754}, {L"FILLET_EX", 11013},
    {L"RVL", 12160}, {L"DXF", 12416}, {nullptr, 0}};
// The lookups stop at the null keyword, so each table must keep its closing row. "STL" has a
// different code in each section, so a keyword means something only together with its table.
const tagCwjDefLang txlCwjChuckLang[] = {{L"BAR", 16642}, {L"STL", 17024}, {nullptr, 0}};
const tagCwjDefLang txlCwjJawLang[] = {
    {L"OUTER", 20743}, {L"INNER", 20999}, {L"UDEF", 21248}, {L"STL", 21634}, {nullptr, 0}};
const tagCwjDefLang txlCwjJigLang[] = {{L"STL", 24960}, {nullptr, 0}};
// clang-format on

namespace txl::cwj {

namespace {

// Frees the solids and the record but leaves the list alone; the caller must unlink the record or
// save its link first.
void FreeDefinition(tagCwjDef* d)
{
    txlResetCwjCell(d);
    delete d;
}

// Ids are compared as numbers: "7", "0007" and "7a" all take 7. An id that starts with a letter
// reads as 0 and takes none, since the search starts at 1.
bool IdTaken(const tagCwjDef* list, long number)
{
    for (const tagCwjDef* d = list; d; d = d->next)
        if (std::wcstol(d->id, nullptr, 10) == number)
            return true;
    return false;
}

bool Grouped(const tagCwjDef* d) { return txlCwjGroup(d->code) != 0; }
// Two ungrouped stocks also compare equal, both having group 0, so PutStock tests Grouped first.
bool SameGroup(const tagCwjDef* a, const tagCwjDef* b) { return txlCwjGroup(a->code) == txlCwjGroup(b->code); }

// A copy of the record without its link and built solids.
tagCwjDef* Copy(const tagCwjDef* source)
{
    // The plain copy duplicates the pointers to the solids as well. They are cleared below because
    // two records owning one solid would free it twice.
    auto* copy = new (std::nothrow) tagCwjDef(*source);
    if (copy) {
        copy->next = nullptr;
        copy->built = nullptr;
        copy->facet = nullptr;
    }
    return copy;
}

} // namespace

// Gives the address of the list head, so that callers can change the head itself. The set must not
// be null.
tagCwjDef** ListOf(tagWorkJig* set, Section section)
{
    switch (section) {
    case Section::Stock: return &set->stocks;
    case Section::Chuck: return &set->chucks;
    case Section::Jaw: return &set->jaws;
    case Section::Jig: return &set->jigs;
    }
    return nullptr;
}

tagCwjDef* cwjListFind(tagCwjDef* list, wchar_t* id, long length)
{
    if (!id)
        return nullptr;
    // An id that starts with a line feed asks for a free number. With "0001", "0002" and "0005" in
    // the list, "0003" is written over the id; the result is null, as for an id not found.
    if (id[0] == L'\n') {
        long free = 1;
        while (IdTaken(list, free))
            ++free;
        // The length is the room in the caller's buffer, and four digits need five characters with
        // the terminator.
        if (length > 0)
            std::swprintf(id, static_cast<size_t>(length), L"%04ld", free);
        return nullptr;
    }
    for (tagCwjDef* d = list; d; d = d->next)
        if (std::wcscmp(d->id, id) == 0)
            return d;
    return nullptr;
}

namespace {

// New definitions go to the front, so storing A and then B leaves B, A. A null definition or a
// failed copy leaves the list unchanged.
tagCwjDef* PutFront(tagCwjDef** list, const tagCwjDef* definition)
{
    tagCwjDef* copy = definition ? Copy(definition) : nullptr;
    if (copy) {
        copy->next = *list;
        *list = copy;
    }
    return copy;
}

tagCwjDef* PutStock(tagWorkJig* set, const tagCwjDef* definition)
{
    if (!Grouped(definition))
        return PutFront(&set->stocks, definition);
    tagCwjDef** at = &set->stocks;
    // Only a group at the head of the list is extended, after its last piece; otherwise the new
    // pieces start at the front. With G1a, G1b, X in the list, G1c goes between G1b and X.
    if (*at && SameGroup(*at, definition))
        while (*at && SameGroup(*at, definition))
            at = &(*at)->next;
    tagCwjDef* first = nullptr;
    // The definition may be the first of a chain; the pieces that follow it with the same group
    // are stored too.
    for (const tagCwjDef* d = definition; d && SameGroup(d, definition); d = d->next) {
        tagCwjDef* copy = Copy(d);
        if (!copy)
            break;
        copy->next = *at;
        *at = copy;
        // Moving on to the link of the new copy keeps the pieces in their source order, which is
        // the order they are stacked in.
        at = &copy->next;
        if (!first)
            first = copy;
    }
    return first;
}

long Erase(tagCwjDef** list, tagCwjDef* definition, bool withGroup)
{
    // This points at the link that leads to the record, so the head needs no special case.
    tagCwjDef** at = list;
    while (*at && *at != definition)
        at = &(*at)->next;
    // A null definition or one from another list ends the walk at the null link and is refused
    // before any of its fields is read.
    if (!*at || !definition)
        return kTxlErrRefused;
    // The group and the following record are taken now, because the definition is freed before
    // they are used.
    const int32_t group = txlCwjGroup(definition->code);
    *at = definition->next;
    tagCwjDef* following = definition->next;
    FreeDefinition(definition);
    // Only the pieces behind the erased one go with it: erasing the second of three leaves the
    // first. Pass the first piece to remove a whole group.
    if (withGroup && group != 0)
        while (following && txlCwjGroup(following->code) == group) {
            *at = following->next;
            FreeDefinition(following);
            following = *at;
        }
    return 0;
}

void FreeList(tagCwjDef* list)
{
    while (list) {
        tagCwjDef* next = list->next;
        FreeDefinition(list);
        list = next;
    }
}

} // namespace

} // namespace txl::cwj

using namespace txl::cwj;

// The match is exact, case included. A null table or keyword gives null.
const tagCwjDefLang* txlCwjLangToCode(const tagCwjDefLang* table, const wchar_t* keyword)
{
    for (const tagCwjDefLang* row = table; row && row->keyword && keyword; ++row)
        if (std::wcscmp(row->keyword, keyword) == 0)
            return row;
    return nullptr;
}

// The code must come without its group bits, or no row matches; callers mask it with kCwjShapeMask
// first.
const tagCwjDefLang* txlCwjCodeToLang(const tagCwjDefLang* table, int32_t code)
{
    for (const tagCwjDefLang* row = table; row && row->keyword; ++row)
        if (row->code == code)
            return row;
    return nullptr;
}

tagWorkJig* txlCreateWorkJig() { return new (std::nothrow) tagWorkJig{}; }

// Returns null on both paths, so a caller can clear its pointer with the result.
tagWorkJig* txlDestroyWorkJig(tagWorkJig* set)
{
    if (!set)
        return nullptr;
    for (const Section s : {Section::Stock, Section::Chuck, Section::Jaw, Section::Jig})
        FreeList(*ListOf(set, s));
    delete set;
    return nullptr;
}

// With a null set the free-number query is not answered either, and the id keeps its line feed.
tagCwjDef* txlGetStock(tagWorkJig* set, wchar_t* id, long n) { return set ? cwjListFind(set->stocks, id, n) : nullptr; }
tagCwjDef* txlGetChuck(tagWorkJig* set, wchar_t* id, long n) { return set ? cwjListFind(set->chucks, id, n) : nullptr; }
tagCwjDef* txlGetJaw(tagWorkJig* set, wchar_t* id, long n) { return set ? cwjListFind(set->jaws, id, n) : nullptr; }
tagCwjDef* txlGetJig(tagWorkJig* set, wchar_t* id, long n) { return set ? cwjListFind(set->jigs, id, n) : nullptr; }

// The definition is tested here because PutStock reads its group at once; PutFront copes with null
// by itself.
tagCwjDef* txlPutStock(tagWorkJig* set, const tagCwjDef* d) { return set && d ? PutStock(set, d) : nullptr; }
tagCwjDef* txlPutChuck(tagWorkJig* set, const tagCwjDef* d) { return set ? PutFront(&set->chucks, d) : nullptr; }
tagCwjDef* txlPutJaw(tagWorkJig* set, const tagCwjDef* d) { return set ? PutFront(&set->jaws, d) : nullptr; }
tagCwjDef* txlPutJig(tagWorkJig* set, const tagCwjDef* d) { return set ? PutFront(&set->jigs, d) : nullptr; }

// Only stocks are erased with the rest of their group.
long txlEraseStock(tagWorkJig* set, tagCwjDef* d) { return set ? Erase(&set->stocks, d, true) : kTxlErrRefused; }
long txlEraseChuck(tagWorkJig* set, tagCwjDef* d) { return set ? Erase(&set->chucks, d, false) : kTxlErrRefused; }
long txlEraseJaw(tagWorkJig* set, tagCwjDef* d) { return set ? Erase(&set->jaws, d, false) : kTxlErrRefused; }
long txlEraseJig(tagWorkJig* set, tagCwjDef* d) { return set ? Erase(&set->jigs, d, false) : kTxlErrRefused; }

// Frees what the record owns but neither the record nor its link. The three solids must go before
// the structure that holds them, and clearing the pointer lets the reset be repeated.
void txlResetCwjCell(tagCwjDef* d)
{
    if (!d)
        return;
    d->facet = slDestroyFacet(d->facet);
    if (d->built) {
        slDestroyRvl(d->built->rvl);
        slDestroyBass(d->built->bass);
        slDestroyFacets(d->built->triangles);
        delete d->built;
        d->built = nullptr;
    }
}

long txlCopyCwjCells(tagCwjDef* destination, const tagCwjDef* source)
{
    if (!destination || !source)
        return kTxlErrArgument;
    // The assignment below overwrites the link as well, and without this copy the rest of the
    // destination's list would be lost.
    tagCwjDef* link = destination->next;
    // The reset has to come before the assignment, which would otherwise drop the only pointers to
    // the old solids.
    txlResetCwjCell(destination);
    *destination = *source;
    destination->next = link;
    destination->built = nullptr;
    destination->facet = nullptr;
    if (txlCwjGroup(source->code) == 0)
        return 0;
    tagCwjDef* tail = destination;
    // The source's later pieces are inserted right behind the destination. Copying S1, S2, S3 onto
    // D in the list D, X gives S1, S2, S3, X.
    for (const tagCwjDef* d = source->next; d && txlCwjGroup(d->code) == txlCwjGroup(source->code); d = d->next) {
        auto* copy = new (std::nothrow) tagCwjDef(*d);
        // The list is still properly linked at this point and holds the pieces copied so far.
        if (!copy)
            return kTxlErrSolidNoMemory;
        copy->built = nullptr;
        copy->facet = nullptr;
        copy->next = tail->next;
        tail->next = copy;
        tail = copy;
    }
    return 0;
}
