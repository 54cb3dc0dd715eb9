// Operations on polygon meshes: smoothing the vertex normals across shallow edges, and
// drawing meshes, triangle sets and a few shapes into the current OpenGL context.
#pragma once
#include "sl_facets.h"

// Replaces every vertex normal by the average of the face normals around its point whose
// angle to the polygon's own face is below angleDegrees (points closer than 0.0001 are one
// point). 0; -626 for a null mesh; -6 when memory runs out (the normals are then kept).
SL_API long slSmoothFacet(SLfacet* mesh, double angleDegrees);
