// Board height ranges of a tile stock, published between moves.
#include "tilestock/bass_z_ranges.h"

#include <bit>

#include "tilestock/bass_record.h"

BassZRanges::Range BassZRanges::Of(const BassBarVector* board)
{
    if (!board || board->empty())
        return {0, 0};
    return {(*board)[0].Z(), (*board)[board->size() - 1].Z()};
}

BassZRanges::BassZRanges(const SLbass* stock, size_t tiles)
    : stock_(stock), chunks_((tiles + kChunkTiles - 1) / kChunkTiles), changedWords_((2 * tiles + 63) / 64)
{
    changed_ = std::make_unique<std::atomic<uint64_t>[]>(changedWords_);
    for (size_t t = 1; t < tiles; ++t)
        for (int set = 0; set < 2; ++set)
            Read(set, t);
}

void BassZRanges::Set(int set, size_t tile, Range range)
{
    std::unique_ptr<Chunk>& chunk = chunks_[tile / kChunkTiles];
    if (!chunk) {
        if (range == Range{0, 0})
            return;
        chunk = std::make_unique<Chunk>();
    }
    chunk->ranges[set][tile % kChunkTiles] = range;
}

void BassZRanges::Read(int set, size_t tile)
{
    Set(set, tile, Of(BassBoard(stock_, set, static_cast<int32_t>(tile))));
}

void BassZRanges::Publish()
{
    if (!anyChanged_.exchange(false, std::memory_order_acquire))
        return;
    for (size_t w = 0; w < changedWords_; ++w) {
        for (uint64_t bits = changed_[w].exchange(0, std::memory_order_acquire); bits; bits &= bits - 1) {
            const size_t bit = w * 64 + static_cast<size_t>(std::countr_zero(bits));
            Read(static_cast<int>(bit % 2), bit / 2);
        }
    }
}
