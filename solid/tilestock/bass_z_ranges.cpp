// Board height ranges of a tile stock, kept current by the cuts that change the boards.
#include "tilestock/bass_z_ranges.h"

#include "tilestock/bass_record.h"

BassZRanges::Range BassZRanges::Of(const BassBarVector* board)
{
    if (!board || board->empty())
        return {0, 0};
    // Bars lie in rising height, so the first and last give the span without a scan.
    return {(*board)[0].Z(), (*board)[board->size() - 1].Z()};
}

// The chunk count rounds up: 65 tiles make (65 + 63) / 64 = 2 chunks.
BassZRanges::BassZRanges(const SLbass* stock, size_t tiles) : stock_(stock), tiles_(tiles), chunks_((tiles + kChunkTiles - 1) / kChunkTiles)
{
    Refresh();
}

const BassBarVector* BassZRanges::Board(int set, size_t tile) const
{
    return BassBoard(stock_, set, static_cast<int32_t>(tile));
}

void BassZRanges::Read(int set, size_t tile)
{
    const Range range = Of(Board(set, tile));
    std::unique_ptr<Chunk>& chunk = chunks_[tile / kChunkTiles];
    if (!chunk) {
        // Without a chunk Get already answers {0, 0}; once one exists, an empty board is stored
        // too, overwriting its earlier range.
        if (range == Range{0, 0})
            return;
        chunk = std::make_unique<Chunk>();
    }
    chunk->ranges[set][tile % kChunkTiles].store(Pack(range), std::memory_order_relaxed);
}

void BassZRanges::Refresh()
{
    for (size_t t = 1; t < tiles_; ++t)
        for (int set = 0; set < 2; ++set)
            Read(set, t);
}
