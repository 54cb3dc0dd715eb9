// CMainFrame: the program's one main window. It keeps the slot of the one background job
// that may run for it, turns commands into engine calls and receives what the engine, the
// workers and the batch runner post to it; its command groups (the batch's among them)
// take their messages before its own map. Headless it has no toolbars or panes to draw; the status bar and the message
// pane keep their state for the batch report and for tests.
#pragma once
#include <atomic>
#include <iterator>
#include <cstdint>
#include <memory>
#include <span>
#include <map>
#include <string>
#include <vector>

#include "foundation/busy_flags.h"
#include "gui_engine.h"
#include "panes/message_wnd.h"
#include "app/frame_command_group.h"
#include "app/menu_button_choices.h"
#include "picks/pick_wnd.h"
#include "jobs/thread_jobs.h"
#include "app/watched_files.h"
#include "jobs/work_jobs.h"
#include "jobs/job_host.h"
#include "analysisdlg/analysis_services.h"
#include "afx_collections.h"
#include "status_bar.h"
#include "toolbar_ex.h"
#include "toolbar_slider.h"
#include "tx_edit.h"
#include "window_peer.h"
#include "ncpanes/nc_pane_host.h"
#include "automation/test_list.h"
#include "panes/coord_watch.h"
#include "tooldlg/tools_wnd.h"
#include "viewtools/view_tool_services.h"

struct tagWrkJigInterface;

class CNcStatManager;
class CToolPathWnd;
class CFileView;
class CWorkRecorderWnd;

// Shows the program-number pane.
constexpr UINT ID_SHOW_PROGRAM_NUMBERS = 33133;
constexpr UINT ID_NC_PRINT = 32987;
constexpr UINT ID_NC_PRINT_PREVIEW = 33027;

class CTxshellApp;

// File kinds a loaded project names.
constexpr long kPrjFileMachine = 2;
constexpr long kPrjFileTool = 3;
constexpr long kPrjFileNcProgram = 5;
constexpr long kPrjFileMachineModel = 7;

// The path with the extension (no dot) when its own differs from it without case: its own
// replaced, or (append) the extension added after the whole name.
std::wstring txPathWithExtension(const std::wstring& path, const std::wstring& extension, bool append);
// The file dialog's filter slots of the project's old and current forms, and the form
// numbers the application saves a project in.
constexpr int kOldProjectSlot = 1, kProjectSlot = 28;
constexpr int kSaveOldFormat = 1, kSaveCurrentFormat = 2;
// The file extension of a filter slot: the first field of its text.
std::wstring txSlotExtension(int slot);

// The file of a kind (machine definition, tool file, NC program) that the loaded
// project names for the index, made absolute against the project's folder; empty when the
// project names none.
std::wstring txProjectLoadFile(long kind, long index, const std::wstring& projectFolder);

// Status-bar indicator ids, in pane order.
constexpr UINT ID_INDICATOR_JOB_TEXT = 106;     // pane 1
constexpr UINT ID_INDICATOR_JOB_PROGRESS = 102; // pane 2
constexpr UINT ID_INDICATOR_CAPTURE = 107;      // pane 3: whether a screenshot is being taken
constexpr UINT ID_INDICATOR_ADDINS = 103;       // pane 4: the add-ins

// Frame timers.
constexpr UINT_PTR kTimerJobProgress = 12;
constexpr UINT_PTR kTimerCountdown = 13;
constexpr UINT_PTR kTimerWatchdog = 19;
constexpr UINT kCountdownPeriodMs = 1000;

// The frame's run state: results of the automatic optimisation wait to be taken; the run
// commands are off until then.
constexpr DWORD kRunResultsPending = 0x80000000;

// Run-control commands.
constexpr UINT ID_RUN_ONE_BLOCK = 32831;
constexpr UINT ID_RUN_CONTINUOUS = 32832;
constexpr UINT ID_RUN_STOP = 32833;
constexpr UINT ID_RUN_RESET = 32856;
// File commands.
constexpr UINT ID_FILE_OPEN_PROJECT = 32804;
constexpr UINT ID_FILE_SAVE_PROJECT_AS = 32806;
constexpr UINT ID_FILE_OPEN_MACHINE = 32807;
constexpr UINT ID_FILE_CLOSE_NC = 32809;
constexpr UINT ID_FILE_OPEN_NC = 32810;
constexpr UINT ID_FILE_OPEN_NC_TAB = 33410;
constexpr UINT ID_FILE_SAVE_NC = 32812;
constexpr UINT ID_FILE_OPEN_MACHINE_MODEL = 32906;
constexpr UINT ID_FILE_SAVE_MACHINE_MODEL = 32907;
constexpr UINT ID_FILE_OPEN_STOCK = 32813;
constexpr UINT ID_FILE_SAVE_STOCK = 32814;
constexpr UINT ID_FILE_SAVE_STOCK_STL = 32820;
constexpr UINT ID_FILE_SAVE_STOCK_DXF = 32823;
// A batch file read into the batch pane without running it.
constexpr UINT ID_FILE_OPEN_BATCH = 33225;
// Stock commands: build the set-up's stocks, a stock from an IGES file, the set-up's works
// and jigs built again; a DXF drawing shown in the views; a shape file in the STL view.
constexpr UINT ID_WORK_BUILD = 32805;
constexpr UINT ID_WORK_FROM_IGES = 32817;
constexpr UINT ID_WORK_SETUP = 32826;
// The toolbar button that opens the set-up, with a menu of the ways to define a stock.
constexpr UINT ID_WORK_SETUP_BUTTON = 32877;
// The machine's state at the start of a run: axis positions, work coordinates, table centres.
constexpr UINT ID_PROCESS_SETTINGS = 33006;
constexpr UINT ID_TOOL_SETTING = 32827;
constexpr UINT ID_TOOL_LIBRARY = 33210;
constexpr UINT ID_DXF_DISPLAY = 32829;
constexpr UINT ID_TOOLPATH_DXF = 32837;
constexpr UINT ID_TOOLPATH_PLOT = 32838;
constexpr UINT ID_STL_VIEW = 32988;
// Loose pieces of the cut stock erased in a preview of the work.
constexpr UINT ID_WORK_SCRAP = 33314;
// The stock edit (with Shift in the tile-stock modes: the scrap removal).
constexpr UINT ID_WORK_EDIT = 32999;
constexpr UINT ID_STOCK_ASSEMBLY = 33000, ID_JIG_ASSEMBLY = 33002;
constexpr UINT ID_MODEL_COMPARISON = 32870;
constexpr UINT ID_REPORTS = 32871;
constexpr UINT ID_REPORT_RESET = 32872;
constexpr UINT ID_HOLE_REPORT = 32875;
constexpr UINT ID_CUTTING_GRAPH = 33153;
constexpr UINT ID_HOLE_COMPARISON = 33296;
// The tile stock against a design model (32870 builds the height grid's comparison stock).
constexpr UINT ID_TILE_MODEL_COMPARISON = 32874;
constexpr UINT ID_THICKNESS_CHECK = 33001;
// The tool path's lines coloured by move kind, by tool, by feed-rate band or by load band
// (the band commands open their dialog).
constexpr UINT ID_LINE_COLOR_KIND = 32861, ID_LINE_COLOR_TOOL = 32862, ID_DISTRIBUTION_FEED = 32863,
               ID_DISTRIBUTION_LOAD = 32864;
