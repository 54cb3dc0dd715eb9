// Line cross lists: every point where an infinite line through a point passes through
// the polygons of a facet solid or the faces of a B-rep solid, with the polygon's or face's
// unit normal there, ordered along the line. The basis of ray queries through a solid.
#pragma once
#include "sl_facets.h"
#include "sl_types.h"

struct tagBreps;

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
// The same for the live faces of a B-rep solid, each taken as the triangle of its three
// vertices in the plane of its stored normal.
SL_API long slBuildLineCrossBrep(SLlinecross* lc, txpos origin, txpos direction, const tagBreps* solid);
SL_API SLlinecross* slDestroyLineCross(SLlinecross* lc);
