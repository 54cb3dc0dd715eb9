// Straight moves: an ordinary simulation executes a straight move as one step to its
// end; the step flag word marks that step as the last of the move.
#include "motion/interpolators.h"
#include "motion/motion_sinks.h"
#include "motion/motion_state.h"
#include "motion/step_update.h"

long motionExecLinear(int16_t motionType, int32_t pathClass, double x, double y, double z)
{
    CurrentMove& m = motCurrentMove();
    StepState& s = motStepState();
    const txpos end{x, y, z};
    s.flagWord = 0;
    m.prevStepPoint = m.start;
    s.flagWord = kStepFlagLast;
    m.stepPoint = end;
    motStepUpdate(motionType, pathClass, end.x, end.y, end.z);
    motAddToolCircle(motionType, end.x, end.y);
    m.prevStepPoint = m.start;
    m.stepPoint = end;
    return 0;
}
