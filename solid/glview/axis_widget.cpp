// Axis widgets: three axes of a fixed screen size standing at a world point, and the
// view's orientation triad in the lower left corner.
#include "glview/overlay_draw.h"
#include "glview/view_state.h"
#include "sl_geom_status.h"
#include "sl_matrix.h"
#include "sl_view_overlay.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cwchar>
#include <cstring>
#include <new>

namespace {

// Draws two kinds of axis marker. For an SLglaxis, slSetPosWorldGLAxis projects the origin and
// three tips into window points, and slShowGLAxis draws from those alone, so a change of size,
// matrix or view shows only after the position is set again. The corner triad is compiled once
// into a display list kept in the view, replayed by slShowCustomGLAxis under the view's rotation
// and freed by slDestroyCustomGLAxis. The flags hold three groups of one bit per axis: lines,
// arrowheads and letters.
constexpr unsigned long kAllAxes = 0x7, kAllArrows = 0x70, kAllLetters = 0x700;
constexpr long kSmallestSize = 50;
constexpr double kTriadReach = 1.4;
constexpr int kTriadPixels = 100;
constexpr GLuint kFontFirstList = 1000;

// Takes at most six characters and then writes the terminator, so the target needs room for seven.
void copyLetter(wchar_t* to, const wchar_t* from)
{
    int n = 0;
    for (; n < 6 && from[n]; ++n)
        to[n] = from[n];
    to[n] = L'\0';
}

void axisLetter(const SLglaxis* axis, const SLview* view, int k)
{
    const tagSLintpos& o = axis->window[0];
    const tagSLintpos& e = axis->window[1 + k];
    glColor3ubv(axis->letterColor[k]);
    slGlCallCharLists(view, static_cast<float>(e.x + (e.x < o.x ? -1 : 1)),
                      static_cast<float>(e.y + (e.y <= o.y ? -1 : 1)), axis->letter[k],
                      static_cast<unsigned>(std::wcslen(axis->letter[k])));
}

// Lines, cones and (when the font exists) letters of the triad, in a new display list.
void buildTriadList(SLview* view)
{
    const GLuint list = glGenLists(1);
    // customAxisList stays 0 here, so the next show tries to build the list again.
    if (list == 0)
        return;
    GLUquadric* cone = gluNewQuadric();
    glNewList(list, GL_COMPILE);
    slRender(0x2000);
    glPushMatrix();
    glPushAttrib(GL_ENABLE_BIT);
    const GLfloat colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glBegin(GL_LINES);
    for (int k = 0; k < 3; ++k) {
        glColor3fv(colours[k]);
        glVertex3d(0, 0, 0);
        glVertex3d(k == 0, k == 1, k == 2);
    }
    glEnd();
    for (int k = 0; k < 3 && cone; ++k) {
        glColor3fv(colours[k]);
        glPushMatrix();
        // gluCylinder builds along +Z, so the cone is first turned onto X or Y. The shift then
        // follows the turned axis, and the cone spans 0.8 to 1.1 along it.
        if (k == 0)
            glRotated(90, 0, 1, 0);
        else if (k == 1)
            glRotated(-90, 1, 0, 0);
        glTranslated(0, 0, 0.8);
        gluQuadricDrawStyle(cone, GLU_FILL);
        gluCylinder(cone, 0.1, 0, 0.3, 8, 1);
        glPopMatrix();
    }
    glPopAttrib();
    // Tested only while compiling: a triad built before the font has no letters until
    // slDestroyCustomGLAxis drops the list and a later show rebuilds it.
    if (view->font.built) {
        for (int k = 0; k < 3; ++k) {
            glColor3fv(colours[k]);
            glRasterPos3d(1.2 * (k == 0), 1.2 * (k == 1), 1.2 * (k == 2));
            // The letter lists are numbered by character code, so X, Y and Z are 1088, 1089 and
            // 1090.
            glCallList(kFontFirstList + 'X' + k);
        }
    }
    glPopMatrix();
    glEndList();
    if (cone)
        gluDeleteQuadric(cone);
    view->customAxisList = list;
}

} // namespace

SLglaxis* slCreateGLAxis()
{
    SLglaxis* axis = new (std::nothrow) SLglaxis;
    if (!axis)
        return nullptr;
    // Also clears the window points, which slInitGLAxis leaves alone. With origin and tips equal,
    // slShowGLAxis draws nothing until a position is set.
    std::memset(axis, 0, sizeof *axis);
    slInitGLAxis(axis);
    return axis;
}

// Gives null back so that the caller can clear its pointer in the same statement.
SLglaxis* slDestroyGLAxis(SLglaxis* axis)
{
    delete axis;
    return nullptr;
}

long slInitGLAxis(SLglaxis* axis)
{
    if (!axis)
        return kSlErrGeneral;
    axis->size = 150;
    axis->flags = kAllAxes | kAllArrows | kAllLetters;
    std::memset(axis->lineColor, 255, sizeof axis->lineColor);
    std::memset(axis->letterColor, 255, sizeof axis->letterColor);
    copyLetter(axis->letter[0], L"X");
    copyLetter(axis->letter[1], L"Y");
    copyLetter(axis->letter[2], L"Z");
    slM4x4pReset(&axis->matrix);
    return 0;
}

