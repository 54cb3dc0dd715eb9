// The views' background and tool colours.
#include "view/view_colours.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "core/engine_lock.h"
#include "core/engine_status.h"
#include "core/run_options.h"
#include "drawing/view_postures.h"
#include "gui_view.h"
#include "gui_view_colours.h"
#include "sl_back_image.h"
#include "sl_color.h"
#include "sl_view.h"
#include "view/view_draw.h"

namespace {

// A gradient mode is 1 or 2. kModeVertical is also the top of the range checks in the setters
// below, so a further mode must extend those checks as well.
constexpr int kModeHorizontal = 1, kModeVertical = 2;
constexpr int kPaletteColours = 13;

// Clamps before narrowing: 300 becomes 255 and -5 becomes 0, where a bare cast would turn 65536
// into 0.
int16_t component(long value) { return static_cast<int16_t>(std::clamp(value, 0L, 255L)); }

// Numbers of the text separated by ':'; false when one is missing or not a number.
bool readNumbers(const wchar_t* text, long* numbers, int count)
{
    const wchar_t* at = text;
    for (int i = 0; i < count; ++i) {
        wchar_t* end = nullptr;
        numbers[i] = std::wcstol(at, &end, 10);
        // wcstol leaves end at the start when it finds no digits, so empty text or "a:2:3" fails
        // here.
        if (end == at)
            return false;
        at = end;
        while (std::iswspace(*at))
            ++at;
        // A colon is required only between numbers. With count 3, "10 : 20:30" gives 10, 20, 30,
        // and whatever follows the last number is ignored.
        if (i + 1 < count) {
            if (*at != L':')
                return false;
            ++at;
        }
    }
    return true;
}

// Reaches only the main slots. viewRedraw takes the engine lock itself, so callers that already
// hold it rely on the lock being re-entrant.
void repaintViews()
{
    auto& slots = viewSlotTable();
    for (size_t i = 0; i < static_cast<size_t>(kViewMainSlots); ++i)
        if (slots[i].used && slots[i].view) {
            // The background goes in before the frame is drawn. While redrawing is switched off
            // the view still gets its new background, and the next frame shows it.
            viewApplyBackground(slots[i].view);
            viewRedraw(static_cast<long>(i), 0);
        }
}

} // namespace

ViewColourSettings& viewColourSettings()
{
    static ViewColourSettings settings;
    return settings;
}

void viewApplyBackground(SLview* view)
{
    if (!view)
        return;
    const ViewColourSettings& s = viewColourSettings();
    if (s.backMode != kModeHorizontal && s.backMode != kModeVertical) {
        slSetBackgroundColor(view, s.simple[0], s.simple[1], s.simple[2]);
        // Switches off the picture an earlier gradient mode may have left on.
        slSetUseBackImage(view, 0);
        return;
    }
    // the clear colour shows where the picture does not reach
    slSetBackgroundColor(view, s.gradient1[0], s.gradient1[1], s.gradient1[2]);
    slSetBackgroundGradColor(view, s.gradient1[0], s.gradient1[1], s.gradient1[2], s.gradient2[0], s.gradient2[1],
                             s.gradient2[2]);
    slSetUseBackImage(view, s.backMode == kModeHorizontal ? kSlBackGradientAcross : kSlBackGradientUp);
    // When the picture cannot be made, the view falls back to the first gradient colour set as its
    // clear colour above.
    if (slCreateViewBackImage(view) != 0)
        slSetUseBackImage(view, 0);
}

void viewExchangeColours(tagGUIPackParams* p, bool set)
{
    CEngineLockGuard lock;
    ViewColourSettings& s = viewColourSettings();
    // This order is the layout of flags for both directions: 0 the mode, 1-3 the plain colour, 4-6
    // and 7-9 the gradient colours, 10-12 the tool entries. So flags[5] is the second component of
    // gradient1. Moving an entry changes what callers read and write.
    int16_t* const slots[] = {&s.backMode, s.simple, s.simple + 1, s.simple + 2, s.gradient1, s.gradient1 + 1,
                              s.gradient1 + 2, s.gradient2, s.gradient2 + 1, s.gradient2 + 2, s.toolIndex,
                              s.toolIndex + 1, s.toolIndex + 2};
    if (!set) {
        for (size_t i = 0; i < std::size(slots); ++i)
            p->flags[i] = *slots[i];
        p->ints[0] = s.toolMode;
        return;
    }
    // A mode out of range is not clamped to the nearest one: 3 becomes 0, the plain colour.
    s.backMode = static_cast<int16_t>(p->flags[0] >= 0 && p->flags[0] <= kModeVertical ? p->flags[0] : 0);
    for (size_t i = 1; i <= 9; ++i)
        *slots[i] = component(p->flags[i]);
    for (size_t i = 10; i < std::size(slots); ++i)
        *slots[i] = static_cast<int16_t>(std::clamp<int>(p->flags[i], 0, kPaletteColours - 1));
    s.toolMode = p->ints[0] == 1 ? 1 : 0;
    repaintViews();
}

