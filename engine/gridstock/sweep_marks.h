// The colour marks a move leaves on the 3-axis grid beside its cut. The cut lowers the cells;
// the marks colour those the tool's rim reached with the shade of the tool's side wall: the
// two flanks of the tool draw it along a milling move, and the corner ring of the tool's
// underside draws it around the move's end. A cell's mark colours its sides in the view.
#pragma once
#include <cstdint>

#include "sl_types.h"

// The move from a to b (the grid's frame) with a tool of the kind (90001 flat, ...), after
// its cut. cutting: a milling move (only those draw the flanks). contact: the move met the
// tool's shank or a protected cell, so its marks take the contact colour. Uses the current
// tool's mask, built again when the grid's scales changed since the tool's set-up; without
// a mask nothing is marked.
void grdMarkToolSweep(const txpos& a, const txpos& b, int32_t toolKind, bool cutting, bool contact);
