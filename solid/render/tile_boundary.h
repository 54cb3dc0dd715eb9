// Tile mode: the boundary lines that cross a tile between its boards. A board keeps, per bar,
// the colours of its outline below and above the bar; where two tools' cuts meet inside a
// tile, one board changes colour at one height and another board at another. The sweep
// traces the bar on the second board where the same change happens and keeps the straight
// segment between the two bars, so that the faces it crosses change colour along it. Run
// ends that cross the tile are kept the same way (they hold the segment slot meanwhile).
#pragma once
#include "render/tile_records.h"

// The kept line: start and end on their boards and, when the image column passes between
// them, the point at the column.
struct BassBoundarySegment {
    BassVertex start, end, crossing;
    int32_t crossingFlag;
    uint32_t endType; // start and end on one board: 0..3 from the start bar's 0x80 and 0x08
    int32_t valid;
};

// The segment's part inside the slab being drawn: its points at the slab's lower and upper
// heights and, when the column passes between them, the point at the column.
struct BassSlabSegment {
    BassVertex lower, upper, crossing;
    int32_t crossingFlag;
    int32_t valid;
};

// What the sweep of one tile keeps about its boundary lines.
struct BassBoundaryState {
    BassBoundarySegment segment;
    int16_t startBoard;
    int16_t moveEnds; // the ends are to be moved along their boards (run-end edges)
    int16_t active;
    int16_t colour; // the segment divides two colours (a traced colour boundary)
    BassSlabSegment slab;
};

// Two bars whose colours match: both codes equal, or each side's the other's.
struct BassBarComparator {
    bool (*test)(const BassBar& a, const BassBar& b);
    bool operator()(const BassBar& a, const BassBar& b) const { return test(a, b); }
};
bool BassSameColours(const BassBar& a, const BassBar& b);
bool BassSwappedColours(const BassBar& a, const BassBar& b);

// Where a boundary trace ended: the board, the bar's index on it, and whether it was found.
struct BassTraceResult {
    int32_t board, index;
    bool found;
};

// A bar's vertex at its own height on board code 0..3 of the job's tile.
void BassBarVertex(const BassTileRenderRecord& t, const BassBar& bar, BassVertex& out, int board);
// The two active boards whose near bars a colour boundary is looked for between; false when
// the active boards give no such pair. depth: how many boards a trace may pass through.
bool BassPickBoundaryPair(const BassTileRenderRecord& t, int& a, int& b, int& depth);
// Traces the colour change at bar s of board a to board b (or back along a); keeps the
// segment when found. farBars: the trace runs after the slab was drawn, from its far bars.
void BassTraceColourBoundary(BassTileRenderRecord& t, int a, int b, const BassBar& s, int depth, int farBars);
// After a slab: a colour change at the far bars of the pair starts a boundary.
void BassCheckFarColourBoundary(BassTileRenderRecord& t);
// 1 when the bar at x's height on the board x points at continues the material there.
int BassBarRunState(const BassTileRenderRecord& t, const BassBar& x);
BassTraceResult BassTraceBoundary(const BassTileRenderRecord& t, int board, const BassBar& start, int depth, int limit,
                                  int32_t from, int startFlag, BassBarComparator accepts);
// The board next to the one bar points at (by startFlag's 0x08, -1 taken as set, and the bar's
// 0x80), with the index of its bar at bar's height; -1 when there is none. requireFull: only
// when that board's current bar covers the whole board.
int BassFindBarAtLevel(const BassTileRenderRecord& t, int startFlag, const BassBar& bar, int32_t& index, bool requireFull);
// The bar ending the run that board k's bar at index `from` lies in: its board (this one or
// the next one round a full bar) and index; -1 when the run does not end.
int BassFindRunEnd(const BassTileRenderRecord& t, int k, int32_t from, int32_t& index);
// The height where board k's run ends beyond its current bar: at a full bar (1), else at the
// bar closing the run or the board's last bar (0).
int BassFindRunEndHeight(const BassTileRenderRecord& t, int k, int32_t& height);
// A slab of two boards: the edge where one board's run ends across the tile. 1 when stored.
int BassTwoBoardEdge(BassTileRenderRecord& t);
void BassBuildSegment(const BassTileRenderRecord& t, const BassBar& start, BassBoundarySegment& out, int a,
                      const BassBar& end, int b);
// The active segment at the slab the record holds (lower and upper height); invalid without.
void BassSegmentAtSlab(BassSlabSegment& out, const BassTileRenderRecord& t);
void BassStoreSegment(BassBoundaryState& slot, const BassBoundarySegment& segment);

// The face from a to b as the kept colour boundary divides it: one or two parts (vertex pairs
// in `parts`), each in the colour of its side; 0 when no boundary divides the slab.
int BassDivideAtBoundary(const BassTileRenderRecord& t, const BassVertex& a, const BassVertex& b, BassVertex parts[4]);

// The sweep's calls, in the order it makes them: before a slab is drawn (a new colour
// boundary, or the run edge of a two-board slab, and the segment's part in the slab); after it
// (a colour change at the far bars; the segment ending there); after the boards advanced (a
// run that ended on one board of a band).
void BassBoundaryBeforeDraw(BassTileRenderRecord& t);
void BassBoundaryAfterDraw(BassTileRenderRecord& t);
void BassBoundaryAfterAdvance(BassTileRenderRecord& t);
