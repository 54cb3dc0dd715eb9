#include "stockengine/tool_frame.h"

#include "core/engine_state.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_work_frame.h"

tagSLm4x4s stkToolToMachine()
{
    const bool turning = (engState().ncEngineModeFlags & kModeTurning) != 0;
    return kinToSL(kinToolToWork(!turning));
}
