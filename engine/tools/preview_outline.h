// The outline of the tool dialog's preview window: the user profile being edited as lines
// and arcs in the XZ plane.
#pragma once
#include <vector>

class CTxOutlines;

CTxOutlines& pvPreviewOutline();
// Replaces the outline by the points of the triples (first coordinate, second coordinate,
// radius of the arc ending there; 0 a line): 0, -1 for an incomplete triple list.
long pvSetOutlineFromParams(const std::vector<double>& triples);
