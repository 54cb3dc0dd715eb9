// The outline of the tool dialog's preview window: the user profile being edited as lines
// and arcs in the XZ plane, and the line the user has chosen in it.
#pragma once
#include <cstdint>
#include <vector>

class CTxOutlines;

CTxOutlines& pvPreviewOutline();
// Replaces the outline by the points of the triples (first coordinate, second coordinate,
// radius of the arc ending there; 0 a line): 0, -1 for an incomplete triple list.
long pvSetOutlineFromParams(const std::vector<double>& triples);

struct PvLineSelection {
    int32_t index = 0;
    int32_t state = 0; // kLineSelected: a line is selected
    int64_t extra = 0;
    static constexpr int32_t kLineSelected = 2;
};
PvLineSelection& pvLineSelection();
// The chosen line's index, -1 when none is chosen.
long pvSelectedLine();
