// The heights each board of a tile stock spans (its lowest and highest bar), as the shading
// of later moves reads them while earlier moves still change the boards. Held in chunks of
// tiles; a chunk whose boards are all empty holds nothing, so the empty tiles around a stock
// cost a pointer per chunk.
//
// The worker that cuts a board stores its new range at once, and shading reads whatever is
// stored. A cut only takes material away, so a range read early is wider than the board a
// later move meets: it culls less, never more, and the cut itself tests the board it meets.
// Moves never wait for one another to make the ranges current.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct SLbass;
class BassBarVector;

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
    // Reads every board again, after they were changed other than by a cut. No move may be
    // in flight.
    void Refresh();

private:
    static constexpr size_t kChunkTiles = 64;
    struct Chunk {
        std::atomic<uint64_t> ranges[2][kChunkTiles]{};
    };
    static uint64_t Pack(Range range) { return uint64_t{range.first} << 32 | range.second; }
    static Range Unpack(uint64_t packed) { return {static_cast<uint32_t>(packed >> 32), static_cast<uint32_t>(packed)}; }

    const BassBarVector* Board(int set, size_t tile) const;
    void Read(int set, size_t tile);

    const SLbass* stock_;
    size_t tiles_;
    std::vector<std::unique_ptr<Chunk>> chunks_;
};
