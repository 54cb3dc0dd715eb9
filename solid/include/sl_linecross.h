// Line cross lists: every point where an infinite line through a point passes through
// the polygons of a facet solid, with the polygon's unit normal there, ordered along the
// line. The basis of ray queries through a solid.
#pragma once
#include "sl_facets.h"
#include "sl_types.h"

struct SLcrossing {
    SLcrossing* next;
    txpos point;
    txpos normal;
    double key; // signed distance along the line from its origin
};

struct SLlinecross {
    txpos origin;
    txpos direction; // as given, not normalised
    SLcrossing* first; // ordered by increasing key; null when empty
};

SL_API SLlinecross* slCreateLineCross();
// Adds the crossings of the line with every polygon of the solid; a build does not empty
// the list first. 0, -1 for a null argument or a zero direction, -6 when a crossing cannot
// be allocated (those added so far stay). Uses the calling thread's min-max accumulators.
SL_API long slBuildLineCrossFacet(SLlinecross* lc, txpos origin, txpos direction, const SLfacet* solid);
SL_API SLlinecross* slDestroyLineCross(SLlinecross* lc);
