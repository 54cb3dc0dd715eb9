// Raw bar-end nodes that a mesh build collects per tile before the clean-up, the pool of
// node blocks they come from, and the widening of zero-width chains after a build.
#pragma once
#include <cstdint>
#include <vector>

#include "tilestock/bass_record.h"

// One raw bar end; nodes come in pairs (a first node followed by its partner).
struct BassRasterNode {
    BassRasterNode* next;
    uint8_t data[12];  // the bar bytes after BZ, as the rasteriser reported them
    uint32_t word;     // becomes BZ
};

struct BassNodeLists {
    static constexpr int kNodesPerBlock = 30000;

    std::vector<BassRasterNode*> heads;  // one list per tile number first..bound - 1
    struct Block;
    Block* blocks = nullptr;
    BassRasterNode* free = nullptr;
    int32_t first = 0;
    int32_t bound = 0;

    BassNodeLists() = default;
    // Lists of the tile numbers first..bound - 1 only: one band of a parallel build.
    BassNodeLists(int32_t firstTile, int32_t boundTile);
    BassNodeLists(const BassNodeLists&) = delete;
    BassNodeLists& operator=(const BassNodeLists&) = delete;

    bool Holds(int32_t tile) const { return first <= tile && tile < bound; }
    BassRasterNode*& Head(int32_t tile) { return heads[static_cast<size_t>(tile - first)]; }

    // Replaces the tile record's node lists by new ones with an empty head per tile number.
    static BassNodeLists* Create(BassTiles* tiles);
    // Frees every block, the heads and the record, and clears the tile record's pointer.
    static void Release(BassTiles* tiles);
    BassRasterNode* TakeNode();
    // Blocks allocated so far (for tests and memory accounting).
    int BlockCount() const;

    ~BassNodeLists();
};

// Gives every chain without width at the start of a board a width of one position unit.
void BassWidenZeroChains(BassBarVector& bars);
// The same for every tile, one worker-pool task per tile row; returns when all have run.
void ConvertZeroSolid(SLbass* stock);
