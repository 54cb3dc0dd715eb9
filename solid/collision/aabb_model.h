// The AABB tree model inside txsolid: box records from a pooled allocator, the optimised
// node array that queries walk, and the Z intervals of material over tiles.
#pragma once
#include <cstdint>
#include <vector>

#include "sl_aabb.h"
#include "sl_bass.h"

struct tagaabbnodebox {
    double cx, cy, cz;
    double hx, hy, hz;
    tagaabbnodebox* next;
};

// data: bit 0 clear, the address of the first child (the second follows it); bit 0 set, a
// leaf: (triangle << 1) | 1 in mesh trees, (w << 17) | (h << 2) | 1 for a tile block with
// tiles (block = x0 << 16 | y0), 1 for an empty tile leaf.
struct tagoptaabbtreenode {
    tagaabbnodebox* box;
    uintptr_t data;
    uintptr_t block;

    bool IsLeaf() const { return data & 1; }
    bool IsEmptyBassLeaf() const { return IsLeaf() && data < 4; }
    tagoptaabbtreenode* First() const { return reinterpret_cast<tagoptaabbtreenode*>(data); }
    tagoptaabbtreenode* Second() const { return First() + 1; }
    long Triangle() const { return static_cast<long>(data >> 1); }
};

struct tagoptaabbtree {
    tagoptaabbtreenode* nodes;
    long count;
};

struct AabbBoxBlock;

struct tagaabbtreemodel {
    void* meshSource;  // build state lives in the build call; kept for the record layout
    void* bassSource;
    tagoptaabbtree* tree;
    long flags;  // kAabbOverBass when built over the tile stock
    AabbBoxBlock* blocks;
    tagaabbnodebox* freeBoxes;
};
constexpr long kAabbOverBass = 1;

// A tile block decoded from a tile-stock leaf.
struct AabbTileBlock {
    int32_t x0, y0, w, h;
};
AabbTileBlock AabbDecodeBlock(const tagoptaabbtreenode& leaf);

tagaabbnodebox* AabbAllocBox(tagaabbtreemodel* model);
void AabbReleaseBoxChain(tagaabbtreemodel* model, tagaabbnodebox* first);

// Z intervals as (low, high) pairs.
using IntervalList = std::vector<double>;
long AabbTileColumnIntervals(int32_t x, int32_t y, const SLbass* stock, IntervalList* out);
long AabbMergeIntervals(const IntervalList* a, const IntervalList* b, IntervalList* out);
// True when the tile's own two boards and the two neighbouring boards that close it are empty.
bool AabbTileBoardsEmpty(const SLbass* stock, int32_t x, int32_t y);
// Bit `tile` of the stock's changed-tile set; false when the stock keeps no such set.
bool AabbTileChanged(const SLbass* stock, int32_t tile);
// The tree field of a stock's tile record.
tagaabbtreemodel*& AabbBassTree(SLbass* stock);
