// The tool-path display filter of a view: which of the run's steps the view draws and the
// tool-path DXF output writes. Six categories of hidden values: 1 tool numbers, 2 work-
// coordinate numbers, 4 the arc's plane, 8 the motion kind, 16 and 32 two further groups of
// motion attributes; categories 4 to 32 hold their values as bits (1 << value).
#pragma once
#include <cstdint>
#include <vector>

#include "drawing/tool_path_display_filter.h"

struct ToolPathPoint;

// Categories that change only the mask or the show state, never a list.
constexpr long kFilterCategoryNone = 127, kFilterCategoryNoneAlt = 128;

// Motion-kind values (category 8) a step carries: 0 rapid, 1 straight feed, 2 clockwise arc,
// 3 counter-clockwise arc; plane values (category 4): 0 XY, 1 ZX, 2 YZ.
enum ToolPathMotionKind : int { kPathRapid = 0, kPathFeed = 1, kPathArcCw = 2, kPathArcCcw = 3 };

// The list index of a category (1, 2, 4, 8, 16, 32), -1 for another number.
int toolPathFilterList(long category);
// Shows everything (show 1) or hides the category's values (show 0); see guiSetPostureValue.
void toolPathFilterSet(ToolPathDisplayFilter& filter, bool show, const std::vector<int32_t>& values, long category);
// Whether the filter lets the step through.
bool toolPathFilterShows(const ToolPathDisplayFilter& filter, const ToolPathPoint& step);
// Whether the step carries the category's value (a bit number for the categories 8 to 32).
bool toolPathStepHasValue(const ToolPathPoint& step, long category, int32_t value);
// The filter of the current view, null without one.
const ToolPathDisplayFilter* viewCurrentToolPathFilter();
