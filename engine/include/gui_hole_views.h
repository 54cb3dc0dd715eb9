// Named views of the hole report's blocks.
#pragma once
#include "gui_pack_views.h"

// A hole of guiGetHoleData: its values are its columns from the entrance on.
template <class Block>
struct GuiHole {
    Block& b;
    auto& workCoord() const { return b.ints[0]; } // -1 none
    auto& value(int i) const { return b.dbls[i]; } // 0-2 the entrance, 3-5 the direction
    auto& processState(int p) const { return b.ints[2 + p]; }
    auto& processName(int p) const { return b.texts[p]; } // counted by the text count
};
template <class Block>
GuiHole(Block&) -> GuiHole<Block>;

// A process of the current hole (guiGetHoleProcessData).
template <class Block>
struct GuiHoleProcess {
    Block& b;
    auto& toolName() const { return b.texts[0]; }
    auto& cycle() const { return b.texts[1]; }
    auto& value(int i) const { return b.dbls[i]; } // feed, speed, Z level, R level
    auto& processValue() const { return b.ints[0]; }
    auto& tool() const { return b.ints[2]; }
};
template <class Block>
GuiHoleProcess(Block&) -> GuiHoleProcess<Block>;

// The stops of the current process (guiGetHoleMarkPoints).
template <class Block>
struct GuiHoleMarks {
    Block& b;
    auto& count() const { return b.ints[0]; }
    auto& level(int i) const { return b.dbls[i]; }
};
template <class Block>
GuiHoleMarks(Block&) -> GuiHoleMarks<Block>;

// The hole directions of the comparison: ints[i] the holes of direction i, its vector in the
// tail's triple i.
template <class Block>
struct GuiHoleDirections {
    Block& b;
    auto& holes(int i) const { return b.ints[i]; }
    auto& direction(int i, int axis) const { return b.trailDbls[3 * i + axis]; }
};
template <class Block>
GuiHoleDirections(Block&) -> GuiHoleDirections<Block>;
