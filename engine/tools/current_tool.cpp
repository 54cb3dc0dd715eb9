// The current path's cutting tool, as the channel tools keep it.
#include "tools/current_tool.h"

#include "mchdef/mch_definition.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"

tagToolList* toolCurrentTool()
{
    return toolGetCurrentToolList(toolChannelOfPath(mchDef().machine.currentPath));
}
