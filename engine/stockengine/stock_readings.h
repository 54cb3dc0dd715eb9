// What the stock engines leave behind for the run to read, whichever engine is active: the
// point where the last contact probe met the material (the touch-point macro variables read
// it), the volume the cutting moves removed and whether they passed near the stock (the feed
// optimisation's segments) and the clearance of a rapid move over the stock (the Z
// optimisation's traverse levels).
#pragma once

#include "sl_types.h"

// The probe cell of the last first-contact call, in world coordinates.
txpos& stkTouchPoint();
// The least gap between the tool (with its holder) and the stock under it over the last
// non-cutting move of the 3-axis grid (mm), while the Z optimisation is on: the optimiser sets
// the gap to NaN (not measured) as a move starts and reads it when the move ends; infinity
// when no stock lay under the tool. The resolution is the model's height step (mm): the gap
// is no finer than that.
struct StockClearance {
    double gap = 0.0, resolution = 0.0;
};
StockClearance& stkMoveClearance();
// What the cutting moves of the 3-axis grid removed since it was last set to 0 (mm3): the
// feed optimisation sets it at a move's start and reads it at its end.
double& stkRemovedVolume();
// Whether a cutting move of the 3-axis grid that removed nothing passed within the air-cut
// distance of the stock (the tool widened by it and lowered by it met a stock cell), set since
// the feed optimisation last cleared it; with the grid's cell pitch and height step (mm) for
// the optimiser's engagement carry.
struct StockFeedContact {
    bool nearStock = false;
    double pitch = 0.0, heightStep = 0.0;
};
StockFeedContact& stkFeedContact();
