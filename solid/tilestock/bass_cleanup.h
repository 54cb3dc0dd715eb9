// The clean-up of a mesh build: the raster callback that keeps reported pairs per tile as
// raw nodes, and the per-tile pass that turns them into the tile's two board vectors.
#pragma once
#include "tilestock/bass_nodes.h"
#include "tilestock/bass_raster.h"

// Node helpers shared by the clean-up and its sweep. A node's flag byte is data[8].
namespace bass_node {
inline uint8_t& Flags(BassRasterNode* n) { return n->data[8]; }
inline int32_t Pos(const BassRasterNode* n) { return static_cast<int32_t>(n->word >> 21); }
inline int32_t Z(const BassRasterNode* n) { return static_cast<int32_t>(n->word & kBassZMax); }
inline void SetWord(BassRasterNode* n, int32_t p, int32_t z)
{
    n->word = static_cast<uint32_t>(p) << 21 | (static_cast<uint32_t>(z) & kBassZMax);
}
inline void SetZ(BassRasterNode* n, int32_t z) { SetWord(n, Pos(n), z); }
inline void SetPos(BassRasterNode* n, int32_t p) { SetWord(n, p, Z(n)); }
inline uint8_t Class(BassRasterNode* n) { return Flags(n) & kBarClassMask; }
inline bool Removed(BassRasterNode* n) { return Flags(n) & kBarRemoved; }
inline void MarkRemoved(BassRasterNode* n) { Flags(n) |= kBarRemoved; }
inline bool Signed(BassRasterNode* n) { return Flags(n) & kBarSign; }
inline bool Joined(BassRasterNode* n) { return Flags(n) & kBarJoin; }
inline bool Wall(BassRasterNode* n) { return Flags(n) & kBarWall; }
inline void Toggle(BassRasterNode* n, uint8_t bits) { Flags(n) ^= bits; }
inline void TakeBytes(BassRasterNode* to, const BassRasterNode* from) { std::memcpy(to->data, from->data, 12); }
inline void CopyNode(BassRasterNode* to, const BassRasterNode* from)
{
    TakeBytes(to, from);
    to->word = from->word;
}
// 1024 - p for a position measured from the other end; full-width marks become 0.
inline int32_t Mirror(int32_t p) { return p >= kBassFullWidth ? 0 : kBassFullWidth - p; }
// A height one unit up or down, kept inside the Z range.
inline int32_t ZUp(int32_t z) { return z < static_cast<int32_t>(kBassZMax) ? z + 1 : z; }
} // namespace bass_node

void BassCollectRasterPairs(SLbass* stock, int count, int* const z, int* const position, tagNrm8x2s* const entries,
                            int* tileColumn, int* tileRow);
// The same into the node lists of one band, which note each tile they first touch.
void BassCollectBandPairs(SLbass* stock, BassNodeLists& lists, std::vector<int32_t>& touched, int count,
                          int* const z, int* const position, tagNrm8x2s* const entries, int* tileColumn,
                          int* tileRow);
// Cleans one tile; returns the number of board vectors that broke the chain rules and were emptied.
int BassCleanupTile(SLbass* stock, int32_t tile);
// The same from the given node lists (those of the tile's band).
int BassCleanupTile(SLbass* stock, BassNodeLists& lists, int32_t tile);
void BassInsertPairByHeight(BassRasterNode* head, BassRasterNode* first);
BassRasterNode* BassSweepBoardList(BassNodeLists& lists, BassRasterNode* head, int states[2]);
void BassEmitBoardList(SLbass* stock, int32_t tile, BassRasterNode* first);
