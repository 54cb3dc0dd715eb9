// Named view of the block in which the work-coordinate list hands one row to the calculator
// and the preview: the row's channel, entry and name, and its values by slot.
#pragma once
#include "gui_pack_views.h"

template <class Block>
struct TxWorkCoordRow {
    Block& b;
    auto& channel() const { return b.ints[0]; }
    auto& entry() const { return b.ints[1]; }
    auto& name() const { return b.texts[0]; }
    auto& point(int axis) const { return b.trailDbls[axis]; }
    auto& rotation(int axis) const { return b.trailDbls[3 + axis]; }
    auto& shift(int axis) const { return b.trailDbls[6 + axis]; }
    auto& slot(int i) const { return b.trailDbls[i]; } // 0-2 point, 3-5 rotation, 6-8 shift
};
template <class Block>
TxWorkCoordRow(Block&) -> TxWorkCoordRow<Block>;
