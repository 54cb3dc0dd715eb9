// Rendering a tile stock's image columns into a display pass's images.
#pragma once
#include "glview/bass_view.h"

// Renders the columns first..last of the stock into the record's images, one worker-pool
// task per image column. In tile mode the columns count from the near corner's image column
// c; in board mode they are image columns. 0, or the first column's failure (-1: a bad mode,
// a degenerate view, a stock without grid); the other columns are still drawn. Boards that
// break the chain rules are drawn as empty; those the pass read are counted in
// record->malformedBoards.
long MakeBuffer(SLbass* stock, tagBassView* record, long firstColumn, long lastColumn, long c);
