// Compositing the tile stock's colour and depth images into the GL frame with depth and
// stencil, the raster-position search it needs, the point way and block smoothing.
#include "glview/composite.h"
#include "sl_geom_status.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstddef>
#include <vector>

namespace {

// Merges a software-drawn image with what GL has already rendered, deciding pixel by pixel on
// depth. BassSetRasterPos has to succeed first, because BassCompositeDepthStencil draws both of
// its images from the current raster position. That composite runs in two passes joined by the
// stencil: the depth pass marks the pixels it wins and the colour pass fills only those.
// BassCompositePoints needs no raster position and sets up a projection matched to the viewport
// instead.
constexpr double kRasterDepthBias = 0.0005; // keeps the position in front of the image's nearest depth
constexpr double kDepthNudge = 0.001;
constexpr double kPixelNudge = 0.001;
constexpr int kRasterTries = 32;

bool hasSavedPick(const SLview* view)
{
    // One non-zero viewport number counts as a saved pick; an all-zero viewport makes the
    // unprojection use the live GL matrices.
    return view && (view->savedViewport[0] || view->savedViewport[1] || view->savedViewport[2] ||
                    view->savedViewport[3]);
}

bool rasterValid()
{
    // GL marks the position invalid when its point is clipped by the view volume, and glDrawPixels
    // then draws nothing.
    GLboolean valid = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    return valid == GL_TRUE;
}

void rasterAt(const SLview* view, double x, double y, double z)
{
    const txpos p = BassUnprojectWindowPoint(view, x, y, z);
    glRasterPos3d(p.x, p.y, p.z);
}

// Restores the two matrices and the viewport of a point composite however it is left.
struct PointFrameGuard {
    GLint viewport[4];
    ~PointFrameGuard()
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
};

uint32_t averageOfFour(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Each byte is summed apart so that nothing carries into its neighbour: 10 + 20 + 30 + 41
        // = 101 gives 25, and the largest sum, 1020, still fits as 255.
        const uint32_t sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) + ((d >> shift) & 0xFF);
        out |= (sum >> 2) << shift;
    }
    return out;
}

} // namespace

txpos BassUnprojectWindowPoint(const SLview* view, double x, double y, double z)
{
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    if (hasSavedPick(view)) {
        for (int i = 0; i < 16; ++i) {
            modelview[i] = view->savedModelview[i];
            projection[i] = view->savedProjection[i];
        }
        for (int i = 0; i < 4; ++i)
            viewport[i] = view->savedViewport[i];
    } else {
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
    }
    txpos p = {0, 0, 0};
    gluUnProject(x, y, z, modelview, projection, viewport, &p.x, &p.y, &p.z);
    return p;
}

bool BassSetRasterPos(const SLview* view, double x, double y, double z)
{
    x = static_cast<double>(static_cast<long>(x));
    y = static_cast<double>(static_cast<long>(y));
    z -= kRasterDepthBias;
    rasterAt(view, x, y, z);
    if (rasterValid())
        return true;
    for (int i = 0;; ++i) {
        // Depth and sideways steps alternate: a start at z 0.5 is tried at 0.4995, then at 0.4985,
        // then with x and y 0.001 further on. The sideways steps add up to less than 0.02 pixel,
        // so the image keeps its whole-pixel corner.
        if (i % 2 == 0)
            z -= kDepthNudge;
        else
            x += kPixelNudge, y += kPixelNudge;
        rasterAt(view, x, y, z);
        // The position set just before is not tested on this way out, so after a failure the
        // raster position has moved and must not be drawn from.
        if (i > kRasterTries || z <= 0)
            return false;
        if (rasterValid())
            return true;
    }
}

