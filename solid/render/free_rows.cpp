// Setting up a column's free-row list.
#include "render/free_rows.h"

// Resets a column's pool to one free interval, first..last; an inverted range such as 5..4 leaves
// the list empty and returns nodes[0] to the spare stack.
void BassInitFreeRows(BassFreeRowList& list, int32_t first, int32_t last)
{
    list.head = &list.nodes[0];
    list.nodes[0] = {nullptr, nullptr, first, last};
    list.spare = nullptr;
    for (int i = kBassFreeRowNodes - 1; i >= 1; --i)
        BassPushSpareRow(list, &list.nodes[i]);
    list.count = first <= last ? 1 : 0;
    if (!list.count) {
        list.nodes[0] = {};
        list.head = nullptr;
        BassPushSpareRow(list, &list.nodes[0]);
    }
    list.onPlane = list.closedSide = 0;
}
