// Engine start-up and tear-down: copying the host's start-up block, choosing the edition,
// bringing the global state up (message texts and definition defaults first, the stock
// unit last, once the state it is made for exists) and taking it down again.
#include "analysis/cut_graph.h"
#include "analysis/graph_window.h"
#include "analysis/model_comp.h"
#include "analysis/report_items.h"
#include "handlers/report_state.h"
#include "session/engine_startup.h"

#include <sys/sysinfo.h>

#include <cmath>
#include <cwchar>
#include <vector>

#include "analysis/feed_optimizer.h"
#include "analysis/hole_check.h"
#include "analysis/holder_opt.h"
#include "analysis/load_analysis.h"
#include "analysis/opt_settings.h"
#include "core/axis_table.h"
#include "core/controller_select.h"
#include "core/controller_status.h"
#include "core/cut_colors.h"
#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/lookahead_queue.h"
#include "core/message_list.h"
#include "core/message_texts.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "core/run_state.h"
#include "core/status_items.h"
#include "dxf/dxf_overlay.h"
#include "gui_engine.h"
#include "tx_allocation_watch.h"
#include "gui_files.h"
#include "vml_machine.h"
#include "handlers/axis_paths.h"
#include "handlers/machine_functions.h"
#include "handlers/nc_handlers.h"
#include "kinematics/kin_rotary_axis.h"
#include "kinematics/kin_types.h"
#include "macro/macro_debug_stack.h"
#include "motion/vm_link.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_file.h"
#include "motion/motion_sinks.h"
#include "motion/rotary_step.h"
#include "session/safe_monitor.h"
#include "session/vm_jig_check.h"
#include "plat_files.h"
#include "session/block_records.h"
#include "session/definition_load.h"
#include "core/run_report.h"
#include "session/sim_reset.h"
#include "sl_color.h"
#include "sl_rvl_ops.h"
#include "sl_timing.h"
#include "tools/attachment_turn.h"
#include "view/pick_list.h"
#include "tools/channel_tools.h"
#include "tools/cut_tool_setup.h"
#include "tools/offset_memory.h"
#include "tools/tool_files.h"
#include "drawing/cut_shades.h"
#include "stockengine/stock_engine.h"
#include "txl_biteshape.h"
#include "txl_toolshape.h"
#include "tilestock/tile_cut_volume.h"
#include "drawing/cut_colours.h"
#include "view/view_draw.h"
#include "drawing/view_postures.h"
#include "tilestock/tile_stock.h"
#include "analysis/model_comp_view.h"
#include "drawing/compare_drawing.h"
#include "drawing/tool_path_records.h"
#include "view/line_colours.h"
#include "ncdata/tool_path_search.h"
#include "view/view_layers.h"
#include "view/view_slots.h"
#include "work/work_cut.h"
#include "work/work_units.h"

