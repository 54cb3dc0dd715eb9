// The interpreter's tool record.
#include "core/tool_state.h"

ToolState& ncToolState()
{
    static ToolState state;
    return state;
}
