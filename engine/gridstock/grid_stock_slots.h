// The grid stock engines' slots: building a work's stock into the height grid (one model
// for the engine), loading and saving it as a work file, and the 3-axis and 5-axis cuts.
#pragma once
#include <cstdint>
#include <vector>

#include "sl_types.h"

struct WorkItem;
struct tagfacets;

// Builds the grid over the work's shape facets, at the shape's tolerance as the pitch (the
// pitch grows until the grid fits the model memory). 0 or a negative status.
long grdBuildWorkStock(int32_t work, WorkItem* item);
// The triangles of a facet set, three corners each.
std::vector<txpos> grdFacetTriangles(const tagfacets* set);
