// The rows of one image column that no surface has covered yet, as disjoint closed
// intervals in row order. A column walks its tiles from near to far, so the first run that
// covers a row owns it; the list lets the walk stop once the column is full. The nodes come
// from a fixed pool on the column task's stack: no allocation per tile or pixel.
#pragma once
#include <cstdint>
#include "sl_geom_status.h"

struct BassFreeRowNode {
    BassFreeRowNode* next;
    BassFreeRowNode* previous;
    int32_t first, last;
};

constexpr int kBassFreeRowNodes = 512;

struct BassFreeRowList {
    BassFreeRowNode nodes[kBassFreeRowNodes];
    BassFreeRowNode* head;  // the first interval, null when none is left
    BassFreeRowNode* spare; // unused nodes, a stack linked through `previous`
    long count;             // intervals in the list
    int16_t onPlane, closedSide; // the tile being drawn lies on the section plane / its kept side
};

// One interval first..last and every other node spare.
void BassInitFreeRows(BassFreeRowList& list, int32_t first, int32_t last);
inline bool BassFreeRowsEmpty(const BassFreeRowList& list) { return list.count == 0; }
// Covers rows s..t: `write(from, to)` is called for every free part, and the list keeps the
// rest. -1 when an interval must split and no spare node is left (nothing is written then),
// else 0.
template <class Writer> long BassCoverFreeRows(BassFreeRowList& list, int32_t s, int32_t t, Writer&& write);

inline void BassPushSpareRow(BassFreeRowList& list, BassFreeRowNode* n)
{
    *n = {nullptr, list.spare, 0, 0};
    list.spare = n;
}

template <class Writer> long BassCoverFreeRows(BassFreeRowList& list, int32_t s, int32_t t, Writer&& write)
{
    const long intervals = list.count;
    BassFreeRowNode* n = list.head;
    for (long k = 0; n && k < intervals; ++k) {
        BassFreeRowNode* next = n->next;
        const int32_t f = n->first, l = n->last;
        if (t < f || s > l) {
            n = next;
            continue;
        }
        if (s <= f && t >= l) { // covers the interval: the node goes back to the pool
            write(f, l);
            (n->previous ? n->previous->next : list.head) = next;
            if (next)
                next->previous = n->previous;
            BassPushSpareRow(list, n);
            --list.count;
        } else if (s > f && t < l) { // strictly inside: split
            BassFreeRowNode* added = list.spare;
            if (!added)
                return kSlErrGeneral;
            list.spare = added->previous;
            write(s, t);
            *added = {next, n, t + 1, l};
            if (next)
                next->previous = added;
            n->next = added;
            n->last = s - 1;
            ++list.count;
        } else if (s <= f) { // covers its first rows
            write(f, t);
            n->first = t + 1;
        } else { // covers its last rows
            write(s, l);
            n->last = s - 1;
        }
        n = next;
    }
    return 0;
}
