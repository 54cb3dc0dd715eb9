// The pane and view-layout commands: each pane shown from the View menu or the panes button
// (which repeats the pane chosen last), the layouts button, closing every view, the default
// pane layout and the tool-path display of all views.
#include "framecmds/pane_commands.h"

#include "app/frame_menu_ids.h"
#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "foundation/busy_flags.h"
#include "gui_view.h"
#include "ncpanes/nc_stat_manager.h"
#include "panes/batch_wnd.h"
#include "panes/file_view.h"
#include "panes/tool_path_wnd.h"
#include "recorder/work_recorder_wnd.h"
#include "dockable_pane.h"

namespace {

// The tool-path display of all views per command: the bit for steps (0x40) and the bit that
// hides the path (0x20), each 0 cleared, 1 set, 2 left as it is.
struct ToolPathMode {
    int steps, hidden;
};
// The row is found by the command id's distance from ID_VIEWS_TOOL_PATH_FIRST, so the rows must
// stay in id order: set the step bit, set the hiding bit, clear the hiding bit, clear the step
// bit. Each row leaves the other bit alone.
constexpr ToolPathMode kToolPathModes[] = {{1, 2}, {2, 1}, {2, 0}, {0, 2}};

// Any value other than 0 and 1 hands the word back unchanged, which is how a 2 in the table keeps
// a view's own setting.
long applyBit(long word, long bit, int how)
{
    if (how == 0)
        return word & ~bit;
    if (how == 1)
        return word | bit;
    return word;
}

} // namespace

// The id is stored and put on the panes button before the pane is shown, so the button repeats it
// whatever ShowPaneOfCommand does with it.
void CPaneCommands::OnPaneCommand(UINT id)
{
    // Commands also arrive by SendMessage, as from OnPanesButton, without passing the menu's
    // enabled state, so the handler tests the busy flag itself.
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    m_core.PanesChoice() = id;
    m_core.SetMenuButtonChoice(ID_PANES_BUTTON, id);
    m_core.ShowPaneOfCommand(id);
}

void CPaneCommands::OnUpdatePaneCommand(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    // the macro debugger's button shows the pane chosen last
    const UINT id = cmdUI->m_nID == ID_MDBG_PANES_BUTTON ? m_core.MdbgPanesChoice() : cmdUI->m_nID;
    // A busy value above 0xFFFF has some bit of its upper half set: 0x8000 still leaves the
    // command enabled, 0x10000 does not. Bit 31 of the view flags disables it as well.
    bool enabled = app.UiBusyFlags <= 0xFFFF && !(app.UiViewFlags & 0x80000000);
    // The distance from the first id is the channel counted from zero, so with two channels the
    // first two ids are enabled and the third is not. This branch does not ask whether the pane
    // exists, unlike the last one.
    if (id >= ID_NC_PANE_FIRST && id <= ID_NC_PANE_LAST)
        enabled = enabled && m_core.NcPanes() && static_cast<long>(id - ID_NC_PANE_FIRST) < m_core.ChannelCount();
    else if (id == ID_VIEW_MACHINE_MODEL_PANE)
        enabled = enabled && !(app.m_dwEdition & kEditionBrenmo) && !app.m_dwBatchMode;
    else if (id == ID_VIEW_WORK_RECORDER_PANE)
        enabled = enabled && !(app.m_dwEdition & (kEditionPelmor | kEditionDravik)) && !app.m_dwBatchMode &&
                  m_core.PaneOfCommand(id);
    else if (id != ID_VIEW_MACHINE_MODEL_PANE && id != ID_VIEW_PICK_PANE)
        enabled = enabled && m_core.PaneOfCommand(id); // the others are made with the window
    cmdUI->Enable(enabled);
    // The lookup may give null for an id that was enabled without it; such a pane shows no tick.
    const CTxDockablePane* pane = m_core.PaneOfCommand(id);
    cmdUI->SetCheck(pane && pane->IsVisible() ? 1 : 0);
}

void CPaneCommands::OnPanesButton()
{
    // Sent to the frame as WM_COMMAND, the stored id takes the route of a menu choice instead of a
    // direct call to OnPaneCommand.
    if (!(App().UiBusyFlags & kBusyOneBlock))
        m_core.FrameWindow().SendMessage(WM_COMMAND, m_core.PanesChoice());
}

