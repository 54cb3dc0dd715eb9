// The heights each board of a tile stock spans (its lowest and highest bar), as the shading
// of later moves reads them while earlier moves still change the boards. Held in chunks of
// tiles; a chunk whose boards are all empty holds nothing, so the empty tiles around a stock
// cost a pointer per chunk. Boards changed by a cut are marked (any worker, lock-free) and
// read again when the ranges are published, with no move in flight.
#pragma once
#include <array>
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
        return chunk->ranges[set][tile % kChunkTiles];
    }
    // Marks a board a cut has changed; safe from any worker.
    void MarkChanged(int set, size_t tile)
    {
        const size_t bit = 2 * tile + static_cast<size_t>(set);
        const uint64_t mask = uint64_t{1} << (bit % 64);
        std::atomic<uint64_t>& word = changed_[bit / 64];
        // Most boards a cut changes were changed before: reading first leaves the word's
        // cache line shared instead of taking it from the cores that read it.
        if (!(word.load(std::memory_order_relaxed) & mask))
            word.fetch_or(mask, std::memory_order_relaxed);
        if (!anyChanged_.load(std::memory_order_relaxed))
            anyChanged_.store(true, std::memory_order_relaxed);
    }
    // Reads the marked boards again and clears the marks. No move may be in flight.
    void Publish();

private:
    static constexpr size_t kChunkTiles = 64;
    struct Chunk {
        std::array<Range, kChunkTiles> ranges[2]{};
    };

    void Set(int set, size_t tile, Range range);
    void Read(int set, size_t tile);

    const SLbass* stock_;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::unique_ptr<std::atomic<uint64_t>[]> changed_;
    size_t changedWords_;
    std::atomic<bool> anyChanged_{false};
};
