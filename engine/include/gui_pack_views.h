// Named views of the general parameter block. Each gui call gives the block's positions its
// own meaning; its view names them once, here or in the gui_*_views.h header beside the call,
// so a caller writes item.shape() where a bare block.ints[1] would read a wrong field without
// a compile error. A view holds a reference to a block or a const block: GuiPackShape s{block}.
// Each view has its deduction guide beside it: clang before 17 deduces no aggregate's
// arguments from its initialiser.
#pragma once
#include "gui_types.h"

// The head integers that count what a block carries, where a callee reads or writes counts.
template <class Block>
struct GuiPackCounts {
    Block& b;
    auto& ints() const { return b.leadInts[0]; }
    auto& upperInts() const { return b.leadInts[1]; } // integers from ints[32] on
    auto& dbls() const { return b.leadInts[2]; }
    auto& texts() const { return b.leadInts[3]; }
    auto& paths() const { return b.leadInts[4]; }
    auto& flags() const { return b.leadInts[5]; }
    auto& points() const { return b.leadInts[6]; } // tail-double triples
    auto& colours() const { return b.leadInts[7]; }
};
template <class Block>
GuiPackCounts(Block&) -> GuiPackCounts<Block>;

// A shape as the set-up calls pass it: its code, its 13 values, its kind's name and its file
// (carried with the counts ints 1, dbls 13 and paths 1).
template <class Block>
struct GuiPackShape {
    Block& b;
    auto& code() const { return b.ints[0]; }
    auto& value(int i) const { return b.dbls[i]; }
    auto& kindName() const { return b.texts[0]; }
    auto& file() const { return b.paths[0]; }
};
template <class Block>
GuiPackShape(Block&) -> GuiPackShape<Block>;

// The tail doubles as points (counted by the point count): point i is trailDbls[3i..3i+2].
template <class Block>
struct GuiPackPoints {
    Block& b;
    auto& coord(int i, int axis) const { return b.trailDbls[3 * i + axis]; }
    txpos get(int i) const { return {b.trailDbls[3 * i], b.trailDbls[3 * i + 1], b.trailDbls[3 * i + 2]}; }
    void set(int i, const txpos& v) const
    {
        b.trailDbls[3 * i] = v.x, b.trailDbls[3 * i + 1] = v.y, b.trailDbls[3 * i + 2] = v.z;
    }
};
template <class Block>
GuiPackPoints(Block&) -> GuiPackPoints<Block>;
