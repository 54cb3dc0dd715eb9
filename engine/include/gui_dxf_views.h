// Named views of the DXF overlay's blocks.
#pragma once
#include "gui_pack_views.h"

// The display settings of guiGet/SetDxfDisplaySetting, by kind: 1 the shown switch, 2 a
// drawing's file, 3 the number of drawings, 4 a drawing's number of layers, 5 the display
// mode, 6 the number of layer-table entries.
template <class Block>
struct GuiDxfDisplay {
    Block& b;
    auto& shown() const { return b.flags[0]; }
    auto& value() const { return b.ints[0]; } // kinds 3, 5 and 6; kinds 2 and 4: the drawing
    auto& drawing() const { return b.ints[0]; }
    auto& layers() const { return b.ints[1]; }
    auto& file() const { return b.paths[0]; }
};
template <class Block>
GuiDxfDisplay(Block&) -> GuiDxfDisplay<Block>;

// A layer's numbers of shapes per DxfShapeKind (guiGetLayerShapeCount).
template <class Block>
struct GuiDxfLayerShapes {
    Block& b;
    auto& count(int kind) const { return b.ints[kind]; }
};
template <class Block>
GuiDxfLayerShapes(Block&) -> GuiDxfLayerShapes<Block>;

// A marker of the overlay's adjustment (guiSet/GetDxfAdjustInfo).
template <class Block>
struct GuiDxfMarker {
    Block& b;
    auto& target() const { return b.flags[0]; } // 0 the base point, 1 the target
    auto& point(int axis) const { return b.trailDbls[axis]; }
    auto& layer() const { return b.ints[0]; }   // the picked entity's layer entry, -1 off it
};
template <class Block>
GuiDxfMarker(Block&) -> GuiDxfMarker<Block>;
