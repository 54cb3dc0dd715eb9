// The Z optimisation of the optimised program: where the tool retracts, traverses at rapid
// and descends again, the retract and the traverse are brought down to the lowest level that
// keeps the traverse the retract margin (RETRACTMARGIN) over the stock under the tool and its
// holder, never below where the retract starts or the descent ends. The level is rounded up
// to the program's least increment, unless it lies within half the stock model's height step
// above one (the model rounds its heights to that step): a face cut at Z29 holds a height a
// fraction of the step off 29, and the level 2 over it is Z31, not Z31.001. Only blocks of one straight move of the same tool in
// absolute positions, written in the machine's own directions, take part: a retract straight
// up, a level traverse at rapid whose clearance the grid measured, a descent straight down
// from it. A traverse over no stock at all keeps its level: nothing measured it.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sl_types.h"

struct OptZMove {
    txpos from{0, 0, 0}, to{0, 0, 0}; // in the program's coordinates
    txpos machineDelta{0, 0, 0};      // the same move in the machine
    bool rapid = false, absolute = false;
    int32_t tool = 0;
    double clearance = NAN; // least gap to the stock along the move (mm), NaN unmeasured
    double resolution = 0.0; // the stock model's height step that gap was measured in (mm)
};

// What a queued block moved: its move when it made exactly one.
struct OptZBlock {
    int moves = 0;
    OptZMove move;
};

// A retract and its traverse (indices of their blocks) and the level both are lowered to.
struct OptZLowering {
    size_t retract = 0, traverse = 0;
    double level = 0.0;
};

std::vector<OptZLowering> optLowerTraverses(const std::vector<OptZBlock>& blocks, double margin, double increment);
