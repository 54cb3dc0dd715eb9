// Drawing and picking the works in a 3D view.
#include "work/work_draw.h"
#include "work/work_edit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <GL/gl.h>

#include "gui_view.h"
#include "motion/vm_link.h"
#include "sl_bass.h"
#include "sl_bass_analysis.h"
#include "sl_bass_pick.h"
#include "sl_bass_pool.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "txl_stock.h"
#include "sl_surface_solid.h"
#include "sl_view.h"
#include "sl_view_bass.h"
#include "vml_machine.h"
#include "drawing/view_postures.h"
#include "stockengine/stock_engine.h"
#include "work/work_attach.h"
#include "work/work_units.h"
#include "core/engine_status.h"

namespace {

constexpr uint32_t kPickBits = 0x3FF0000;

// The coarse outline of each work's tile stock that the machine model draws for it.
std::array<tagSLpolygon4*, kWrkWorkTableSize> g_outlines{};

long outlineComponent(int32_t work) { return static_cast<long>(static_cast<uint32_t>(work) | kVmSpecWork); }

// The outline of a stock the engine keeps in its own form (a height grid).
void updateEngineOutline(int32_t work)
{
    const StockOutlineSlot build = stkSlots().buildOutline;
    if (!build)
        return;
    tagSLpolygon4*& outline = g_outlines[static_cast<size_t>(work)];
    const bool fresh = !outline;
    if (fresh && !(outline = slCreatePolygon4()))
        return;
    if (build(work, outline) != 0) {
        // no stock for the work (any more): the machine model keeps no outline of it
        if (fresh)
            outline = slDestroyPolygon4(outline);
        else
            wrkFreeStockPolygons(work);
        return;
    }
    if (vmModelNumber() >= 0)
        vmlSetSpecCompBassPolygon(vmModelNumber(), outlineComponent(work), outline);
}

// An engine that keeps no stock of its own shows each work as its shape's facets, named
// for picking by its unit (1 up) and its identifier.
void drawWorkFacets(int32_t id, bool picking)
{
    int32_t unit = 0;
    const WorkItem* work = wrkFindItem(kWrkKindWork, id, &unit);
    if (!work || !work->shape.facets)
        return;
    if (picking) {
        glLoadName(static_cast<GLuint>(unit + 1));
        glPushName(static_cast<GLuint>(unit + 1));
        glLoadName(static_cast<GLuint>(id));
    }
    wrkDrawItemFacets(*work, work->shape.facets, false);
    if (picking)
        glPopName();
}

} // namespace

long wrkUpdateStockPolygons(postures* view)
{
    if (!view)
        return 0;
    // an engine that keeps image sets of its stocks outlines the works that have one
    const auto holds = stkSlots().holdsStock;
    for (int32_t work = 0; work < kWrkWorkTableSize; ++work)
        if (!holds || holds(work))
            updateEngineOutline(work);
    return 0;
}

void wrkFreeStockPolygons(int32_t work)
{
    for (int32_t w = work < 0 ? 0 : work; w < (work < 0 ? kWrkWorkTableSize : work + 1) && w < kWrkWorkTableSize;
         ++w) {
        tagSLpolygon4*& outline = g_outlines[static_cast<size_t>(w)];
        if (!outline)
            continue;
        if (vmModelNumber() >= 0)
            vmlSetSpecCompBassPolygon(vmModelNumber(), outlineComponent(w), nullptr);
        outline = slDestroyPolygon4(outline);
    }
}

const tagSLpolygon4* wrkStockPolygon(int32_t work)
{
    return work >= 0 && work < kWrkWorkTableSize ? g_outlines[static_cast<size_t>(work)] : nullptr;
}

const tagSLpolygon4* wrkEnsureStockPolygon(int32_t work)
{
    if (work < 0 || work >= kWrkWorkTableSize)
        return nullptr;
    tagSLpolygon4*& outline = g_outlines[static_cast<size_t>(work)];
    if (outline)
        return outline;
    const StockOutlineSlot build = stkSlots().buildOutline;
    if (!build || !(outline = slCreatePolygon4()))
        return nullptr;
    if (build(work, outline) != 0)
        outline = slDestroyPolygon4(outline);
    return outline;
}

void wrkDrawWorks(postures* view, uint32_t flags)
{
    if (!view)
        return;
    const StockEngineSlots& slots = stkSlots();
    const bool picking = (flags & kPickBits) != 0;
    // while the view is being turned, panned or zoomed the engine's fast drawing serves
    const StockDrawSlot draw = !picking && view->dragging && slots.drawOutline ? slots.drawOutline : slots.draw;
    // the machine model shows each stock by its outline, rebuilt with every drawing
    if (draw && !picking)
        wrkUpdateStockPolygons(view);
    for (int32_t work = 0; work < kWrkWorkTableSize; ++work)
        if (view->shownWork < 0 || view->shownWork == work) {
            if (draw)
                draw(work, view, flags);
            else
                drawWorkFacets(work, picking);
        }
    if (picking)
        return;
    wrkDrawJigsAndChucks();
    wrkDrawEditTriad(view);
}

long wrkViewStockCount()
{
    long count = 1;
    const auto holds = stkSlots().holdsStock;
    for (int32_t work = 0; holds && work < kWrkWorkTableSize; ++work)
        if (holds(work))
            count = work + 1;
    return count;
}

long wrkPickNearestStock(postures* view)
{
    if (const auto pick = stkSlots().pickNearestStock)
        return pick(view);
    if (!view)
        return kEngFailed;
    view->pickWork = kNoIndex;
    return kNoIndex;
}

long wrkPickProfileForm(int32_t work, postures* view, uint32_t flags, long x, long y, txpos* point, txpos* normal)
{
    const auto pick = stkSlots().pickProfileForm;
    return pick ? pick(work, view, flags, x, y, point, normal) : kEngFailed;
}

