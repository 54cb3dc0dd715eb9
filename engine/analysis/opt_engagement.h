// The engagement a short move of the 3-axis grid takes over. The grid measures what a move
// removed cell by cell, so a level move shorter than one and a half cells may lower no cell
// although the tool is as deep in the material as on the long cut before it; counted as air,
// it would be written at the air-cut feed in the middle of the cut. Such a move takes over the
// engagement (removal per millimetre) of the engaged move before it until 1.44 cells of
// travel are used up.
#pragma once

constexpr double kOptCutVolume = 1e-3; // mm3 a move must remove to count as cutting

struct OptEngagementCarry {
    double perLength = 0.0; // removal per millimetre of the engaged move taken over
    double distance = 0.0;  // travel left over which it is taken over (mm)
};

struct OptGridMove {
    double length = 0.0;   // along the path (mm), the length its removal rate is taken over
    double xyLength = 0.0; // in the plane (mm)
    double dz = 0.0;       // the height it rises or falls (mm)
    double volume = 0.0;   // what the grid measured it removed (mm3)
};

// The volume the move counts for the feed optimisation, carrying the engagement on in
// carry; pitch and heightStep are the grid's cell pitch and height step (mm).
double optCarryEngagement(OptEngagementCarry& carry, const OptGridMove& move, double pitch, double heightStep);
