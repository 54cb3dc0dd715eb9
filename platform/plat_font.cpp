// Glyph bitmaps for text in the 3D views: the first 256 codes of one DejaVu Sans face rendered
// monochrome by FreeType, rows turned to run from the bottom as GL bitmaps want.
#include "plat_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kCodes = 256;

// A monochrome FreeType bitmap (rows from the top, any pitch) as the glyph's rows from the
// bottom.
PlatGlyph glyphOf(const FT_GlyphSlot slot)
{
    PlatGlyph g;
    const FT_Bitmap& b = slot->bitmap;
    g.width = static_cast<int>(b.width);
    g.rows = static_cast<int>(b.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.advance = static_cast<int>(slot->advance.x >> 6);
    const size_t stride = (static_cast<size_t>(g.width) + 7) / 8;
    g.bits.resize(stride * static_cast<size_t>(g.rows));
    const size_t pitch = static_cast<size_t>(b.pitch < 0 ? -b.pitch : b.pitch);
    for (int row = 0; row < g.rows; ++row) {
        const int fromTop = b.pitch < 0 ? g.rows - 1 - row : row;
        std::memcpy(&g.bits[stride * static_cast<size_t>(g.rows - 1 - row)], b.buffer + pitch * static_cast<size_t>(fromTop),
                    std::min(stride, pitch));
    }
    return g;
}

} // namespace

bool platRenderFontGlyphs(int pixelHeight, std::vector<PlatGlyph>* glyphs, std::string* error)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    const auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
        return false;
    };
    if (!glyphs || pixelHeight <= 0)
        return fail("no glyph table or no height");
    if (FT_Init_FreeType(&library) != 0)
        return fail("FreeType could not start");
    if (FT_New_Face(library, kFontFile, 0, &face) != 0)
        return fail(std::string("cannot load the font ") + kFontFile);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0)
        return fail("the font has no size of that height");
    glyphs->assign(kCodes, PlatGlyph{});
    for (int code = 0; code < kCodes; ++code)
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) == 0)
            (*glyphs)[static_cast<size_t>(code)] = glyphOf(face->glyph);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
}
