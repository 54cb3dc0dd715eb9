// The work edit's steps on a tile stock: the stock shown at the origin while its placement and
// revolved profile are kept, so that a reset puts both back.
#include "tilestock/tile_edit.h"

#include <climits>
#include <cmath>

#include "core/engine_status.h"
#include "core/message_list.h"
#include "sl_bass.h"
#include "sl_matrix.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "sl_view_bass.h"
#include "txl_stock.h"
#include "tilestock/tile_stock.h"
#include "gui_work.h"
#include "sl_bass_analysis.h"
#include "sl_bass_pool.h"
#include "stockengine/stock_engine.h"
#include "sl_geom_status.h"

namespace {

constexpr int32_t kFnTileEdit = 0x186;
constexpr int32_t kKindRestore = 10, kKindKeep = 11, kKindKeepUpright = 12;
constexpr int32_t kKindMove = 0, kKindReverse = 2, kKindRotate = 3;
constexpr double kNoPoint = 1e-10;

struct KeptPlacement {
    bool kept = false;
    SLbassPlacementState placement{};
    txpos originInBody{0, 0, 0}; // where the moves and turns have the anchor
    tagRvls* profile = nullptr; // owned
};

KeptPlacement g_kept; // what the edit's begin kept, for its reset

long failAt(long code, int32_t site)
{
    msgSetCauseLocation(msgLocation(kFnTileEdit, site));
    return code;
}

long copyProfile(tagRvls* to, const tagRvls* from, int32_t site)
{
    const long r = slCopyRvl(to, from);
    return r == 0 ? 0 : failAt(r == kSlErrNoMemory ? kEngNoMemory : kEngOperationFailed, site);
}

// The posture derived from the stock's rotation, and its placement from that.
long wrkTileApplyPosture(TXLstock* s)
{
    if (!s->bass)
        return 0;
    if (slSetBassPosture(s->bass) < 0)
        return failAt(kEngOperationFailed, 11);
    if (slSetBassMc(s->bass) < 0)
        return failAt(kEngOperationFailed, 12);
    return 0;
}

// An operation's status (failing at site) followed by the posture; a failed posture wins.
long placed(long status, TXLstock* s, int32_t site)
{
    const long operation = status == 0 ? 0 : failAt(kEngOperationFailed, site);
    const long posture = wrkTileApplyPosture(s);
    return posture < 0 ? posture : operation;
}

bool isPoint(const txpos& p)
{
    return std::fabs(p.x) >= kNoPoint || std::fabs(p.y) >= kNoPoint || std::fabs(p.z) >= kNoPoint;
}

long keep(int32_t work, TXLstock* s, bool upright, const txpos* angles)
{
    KeptPlacement& k = g_kept;
    if (txlSetStockSettingPos(s, {0, 0, 0}) != 0)
        return failAt(kEngOperationFailed, 4);
    k.kept = s->bass && slGetBassPlacementState(s->bass, &k.placement) == 0;
    if (k.kept)
        k.originInBody = slGetBassOriginInBody(s->bass);
    k.profile = slDestroyRvl(k.profile);
    if (s->profile) {
        if (!(k.profile = slCreateRvl()))
            return failAt(kEngNoMemory, 4);
        if (const long r = copyProfile(k.profile, s->profile, 5))
            return r;
    }
    if (angles && tileTurnByRotation(work, *angles, true) < 0)
        return failAt(kEngOperationFailed, 9);
    if (upright && k.kept) {
        SLbassPlacementState turned = k.placement;
        slM4x4pReset(&turned.posture);
        slM4x4pReset(&turned.postureInv);
        if (slSetBassPlacementState(s->bass, &turned) != 0 || slSetBassMc(s->bass) < 0)
            return failAt(kEngOperationFailed, 8);
    }
    return 0;
}

long restore(TXLstock* s)
{
    const KeptPlacement& k = g_kept;
    if (txlSetStockSettingPos(s, {0, 0, 0}) != 0)
        return failAt(kEngOperationFailed, 6);
    if (k.kept && s->bass) {
        // the anchor goes back too, so that moves and turns about a centre are undone
        if (slSetAncPointBass(s->bass, slSubtractPoint(slGetBassOriginInBody(s->bass), k.originInBody)) != 0 ||
            slSetBassPlacementState(s->bass, &k.placement) != 0 || txlSetStockSettingPos(s, {0, 0, 0}) != 0)
            return failAt(kEngOperationFailed, 6);
    }
    if (!k.profile)
        return 0;
    // turning the stock upright may have dropped its profile
    if (!s->profile && !(s->profile = slCreateRvl()))
        return failAt(kEngNoMemory, 6);
    return copyProfile(s->profile, k.profile, 6);
}

} // namespace

