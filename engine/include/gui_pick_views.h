// Named views of the pick calls' blocks: a picked element, the relative coordinates and the
// diagnostic blocks under a pick.
#pragma once
#include "gui_pack_views.h"

// A picked element of guiGetPickElm: its kind bits, its reference (the work or the machine
// component), the name read into an empty block, the length of a line and radius of an arc,
// and its points.
template <class Block>
struct GuiPickElement {
    Block& b;
    enum Point { kPicked = 0, kNormal = 1, kStart = 2, kEnd = 3, kCentre = 4 };
    auto& kind() const { return b.ints[0]; }
    auto& reference() const { return b.ints[1]; }
    auto& name() const { return b.texts[0]; }
    auto& length() const { return b.dbls[0]; }
    auto& radius() const { return b.dbls[1]; }
    txpos point(Point k) const { return GuiPackPoints{b}.get(k); }
};
template <class Block>
GuiPickElement(Block&) -> GuiPickElement<Block>;

// The relative coordinates of guiGet/SetRelativePick: the switch, the base kind and point.
template <class Block>
struct GuiRelativePick {
    Block& b;
    auto& on() const { return b.ints[0]; }
    auto& baseKind() const { return b.ints[1]; }
    auto& base(int axis) const { return b.dbls[axis]; }
};
template <class Block>
GuiRelativePick(Block&) -> GuiRelativePick<Block>;

// The picked cell of the 3-axis grid (guiGetPickDebug3).
template <class Block>
struct GuiPickGridCell {
    Block& b;
    auto& column() const { return b.ints[0]; }
    auto& row() const { return b.ints[1]; }
    auto& heightWord() const { return b.ints[2]; }
    auto& height() const { return b.ints[3]; }
    auto& topColour() const { return b.flags[0]; }
    auto& markColour() const { return b.flags[1]; }
};
template <class Block>
GuiPickGridCell(Block&) -> GuiPickGridCell<Block>;

// A span entry of the picked cell of the 5-axis grid (guiGetPickDebug5).
template <class Block>
struct GuiPickSpan {
    Block& b;
    auto& column() const { return b.ints[0]; }
    auto& row() const { return b.ints[1]; }
    auto& state() const { return b.ints[2]; }
    auto& cellNumber() const { return b.ints[3]; } // plus one
    auto& top() const { return b.ints[4]; }
    auto& bottom() const { return b.ints[5]; }
    auto& topAttribute() const { return b.ints[6]; }
    auto& bottomAttribute() const { return b.ints[7]; }
    auto& sideAttribute() const { return b.ints[8]; }
};
template <class Block>
GuiPickSpan(Block&) -> GuiPickSpan<Block>;

// The picked tile of a work's tile stock (guiGetPickDebugB).
template <class Block>
struct GuiPickTile {
    Block& b;
    auto& column() const { return b.ints[0]; }
    auto& row() const { return b.ints[1]; }
    auto& number() const { return b.ints[2]; } // counted from 1
};
template <class Block>
GuiPickTile(Block&) -> GuiPickTile<Block>;
