// Diagnostic outlines of one tile's bars: each pair of neighbouring bars of a board drawn
// as a closed quadrilateral in world coordinates, to compare stored bars with the image.
#pragma once
#include "tilestock/bass_record.h"

// The horizontal segment of one bar along its board at the bar's height, for the tile
// whose corner is (x, y) and a stock base at baseZ.
void BassBarOutline(double x, double y, double baseZ, const SLbass* stock, const BassBar& bar, txpos* start,
                    txpos* end);

// Outlines the bars of one board set (128: set 0, else set 1) of tile (column, row), with
// heights scaled by heightFactor for the drawing only. 0 when drawn or nothing to draw,
// -1 when a bar pair mixes the two board kinds.
int BassDrawTileBarOutlines(long row, bool highlight, bool wide, int setSelector, double heightFactor,
                            SLbass* stock, long column);

// The names the stock's debug views call them by.
inline void BassBarCorners(double x, double y, double baseZ, const SLbass* stock, const BassBar& bar, txpos* start,
                           txpos* end)
{
    BassBarOutline(x, y, baseZ, stock, bar, start, end);
}
inline int BassDrawColumnBars(long row, bool highlight, bool wide, int setSelector, double heightFactor,
                              SLbass* stock, long column)
{
    return BassDrawTileBarOutlines(row, highlight, wide, setSelector, heightFactor, stock, column);
}
