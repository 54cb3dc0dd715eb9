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
