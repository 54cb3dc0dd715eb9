// STL files, text and binary: a streaming reader that hands every triangle to a caller's
// callback (with checks, counting and bounds built on it), a three-step writer, and the
// builders that read an STL file into a polygon mesh or a triangle set.
#pragma once
#include <cstdint>

#include "sl_facets.h"

// Receives (facet normal, P1, P2, P3); 0 goes on reading, any other value stops the read
// and becomes its result.
using SLstlTriangleCallback = int32_t (*)(txpos normal, txpos p1, txpos p2, txpos p3);

// Header size and record size of the binary form.
constexpr int kSlStlHeaderBytes = 84;
constexpr int kSlStlRecordBytes = 50;

// --- reading ------------------------------------------------------------------------------
SL_API int32_t slReadSTL(const wchar_t* path, SLstlTriangleCallback callback);
SL_API int32_t slCheckSTL(const wchar_t* path);
SL_API int slCountSTL(const wchar_t* path);
SL_API int slGetFacetNumSTL();
SL_API txpos slGetMinPointSTL();
SL_API txpos slGetMaxPointSTL();
// One-shot settings for the next read: force the text (non-zero) or binary form, and
// negate the Z component of every facet normal.
SL_API void slChangeSTLformat(int16_t text);
SL_API void slChangeSTLinverse();

// --- writing ------------------------------------------------------------------------------
SL_API int slSetWriteTypeSTL(int16_t text);
SL_API int slSetFacetCntSTL(int count);
SL_API int slOpenFileSTL(const wchar_t* path);
SL_API int slWriteTriangleSTL(txpos normal, txpos p1, txpos p2, txpos p3);
SL_API int slCloseFileSTL();

// --- meshes from STL files ----------------------------------------------------------------
SL_API long slBuildFacetSTL(SLfacet* mesh, const wchar_t* path, long colour, txpos position);
// A new triangle set, or null; the facet error state then holds the code where one is known.
SL_API tagfacets* slBuildFacetsSTL(const wchar_t* path, long colour, txpos position);
