// The main frame made and torn down: it holds the windows of every family of dialogs and
// panes, so its tear-down needs them all complete.
#include "analysisdlg/hole_comp_dlg.h"
#include "analysisdlg/hole_report_dlg.h"
#include "analysisdlg/model_comp.h"
#include "analysisdlg/model_comp_dlg.h"
#include "app/main_frame.h"
#include "app/txshell_view.h"
#include "automation/tx_batch.h"
#include "capture/capture_commands.h"
#include "dxfdlg/dxf_display_dlg.h"
#include "foundation/key_mouse_bind.h"
#include "mdbg/macro_debug_commands.h"
#include "mdbg/mdbg_panes.h"
#include "mdbg/mdbg_recorder.h"
#include "modal_host.h"
#include "win_app.h"
#include "win_thread.h"
#include "ncpanes/nc_code_list.h"
#include "ncpanes/nc_pgno_wnd.h"
#include "ncpanes/nc_stat_manager.h"
#include "optimisation/optimisation_commands.h"
#include "optimisation/processing_optimize_dlg.h"
#include "panes/batch_wnd.h"
#include "panes/file_view.h"
#include "panes/tool_path_wnd.h"
#include "panes/udef_point_file.h"
#include "printing/nc_print_commands.h"
#include "printing/nc_print_frame.h"
#include "viewtools/measure_dlg.h"
#include "viewtools/ruler_dlg.h"
#include "viewtools/solid_disp_dlg.h"
#include "vmpane/vm_pane_host.h"
#include "vmpane/vm_properties_wnd.h"
#include "vmpane/vm_replay.h"
#include "recorder/work_recorder_wnd.h"
#include "setupcmds/dxf_commands.h"
#include "setupcmds/safe_monitor_commands.h"
#include "setupcmds/work_recorder_commands.h"
#include "framecmds/document_commands.h"
#include "framecmds/status_menu_commands.h"
#include "analysiscmds/analysis_commands.h"
#include "setupcmds/tool_commands.h"
#include "options/settings_commands.h"
#include "options/sim_switch_commands.h"
#include "toolbars/toolbar_combo_commands.h"
#include "framecmds/view_tool_commands.h"
#include "mdbg/mdbg_pane_commands.h"
#include "framecmds/test_mode_commands.h"
#include "framecmds/watched_file_commands.h"
#include "framecmds/pane_commands.h"

// The command groups, each with its own map; no two take the same command or message.
CMainFrame::CMainFrame()
{
    ConnectPickPane();
    m_commandGroups.push_back(std::make_unique<CNcPrintCommands>(*this));
    m_commandGroups.push_back(std::make_unique<CCaptureCommands>(*this));
    m_commandGroups.push_back(std::make_unique<CMacroDebugCommands>(*this));
    m_commandGroups.push_back(std::make_unique<COptimisationCommands>(*this));
    m_commandGroups.push_back(std::make_unique<CDxfCommands>(*this));
    m_commandGroups.push_back(std::make_unique<CSafeMonitorCommands>(*this));
    m_commandGroups.push_back(std::make_unique<CWorkRecorderCommands>(*this));
    m_commandGroups.push_back(std::make_unique<CStatusMenuCommands>(*this));
    m_commandGroups.push_back(std::make_unique<CAnalysisCommands>(*this));
    m_commandGroups.push_back(std::make_unique<CToolCommands>(*this));
    m_commandGroups.push_back(std::make_unique<CSettingsCommands>(*this));
    m_commandGroups.push_back(std::make_unique<CSimSwitchCommands>(*this));
    m_commandGroups.push_back(std::make_unique<CToolBarComboCommands>(*this));
    m_commandGroups.push_back(std::make_unique<CDocumentCommands>(*this));
    m_commandGroups.push_back(std::make_unique<CWatchedFileCommands>(*this));
    m_commandGroups.push_back(std::make_unique<CTestModeCommands>(*this));
    m_commandGroups.push_back(std::make_unique<CMdbgPaneCommands>(*this));
    m_commandGroups.push_back(std::make_unique<CViewToolCommands>(*this));
    m_commandGroups.push_back(std::make_unique<CPaneCommands>(*this));
}

CMainFrame::~CMainFrame()
{
    // A worker must never outlive the work object it runs on.
    if (m_pCurrentJob)
        AfxJoinAllThreads();
    m_pCurrentJob.reset();
    m_pBatch.reset();
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        group->FrameClosing();
    if (m_pModelComp)
        AfxGetBackend().CloseModeless(*m_pModelComp);
    if (m_pNcCodeList)
        AfxGetBackend().CloseModeless(*m_pNcCodeList);
    CommandGroup<CMdbgPaneCommands>()->CloseRecorder();
    if (m_pVmReplay)
        AfxGetBackend().CloseModeless(*m_pVmReplay);
    CommandGroup<CViewToolCommands>()->CloseOnExit();
    // the DXF display's window (and its sub-dialogs' windows) must not outlive the objects
    // their toolkit handlers reach
    CommandGroup<CDxfCommands>()->CloseDisplay();
    DestroyWindowPeer();
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    DestroyWindow();
}
