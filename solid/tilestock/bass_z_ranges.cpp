// Board height ranges of a tile stock, kept current by the cuts that change the boards.
#include "tilestock/bass_z_ranges.h"

#include <new>

#include "tilestock/bass_record.h"

BassZRanges::Range BassZRanges::Of(const BassBarVector* board)
{
    if (!board || board->empty())
        return {0, 0};
    return {(*board)[0].Z(), (*board)[board->size() - 1].Z()};
}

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
    for (const std::unique_ptr<Chunk>& chunk : chunks_)
        if (chunk)
            delete chunk->ceilings.exchange(nullptr, std::memory_order_relaxed);
}

// A lower ceiling replaces a higher one, and of two alike the earlier stays: it serves more
// of the moves in flight.
void BassZRanges::NoteCeiling(int set, size_t tile, BassTicket ticket, uint32_t z)
{
    Chunk* chunk = chunks_[tile / kChunkTiles].get();
    if (!chunk || z >= kNoCeiling)
        return;
    Ceilings* ceilings = chunk->ceilings.load(std::memory_order_acquire);
    if (!ceilings) {
        // Without memory for them the chunk's moves only skip by the ranges.
        ceilings = new (std::nothrow) Ceilings;
        if (!ceilings)
            return;
        Ceilings* made = nullptr;
        if (!chunk->ceilings.compare_exchange_strong(made, ceilings, std::memory_order_acq_rel)) {
            delete ceilings;
            ceilings = made;
        }
    }
    const uint64_t packed = uint64_t{static_cast<uint32_t>(ticket)} << 32 | (z + 1);
    std::atomic<uint64_t>& slot = ceilings->slots[set][tile % kChunkTiles];
    const auto replaces = [&](uint64_t old) {
        return old == 0 || z < CeilingHeight(old) ||
               (z == CeilingHeight(old) && Earlier(static_cast<uint32_t>(ticket), CeilingTicket(old)));
    };
    uint64_t old = slot.load(std::memory_order_relaxed);
    while (replaces(old))
        if (slot.compare_exchange_weak(old, packed, std::memory_order_relaxed))
            return;
}
