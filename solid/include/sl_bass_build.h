// Building a tile stock from shapes: polygon meshes, triangle sets, STL files, boxes and
// cylinders. Each forms the grid over the shape (or a given origin and tile size),
// rasterises every triangle, cleans the touched tiles and places the body at `position`.
#pragma once
#include "sl_bass.h"
#include "sl_facets.h"

SL_API long slBuildBassFacet(SLbass* stock, SLfacet* mesh, long colour, txpos position);
SL_API long slBuildBassFacetCore(SLbass* stock, SLfacet* mesh, long colour, txpos position);
SL_API long slBuildBassFacets(SLbass* stock, tagfacets* set, long colour, txpos position);
SL_API long slBuildBassFacetsCore(SLbass* stock, tagfacets* set, long colour, txpos position);
SL_API long slBuildSpecBassFacet(SLbass* stock, SLfacet* mesh, long colour, txpos position, txpos origin,
                                 double tileSize);
SL_API long slBuildSpecBassFacets(SLbass* stock, tagfacets* set, long colour, txpos position, txpos origin,
                                  double tileSize);
SL_API long slBuildBassStl(SLbass* stock, const wchar_t* fileName, long colour, txpos position);
// The outline of a sweep definition file extruded between its levels.
SL_API long slBuildBassSweep(SLbass* stock, const wchar_t* fileName, long colour, txpos position);
SL_API long slBuildSpecBassStl(SLbass* stock, const wchar_t* fileName, long colour, txpos position, txpos origin,
                               double tileSize);
// A bar standing on (0, 0, 0) along +Z, with as many sides as slGetPrimitiveCircleSplit gives.
SL_API long slBuildBassCylinder(SLbass* stock, double topDiameter, double bottomDiameter, double height, long colour,
                                txpos position);
// A box from (0, 0, 0) to the sizes; exported under both names.
SL_API long slBuildBassBox(SLbass* stock, double sizeX, double sizeY, double sizeZ, long colour, txpos position);
SL_API long slDbgBuildBassBox(SLbass* stock, double sizeX, double sizeY, double sizeZ, long colour, txpos position);

// Tile stocks of revolved profiles (struct tagRvls of sl_rvl.h): the profile's facet model
// at its step angle; the file form reads a revolved-profile file and revolves it in
// 360 / divisions whole degrees (divisions 1 to 360).
struct tagRvls;
SL_API long slBuildBassRvlCore(SLbass* stock, const tagRvls* profile, long colour, txpos position);
SL_API long slBuildBassRvl(SLbass* stock, const wchar_t* path, long colour, txpos position, long divisions);
