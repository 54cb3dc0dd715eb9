// Named view of the renumbering block of the NC program panes.
#pragma once
#include "gui_pack_views.h"

template <class Block>
struct GuiNcRenumber {
    Block& b;
    auto& digits() const { return b.ints[0]; }
    auto& start() const { return b.ints[1]; }
    auto& step() const { return b.ints[2]; }
    auto& leadingZeros() const { return b.ints[3]; }
    auto& restart() const { return b.ints[4]; }
    auto& mostDigits() const { return b.ints[5]; }
    auto& field(int i) const { return b.ints[i]; } // digits, start, step in that order
};
template <class Block>
GuiNcRenumber(Block&) -> GuiNcRenumber<Block>;
