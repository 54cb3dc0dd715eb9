// Named views of the assembly list's blocks.
#pragma once
#include "gui_pack_views.h"

// An item of guiGetListAssem and guiSetListAssem: a box takes its sizes from values 0, 1 and
// 4, a bar its diameter and length from values 1 and 5, an STL item its file and its scale
// (value 0).
template <class Block>
struct GuiAssemItem {
    Block& b;
    auto& index() const { return b.ints[0]; } // from 0; below 0 the item at the cursor
    auto& shape() const { return b.ints[1]; }
    auto& partKind() const { return b.ints[2]; } // of a new item
    auto& value(int i) const { return b.dbls[i]; }
    auto& file() const { return b.paths[0]; }
    auto& name() const { return b.texts[0]; }
    auto& position(int axis) const { return b.trailDbls[axis]; }
    auto& takes() const { return b.flags[0]; } // guiSetListAssem: 0x01 new, 0x02 shape, 0x04 position
};
template <class Block>
GuiAssemItem(Block&) -> GuiAssemItem<Block>;

// The selection of guiSelectedListAssem: flag 0 = 1 selects the item, else asks for it.
template <class Block>
struct GuiAssemSelection {
    Block& b;
    auto& select() const { return b.flags[0]; }
    auto& index() const { return b.ints[0]; }
};
template <class Block>
GuiAssemSelection(Block&) -> GuiAssemSelection<Block>;

// The list of guiInitAssem: the assembly type.
template <class Block>
struct GuiAssemList {
    Block& b;
    auto& type() const { return b.ints[0]; }
};
template <class Block>
GuiAssemList(Block&) -> GuiAssemList<Block>;
