// The main frame's toolbars and status bar: which are made, their buttons and panes, and
// their layout kept in the settings store from one session to the next.
#include "app/main_frame.h"

#include <span>
#include <utility>

#include "app/app_strings.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "ncpanes/tarvex.h"
#include "gui_engine.h"
#include "gui_status.h"

namespace {

// A toolbar of the frame: its control (and resource) id, its title's string id and its buttons
// (0 a separator).
struct ToolBarSetUp {
    UINT id;
    UINT titleId;
    std::span<const UINT> buttons;
};

constexpr UINT kStandardButtons[] = {ID_FILE_OPEN_PROJECT, ID_FILE_SAVE_PROJECT_AS, 0, ID_VIEW_LAYOUT_BUTTON,
                                     ID_PANES_BUTTON};
constexpr UINT kSimulationButtons[] = {ID_RUN_CONTINUOUS, ID_RUN_ONE_BLOCK, ID_RUN_STOP, ID_RUN_RESET, 0,
                                       ID_SIM_CUTTING,    0,                ID_ANIM_SPEED,  0, ID_BREAK_POINT_COMBO};
constexpr UINT kViewButtons[] = {ID_VIEWPOINT_COMBO, 0, ID_ROTATE_STEP_COMBO};
constexpr UINT kWorkButtons[] = {ID_WORK_COMBO};
constexpr UINT kBatchButtons[] = {ID_RUN_CONTINUOUS, ID_RUN_STOP};
constexpr UINT kMacroDebugButtons[] = {ID_MACRO_TRACE_COMBO, ID_MACRO_TRACE};
// The stock and cutting toolbar: the set-up with its menu, what the run cuts and checks, and
// the cutting analyses.
constexpr UINT kCuttingButtons[] = {ID_WORK_SETUP_BUTTON,          0, ID_SIM_CUTTING, ID_SIM_OPTION_40, ID_SIM_OPTION_800000, 0,
                                    ID_FEED_OPTIMISATION_SETTINGS, ID_LOAD_ANALYSIS_SETTINGS, ID_CUTTING_GRAPH,
                                    ID_MODEL_COMPARISON};
// The stock set-up and the cutting analyses.
constexpr UINT kStockButtons[] = {ID_WORK_EDIT, ID_STOCK_ASSEMBLY, ID_JIG_ASSEMBLY, 0, ID_THICKNESS_CHECK,
                                  ID_LOAD_ANALYSIS_SETTINGS, ID_CUTTING_GRAPH, ID_FEED_OPTIMISATION_SETTINGS};
// Measuring, the safe monitor and the comparisons after a run.
constexpr UINT kCheckButtons[] = {ID_MEASURE, 0, ID_SAFE_MONITOR_LINK, ID_SAFE_MONITOR_LIST, 0, ID_MODEL_COMPARISON,
                                  ID_HOLDER_OPTIMISATION};
// The NC programs: open and save, and finding in the program shown.
constexpr UINT kNcEditorButtons[] = {ID_FILE_OPEN_NC, ID_FILE_SAVE_NC, 0, ncview::kFind, ncview::kFindNext,
                                     ncview::kFindPrev};
// The machine model's dialogs (moving the axes and the set-up points stay hidden).
constexpr UINT kMachineModelButtons[] = {ID_VM_COL_DETAIL, ID_VM_MCH_COORD, ID_VM_MOVE_AXIS, ID_VM_SET_SPEC};
// The second set's run bar: the break-point mode and the revolved display.
constexpr UINT kRunDisplayButtons[] = {ID_BREAK_POINT_COMBO, 0, ID_VIEW_TOGGLE_REVOLVED};
// The second set's view bar: the layouts, the section display, the fine display and the
// measuring tools.
constexpr UINT kViewToolButtons[] = {ID_VIEW_LAYOUT_BUTTON, 0, ID_SOLID_DISP, ID_VIEW_TOGGLE_FINE, 0, ID_RULER,
                                     ID_MEASURE};

const ToolBarSetUp kToolBars[CMainFrame::kToolBarCount] = {
    {129, IDS_TOOLBAR_STANDARD, kStandardButtons},
    {477, IDS_TOOLBAR_SIMULATION, kSimulationButtons},
    {602, IDS_TOOLBAR_STOCK, kStockButtons},
    {543, IDS_TOOLBAR_VIEW, kViewButtons},
    {550, IDS_TOOLBAR_WORKS, kWorkButtons},
    {555, IDS_TOOLBAR_CHECKS, kCheckButtons},
    {654, IDS_BATCH_TOOLBAR, kBatchButtons},
    {635, IDS_TOOLBAR_NC_PROGRAMS, kNcEditorButtons},
    {178, 190, kMacroDebugButtons},
    {740, IDS_TOOLBAR_MACHINE_MODEL, kMachineModelButtons},
    {2262, IDS_TOOLBAR_CUTTING, kCuttingButtons},
    {2264, IDS_TOOLBAR_RUN_DISPLAY, kRunDisplayButtons},
    {2268, IDS_TOOLBAR_VIEW_TOOLS, kViewToolButtons},
};

// The order in which the interactive window makes its toolbars.
constexpr int kInteractiveOrder[] = {0, 1, 3, 4, 5, 2, 7, 8, 9, 10, 11, 12};

// Where each toolbar docks until the user moves it: its side, its row there and its order
// in the row. Each set's bars fill three rows at the top (the second set's bars take the
// first set's first row), so that a small screen keeps room for the views.
struct DefaultDock {
    UINT alignment;
    int row, order;
};
constexpr DefaultDock kDefaultDocks[CMainFrame::kToolBarCount] = {
    {CBRS_ALIGN_TOP, 0, 0}, {CBRS_ALIGN_TOP, 0, 1}, {CBRS_ALIGN_TOP, 2, 2}, {CBRS_ALIGN_TOP, 1, 0},
    {CBRS_ALIGN_TOP, 1, 1}, {CBRS_ALIGN_TOP, 2, 1}, {CBRS_ALIGN_TOP, 0, 0}, {CBRS_ALIGN_TOP, 2, 0},
    {CBRS_ALIGN_TOP, 1, 2}, {CBRS_ALIGN_TOP, 1, 3}, {CBRS_ALIGN_TOP, 0, 2}, {CBRS_ALIGN_TOP, 0, 3},
    {CBRS_ALIGN_BOTTOM, 0, 0},
};

TxToolBarPlace defaultPlace(int index)
{
    const DefaultDock& dock = kDefaultDocks[index];
    TxToolBarPlace place;
    place.recentFrameAlignment = dock.alignment;
    place.recentRowIndex = dock.row;
    place.rectRecentDocked.left = dock.order; // only the order within the row counts
    place.rectRecentDocked.right = dock.order + 1;
    return place;
}

constexpr UINT kStatusBarId = 59393;
// The status bar's indicators, in pane order.
constexpr UINT kIndicators[] = {0, ID_INDICATOR_JOB_TEXT, ID_INDICATOR_JOB_PROGRESS, ID_INDICATOR_CAPTURE, ID_INDICATOR_ADDINS, 59141, 104, 59137, 59138, 59139};
constexpr int kProgressPaneWidth = 80;
// The first pane: where the tool stands, its feed and the block in execution.
constexpr int kStatusLinePane = 0;
constexpr long kStatusLineChars = 512;
// The add-in pane and the view-option pane report clicks.
constexpr int kClickPanes[] = {4, 6};

// The buttons an edition has no use for, by the first edition bit set: ranges of commands.
struct CommandRange {
    UINT first, last;
};
constexpr CommandRange kRemovedInBrenmo[] = {
    {32819, 32819}, {32859, 32860}, {32902, 32902}, {32908, 32908}, {32941, 32941}, {32953, 32955},
    {32965, 32965}, {32967, 32968}, {33097, 33097}, {33184, 33184}, {33206, 33206}, {33208, 33209},
    {33211, 33212}};
constexpr CommandRange kRemovedInKestal[] = {
    {32818, 32819}, {32859, 32860}, {32870, 32870}, {32902, 32902}, {32965, 32965}, {32967, 32968},
    {32985, 32985}, {32997, 32997}, {33000, 33002}, {33007, 33007}, {33153, 33153}, {33184, 33184},
    {33206, 33206}, {33209, 33209}, {33212, 33212}};
constexpr CommandRange kRemovedInPelmor[] = {
    {32813, 32819}, {32859, 32860}, {32870, 32870}, {32873, 32873}, {32902, 32902}, {32965, 32965},
    {32967, 32968}, {32976, 32976}, {32978, 32978}, {32985, 32985}, {32997, 32997}, {32999, 33002},
    {33007, 33007}, {33130, 33130}, {33153, 33153}, {33184, 33184}, {33206, 33206}, {33209, 33209},
    {33301, 33301}};
constexpr CommandRange kRemovedInDravik[] = {
    {32817, 32818}, {32859, 32860}, {32873, 32873}, {32902, 32902}, {32965, 32965}, {32967, 32968},
    {32985, 32985}, {33000, 33002}, {33007, 33007}, {33130, 33130}, {33184, 33184}, {33206, 33206},
    {33209, 33209}, {33212, 33212}, {33301, 33301}};
constexpr CommandRange kRemovedInQor[] = {{32818, 32818}, {32873, 32873}, {32902, 32902}, {32965, 32965},
                                          {32985, 32985}, {33000, 33002}, {33130, 33130}, {33184, 33184},
                                          {33206, 33206}};
constexpr CommandRange kRemovedInRx5[] = {
    {32818, 32818}, {32873, 32873}, {32902, 32902}, {32941, 32941}, {32953, 32955}, {32965, 32965},
    {32967, 32967}, {32985, 32985}, {33000, 33002}, {33123, 33124}, {33130, 33130}, {33184, 33184},
    {33206, 33206}, {33209, 33209}, {33221, 33221}};
constexpr std::pair<DWORD, std::span<const CommandRange>> kRemovedByEdition[] = {
    {kEditionBrenmo, kRemovedInBrenmo}, {kEditionKestal, kRemovedInKestal}, {kEditionPelmor, kRemovedInPelmor},
    {kEditionDravik, kRemovedInDravik}, {kEditionQor, kRemovedInQor},       {kEditionRx5, kRemovedInRx5}};

std::span<const CommandRange> removedInEdition(DWORD edition)
{
    for (const auto& [bit, ranges] : kRemovedByEdition)
        if (edition & bit)
            return ranges;
    return {};
}

} // namespace

