// Named views of the load analysis blocks.
#pragma once
#include "gui_pack_views.h"

// The settings of guiGet/SetLoadSetting.
template <class Block>
struct GuiLoadSettings {
    Block& b;
    auto& word() const { return b.ints[0]; }
    auto& toolLists() const { return b.ints[1]; }
    auto& extraQuantity() const { return b.flags[0]; }
    auto& changed() const { return b.flags[1]; } // answer of the setter
};
template <class Block>
GuiLoadSettings(Block&) -> GuiLoadSettings<Block>;

// A tool of guiGetToolInfoLoad.
template <class Block>
struct GuiLoadTool {
    Block& b;
    auto& number() const { return b.ints[0]; }
    auto& cutColour() const { return b.ints[1]; }
    auto& kind() const { return b.ints[2]; }
    auto& label() const { return b.texts[0]; }
    auto& analysed() const { return b.flags[0]; }
};
template <class Block>
GuiLoadTool(Block&) -> GuiLoadTool<Block>;

// The optimisation settings of guiGet/SetLoadOptSetting.
template <class Block>
struct GuiLoadOptSettings {
    Block& b;
    auto& maximumFeed() const { return b.dbls[0]; }
    auto& minimumFeed() const { return b.dbls[1]; }
    auto& feedPitch() const { return b.dbls[2]; }
    auto& feedPitchPerTurn() const { return b.dbls[3]; }
    auto& value(int i) const { return b.dbls[i]; } // the four above in their order
    auto& programName() const { return b.paths[0]; }
    auto& inFolder() const { return b.flags[0]; }
};
template <class Block>
GuiLoadOptSettings(Block&) -> GuiLoadOptSettings<Block>;
