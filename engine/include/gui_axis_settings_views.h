// Named view of an axis's positions (guiGet/SetAxisPosSetting).
#pragma once
#include "gui_pack_views.h"

template <class Block>
struct GuiAxisPositions {
    Block& b;
    auto& letter() const { return b.flags[0]; }
    auto& rotary() const { return b.flags[1]; }
    auto& position(int i) const { return b.dbls[i]; } // 0 the initial position, 1-4 the references
};
template <class Block>
GuiAxisPositions(Block&) -> GuiAxisPositions<Block>;
