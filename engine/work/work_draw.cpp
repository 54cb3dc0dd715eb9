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
#include "sl_matrix.h"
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

// The coarse outline of each work's stock, which the machine model draws (and, for a height
// grid, meets in its collision checks).
std::array<tagSLpolygon4*, kWrkWorkTableSize> g_outlines{};

// The work model's change count when each outline was last built.
std::array<uint64_t, kWrkWorkTableSize> g_outlineChanges{};

long outlineComponent(int32_t work) { return static_cast<long>(static_cast<uint32_t>(work) | kVmSpecWork); }

// An engine whose works enter the machine model as their loaded facets (a height grid's box)
// has the model test their collisions against these outlines, which follow the cuts.
bool outlineStandsForStock()
{
    const StockEngineSlots& slots = stkSlots();
    return slots.buildOutline && !slots.machineComponent;
}

// The model turns a work's component by the work's own rotation, while the engine holds the
// stock turned already: the model is handed a copy turned back.
std::array<tagSLpolygon4*, kWrkWorkTableSize> g_turnedBack{};

tagSLpolygon4* turnedBack(int32_t work, const tagSLpolygon4& outline, const tagSLm4x4s& rotation)
{
    tagSLpolygon4*& copy = g_turnedBack[static_cast<size_t>(work)];
    if (!copy && !(copy = slCreatePolygon4()))
        return nullptr;
    if (slResetPolygon4(copy, outline.count) != 0)
        return nullptr;
    const tagSLm4x4s back = slM4x4Inverse(rotation);
    for (int32_t i = 0; i < outline.count; ++i) {
        tagSLpoly4form form = outline.quads[i];
        for (float* c : form.corners) {
            const txpos p = slMultiM4x4(txpos{c[0], c[1], c[2]}, &back);
            c[0] = static_cast<float>(p.x), c[1] = static_cast<float>(p.y), c[2] = static_cast<float>(p.z);
        }
        slSetFormPolygon4(copy, i, &form, form.colour, 0);
    }
    return copy;
}

// The outline as the work's component in the model takes it: none for a work that stands
// there as its auxiliary STL model (it keeps that model).
tagSLpolygon4* forTheModel(int32_t work, tagSLpolygon4* outline)
{
    const WorkItem* item = vmModelNumber() >= 0 ? wrkFindWork(work) : nullptr;
    if (!item || wrkStandsAsAuxStl(*item))
        return nullptr;
    return item->matrix && outlineStandsForStock() ? turnedBack(work, *outline, *item->matrix) : outline;
}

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
    g_outlineChanges[static_cast<size_t>(work)] = wrkChangeCount();
    if (tagSLpolygon4* handed = forTheModel(work, outline))
        vmlSetSpecCompBassPolygon(vmModelNumber(), outlineComponent(work), handed);
}

// On the machine a stock rides with the component its unit stands on: drawn moved as far as
// the axes have carried that component, where the model checks it for collisions.
template <class Draw>
void drawCarried(int32_t work, bool onMachine, Draw draw)
{
    int32_t unit = -1;
    tagSLm4x4s moved{};
    if (!onMachine || !wrkFindWork(work, &unit) || !wrkUnitDisplacement(unit, &moved)) {
        draw();
        return;
    }
    glPushMatrix();
    glMultMatrixd(moved.m);
    draw();
    glPopMatrix();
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

void wrkRefreshStockPolygons()
{
    if (vmModelNumber() < 0 || !outlineStandsForStock())
        return;
    for (int32_t work = 0; work < kWrkWorkTableSize; ++work)
        if (g_outlines[static_cast<size_t>(work)] && g_outlineChanges[static_cast<size_t>(work)] != wrkChangeCount())
            updateEngineOutline(work);
}

void wrkHandStockPolygon(int32_t work)
{
    if (work >= 0 && work < kWrkWorkTableSize && vmModelNumber() >= 0 && outlineStandsForStock())
        updateEngineOutline(work);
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
        g_turnedBack[static_cast<size_t>(w)] = slDestroyPolygon4(g_turnedBack[static_cast<size_t>(w)]);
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

void wrkDrawWorks(postures* view, uint32_t flags, bool onMachine)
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
    for (int32_t work = 0; draw && work < kWrkWorkTableSize; ++work)
        if (view->shownWork < 0 || view->shownWork == work)
            drawCarried(work, onMachine, [&] { draw(work, view, flags); });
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

