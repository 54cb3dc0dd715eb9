// Named view of the stock build's block, which the frame fills and the build job reads.
#pragma once
#include "gui_work_views.h"

// Flag 1 builds from the shape file into a work and saves it; 0 builds the set-up's stocks anew.
constexpr int kWorkBuildConvertFlag = 0;

// The build from a shape file: the shape's code and file, the work it becomes (as
// guiConvertToWrk takes them) and the work file it is saved to.
template <class Block>
struct TxWorkBuild {
    Block& b;
    auto& convert() const { return b.flags[kWorkBuildConvertFlag]; }
    auto& shapeCode() const { return GuiPackShape{b}.code(); }
    auto& shapeFile() const { return GuiPackShape{b}.file(); }
    auto& work() const { return GuiConvertToWork{b}.work(); }
    auto& savePath() const { return b.paths[1]; }
    auto& path(int i) const { return b.paths[i]; } // for a copy of the paths in use
};
template <class Block>
TxWorkBuild(Block&) -> TxWorkBuild<Block>;
