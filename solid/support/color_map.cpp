// The colour map with its default colours and shade ramps, the current map, and the
// functions that hand an indexed or explicit colour to GL.
#include "sl_color.h"
#include "support/color_map_internal.h"

#include <GL/gl.h>

#include <atomic>
#include <cstdlib>

namespace {

// Builds colour maps, tracks which one is current and sends its colours to GL. Each entry holds a
// colour as bytes, as floats and as one packed number, and setBytes keeps the three in step. The
// current map is a shared pointer to the caller's map, not a copy, so changes to that map show in
// later lookups. The GL setters read it through entryFloats, and slDestroyColorMap clears the
// pointer if it refers to the map being freed.
constexpr uint8_t kBaseColours[26][3] = {
    {210, 210, 210}, {0, 217, 0},     {30, 128, 244},  {255, 240, 0},   {238, 162, 226}, {255, 128, 64},
    {255, 83, 83},   {128, 255, 255}, {192, 246, 192}, {255, 200, 0},   {173, 132, 118}, {255, 190, 190},
    {171, 50, 232},  {255, 70, 255},  {180, 180, 255}, {220, 220, 0},   {204, 204, 168}, {0, 160, 160},
    {111, 111, 111}, {60, 60, 140},   {230, 220, 230}, {220, 230, 230}, {230, 230, 230}, {240, 240, 240},
    {252, 252, 252}, {255, 0, 0},
};
constexpr int kBaseCount = 26;

// Ramp bases (entries 136..147) are copies of these entries; the shade ramps follow.
constexpr int kRampSources[12] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12};
// For each ramp, how many of its rows are lighter than the base. Values must stay below 10, since
// rampChannel divides by 10 minus this number.
constexpr int kRampLighterRows[12] = {2, 5, 4, 3, 4, 4, 1, 1, 3, 4, 2, 4};
constexpr int kRampBaseFirst = 136;
constexpr int kRampFirst = 148;
constexpr int kRampRows = 9;
// Blended surfaces are drawn with this alpha so what lies behind shows through.
constexpr float kBlendAlpha = 0.52f;

std::atomic<tagColorMap*> currentMap{nullptr};

bool validIndex(long index) { return index >= 0 && index < kSlColorCount; }

void setBytes(tagColorEntry* e, uint8_t r, uint8_t g, uint8_t b)
{
    e->red = r;
    e->green = g;
    e->blue = b;
    e->r = r / 255.0f;
    e->g = g / 255.0f;
    e->b = b / 255.0f;
    // Red sits in the lowest byte: 30, 128, 244 gives 0xF4801E.
    e->ref = r + 256u * g + 65536u * b;
}

void refresh(tagColorEntry* e)
{
    // The bytes are the master values: floats and packed number are rebuilt from them, and alpha
    // goes back to 1.
    setBytes(e, e->red, e->green, e->blue);
    e->alpha = 1;
}

uint8_t rampChannel(int c, int lighter, int row)
{
    // Lighter rows step towards 255, lightest first. With c 210 and lighter 2 the step is 45 / 3 =
    // 15, so row 0 gives 240 and row 1 gives 225.
    if (row < lighter)
        return static_cast<uint8_t>(c + ((255 - c) / (lighter + 1)) * (lighter - row));
    // Darker rows step down from about the base. With c 210 and lighter 2 the step is 210 / 8 =
    // 26, so row 2 gives 208 and row 8 gives 52. The last row keeps two steps, so a ramp does not
    // run down to zero by itself.
    const int darker = 10 - lighter;
    return static_cast<uint8_t>((c / darker) * (darker - (row - lighter)));
}

// The floats of an entry (or black when no map is current).
void entryFloats(int index, float* rgba)
{
    const tagColorMap* map = currentMap.load();
    if (!map || !validIndex(index)) {
        rgba[0] = rgba[1] = rgba[2] = 0;
        rgba[3] = 1;
        return;
    }
    const tagColorEntry& e = map->entry[index];
    rgba[0] = e.r;
    rgba[1] = e.g;
    rgba[2] = e.b;
    rgba[3] = e.alpha;
}

void sendMaterial(const float* rgba)
{
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, rgba);
}

} // namespace

const tagColorMap* currentColorMap() { return currentMap.load(); }

tagColorMap* slCreateColorMap()
{
    // Zeroed memory makes the entries that get no default colour black. It must be released with
    // free, as slDestroyColorMap does.
    auto* map = static_cast<tagColorMap*>(std::calloc(1, sizeof(tagColorMap)));
    if (map)
        slSetDefaultColorMap(map);
    return map;
}

