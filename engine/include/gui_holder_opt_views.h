// Named views of the holder optimisation's blocks.
#pragma once
#include "gui_pack_views.h"

// A tool's result (guiGetSafeHolderData).
template <class Block>
struct GuiSafeHolder {
    Block& b;
    auto& tool() const { return b.ints[0]; } // -1 without a result
    auto& bestHolder() const { return b.ints[1]; }
    auto& requiredLength() const { return b.dbls[0]; }
};
template <class Block>
GuiSafeHolder(Block&) -> GuiSafeHolder<Block>;

// The current candidate holder of a tool (guiGetCurHolderCmpData).
template <class Block>
struct GuiHolderCandidate {
    Block& b;
    auto& holder() const { return b.ints[0]; }
    auto& requiredLength() const { return b.dbls[0]; }
    auto& toolStickOut() const { return b.dbls[1]; }
    auto& holderLength() const { return b.dbls[2]; }
    auto& name() const { return b.texts[0]; }
};
template <class Block>
GuiHolderCandidate(Block&) -> GuiHolderCandidate<Block>;

// What the holder report covers (guiSetOptHolderReportInfo): the own holder, the best N
// and given holders 1-3.
template <class Block>
struct GuiHolderReportInfo {
    Block& b;
    auto& ownHolder() const { return b.flags[0]; }
    auto& best() const { return b.flags[1]; }
    auto& bestCount() const { return b.ints[0]; }
    auto& given(int i) const { return b.flags[2 + i]; }
    auto& givenHolder(int i) const { return b.ints[1 + i]; }
};
template <class Block>
GuiHolderReportInfo(Block&) -> GuiHolderReportInfo<Block>;
