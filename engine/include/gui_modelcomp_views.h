// Named view of the comparison settings block (guiGetModelComp, guiSetDesignModelComp,
// guiSetTolModelComp, guiGet/SetModelCompT). The tile-stock editions grade up to three gouge
// and three uncut classes; the solid and turning editions use the first of each.
#pragma once
#include "gui_pack_views.h"

template <class Block>
struct GuiModelCompSettings {
    Block& b;
    auto& design() const { return b.paths[0]; }
    auto& referenceKind() const { return b.ints[0]; } // 0 as loaded, 1 at the stock, 2 at the point
    auto& areaDivisions() const { return b.ints[1]; }
    auto& gouge(int i) const { return b.dbls[i]; }     // a threshold or tolerance, 0: class off
    auto& uncut(int i) const { return b.dbls[3 + i]; }
    auto& threshold(int i) const { return b.dbls[i]; } // gouge 0-2, then uncut 0-2
    auto& innerOffset() const { return b.dbls[0]; }    // turning, as a project keeps it
    auto& outerOffset() const { return b.dbls[3]; }
    auto& uncutLimit() const { return b.dbls[6]; }     // solid: the largest accepted tolerances
    auto& gougeLimit() const { return b.dbls[7]; }
    auto& resultUncut() const { return b.dbls[8]; }    // solid: the tolerances of the result
    auto& resultGouge() const { return b.dbls[9]; }
    auto& colour(int i) const { return b.trailDbls[i]; } // red, green, blue per class, gouge then uncut
    auto& gougeColour(int i) const { return b.trailDbls[i]; }
    auto& uncutColour(int i) const { return b.trailDbls[9 + i]; }
    auto& point(int axis) const { return b.trailDbls[18 + axis]; } // reference or placement point
    auto& areaCorner1(int axis) const { return b.trailDbls[21 + axis]; }
    auto& areaCorner2(int axis) const { return b.trailDbls[24 + axis]; }
    auto& rotation(int axis) const { return b.trailDbls[27 + axis]; } // degrees about X, Y, Z
    auto& isWorkFile() const { return b.flags[0]; }      // answer of a new design
    auto& workFileDesign() const { return b.flags[1]; }
    auto& hasResult() const { return b.flags[2]; }
    auto& areaOn() const { return b.flags[3]; }
    // height grid: the stock is a comparison result, made now or loaded from its work file,
    // and cannot be compared again until it is reloaded; resultUncut/resultGouge are its
    // tolerances then
    auto& stockCompared() const { return b.flags[4]; }
};
template <class Block>
GuiModelCompSettings(Block&) -> GuiModelCompSettings<Block>;
