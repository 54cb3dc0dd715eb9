// One frame of a view.
#include "view/view_draw.h"
#include "view/view_measure.h"
#include "drawing/frame_outside_lock.h"
#include "view/view_preview.h"

#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/run_options.h"
#include "view/vm_view.h"
#include "sl_view.h"
#include "stockengine/stock_engine.h"
#include "drawing/view_postures.h"
#include "view/view_layers.h"
#include "view/view_slots.h"
#include "work/work_draw.h"
#include "work/work_units.h"

#include <algorithm>
#include "core/engine_status.h"

namespace {

// The box of the work's stock where it stands; false without one.
bool stockBox(int32_t work, txpos* min, txpos* max)
{
    const StockEngineSlots& slots = stkSlots();
    return slots.stockBox && slots.stockBox(work, min, max);
}

constexpr int32_t kAllWorks = -1;

// The one work the view fits and turns about, or all works: the work it shows when the
// project's view-selection switch is on.
int32_t fittedWork(const postures& slot)
{
    return runOptions().files.viewSelection == 0 ? slot.shownWork : kAllWorks;
}

// Widens min..max by the boxes of the works the view fits; false when there is none.
bool widenByWorks(const postures& slot, txpos& min, txpos& max, bool any)
{
    const int32_t only = fittedWork(slot);
    for (int32_t work = 0; work < kWrkWorkTableSize; ++work) {
        txpos lo{}, hi{};
        if ((only != kAllWorks && work != only) || !stockBox(work, &lo, &hi))
            continue;
        min = any ? txpos{std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z)} : lo;
        max = any ? txpos{std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z)} : hi;
        any = true;
    }
    return any;
}

txpos midpoint(const txpos& a, const txpos& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }

// The machine-model manager's views hold the model alone: no work is drawn, fitted or
// turned about there.
bool viewShowsWorks() { return engState().machineModelManagerMode != 1; }

// The works' boxes together, with the machine model's when the view shows it, made
// symmetric about the view's rotation centre (the view turns about its range's middle); a
// unit box when there is neither.
void worksBox(postures& slot, txpos& min, txpos& max)
{
    const bool model = vmViewModelBox(slot, min, max);
    if (!(viewShowsWorks() ? widenByWorks(slot, min, max, model) : model)) {
        min = {0, 0, 0};
        max = {1, 1, 1};
        return;
    }
    viewComputeRotationCentre(slot);
    const txpos& c = slot.rotationCentre;
    const auto half = [](double centre, double lo, double hi) { return std::max(hi - centre, centre - lo); };
    const txpos h{half(c.x, min.x, max.x), half(c.y, min.y, max.y), half(c.z, min.z, max.z)};
    min = {c.x - h.x, c.y - h.y, c.z - h.z};
    max = {c.x + h.x, c.y + h.y, c.z + h.z};
}

// Stock image sets follow the works built since the size was set.
long wrkBuildViewBuffer(postures& slot)
{
    const long needed = wrkViewStockCount();
    if (slot.bufferSets >= needed)
        return 0;
    if (slBuildBassViewBuf(slot.view, needed) != 0)
        return kEngFailed;
    slot.bufferSets = needed;
    return 0;
}

} // namespace

void viewComputeRotationCentre(postures& slot)
{
    txpos min{}, max{};
    if (slot.display[0] & kViewShowMachine) {
        if (vmViewModelBox(slot, min, max))
            slot.rotationCentre = midpoint(min, max);
        return; // without a model the view keeps its centre
    }
    if (!viewShowsWorks()) { // the middle of the model the view holds
        if (vmViewModelBox(slot, min, max))
            slot.rotationCentre = midpoint(min, max);
        return;
    }
    if (!widenByWorks(slot, min, max, false))
        min = max = {0, 0, 0};
    slot.rotationCentre = midpoint(min, max);
}

long viewApplySize(postures& slot, int32_t width, int32_t height)
{
    slSetViewSize(slot.view, width, height);
    slot.width = width;
    slot.height = height;
    slot.bufferSets = 0;
    return wrkBuildViewBuffer(slot);
}

void viewFitExtents(postures& slot)
{
    txpos min, max;
    worksBox(slot, min, max);
    slSetViewRange(slot.view, max.x, max.y, max.z, min.x, min.y, min.z);
    slot.zoom = 1;
    vmFitSlotDepth(slot);
}

void viewSetStdPlane(postures& slot, int32_t plane)
{
    txpos min, max;
    worksBox(slot, min, max);
    slSetViewRange(slot.view, max.x, max.y, max.z, min.x, min.y, min.z);
    slSetViewPlane(slot.view, plane);
    slot.plane = plane;
    slot.zoom = 1;
    vmFitSlotDepth(slot);
}

namespace {

// Draws the layers (or a preview's items) into a cleared frame made current; false when the
// view's context cannot be made current.
bool beginFrame(postures& slot, uint32_t flags)
{
    if (wrkBuildViewBuffer(slot) != 0 || !slBeginDraw(slot.view, 1))
        return false;
    slRender(viewRenderMode(slot));
    const long number = &slot - viewSlotTable().data();
    if (viewIsPreview(number)) {
        viewDrawPreviewItems(number); // a preview shows its own items, not the works
    } else {
        for (const ViewLayer& layer : viewLayerTable())
            if (layer.draw && !layer.hidden(slot))
                layer.draw(slot, flags);
        viewDrawRuler();
    }
    return true;
}

} // namespace

long viewDrawFrame(postures& slot, uint32_t flags)
{
    if (!beginFrame(slot, flags))
        return kEngFailed;
    if (slot.rubberBand)
        viewDrawRubberBand(slot);
    viewEndFrame(slot.view);
    return 0;
}

long& viewRedrawOffCount()
{
    static long count = 0;
    return count;
}

long viewRedraw(long number, uint32_t flags)
{
    CEngineLockGuard lock;
    postures* slot = viewSlotToDraw(number);
    if (!slot)
        return kEngFailed;
    if (viewRedrawOffCount() > 0)
        return 0;
    const long result = viewDrawFrame(*slot, flags);
    if (result == 0 && !slot->dumpFolder.empty())
        viewWriteDump(*slot);
    return result;
}

long viewRedrawReleasingLock(long number, uint32_t flags) { return viewDrawFrameReleasingLock(number, flags, viewRedraw); }
