// Tools whose straight moves the tile stock cuts without a mesh: ends of revolution below a
// straight cylinder, standing upright in the stock.
#pragma once
#include "sl_bass_subtract.h"
#include "txl_toolshape.h"

namespace txl {

// The ring of the cutting part a sweep closes at, for a cutting-length limit (0: its ring).
int SweptTopRing(const tagToolShape* tool, double cutLimit);

// Describes the tool's cutting part as a tool of revolution the closed form takes (a flat,
// ball, bull-nose or pointed end below a straight cylinder); false for any other profile
// (tapers, steps, slots, concave corners, necks, user sections), which keep the mesh sweep.
bool StandardToolSweep(const tagToolShape& shape, double cutLimit, long colour, tagBassSweepTool& out);

// True when the posture and the tool frame keep the tool axis on the stock's Z axis with the
// tip where the move puts it (both identity).
bool ToolStandsUpright(const tagSLm4x4s& posture, const tagSLm4x4s& toolFrame);

} // namespace txl