void slSetDefaultColorMap(tagColorMap* map)
{
    if (!map)
        return;
    for (int i = 0; i < kBaseCount; ++i)
        setBytes(&map->entry[i], kBaseColours[i][0], kBaseColours[i][1], kBaseColours[i][2]);
    // The bases must be copied before the ramps are built, because the ramp loop reads its colours
    // from these copies.
    for (int j = 0; j < 12; ++j)
        map->entry[kRampBaseFirst + j] = map->entry[kRampSources[j]];
    for (int j = 0; j < 12; ++j) {
        const tagColorEntry& base = map->entry[kRampBaseFirst + j];
        for (int row = 0; row < kRampRows; ++row) {
            const int L = kRampLighterRows[j];
            // Ramps are interleaved: one row holds all 12 ramps, so neighbouring shades of a ramp
            // lie 12 entries apart. The last entry written is 148 + 11 + 96 = 255.
            setBytes(&map->entry[kRampFirst + j + 12 * row], rampChannel(base.red, L, row),
                     rampChannel(base.green, L, row), rampChannel(base.blue, L, row));
        }
    }
    for (auto& e : map->entry)
        refresh(&e);
}

void slColorMap(tagColorMap* map)
{
    // The map must stay alive while it is current. Making it current also resets each alpha, so
    // slSetAlpha has to come afterwards.
    currentMap.store(map);
    if (map)
        for (auto& e : map->entry)
            refresh(&e);
}

void slChangeColorMap(tagColorMap* map, int index, unsigned char red, unsigned char green, unsigned char blue)
{
    if (!map)
        map = currentMap.load();
    if (map && validIndex(index))
        setBytes(&map->entry[index], red, green, blue);
}

void slDestroyColorMap(tagColorMap* map)
{
    if (!map)
        return;
    // The exchange overwrites its first argument when another map is current, hence the separate
    // copy; that other map then stays current.
    tagColorMap* expected = map;
    currentMap.compare_exchange_strong(expected, nullptr);
    std::free(map);
}

void slSetColor(int index)
{
    float rgba[4];
    // With no current map the result is opaque black, whatever the index.
    entryFloats(currentMap.load() ? index : 0, rgba);
    if (!glIsEnabled(GL_DEPTH_TEST)) {
        glColor3f(rgba[0], rgba[1], rgba[2]);
        return;
    }
    // The blend alpha goes to GL only; the stored entry keeps its own alpha.
    if (glIsEnabled(GL_BLEND))
        rgba[3] = kBlendAlpha;
    sendMaterial(rgba);
}

void slSetColorRGB(float r, float g, float b) { slSetColorRGBA(r, g, b, 1); }

void slSetColorRGBA(float r, float g, float b, float a)
{
    const float rgba[4] = {r, g, b, a};
    if (glIsEnabled(GL_DEPTH_TEST))
        sendMaterial(rgba);
    else
        glColor4fv(rgba);
}

void slGetColor(int index, float* rgba)
{
    if (rgba)
        entryFloats(index, rgba);
}

unsigned long slGetColorRef(long index)
{
    // With no current map the built-in base colours still answer, but only for indices 0 to 25.
    if (const tagColorMap* map = currentMap.load())
        return validIndex(index) ? map->entry[index].ref : 0;
    if (index < 0 || index >= kBaseCount)
        return 0;
    return kBaseColours[index][0] + 256ul * kBaseColours[index][1] + 65536ul * kBaseColours[index][2];
}

void slSetAlpha(int index, float alpha)
{
    tagColorMap* map = currentMap.load();
    if (map && validIndex(index))
        map->entry[index].alpha = alpha;
}

double slGetBright(const txpos* n, const txpos* l)
{
    // The sign is dropped, so both sides of a face are equally bright. For unit vectors the result
    // runs from 0.4 to 1: a dot product of -0.5 gives 0.7.
    const double d = n->x * l->x + n->y * l->y + n->z * l->z;
    return (d < 0 ? -d : d) * 0.6 + 0.4;
}

void slSetGlShadeColor(int index, float shininess)
{
    // Leaves the GL state alone here, where slSetColor would fall back to black.
    if (!currentMap.load() || !validIndex(index))
        return;
    float rgba[4];
    entryFloats(index, rgba);
    sendMaterial(rgba);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

void slSetGlWireColor(int index)
{
    if (!currentMap.load() || !validIndex(index))
        return;
    float rgba[4];
    entryFloats(index, rgba);
    glColor3f(rgba[0], rgba[1], rgba[2]);
}
