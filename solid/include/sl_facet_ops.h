// Operations on polygon meshes: smoothing the vertex normals across shallow edges, and
// drawing meshes, triangle sets and a few shapes into the current OpenGL context.
#pragma once
#include "sl_facets.h"

// Replaces every vertex normal by the average of the face normals around its point whose
// angle to the polygon's own face is below angleDegrees (points closer than 0.0001 are one
// point). 0; -626 for a null mesh; -6 when memory runs out (the normals are then kept).
SL_API long slSmoothFacet(SLfacet* mesh, double angleDegrees);
// result = source thickened by thickness through the B-rep of the source (every vertex moved
// along its angle-weighted normal). -626 when either mesh is null (the result untouched).
SL_API long slThickFacet(SLfacet* result, const SLfacet* source, double thickness);

// --- drawing into the current GL context --------------------------------------------------
// Display flags read here (the render mode bits go to slRender).
constexpr long kSlShowWireframe = 0x2;
constexpr long kSlShowHiddenLine = 0x20;  // with 0x2: outlines hidden behind nearer faces
constexpr long kSlShowTranslucent = 0x40;
constexpr long kSlShowKeepColour = 0x100; // no colour is set while drawing
constexpr long kSlShowPickNames = 0x10000000; // polygons numbered 1, 2, ... as GL names

SL_API long slShowFacet(SLfacet* mesh, long flags);
SL_API long slBlendShowFacet(SLfacet* mesh, long flags);
SL_API void slShowFacets(const tagfacets* set, long flags);
// The stored vertex normals of triangle t (all when t < 0) as blue lines of three units.
SL_API void slShowFacetsNormal(const tagfacets* set, long t);
// A box of the given sizes centred on the origin.
SL_API void slShowBox(double sizeX, double sizeY, double sizeZ, long colour, long flags);
// The box between two corners, under a matrix (16 doubles, GL order) when one is given.
SL_API void slShowAABB(const txpos* min, const txpos* max, long colour, long flags, const double* matrix);
// A cylinder or truncated cone standing on z = 0.
SL_API void slShowCylinder(double topDiameter, double bottomDiameter, double height, long segments, long colour,
                           long flags);
