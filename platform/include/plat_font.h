// The system's text font as bitmaps: each character of a code page rendered once, for views
// that draw text as GL bitmaps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PlatGlyph {
    int width = 0, rows = 0;   // the bitmap's size in pixels
    int left = 0, top = 0;     // from the pen: pixels to the bitmap's left edge, up to its top row
    int advance = 0;           // pixels the pen moves on
    std::vector<uint8_t> bits; // rows from the bottom, (width + 7) / 8 bytes each, high bit first
};

// Characters 0 to 255 of DejaVu Sans rendered at the pixel height, one glyph per code (an
// empty one where the font has none); false with the reason when FreeType or the font file
// cannot be loaded.
bool platRenderFontGlyphs(int pixelHeight, std::vector<PlatGlyph>* glyphs, std::string* error);
