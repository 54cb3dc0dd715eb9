// Which boards of the stock break the chain rules, so the render pass draws them as empty.
// A board is checked the first time a column task reads it: a pass reads only the boards
// its columns meet, a redraw of a few changed columns few of them.
#pragma once
#include "tilestock/bass_record.h"

#include <atomic>
#include <memory>

class BassMalformedBoards {
public:
    explicit BassMalformedBoards(const SLbass* stock);
    // True when the tile's board of the set (0 X, 1 Y) breaks the chain rules; any thread.
    bool Malformed(int32_t tile, int set) const;
    // The malformed boards among those read so far.
    long Count() const;

private:
    const SLbass* stock_;
    int32_t tiles_;
    // Per tile number: kChecked once its boards were checked, then bit 0 X, bit 1 Y malformed.
    // Two tasks may check a tile at once; both store the same marks.
    std::unique_ptr<std::atomic<uint8_t>[]> marks_;
};
