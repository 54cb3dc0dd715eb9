// Background colour and the gradient back image drawn behind every cleared frame.
#include "glview/view_state.h"
#include "sl_back_image.h"
#include "sl_geom_status.h"

#include <GL/gl.h>

#include <cstddef>
#include <new>

namespace {

// Bytes of a width x height RGB image, 0 when the size is not positive or overflows.
size_t backImageBytes(const SLview* view)
{
    size_t pixels = 0, bytes = 0;
    if (view->width <= 0 || view->height <= 0 ||
        __builtin_mul_overflow(static_cast<size_t>(view->width), static_cast<size_t>(view->height), &pixels) ||
        __builtin_mul_overflow(pixels, size_t{3}, &bytes))
        return 0;
    return bytes;
}

// The colour at step i of steps from the gradient's first colour to its second.
unsigned char gradientAt(const SLview* view, int c, int i, int steps)
{
    // i stays below steps, so the second colour is approached but not reached: from 0 to 200 in
    // 100 steps, i = 50 gives 100 and i = 99 gives 198. The product is taken in long long so that
    // it cannot overflow int.
    const int from = view->gradFrom[c], to = view->gradTo[c];
    return static_cast<unsigned char>(from + static_cast<int>(static_cast<long long>(i) * (to - from) / steps));
}

// Writes the whole image, so backImage must already hold width x height x 3 bytes for the current
// size.
void fillGradient(SLview* view)
{
    const size_t rowBytes = static_cast<size_t>(view->width) * 3;
    // glDrawPixels draws the first row at the bottom, so the other mode runs from the bottom of
    // the window to the top.
    const bool across = view->useBackImage == kSlBackGradientAcross;
    for (int i = 0; i < view->height; ++i) {
        unsigned char* row = view->backImage + i * rowBytes;
        for (int x = 0; x < view->width; ++x)
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = across ? gradientAt(view, c, x, view->width) : gradientAt(view, c, i, view->height);
    }
}

} // namespace

// Components are on a 0 to 255 scale: 51 becomes 0.2 in clearColor. GL receives the colour at the
// next slMakeViewCurrent.
void slSetBackgroundColor(SLview* view, int r, int g, int b)
{
    if (!view)
        return;
    view->backColor[0] = r;
    view->backColor[1] = g;
    view->backColor[2] = b;
    view->clearColor[0] = r / 255.0f;
    view->clearColor[1] = g / 255.0f;
    view->clearColor[2] = b / 255.0f;
    view->clearColor[3] = 0;
}

// Only stores the colours; an existing image keeps its old ones until slCreateViewBackImage runs
// again.
void slSetBackgroundGradColor(SLview* view, int r1, int g1, int b1, int r2, int g2, int b2)
{
    if (!view)
        return;
    const int from[3] = {r1, g1, b1}, to[3] = {r2, g2, b2};
    for (int c = 0; c < 3; ++c) {
        view->gradFrom[c] = from[c];
        view->gradTo[c] = to[c];
    }
}

long slInitViewBackImage(SLview* view)
{
    if (!view)
        return kSlErrGeneral;
    view->useBackImage = 0;
    for (int c = 0; c < 3; ++c)
        view->backColor[c] = view->gradFrom[c] = view->gradTo[c] = 0;
    delete[] view->backImage;
    view->backImage = nullptr;
    return 0;
}

// Any nonzero value other than kSlBackGradientAcross selects the upward gradient. No image is
// built here, and slBeginDraw paints one only when both the mode and the image are set.
long slSetUseBackImage(SLview* view, int on)
{
    if (!view)
        return kSlErrGeneral;
    view->useBackImage = on == kSlBackGradientAcross ? kSlBackGradientAcross : on ? kSlBackGradientUp : 0;
    return 0;
}

long slCreateViewBackImage(SLview* view)
{
    if (!view)
        return kSlErrGeneral;
    delete[] view->backImage;
    view->backImage = nullptr;
    const size_t bytes = backImageBytes(view);
    if (bytes == 0)
        return kSlErrGeneral;
    // The trailing () zeroes the block, so the image is black when no gradient mode is set.
    view->backImage = new (std::nothrow) unsigned char[bytes]();
    if (!view->backImage)
        return kSlErrGeneral;
    if (view->useBackImage)
        fillGradient(view);
    if (slMakeViewCurrent(view)) {
        // Rows are packed without padding. At width 101 a row is 303 bytes, while GL's default
        // alignment of 4 would step 304 and skew the picture. The setting belongs to the context,
        // which is why the view is made current first.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Also releases the view, so it is no longer current on return.
        slEndDraw(view, 1);
    }
    return 0;
}

long slDestroyViewBackImage(SLview* view)
{
    if (!view)
        return kSlErrGeneral;
    delete[] view->backImage;
    view->backImage = nullptr;
    return 0;
}

long slClearViewBackImage(SLview* view)
{
    if (!view || !view->useBackImage || !view->backImage)
        return kSlErrGeneral;
    // Fails when the viewport is empty; nothing has been pushed then, so no slTerm2DGL is due.
    if (slInit2DGL() != 0)
        return kSlErrGeneral;
    // In the overlay projection this is the bottom left pixel of the window.
    glRasterPos2i(0, 0);
    // Depth writes are off so that the backdrop leaves the cleared depth buffer to the scene.
    glDepthMask(GL_FALSE);
    glDrawPixels(view->width, view->height, GL_RGB, GL_UNSIGNED_BYTE, view->backImage);
    glDepthMask(GL_TRUE);
    slTerm2DGL();
    return 0;
}
