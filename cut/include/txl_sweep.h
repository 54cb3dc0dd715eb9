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
