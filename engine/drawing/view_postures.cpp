// The view slots and the layer table.
#include "drawing/view_postures.h"
#include "view/user_views.h"

#include "analysis/hole_view.h"
#include "dxf/dxf_overlay_draw.h"
#include "view/vm_view.h"
#include "sl_view.h"
#include "drawing/frame_outside_lock.h"
#include "view/view_layers.h"

namespace {

std::array<ViewLayer, kViewLayerCount>& layers()
{
    static std::array<ViewLayer, kViewLayerCount> table{};
    return table;
}

bool neverHidden(const postures&) { return false; }
bool toolPathHidden(const postures& view) { return (view.display[0] & kViewHideToolPath) != 0; }

} // namespace

std::array<postures, kViewSlots>& viewSlotTable()
{
    static std::array<postures, kViewSlots> table{};
    return table;
}

long& viewActiveNumber()
{
    static long number = 0;
    return number;
}

postures* viewSlot(long number)
{
    if (number < 0 || number > kViewLastNumber)
        return nullptr;
    postures& slot = viewSlotTable()[static_cast<size_t>(number)];
    return slot.used ? &slot : nullptr;
}

void viewCreateSlotTable()
{
    viewAwaitFrameOf(-1);
    userViewsClear();
    for (postures& slot : viewSlotTable()) {
        if (slot.view)
            slDestroyView(slot.view);
        slot = postures{};
    }
}

void viewCreateLayerTable()
{
    layers() = {ViewLayer{"works", viewDrawWorksLayer, neverHidden},
                ViewLayer{"machine model", vmDrawViewLayer, vmViewLayerHidden},
                ViewLayer{"tool", viewDrawToolLayer, neverHidden},
                ViewLayer{"tool path", viewDrawToolPathLayer, toolPathHidden},
                ViewLayer{"dxf overlay", dxfDrawOverlayLayer, dxfOverlayHidden},
                ViewLayer{"holes", holeDrawLayer, holeLayerHidden}};
}

void viewCreateMachineLayerTable() { layers() = {ViewLayer{"machine model", vmDrawViewLayer, vmViewLayerHidden}}; }

const std::array<ViewLayer, kViewLayerCount>& viewLayerTable() { return layers(); }
