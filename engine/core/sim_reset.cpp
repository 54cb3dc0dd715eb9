// Simulation and interpreter reset. Each step resets the state this library owns so
// far; the machine model, tools, works and modal groups join as their owners arrive.
#include "sim_reset.h"

#include "modal_state.h"

#include "call_levels.h"
#include "channel_tools.h"
#include "controller_select.h"
#include "cut_tool_setup.h"
#include "engine_lock.h"
#include "engine_state.h"
#include "lookahead_queue.h"
#include "message_list.h"
#include "motion_executor.h"
#include "run_reset.h"
#include "run_state.h"
#include "status_items.h"
#include "tile_cut_volume.h"
#include "tile_cut_warnings.h"

void simReset()
{
    CEngineLockGuard guard;
    RunState& run = runState();
    run.cycleStopRequest = 0;
    run.rewindStopReached = 0;
    run.mainProgramEnded = 0;
    run.initialProgramRunning = false;
    wrkInitRunCutVolume(); // the pool's accounting tasks write the totals reset next
    wrkResetCutWarnings(true);
    motResetRunState(); // before the definition's initial modal block runs
    toolResetStations();
    toolCutState().previousTNumber = 0;
    ncResetInterpreterState();
    run.insideBlock = true;
    statClearItemTexts();
    run.runBlocked = 0;
}

void ncResetInterpreterState()
{
    ncResetHandlerState();
    lookAheadQueue().reset();
    ncResetCallStack();
    RunState& run = runState();
    if (engState().machineDefinitionState != 0 && !initialModalBlock().empty()) {
        // the definition's initial modal block runs silently as its own run kind
        const int32_t savedKind = run.runKind;
        const int16_t savedTrace = run.traceMode;
        run.runKind = kRunInitialModal;
        run.traceMode = 0;
        cncParseBlock(initialModalBlock().c_str());
        run.runKind = savedKind;
        run.traceMode = savedTrace;
    }
    motSyncRecordFrame();
}

void ncResetCallStack()
{
    ncResetCallLevels();
    msgContext().callNesting = 0;
    runState().stepMode = 0;
}
