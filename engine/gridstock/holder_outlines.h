// The holder outlines the 3-axis holder check keeps for the holder buffer: the current
// tool's holder rings in grid cells, walked ring by ring in strides of three cells, with the
// band between two rings crossed by a zigzag, or, on a descending move where the holder
// widens by more than a step, filled with intermediate circles whose points spread over the
// band.
#pragma once
#include <cstdint>
#include <vector>

#include "view/holder_buffer.h"

struct CutToolProfile;
class tagToolList;

// The grid's resolution and the step between filled circles.
struct HolderOutlineScale {
    double cellsPerMm; // across
    double unitsPerMm; // up
    double step;       // mm: the widening a descending move fills, the spacing of its circles
};
// min(7.5 cells, 10 mm) at the grid's pitch.
double grdHolderOutlineStep(double cellsPerMm);

// Builds the four outlines of a profile. A profile without holder levels gives empty
// outlines; the user-defined pair is built for a user-defined tool only.
HolderOutlines grdBuildHolderOutlines(const CutToolProfile& profile, bool userDefined, const HolderOutlineScale& scale);

// Appends the points of one intermediate circle between the rings (radius a, height b) and
// (radius c, height d) as changes from *previous (which becomes the last point); a point
// that does not move is not kept. Returns the outline's count of steps.
int32_t grdHolderRingInterpolate(double a, double b, double c, double d, double step, const HolderOutlineScale& scale,
                                 HolderOutlineStep* previous, std::vector<HolderOutlineStep>& steps);

// The holder check's part: keeps the outlines of the current tool's profile for the view
// while the holder display is enabled, building them again only when the profile or the
// grid changed.
void grdKeepHolderOutlines(const tagToolList& tool);