void CMainFrame::RemoveModeButtons(CTxToolBarEx& bar)
{
    for (const CommandRange& range : removedInEdition(App().m_dwEdition))
        for (UINT id = range.first; id <= range.last; ++id)
            for (int index = bar.CommandToIndex(id); index >= 0; index = bar.CommandToIndex(id)) {
                bar.RemoveButton(index);
                bar.RemoveResetButton(id);
            }
}

void CMainFrame::PrepareToolBar(CTxToolBarEx& bar)
{
    RemoveModeButtons(bar);
    ReplaceSpecialButtons(bar);
    HideModeButtons(bar);
}

bool CMainFrame::CreateToolBars()
{
    const auto create = [this](int index) {
        const ToolBarSetUp& setUp = kToolBars[index];
        CTxToolBarEx& bar = m_wndToolBar[index];
        bar.SetWindowText(TxshellString(setUp.titleId).c_str());
        bar.SetOwner(this);
        if (!bar.Create(this, setUp.id) || !bar.LoadToolBar(setUp.id, setUp.buttons))
            return false;
        bar.SetPlace(defaultPlace(index));
        PrepareToolBar(bar);
        return true;
    };
    if (App().m_dwBatchMode)
        return create(kBatchToolBar);
    for (int index : kInteractiveOrder)
        if (!create(index))
            return false;
    ShowToolBarSet(ID_TOOLBAR_SET_1); // a stored layout shows what the user chose instead
    return true;
}

