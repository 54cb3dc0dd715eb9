// Pieces shared by the overlay routines: 2D arrows in GL window pixels and text through
// the view's font lists.
#pragma once
#include "sl_view.h"

#include <cstddef>

// A line from start to end and a filled head at the end whose back corners lie 14 pixels
// back at halfAngle degrees either side; nothing when the points are equal.
void drawArrow2D(const tagSLintpos& start, const tagSLintpos& end, double halfAngle, bool head = true);

// A filled head with its apex at (x, y) pointing along the angle (radians).
void drawArrowHead2D(double x, double y, double angle, double halfAngle);

// Calls the font list of each of the count characters at the current raster position;
// nothing when the view's font is not built. Characters above 255 have no list.
void callCharLists(const SLview* view, const wchar_t* text, size_t count);