void BassCompositeDepthStencil(const uint32_t* color, const float* depth, const wchar_t* dumpFolder, double x,
                               double y, double z, long width, long height)
{
    (void)z;
    if (!color || !depth || width <= 0 || height <= 0)
        return;
    const bool dumps = dumpFolder && dumpFolder[0];
    glEnable(GL_STENCIL_TEST);
    GLint keptClear = 0;
    // The clear value is lasting GL state, so it is read here and put back at the end. Clearing to
    // 1 leaves 0 free to mean "taken by the image".
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &keptClear);
    glClearStencil(1);
    glClear(GL_STENCIL_BUFFER_BIT);
    if (dumps) {
        BassDumpBuffer(GlDumpKind::Stencil, dumpFolder, L"StencilBuf_init.txt", x, y, width, height);
        BassDumpBuffer(GlDumpKind::Depth, dumpFolder, L"DepthBuf_init.txt", x, y, width, height);
        BassDumpBuffer(GlDumpKind::Color, dumpFolder, L"ColorBuf_init.txt", x, y, width, height);
    }

    // Depth pass: every image pixel nearer than the frame writes its depth and marks itself
    // with stencil 0.
    glDepthMask(GL_TRUE);
    // Depth pixels carry the current raster colour, which would otherwise be painted over the
    // frame.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    // The third operation applies only where the depth test passes. With a less-than test, image
    // depth 0.4 over frame depth 0.6 stores 0.4 and sets the stencil to 0, while 0.7 over 0.6
    // leaves the stencil at 1.
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
    glDrawPixels(static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_DEPTH_COMPONENT, GL_FLOAT, depth);
    if (dumps) {
        BassDumpState(dumpFolder);
        BassDumpBuffer(GlDumpKind::Stencil, dumpFolder, L"StencilBuf_afterDepth.txt", x, y, width, height);
        BassDumpBuffer(GlDumpKind::Depth, dumpFolder, L"DepthBuf_afterDepth.txt", x, y, width, height);
    }

    // Colour pass: colour reaches exactly the marked pixels.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // Colour pixels carry the raster position's depth; writing it would wipe out the image depths
    // stored by the first pass.
    glDepthMask(GL_FALSE);
    glStencilFunc(GL_EQUAL, 0, ~0u);
    glDrawPixels(static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE, color);
    if (dumps) {
        BassDumpBuffer(GlDumpKind::Depth, dumpFolder, L"DepthBuf_afterCol.txt", x, y, width, height);
        BassDumpBuffer(GlDumpKind::Color, dumpFolder, L"ColorBuf_afterCol.txt", x, y, width, height);
        BassDumpError(dumpFolder);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glClearStencil(keptClear);
}

void BassCompositePoints(const uint32_t* color, const float* depth, double x, double y, long width, long height)
{
    if (!color || !depth || width <= 0 || height <= 0)
        return;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return;
    std::vector<GLfloat> vertices;
    vertices.reserve(static_cast<size_t>(width) * height * 3);
    for (long j = 0; j < height; ++j)
        for (long k = 0; k < width; ++k) {
            vertices.push_back(static_cast<GLfloat>(x + k));
            vertices.push_back(static_cast<GLfloat>(y + j));
            // The projection looks down negative z over -1 to 1, so this undoes its mapping: depth
            // 0.25 becomes z 0.5 and lands at window depth 0.25 again.
            vertices.push_back(1 - 2 * depth[j * width + k]);
        }
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, viewport[2], 0, viewport[3]);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Created only after both matrix pushes, so its two pops match them; the early returns above
    // have pushed nothing.
    const PointFrameGuard restore{{viewport[0], viewport[1], viewport[2], viewport[3]}};
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    glEnable(GL_DEPTH_TEST);
    glPointSize(1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, color);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(width * height));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}

long BassSmoothBlocks(uint32_t* image, long width, long height, long s)
{
    if (!image || width <= 0 || height <= 0 || s <= 0)
        return kSlErrGeneral;
    const auto at = [&](long r, long c) { return image[r * width + c]; };
    for (long r = 0; r < height; r += s)
        for (long c = 0; c < width; c += s) {
            const bool right = c + s < width, below = r + s < height;
            const uint32_t tl = at(r, c);
            const uint32_t tr = right ? at(r, c + s) : tl;
            const uint32_t bl = below ? at(r + s, c) : tl;
            // A missing neighbour is replaced by the nearest one present. With four blocks whose
            // corners are 10, 20 above 30, 40, the results are 25, 30 above 35, 40. Working in
            // place is sound because the right and lower blocks are read before they are
            // overwritten.
            const uint32_t br = right && below ? at(r + s, c + s) : (right ? tr : bl);
            const uint32_t value = averageOfFour(tl, tr, bl, br);
            for (long y = r; y < r + s && y < height; ++y)
                for (long x = c; x < c + s && x < width; ++x)
                    image[y * width + x] = value;
        }
    return 0;
}
