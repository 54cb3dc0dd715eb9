// Walks the two boards of one tile and yields the material outline of each chain as up to
// three segments in the board's vertical plane (body coordinates): the chain's bottom edge
// (type 1, point 0 to 1), its side (type 2, point 1 to 2) and its top edge (type 4, point
// 2 to 3). The caller fills the set-up fields, calls Next once and again whenever the
// segment type has been stepped to 0 with BassElementNextSegment.
#pragma once
#include <cstdint>

#include "tilestock/bass_record.h"

constexpr int32_t kBassSegmentBottom = 0x1;
constexpr int32_t kBassSegmentSide = 0x2;
constexpr int32_t kBassSegmentTop = 0x4;

struct BassElementIterator {
    SLbass* stock = nullptr;
    double unit = 0;            // tile size / 1024
    int32_t tile = 0;           // 1-based
    int32_t carriedSign = 0;    // 0 or kBarSign, handed from one pair to the next
    double boardStartX = 0;     // the tile's lower corner
    double boardStartY = 0;
    double originZ = 0;
    BassBarVector* board = nullptr; // the X board first, then the Y board
    const BassBar* chainBar = nullptr;
    const BassBar* cursor = nullptr;
    const BassBar* end = nullptr;
    bool yBoardPending = true;
    int32_t segmentFlags = 0;
    int32_t segmentType = 0;
    txpos point1{}, point0{}, point2{}, point3{};

    // Sets the iterator up on a tile of the stock; false when the stock has no such tile.
    bool Start(SLbass* s, int32_t tileNumber);
    // The next pair of the tile that yields a segment; false when both boards are done.
    bool Next();

private:
    txpos BoardPoint(int32_t position, int32_t sign, uint32_t z) const;
    bool NextPair(const BassBar** a, const BassBar** q);
};

// The segment type after `type` given the pair's segment flags (0 when none is left).
int32_t BassElementNextSegment(int32_t type, int32_t flags);
