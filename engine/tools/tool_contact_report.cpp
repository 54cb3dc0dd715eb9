// The one-shot report of a tool that must not cut: asked before a move, posted by the cut that
// first removes material with it.
#include "tools/tool_contact_report.h"

#include "core/axis_table.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_tool.h"
#include "txl_toolshape.h"
#include "txl_types.h"
#include "tools/cut_warnings.h"

int32_t zmapCurrentToolRecordIndex() { return static_cast<int32_t>(toolChannelOfPath(ncCurrentPath())); }

void grdPrepareToolAxis(tagToolList& tool, bool cutting, int16_t axial)
{
    // a bull nose narrows only by its corner radius: it plunges like a flat mill
    const bool widerBelow = tool.kind != kToolBullnose && tool.millShape && tool.millShape->undercut;
    tool.contactReport = cutting && axial > 0 && widerBelow ? 1 : 0;
}

void toolReportAskedContact(int32_t location)
{
    if (tagToolList* tool = toolGetCurrentToolList(zmapCurrentToolRecordIndex()))
        toolReportAskedContact(*tool, location);
}

void toolReportAskedContact(tagToolList& tool, int32_t location)
{
    if (!tool.contactReport)
        return;
    toolSetCutDetail(nullptr);
    msgReport(kMsgToolMustNotCut, 0, location, 0);
    tool.contactReport = 0;
}
