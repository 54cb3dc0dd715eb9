// The optional clean-up of lone spans in the 5-axis grid after a facet model was rasterised.
#pragma once
#include <cstdint>
#include <vector>

#include "gridstock/grid_model.h"

// Adds 1 to counts[i] for each span i of the stack (in stack order) that the cell (x, y)
// does not carry: a cell outside the grid carries none. A neighbour span carries a span when
// it reaches from within 100 height units of its bottom, over gaps no higher than the spans
// below it, to within 100 of its top.
void wrkCountUnsupported(int32_t x, int32_t y, const std::vector<CellSpan>& spans, std::vector<int32_t>& counts);
// Removes every span that two of the four cells two away leave unsupported; 0, or
// kEngNoMemory (reported) when a cleaned stack cannot be stored.
long wrkRemoveLoneSegments();
// The switch of the clean-up (the settings file's GridRemoveLoneSpans; off at first).
bool& grdLoneSpanCleanup();
