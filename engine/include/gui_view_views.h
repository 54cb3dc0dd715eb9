// Named views of the view calls' blocks.
#pragma once
#include "gui_pack_views.h"

// A collision detail (guiGetColDetail).
template <class Block>
struct GuiColDetail {
    Block& b;
    auto& tool() const { return b.ints[0]; }
    auto& component(int i) const { return b.ints[1 + i]; } // -1 for a stock collision
    auto& componentName(int i) const { return b.texts[i]; }
    auto& value(int i) const { return b.dbls[i]; } // distance from the tool axis, depth, feed, speed
};
template <class Block>
GuiColDetail(Block&) -> GuiColDetail<Block>;

// A main view's kept last posture as text (guiGetLastPstInfo).
template <class Block>
struct GuiLastPosture {
    Block& b;
    auto& text() const { return b.texts[0]; }
};
template <class Block>
GuiLastPosture(Block&) -> GuiLastPosture<Block>;

// The colour table of the cut-colour and colour-map calls: 32-bit colours (0x00BBGGRR) packed
// over the trailing doubles from kGuiColourTableDouble on, counted by the colour count.
constexpr int kGuiColourTableDouble = 48;
template <class Block>
struct GuiColourTable {
    Block& b;
    auto& start() const { return b.trailDbls[kGuiColourTableDouble]; }
};
template <class Block>
GuiColourTable(Block&) -> GuiColourTable<Block>;
