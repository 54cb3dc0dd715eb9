// The frame's menus: every command in menu order with its text and default shortcut key.
#include "app/main_frame.h"

#include "app/frame_menu_ids.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "ncpanes/nc_stat_manager.h"
#include "panes/batch_wnd.h"
#include "panes/coord_watch.h"
#include "panes/file_view.h"
#include "panes/tool_path_wnd.h"
#include "recorder/work_recorder_wnd.h"

namespace {

#include "app/frame_menus.txres.inc"

} // namespace

std::span<const TxMenuCommand> FrameMenuCommands() { return kFrameCommands; }

std::wstring FrameCommandText(UINT id)
{
    for (const TxMenuCommand& command : kFrameCommands)
        if (command.id == id)
            return command.text;
    return {};
}