// The simulation settings sheet; the work recorder on and off.
constexpr UINT ID_SIM_SETTINGS = 32825;
constexpr UINT ID_ADDIN_SETTINGS = 33196; // the options sheet on its add-ins page
constexpr UINT ID_DEBUG_SETTINGS = 33791;
constexpr UINT ID_WORK_RECORDER_SETTINGS = 33306; // the options sheet on the work recorder's page
// The maker's web pages: product updates and the technical-support request form.
constexpr UINT ID_PRODUCT_UPDATE_PAGE = 33081;
constexpr UINT ID_SUPPORT_FORM_PAGE = 33324;
// The feed optimisation settings on their first page and on the cutting load page.
constexpr UINT ID_FEED_OPTIMISATION_SETTINGS = 33007;
constexpr UINT ID_LOAD_ANALYSIS_SETTINGS = 32997;
// The holder optimisation's result of the last run.
constexpr UINT ID_HOLDER_OPTIMISATION = 32985;
constexpr UINT ID_WORK_RECORDER = 33301;
// 32874, the list's size mode elsewhere, is the model comparison here.
constexpr UINT ID_MACRO_STEP_OVER = 33086, ID_MACRO_STEP_OUT = 33087, ID_MACRO_TRACE = 33090,
               ID_MACRO_PART_TRACE = 33091, ID_MACRO_VIEW_TRACE = 33092, ID_MACRO_TRACE_LEVEL_FIRST = 33154,
               ID_MACRO_TRACE_LEVEL_LAST = 33157, ID_MACRO_TRACE_COMBO = 33089;
