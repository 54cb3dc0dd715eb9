// The work edit: moving, turning, turning over and recolouring a work's stock through the
// stock engine's edit slots. A temporary work file, made unique in the work folder, keeps the
// stock before the first step that cannot be undone by the origin offset alone, and a reset
// with restore reloads it.
#include "work/work_edit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/engine_state.h"
#include "core/path_registry.h"
#include "core/message_list.h"
#include "gui_work.h"
#include "mchdef/mch_definition.h"
#include "plat_files.h"
#include "sl_view.h"
#include "sl_view_overlay.h"
#include "drawing/view_postures.h"
#include "stockengine/stock_engine.h"
#include "work/work_build.h"
#include "work/work_cut.h"
#include "work/work_placement.h"
#include "work/work_units.h"
#include "core/engine_status.h"

namespace {

constexpr int32_t kShapeBar = 8706;
constexpr long kColourOffset = 136;
constexpr int32_t kRefusedColour = 6;
constexpr long kMsgEditFailed = -3911;
constexpr int32_t kFnWorkEdit = 329;
constexpr const wchar_t* kTempPrefix = L"_TXTmpWrk_";
constexpr int kTriadSize = 100;
constexpr double kPlacementFloor = 0.001; // smaller offsets are shown as 0
constexpr int kMegabyteShift = 20;

struct EditState {
    bool active = false;
    int16_t mode = kEditMove;
    int32_t editedId = 0;
    int32_t tempSlot = -1; // the work kept in the temporary work file
    std::wstring tempPath;
    int32_t pickMode = 0; // 1 after a pick erased part of the edited work's stock
    SLglaxis* triad = nullptr; // shown at triadAt while the edit runs
    txpos triadAt{0, 0, 0};
};

EditState& edit()
{
    static EditState state;
    return state;
}

const StockEditSlots& slots() { return stkSlots().edit; }

// The edited work's box with its reference point at the origin, as the engine places it.
bool editedBox(long id, txpos* lo, txpos* hi) { return slots().box && slots().box(id, lo, hi); }

// The pick the view's pass left in the edited work's stock erased (board: the chain of bars
// at the picked height, else the part cut free): 1 when something was picked (the view is
// drawn again), else 0.
long erasePicked(postures* view, bool board)
{
    EditState& e = edit();
    // only a pick that hit the edited work in this pass: its stock may still hold an older one
    const auto erase = slots().erasePicked;
    if (!view || !e.active || view->pickWork != e.editedId || !erase || !erase(e.editedId, board)) {
        e.pickMode = 0;
        return 0;
    }
    e.pickMode = 1;
    return 1;
}

// Every work's stock back at its own machine position (the edit set the stock's setting
// position to the origin). The last failure, or 0.
long wrkEditTerm()
{
    long last = 0;
    wrkForEachItem(kWrkKindWork, [&](int32_t, WorkItem* work) {
        txpos machine = work->pos;
        wrkToMachinePos(&machine);
        if (const long r = wrkSetStockPosition(work->id, machine); r < 0)
            last = r;
    });
    return last;
}

void removeTriad()
{
    EditState& e = edit();
    e.triad = slDestroyGLAxis(e.triad);
}

long reportFailure(long result)
{
    if (result < 0)
        msgReport(kMsgEditFailed, result, msgLocation(kFnWorkEdit, 0), 0);
    return result;
}

long wrkSaveTempWorkFile(int32_t id)
{
    EditState& e = edit();
    if (e.tempSlot >= 0)
        return kEngFailed;
    std::wstring path;
    if (!platMakeTempFile(platFolderOf(engState().workDirectory), kTempPrefix, &path))
        return kEngErrOpen;
    const auto keep = slots().keepCopy;
    const long result = keep ? keep(id, path.c_str()) : kEngFailed;
    if (result != 0) {
        platRemoveFile(path.c_str());
        return result;
    }
    e.tempSlot = id;
    e.tempPath = path;
    return 0;
}

void wrkDeleteTempWorkFile()
{
    EditState& e = edit();
    if (e.tempSlot < 0)
        return;
    platRemoveFile(e.tempPath.c_str());
    e.tempPath.clear();
    e.tempSlot = -1;
}

long wrkRestoreTempWorkFile()
{
    EditState& e = edit();
    if (e.tempSlot < 0)
        return 0;
    const auto restore = slots().restoreCopy;
    const long result = restore ? restore(e.tempSlot, e.tempPath.c_str()) : kEngFailed;
    wrkDeleteTempWorkFile();
    return result;
}

long wrkEditApply(const txpos& move, long id, int32_t code, const txpos* angles = nullptr)
{
    EditState& e = edit();
    long result = 0; // the display edition has no stock to edit
    if (const auto step = slots().step)
        result = step(e.mode, static_cast<int32_t>(e.mode == kEditBegin ? id : e.editedId), code, angles, move);
    if (e.mode == kEditBegin)
        e.editedId = static_cast<int32_t>(id);
    return result;
}

// The work's rotation angles when it is turned, else null.
const txpos* workRotation(long id)
{
    const WorkItem* work = id >= 0 && id <= INT32_MAX ? wrkFindWork(static_cast<int32_t>(id)) : nullptr;
    if (!work)
        return nullptr;
    return wrkAnyAngle(work->rot) ? &work->rot : nullptr;
}

long wrkEditSetColor(long id, long colour)
{
    const auto recolourStock = slots().recolour;
    if (!recolourStock || id < 0 || id > INT32_MAX)
        return kEngFailed;
    if (colour == kRefusedColour)
        return kMsgNoItem;
    return recolourStock(static_cast<int32_t>(id), colour);
}

} // namespace

