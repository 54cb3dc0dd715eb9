// The interpreter's tool record.
#include "core/tool_state.h"

constinit NeverDestroyed<ToolState> g_toolState;

int32_t& toolSecondOffsetStep()
{
    static int32_t step = 0;
    return step;
}
