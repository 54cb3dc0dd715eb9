// The grid stock engines' slots: building a work's stock into the height grid (one model
// for the engine), loading and saving it as a work file, and the 3-axis and 5-axis cuts.
#pragma once
#include <cstdint>
#include <vector>

#include "sl_types.h"

struct StockEngineSlots;
struct WorkItem;
struct tagfacets;

// Fill the grid engines' slots: both modes build, load, save, outline and draw alike; the
// cut is the 3-axis or the 5-axis one.
void grdInstall3AxisSlots(StockEngineSlots& slots);
void grdInstall5AxisSlots(StockEngineSlots& slots);

// Builds the grid over the work's shape facets, at the shape's tolerance as the pitch (the
// pitch grows until the grid fits the model memory). 0 or a negative status.
long wrkBuildGridWork(int32_t work, WorkItem* item);
// The grid mode of the engine's stock: 3-axis, 5-axis, or 0 where the engine has no height grid.
int32_t grdEngineGridMode();
// Lays the grid of the engine's mode out over the triangles' box at the pitch (growing it
// until the grid fits the model memory) and fills it from them; the model then belongs to
// the work. 0, -3909 without a finite corner, or the layout's or the fill's failure.
// With layout, the grid is laid over the box of both lists and filled from triangles alone.
// A box or a bar is filled by its plain columns unless tilted says its walls lean.
long grdBuildGridOverTriangles(int32_t work, const std::vector<txpos>& triangles, int32_t shapeCode, double pitch,
                               const std::vector<txpos>* layout = nullptr, bool tilted = false);
// The triangles of a facet set, three corners each.
std::vector<txpos> grdFacetTriangles(const tagfacets* set);
