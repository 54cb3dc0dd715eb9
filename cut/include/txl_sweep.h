// Swept volumes of straight milling moves: the closed triangle mesh of the region that
// the cutting part of a classic tool solid sweeps from start to end.
#pragma once
#include "txl_toolshape.h"

// Builds the swept volume of one straight move (see the parameter notes in the source);
// the caller destroys the result with slDestroyFacets. Null when memory runs out.
// A move of zero length sweeps nothing: the result is an empty mesh.
TXL_API tagfacets* txlMakeLineMvFacets(const tagToolShape* tool, double cutLimit, long moveFlags, txpos start,
                                       txpos end, const tagSLm4x4s* posture, const tagSLm4x4s* toToolFrame,
                                       wchar_t invertNormals, long colour, long perVertexNormals,
                                       long* plungeOverride, tagSLm4x4s* placement);

// The same swept volume added triangle by triangle to a mesh the caller made (expected
// empty: without a placement pointer every polygon already in it is placed too). An
// override of 1 builds the computed plunge's layout, any other value a level or inclined
// move; a cutting-length limit selects the band that holds it exactly. Every call keeps its
// own working state. The mesh's box status (0 for a valid mesh), or -1001 for a missing
// mesh, tool or matrix.
TXL_API long txlMakeLineMvFacet(SLfacet* mesh, tagToolShape* tool, double cutLimit, long moveFlags, txpos start,
                                txpos end, tagSLm4x4s* posture, tagSLm4x4s* toToolFrame, wchar_t invertNormals,
                                long colour, long perVertexNormals, long* plungeOverride, tagSLm4x4s* placement);