namespace {

constexpr int kTextFlags[][2] = {{9, 1}, {11, 2}, {13, 3}, {28, 4}};
constexpr int kPathFlags[][2] = {{8, 0},  {12, 1}, {23, 2}, {24, 3}, {25, 4},  {26, 5},
                                 {27, 6}, {38, 7}, {39, 9}, {40, 10}};
constexpr long kReturnedFlags[] = {16, 32, 33, 41, 42, 54, 55, 58, 71};
constexpr double kViewAngle = 0.8726646259971648; // 50 degrees
constexpr int kRotaryToleranceSetting = 2; // of the temporary environment settings' doubles: the rotary plane tolerance

// Editions in the order their selectors are tested.
constexpr Edition kEditions[] = {
    {kFlagQor, kModeTileStock, L'Q', L"Qor"},
    {kFlagPelmor, kModeToolEdition, L'P', L"Pelmor"},
    {kFlagBrenmo, kModeGrid3Axis, L'B', L"Brenmo"},
    {kFlagKestal, kModeGridMultiAxis, L'K', L"Kestal"},
    {kFlagDravik, kModeTurning, L'D', L"Dravik"},
};


std::wstring cutTo(const wchar_t* text, size_t max)
{
    std::wstring copy(text);
    if (copy.size() > max)
        copy.resize(max);
    return copy;
}

// Copies a flagged text or path of the block; a failed copy clears the flag.
void copyFlagged(int flag, std::wstring* dest, const wchar_t* source, size_t width)
{
    if (!engStartup().flag(flag))
        return;
    try {
        *dest = cutTo(std::wstring(source, wcsnlen(source, width)).c_str(), width);
    } catch (const std::bad_alloc&) {
        engStartup().flags[flag] = 0;
    }
}

void buildSubstitutionTable()
{
    engState().substitutions.clear();
    const std::wstring& pairs = engStartup().texts[3];
    for (size_t i = 0; i < pairs.size() && engState().substitutions.size() < kMaxSubstitutionPairs; i += 2) {
        const wchar_t to = i + 1 < pairs.size() && pairs[i + 1] != 0 ? pairs[i + 1] : L' ';
        engState().substitutions.emplace_back(pairs[i], to);
    }
    prgText().substitutions = engState().substitutions;
}

void setDateToday() { slGetDateToday(engState().dateText, std::size(engState().dateText)); }

int engineGlobalInit()
{
    setDateToday();
    engState().redraw = 1;
    engState().machineModelHandle = -1;
    engState().workBaseFolder = engState().engWorkFolder;
    if (engStartup().flag(kFlagSubstitution))
        buildSubstitutionTable();
    if (engStartup().flag(kFlagWorkBaseFolder))
        engState().workBaseFolder = engStartup().paths[1];
    engState().workDirectory = engState().workBaseFolder;
    if (engState().workDirectory.empty() || engState().workDirectory.back() != L'/')
        engState().workDirectory += L'/';
    engState().workDirectory += L"_TXwrk_";
    engState().givenProgramFlag = engStartup().flag(kFlagBatchMode);
    engState().givenProgramPath =
        (engStartup().flag(kFlagBatchMode) && engStartup().flag(kFlagGivenProgram)) ? engStartup().paths[0] : L"";
    msgSwitches().noErrorQueue = engStartup().flag(kFlagNoErrorQueue);
    msgSwitches().kindPrefixes = engStartup().flag(kFlagBatchMode);
    msgSwitches().warningsOffAtStartup = engStartup().flag(kFlagWarningsOff);
    // The temporary environment settings come from the user's settings file, read before
    // the engine starts: only the simulation settings start afresh.
    const CTxDebugSettings userSettings = runOptions().debug;
    runOptions() = RunOptions{};
    runOptions().debug = userSettings;
    optSettings() = OptSettings{};
    motRotaryStepSettings() = RotaryStepSettings{};
    motRotaryStepSettings().divideRapid = engStartup().flag(kFlagDivideRapidRotary);
    optCloseOutputFile();
    loadState() = LoadState{}; // the analyses of a former start leave nothing behind
    loadApplySettings();
    optHolderData() = OptHolderState{};
    optHolderApplySwitch();
    holResetHoles();
    engState().turning = (engState().ncEngineModeFlags & kModeTurning) != 0;
    engState().viewAngleConstants = {std::sin(kViewAngle), std::cos(kViewAngle),
                                  std::sin(kViewAngle) * std::sin(kViewAngle),
                                  std::cos(kViewAngle) * std::cos(kViewAngle)};
    if (!engState().colorMap) {
        engState().colorMap = slCreateColorMap();
        slColorMap(engState().colorMap);
    }
    cutColorInit(engState().ncEngineModeFlags);
    drawBuildAllCutColorShades();
    statCreateItems(engState().ncEngineModeFlags);
    engRunState() = RunState{};
    engState().definitionLoadSerial = 0;
    kinForgetAxisLineCheck();
    msgInitList();
    ncSetErrorText(L""); // a detail text left by an earlier engine must not reach the first message
    toolInitChannels(0);
    const bool buffers = runAllocWorkBuffers();
    kinSetRotaryTolerance(runOptions().debug.doubles[kRotaryToleranceSetting]);
    return buffers ? kStartupOk : kEngFailed;
}

bool stepsWatched() { return vmJigCheckWatching() || ncAxisFollowWatching(); }

} // namespace

void engConnectMotionSinks()
{
    // the feed optimisation takes each move's removed volume and keeps the run's accounting
    motSinks() = MotionSinks{.cutStep = wrkCutAllWorks,
                             .beginMoveCutVolume = optBeginMoveCutVolume,
                             .endMoveCutVolume = optEndMoveCutVolume,
                             .setupCutTool = toolSetupCurrentCutTool,
                             .recordHole = holeRecordFromMove};
    motSinks().checkBeforeCut = cutCheckTurningBite;
    motSinks().checkToolAgainstJigs = vmCheckToolAgainstJigs;
    motSinks().setCurrentAttachment = toolSetPathAttachment;
    motSinks().turnAttachment = toolTurnPathAttachment;
    motSinks().axisFollowCheck = ncAxisFollowCheck;
    motSinks().stepsWatched = stepsWatched;
    motSinks().segmentDistance = optSegmentDistance;
    motSinks().segmentBoundary = optSegmentBoundary;
    motSinks().revolutionSteps = loadRevolutionSteps;
    motSinks().beginCutStep = loadBeginCutStep;
    motSinks().accountCutStep = loadAccountCutStep;
}


