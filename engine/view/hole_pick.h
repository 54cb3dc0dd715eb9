// The hole pick: which passes of the run went down a picked hole. The run's records are
// replayed without cutting or drawing; every interpolation step of a hole cycle's feed move
// that runs along the hole's axis, in its direction, with the tool pointing down the hole,
// is a pass of the tool that made that part of the hole.
#pragma once
#include <vector>

#include "analysis/hole_list.h"
#include "view/pick_list.h"

// Records one step of the replay (machine points) against the hole being picked; nothing
// while no hole pick runs.
void holePickRecordStep(double x0, double y0, double z0, double x1, double y1, double z1);

// The passes down the hole, one per hole-cycle block and tool, in run order; false when the
// hole has no recorded process or the run's records cannot be read.
bool holePickReplay(const HoleRecord& hole, std::vector<PickHoleHit>* hits);
