// Named views of the measuring calls' blocks.
#pragma once
#include "gui_pack_views.h"

// The density slider of a stock item: guiInitDensitySlider gives its range, guiGetDensitySlider
// the tile size of a density.
template <class Block>
struct GuiDensitySlider {
    Block& b;
    auto& item() const { return b.ints[0]; } // in; out of the init: the lowest number
    auto& lowest() const { return b.ints[0]; }
    auto& highest() const { return b.ints[1]; }
    auto& density() const { return b.ints[1]; } // in of the get
    auto& standard() const { return b.ints[2]; }
    auto& memoryLimit() const { return b.ints[3]; }
    auto& current() const { return b.ints[4]; }
    auto& box(int i) const { return b.trailDbls[i]; }
    auto& tileSize() const { return b.dbls[0]; }
    auto& tileReach() const { return b.dbls[1]; } // the tile size x sqrt(2) x 1.2
};
template <class Block>
GuiDensitySlider(Block&) -> GuiDensitySlider<Block>;

// The thickness measure (guiInit/PickMeasureThick); its points (GuiPackPoints) are the given
// direction, and after a pick the two points and the direction used.
constexpr int kGuiThickGivenDirection = 0, kGuiThickFirst = 0, kGuiThickSecond = 1, kGuiThickDirection = 2;
template <class Block>
struct GuiMeasureThick {
    Block& b;
    auto& throughAir() const { return b.flags[0]; }
    auto& givenDirection() const { return b.flags[1]; }
    auto& apply() const { return b.flags[2]; }
};
template <class Block>
GuiMeasureThick(Block&) -> GuiMeasureThick<Block>;

// The two-element measure (guiInit/PickMeasureTwoElm); its points (GuiPackPoints) are each
// element's point and direction, then the two nearest points.
constexpr int guiTwoElmPoint(int e) { return 2 * e; }
constexpr int guiTwoElmDirection(int e) { return 2 * e + 1; }
constexpr int kGuiTwoElmNearest1 = 4, kGuiTwoElmNearest2 = 5;
template <class Block>
struct GuiMeasureTwoElements {
    Block& b;
    auto& kind(int e) const { return b.ints[e]; } // 0 point, 1 line, 2 plane
    auto& firstActive() const { return b.flags[0]; }   // in; out: 1 for a value alone
    auto& valueAlone() const { return b.flags[0]; }
    auto& typed() const { return b.flags[1]; }
    auto& apply() const { return b.flags[2]; }
    auto& value() const { return b.dbls[0]; }
};
template <class Block>
GuiMeasureTwoElements(Block&) -> GuiMeasureTwoElements<Block>;

// The ruler (guiGet/SetRulerInfo); the setter takes the groups of the mask.
template <class Block>
struct GuiRuler {
    Block& b;
    auto& scale(int i) const { return b.ints[i]; }
    auto& tick(int i) const { return b.dbls[i]; }
    auto& origin(int axis) const { return b.trailDbls[axis]; }
    auto& direction(int axis) const { return b.trailDbls[3 + axis]; }
    auto& length() const { return b.dbls[4]; }
    auto& colour(int i) const { return b.ints[32 + i]; }
    auto& groups() const { return b.flags[0]; } // 1 switches, 2 ticks, 4 origin, direction and length, 8 colours
};
template <class Block>
GuiRuler(Block&) -> GuiRuler<Block>;

// The ruler's pick (guiPickedRuler): a point, with a face also its normal (the point count 2).
template <class Block>
struct GuiRulerPick {
    Block& b;
    auto& point(int axis) const { return b.trailDbls[axis]; }
    auto& normal(int axis) const { return b.trailDbls[3 + axis]; }
};
template <class Block>
GuiRulerPick(Block&) -> GuiRulerPick<Block>;