const wchar_t* wrkTempWorkFileName() { return edit().tempPath.c_str(); }

long guiInitWorkEdit(tagGUIPackParams* params)
{
    if (!params)
        return 0;
    EditState& e = edit();
    const long id = params->ints[0];
    e.active = true;
    if (params->flags[0] != 1)
        params->flags[0] = ncLatheMachine() != 0 ? 1 : 0;
    const int32_t modes = engState().ncEngineModeFlags;
    if (slots().shapeCode)
        params->ints[0] = slots().shapeCode() == kShapeBox ? kShapeBox : kShapeBar;
    else
        params->ints[0] = (modes & kModeTurning) ? kShapeBar : kShapeBox;
    e.mode = kEditBegin;
    return reportFailure(wrkEditApply({0, 0, 0}, id, 0, workRotation(id)));
}

long guiWorkEdit(int16_t type, long id, long value, const txpos* move, const txpos* angles)
{
    EditState& e = edit();
    if (type == kEditRecolour) {
        if (value + kColourOffset < 0)
            return 0;
        if (e.tempSlot < 0)
            guiSaveTmpWrkWorkEdit(id);
        return reportFailure(wrkEditSetColor(id, value + kColourOffset));
    }
    e.mode = type;
    long saved = 0;
    // a turn cannot be undone by the origin offset alone: the stock is kept first
    if ((type == kEditTurn || type == kEditTurnOver) && slots().keepCopy && e.tempSlot < 0)
        saved = guiSaveTmpWrkWorkEdit(id);
    const long result = wrkEditApply(move ? *move : txpos{0, 0, 0}, id, static_cast<int32_t>(value), angles);
    if (result < 0)
        return reportFailure(result);
    return saved < 0 ? saved : 0;
}

long guiResetWorkEdit(long, long restore)
{
    long result = 0;
    if (restore == 1 && edit().tempSlot >= 0) {
        result = wrkRestoreTempWorkFile();
        if (result < 0)
            msgReport(kEngOperationFailed, result, msgLocation(kFnWorkEdit, 1), 0);
    }
    edit().mode = kEditReset;
    const long applied = wrkEditApply({0, 0, 0}, 0, 0);
    if (applied < 0) {
        msgReport(kEngOperationFailed, applied, msgLocation(kFnWorkEdit, 2), 0);
        return applied;
    }
    return result;
}

