// The heights each board of a tile stock spans (its lowest and highest bar), as the shading
// of later moves reads them while earlier moves still change the boards. Held in chunks of
// tiles; a chunk whose boards are all empty holds nothing, so the empty tiles around a stock
// cost a pointer per chunk.
//
// The worker that cuts a board stores its new range at once, and shading reads whatever is
// stored. A cut only takes material away, so a range read early is wider than the board a
// later move meets: it culls less, never more, and the cut itself tests the board it meets.
// Moves never wait for one another to make the ranges current.
//
// A range lags behind the moves in flight, and consecutive moves mostly cover the same
// ground, so each board also keeps a ceiling that a move sets for the moves after it as soon
// as it is shaded: where its volume spans the whole board, from below the board's top to
// above it, no bar is left above the volume's highest bottom there once it has cut.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "sl_bass_pool.h"

struct SLbass;
class BassBarVector;

// A ceiling found while shading a move, set once its block is built.
struct BassBoardCeiling {
    uint32_t tile;
    int32_t set;
    uint32_t z;
};

class BassZRanges {
public:
    using Range = std::pair<uint32_t, uint32_t>;

    // The lowest and highest bar of a board; {0, 0} for an empty or missing one.
    static Range Of(const BassBarVector* board);

    // Sized for `tiles` tile numbers (entry 0 unused) and filled from the stock's boards.
    BassZRanges(const SLbass* stock, size_t tiles);

    Range Get(int set, size_t tile) const
    {
        const Chunk* chunk = chunks_[tile / kChunkTiles].get();
        if (!chunk)
            return {0, 0};
        return Unpack(chunk->ranges[set][tile % kChunkTiles].load(std::memory_order_relaxed));
    }
    // Stores the range of a board a cut has just changed; safe from any worker while other
    // workers read. A board in a chunk that holds nothing was empty and stays empty.
    void Update(int set, size_t tile)
    {
        if (Chunk* chunk = chunks_[tile / kChunkTiles].get())
            chunk->ranges[set][tile % kChunkTiles].store(Pack(Of(Board(set, tile))), std::memory_order_relaxed);
    }
    // No bar of the board lies above `z` once the move of `ticket` has cut it. Of the
    // ceilings given, a board keeps the lowest.
    void NoteCeiling(int set, size_t tile, BassTicket ticket, uint32_t z);
    // The lowest ceiling set by a move before the move of `ticket`; none: the largest value.
    uint32_t CeilingBefore(int set, size_t tile, BassTicket ticket) const
    {
        const Chunk* chunk = chunks_[tile / kChunkTiles].get();
        const Ceilings* ceilings = chunk ? chunk->ceilings.load(std::memory_order_acquire) : nullptr;
        if (!ceilings)
            return kNoCeiling;
        const uint64_t packed = ceilings->slots[set][tile % kChunkTiles].load(std::memory_order_relaxed);
        return packed != 0 && Earlier(CeilingTicket(packed), ticket) ? CeilingHeight(packed) : kNoCeiling;
    }
    static constexpr uint32_t kNoCeiling = UINT32_MAX;

    // Reads every board again, after they were changed other than by a cut, and forgets the
    // ceilings. No move may be in flight.
    void Refresh();

private:
    static constexpr size_t kChunkTiles = 64;
    // Each the setting move's ticket (low 32 bits) above the ceiling plus one; 0: none.
    struct Ceilings {
        std::atomic<uint64_t> slots[2][kChunkTiles]{};
    };
    // A chunk's ceilings are made by the first move that sets one there, so that a stock
    // holds them only where it has been cut.
    struct Chunk {
        Chunk() = default;
        Chunk(const Chunk&) = delete;
        Chunk& operator=(const Chunk&) = delete;
        ~Chunk() { delete ceilings.load(std::memory_order_relaxed); }
        std::atomic<uint64_t> ranges[2][kChunkTiles]{};
        std::atomic<Ceilings*> ceilings{nullptr};
    };
    static uint64_t Pack(Range range) { return uint64_t{range.first} << 32 | range.second; }
    static Range Unpack(uint64_t packed) { return {static_cast<uint32_t>(packed >> 32), static_cast<uint32_t>(packed)}; }
    static uint32_t CeilingTicket(uint64_t packed) { return static_cast<uint32_t>(packed >> 32); }
    static uint32_t CeilingHeight(uint64_t packed) { return static_cast<uint32_t>(packed) - 1; }
    // Tickets are compared on their low 32 bits: the moves in flight are never 2^31 apart,
    // and a ceiling so old that it looks later is only left unused.
    static bool Earlier(uint32_t a, BassTicket b) { return static_cast<int32_t>(a - static_cast<uint32_t>(b)) < 0; }

    const BassBarVector* Board(int set, size_t tile) const;
    void Read(int set, size_t tile);

    const SLbass* stock_;
    size_t tiles_;
    std::vector<std::unique_ptr<Chunk>> chunks_;
};
