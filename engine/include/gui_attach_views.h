// Named view of the attachment entry that the attachment calls and the attachment library
// (guiGet/AddToolLibList) exchange.
#pragma once
#include "gui_pack_views.h"

template <class Block>
struct GuiAttachEntry {
    Block& b;
    auto& key() const { return b.ints[0]; }
    auto& kind() const { return b.ints[1]; }
    auto& name() const { return b.texts[0]; }
    auto& dimension(int i) const { return b.dbls[i]; } // dbls[0..14]
    auto& file(int i) const { return b.paths[i]; }     // paths[0..2]
};
template <class Block>
GuiAttachEntry(Block&) -> GuiAttachEntry<Block>;