void engResetDefinitionDefaults()
{
    DialectSelection& d = cncSelection();
    d.rapidMoveSlot = kwRapidMove;
    d.storedCallbacks[0] = d.storedCallbacks[1] = nullptr;
    d.motionCallbackKind = 0;
    ncDropStoredMotionCallback();
    cncSelectDefaultController();
    cncInitialise();
}

int guiInitParamFields(tagGUIPackParams params)
{
    engStartup() = StartupSettings{};
    engStartup().modelMemoryMB = params.ints[0];
    engStartup().igesOption = params.ints[1];
    for (int i = 0; i < 4; ++i)
        engStartup().doubles[i] = params.dbls[i];
    for (int i = 0; i < 96; ++i)
        engStartup().flags[i] = params.flags[i];
    for (const auto& [flag, text] : kTextFlags)
        copyFlagged(flag, &engStartup().texts[text], params.texts[text], kGuiTextChars);
    for (const auto& [flag, path] : kPathFlags)
        copyFlagged(flag, &engStartup().paths[path], params.paths[path], kGuiPathChars);
    if (engStartup().flag(kFlagTestLog))
        copyFlagged(kFlagTestLog, &engStartup().paths[12], params.paths[12], kGuiPathChars);
    else
        copyFlagged(kFlagTestLogAlt, &engStartup().paths[13], params.paths[13], kGuiPathChars);
    // headless and batch hosts have no palette display: colour depth is always 24 bits
    engState().editionLetter[0] = L'X';
    for (const Edition& e : kEditions) {
        if (!engStartup().flag(e.selectorFlag))
            continue;
        engState().editionLetter[0] = e.letter;
        std::wcsncpy(engState().editionWord, e.word, 15);
        engState().ncEngineModeFlags = e.modeFlags;
        struct sysinfo info {};
        if (sysinfo(&info) == 0)
            engState().physicalMemoryMB = (static_cast<uint64_t>(info.totalram) * info.mem_unit) >> 20;
        return kStartupOk;
    }
    engState().ncEngineModeFlags = 0;
    return kStartupNoEdition;
}

void guiSetAppDataPath(const wchar_t* path)
{
    engState().engWorkFolder = path ? path : L"";
    if (!engState().engWorkFolder.empty() && engState().engWorkFolder.back() != L'/')
        engState().engWorkFolder += L'/';
}

namespace {

// The machine-model library's statuses are reported as the engine's messages.
void addMachineModelTexts()
{
    static std::vector<trxConstLanguageTag> rows;
    if (!rows.empty())
        return;
    long count = 0;
    const VmlMessageText* texts = vmlMessageTexts(&count);
    for (long i = 0; i < count; ++i)
        rows.push_back({texts[i].code, texts[i].text});
    langAddMessageTexts(rows.data(), static_cast<long>(rows.size()));
}

// The libraries' process-wide settings an engine start fixes: the machine model's drawing
// colours, the box test of revolved subtractions and, with start-up flag 70, the finer arc
// division of revolved solids, turning inserts and tool holders' arcs (every 10 degrees; a
// start without it takes the usual one).
void initLibrarySettings()
{
    vmlInitDll();
    slCheckMinMaxOnOff4Subt(1);
    const unsigned char arcDivision = engStartup().flag(kFlagArcDivisionOne) ? 1 : 0;
    slSetRvlArcDiv(arcDivision);
    txlSetBiteArcDiv(arcDivision);
    txlSetDivideToolHolderArc(arcDivision);
}

} // namespace

