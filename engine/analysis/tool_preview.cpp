// The preview tool's solid.
#include "analysis/tool_preview.h"

#include "tools/channel_tools.h"
#include "tools/tool_gui_state.h"
#include "txl_checks.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "txl_toolshape.h"

// Keeps one preview copy of a tool for the whole program and rebuilds its solid on request, so a
// reference obtained here shows the latest build.
tagToolList& toolPreviewShapeTool()
{
    static tagToolList tool;
    return tool;
}

long toolBuildPreviewShape(const tagToolList& tool)
{
    tagToolList& copy = toolPreviewShapeTool();
    copy = tool; // releases the solid of the copy before
    // Cuts the copy off from the list the original is linked in.
    copy.next = nullptr;
    const long check = txlChkMillParams(&copy);
    if (check < 0)
        return check;
    if (!txlIsMillTool(&copy))
        return 0;
    copy.millShape = txlCreateToolShape();
    const long built = copy.millShape ? toolBuildShape(toolLastToolChannel(), &copy) : -1;
    if (built != 0)
        copy.DeleteShape();
    return built;
}
