// The interpreter's tool record.
#include "core/tool_state.h"

ToolState& ncToolState()
{
    static ToolState state;
    return state;
}

int32_t& toolSecondOffsetStep()
{
    static int32_t step = 0;
    return step;
}
