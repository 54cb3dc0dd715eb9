// Whether an arc's turns reach its end, for the arc block that puts it as for the run that
// steps it.
#pragma once
#include "motion/motion_record_kinds.h"
#include "sl_types.h"

// Whether an arc of the pitch form sweeps the turns that its radius change per turn and its
// rise per turn ask for (the values as the arc record gives them); a misfit is reported as
// the run reports it when report is set. An arc without per-turn values fits.
bool motArcFitsItsTurns(MotionRecordKind kind, const txpos& start, double end1, double end2, double centre1,
                        double centre2, double helicalEnd, double turns, double radiusPerTurn, double advancePerTurn,
                        bool report);
