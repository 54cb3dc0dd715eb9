// Tile mode: what one image column sees of one slab of one tile. The kind rasterisers decide
// the piece's outline in the cell; this frame cuts the slab with the column's plane and draws
// the faces of that cut that face the viewer.
#pragma once
#include "render/tile_records.h"

constexpr int kBassMaxOutline = 8;

// What an outline edge is: a stretch of board k, a wall from board k's run to board m's, or
// the line dividing a saddle's halves.
struct BassPieceEdge {
    enum Kind : uint8_t { Board, Wall, Divide } kind;
    int8_t k, m;
};

// The material's outline in the cell (tile-local u, v in 0..1) at the slab's two heights,
// counter-clockwise, with the board each point lies on and the edge from each point to the next.
struct BassPieceOutline {
    int n = 0;
    double u[2][kBassMaxOutline], v[2][kBassMaxOutline]; // [0] lower height, [1] upper height
    int8_t board[kBassMaxOutline];
    BassPieceEdge edge[kBassMaxOutline];
};

// Appends board k's material at both heights, joined to the board before it by a wall.
void BassOutlineAddBoard(const BassTileRenderRecord& t, BassPieceOutline& o, int k);
// The wall from the last board back to the first closes the outline.
void BassOutlineClose(BassPieceOutline& o);
// The outline of the given boards, in the cell's counter-clockwise order 0, 3, 2, 1.
BassPieceOutline BassOutlineOfBoards(const BassTileRenderRecord& t, const bool (&boards)[4]);
BassPieceOutline BassOutlineOfActiveBoards(const BassTileRenderRecord& t);

// Draws the slab bounded by the outline into the job's column: the face nearest the viewer at
// the slab's near height, the walls that face the viewer, and the stock's side faces on boards
// marked as such. 0, or -1 when the column's free rows ran out of nodes.
long BassPaintTilePiece(const BassRenderContext& c, BassTileRenderRecord& t, const BassPieceOutline& o);