constexpr UINT ID_SAFE_MONITOR_LIST = 32873, ID_SAFE_MONITOR_SIZES = 33308, ID_SAFE_MONITOR_LINK = 33130;
constexpr UINT ID_VIEW_WORK_RECORDER_PANE = 204;
constexpr UINT ID_FILE_OPEN_TOOLS = 33121;
constexpr UINT ID_FILE_SAVE_TOOLS = 33122;
constexpr UINT ID_FILE_OPEN_INDEX_HEADS = 33123;
constexpr UINT ID_FILE_SAVE_INDEX_HEADS = 33124;
constexpr UINT ID_APP_EXIT = 0xE141;
// Views: a new one, and the nine layouts of 1, 2, 2, 3, 3, 4, 5, 6 and 6 views.
constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_WINDOW_MANAGER = 131;
constexpr UINT ID_VIEW_LAYOUT_FIRST = 33098;
constexpr UINT ID_VIEW_LAYOUT_LAST = 33106;
// The standard layout of the views open now (no view opened or closed).
constexpr UINT ID_WINDOW_TILE_VERT = 57652;
// The toolbar buttons that repeat the last layout or pane chosen from their menus.
constexpr UINT ID_VIEW_LAYOUT_BUTTON = 33107;
constexpr UINT ID_PANES_BUTTON = 33171;
// Pane commands of panes without a View-menu command of their own elsewhere.
constexpr UINT ID_VIEW_MESSAGE_PANE = 149;
constexpr UINT ID_VIEW_TOOL_PANE = 193;
constexpr UINT ID_VIEW_PROGRAM_NUMBER_PANE = 197;
constexpr UINT ID_VIEW_PICK_PANE = 33014;
constexpr UINT ID_CLOSE_ALL_VIEWS = 33136;
// The tool path drawn so far taken off the views.
constexpr UINT ID_DELETE_TOOL_PATH = 32924;
constexpr UINT ID_DEFAULT_PANE_LAYOUT = 33137;
constexpr UINT ID_AUTO_HIDE_PANES = 32994;
constexpr UINT ID_TOOLBAR_SET_1 = 2240;
constexpr UINT ID_TOOLBAR_SET_2 = 2260;
// The tool path in every view: steps on, hidden, shown, steps off.
constexpr UINT ID_VIEWS_TOOL_PATH_FIRST = 33231;
constexpr UINT ID_VIEWS_TOOL_PATH_LAST = 33234;
constexpr UINT ID_FIT_ALL_VIEWS = 32885;
constexpr size_t kMaxViews = 6;
// The layout command that places that many views side by side as the standard layout does.
UINT txStandardViewLayout(size_t views);
// Simulation option switches.
constexpr UINT ID_SIM_CUTTING = 32976;
constexpr UINT ID_SIM_OPTION_10 = 32977;
constexpr UINT ID_SIM_OPTION_40 = 32978;
constexpr UINT ID_SIM_OPTION_800000 = 33097;
constexpr UINT ID_SIM_OPTION_2000000 = 33208;
constexpr UINT ID_SIM_OPTION_10000 = 33325;
// Break-point modes (guiSetStdBreakPoint 1, 2, 4, 8, 16), the optional stop and the nine
// block skips.
constexpr UINT ID_BREAK_POINT_FIRST = 32840;
constexpr UINT ID_BREAK_POINT_LAST = 32844;
constexpr UINT ID_OPTIONAL_STOP = 32845;
constexpr UINT ID_OPTIONAL_SKIP_FIRST = 32846;
constexpr UINT ID_OPTIONAL_SKIP_LAST = 32854;
// Show-element switches, named by their bit of the show-element word.
constexpr UINT ID_SHOW_CHOICE_10 = 32921;
constexpr UINT ID_SHOW_ELEMENT_4 = 32923;
constexpr UINT ID_SHOW_ELEMENT_1 = 32966;
constexpr UINT ID_SHOW_ELEMENT_200 = 32971;
constexpr UINT ID_SHOW_ELEMENT_400 = 32972;
constexpr UINT ID_SHOW_ELEMENT_100 = 32973;
constexpr UINT ID_SHOW_ELEMENT_8000 = 33209;
constexpr UINT ID_SHOW_ELEMENT_10000 = 33211;
constexpr UINT ID_SHOW_CHOICE_40 = 33219;
constexpr UINT ID_SHOW_ELEMENT_2 = 33220;
constexpr UINT ID_SHOW_ELEMENT_8 = 33221;
constexpr UINT ID_SHOW_CHOICE_20 = 32922;
constexpr UINT ID_SHOW_ELEMENT_80 = 32970;
// The animation speed: one step slower, the toolbar slider (0 to 4), one step faster.
constexpr UINT ID_ANIM_SLOWER = 32926;
// Nothing drawn while a run goes on (switchable during the run).
constexpr UINT ID_NO_ANIMATION = 32996;
constexpr UINT ID_PICK_POINT = 32964;
// The pick-list modes (one point, two points for a distance, several points) and taking
// the picks.
constexpr UINT ID_PICK_ONE = 32857;
constexpr UINT ID_VIEW_MACHINE_MODEL_PANE = 32824;
constexpr UINT ID_VM_MOVE_AXIS = 32910;
// The machine-model pane's dialogs the frame forwards (besides the moving axes): the
// machine coordinate system, the collision checks inside a unit and the batch add of
// components from shape files; the set-up points of the units.
constexpr UINT ID_VM_MCH_COORD = 32902;
constexpr UINT ID_VM_COL_DETAIL = 33206;
constexpr UINT ID_VM_BATCH_ADD = 33237;
constexpr UINT ID_VM_SET_SPEC = 32909;
constexpr UINT ID_VM_ADD_COMPONENT = 32912;
constexpr UINT ID_VM_DELETE_COMPONENT = 32913;
constexpr UINT ID_VM_JOG_ZERO = 32914;
constexpr UINT ID_VM_JOG_PLUS = 32915;
constexpr UINT ID_VM_JOG_MINUS = 32916;
constexpr UINT ID_VM_JOG_AXIS = 33203;
constexpr UINT ID_VM_RENDER_FIRST = 33226; // four drawing switches of the machine model
constexpr UINT ID_VM_RENDER_LAST = 33229;
constexpr UINT ID_VM_REPLAY_RECORD = 33298;
constexpr UINT ID_VM_REPLAY = 33297;
constexpr UINT ID_VM_UNLOAD = 32984;
constexpr UINT ID_VM_EDIT_FILE = 33174; // the loaded model's file in the text editor
constexpr UINT ID_PICK_TWO = 32858;
constexpr UINT ID_PICK_SEVERAL = 33067;
constexpr UINT ID_PICK_TAKE = 33018;
// The pick pane's standard point and the relative pick display.
constexpr UINT ID_PICK_STANDARD_POINT = 33016;
constexpr UINT ID_PICK_RELATIVE_COORD = 33019;
// The pick-mode word's bits of the pick lists (one point, several, two) and of the point
// pick, and of every pick tool.
constexpr long kPickOne = 0x10000, kPickSeveral = 0x20000, kPickTwo = 0x40000, kPickPointTool = 0x80000;
constexpr long kPickListModes = kPickOne | kPickSeveral | kPickTwo, kPickTools = 0x3FF0000;
// What the pick tools pick: attribute 0, 1 or 2.
constexpr UINT ID_PICK_ATTR_0 = 33005, ID_PICK_ATTR_1 = 33003, ID_PICK_ATTR_2 = 33004;
// The measuring window (a pick mode of its own) and the collation of measured points.
constexpr UINT ID_MEASURE = 32859;
constexpr UINT ID_MEASURE_COLLATE = 32869;
// The section of the height grid along a line.
constexpr UINT ID_SECTION_INFO = 32868;
// The stock's height at a point of the height grid.
constexpr UINT ID_Z_HEIGHT = 32867;
// The stock's volume, size and centre of gravity into the message list.
constexpr UINT ID_STOCK_PROPERTIES = 32866;
// The user views of the active 3D view.
constexpr UINT ID_USER_VIEWS = 33083;
constexpr UINT ID_VIEW_TOOLBAR_LAYOUT = 33700;
constexpr UINT ID_VIEW_CUSTOMIZE = 126; // the toolbars' customise command
// The view-state bits of the view tools' windows, set while the window is open.
constexpr DWORD VIEWSTATE_MEASURE_OPEN = 0x100000;
constexpr DWORD VIEWSTATE_SECTION_OPEN = 0x40000;
constexpr DWORD VIEWSTATE_RULER_OPEN = 0x80000;
constexpr DWORD VIEWSTATE_MODEL_COMP_OPEN = 0x200000;
// The turned stock's comparison window is open.
constexpr DWORD VIEWSTATE_TURN_MODEL_COMP_OPEN = 0x800000;
// The hole report or the hole comparison is open: a run would change the holes they show.
constexpr DWORD VIEWSTATE_HOLE_REPORT_OPEN = 0x10000;
constexpr DWORD VIEWSTATE_HOLE_COMP_OPEN = 0x1000000;
// The ruler over the views (tile-stock editions).
constexpr UINT ID_RULER = 32860;
// The section display (the turning sector in the turning edition) and the section display
// with its pick button pressed.
constexpr UINT ID_SOLID_DISP = 32839;
constexpr UINT ID_SOLID_DISP_PICK = 33017;
constexpr DWORD VIEWSTATE_DXF_DISPLAY_OPEN = 0x20000;
constexpr UINT ID_VIEWS_SHADE_ON = 32882;
constexpr UINT ID_VIEWS_SHADE_OFF = 32883;
constexpr UINT ID_ANIM_SPEED = 32927;
constexpr UINT ID_ANIM_FASTER = 32928;
// The view turn commands' step in degrees, one command a choice.
constexpr UINT ID_ROTATE_STEP_FIRST = 33260;
constexpr UINT ID_ROTATE_STEP_LAST = 33267;
// The degrees each turn-step choice stands for; the turn-step combo shows them as its items.
inline constexpr long kRotateStepDegrees[] = {1, 5, 10, 30, 45, 60, 90, 180};
static_assert(std::size(kRotateStepDegrees) == ID_ROTATE_STEP_LAST - ID_ROTATE_STEP_FIRST + 1);
// The toolbar combo boxes: the break-point mode, the saved viewpoints, the turn step.
constexpr UINT ID_BREAK_POINT_COMBO = 32920;
constexpr UINT ID_VIEWPOINT_COMBO = 33082;
constexpr UINT ID_ROTATE_STEP_COMBO = 33259;
// The work a view shows: the toolbar's combo, and its choices (every work, or one of the
// first four).
constexpr UINT ID_WORK_COMBO = 33212;
constexpr UINT ID_WORK_SHOW_ALL = 33213;
constexpr UINT ID_WORK_SHOW_FIRST = 33214;
constexpr UINT ID_WORK_SHOW_LAST = 33217;

