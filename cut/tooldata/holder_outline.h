// The closed outline of a holder in the (x, z) plane, tool end at height 0, as drawn.
#pragma once
#include <utility>
#include <vector>

#include "txl_holder.h"

namespace txl {

// Corner points of the outline of a holder that is not combined; empty for kinds without
// an outline and for a user holder without values.
std::vector<std::pair<double, double>> HolderOutlinePolygon(const tagHolderList& holder);

} // namespace txl
