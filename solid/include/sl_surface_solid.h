// Light display models: surface solids (lists of flat polygons with per-vertex normals
// and a colour each) and four-sided polygon sets (fixed arrays of single-precision quads),
// built, placed and drawn with OpenGL vertex arrays.
#pragma once
#include <cstdint>

#include "sl_types.h"

// --- surface solids -----------------------------------------------------------------------
struct tagSolidSurface {
    tagSolidSurface* next;
    txpos* vertices;
    txpos* normals; // one per vertex
    int32_t count;
    int32_t colour; // colour-map index
};

struct tagSolid {
    tagSolidSurface* surfaces; // newest first
    int32_t divideCount;       // sides of the polygon standing for a circle (bar, cone)
    int32_t coordinates;       // coordinates per vertex: always 3
};

SL_API tagSolid* slCreateSolid();
SL_API tagSolid* slDestroySolid(tagSolid* solid); // always null; null accepted
SL_API void slSetDivideCntSolid(tagSolid* solid, long count);
// 0; -1 for a null argument or a solid whose coordinates per vertex are not 3; -6 when
// memory runs out (nothing added).
SL_API long slAddSurfSolid(tagSolid* solid, long count, const txpos* vertices, const txpos* normals, long colour);
// The box spans x from the origin by sizeX, y by sizeY and z by sizeZ (note the order of
// the arguments: x, z, y).
SL_API long slBuildSolidBox(tagSolid* solid, double sizeX, double sizeZ, double sizeY, long colour, txpos origin);
SL_API long slBuildSolidBar(tagSolid* solid, double diameter, double height, long colour, txpos origin);
// The first diameter at the top (origin z + height), the second at the bottom.
SL_API long slBuildSolidCone(tagSolid* solid, double topDiameter, double bottomDiameter, double height, long colour,
                             txpos origin);
// The turn (degrees, about the Z axis through (0, 0, 0)) applies to every surface of the
// solid, those there before included.
SL_API long slBuildSolidPrism(tagSolid* solid, double diameter, double height, long sides, double turnAngle,
                              long colour, txpos origin);
SL_API long slBuildSolidPyramid(tagSolid* solid, double topDiameter, double bottomDiameter, double height, long sides,
                                double turnAngle, long colour, txpos origin);
SL_API long slMultiM4x4Solid(tagSolid* solid, const tagSLm4x4s* matrix);
SL_API long slShowSolid(const tagSolid* solid, long flags);

// --- four-sided polygons ------------------------------------------------------------------
struct tagSLpoly4form {
    float corners[4][3];
    float normal[3];
    int16_t colour;
};
using tagSLpoly4 = tagSLpoly4form;

struct tagSLpolygon4 {
    tagSLpoly4* quads;
    int32_t count;
};

SL_API tagSLpolygon4* slCreatePolygon4();
// Frees the records and allocates count zeroed ones; 0, or -6 (the set is then empty,
// count 0). A null set: 0 and nothing done.
SL_API long slResetPolygon4(tagSLpolygon4* set, long count);
SL_API tagSLpolygon4* slDestroyPolygon4(tagSLpolygon4* set); // always null
// Computes the form's normal (flag non-zero: (0, 0, -1)), copies it into record index with
// the low 16 bits of colour. -1 for a null argument or an index outside the set.
SL_API long slSetFormPolygon4(tagSLpolygon4* set, long index, tagSLpoly4form* form, long colour, long flag);
SL_API long slShowPolygon4(const tagSLpolygon4* set, long unused);
