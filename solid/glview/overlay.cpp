// Scene markers: 3D arrows, the view's axis cross, 2D marks and text labels.
#include "glview/overlay_draw.h"
#include "sl_geom_status.h"
#include "sl_view_overlay.h"

#include <GL/gl.h>

#include <cmath>
#include <cwchar>
#include "tx_math.h"

namespace {

// Draws markers from plain GL primitives, plus text from prebuilt character lists. The axis cross
// and the 2D marks run through inOverlay, which brackets them with the overlay mode, and they flip
// y from top-down view coordinates to GL's bottom-up ones. The 3D arrow draws in the current scene
// matrices instead. The string functions take their coordinates as given and end in callCharLists,
// which does nothing until the view's font is built.
constexpr double kHeadLength = 14; // pixels from apex to the back corners of a 2D head
constexpr GLuint kFontFirstList = 1000;

// Runs the drawing in the 2D overlay mode with depth writes off and the matrix pushed.
template <class Draw> void inOverlay(Draw draw)
{
    // If the overlay mode cannot be entered, nothing is drawn and slTerm2DGL is not called, so the
    // two stay paired.
    if (slInit2DGL() != 0)
        return;
    glDepthMask(GL_FALSE);
    glPushMatrix();
    glLineWidth(1);
    draw();
    glPopMatrix();
    glDepthMask(GL_TRUE);
    slTerm2DGL();
}

void filledQuarter(double x, double y, double fromDegrees)
{
    glBegin(GL_POLYGON);
    glVertex2d(x, y);
    // Ten points from 0 to 90 degrees inclusive, at the same radius as the circle outline, so the
    // filling meets it.
    for (int k = 0; k < 10; ++k) {
        const double a = (fromDegrees + 10 * k) / kRadToDeg;
        glVertex2d(x + 10 * std::cos(a), y + 10 * std::sin(a));
    }
    glEnd();
}

void markAt(double x, double y, double angle, int kind)
{
    // The top four bits are dropped before the kinds are compared; the filled-quarters flag is
    // tested on the unmasked value.
    switch (kind & 0x0FFFFFFF) {
    case kSlMarkArrowHead:
        drawArrowHead2D(x, y, angle, 20);
        break;
    case kSlMarkSquare: {
        const double a = angle + kPi / 4, b = angle + 3 * kPi / 4;
        // Two corners are cut to whole pixels and the other two mirror them. At angle 0, 5 * cos
        // 45° = 3.53 becomes 3, giving corners (3,3), (-3,3), (-3,-3), (3,-3) in order round the
        // square.
        const double ux = std::trunc(5 * std::cos(a)), uy = std::trunc(5 * std::sin(a));
        const double wx = std::trunc(5 * std::cos(b)), wy = std::trunc(5 * std::sin(b));
        glBegin(GL_POLYGON);
        glVertex2d(x + ux, y + uy);
        glVertex2d(x + wx, y + wy);
        glVertex2d(x - ux, y - uy);
        glVertex2d(x - wx, y - wy);
        glEnd();
        break;
    }
    case kSlMarkCircle:
        glBegin(GL_LINE_LOOP);
        for (int k = 0; k < kSlCirclePoints; ++k)
            glVertex2d(x + 10 * std::cos(k * 10 / kRadToDeg), y + 10 * std::sin(k * 10 / kRadToDeg));
        glEnd();
        if (kind & kSlMarkFilledQuarters) {
            filledQuarter(x, y, 0);
            filledQuarter(x, y, 180);
        }
        break;
    default:
        break;
    }
}

} // namespace

void drawArrowHead2D(double x, double y, double angle, double halfAngle)
{
    // The direction is in radians but the half angle is in degrees. An apex at (100,100) with
    // angle 0 and half angle 20 gets back corners near (86.8,95.2) and (86.8,104.8).
    const double back = angle + kPi, spread = halfAngle / kRadToDeg;
    glBegin(GL_TRIANGLES);
    glVertex2d(x, y);
    glVertex2d(x + kHeadLength * std::cos(back + spread), y + kHeadLength * std::sin(back + spread));
    glVertex2d(x + kHeadLength * std::cos(back - spread), y + kHeadLength * std::sin(back - spread));
    glEnd();
}

void drawArrow2D(const tagSLintpos& start, const tagSLintpos& end, double halfAngle, bool head)
{
    // Coinciding ends have no direction, as when an axis points straight at the viewer; atan2
    // would turn the head to angle 0.
    if (start.x == end.x && start.y == end.y)
        return;
    glBegin(GL_LINES);
    glVertex2d(start.x, start.y);
    glVertex2d(end.x, end.y);
    glEnd();
    if (head)
        drawArrowHead2D(end.x, end.y, std::atan2(end.y - start.y, end.x - start.x), halfAngle);
}

