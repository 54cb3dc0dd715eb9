// The rules that shape an optimised feed after the removal-rate feed of each move: the
// near feed of moves that cut nothing close to a cut, the Z-angle rule for moves going down
// or up, the approach slow-down of a move that enters the stock and of the cuts within the
// approach distance after it, the corner slow-down on both sides of a sharp change of
// direction, and the material override. Values given in "%" are taken of the move's default
// feed (the program's, or the specified default in the specified-feed mode); in the
// specified-feed mode the "mm/min" values are the feeds themselves.
#pragma once
#include <array>
#include <vector>

#include "gui_types.h"

struct OptRuleMove {
    bool cuts = false, afterRapid = false;
    int tool = 0;
    double length = 0.0, defaultFeed = 0.0;
    txpos in{0, 0, 0}, out{0, 0, 0}; // the direction at the start and at the end
    bool entersBySplit = false; // its block is split where it enters the stock: the split's own
                                // approach piece takes the slow-down
    bool nearMeasured = false;  // the stock engine told whether it passed near the stock: the
                                // near feed is not given by its distance along the path
};

// The slow-down of a corner by its angle in whole degrees (the angle between the two moves,
// 180 for a straight run): "%" values as fractions, "mm/min" values as feeds.
using OptCornerTable = std::array<double, 181>;
OptCornerTable optBuildCornerTable();

// The angle between the move ending at a corner and the one leaving it, in whole degrees
// (180 for no change of direction); -1 when either has no direction.
int optCornerAngle(const txpos& out, const txpos& in);
// The Z-angle slot (0 to 5: down 90, 60, 30, up 90, 60, 30) of a move starting in the
// direction; -1 for a move flatter than 30 degrees.
int optZAngleSlot(const txpos& direction);

// Applies the rules to the removal-rate feeds (one per move, in program order; the moves
// that cut nothing keep theirs).
void optApplyFeedRules(const std::vector<OptRuleMove>& moves, std::vector<double>& feeds);
