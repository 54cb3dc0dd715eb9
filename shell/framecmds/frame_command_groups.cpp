// The main frame's command groups in the order the frame asks them; no two take the same
// command or message.
#include "framecmds/frame_command_groups.h"

#include "app/frame_group_maker.h"
#include "automation/test_list.h"
#include "optimisation/processing_optimize_dlg.h"
#include "analysiscmds/analysis_commands.h"
#include "capture/capture_commands.h"
#include "framecmds/batch_commands.h"
#include "framecmds/document_commands.h"
#include "framecmds/nc_pane_commands.h"
#include "framecmds/pane_commands.h"
#include "framecmds/pick_commands.h"
#include "framecmds/project_file_commands.h"
#include "framecmds/status_menu_commands.h"
#include "framecmds/test_mode_commands.h"
#include "framecmds/view_tool_commands.h"
#include "framecmds/view_window_commands.h"
#include "framecmds/watched_file_commands.h"
#include "mdbg/macro_debug_commands.h"
#include "mdbg/mdbg_pane_commands.h"
#include "optimisation/optimisation_commands.h"
#include "options/settings_commands.h"
#include "options/sim_switch_commands.h"
#include "printing/nc_print_commands.h"
#include "setupcmds/dxf_commands.h"
#include "setupcmds/machine_model_commands.h"
#include "setupcmds/safe_monitor_commands.h"
#include "setupcmds/tool_commands.h"
#include "setupcmds/work_commands.h"
#include "setupcmds/work_recorder_commands.h"
#include "toolbars/toolbar_combo_commands.h"
#include "toolbars/toolbar_commands.h"

namespace {

// Makes one object of each listed type on the same frame core. The fold runs over the comma
// operator, which is sequenced left to right, so the container's order is the order of the
// template arguments: makeGroups<A, B> constructs and appends A before B is constructed. The
// instantiated function is what the installer hands over as the maker.
template <class... Group>
TxCommandGroups makeGroups(TxFrameCore& core)
{
    // The container is local, so each call builds a fresh set bound to the core it was given; two
    // frames made by this maker share no group object.
    TxCommandGroups groups;
    (groups.push_back(std::make_unique<Group>(core)), ...);
    // The groups are held by unique_ptr, so returning them hands their ownership to the caller.
    return groups;
}

} // namespace

// Stores only the address of a maker; no group is constructed here, since there is no frame core
// yet. It runs from the initialiser of a namespace-scope constant, so it must not count on
// dynamically initialised objects of other source files being ready.
void InstallFrameCommandGroups()
{
    // A group that is not in this list is never made by the maker, even if its header is included
    // above. Moving a name changes both when the group is constructed and its place in the
    // container.
    TxInstallCommandGroupMaker(&makeGroups<CNcPaneCommands, // first: its panes are made and docked before the others'
                                           CNcPrintCommands,
                                           CCaptureCommands,
                                           CMacroDebugCommands,
                                           COptimisationCommands,
                                           CDxfCommands,
                                           CSafeMonitorCommands,
                                           CWorkRecorderCommands,
                                           CStatusMenuCommands,
                                           CAnalysisCommands,
                                           CToolCommands,
                                           CSettingsCommands,
                                           CSimSwitchCommands,
                                           CToolBarComboCommands,
                                           CDocumentCommands,
                                           CWatchedFileCommands,
                                           CTestModeCommands,
                                           CMdbgPaneCommands,
                                           CViewToolCommands,
                                           CBatchCommands,
                                           CViewWindowCommands,
                                           CProjectFileCommands,
                                           CPickCommands,
                                           CToolBarCommands,
                                           CMachineModelCommands,
                                           CWorkCommands,
                                           CPaneCommands>);
}
