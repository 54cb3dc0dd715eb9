// Filling planar single-contour polygons through the GLU tessellator: the triangles go
// straight to the GL context current on the thread.
#pragma once
#include "sl_types.h"

#include <GL/glu.h>

SL_API GLUtesselator* slCreateGLTess();
SL_API GLUtesselator* slDestroyGLTess(GLUtesselator* tess);
// One polygon at a time per thread: begin, push its vertices, end.
SL_API long slBeginPolygonGLTess(GLUtesselator* tess);
SL_API long slPushVertexGLTess(GLUtesselator* tess, txpos p);
SL_API long slEndPolygonGLTess(GLUtesselator* tess);
