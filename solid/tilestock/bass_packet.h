// Bar packets: per-tile cells of pieces that a mesh leaves on the boards of a tile window,
// and the conversion of one cell into a well-formed, height-ordered bar list of one board.
#pragma once
#include <cstdint>
#include <vector>

#include "tilestock/bass_record.h"

// One end of a piece: height, position on the board, the eight bar bytes (upper normal,
// lower normal, lower colour, upper colour) and a flag word whose low byte is the Aux flags
// and whose other bytes become the bar's last three bytes.
struct BassPacketEnd {
    int32_t z;
    int32_t position;
    uint8_t bar[8];
    uint32_t flags;

    uint8_t Flags() const { return static_cast<uint8_t>(flags & 0xFF); }
    bool Signed() const { return flags & kBarSign; }
};

// A piece from end A (lower) to end B, as the rasteriser paired them.
struct BassPacketItem {
    BassPacketEnd a, b;
};

struct BassPacketCell {
    std::vector<BassPacketItem> items;
    int32_t lowZ = static_cast<int32_t>(kBassZMax);
    int32_t highZ = 0;
};

// Kinds of height interval: material at the board's start edge, its far edge, or both.
constexpr int32_t kIntervalStartEdge = 1;
constexpr int32_t kIntervalFarEdge = 2;
constexpr int32_t kIntervalFullWidth = 3;
constexpr int32_t kIntervalRunFirst = 0x1;
constexpr int32_t kIntervalRunLast = 0x2;

struct BassBoardInterval {
    int32_t kind;
    int32_t marks;
    int32_t zFrom;
    int32_t zTo;
};

struct BassBoardPiece {
    BassPacketItem item;
    int32_t interval;
};

// Working lists of one conversion, reused conversion after conversion by one thread.
struct BassBoardWork {
    std::vector<BassBoardInterval> intervals;
    std::vector<int32_t> edgeL;
    std::vector<int32_t> edgeU;
    std::vector<BassBoardInterval> rawIntervals;
    std::vector<BassBoardPiece> pieces;
};

class BassPacket {
public:
    BassPacket();

    // Cells are addressed by 1-based number; with offsets, inside a window of `stride` columns.
    BassPacketCell& XCell(int32_t n) { return xCells[Index(n)]; }
    BassPacketCell& YCell(int32_t n) { return yCells[Index(n)]; }
    void Push(int32_t n, int32_t zA, int32_t posA, const uint8_t barA[8], uint32_t flagsA, int32_t zB, int32_t posB,
              const uint8_t barB[8], uint32_t flagsB);
    bool IsEmpty(int32_t n);
    void ClearCell(int32_t n);
    void Release();

    // Converts one cell into the bars of one board: 0, or -1 for inconsistent pieces (the
    // output may then hold a partial list, which callers empty).
    static int BuildBoardBars(BassPacketCell& cell, BassBoardWork& work, int32_t zLow, int32_t zHigh,
                              BassBarVector& out);
    static void InitLists(BassBoardWork& work);
    static void ReleaseLists(BassBoardWork& work);

    std::vector<BassPacketCell> xCells;
    std::vector<BassPacketCell> yCells;
    int32_t stride = 0;
    int32_t columnOffset = 0;
    int32_t rowOffset = 0;

private:
    size_t Index(int32_t n) const;
};

void BassResizeCellLists(std::vector<BassPacketCell>& cells, size_t count);

// Steps of the conversion, exposed for their tests.
bool BassCollectEdgeLists(const BassPacketCell& cell, BassBoardWork& work);
bool BassMendEdgeList(BassPacketCell& cell, bool listU);
bool BassMergeEdgeIntervals(BassBoardWork& work);
void BassPacketInterpolate(const BassPacketItem& item, int32_t z, BassPacketEnd& out);
int BassBoardEmitBars(BassBoardWork& work, const BassPacketCell& cell, std::vector<BassBoardPiece>& pieces,
                      BassBarVector& out);
