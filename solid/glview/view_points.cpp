// Window and world points through the matrices and viewport of the current context.
#include "sl_view.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// A snapshot of the matrices and viewport taken on construction. The right context must be
// current, and the object does not follow later changes.
struct CurrentTransform {
    GLdouble modelview[16];
    GLdouble projection[16];
    GLint viewport[4];

    CurrentTransform()
    {
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
    }

    txpos project(const txpos& p) const
    {
        txpos w = {0, 0, 0};
        gluProject(p.x, p.y, p.z, modelview, projection, viewport, &w.x, &w.y, &w.z);
        return w;
    }

    txpos unproject(double x, double y, double z) const
    {
        txpos p = {0, 0, 0};
        gluUnProject(x, y, z, modelview, projection, viewport, &p.x, &p.y, &p.z);
        return p;
    }
};

} // namespace

// Adding 0.5 before the cast rounds to the nearest pixel. y is flipped to count from the top: at
// viewport height 600 a GL y of 150.2 gives 450.
tagSLintpos slGetScreenPoint2i(txpos p)
{
    const CurrentTransform t;
    const txpos w = t.project(p);
    return {static_cast<long>(w.x + 0.5), t.viewport[3] - static_cast<long>(w.y + 0.5)};
}

// Keeps the fractions, and z is the window depth.
txpos slGetScreenPoint3f(txpos p)
{
    const CurrentTransform t;
    const txpos w = t.project(p);
    return {w.x, t.viewport[3] - w.y, w.z};
}

// Keeps GL's direction, with y counted from the bottom.
tagSLintpos slGetGLScreenPoint2i(txpos p)
{
    const txpos w = CurrentTransform().project(p);
    return {static_cast<long>(w.x + 0.5), static_cast<long>(w.y + 0.5)};
}

txpos slGetGLScreenPoint3f(txpos p)
{
    return CurrentTransform().project(p);
}

// Takes the depth from the depth buffer, so the scene must already be drawn. Where nothing was
// drawn after a clear to 1, the point lies on the far plane.
txpos slGetWorldPointFromScreenPoint(int x, int y)
{
    const CurrentTransform t;
    const int glY = t.viewport[3] - y;
    GLfloat depth = 1.0f; // a point outside the frame reads as the far plane
    glReadPixels(x, glY, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return t.unproject(x, glY, depth);
}

// The inverse of slGetScreenPoint3f: z is a window depth, not a world distance. Null gives the
// origin.
txpos slGetWorldPoint3f(const txpos* p)
{
    if (!p)
        return {0, 0, 0};
    const CurrentTransform t;
    return t.unproject(p->x, t.viewport[3] - p->y, p->z);
}