void guiSetToolColor(long scheme, int16_t edge, int16_t shank, int16_t holder)
{
    CEngineLockGuard lock;
    ViewColourSettings& s = viewColourSettings();
    const int16_t colours[] = {edge, shank, holder};
    // The entries are stored even when the scheme leaves the tools their own colours, so they are
    // ready when the mode is switched on. An index of 13 becomes 12, and -1 becomes 0.
    for (int i = 0; i < 3; ++i)
        s.toolIndex[i] = static_cast<int16_t>(std::clamp<int>(colours[i], 0, kPaletteColours - 1));
    s.toolMode = scheme == 1 ? 1 : 0;
    repaintViews();
}

int viewToolColourIndex(int part, int own)
{
    const ViewColourSettings& s = viewColourSettings();
    // The range test on part also guards the array: part 3 gets its own index back even with
    // chosen colours on.
    return s.toolMode == 1 && part >= 0 && part < 3 ? s.toolIndex[part] : own;
}

long guiSetViewBackColor(long kind, const wchar_t* text)
{
    if (!text || kind < 0 || kind > 3)
        return kEngFailed;
    long numbers[3] = {0, 0, 0};
    // The text is parsed into locals before the lock is taken or a setting touched, so bad text
    // leaves the colours as they were. Kind 0 is the mode and needs one number; kinds 1 to 3 are
    // colours and need three.
    if (!readNumbers(text, numbers, kind == 0 ? 1 : 3))
        return kEngFailed;
    CEngineLockGuard lock;
    ViewColourSettings& s = viewColourSettings();
    if (kind == 0) {
        s.backMode = static_cast<int16_t>(numbers[0] >= 0 && numbers[0] <= kModeVertical ? numbers[0] : 0);
    } else {
        int16_t* colour = kind == 1 ? s.simple : kind == 2 ? s.gradient1 : s.gradient2;
        for (int c = 0; c < 3; ++c)
            colour[c] = component(numbers[c]);
    }
    repaintViews();
    return 0;
}

long guiSetViewShowSize(const tagGUIPackParams* params, wchar_t redraw)
{
    if (!params)
        return kEngFailed;
    bool markChanged = false;
    {
        CEngineLockGuard guard;
        int32_t* sizes = runOptions().viewSize;
        // Zero or a negative size means "leave as it is". Only a real change of the first size can
        // lead to a repaint; the second is stored without one.
        if (params->ints[0] > 0 && params->ints[0] != sizes[0]) {
            sizes[0] = params->ints[0];
            markChanged = true;
        }
        if (params->ints[1] > 0)
            sizes[1] = params->ints[1];
    }
    if (markChanged && redraw == 1)
        repaintViews();
    return 0;
}

namespace {

// One setting shared by the holder functions below, which reach it under the engine lock. The
// plain setters do not repaint; only the two guiShow functions do, through changeHolderDisplay.
txHolderDdabuf3Setting& holderDisplay()
{
    static txHolderDdabuf3Setting setting;
    return setting;
}

} // namespace

void guiDisableHolderDdabuf3(long disabled)
{
    CEngineLockGuard guard;
    holderDisplay().enabled = disabled == 0 ? 1 : 0;
}

void guiEnableShowHolderDdabuf3(long show)
{
    CEngineLockGuard guard;
    holderDisplay().shown = show != 0 ? 1 : 0;
}

void guiSetOptionHolderDdabuf3(long which, long on)
{
    if (which != 0 && which != 1)
        return;
    const uint32_t bit = which == 0 ? 0x1u : 0x2u;
    CEngineLockGuard guard;
    uint32_t& options = holderDisplay().options;
    // Changes one bit and keeps the rest: from 0x1, switching option 1 on gives 0x3, and switching
    // option 0 off then gives 0x2.
    options = on ? (options | bit) : (options & ~bit);
}

void guiSetMeshHolderDdabuf3(double mesh)
{
    // Written as a negated comparison so that NaN is rejected along with zero and negative values.
    if (!(mesh > 0.0))
        return;
    CEngineLockGuard guard;
    holderDisplay().mesh = mesh;
}

void guiSetHolderCol3Classic(long on)
{
    CEngineLockGuard guard;
    holderDisplay().classic = on != 0 ? 1 : 0;
}

void guiGetHolderDdabuf3Setting(txHolderDdabuf3Setting& setting)
{
    CEngineLockGuard guard;
    setting = holderDisplay();
}

namespace {

constexpr int32_t kHolderDisplayTypes = 4;

// Changes the holder display while it is enabled, then draws the views again.
template <typename Change> void changeHolderDisplay(Change change)
{
    {
        CEngineLockGuard guard;
        txHolderDdabuf3Setting& display = holderDisplay();
        // Returns from the whole function, so a disabled display is neither changed nor repainted.
        if (!display.enabled)
            return;
        change(display);
    }
    repaintViews();
}

} // namespace

void guiShowHolderDdabuf3()
{
    changeHolderDisplay([](txHolderDdabuf3Setting& d) { d.shown = d.shown ? 0 : 1; });
}

void guiShowHolderDdaType3()
{
    // Steps through types 0 to 3 and wraps: from 3, (3 + 1) % 4 gives 0.
    changeHolderDisplay([](txHolderDdabuf3Setting& d) { d.type = (d.type + 1) % kHolderDisplayTypes; });
}
