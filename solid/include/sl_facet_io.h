// The facet text files of txsolid (a line-oriented triangle format read into a polygon
// mesh, and two dumps for people) and the output of meshes and triangle sets as STL.
#pragma once
#include <cstdint>

#include "sl_facets.h"

// Reads a facet text file into the mesh (reset first) and moves it by position. 0; -5 for
// a null path or a file that cannot be opened; -626 for a null mesh; -1 for a malformed
// file (the mesh is then left empty).
SL_API long slBuildFacetFCT(SLfacet* mesh, const wchar_t* path, txpos position);
// Writes a triangle mesh as facet text that slBuildFacetFCT reads back. text must be
// non-zero (-1 otherwise); -628 for a polygon that is not a triangle; -7 when the file
// cannot be created; -626 for a null argument.
SL_API long slOutputDbgSLfacet(const wchar_t* path, int16_t text, const SLfacet* mesh);
// Writes a triangle set as a readable dump (a "facetcnt" line first; not for reading back).
SL_API long slOutputDbgSLfacets(const wchar_t* path, int16_t text, const tagfacets* set);

// STL output: text when form is non-zero, else binary. Each triangle's normal is
// computed from its winding and turned to agree with its stored normal.
SL_API long slOutputSTLFacet(const wchar_t* path, int16_t form, const SLfacet* mesh);
// As slOutputSTLFacet for a triangle set; degenerate triangles and triangles without a
// stored normal are left out (the binary count says how many were written).
SL_API long slOutputSTLFacets(const wchar_t* path, int16_t form, const tagfacets* set);
