// The tool dialog's manual tool change: the tool-change handler runs as if a block had the
// T word, so the spindle, the offsets and the run's records follow it as in a program; an
// attachment is mounted by the attachment change a program's command makes.
#include "core/engine_lock.h"
#include "core/status_items.h"
#include "core/tool_state.h"
#include "gui_tools.h"
#include "handlers/index_heads.h"
#include "handlers/nc_handlers.h"
#include "handlers/tool_change.h"
#include "macro/macro_debugger.h"

void guiSetManualTool(long, long number, long asCommand)
{
    CEngineLockGuard guard;
    ToolState& t = ncToolState();
    const double commanded = t.tWordValue;
    ncRequestTool(static_cast<int>(number), L'T'); // as if the block had the T word
    ncExecToolChange(ncCurrentBlockWords(), nullptr, nullptr);
    if (asCommand)
        mdbgUpdateStackVars();
    else
        t.tWordValue = commanded;
    statRefreshDisplay();
}

void guiManuSetIdxhead(long number)
{
    CEngineLockGuard guard;
    ncIndexHeadCommand(static_cast<int32_t>(number), std::wstring()); // no tool comes with it
    statRefreshDisplay();
}
