// The current path's cutting tool, as the channel tools keep it.
#include "tile_current_tool.h"

#include "channel_tools.h"
#include "mch_definition.h"
#include "tool_files.h"

tagToolList* tileCurrentTool()
{
    return toolGetCurrentToolList(toolChannelOfPath(mchDef().machine.currentPath));
}
