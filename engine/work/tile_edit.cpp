/*
 * Carries out the keep and restore steps of a work edit on a work's tile stock. One record,
 * g_kept, is shared by the steps: a keep fills it, a restore reads it and forgetting empties it. A
 * restore therefore needs an earlier keep, and a second keep replaces what the first one held,
 * whichever work it was for.
 */
#include "work/tile_edit.h"

#include "core/engine_status.h"
#include "core/message_list.h"
#include "sl_bass.h"
#include "sl_matrix.h"
#include "sl_rvl.h"
#include "txl_stock.h"
#include "work/tile_stock.h"

namespace {

constexpr int32_t kFnTileEdit = 0x186;
constexpr int32_t kKindRestore = 10, kKindKeep = 11, kKindKeepUpright = 12;
// Moving the anchor, reversing and turning the stock are the cutting library's stock
// operations, which this engine does not have: those steps are refused.
constexpr int32_t kKindMove = 0, kKindReverse = 2, kKindRotate = 3;
constexpr long kStepFailed = -9998;
constexpr long kLibraryNoMemory = -6;

struct KeptPlacement {
    bool kept = false;
    SLbassPlacementState placement{};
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
    // The library's -6 keeps its meaning as kEngNoMemory; other non-zero results all become -9998.
    const long r = slCopyRvl(to, from);
    return r == 0 ? 0 : failAt(r == kLibraryNoMemory ? kEngNoMemory : kStepFailed, site);
}

long keep(TXLstock* s, bool upright)
{
    KeptPlacement& k = g_kept;
    if (txlSetStockSettingPos(s, {0, 0, 0}) != 0)
        return failAt(kStepFailed, 4);
    // A missing bass or an unreadable state is no failure: kept is then false and the restore
    // leaves the placement alone.
    k.kept = s->bass && slGetBassPlacementState(s->bass, &k.placement) == 0;
    k.profile = slDestroyRvl(k.profile);
    if (s->profile) {
        if (!(k.profile = slCreateRvl()))
            return failAt(kEngNoMemory, 4);
        if (const long r = copyProfile(k.profile, s->profile, 5))
            return r;
    }
    if (upright && k.kept) {
        // The identity goes into a copy, so the kept placement still has the turned posture for
        // the restore.
        SLbassPlacementState turned = k.placement;
        slM4x4pReset(&turned.posture);
        slM4x4pReset(&turned.postureInv);
        if (slSetBassPlacementState(s->bass, &turned) != 0 || slSetBassMc(s->bass) < 0)
            return failAt(kStepFailed, 8);
    }
    return 0;
}

long restore(TXLstock* s)
{
    const KeptPlacement& k = g_kept;
    if (txlSetStockSettingPos(s, {0, 0, 0}) != 0)
        return failAt(kStepFailed, 6);
    if (k.kept && s->bass && slSetBassPlacementState(s->bass, &k.placement) != 0)
        return failAt(kStepFailed, 6);
    // The profile is copied back, not handed over, so a further restore can use it again.
    return k.profile && s->profile ? copyProfile(s->profile, k.profile, 6) : 0;
}

} // namespace

long wrkTileEditStep(int32_t kind, int32_t work)
{
    TXLstock* s = wrkTileStock(work);
    if (!s)
        return 0;
    switch (kind) {
    case kKindKeep: return keep(s, false);
    case kKindKeepUpright: return keep(s, true);
    case kKindRestore: return restore(s);
    case kKindMove: case kKindReverse: case kKindRotate: return kEngFailed;
    default: return 0;
    }
}

void wrkTileEditForget()
{
    KeptPlacement& k = g_kept;
    k.profile = slDestroyRvl(k.profile);
    // The placement may stay behind, as it is read only while kept is true.
    k.kept = false;
}