void callCharLists(const SLview* view, const wchar_t* text, size_t count)
{
    if (!view || !view->font.built || !text)
        return;
    glPushAttrib(GL_POLYGON_BIT);
    glPushMatrix();
    for (size_t k = 0; k < count; ++k)
        if (text[k] >= 0 && text[k] <= 255)
            glCallList(kFontFirstList + static_cast<GLuint>(text[k]));
    glPopMatrix();
    glPopAttrib();
}

void slGlCallCharLists(const SLview* view, float x, float y, const wchar_t* text, unsigned count)
{
    // Checked here as well as in callCharLists, so a refused call leaves the raster position
    // alone.
    if (!view || !view->font.built || !text)
        return;
    glRasterPos2f(x, y);
    callCharLists(view, text, count);
}

long slDrawArrowGL(txpos start, txpos direction, double length, int lineWidth)
{
    glPushMatrix();
    glTranslated(start.x, start.y, start.z);
    const double dx = direction.x, dy = direction.y, dz = direction.z;
    // Together the two turns carry the z axis onto the direction: (0,1,0) gives -90 degrees about
    // x and none about y. Only the direction's ratios matter, since the length is separate, and a
    // zero direction draws along z.
    glRotated(std::atan2(-dy, dz) * kRadToDeg, 1, 0, 0);
    glRotated(std::atan2(dx, std::sqrt(dy * dy + dz * dz)) * kRadToDeg, 0, 1, 0);
    glLineWidth(static_cast<GLfloat>(lineWidth));
    glBegin(GL_LINES);
    glVertex3d(0, 0, 0);
    glVertex3d(0, 0, length);
    glEnd();
    glLineWidth(1);
    // The head is a wire cone a quarter of the length long: length 80 gives radius 10 and a base
    // at 60. Each step adds one side line and one base edge.
    const double r = length / 8, base = length - 2 * r;
    glBegin(GL_LINES);
    for (int k = 0; k < 12; ++k) {
        const double a = k * 30 / kRadToDeg, b = (k + 1) * 30 / kRadToDeg;
        glVertex3d(0, 0, length);
        glVertex3d(r * std::cos(a), r * std::sin(a), base);
        glVertex3d(r * std::cos(a), r * std::sin(a), base);
        glVertex3d(r * std::cos(b), r * std::sin(b), base);
    }
    glEnd();
    glPopMatrix();
    return 0;
}

long slDrawAxisGL(SLview* view)
{
    if (!view || !view->showAxis)
        return 0;
    inOverlay([view] {
        glColor3f(view->axisColor[0], view->axisColor[1], view->axisColor[2]);
        // With a height of 600, a view y of 100 becomes 500.
        const auto gl = [view](tagSLintpos p) { return tagSLintpos{p.x, view->height - p.y}; };
        for (const tagSLintpos& end : {view->axisEndX, view->axisEndY, view->axisEndZ})
            drawArrow2D(gl(view->axisOrigin), gl(end), 20);
    });
    return 0;
}

long slDrawMarkGL(SLview* view, tagSLintpos* point, double angle, int kind, float* colour)
{
    if (!view || !point || !colour)
        return kSlErrGeneral;
    const double x = point->x, y = view->height - point->y;
    inOverlay([&] {
        glColor3f(colour[0], colour[1], colour[2]);
        markAt(x, y, angle, kind);
    });
    return 0;
}

long slDrawPointStringGL(wchar_t* text, SLview* view, tagSLintpos* point, tagSLintpos* offset)
{
    if (!view || !point)
        return kSlErrGeneral;
    // The point's y is not flipped and no overlay mode is entered, so the caller must already have
    // a matching projection in place.
    glBegin(GL_POINTS);
    glVertex2d(point->x, point->y);
    glEnd();
    if (text && view->font.built) {
        const long dx = offset ? offset->x : 0, dy = offset ? offset->y : 0;
        slGlCallCharLists(view, static_cast<float>(point->x + dx), static_cast<float>(point->y + dy), text,
                          static_cast<unsigned>(std::wcslen(text)));
    }
    return 0;
}

long slDrawStringGL(SLview* view, const wchar_t* text, int x, int y)
{
    if (!view)
        return kSlErrGeneral;
    if (text && view->font.built) {
        slGlCallCharLists(view, static_cast<float>(x), static_cast<float>(y), text,
                          static_cast<unsigned>(std::wcslen(text)));
    }
    return 0;
}

void slDrawChar(SLview* view, wchar_t c)
{
    const wchar_t text[2] = {c, L'\0'};
    // Draws at the current raster position, which the caller has to set beforehand.
    if (c != L'\0')
        callCharLists(view, text, 1);
}
