// The render pass's malformed-board marks, checked on first read.
#include "render/malformed_boards.h"

#include "tilestock/board_bars.h"

namespace {

// Keeps one atomic byte of marks for each tile, zero until that tile is first queried. The first
// query checks both boards of the tile and stores the verdict, later queries read it back, and the
// count adds up the verdict bits stored so far.
constexpr uint8_t kChecked = 0x80;

} // namespace

BassMalformedBoards::BassMalformedBoards(const SLbass* stock)
    : stock_(stock), tiles_(stock->pTiles->nTileCntX * stock->pTiles->nTileCntY),
      marks_(new std::atomic<uint8_t>[static_cast<size_t>(tiles_) + 1]())
{
}

bool BassMalformedBoards::Malformed(int32_t tile, int set) const
{
    if (tile < 1 || tile > tiles_)
        return false;
    std::atomic<uint8_t>& mark = marks_[static_cast<size_t>(tile)];
    uint8_t m = mark.load(std::memory_order_relaxed);
    // A zero byte means unchecked, so a tile with two good boards is stored as 0x80. A bad Y board
    // alone gives 0x82, and only set 1 then answers true.
    if (!(m & kChecked)) {
        m = kChecked;
        for (int s = 0; s < 2; ++s) {
            const BassBarVector* bars = BassBoard(stock_, s, tile);
            if (bars && !bars->empty() && BassCheckBoardBars(*bars) != kBoardOk)
                m |= static_cast<uint8_t>(1u << s);
        }
        mark.store(m, std::memory_order_relaxed);
    }
    return m & (1u << set);
}

long BassMalformedBoards::Count() const
{
    long count = 0;
    for (int32_t tile = 1; tile <= tiles_; ++tile) {
        const uint8_t m = marks_[static_cast<size_t>(tile)].load(std::memory_order_relaxed);
        count += (m & 1) + ((m >> 1) & 1);
    }
    return count;
}
