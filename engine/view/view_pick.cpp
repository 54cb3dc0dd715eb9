// Picking in a view: the stock pick pass of every work at the window point, the DXF
// overlay's entity there, the shown hole there, and what the pick does with the stock it hit.
#include <GL/gl.h>

#include "analysis/hole_view.h"
#include "core/engine_lock.h"
#include "core/message_list.h"
#include "cycles/lathe_cycles.h"
#include "dxf/dxf_pick.h"
#include "gui_view.h"
#include "view/vm_view.h"
#include "sl_view.h"
#include "stockengine/stock_engine.h"
#include "drawing/frame_outside_lock.h"
#include "view/pick_list.h"
#include "view/view_measure.h"
#include "drawing/view_postures.h"
#include "view/view_preview.h"
#include "work/assembly.h"
#include "work/work_draw.h"
#include "work/work_edit.h"
#include "work/work_units.h"
#include "core/engine_status.h"

namespace {

constexpr long kPickBits = 0x3FF0000;
constexpr long kPickHoverOnly = 0x100; // highlights under the cursor, picks nothing

// 1 when the view's pick point lies on the stock another engine holds for the work.
long pickEngineStock(int32_t work, postures* view, txpos* world)
{
    const StockEngineSlots& slots = stkSlots();
    return slots.pickStock ? slots.pickStock(work, view, world) : 0;
}

// The pick of the turned stock under the window point: above 0 when it hit the stock.
long pickTurnedStock(int32_t work, postures* view, uint32_t flags, long x, long y, txpos* point, txpos* normal)
{
    const StockEngineSlots& slots = stkSlots();
    return slots.pickTurnedStock ? slots.pickTurnedStock(work, view, flags, x, y, point, normal) : 0;
}

// The pick's action on the stock it hit (work, or -1 for none; hit: anything was hit, the
// machine included): the pick's result.
long actOnStock(long flags, postures* slot, int32_t work, long hit)
{
    switch (flags & kViewPickStockAction) {
    case kViewPickFeature:
        if (const auto addFeature = stkSlots().addFeaturePick; addFeature && work >= 0)
            addFeature(work);
        break;
    case kViewPickEraseScrap:
        return wrkEditPickEraseScrap(slot);
    case kViewPickEraseBoard:
        return wrkEditPickEraseBoard(slot);
    default:
        break;
    }
    return hit ? 1 : 0;
}

// The world direction towards the viewer in a pass with the view's matrices set.
txpos towardViewer()
{
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    return {m[2], m[6], m[10]};
}

} // namespace

long guiPickTxView(long number, long flags, long x, long y)
{
    CEngineLockGuard lock;
    postures* slot = viewSlotToDraw(number);
    if (!slot)
        return kEngFailed;
    if (!(flags & kPickBits)) {
        msgReport(kViewErrNoPickTool, 0, 0, kMsgNoBlockPosition);
        return kViewErrNoPickTool;
    }
    if (x < 0 || y < 0 || x >= slot->width || y >= slot->height)
        return kEngFailed;
    if (viewPreviewKind(number) == kPreviewAssembly)
        return assemPickCallback(slot, static_cast<int>(x), static_cast<int>(y));
    slot->pickWork = -1;
    slot->view->pickX = static_cast<int32_t>(x);
    slot->view->pickY = static_cast<int32_t>(slot->height - 1 - y);
    if (viewPreviewKind(number) == kPreviewShapes) {
        // a shape preview holds no works: its own facets are what a click can hit
        if (!slBeginDraw(slot->view, 0))
            return kEngFailed;
        const long hit = viewPickPreviewFacets(number, *slot->view);
        slEndDraw(slot->view, 0);
        return hit;
    }
    // the pick pass projects through the view's matrices: they are set up only while the
    // view's context is current, as for a drawing
    if (!slBeginDraw(slot->view, 0))
        return kEngFailed;
    long hit = 0;
    int32_t stockWork = -1;
    const bool listed = !(flags & kPickHoverOnly);
    // a hover lists nothing, the picked form of a profile included: the tile stock's profile
    // is then picked as a plain point, the turning stock's not at all (its form pass draws
    // no stock)
    const uint32_t stockFlags = static_cast<uint32_t>(listed ? flags : flags & ~kViewPickForms);
    const bool turningPass = listed || !(flags & kViewPickForms);
    bool tileStock = false, profileForm = false, formListed = false;
    viewLastPick() = ViewPickPoint{}; // a click that hits nothing leaves the measuring tools no point
    // the lathe cycle's contour is drawn over the stock: a click on it picks its element (its
    // selection pass sets the pick point its own way, which the passes below must not take)
    const int32_t pickX = slot->view->pickX, pickY = slot->view->pickY;
    const bool onContour = listed && lcPickContourElement(slot->view, static_cast<int>(x), static_cast<int>(y)) == 1;
    slot->view->pickX = pickX, slot->view->pickY = pickY;
    if (onContour) {
        slEndDraw(slot->view, 0);
        return 1;
    }
    if (!slot->revolved && (stockWork = static_cast<int32_t>(wrkPickNearestStock(slot))) >= 0) {
        viewRecordPick(stockWork); // for the measuring tools
        hit = 1;
        tileStock = true;
    }
    for (int32_t work = 0; work < kWrkWorkTableSize && !hit; ++work)
        if (txpos world{}, normal{}; slot->revolved && wrkTileStock(work)) {
            // the revolved display shows the tile stock's profile, not its tiles
            if (const long found = wrkPickProfileForm(work, slot, stockFlags, x, y, &world, &normal);
                found > 0) {
                viewLastPick() = ViewPickPoint{true, work, world, normal};
                hit = 1;
                stockWork = work;
                profileForm = found == 1; // else the form is listed already
                formListed = found == 2;
            }
        } else if (txpos world{}; pickEngineStock(work, slot, &world) == 1) {
            viewRecordGridPick(work, world, towardViewer());
            hit = 1;
            stockWork = slot->pickWork;
        } else if (const long turned = turningPass ? pickTurnedStock(work, slot, stockFlags, x, y, &world, &normal) : 0;
                   turned > 0) {
            viewLastPick() = ViewPickPoint{true, work, world, normal};
            hit = 1;
            stockWork = slot->pickWork;
            formListed = turned == 2;
        }
    if (stockWork >= 0 && listed && !formListed)
        (tileStock ? pickAddTileStockPoint : profileForm ? pickAddProfileForm : pickAddStockPoint)(
            stockWork, viewLastPick().point, viewLastPick().normal);
    if (!hit)
        hit = vmPickViewPoint(*slot);
    dxfRecordPick(*slot, slot->view->pickX, slot->view->pickY, hit ? &viewLastPick().point : nullptr);
    if (holeRecordPick(slot->view->pickX, slot->view->pickY)) {
        hit = 1;
        if (listed)
            pickAddCurrentHole();
    }
    slEndDraw(slot->view, 0);
    return actOnStock(flags, slot, stockWork, hit);
}

long guiGetPickTxView(long number, long* work, long tile[2], double* z)
{
    CEngineLockGuard lock;
    const postures* slot = viewSlot(number);
    if (!slot || slot->pickWork < 0)
        return kEngFailed;
    if (work)
        *work = slot->pickWork;
    if (tile) {
        tile[0] = slot->pickTile[0];
        tile[1] = slot->pickTile[1];
    }
    if (z)
        *z = slot->pickZ;
    return 0;
}
