// The display switches the window sets on a view: shading, render type, revolved and fine
// display, the tool-path bits, and the plane a view starts with.
#include "gui_view.h"

#include "core/engine_lock.h"
#include "view/tool_path_filter.h"
#include "view/view_draw.h"
#include "drawing/frame_outside_lock.h"
#include "drawing/view_postures.h"
#include "sl_view.h"
#include "view/user_views.h"
#include "view/view_slots.h"
#include "core/engine_status.h"

namespace {

constexpr long kRenderShaded = 1, kRenderWire = 2, kRenderFlat = 0x2000;
constexpr uint32_t kToolPathDisplayBits = kViewHideToolPath | kFilterDrawsPath;
constexpr long kStartPlane = 3;
constexpr long kShownWorkLast = 3; // a view shows one of the first four works, or all

// Applies the change to the view and draws it again; -1 for a missing view.
template <class Change>
long changeView(long number, Change change)
{
    // Held over the lookup, the change and the redraw, so the slot stays the same one throughout.
    CEngineLockGuard lock;
    postures* slot = viewSlot(number);
    if (!slot)
        return kEngFailed;
    change(*slot);
    // The redraw's result is dropped: 0 means the change was made, not that a frame was drawn.
    viewRedraw(number, 0);
    return 0;
}

} // namespace

long viewRenderMode(const postures& view)
{
    // The solid type outranks the shading switch, which only decides when the type is neither wire
    // nor flat.
    switch (view.solidType) {
    case kViewSolidWire: return kRenderWire;
    case kViewSolidFlat: return kRenderFlat;
    default: return view.shaded ? kRenderShaded : kRenderWire;
    }
}

bool viewDrawsWire(const postures& view) { return viewRenderMode(view) == kRenderWire; }

long guiSetShadeTxView(long number, long on)
{
    if (number != -1)
        return changeView(number, [on](postures& v) { v.shaded = on != 0; });
    // Number -1 means every view. Missing ones are passed over and the result is 0 regardless.
    for (long n = 0; n <= kViewLastNumber; ++n)
        changeView(n, [on](postures& v) { v.shaded = on != 0; });
    return 0;
}

long guiGetShadeTxView(long number)
{
    CEngineLockGuard lock;
    const postures* slot = viewSlot(number);
    return slot ? (slot->shaded ? 1 : 0) : -1;
}

long guiSetShowWorkID(long number, long index)
{
    // An index outside 0 to 3 selects all works, stored as -1: 4 becomes -1.
    const int32_t shown = index >= 0 && index <= kShownWorkLast ? static_cast<int32_t>(index) : -1;
    return changeView(number, [shown](postures& v) { v.shownWork = shown; });
}

long guiGetShowWorkID(long number)
{
    CEngineLockGuard lock;
    const postures* slot = viewSlot(number);
    return slot ? slot->shownWork : kEngFailed;
}

long guiSetShowRvlMode(long number, long on)
{
    return changeView(number, [on](postures& v) { v.revolved = on != 0; });
}

long guiSetShowFine(long number, long on)
{
    return changeView(number, [on](postures& v) { v.fine = on != 0; });
}

long guiSetShowToolPath(long number, long flags)
{
    const uint32_t bits = static_cast<uint32_t>(flags) & kToolPathDisplayBits;
    return changeView(number, [bits](postures& v) {
        // Both bits are replaced in the display word, where the layer table reads the hide bit.
        // The draw bit is copied to the filter's flags because viewDrawToolPathLayer tests it
        // there. Other bits in both words are kept.
        v.display[0] = (v.display[0] & ~kToolPathDisplayBits) | bits;
        v.toolPathFilter.flags = (v.toolPathFilter.flags & ~kFilterDrawsPath) | (bits & kFilterDrawsPath);
    });
}

long guiSetSolidTypeView(long number, long type)
{
    if (type < kViewSolidNormal || type > kViewSolidFlat)
        return kEngFailed;
    CEngineLockGuard lock;
    postures* slot = viewSlot(number);
    if (!slot)
        return kEngFailed;
    // Unlike the switches above, this does not redraw; viewRenderMode picks the type up at the
    // next frame.
    slot->solidType = static_cast<int32_t>(type);
    return 0;
}

long guiGetDefaultPlaneTxView(long number)
{
    // Checks only the range of the number, not whether that view is open.
    return number < 0 || number > kViewLastNumber ? kEngFailed : kStartPlane;
}

void viewCreateSlotTable()
{
    // Comes before the views are destroyed, since a frame may be shown while the engine lock is
    // free.
    viewAwaitFrameOf(-1);
    userViewsClear();
    for (postures& slot : viewSlotTable()) {
        // The view must be destroyed before the slot is reset, because the reset drops the pointer
        // to it.
        if (slot.view)
            slDestroyView(slot.view);
        slot = postures{};
    }
}
