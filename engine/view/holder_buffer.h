// The holder buffer of the 3-axis grid: the outlines of the current tool's holder in grid
// cells that the holder check keeps, and their display at the tool's tip. An outline is a
// walk over the holder's rings (24 points each, joined in strides of three cells) and the
// bands between them, held as the change from one cell point to the next.
#pragma once
#include <cstdint>
#include <vector>

struct txpos;

struct HolderOutlineStep {
    int32_t dx, dy, dh; // cells across, height units up
};

struct HolderOutline {
    HolderOutlineStep origin{};             // the first point, from the tool's tip
    std::vector<HolderOutlineStep> steps; // the first is {0, 0, 0}
};

// Which outline a move of the check uses.
enum HolderOutlineKind {
    kHolderOutlineLevel = 0,      // level and rising moves
    kHolderOutlineDescending = 1, // descending moves: widening rings are filled in
    kHolderOutlineProfileLevel = 2,      // a user-defined profile's cutting moves, from
    kHolderOutlineProfileDescending = 3, // the top of its cutting part
    kHolderOutlineCount = 4
};

class tagToolList;

struct HolderOutlines {
    HolderOutline lists[kHolderOutlineCount];
    double cellsPerMm = 0;  // across
    double unitsPerMm = 0;  // up
    const tagToolList* tool = nullptr; // whose holder they outline (compared, never read)
};

// The outlines the check keeps for the view (empty until a check kept some).
HolderOutlines& viewHolderOutlines();

// Draws the outline the holder display's type chooses around the tip of the tool (in the
// current GL frame), while the display is enabled and shown and the outlines are that tool's;
// nothing otherwise (a tool just changed has none until the check's first move with it).
void viewDrawHolderBuffer(const txpos& tip, const tagToolList* tool);
