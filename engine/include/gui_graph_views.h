// Named views of the cutting graph's blocks.
#pragma once
#include "gui_pack_views.h"

// The pick of guiGetPickResultGraph: a point (interval 0) or an interval's two ends.
template <class Block>
struct GuiGraphPick {
    Block& b;
    auto& interval() const { return b.flags[0]; } // in; out of an interval: the first end is picked
    auto& firstEnd() const { return b.flags[0]; }
    auto& secondEnd() const { return b.flags[1]; }
    auto& volume() const { return b.dbls[0]; }      // the point's, or the first end's
    auto& secondVolume() const { return b.dbls[1]; }
    auto& time() const { return b.dbls[2]; }
    auto& length() const { return b.dbls[3]; }
    auto& tool() const { return b.dbls[4]; }        // the point's, or the first end's
    auto& secondTool() const { return b.dbls[5]; }
    auto& speed() const { return b.dbls[6]; }
    auto& feed() const { return b.dbls[7]; }
    auto& feedPerTurn() const { return b.dbls[8]; }
    auto& further(int i) const { return b.dbls[9 + i]; } // two further values of the point's record
    auto& intervalVolume() const { return b.dbls[10]; }
    auto& intervalTime() const { return b.dbls[11]; }
};
template <class Block>
GuiGraphPick(Block&) -> GuiGraphPick<Block>;

// The user band of guiShowUserRectGraph.
template <class Block>
struct GuiGraphBand {
    Block& b;
    auto& shown() const { return b.flags[0]; }
    auto& from() const { return b.dbls[0]; }
    auto& to() const { return b.dbls[1]; }
};
template <class Block>
GuiGraphBand(Block&) -> GuiGraphBand<Block>;
