// Named view of the path registry's block (guiGet/SetPathName, guiGet/SetDirName).
#pragma once
#include "gui_pack_views.h"

template <class Block>
struct GuiRegisteredPath {
    Block& b;
    auto& kind() const { return b.ints[0]; }
    auto& index() const { return b.ints[1]; }
    auto& path() const { return b.paths[0]; }
    auto& chosenFiles() const { return b.ints[2]; } // a file dialog's own count of the files chosen
};
template <class Block>
GuiRegisteredPath(Block&) -> GuiRegisteredPath<Block>;