void CPaneCommands::OnLayoutCommand(UINT id)
{
    // The layout is remembered before it is applied; OnLayoutButton later applies the same id
    // without storing it again.
    m_core.LayoutChoice() = id;
    m_core.SetMenuButtonChoice(ID_VIEW_LAYOUT_BUTTON, id);
    m_core.ArrangeViews(id);
}

void CPaneCommands::OnLayoutButton()
{
    if (!(App().UiBusyFlags & kBusyOneBlock))
        m_core.ArrangeViews(m_core.LayoutChoice());
}

void CPaneCommands::OnCloseAllViews()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    m_core.CloseAllViews();
}

void CPaneCommands::OnDeleteToolPath()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    // A nonzero result counts as a failure and opens the error list. The views are redrawn in both
    // cases.
    if (guiDeleteToolPath() != 0)
        App().ShowErrorList();
    m_core.RedrawViews();
}

void CPaneCommands::OnDefaultPaneLayout()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    // An id for which PaneOfCommand gives null is skipped, so the default layout does not depend
    // on every pane having been made.
    for (UINT shown : {ID_VIEW_MESSAGE_PANE, ID_VIEW_FILE_PANE, ID_VIEW_TOOL_PANE, ID_VIEW_PROGRAM_NUMBER_PANE,
                       ID_VIEW_BATCH_PANE, ID_VIEW_TOOL_PATH_PANE})
        if (CTxDockablePane* pane = m_core.PaneOfCommand(shown))
            pane->ShowPane(TRUE);
    m_core.ShowPaneOfCommand(ID_NC_PANE_FIRST);
    for (UINT hidden : {ID_VIEW_MACHINE_MODEL_PANE, ID_VIEW_COORD_WATCH_PANE, ID_VIEW_WORK_RECORDER_PANE,
                        ID_VIEW_MDBG_STACK_PANE, ID_VIEW_MDBG_LOCAL_PANE, ID_VIEW_MDBG_VAR_PANE_FIRST,
                        ID_VIEW_MDBG_VAR_PANE_LAST, ID_VIEW_MDBG_WATCH_PANE_FIRST, ID_VIEW_MDBG_WATCH_PANE_LAST})
        if (CTxDockablePane* pane = m_core.PaneOfCommand(hidden))
            pane->ShowPane(FALSE);
    // Docking comes last, after the showing and hiding above has been asked for.
    m_core.DockPanesAnew();
}

void CPaneCommands::OnAutoHidePanes()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    m_core.FoldDockedPanes();
}

void CPaneCommands::OnViewsToolPathMode(UINT id)
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    // The index relies on the command map, which passes only ids from ID_VIEWS_TOOL_PATH_FIRST to
    // ID_VIEWS_TOOL_PATH_LAST; a new id in that range needs its own row in the table.
    const ToolPathMode mode = kToolPathModes[id - ID_VIEWS_TOOL_PATH_FIRST];
    for (size_t index = 0; index < m_core.ViewCount(); ++index) {
        CTxshellView* view = m_core.ViewAt(index);
        if (view->m_lDispFlags & kDispMachine)
            continue; // a view of the machine model draws no tool path
        // The inner call settles the step bit, the outer one the hiding bit, and all other bits
        // stay. A view at 0x60 given the row {2, 0} keeps 0x40 and loses 0x20, which leaves 0x40.
        const long word = applyBit(applyBit(view->m_lDispFlags, kDispToolPath40, mode.steps), kDispToolPath20, mode.hidden);
        // A view whose bits already match is left alone.
        if (word != view->m_lDispFlags)
            view->SetDisplayFlags(word);
    }
    m_core.ToolPathDisplayChanged();
}

void CPaneCommands::OnFitAllViews()
{
    // The views do the fitting through their own zoom command. Machine model views are included
    // here, unlike in the tool-path modes.
    for (size_t index = 0; index < m_core.ViewCount(); ++index)
        m_core.ViewAt(index)->OnCmdMsg(ID_VIEW_ZOOM_FIT, CN_COMMAND, nullptr);
}

void CPaneCommands::OnUpdateViewsCommand(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    const bool viewsFree = !(app.UiViewFlags & 0x80000000);
    const bool idle = app.UiBusyFlags <= 0xFFFF && viewsFree;
    switch (cmdUI->m_nID) {
    case ID_CLOSE_ALL_VIEWS: cmdUI->Enable(idle && !app.m_dwBatchMode && m_core.ViewCount() > 0); break;
    // Deleting tests the kBusyHighBits mask in place of the idle state and needs no open view.
    case ID_DELETE_TOOL_PATH: cmdUI->Enable(!(app.UiBusyFlags & kBusyHighBits) && viewsFree && !app.m_dwBatchMode); break;
    // Fitting depends on the view flags alone and stays on offer whatever the busy flags say.
    case ID_FIT_ALL_VIEWS: cmdUI->Enable(viewsFree); break;
    default: cmdUI->Enable(idle); // the layouts and their button
    }
}

