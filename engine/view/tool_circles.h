// The tool circles of the tool-path display: the milling tool's outline at the end of each
// move (and at every step while the tool-outline display asks for it), one per move in a
// paged list, so a long run keeps only the newest ones in memory and the rest in a file.
#pragma once
#include <cstddef>
#include <cstdint>

#include "drawing/paged_list.h"
#include "drawing/tool_path_display_filter.h"
#include "sl_types.h"
#include "view/tool_path.h"

struct ToolCircle {
    txpos centre; // the step point; z is the height the circle is drawn at
    double diameter;
    // the move's last step as the path keeps it: the display filter hides the circle with it
    ToolPathPoint look{};
};

// Records a circle of the current milling tool's diameter at (x, y) and the current step's
// height; nothing without a cutting tool or for a tool without diameter.
void viewAddToolCircle(double x, double y, const ToolPathPoint& look = {});
// Whether viewAddToolCircle keeps a circle at (x, y): the caller works out its look only then.
bool viewKeepsToolCircle(double x, double y);
void viewResetToolCircles();
// The circles in the order they were added.
const PagedList<ToolCircle>& viewToolCircles();
// Draws every circle the filter shows as a line loop in the current colour.
void viewDrawToolCircles(const ToolPathDisplayFilter& filter);
