// Inside the hole list: the direction frame of a direction and finding or making the
// hole of one pass.
#pragma once
#include "txl_holes.h"

namespace txl::holes {

// The frame that carries d onto +Z, with its angles in ten-thousandths of a degree.
tagHoleDir DirectionFrame(txpos d);
// The hole the pass from p1 to p2 machines, merged with a recorded one when they meet; the
// tool axis gives the direction of a pass of no length. Null when memory runs out.
tagHole* FindOrMakeHole(tagHoleList* list, txpos p1, txpos p2, int16_t backBoring, txpos toolAxis);

} // namespace txl::holes
