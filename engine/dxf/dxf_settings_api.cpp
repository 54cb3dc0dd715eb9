// The overlay's standard colour and line width, and its display switches.
#include "gui_dxf.h"

#include "core/engine_lock.h"
#include "dxf/dxf_overlay.h"

#include <algorithm>

namespace {

// Widths 1 to 3 pass; 0, 4 and negative values do not. The long itself is tested, so a large value
// is refused before guiSetDxfDisplayLineWidth narrows it.
bool isLineWidth(long width) { return width >= 1 && width <= 3; }

// Cuts the text to chars - 1 characters so that the terminator fits: with chars 4, "ABCDE" is
// stored as "ABC". chars must be at least 1, because 0 - 1 would wrap around.
void copyText(wchar_t* field, size_t chars, const std::wstring& text)
{
    const size_t n = std::min(chars - 1, text.size());
    std::copy_n(text.data(), n, field);
    field[n] = 0;
}

} // namespace

void guiGetDxfStdSetting(txDxfStdSettingParam& setting)
{
    CEngineLockGuard lock;
    setting = dxfOverlay().standard;
}

void guiSetDxfStdSetting(const txDxfStdSettingParam& setting)
{
    CEngineLockGuard lock;
    txDxfStdSettingParam& standard = dxfOverlay().standard;
    standard.red = setting.red, standard.green = setting.green, standard.blue = setting.blue;
    // A width out of range keeps the old standard width, while the colours above are taken all the
    // same.
    if (isLineWidth(setting.lineWidth))
        standard.lineWidth = setting.lineWidth;
}

long guiGetDxfDisplayLineWidth()
{
    CEngineLockGuard lock;
    return dxfOverlay().lineWidth;
}

void guiSetDxfDisplayLineWidth(long width)
{
    CEngineLockGuard lock;
    DxfOverlay& o = dxfOverlay();
    // An invalid width falls back to the standard one: with a standard of 2, a width of 5 gives 2
    // and a width of 3 gives 3.
    o.lineWidth = isLineWidth(width) ? static_cast<int32_t>(width) : o.standard.lineWidth;
}

long guiGetDxfDisplaySetting(long kind, tagGUIPackParams* params)
{
    if (!params)
        return 0;
    CEngineLockGuard lock;
    const DxfOverlay& o = dxfOverlay();
    // The sign is tested before the cast, since a negative index would become a huge size_t. The
    // pointer leads into the overlay's own list, so it is used only under the lock.
    const auto drawing = [&](int32_t index) -> const DxfDrawing* {
        return index >= 0 && static_cast<size_t>(index) < o.drawings.size() ? &o.drawings[static_cast<size_t>(index)]
                                                                             : nullptr;
    };
    switch (kind) {
    case 1: params->flags[0] = o.shown ? 1 : 0; break;
    case 2:
        // ints[0] is the drawing's index here and in kind 4. An unknown index leaves the path as
        // the caller passed it, whereas kind 4 answers 0 layers.
        if (const DxfDrawing* d = drawing(params->ints[0]))
            copyText(params->paths[0], kGuiPathChars, d->path);
        break;
    case 3: params->ints[0] = static_cast<int32_t>(o.drawings.size()); break;
    case 4: {
        const DxfDrawing* d = drawing(params->ints[0]);
        params->ints[1] = d ? static_cast<int32_t>(d->layers.size()) : 0;
        break;
    }
    case 5: params->ints[0] = o.mode; break;
    case 6: params->ints[0] = static_cast<int32_t>(o.table.size()); break;
    default: break;
    }
    return 0;
}

long guiSetDxfDisplaySetting(long kind, const tagGUIPackParams* params)
{
    if (!params)
        return 0;
    CEngineLockGuard lock;
    DxfOverlay& o = dxfOverlay();
    // Only kinds 1 and 5 can be set; another kind changes nothing and also returns 0.
    if (kind == 1)
        o.shown = params->flags[0] != 0;
    else if (kind == 5)
        o.mode = params->ints[0];
    return 0;
}

void guiSetEnvValueCommon(unsigned long) {}
