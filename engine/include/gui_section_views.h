// Named view of the section block (guiGet/SetSectionInfo).
#pragma once
#include "gui_pack_views.h"

template <class Block>
struct GuiSection {
    Block& b;
    auto& kind() const { return b.ints[0]; }
    auto& step() const { return b.ints[1]; }
    auto& first(int axis) const { return b.trailDbls[axis]; }
    auto& second(int axis) const { return b.trailDbls[3 + axis]; }
    auto& polygonName() const { return b.texts[0]; }
    auto& code(int i) const { return b.texts[1 + i]; } // separator, line end, line feed
    auto& text(int i) const { return b.texts[i]; }     // the polygon name, then the codes
    auto& file() const { return b.paths[0]; }
};
template <class Block>
GuiSection(Block&) -> GuiSection<Block>;
