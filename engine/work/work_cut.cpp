// Cutting one move into every work through the active engine's cut slot, saving one work's
// stock to a work file (the save slot writes it through one temporary file beside the
// target that replaces it only on success), and the queries over all works.
#include "work/work_cut.h"

#include <string>
#include <utility>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/path_registry.h"
#include "core/run_options.h"
#include "motion/motion_state.h"
#include "plat_text.h"
#include "stockengine/stock_engine.h"
#include "tools/current_tool.h"
#include "tools/cut_warnings.h"
#include "work/work_draw.h"
#include "work/work_placement.h"
#include "work/work_units.h"
#include "core/engine_status.h"

namespace {

constexpr double kDefaultTolerance = 0.2;
constexpr double kDefaultStep = 0.1;
constexpr long kWorkCutFunction = 0x1D0;

constexpr long kMsgMoveNoSequence = -1204;
constexpr long kMsgNoSpindle = -1201;

void reportCondition(long code)
{
    msgReport(code, 0, msgLocation(kWorkCutFunction, 1), 0, toolDetailText().c_str());
}

// The cutting-condition check of a cutting move: sequence number, feed and spindle speed.
void checkCuttingConditions()
{
    if (msgContext().sequenceNumber <= 0)
        reportCondition(kMsgMoveNoSequence);
    if (ncModal().feedModal <= 0)
        reportCondition(kMsgNoFeed);
    if (ncModal().spindleSpeedModal <= 0)
        reportCondition(kMsgNoSpindle);
}

void cutWork(WorkItem* work, StockCutSlot cut, StockCutMove move)
{
    if (work->doNotCut)
        return;
    // a work that takes no collision check is cut without one
    move.checkCollisions = (runOptions().simSwitches & kSimStockCollisionCheck) && !work->noCollisionCheck;
    const int32_t changed = cut(work->id, move);
    if (changed)
        wrkMarkModified(work);
}

// True when the path can take a work file; a path that did not exist is not left behind.
bool canWrite(const wchar_t* path)
{
    const std::string file = platToUtf8(path);
    if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        return false;
    std::fclose(f);
    std::remove(file.c_str());
    return true;
}

} // namespace

long wrkCutAllWorks(int16_t motionType, const txpos& start, const txpos& end)
{
    // asked once per move, on its last step: a move cut in many steps is one move to the user
    const bool lastStep = (motStepState().flagWord & kStepFlagLast) != 0;
    if (motionType == kMotionTypeCutting && lastStep && engStartup().flag(kFlagCuttingConditions))
        checkCuttingConditions();
    const StockCutSlot cut = stkSlots().cut;
    if (!cut)
        return 0;
    // every work is cut with the tool of the path's station, and its warnings name that tool;
    // looked up once, when there is a work to cut (the steps of a run without one are many)
    StockCutMove move{start, end, motionType, false, nullptr};
    bool toolTaken = false;
    wrkForEachItem(kWrkKindWork, [&](int32_t, WorkItem* work) {
        if (!std::exchange(toolTaken, true))
            move.tool = toolCurrentTool();
        cutWork(work, cut, move);
    });
    if (!lastStep)
        return 0;
    // warnings raised on the way are reported once the move's last step is cut
    wrkForEachItem(kWrkKindWork,
                   [&](int32_t, WorkItem* work) { wrkReportCutWarnings(work->id, work->name, move.tool); });
    // the machine model meets the stock as this move left it, from this move's end on
    wrkRefreshStockPolygons();
    return 0;
}

namespace {

// Turns the stock by the work's rotation (back: upright) when the engine turns its stock.
void turnStock(int32_t id, const txpos& rotation, bool back)
{
    if (const auto turn = stkSlots().turnStockByRotation)
        turn(id, rotation, back);
}

} // namespace

long wrkSaveWorkFile(int32_t id, int16_t registerFlag, const wchar_t* path, int16_t toOrigin)
{
    if (!path || !*path || !canWrite(path)) {
        ncSetErrorText(path ? path : L"");
        msgSetCauseLocation(msgLocation(kWorkCutFunction, 2));
        return kEngErrCreate;
    }
    WorkItem* work = wrkStockEntry(id) ? wrkFindWork(id) : nullptr;
    const StockSaveSlot save = stkSlots().save;
    if (!work || !save)
        return kEngFailed;
    // saved at the origin and upright, so that loading places and turns it anew; then back
    // where and how it works
    if (toOrigin) {
        wrkSetStockPosition(id, txpos{0, 0, 0});
        turnStock(id, work->rot, true);
    }
    const long result = save(id, path);
    if (toOrigin) {
        // back where the run left it: the stock takes its moves on the work, so a tilted
        // plane the program left standing does not move it
        txpos machine = work->pos;
        wrkToUnframedMachinePos(&machine);
        wrkSetStockPosition(id, machine);
        turnStock(id, work->rot, false);
    }
    if (result == 0 && registerFlag && engStartup().flag(kFlagBatchMode))
        pathSetName(kPathWorkFile, id, path, kPathSetPath | kPathSetFolder);
    return result;
}

double wrkGetMinTolerance()
{
    double tolerance = -1.0;
    wrkForEachItem(kWrkKindWork, [&](int32_t, WorkItem* work) {
        if (tolerance < 0 || work->shape.prec < tolerance)
            tolerance = work->shape.prec;
    });
    return tolerance > 0 ? tolerance : kDefaultTolerance;
}

double wrkGetTileStockStep() { return kDefaultStep; }

long wrkSyncWorkResolution()
{
    if (!(engState().ncEngineModeFlags & kModeMaskTileStock))
        return 0; // the grid engines keep no resolution of their own here
    wrkForEachItem(kWrkKindWork, [](int32_t, WorkItem* work) {
        // a work without a stock keeps the fineness it asked for
        const TXLstock* const* stock = wrkStockEntry(work->id);
        if (stock && *stock)
            work->shape.fineness = wrkGetStockFineness(*stock, work->shape.fineness);
    });
    return 0;
}