int guiInitDll(long flags)
{
    txWatchFailedAllocations(); // a run whose allocations failed must not pass for complete
    addMachineModelTexts();
    langRegisterBuiltinTexts();
    engResetDefinitionDefaults();
    int result = engineGlobalInit();
    engConnectMotionSinks();
    ncSetToolPathSearch(viewHighlightToolPathAt);
    toolSetUsageSource(reportToolUsage);
    viewCompareDrawing() = {compFillResultView, compDrawResult, compDrawDesign};
    wrkSelectStockEngine();
    if (wrkCreateUnit(0) != 0)
        result = kEngFailed;
    if (flags & 1) {
        engState().machineModelManagerMode = 0; // a manager start before leaves no trace
        viewCreateLayerTable();
        viewConnectMotion();
        dxfResetDisplay();
    } else if (flags & 2) {
        engState().machineModelManagerMode = 1;
        viewCreateMachineLayerTable();
        viewCreateSlotTable();
    } else {
        result = kEngFailed;
    }
    initLibrarySettings();
    engState().initialised = true;
    return result;
}

void guiSetRunNo(long runNo) { engState().runNo = static_cast<int32_t>(runNo); }

void guiSetFrameHwnd(HWND frame) { engState().frame = frame; }

void guiTermDll()
{
    if (engState().colorMap) {
        slColorMap(nullptr);
        slDestroyColorMap(engState().colorMap);
        engState().colorMap = nullptr;
    }
    // The monitor's records are kept when a project is saved or another loaded; a session
    // that ends without either (every batch) keeps them here, or they go with the engine.
    smonClose(0);
    setDateToday();
    vmUnloadModel(); // a model left loaded would move and check the next engine's runs
    guiInitPathName(); // the files this engine registered would be the next engine's project
    mdbgFreeStack();
    viewCreateSlotTable();
    cutColourResetFeedTable();
    viewResetLineColours();
    cncReset();
    pickClearInfo(); // the picks name works and stocks of this engine
    graphFreeData(); // before the stocks: the pool's tasks may still write its volumes
    reportClearEntries();
    compResetModelComp();
    reportSetCustomerVariant(false);
    graphResetWindow();
    engFreeStockModels();
    wrkTermUnits();
    const std::wstring log = msgLogFileName();
    msgLogClose();
    if (!log.empty() && platPathExists(log.c_str()))
        platCopyFile(log.c_str(), (engState().engWorkFolder + L"last.log").c_str());
    runlogClose();
    const std::wstring report = runlogReportPath();
    if (!report.empty() && platPathExists(report.c_str()))
        platCopyFile(report.c_str(), (engState().engWorkFolder + L"last.txt").c_str());
    mchTermDefinition();
    toolFreeMagazinesFrom(0);
    toolOffsetMemory() = OffsetMemory{}; // offsets written by programs go with the engine's tools
    ncProcessSettings() = ProcessSettings{}; // start points and work offsets go with its job
    mofin_init();
    mofout_term(); // the run's motion records go with the engine
    prgText().motionRecordFile.set({}); // its folder may go with the session
    prgFreeBuffer();
    wrkFreeStationBlockLists();
    runFreeWorkBuffers();
    cutColorFree();
    statFreeControllerStatus();
    statFreeItems();
    msgTermList();
    lookAheadQueue().reset();
    engStartup().texts = {};
    engStartup().paths = {};
    engState().initialised = false;
    engState().frame = nullptr;
    langFreeTexts();
}

void guiSetLsStackSize(long n)
{
    engState().lookAheadStackSize = (n >= 1 && n <= 10) ? static_cast<int32_t>(n) * kLookAheadStackUnit
                                                     : kLookAheadStackUnit;
    runAllocWorkBuffers();
}

long guiGetMajorVersion() { return kGuiMajorVersion; }

wchar_t guiGetParamFieldU(long number)
{
    for (long n : kReturnedFlags)
        if (n == number)
            return static_cast<wchar_t>(engStartup().flags[n]);
    return 0;
}

long guiGetParamFieldC(long number, wchar_t* buffer)
{
    if (number == 1 && engStartup().flag(kFlagReturnText1) && buffer) {
        std::wcsncpy(buffer, engStartup().texts[1].c_str(), kGuiTextChars - 1);
        buffer[kGuiTextChars - 1] = 0;
    }
    return 0;
}

void guiSetParamFieldsAfterLoadPrj()
{
    // applied once, after the first project load; works take the tolerance when they exist
    if (engStartup().modelMemoryMB > 0) {
        engState().modelMemoryBytes = static_cast<uint64_t>(engStartup().modelMemoryMB) << 20;
        engStartup().modelMemoryMB = 0;
    }
    engStartup().doubles[0] = 0.0;
}
