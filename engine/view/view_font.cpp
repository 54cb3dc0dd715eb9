// The views' text font: glyphs rendered once by the platform and made into GL display lists
// in each view's context.
#include "view/view_font.h"

#include <GL/gl.h>

#include <string>
#include <vector>

#include "plat_draw_surface.h"
#include "plat_font.h"
#include "sl_view.h"

namespace {

constexpr GLuint kFirstList = 1000;
constexpr GLsizei kLists = 256;
constexpr int kFontPixels = 13;

// The glyphs every view's lists are made of, rendered once; null when there is no font.
const std::vector<PlatGlyph>* fontGlyphs()
{
    static const std::vector<PlatGlyph> rendered = [] {
        std::vector<PlatGlyph> glyphs;
        std::string error;
        if (!platRenderFontGlyphs(kFontPixels, &glyphs, &error))
            glyphs.clear();
        return glyphs;
    }();
    return rendered.size() == static_cast<size_t>(kLists) ? &rendered : nullptr;
}

} // namespace

void viewBuildFont(SLview* view, PlatDrawSurface* surface)
{
    const std::vector<PlatGlyph>* glyphs = fontGlyphs();
    if (!view || !surface || !surface->MakeCurrent())
        return;
    if (view->font.built && glIsList(kFirstList))
        glDeleteLists(kFirstList, kLists);
    view->font.built = 0;
    if (glyphs) {
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        for (GLuint code = 0; code < static_cast<GLuint>(kLists); ++code) {
            const PlatGlyph& g = (*glyphs)[code];
            glNewList(kFirstList + code, GL_COMPILE);
            glBitmap(g.width, g.rows, static_cast<GLfloat>(-g.left), static_cast<GLfloat>(g.rows - g.top),
                     static_cast<GLfloat>(g.advance), 0, g.bits.empty() ? nullptr : g.bits.data());
            glEndList();
        }
        glPopClientAttrib();
        view->font.built = glGetError() == GL_NO_ERROR ? 1 : 0;
    }
    surface->Done();
}
