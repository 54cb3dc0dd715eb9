// The per-step update: every interpolation step moves the axis value store, is recorded
// in the channel's step list, cuts every work and checks the axes' stroke limits.
#pragma once
#include <cstdint>

#include "core/run_state.h"
#include "motion/arc_stepping.h"
#include "motion/mof_file.h"
#include "sl_types.h"

struct PathMotion;

// One step of the path's move to (x, y, z): it starts at the path's last step point and
// leaves the step's end there for the next step, of this move or the next.
void motStepUpdate(PathMotion& path, int stepType, int pathClass, double x, double y, double z);
// Whether a step only moves the path on: a step of the reset's pre-scan cuts, draws and
// checks nothing, the blocks it runs read neither the axis values nor the step list nor the
// box (the machine-model actions that read the axes wait for the run), and the run's reset
// clears all three after it.
inline bool motStepOnlyMovesThePath()
{
    const RunState& run = engRunState();
    return run.runKind == kRunPreScan && !run.cuttingRun && !mofHolePickReplay().running;
}
// Steps from .. to of the arc in execution without stepping them, when nothing the run
// does needs them one by one: what they leave behind (the step list, the box, the tool
// path, the axis values and the path's last step) is made as the steps would have made it.
// False, nothing done, when they must be stepped.
bool motSkipArcSteps(const ArcStepping& a, int32_t from, int32_t to, int stepType, int pathClass);
uint8_t motStepColour(int pathClass, int stepType);
// Machine axis targets of X, Y and Z for a step ending at the tool-tip point.
void motComputeAxisTargets(const txpos& stepPoint);
void motUpdateToolView(const txpos& point, int stepType);

// Sub-steps drawn within one move: the tool point goes from start by increment, the axis
// value store's values by their increments, and the last sub-step takes the targets.
struct SubSteps {
    int count = 0;
    bool done = false;
    txpos start{0, 0, 0}, increment{0, 0, 0};
    int stepType = 0;
};
SubSteps& motSubSteps();
// Runs the prepared sub-steps, the machine model and the views following each; a run asked
// to stop ends them at a tenth sub-step with done left clear.
void motionRunSubSteps();
// A machine point as the work had it at the last step: through the tables as they stood
// then, on a machine whose tables carry the work.
txpos motOnWorkAtLastStep(const txpos& machine);
