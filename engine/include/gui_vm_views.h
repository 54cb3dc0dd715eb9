// Named views of the machine-model blocks.
#pragma once
#include "gui_pack_views.h"

// The model's own properties (guiGetVmProperty).
template <class Block>
struct GuiVmProperty {
    Block& b;
    auto& machineName() const { return b.texts[0]; }
    auto& collisionCheck() const { return b.flags[0]; }
    auto& drawingFilter() const { return b.flags[1]; } // property 103
    auto& option102() const { return b.dbls[0]; }
    auto& linearStep() const { return b.dbls[1]; }
    auto& rotaryStep() const { return b.dbls[2]; }
    auto& transparency() const { return b.ints[0]; } // property 106
};
template <class Block>
GuiVmProperty(Block&) -> GuiVmProperty<Block>;

// The direction vocabulary of guiGetMoveDirType, entry k by entry k (counted by the flag count).
template <class Block>
struct GuiMoveDirections {
    Block& b;
    auto& code(int k) const { return b.ints[k]; }
    auto& keyword(int k) const { return b.texts[k]; }
    auto& rotary(int k) const { return b.flags[k]; }
};
template <class Block>
GuiMoveDirections(Block&) -> GuiMoveDirections<Block>;

// The drawing settings of guiGet/SetVmShowSetting: the colours as 0-255 red, green, blue;
// toolAtSpindle 1 draws the tool where the model's spindle holds it.
template <class Block>
struct GuiVmShow {
    Block& b;
    auto& options() const { return b.ints[0]; }
    auto& errorHighlight() const { return b.ints[1]; }
    auto& toolAtSpindle() const { return b.ints[2]; }
    auto& collisionColour(int c) const { return b.flags[c]; }
    auto& strokeColour(int c) const { return b.flags[3 + c]; }
};
template <class Block>
GuiVmShow(Block&) -> GuiVmShow<Block>;

// The model's summary of guiInitVmErrCheck: its name and its axis, component and checked
// component counts.
template <class Block>
struct GuiVmErrSummary {
    Block& b;
    auto& machineName() const { return b.texts[0]; }
    auto& count(int k) const { return b.ints[k]; }
};
template <class Block>
GuiVmErrSummary(Block&) -> GuiVmErrSummary<Block>;

// A set-up part hung by hand (guiAttachDebugSpecComp and its child form): the side (0 tool,
// 1 work), the unit and set-up point slot it hangs at, its special component number, the
// carrier part of the child form, its turn about X, Y and Z in degrees, the STL file of a
// tool-side part and the show shape (1 or 2).
constexpr int32_t kGuiVmDebugToolSide = 0, kGuiVmDebugWorkSide = 1;
template <class Block>
struct GuiVmDebugPart {
    Block& b;
    auto& side() const { return b.ints[0]; }
    auto& unit() const { return b.ints[1]; }
    auto& slot() const { return b.ints[2]; }
    auto& id() const { return b.ints[3]; }
    auto& carrier() const { return b.ints[4]; }
    auto* angles() const { return &b.dbls[0]; }
    auto& file() const { return b.paths[0]; }
    auto& showShape() const { return b.flags[0]; }
};
template <class Block>
GuiVmDebugPart(Block&) -> GuiVmDebugPart<Block>;
