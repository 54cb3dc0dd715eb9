// The machine model in the engine's views, and the drawing settings of the model's
// options page.
#include "view/vm_view.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "gui_view.h"
#include "gui_vm.h"
#include "motion/vm_link.h"
#include "sl_view.h"
#include "view/view_draw.h"
#include "view/view_layers.h"
#include "drawing/view_postures.h"
#include "view/view_slots.h"
#include "vml_machine.h"
#include "core/engine_status.h"

namespace {

constexpr long kStatusCollision = 2, kStatusStroke = 4;
// Bit 0 of the option word: the highlight that shows a component in error.
constexpr long kRenderErrorEffect = 0x1;
// Status colours are drawn see-through over the component's own colour.
constexpr float kStatusAlpha = 0.4f;

// The manager's views show nothing but the model.
bool showsModel(const postures& view)
{
    const bool shown = (view.display[0] & kViewShowMachine) != 0 || engState().machineModelManagerMode == 1;
    return shown && vmModelNumber() >= 0;
}

// The length of the model's world-box diagonal; false without a model or an empty box.
bool worldSize(double* size)
{
    txpos lo{}, hi{};
    if (vmModelNumber() < 0 || vmlGetWorldMinMax(vmModelNumber(), &lo, &hi, nullptr, nullptr) != 0 || lo.x > hi.x)
        return false;
    *size = std::sqrt((hi.x - lo.x) * (hi.x - lo.x) + (hi.y - lo.y) * (hi.y - lo.y) + (hi.z - lo.z) * (hi.z - lo.z));
    return true;
}

int16_t colourByte(float c) { return static_cast<int16_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); }

} // namespace

void vmDrawViewLayer(postures& view, uint32_t flags)
{
    constexpr long kWire = 2;
    // the section display may cut the machine open with the stock
    double plane[4];
    const bool clipped = viewSectionClip(plane);
    if (clipped) {
        glClipPlane(GL_CLIP_PLANE0, plane);
        glEnable(GL_CLIP_PLANE0);
    }
    vmDrawModel(view.view, (static_cast<long>(flags) & ~kWire) | (viewDrawsWire(view) ? kWire : 0));
    if (clipped)
        glDisable(GL_CLIP_PLANE0);
}

bool vmViewLayerHidden(const postures& view) { return !showsModel(view); }

bool vmViewModelBox(const postures& view, txpos& min, txpos& max)
{
    txpos lo{}, hi{};
    if (!showsModel(view) || vmlGetWorldMinMax(vmModelNumber(), &lo, &hi, nullptr, nullptr) != 0 || lo.x > hi.x)
        return false;
    min = lo;
    max = hi;
    return true;
}

void vmFitSlotDepth(postures& view)
{
    double size = 0;
    if (!view.view || !showsModel(view) || !worldSize(&size) || size <= 0)
        return;
    // The eye sits at the middle of the depth range, on the view's rotation centre.
    const double depth = std::max(10 * size, view.view->boxMax.z - view.view->boxMin.z);
    view.view->boxMin.z = view.view->homeMin.z = 0;
    view.view->boxMax.z = view.view->homeMax.z = depth;
}

void vmFitShowingViews()
{
    CEngineLockGuard lock;
    for (long number = 0; number <= kViewLastNumber; ++number)
        if (postures* slot = viewSlot(number); slot && showsModel(*slot))
            viewFitExtents(*slot);
}

long VmFitViewDepth()
{
    double size = 0;
    if (vmModelNumber() < 0)
        return kEngFailed;
    if (!worldSize(&size))
        return vmlGetWorldMinMax(vmModelNumber(), nullptr, nullptr, nullptr, nullptr);
    CEngineLockGuard lock;
    for (long number = 0; number <= kViewLastNumber; ++number)
        if (postures* slot = viewSlot(number))
            vmFitSlotDepth(*slot);
    return 0;
}

long guiSetVmShowMode(long number, long flags)
{
    CEngineLockGuard lock;
    postures* slot = viewSlot(number);
    if (!slot)
        return kEngFailed;
    slot->display[0] = (slot->display[0] & ~kViewShowMachine) | (static_cast<uint32_t>(flags) & kViewShowMachine);
    // Shown or hidden, the view is fitted again to what it now holds, turned as it was.
    viewFitExtents(*slot);
    viewRedraw(number, 0);
    return 0;
}

long guiGetVmShowSetting(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    const long word = vmlGetOptionRenderMode();
    block->ints[0] = static_cast<int32_t>(word);
    block->ints[1] = (word & kRenderErrorEffect) ? 1 : 0;
    block->ints[2] = vmSpindleFrameOption() ? 1 : 0;
    const long statuses[2] = {kStatusCollision, kStatusStroke};
    for (int s = 0; s < 2; ++s) {
        float rgba[4] = {};
        if (const long status = vmlGetCompStatusColor(static_cast<wchar_t>(statuses[s]), rgba); status != 0)
            return status;
        for (int c = 0; c < 3; ++c)
            block->flags[s * 3 + c] = colourByte(rgba[c]);
    }
    return 0;
}

long guiSetVmShowSetting(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    const long word = (static_cast<long>(block->ints[0]) & ~kRenderErrorEffect) | (block->ints[1] != 0 ? kRenderErrorEffect : 0);
    vmlSetOptionRenderMode(word);
    vmSpindleFrameOption() = block->ints[2] != 0;
    const long statuses[2] = {kStatusCollision, kStatusStroke};
    for (int s = 0; s < 2; ++s) {
        float rgba[4] = {0, 0, 0, kStatusAlpha};
        for (int c = 0; c < 3; ++c)
            rgba[c] = std::clamp(static_cast<float>(block->flags[s * 3 + c]), 0.0f, 255.0f) / 255.0f;
        if (const long status = vmlSetCompStatusColor(static_cast<wchar_t>(statuses[s]), rgba); status != 0)
            return status;
    }
    return 0;
}