bool CMainFrame::CreateStatusBar()
{
    if (!m_wndStatusBar.Create(this, kStatusBarId) || !m_wndStatusBar.SetIndicators(kIndicators))
        return false;
    m_wndStatusBar.SetPaneStyle(1, SBPS_NOBORDERS);
    m_wndStatusBar.SetPaneWidth(1, 0);
    m_wndStatusBar.SetPaneWidth(2, kProgressPaneWidth);
    m_wndStatusBar.SetPaneIcon(m_wndStatusBar.CommandToIndex(ID_INDICATOR_CAPTURE), CMFCStatusBar::kPaneIconIdle);
    for (int pane : kClickPanes)
        m_wndStatusBar.AddClickPane(pane);
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        group->StatusBarMade();
    return true;
}

void CMainFrame::UpdateStatusLine()
{
    if (!m_wndStatusBar.GetSafeHwnd())
        return;
    if (!m_bStatusViewOpen) {
        // the status items write their texts once a view is open: the first refresh
        // tells the frame again (1525)
        m_bStatusViewOpen = guiStatNC_CreateView(0) == 0;
        if (m_bStatusViewOpen)
            guiUpdateNcStat();
    }
    wchar_t line[kStatusLineChars];
    if (guiStatNC_GetStatusLine(line, kStatusLineChars) >= 0)
        m_wndStatusBar.SetPaneText(kStatusLinePane, line);
}

std::wstring CMainFrame::BarStateProfile() const
{
    const std::wstring& section = App().m_strRegSection;
    return section.empty() ? std::wstring() : section + L"\\";
}

void CMainFrame::LoadBarStates()
{
    const std::wstring profile = BarStateProfile();
    for (CTxToolBarEx& bar : m_wndToolBar)
        if (bar.GetSafeHwnd() && bar.LoadState(profile.c_str()))
            PrepareToolBar(bar); // a stored layout may hold another edition's buttons, and lacks their menus
    m_wndStatusBar.LoadState(profile.c_str());
}

void CMainFrame::SaveBarStates()
{
    const std::wstring profile = BarStateProfile();
    SaveAllToolBarStates(profile.c_str());
    m_wndStatusBar.SaveState(profile.c_str());
    SavePaneStates();
}