long wrkStockPlacementOp(int32_t kind, int32_t work, const txpos* angles, const txpos& move)
{
    TXLstock* s = wrkTileStock(work);
    if (!s)
        return 0;
    switch (kind) {
    case kKindKeep: return keep(work, s, false, angles);
    case kKindKeepUpright: return keep(work, s, true, angles);
    case kKindRestore: return restore(s);
    case kKindMove: return placed(txlSetAncPointStock(s, move), s, 1);
    case kKindReverse: return placed(txlXReverseStock(s), s, 3);
    case kKindRotate:
        if (!angles)
            return wrkTileApplyPosture(s);
        return placed(txlRotateStock(s, angles, isPoint(move) ? &move : nullptr), s, 2);
    default: return 0;
    }
}

void tileEditForget()
{
    KeptPlacement& k = g_kept;
    k.profile = slDestroyRvl(k.profile);
    k.kept = false;
}

namespace {

long tileStep(int16_t step, int32_t work, int32_t, const txpos* angles, const txpos& move)
{
    return wrkStockPlacementOp(step, work, angles, move);
}

// A tile stock lies where it stands.
bool tileBox(long id, txpos* lo, txpos* hi)
{
    return id >= 0 && id <= INT32_MAX && tileStockBoxAt(static_cast<int32_t>(id), txpos{0, 0, 0}, lo, hi) == 0;
}

void tileProperties(long id, tagGUIPackParams* params)
{
    txpos lo{}, hi{};
    if (!tileBox(id, &lo, &hi))
        return;
    params->trailDbls[0] = -(lo.x + hi.x) / 2, params->trailDbls[1] = -(lo.y + hi.y) / 2;
    params->trailDbls[2] = -(lo.z + hi.z) / 2;
    params->dbls[0] = hi.x - lo.x, params->dbls[1] = hi.y - lo.y, params->dbls[4] = hi.z - lo.z;
}

bool erasePicked(int32_t work, bool board)
{
    SLbass* stock = wrkTileBassOf(work);
    long column = 0, row = 0, zUnit = 0;
    if (!stock || slGetBassPickUnit(stock, &column, &row, &zUnit) != 1)
        return false;
    slBassThreadPoolWait(); // the erase edits the bars the queued cuts write
    if (board)
        slEraseBassTileBoard(stock, static_cast<int>(column), static_cast<int>(row), static_cast<int>(zUnit));
    else
        slEraseScrapPartBass(stock, column, row);
    return true;
}

bool validScrap(int32_t work)
{
    SLbass* stock = wrkTileBassOf(work);
    if (!stock)
        return false;
    slBassThreadPoolWait();
    // a stock that is one body has nothing loose: erasing "its part" would erase it all
    return slIsValidBassScrap(stock) && slCountBassParts(stock) > 1;
}

// The work's stock and its revolved profile take the colour.
long recolour(int32_t work, long colour)
{
    TXLstock* stock = wrkTileStock(work);
    if (!stock || slChangeColorBass(stock->bass, static_cast<int>(colour)) < 0)
        return failAt(kEngOperationFailed, 13);
    if (stock->profile && slUnitColorRvl(stock->profile, static_cast<int32_t>(colour)) < 0)
        return failAt(kEngOperationFailed, 14);
    return 0;
}

// The copy that lets scrap removal take its erases back: the stock as a work file, read back
// where the edit stands it (its setting position at the origin, already turned).
long keepCopy(int32_t work, const wchar_t* path) { return wrkTileSaveStock(work, path); }
long restoreCopy(int32_t work, const wchar_t* path) { return wrkTileLoadStock(work, path, nullptr, nullptr); }

} // namespace

void tileInstallEditSlots(StockEngineSlots& slots)
{
    StockEditSlots& e = slots.edit;
    e.step = tileStep;
    e.box = tileBox;
    e.properties = tileProperties;
    e.recolour = recolour;
    e.erasePicked = erasePicked;
    e.validScrap = validScrap;
    e.keepCopy = keepCopy;
    e.restoreCopy = restoreCopy;
    e.end = tileEditForget;
}