long slSetColorGLAxis(SLglaxis* axis, int xr, int xg, int xb, int yr, int yg, int yb, int zr, int zg, int zb)
{
    if (!axis)
        return kSlErrGeneral;
    const int rgb[3][3] = {{xr, xg, xb}, {yr, yg, yb}, {zr, zg, zb}};
    // Lines and letters share the colour. Only the low byte of a value counts, so 300 becomes 44.
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c)
            axis->lineColor[k][c] = axis->letterColor[k][c] = static_cast<unsigned char>(rgb[k][c] & 0xFF);
    return 0;
}

long slSetDrawGLAxis(SLglaxis* axis, long bits)
{
    if (!axis)
        return kSlErrGeneral;
    axis->flags = static_cast<unsigned long>(bits) | (axis->flags & ~kAllAxes);
    return 0;
}

long slSetDrawArrowGLAxis(SLglaxis* axis, long bits)
{
    if (!axis)
        return kSlErrGeneral;
    // The bits are given in place, not shifted down: flags 0x777 with bits 0x20 become 0x727,
    // which leaves an arrowhead on Y alone.
    axis->flags = static_cast<unsigned long>(bits) | (axis->flags & ~kAllArrows);
    return 0;
}

long slSetDrawCharGLAxis(SLglaxis* axis, int bits)
{
    if (!axis)
        return kSlErrGeneral;
    axis->flags = static_cast<unsigned long>(bits) | (axis->flags & ~kAllLetters);
    return 0;
}

long slSetSizeGLAxis(SLglaxis* axis, int size)
{
    if (!axis)
        return kSlErrGeneral;
    // The floor keeps the arm length in slSetPosWorldGLAxis positive: size 50 leaves 25 - 16 = 9
    // pixels, while 32 would leave none.
    axis->size = size <= kSmallestSize ? kSmallestSize : size;
    return 0;
}

long slSetAxisCharGLAxis(SLglaxis* axis, const wchar_t* x, const wchar_t* y, const wchar_t* z)
{
    if (!axis)
        return kSlErrGeneral;
    const wchar_t* texts[3] = {x, y, z};
    for (int k = 0; k < 3; ++k)
        if (texts[k])
            copyLetter(axis->letter[k], texts[k]);
    return 0;
}

long slSetMatrixGLAxis(SLglaxis* axis, tagSLm4x4s* matrix)
{
    if (!axis)
        return kSlErrGeneral;
    // The matrix is copied, so the caller's may go away afterwards.
    if (matrix)
        axis->matrix = *matrix;
    else
        slM4x4pReset(&axis->matrix);
    return 0;
}

void slSetPosWorldGLAxis(SLglaxis* axis, SLview* view, txpos p)
{
    if (!axis || !view)
        return;
    axis->world = p;
    axis->window[0] = slGetScreenPoint2i(p);
    // Turns pixels into world units to hold the size on screen: size 150 at 2 pixels per unit
    // gives 59 / 2 = 29.5 units.
    const double length = (axis->size * 0.5 - 16) / view->pixelsPerUnit[0];
    for (int k = 0; k < 3; ++k) {
        // Row k of the matrix is the direction of axis k.
        const double* row = axis->matrix.m + 4 * k;
        axis->window[1 + k] = slGetScreenPoint2i({p.x + length * row[0], p.y + length * row[1], p.z + length * row[2]});
    }
    // Measures y from the opposite window edge: with height 600, 100 becomes 500.
    for (tagSLintpos& w : axis->window)
        w.y = view->height - w.y;
}

void slShowGLAxis(SLglaxis* axis, SLview* view)
{
    if (!axis || !view)
        return;
    for (int k = 0; k < 3; ++k) {
        // A hidden axis loses its arrowhead and letter too, whatever their own bits say.
        if (!(axis->flags & (1ul << k)))
            continue;
        const tagSLintpos& o = axis->window[0];
        const tagSLintpos& e = axis->window[1 + k];
        if (o.x == e.x && o.y == e.y)
            continue; // pointing at the viewer
        glColor3ubv(axis->lineColor[k]);
        drawArrow2D(o, e, 15, (axis->flags & (0x10ul << k)) != 0);
        if (axis->flags & (0x100ul << k))
            axisLetter(axis, view, k);
    }
}

void slShowCustomGLAxis(SLview* view)
{
    if (!view)
        return;
    GLdouble projection[16], modelview[16];
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Leaves before anything is pushed, so the matrix stacks stay balanced.
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLineWidth(2);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Letters start at 1.2 and cones end near 1.1, so a reach of 1.4 holds the triad at any
    // rotation. The depth runs from 0 to 2.8, and the shift by -1.4 below puts the origin in its
    // middle.
    glOrtho(-kTriadReach, kTriadReach, -kTriadReach, kTriadReach, 0, 2 * kTriadReach);
    glViewport(0, 0, kTriadPixels, kTriadPixels);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    if (view->customAxisList == 0)
        buildTriadList(view);
    // Comes before the rotation so that the shift stays along the line of sight; the other way
    // round it would turn with the view.
    glTranslated(0, 0, -kTriadReach);
    rotateLikeView(view);
    if (view->customAxisList)
        glCallList(view->customAxisList);
    // Undoes the pushes from the inside out. On return the matrix mode is model-view and the line
    // width is 1, whatever the caller had set.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glLoadMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glLoadMatrixd(modelview);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glLineWidth(1);
    glPopMatrix();
}

void slDestroyCustomGLAxis(SLview* view)
{
    if (!view || !view->customAxisList)
        return;
    // The GL context that holds the list must be current here. Clearing the number afterwards lets
    // a later show build a new one.
    glDeleteLists(view->customAxisList, 1);
    view->customAxisList = 0;
}
