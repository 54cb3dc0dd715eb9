// Run-state reset of the motion side: the buffer, the current move, the paths' motion
// fields, the run totals, the axis values and over-travel marks, and every path's
// kinematics record.
#include "motion/run_reset.h"

#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_types.h"
#include "motion/axis_values.h"
#include "motion/motion_buffer.h"
#include "motion/motion_state.h"
#include "motion/move_accounting.h"
#include "motion/rotary_step.h"
#include "motion/vm_link.h"

void motResetRunState()
{
    const txpos start = kinEngine().initialPosition;
    motionExecState() = CurrentMove{};
    for (PathMotion& p : motAllPathMotion()) {
        p = PathMotion{};
        p.lastPosition = p.lastStepPoint = p.toolPosition = start;
    }
    motRunTotals() = RunTotals{};
    motRotaryStepSettings().ncToolChangeMark = false;
    motClearToolCutLengths();
    motStepState() = StepState{};
    axisValuesReset();
    axisOverTravelMarks().fill(0);
    mofResetBuffer();
    kinInstallPathHandlers(); // the definition may have been read since the last run
    kinRotaryState() = KinRotaryState{}; // a run starts with the rotary axes at 0
    kinResetPathMatrices();
    vmResetForRun(); // after the axis values: the model starts where the axes do
}
