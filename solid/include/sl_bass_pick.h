// Picking on the drawn tile stock: the picked tile and height unit (set by the stock's
// pick pass) turned into a world point and surface normal from the four boards around
// the tile, a pick record for the feature search, and the texts a view shows.
#pragma once
#include "sl_bass.h"
#include "sl_view.h"

constexpr int kSlBassPickMissed = -510;

// Picks at the view's pick point: -510 when the stock is not hit (texts unchanged); else
// the two lines of the pick into the texts (cut to their sizes) and 0. The picked column
// and row go to the outputs. -1 for a null argument.
SL_API int slBassPickProcess(SLview* view, SLbass* stock, wchar_t* tileText, int tileTextSize, wchar_t* pointText,
                             int pointTextSize, int* column, int* row, int drawMode);
// The world point and normal of the stored pick: 0, or -1 when the boards give no point
// there (a pick outside the grid or in its last column or row, a tile without material at
// the picked height); the point and normal are then (0, 0, 0).
SL_API int slBassPickGetCoord(SLbass* stock, txpos* point, txpos* normal);
// The stored pick's column and row and its tile number; nothing without a tile table.
SL_API void slBassDebugPickedTile(SLbass* stock, long& column, long& row, long& tile);
