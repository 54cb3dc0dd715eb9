// The sweep definition file: a closed planar outline of lines and arcs and the two
// heights of its extrusion, parsed line by line into four handlers that a builder installs.
#pragma once
#include "sl_types.h"

// Handler numbers of slSweepCallBack.
constexpr int kSweepPlaneHandler = 1; // void (long plane, double lower, double upper)
constexpr int kSweepStartHandler = 2; // void (double x, double y)
constexpr int kSweepLineHandler = 3;  // void (double x, double y)
constexpr int kSweepArcHandler = 4;   // void (long kind, double a1, double a2, double a3, double a4)

using SLsweepPlaneFn = void (*)(long plane, double a1, double a2);
using SLsweepPointFn = void (*)(double x, double y);
using SLsweepArcFn = void (*)(long kind, double a1, double a2, double a3, double a4);
// Any handler, cast to this type for installing.
using SLsweepHandler = void (*)();

// 0 when every line was accepted; -1 at the first line that breaks the grammar (the
// handlers of the lines before it have run); -5 for a null or empty path or a file that
// cannot be opened.
SL_API long slReadSweep(const wchar_t* path);
// Installs handler 1..4 (null removes it); 0, or -1 for another number.
SL_API long slSweepCallBack(int number, SLsweepHandler handler);

// The outline extruded between its two levels: walls facing away from the material and
// caps, the outline closed back to its start and split into nested loops. The mesh form
// adds triangles to `mesh` (not reset) and returns 0, -1 for a null argument, -6 for
// memory, or the reader's or a step's code; the set form returns null on any failure.
struct SLfacet;
struct tagfacets;
SL_API long slBuildFacetSweep(SLfacet* mesh, const wchar_t* path, long colour, txpos position);
SL_API tagfacets* slBuildFacetsSweep(const wchar_t* path, long colour, txpos position);
