// Shade rows of the cut-colour table, built in HSL so that every shade keeps the hue and
// saturation of its colour-map entry and only the lightness steps.
#include "drawing/cut_shades.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/cut_colors.h"
#include "core/engine_state.h"
#include "gui_work.h"
#include "sl_color.h"

namespace {

// The 31 shades step the lightness by 0.015 from 0.225 below the entry's own; the ends are
// held inside 0.1 ... 0.9 so no shade turns black or white.
constexpr int kShadeSteps = 31;
constexpr double kShadeFirstOffset = -0.225;
constexpr double kShadeStep = 0.015;
constexpr double kLightnessFloor = 0.1;
constexpr double kLightnessCeiling = 0.9;
constexpr double kGreyTolerance = 1e-10;
// The cut colours are the colour map's entries from 136 on.
constexpr int kFirstCutColour = 136;

struct Hsl {
    double h, s, l;
};

Hsl toHsl(double r, double g, double b)
{
    const double hi = std::max({r, g, b});
    const double lo = std::min({r, g, b});
    const double l = (hi + lo) / 2;
    const double d = hi - lo;
    if (d < kGreyTolerance)
        return {0, 0, l};
    const double s = l <= 0.5 ? d / (hi + lo) : d / (2 - hi - lo);
    double h = r == hi ? (g - b) / d : g == hi ? 2 + (b - r) / d : 4 + (r - g) / d;
    h *= 60;
    if (h < 0)
        h += 360;
    return {h, s, l};
}

double channel(double p, double q, double h)
{
    h = std::fmod(h, 360.0);
    if (h < 0)
        h += 360;
    if (h < 60)
        return p + (q - p) * h / 60;
    if (h < 180)
        return q;
    if (h < 240)
        return p + (q - p) * (240 - h) / 60;
    return p;
}

std::array<uint8_t, 3> toRgb(const Hsl& c)
{
    const double s = std::clamp(c.s, 0.0, 1.0);
    const double l = std::clamp(c.l, 0.0, 1.0);
    const double q = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    const auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255); };
    return {byte(channel(p, q, c.h + 120)), byte(channel(p, q, c.h)), byte(channel(p, q, c.h - 120))};
}

// An entry: the three bytes, the colour as 0x00RRGGBB, and as 0x00BBGGRR.
std::array<uint32_t, 3> shadeEntry(const std::array<uint8_t, 3>& rgb)
{
    const uint32_t r = rgb[0], g = rgb[1], b = rgb[2];
    return {r | g << 8 | b << 16, r << 16 | g << 8 | b, b << 16 | g << 8 | r};
}

} // namespace

long wrkBuildCutColorShades(int32_t n)
{
    if (n < 0 || n >= kCutColorKinds)
        return kEngFailed;
    CutColorTable& table = cutColorTable();
    const tagColorMap* map = engState().colorMap;
    if (table.entries.size() < static_cast<size_t>(kCutColorKinds) * kCutShadesPerRow || !map)
        return 0;
    const tagColorEntry& source = map->entry[n];
    const size_t start = static_cast<size_t>(n) * kCutShadesPerRow;
    table.base[static_cast<size_t>(n)] = static_cast<int32_t>(start);
    table.entries[start] = shadeEntry({source.red, source.green, source.blue});
    const Hsl own = toHsl(source.red / 255.0, source.green / 255.0, source.blue / 255.0);
    for (int i = 0; i < kShadeSteps; ++i) {
        const double l = std::clamp(own.l + kShadeFirstOffset + kShadeStep * i, kLightnessFloor, kLightnessCeiling);
        table.entries[start + 1 + static_cast<size_t>(i)] = shadeEntry(toRgb({own.h, own.s, l}));
    }
    return 0;
}

void drawBuildAllCutColorShades()
{
    for (int32_t n = 0; n < kCutColorKinds; ++n)
        wrkBuildCutColorShades(n);
}