long guiTermWorkEdit()
{
    wrkDeleteTempWorkFile();
    const long placed = wrkEditTerm();
    if (placed < 0)
        msgReport(kEngOperationFailed, placed, msgLocation(kFnWorkEdit, 6), 0);
    removeTriad();
    if (slots().end)
        slots().end();
    edit().active = false;
    return placed < 0 ? placed : 0;
}

long guiPropertyWorkEdit(tagGUIPackParams* params)
{
    if (!params)
        return kEngFailed;
    const long id = params->ints[0];
    long result = 0;
    if (id >= 0 && id <= INT32_MAX)
        result = wrkSetStockPosition(static_cast<int32_t>(id), {0, 0, 0});
    if (result < 0)
        msgReport(kEngOperationFailed, result, msgLocation(kFnWorkEdit, 4), 0);
    if (slots().properties)
        slots().properties(id, params);
    for (int i = 0; i < 3; ++i)
        if (std::fabs(params->trailDbls[i]) < kPlacementFloor)
            params->trailDbls[i] = 0;
    return result;
}

long guiCalcCenterPosWorkEdit(tagGUIPackParams* params)
{
    txpos lo{}, hi{};
    if (!params || !editedBox(params->ints[0], &lo, &hi))
        return kEngFailed;
    params->trailDbls[0] = (lo.x + hi.x) / 2;
    params->trailDbls[1] = (lo.y + hi.y) / 2;
    params->trailDbls[2] = params->flags[0] == 1 ? hi.z : lo.z;
    return 0;
}

void guiShowAxisWorkEdit(const txpos* position)
{
    EditState& e = edit();
    removeTriad();
    if (!position || !(e.triad = slCreateGLAxis()))
        return;
    slSetSizeGLAxis(e.triad, kTriadSize);
    slSetColorGLAxis(e.triad, 255, 0, 0, 255, 0, 0, 255, 0, 0);
    e.triadAt = *position;
}

long guiSaveWorkEdit(long id, const wchar_t* path)
{
    if (id < 0 || id > INT32_MAX || !path)
        return kEngFailed;
    const auto work = static_cast<int32_t>(id);
    const long saved = wrkSaveWorkFile(work, -1, path, 0);
    if (saved < 0) {
        msgReport(kMsgSaveWorkFailed, saved, msgLocation(kFnWorkEdit, 5), 0, path);
        return saved;
    }
    // the work is built again from the kept file, not from its shape
    pathSetName(kPathWorkFile, work, path, kPathSetPath | kPathSetFolder);
    wrkSetWorkFlags(work, 0, 1);
    return wrkBuildWorks(work, 1);
}

void wrkDrawEditTriad(postures* view)
{
    EditState& e = edit();
    if (!e.active || !e.triad || !view || !view->view)
        return;
    slSetPosWorldGLAxis(e.triad, view->view, e.triadAt);
    if (slInit2DGL() != 0)
        return;
    slShowGLAxis(e.triad, view->view);
    slTerm2DGL();
}

long guiSaveTmpWrkWorkEdit(long id)
{
    if (id < 0 || id > INT32_MAX)
        return kEngFailed;
    const long result = wrkSaveTempWorkFile(static_cast<int32_t>(id));
    if (result < 0)
        msgReport(kEngOperationFailed, result, msgLocation(kFnWorkEdit, 3), 0);
    return result;
}

void guiDeleteTmpWrkWorkEdit() { wrkDeleteTempWorkFile(); }

bool guiIsValidWorkEditScrap(long id)
{
    const auto valid = slots().validScrap;
    return valid && id >= 0 && id <= INT32_MAX && valid(static_cast<int32_t>(id));
}

long wrkEditPickEraseScrap(postures* view) { return erasePicked(view, false); }

long wrkEditPickEraseBoard(postures* view) { return erasePicked(view, true); }

int32_t wrkEditPickMode() { return edit().pickMode; }

int32_t wrkEditedWork() { return edit().active ? edit().editedId : kNoIndex; }

bool wrkEditedWorkBox(txpos* lo, txpos* hi) { return edit().active && editedBox(edit().editedId, lo, hi); }
