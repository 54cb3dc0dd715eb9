// Simulation and interpreter reset. Each step resets the state this library owns so
// far; the machine model, tools, works and modal groups join as their owners arrive.
#include "session/sim_reset.h"
#include "view/col_detail_tool.h"

#include "core/modal_state.h"

#include "analysis/cut_graph.h"
#include "analysis/cutting_conditions.h"
#include "analysis/feed_optimizer.h"
#include "core/controller_select.h"
#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/lookahead_queue.h"
#include "core/message_list.h"
#include "core/program_extents.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "core/status_items.h"
#include "core/work_offset_state.h"
#include "cycles/hole_cycles.h"
#include "handlers/handler_reset.h"
#include "handlers/machine_functions.h"
#include "handlers/report_state.h"
#include "handlers/feed_dwell.h"
#include "tilestock/turn_centre_cut.h"
#include "macro/arc_resolution.h"
#include "macro/call_levels.h"
#include "macro/macro_debugger.h"
#include "motion/motion_buffer.h"
#include "motion/motion_executor.h"
#include "motion/motion_state.h"
#include "motion/run_reset.h"
#include "motion/vm_link.h"
#include "motion/col_detail.h"
#include "stockengine/stock_engine.h"
#include "tools/channel_tools.h"
#include "tools/cut_tool_setup.h"
#include "tilestock/tile_cut_volume.h"
#include "tools/cut_warnings.h"
#include "work/tool_resolution_check.h"
#include "work/work_attach.h"

namespace {

const bool g_callStackResetInstalled = (prgSetCallStackReset(ncResetCallStack), true);
const bool g_optimiserFlushInstalled = (ncSetOptimiserQueueFlush(optFlushBlockQueue), true);

// The kind of the stored callback the last interpreter reset installed in the motion handler.
int32_t g_installedMotionCallback = 0;

// The motion handler a dialect's stored callback stands behind: each record goes to it.
long storedMotionCallback(int code, const double* values, int16_t motionType, int pathClass)
{
    StoredMotionRecord record{code, values, motionType, pathClass};
    cncCallStoredCallback(g_installedMotionCallback, &record);
    return 0;
}

// What a dialect made pending for the motion handler takes effect as a run starts.
void installPendingMotionCallback()
{
    g_installedMotionCallback = cncSelection().motionCallbackKind;
    if (g_installedMotionCallback != 0)
        mofMotionHook() = storedMotionCallback;
    else
        ncDropStoredMotionCallback();
}

} // namespace

void ncDropStoredMotionCallback()
{
    if (mofMotionHook() == storedMotionCallback)
        mofMotionHook() = nullptr;
}

void simReset()
{
    CEngineLockGuard guard;
    RunState& run = engRunState();
    run.ncCycleStopRequest = 0;
    run.rewindStopReached = 0;
    run.mainProgramEnded = 0;
    run.mainProgramEndBlock = 0;
    run.initialProgramRunning = false;
    tileInitRunCutVolume(); // the pool's accounting tasks write the totals reset next
    graphFreeData();        // the cutting graph is the run's, like its cut volume
    reportCloseOpenEntry(); // the report keeps what the run spent before its totals go
    toolResetCutWarnings(true);
    anlResetCuttingConditionState();
    viewRestoreColDetailTool(); // a collision's tool shown must not start the run
    motClearColDetails();       // the collision details belong to the run's messages
    if (const auto startRun = stkSlots().startRun)
        startRun(); // the stock engine's checks (the leaning-holder check) start over
    motResetRunState(); // before the definition's initial modal block runs
    simDetachTurnComponents();
    wrkRefreshWorkComponents(); // the machine model cuts and draws the stocks built since
    toolCheckMagazinesAtReset();
    wrkFreeUsedToolLists();
    cutResetTurnMillCounts();
    wrkUpdateCutTolerance();
    ncSetArcSegmentCounts();
    toolResetStations();
    toolCutState().previousTNumber = 0;
    ncResetInterpreterState();
    run.insideBlock = true;
    statClearItemTexts();
    run.runBlocked = 0;
    motRunExtents().startAt(motPathMotion().lastPosition);
    mdbgResetView(true); // the debugger's rows and watches show the reset state
}

void simDetachTurnComponents()
{
    const long model = vmModelNumber();
    if (model < 0)
        return;
    // The model's stroke check is left as the user set it: the program's own switch
    // (VMACT_LIMITCHK) is off until a program says otherwise, and taking it at every reset
    // would switch off the over-travel report of every jog and run.
    ncDetachProgramSubSets();
}

void ncResetInterpreterState()
{
    engineRunReset();
    cycResetHoleCycleState();
    lookAheadQueue().reset();
    ncResetCallStack();
    installPendingMotionCallback();
    msgContext().sequenceNumber = 0; // until the run's first N word
    RunState& run = engRunState();
    if (engState().definitionLoadSerial != 0 && !initialModalBlock().empty()) {
        // the definition's initial modal block runs silently as its own run kind
        const int32_t savedKind = run.runKind;
        const int16_t savedTrace = run.ncTraceLevel;
        run.runKind = kRunInitialModal;
        run.ncTraceLevel = 0;
        cncParseBlock(initialModalBlock().c_str());
        run.runKind = savedKind;
        run.ncTraceLevel = savedTrace;
        ncWorkOffsets().initialWorkOffsetNumber = ncWorkOffsets().currentWorkOffsetNumber;
    }
    motSyncRecordFrame();
}

void ncResetCallStack()
{
    ncResetCallLevels();
    msgContext().callNesting = 0;
    engRunState().stepMode = 0;
}
