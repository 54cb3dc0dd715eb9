// The colour map: 256 indexed colours with built-in defaults and shade ramps, the current
// map that every drawing routine reads, colour setting through GL (current colour with the
// depth test off, material with it on), and a software copy of the GL lighting state so
// the software renderer computes the same lit colour as GL.
// The current map and the lighting copy are shared by all threads: set them from the
// drawing thread before renderer tasks start; the tasks only read them.
#pragma once
#include "sl_types.h"

#include <cstdint>

struct tagColorEntry {
    uint8_t red, green, blue, unused;
    float r, g, b; // the bytes / 255
    float alpha;   // 1 after a full refresh; changed only by slSetAlpha
    uint32_t ref;  // red + 256 green + 65536 blue
};

constexpr int kSlColorCount = 256;

struct tagColorMap {
    tagColorEntry entry[kSlColorCount];
};

SL_API tagColorMap* slCreateColorMap();
SL_API void slSetDefaultColorMap(tagColorMap* map);
// Makes the map current (null: none) and refreshes all its entries.
SL_API void slColorMap(tagColorMap* map);
// A null map means the current one. Indices outside 0..255 are ignored.
SL_API void slChangeColorMap(tagColorMap* map, int index, unsigned char red, unsigned char green,
                             unsigned char blue);
SL_API void slDestroyColorMap(tagColorMap* map);

SL_API void slSetColor(int index);
SL_API void slSetColorRGB(float r, float g, float b);
SL_API void slSetColorRGBA(float r, float g, float b, float a);
SL_API void slGetColor(int index, float* rgba);
SL_API unsigned long slGetColorRef(long index);
SL_API void slSetAlpha(int index, float alpha);
SL_API double slGetBright(const txpos* n, const txpos* l);
SL_API void slSetGlShadeColor(int index, float shininess);
SL_API void slSetGlWireColor(int index);

// Copies the current GL lighting state (lights, front material, model ambient, model-view).
SL_API void slGlLight();
// A digest of the lighting copy and the current map's colours: while it stays the same,
// slGlColor lights every entry and normal as before.
SL_API uint64_t slShadingDigest();
// The lit colour of an entry, or of an explicit colour, for a normal; 0x00BBGGRR.
SL_API unsigned long slGlColor(int index, const txpos* normal);
SL_API unsigned long slBassCompGlColor(const tagfloatpos* rgb, const txpos* normal);
