// The engine's pick list: the elements a view's picks found since picking started, in pick
// order, each with the detail record the detail build finds for it (the move and tool that
// cut a picked stock point; the passes that drilled a picked hole).
#pragma once
#include <cstdint>

#include "drawing/pick_records.h"
#include "sl_types.h"

// Forgets every picked element (a new pick sequence, a new run).
void pickClearInfo();
// Appends a picked point on work's stock (world point, face normal).
void pickAddStockPoint(int32_t work, const txpos& point, const txpos& normal);
// The same for a point the tile stock's pick pass found: the stock keeps a pick of its own
// there, for the detail build to find the move that cut it.
void pickAddTileStockPoint(int32_t work, const txpos& point, const txpos& normal);
// Appends a point picked on a form of the revolved profile a work's tile stock keeps.
void pickAddProfileForm(int32_t work, const txpos& point, const txpos& normal);
// Gives the newest element the engine's current hole (the one a view pick just made
// current); without an element, or when the newest already has a hole, a new element at
// the hole's entrance holds it. Nothing without a current hole.
void pickAddCurrentHole();
// The run-text position of the block element index's detail names (the move that cut the
// point, a hole's first pass); 0 without a detail or when the block is unknown.
int64_t pickedBlockPosition(long index);
