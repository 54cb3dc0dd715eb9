// How finely arcs are divided: the cutting tolerance and the full-circle segment counts,
// set from the works' tolerances and the precision settings when the simulation is reset.
#pragma once

// The engine's precision settings: the first scales the finest work tolerance into the
// cutting tolerance, the second the segment counts (each used when above 0, at most 3).
struct PrecisionSettings {
    double first = 0.0;
    double second = 0.0;
};
PrecisionSettings& ncPrecisionSettings();

void wrkUpdateCutTolerance();
void ncSetArcSegmentCounts();