class CTxshellView;

// The macro trace as its commands and the toolbar's trace-level combo share it.
struct TxMacroTrace {
    UINT levelCommand = ID_MACRO_TRACE_LEVEL_FIRST; // the trace level's command
    int state = 0; // 0 none, 0x1 trace running, 0x10 part trace to a file running
    int16_t Level() const { return static_cast<int16_t>(levelCommand - (ID_MACRO_TRACE_LEVEL_FIRST - 1)); }
};

// A pane of a list below its own commands, as the window docks it; the toolbar's commands
// are the pane's, not the frame's.
// The text of a command in the frame's menus; empty for none.
std::wstring FrameCommandText(UINT id);
// Every command of the frame's menus, in menu order (without the user's shortcut keys).
std::span<const TxMenuCommand> FrameMenuCommands();

TxDockList listDockOf(CTxDockablePane& pane, CTxListCtrlEx& list, std::vector<std::pair<UINT, std::wstring>> buttons);

class CMainFrame : public TxDynamic<CMainFrame, CMDIFrameWndEx, "CMainFrame">,
                   public CMessageWndHost,
                   public TxFrameCore,
                   public TxJobFrame { // the frame's members of TxJobFrame's names answer the jobs
public:
    CMainFrame();
    ~CMainFrame() override;

    const TxMessageMap* GetMessageMap() const override;
    static const TxMessageMap* GetThisMessageMap();
    // The frame's messages and commands, one part per command group, each defined beside its
    // handlers; the message map routes through the parts in the order framecmds/ gives them.
    static std::span<const TxMsgMapEntry> CoreCommands();
    static std::span<const TxMsgMapEntry> DockPaneCommands();
    // Commands go to the NC pane with the focus first, then to the view, then to the command
    // groups, then along the frame's route.
    BOOL OnCmdMsg(UINT id, int code, void* extra, bool probeOnly = false) override;
    // A command asked of the command groups alone; TRUE when one took it.
    BOOL CommandGroupsTake(UINT id, int code, void* extra, bool probeOnly = false) override;
    // Every command group told, in the order they are asked.
    void TellCommandGroups(void (CFrameCommandGroup::*hook)());
    bool DocumentCommandsBusy() const override;
    // Window messages go to the command groups before the frame's own map.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The command groups the frame owns, in the order they are asked.
    std::span<const std::unique_ptr<CFrameCommandGroup>> CommandGroups() const override { return m_commandGroups; }
    CMDIFrameWndEx& FrameWindow() override { return *this; }
    long CurrentChannel() const override { return m_nCurrentChannel; }
    long ActiveViewNo() const override { return m_lActiveViewNo; }
    long ChannelCount() const override { return m_nChannelCount; }
    DWORD SimOptions() const override { return m_dwSimOptions; }
    void SetSimOptions(DWORD options) override { m_dwSimOptions = options; }
    DWORD ShowElements() const override { return m_dwShowElements; }
    void SetShowElements(DWORD elements) override { m_dwShowElements = elements; }
    int16_t RunLockDisplay() const override { return m_nRunLockDisplay; }
    void SetRunLockDisplay(int16_t locked) override { m_nRunLockDisplay = locked; }
    int AnimSpeed() const override { return m_nAnimSpeed; }
    void SetAnimSpeed(int level) override { m_nAnimSpeed = level; }
    UINT BreakPointMode() const override { return m_nBreakPointCommand ? m_nBreakPointCommand : ID_BREAK_POINT_FIRST; }
    void SelectBreakPointMode(UINT command) override;
    UINT RotateStepChoice() const override { return m_nRotateStepChoice; }
    void SelectRotateStep(UINT command) override;
    bool MachineModelLoaded() const override { return m_bVmLoaded != FALSE; }
    bool HoleReportDisplay() const override { return m_bHoleDetailShown; }
    void UpdateMessagePane() override;
    // The machine model and the works.
    void SetMachineModelLoaded(bool loaded) override { m_bVmLoaded = loaded ? TRUE : FALSE; }

    // Window set-up on WM_CREATE: status bar, engine stop flag; -1 fails the creation.
    int OnCreate(LPCREATESTRUCT create);
    void OnTimer(UINT_PTR timerId);
    void OnClose();
    // The window's title as the application composes it.
    void OnUpdateFrameTitle();
    void WriteConvertStl(const std::wstring& path);

    // The two state words of the application; TRUE when the value changed.
    BOOL ChangeBusyFlags(DWORD clear, DWORD set) override;
    BOOL ChangeViewFlags(DWORD clear, DWORD set) override;

    // Start-up in jobs: the load of the last state, then ContinueStartUp after each.
    BOOL RestoreLastState();
    BOOL StartLoadProject(DWORD busyFlags, const std::wstring& path, bool applyMachine) override;
    void ContinueStartUp();
    void ShowAfterStartup();

    // Between the two phases of a project load: the frame takes what the machine
    // definition decides, then the project's tool files and NC programs (with the low byte
    // of applyMachine), its break-point mode and its optional skips and stop.
    void RefreshAfterMachineLoad();
    void LoadMachineIndexHeads() override;
    void ApplyLoadedProject(DWORD applyMachine);
    void TakeShowElementsFromEngine();
    void OpenProjectNcFiles();

    // The last-state file: where it lies, written on an interactive close (0, or -1 after
    // telling the user it could not be written).
    std::wstring GetLastStatePath() const;
    long SaveLastState();
    // The watched files: a kind takes the current path of its file or the given one.
    void UpdateWatchedFile(int kind);
    void UpdateWatchedFileText(int kind, const std::wstring& path) override;
    void ClearWatchedNcFile() override;
    CTxWatchedFiles& WatchedFiles() override { return m_watchedFiles; }

    // Background jobs.
    // Makes the action the current job and starts it; FALSE (and no job) when a job is
    // current or the start failed.
    BOOL StartJob(std::unique_ptr<CTxBaseThreadAction> job, const CRuntimeClass* procClass) override;
    bool HasCurrentJob() const override { return m_pCurrentJob != nullptr; }
    CTxBaseThreadAction* CurrentJob() const { return m_pCurrentJob.get(); }
    LRESULT OnThreadFinished(WPARAM, LPARAM);
    LRESULT OnThreadBusy(WPARAM noPercentage, LPARAM begin);
    LRESULT OnThreadProgress(WPARAM percent, LPARAM);
    LRESULT OnEngineProgress(WPARAM percent, LPARAM);

    // Run control.
    void StartSimulation(DWORD mode) override;
    // A run with the cutting load analysed records the cut volume (the cutting graph's).
    void RecordCutVolumeWithLoadAnalysis();
    bool AnswerHandMoveBeforeRun(DWORD mode);
    void OnRunOneBlock();
    void OnRunContinuous();
    void OnRunStop();
    void OnRunReset();
    void ResetRun() override { OnRunReset(); }
    void OnUpdateRunOneBlock(CCmdUI* cmdUI);
    void OnUpdateRunContinuous(CCmdUI* cmdUI);
    void OnUpdateRunStop(CCmdUI* cmdUI);
    void OnUpdateRunReset(CCmdUI* cmdUI);
    // Before and after a reset job.
    void ClearForReset();
    void RefreshAfterReset();
    void RepeatDemoAfterRun();
    // After a project's file was read: works far from the standard tile density.
    void OfferStandardDensities();
    void OfferStandardDensity(long unit, tagWrkJigInterface& work, long standard);
    bool RepeatDemoAfterReset();
    void RefreshAfterRun();

    // Batch mode: the batch group runs the batch; the frame shows its countdown.
    void SetBatchCountdown(BOOL start, long seconds) override;
    // "<seconds> seconds left", as the status bar shows a countdown.
    static std::wstring CountdownText(long secondsLeft);
    TxBatchRun* BatchRun() const;
    TXBATCH::CTxBatch* Batch() const { return BatchRun() ? BatchRun()->Runner() : nullptr; }

    // Engine messages.
    LRESULT OnEngineRunEnd(WPARAM, LPARAM);
    LRESULT OnEngineStatus(WPARAM, LPARAM);
    LRESULT OnSimStepDone(WPARAM, LPARAM);
    LRESULT OnMacroHideSingle(WPARAM, LPARAM);
    // The run's display applied again (posted when the window comes back from minimised).
    LRESULT OnRedrawForRun(WPARAM, LPARAM);
    // WM_SIZE: the engine's drawing off while minimised, on again when restored.
    LRESULT OnSize(WPARAM type, LPARAM);
    // The end of a pick in a view (lParam: 0 nothing picked, above 0 picked, below 0 the
    // pick failed): a failure shows the engine's messages, a pick redraws the views and
    // the message pane.
    LRESULT OnViewPicked(WPARAM, LPARAM result);
    // The pick-mode word (pick-tool bits 0x3FF0000) to the engine's picking and every view;
    // reset starts a new pick sequence.
    void SetPickMode(long mode, bool reset) override;
    long PickMode() const override { return m_lPickMode; }
    int16_t LineColorMode() const override { return m_nLineColorMode; }
    void SetLineColorMode(int16_t mode) override { m_nLineColorMode = mode; }
    void RefreshPickCount();
    // The pick state the pick commands read and set.
    long PickAttribute() const override { return m_lPickAttr; }
    void SetPickAttribute(long attr) override;
    long PickCount() const override { return m_lPickCount; }
    long PickedKinds() const override { return m_lPickState; }
    CPickWnd& PickPane() override { return m_wndPick; }
    int ShowPickPane() override;
    void EndPickSequence() override;
    // The pick pane's toolbar and its point items' buttons reach the frame.
    void ConnectPickPane();
    // The work display: the work the choice names applied to the active view.
    UINT WorkShown() const override { return m_nMenuButtonChoice; }
    void ShowWork(UINT command, bool inCombos) override;
    void ApplyWorkDisplay();
    // The work combos filled again from the works (after a work is loaded or the project
    // changes); a view showing a work that is gone shows every work again.
    void RefreshWorkCombos();
    void FillWorkCombo(CTxToolBarEx& bar);
    TxViewToolServices ViewToolServices() override;
    void FileEntryChanged(int order, int kind) override;
    // Every view picks with the word (a tool bit with its attribute).
    void SetViewsPickMode(long word);
    // Each view's operation-lock word becomes set | (word & ~clear): on every view, or only
    // on the views that do not show the machine model.
    void ChangeAllViewFlags(unsigned long clear, unsigned long set);
    void ChangeUnlockedViewFlags(unsigned long clear, unsigned long set);

    // Simulation option and show-element words, applied to the engine with the changed mask.
    void UpdateSimOptions(DWORD changedMask) override;
    void UpdateShowElements(DWORD changedMask) override;
    // Puts the speed slider at n (0 to 4; else nothing), which sends the speed to the engine.
    void SetSliderValue(int n) override;
    void ShowViewpoint(long entry) override;
    // Every toolbar's viewpoint combo filled anew, keeping what each shows.
    void RefreshViewpointCombos() override;
    // The engine's saved viewpoints in their order; `value` becomes the current one when
    // it is among them (else the first; -1 without any).
    void FillViewpointCombo(CTxToolBarEx& bar, long value);
    // The bar's combo buttons given their items and the frame's current choices.
    void ReplaceComboButtons(CTxToolBarEx& bar);
    // The bar's buttons an edition shows only in its menus made invisible on the bar.
    void HideModeButtons(CTxToolBarEx& bar);
    // With the mode flag the edition's hiding list, without it the fixed one, decides
    // whether the command's button is hidden.
    void HideButtonForMode(CTxToolBarEx& bar, UINT id, bool modeFlag);
    // Every toolbar combo of the command shows the item with that data.
    void SelectComboData(UINT combo, uintptr_t data) override;
    // The command chosen from the combo's items shown as a popup menu (the combo's command
    // came from a key or a menu entry): 0 for none, or when no toolbar holds the combo.
    UINT TrackComboMenu(UINT combo);
    void ChooseFromComboMenu(UINT combo) override;
    std::span<CTxToolBarEx> ToolBars() override { return m_wndToolBar; }
    // Where the default pane layout docks each pane, in the order it docks them.
    static std::vector<TxDockPlace> DefaultDockPlaces();
    // Counts up each time the panes go back to their default places.
    unsigned long m_nDockPlacesRevision = 0;
    unsigned long m_nAutoHideRevision = 0;
    // The viewpoint the combos show: an entry of the engine's list, -1 for none.
    long m_lViewpoint = -1;
    // The work display chosen last (ID_WORK_SHOW_ALL .. ID_WORK_SHOW_LAST).
    UINT m_nMenuButtonChoice = ID_WORK_SHOW_ALL;

    // The application object this frame belongs to.
    CTxshellApp& App() const override;

    // What the message pane asks of the frame.
    DWORD GetUiBusyFlags() const override;
    void SetUiBusyFlags(DWORD flags) override;
    DWORD GetUiViewFlags() const override;
    void SendNcPaneUpdate(WPARAM wParam, LPARAM lParam) override;
    void RedrawViews() override;
    void ShowPaneIcon(UINT paneId, int icon) override;
    void ShowPaneLabel(UINT paneId, const std::wstring& text, int padding) override;
    void RefreshAddInIndicator() override;
    TxColDetailServices ColDetailServices() override;

    // The NC panes: their group holds them (null in a batch run).
    CNcStatManager* NcPanes() const override;
    void SetCurrentChannel(long channel) override { m_nCurrentChannel = m_nNcSaveChannel = channel; }
    // The channel's program as the engine now runs it, shown in its NC pane.
    void ShowNcProgram(long channel, const std::wstring& path) override;
    // The program pane shows the block whose move made the picked element.
    void ShowPickedSourceLine();

    // The tool-path pane (app/frame_panes.cpp): made with the window, shown by command 209,
    // read again after every run step, reset and load and when another view becomes active.
    void CreateToolPathPane();
    void AddToolPathDock(TxFrameLayout& layout);
    void OnShowToolPathPane();
    void RefreshToolPathPane();
    void FollowActiveViewInToolPathPane();
    CToolPathWnd* ToolPathPane() const { return m_pToolPathPane.get(); }
    // The coordinate watch pane (app/frame_panes.cpp): made with the window, hidden at
    // first, shown by command 32974; read again from the engine after a project load.
    void CreateCoordWatchPane();
    void AddCoordWatchDock(TxFrameLayout& layout);
    void OnShowCoordWatchPane();
    void RefreshCoordWatchPane();
    CCoordWatch* CoordWatchPane() const { return m_pCoordWatch.get(); }
    // The project file list pane (app/frame_panes.cpp): made with the window, shown by
    // command 133, its rows built anew after a project load.
    void CreateFilePane();
    void AddFilePaneDock(TxFrameLayout& layout);
    void OnShowFilePane();
    void RefreshFilePane();
    CFileView* FilePane() const { return m_pFileView.get(); }
    // What a coordinate watch (the pane or a scratch one) asks of the frame.
    CoordWatchServices WatchServices();
    // What the pane commands (framecmds/pane_commands.cpp) ask of the frame (app/frame_panes.cpp,
    // app/frame_pane_buttons.cpp): the pane a pane command shows (null when not made yet) and
    // its showing, the buttons' last choices, the views closed and arranged, the docks.
    CTxDockablePane* PaneOfCommand(UINT id) const override;
    void ShowPaneOfCommand(UINT id) override;
    UINT& PanesChoice() override { return m_nMenuButtonState[kPanesButton]; }
    UINT& LayoutChoice() override { return m_nMenuButtonState[kLayoutButton]; }
    void ArrangeViews(UINT layout) override { OnArrangeViews(layout); }
    void CloseAllViews() override;
    void DockPanesAnew() override;
    void FoldDockedPanes() override;
    void ToolPathDisplayChanged() override;
    // The toolbars of the first (2240) or second (2260) set shown, the others hidden.
    void ShowToolBarSet(UINT id);
    // Every toolbar menu button with the button's id shows the command's entry.
    void SetMenuButtonChoice(UINT button, UINT command) override;
    // The menus' commands, the run commands with the user's shortcut keys.
    std::span<const TxMenuCommand> FrameCommandsWithShortcuts();
    // The buttons of commands the edition lacks taken off the toolbar and its defaults.
    void RemoveModeButtons(CTxToolBarEx& bar);
    // The buttons of a toolbar the frame gives a menu to (after it was made or loaded).
    void ReplaceSpecialButtons(CTxToolBarEx& bar);
    void PrepareToolBar(CTxToolBarEx& bar) override;
    void SaveBarStates() override;
    // The last entry chosen of the layouts, panes, macro-debugger panes and capture buttons.
    TxMenuButtonChoices m_nMenuButtonState = TxDefaultMenuButtonChoices();
    BOOL m_bChangingToolbars = FALSE;
    // No run or job holds the GUI and no batch runs: the rule of the idle commands.
    bool GuiIdle() const override;
    // Which panes are shown (and their splits), from and into the settings file.
    void LoadPaneStates();
    void SavePaneStates();

    // The window on a GUI back-end (none headless): menus, toolbar, status panes, the
    // message pane as a dock and the 3D view.
    void CreateWindowPeer();
    void DestroyWindowPeer();
    TxFramePeer* Peer() const override { return m_pPeer.get(); }
    // The first view (the one the frame's commands go to); null when there is none.
    CTxshellView* View() const { return m_views.empty() ? nullptr : m_views.front().get(); }
    size_t ViewCount() const override { return m_views.size(); }
    CTxshellView* ViewAt(size_t index) const override { return index < m_views.size() ? m_views[index].get() : nullptr; }
    bool AddView() override;
    // The views are the frame's MDI children; the active one is the engine's active view.
    std::vector<CWnd*> GetMDIChildren() const override;
    CWnd* MDIGetActive() const override;
    void MDIActivate(CWnd* child) override;
    void OnArrangeViews(UINT id) override;
    // Every view to the engine's default plane for the machine.
    void ResetViewsDefaultPlane();
    // The views' places, planes and display flags kept for the next session, and taken
    // back from the last one (as many views opened as it had).
    void SaveViewPlacements();
    void RestoreViewPlacements();
    // The views a project kept: their count (unless keepLayout) and each one's last posture;
    // without them, every view to the default plane (unless keepLayout).
    void RestoreViewCount(bool keepLayout);
    // The layout button shows a layout of as many views as are open: the remembered one
    // while it has that many, else the first layout that has.
    void LayoutChoiceFollowsViewCount();
    // A view's window was closed: the view goes (wParam: its engine view number).
    LRESULT OnCloseView(WPARAM number, LPARAM);
    std::wstring MessagePaneText();

    std::wstring SaveProjectBothFormats() override;
    void CloseAfterMessage() override;

    // The hole report's detail mode on (the show elements it needs) or ended (as they were).
    void ShowHoleDetail(bool shown);
    bool m_bHoleDetailShown = false;
    DWORD m_dwShowElementsBeforeDetail = 0;
    // What the analysis dialogs ask of the program.
    TxAnalysisServices AnalysisServices() override;
    const TxToolServices& ToolServices() const override { return m_toolServices; }
    // The macro trace's level (1 to 4) and state.
    int16_t TraceLevel() const { return m_macroTrace.Level(); }
    TxMacroTrace& MacroTrace() override { return m_macroTrace; }
    TxMacroTrace m_macroTrace;
    // The machine definition is loaded (or being replaced): the tool pane and the groups'
    // panes take input only while it is.
    void SetPanesEnabled(BOOL enabled);
    UINT& MdbgPanesChoice() override { return m_nMenuButtonState[kMdbgPanesButton]; }
    UINT& CaptureChoice() override { return m_nMenuButtonState[kCaptureButton]; }
    bool MachineLoaded() const override { return m_bMachineLoaded != FALSE; }
    // The output job writing the work's stock to path in format 4, 8 or 12; whether it
    // started.
    BOOL StartWorkOutput(int format, long work, const std::wstring& path) override;
    // After a job changed the stock: the revolved display's availability, the messages,
    // the error list when the engine holds errors, the views drawn again.
    void AfterStockChange() override;
    // After the set-up's rebuild: the revolved display's availability and the messages.
    void AfterWorksRebuild();
    // What the machine model's check found, shown by the family that shows the model.
    void ShowMachineModelCheck() { TellCommandGroups(&CFrameCommandGroup::MachineModelChecked); }
    bool SaveNcProgram(long channel, bool saveAs) override;
    std::pair<long, bool> NcSaveTarget() const override { return {m_nNcSaveChannel, m_nNcSaveArg != 0}; }
    int QuerySaveNc(long channel) override;
    void OpenMachineFile(const std::wstring& path) override;
    // Writes the work's stock in the form of the filter slot (4 stock file, 8 STL; another
    // slot writes nothing); the engine's result.
    long SaveWork(int slot, long work, const std::wstring& path, bool showErrors) override;
    void OpenToolFile(long unit, const std::wstring& path, bool add) override;
    void LoadIndexHeadsFile(const std::wstring& path) override;
    void OpenStockFiles(const std::vector<std::pair<long, std::wstring>>& stocks) override;
    bool StockCommandsFree() const override;
    void LoadTolFile(long unit, const std::wstring& path, bool showErrors, int16_t createViews, bool load);
    int QuerySaveTolFile(long unit) override;
    // The unit's tool data were loaded or saved: nothing to save until they differ.
    void ToolDataLoaded(long unit);
    int QuerySaveIdxFile(long unit) override;
    // The index-head data changed since they were last read or saved: asked at close.
    void SetIdxModified() { m_bIndexHeadsModified = TRUE; }
    // Whether each work whose stock changed since it was last saved is to be saved, the save
    // dialog on Yes; the last answer (IDNO when nothing was asked). Only in editions with
    // a stock to save.
    int QuerySaveWorks();
    // The questions of the works, every channel's program, every tool unit and the machine
    // model in order; IDCANCEL
    // at the first Cancel, else the machine model's answer.
    int QuerySaveAll() override;
    void ShowEngineErrors() override;
    long SaveToolFileThroughDialog(long unit) override;
    bool SaveIndexHeadsThroughDialog(long unit) override;
    // Changed and not saved: the tool data (1) and the index-head data; whatever edits
    // them sets them, a load or save clears them.
    int16_t m_nToolDataModified = 0;
    // Each tool unit's data as a file of them read at its last load or save: an edit that
    // leaves them so asks nothing.
    std::map<long, std::string> m_toolDataAsLoaded;
    BOOL m_bIndexHeadsModified = FALSE;

    CTxStatusBarEx m_wndStatusBar;
    bool m_bStatusViewOpen = false; // the engine's NC status view feeds the status line
    CMessageWnd m_wndMessage;
    CPickWnd m_wndPick;
    // The frame's run state: results waiting to be taken.
    DWORD m_dwRunState = 0;
    void SwitchRunRedraw(bool on) override;
    void HoldRunResults(bool held) override;
    void ToolFileLoaded(long unit) override { AfterToolFileLoad(unit); }
    // The engine's drawing on or off; true when that changed it.
    bool SetEngineRedraw(bool on);
    bool m_bRunRedrawOff = false;
    // Nonzero: nothing is drawn while a run goes on (the animation page's display lock).
    int16_t m_nRunLockDisplay = 0;
    // The tool pane and what it and the tool dialogs ask of the frame.
    std::unique_ptr<CToolsWnd> m_pToolsPane;
    TxToolServices m_toolServices;
    void CreateToolPane();
    void AddToolPaneDock(TxFrameLayout& layout);
    void RebuildToolPane(long channel) override;
    void ReadToolFile(long unit, const std::wstring& path) override { LoadTolFile(unit, path, true, 0, false); }
    std::unique_ptr<CToolPathWnd> m_pToolPathPane;
    std::unique_ptr<CCoordWatch> m_pCoordWatch;
    std::unique_ptr<CFileView> m_pFileView;
    // The toolbars by index; a batch has only the batch toolbar (index 6), the interactive
    // window all the others.
    static constexpr int kToolBarCount = 13;
    static constexpr int kBatchToolBar = 6;
    CTxToolBarEx m_wndToolBar[kToolBarCount];
    std::atomic<int16_t>* m_pGuiStopFlag = nullptr;
    DWORD m_dwSimOptions = 0;
    // Degrees of the view's turn commands.
    long m_lRotateStep = 10;
    UINT m_nRotateStepChoice = ID_ROTATE_STEP_FIRST + 2;
    int m_nAnimSpeed = 2;
    CToolBarSliderButton m_animSlider{ID_ANIM_SPEED, 0, 4, 2};
    DWORD m_dwShowElements = kDrawShowWorks | kDrawToolPath;
    BOOL m_bMachineLoaded = FALSE;
    // A machine model is loaded (its group's commands set it).
    BOOL m_bVmLoaded = FALSE;
    // Whether the loaded stock can be shown revolved (the views' revolved display).
    BOOL m_bRevolvedAvailable = FALSE;
    int16_t m_nLineColorMode = 1; // 1, 2, 4 or 8: how the tool path's lines are coloured
    long m_lPickMode = 0;
    long m_lPickAttr = 0; // 0, 1 or 2
    long m_lPickCount = 0;
    // The kind bits of the elements the pick pane showed since the sequence began; kinds
    // 0x640 have no detail to take.
    long m_lPickState = 0;
    BOOL m_bResetRequired = FALSE;
    void RequireReset() override { m_bResetRequired = TRUE; }
    BOOL m_bClosePending = FALSE;
    int m_nStartupStep = 0;
    long m_nChannelCount = 1;
    // The channel the NC commands act on, and the channel and save-as switch of the NC
    // save; the NC panes set them.
    long m_nCurrentChannel = 0;
    long m_nNcSaveChannel = 0;
    int m_nNcSaveArg = 0;
    UINT m_nBreakPointCommand = 0;
    std::wstring m_strStartProject;
    std::wstring m_strLastProject;
    CTxWatchedFiles m_watchedFiles;

    // Status-bar progress of jobs and of the countdown.
    BOOL m_bProgressShown = FALSE;
    int m_nProgress = 0;
    long m_nCountdownTotal = 0;
    UINT_PTR m_nProgressTimer = 0;
    std::wstring m_strStatusText;
    // The text a running job shows (set by the job's start).
    std::wstring m_strStatusString;
    void SetJobStatusText(std::wstring text) override { m_strStatusString = std::move(text); }
    void SetStartupStep(int step) override { m_nStartupStep = step; }

    // Every message the frame's window handled, in order, while recording is on (tests
    // and the batch trace read it).
    bool m_bRecordMessages = false;
    std::vector<UINT> m_handledMessages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void AfterToolFileLoad(long unit, bool appended = false);
    // Follow-up of a finished job by the busy word as it was, batch mode and interactive.
    // After a run or reset with engine messages: the error list, when wanted; true when
    // the user chose to go on with the same job.
    bool ReviewEngineMessages(int finish);
    bool ErrorListWanted() const;
    void FollowUpInBatch(DWORD snapshot);
    void FollowUpInteractive(DWORD snapshot);
    void ApplyRunDisplay(DWORD mode) override;
    bool StopFlagSet() const;
    void ShowPaneProgress(int position);
    void SetPaneText(UINT indicator, const std::wstring& text);
    // The toolbars and the status bar of the window; false when one cannot be made.
    bool CreateToolBars();
    bool CreateStatusBar();
    // The status bar's first pane: position, tool, feed and block, idle and running.
    void UpdateStatusLine();
    // Where the bars' layout is kept: the application's settings section.
    std::wstring BarStateProfile() const override;
    // The interactive window's bars take their stored layout at start and keep it on close.
    void LoadBarStates();
    // The remembered project of an interactive start; empty in a batch, when the settings
    // ask for the default project, or when the file holds none.
    std::wstring ReadLastState() const;
    void LoadProjectToolFiles();
    void StartWatchdog();
    void OnWatchdogTick();

    std::unique_ptr<TxFramePeer> m_pPeer;
    // The menus' commands as the window shows them, with the user's shortcut keys, and the
    // texts of those keys.
    std::vector<TxMenuCommand> m_frameCommands;
    std::vector<std::string> m_shortcutTexts;
    std::vector<std::unique_ptr<CTxshellView>> m_views;
    long m_lActiveViewNo = -1;
    int m_nMessageTextCount = -1;
    int m_nMessageTextShown = -1;
    std::wstring m_strMessageText;
    std::unique_ptr<CTxBaseThreadAction> m_pCurrentJob;
    std::vector<std::unique_ptr<CFrameCommandGroup>> m_commandGroups;
    // When the frame last saw something happen; the watchdog closes a batch that stands
    // still for too long.
    int64_t m_lastActivityMs = 0;
};
