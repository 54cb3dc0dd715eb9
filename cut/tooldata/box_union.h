// Widening one box by another.
#pragma once
#include <algorithm>

#include "sl_types.h"

namespace txl {

// Grows the first box in place until it also encloses the other, axis by axis; a box lying inside
// it changes nothing.
inline void WidenBox(tagMinMax3& box, const tagMinMax3& other)
{
    box.minx = std::min(box.minx, other.minx);
    box.miny = std::min(box.miny, other.miny);
    box.minz = std::min(box.minz, other.minz);
    box.maxx = std::max(box.maxx, other.maxx);
    box.maxy = std::max(box.maxy, other.maxy);
    box.maxz = std::max(box.maxz, other.maxz);
}

} // namespace txl