std::span<const TxMsgMapEntry> CPaneCommands::Commands()
{
    using F = CPaneCommands;
    // The table is static because the returned span refers to it after the call. OnPaneCommand
    // needs the id, so single panes use a range with equal ends. The layouts' update range runs on
    // to ID_VIEW_LAYOUT_BUTTON, so the button shares their rule. The stack, local, variable and
    // watch panes have only an update rule in this table.
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_TOOL_PATH_PANE, ID_VIEW_TOOL_PATH_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_TOOL_PATH_PANE),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_COORD_WATCH_PANE, ID_VIEW_COORD_WATCH_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_COORD_WATCH_PANE),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_FILE_PANE, ID_VIEW_FILE_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_FILE_PANE),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_NC_PANE_FIRST, ID_NC_PANE_LAST),
        msgmap::OnUpdateRange<&F::OnUpdatePaneCommand>(ID_NC_PANE_FIRST, ID_NC_PANE_LAST),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_MACHINE_MODEL_PANE, ID_VIEW_MACHINE_MODEL_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_MACHINE_MODEL_PANE),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_WORK_RECORDER_PANE, ID_VIEW_WORK_RECORDER_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_MDBG_STACK_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_MDBG_LOCAL_PANE),
        msgmap::OnUpdateRange<&F::OnUpdatePaneCommand>(ID_VIEW_MDBG_VAR_PANE_FIRST, ID_VIEW_MDBG_VAR_PANE_LAST),
        msgmap::OnUpdateRange<&F::OnUpdatePaneCommand>(ID_VIEW_MDBG_WATCH_PANE_FIRST, ID_VIEW_MDBG_WATCH_PANE_LAST),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_MDBG_PANES_BUTTON),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_WORK_RECORDER_PANE),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_BATCH_PANE, ID_VIEW_BATCH_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_BATCH_PANE),
        msgmap::OnCommandRange<&F::OnLayoutCommand>(ID_VIEW_LAYOUT_FIRST, ID_VIEW_LAYOUT_LAST),
        msgmap::OnUpdateRange<&F::OnUpdateViewsCommand>(ID_VIEW_LAYOUT_FIRST, ID_VIEW_LAYOUT_BUTTON),
        msgmap::OnCommand<&F::OnLayoutButton>(ID_VIEW_LAYOUT_BUTTON),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_MESSAGE_PANE, ID_VIEW_MESSAGE_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_MESSAGE_PANE),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_TOOL_PANE, ID_VIEW_TOOL_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_TOOL_PANE),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_PROGRAM_NUMBER_PANE, ID_VIEW_PROGRAM_NUMBER_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_PROGRAM_NUMBER_PANE),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_PICK_PANE, ID_VIEW_PICK_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_PICK_PANE),
        msgmap::OnCommand<&F::OnPanesButton>(ID_PANES_BUTTON),
        msgmap::OnCommand<&F::OnCloseAllViews>(ID_CLOSE_ALL_VIEWS),
        msgmap::OnCommand<&F::OnDeleteToolPath>(ID_DELETE_TOOL_PATH),
        msgmap::OnUpdate<&F::OnUpdateViewsCommand>(ID_DELETE_TOOL_PATH),
        msgmap::OnUpdate<&F::OnUpdateViewsCommand>(ID_CLOSE_ALL_VIEWS),
        msgmap::OnCommand<&F::OnDefaultPaneLayout>(ID_DEFAULT_PANE_LAYOUT),
        msgmap::OnCommand<&F::OnAutoHidePanes>(ID_AUTO_HIDE_PANES),
        msgmap::OnCommandRange<&F::OnViewsToolPathMode>(ID_VIEWS_TOOL_PATH_FIRST, ID_VIEWS_TOOL_PATH_LAST),
        msgmap::OnCommand<&F::OnFitAllViews>(ID_FIT_ALL_VIEWS),
        msgmap::OnUpdate<&F::OnUpdateViewsCommand>(ID_FIT_ALL_VIEWS),
    };
    return kCommands;
}
