// Making a view current on the drawing thread, the frame around drawing, the render
// states and the 2D overlay mode.
#include "glview/view_state.h"

#include "plat_draw_surface.h"
#include "sl_geom_status.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// The matrices and viewport in force before the 2D overlay mode, per drawing thread.
struct Saved2D {
    bool active = false;
    GLdouble projection[16];
    GLdouble modelview[16];
    GLint viewport[4];
};

// One slot per thread, not a stack: a second slInit2DGL before slTerm2DGL overwrites the first
// saved state.
Saved2D& saved2D()
{
    thread_local Saved2D saved;
    return saved;
}

bool hasContext(const SLview* view)
{
    return view->context && view->context->ready && view->context->surface;
}

} // namespace

// Returns a reference so that callers can assign the thread's current view through it.
SLview*& currentView()
{
    thread_local SLview* view = nullptr;
    return view;
}

// Done is called only for a view flagged as current, and the thread's pointer is cleared only if
// it names this view. The view must not be null.
void releaseView(SLview* view)
{
    if (view->isCurrent && hasContext(view)) {
        view->context->surface->Done();
        view->isCurrent = 0;
    }
    if (currentView() == view)
        currentView() = nullptr;
}

// Returns 1 on success and 0 without a usable context. view must not be null.
int slMakeViewCurrent(SLview* view)
{
    if (currentView() != view) {
        releaseView(view);
        currentView() = nullptr;
    }
    if (!hasContext(view) || !view->context->surface->MakeCurrent())
        return 0;
    view->isCurrent = 1;
    // Loaded on every call, even if the view was already current, so size, angle and colour
    // changes made by the setters take effect here.
    applyViewMatrices(view, kApplyProjection | kApplyModelview | kApplyViewport);
    glClearColor(view->clearColor[0], view->clearColor[1], view->clearColor[2], view->clearColor[3]);
    currentView() = view;
    return 1;
}

// After a result of 1 the caller draws and then calls slEndDraw, which releases the view.
int slBeginDraw(SLview* view, int clear)
{
    if (!view || !slMakeViewCurrent(view))
        return 0;
    if (clear) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Has to follow the glClear, which would wipe the image out.
        if (view->backImage && view->useBackImage)
            slClearViewBackImage(view);
    }
    return 1;
}

void slEndDraw(SLview* view, int swap)
{
    if (!view)
        return;
    // Swapping and flushing need the context, so both come before releaseView.
    if (swap && hasContext(view) && view->isCurrent)
        view->context->surface->Swap();
    if (view->isCurrent)
        glFlush();
    releaseView(view);
    currentView() = nullptr;
}

// Bit 1 wins over the others: 3 gives the lit, filled state. Without it, 2 gives unlit lines and
// 0x2000 unlit filled faces. With none of these bits the GL state is left alone.
void slRender(long flags)
{
    if (flags & 1) {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHT1);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glShadeModel(GL_SMOOTH);
    } else if (flags & (2 | 0x2000)) {
        glShadeModel(GL_FLAT);
        glPolygonMode(GL_FRONT_AND_BACK, (flags & 2) ? GL_LINE : GL_FILL);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        glDisable(GL_LIGHT1);
    }
}

// lights needs two readable elements when given. An element counts as on when it is nonzero, so
// the character '0' also switches its light on; null turns both off.
void slRenderLightMode(long flags, wchar_t* lights)
{
    if (!(flags & 1)) {
        if (flags & 2)
            slRender(2);
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    const bool light0 = lights && lights[0], light1 = lights && lights[1];
    light0 ? glEnable(GL_LIGHT0) : glDisable(GL_LIGHT0);
    light1 ? glEnable(GL_LIGHT1) : glDisable(GL_LIGHT1);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
}

long slInit2DGL()
{
    Saved2D& saved = saved2D();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Returns before anything is saved or pushed, which leaves active unset.
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return kSlErrGeneral;
    glGetDoublev(GL_PROJECTION_MATRIX, saved.projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, saved.modelview);
    for (int i = 0; i < 4; ++i)
        saved.viewport[i] = viewport[i];
    saved.active = true;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel, with the origin at the bottom left and y going up.
    gluOrtho2D(0, viewport[2], 0, viewport[3]);
    glMatrixMode(GL_MODELVIEW);
    // The modelview is overwritten without a push; slTerm2DGL reloads it from the saved copy.
    glLoadIdentity();
    slRender(0x2000);
    return 0;
}

// Restores the matrices and the viewport but not the render states set by slRender. The matrix
// mode is left at modelview.
void slTerm2DGL()
{
    Saved2D& saved = saved2D();
    if (!saved.active) // a failed or missing slInit2DGL pushed nothing to pop
        return;
    saved.active = false;
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glLoadMatrixd(saved.projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(saved.modelview);
    glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
}

// glGetError hands out one recorded error and clears it, so a second call may report another. Null
// means no error.
const unsigned char* slCheckOpenGLError()
{
    const GLenum error = glGetError();
    return error == GL_NO_ERROR ? nullptr : gluErrorString(error);
}

const unsigned char* slGetOpenGLVersion()
{
    return glGetString(GL_VERSION);
}

int slIsSupportOpenGLExtension(wchar_t* name)
{
    // No caller relies on it: an extension is never reported as supported.
    (void)name;
    return 0;
}
