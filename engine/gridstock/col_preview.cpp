// Drawing the collision preview overlay of the tool and holder in the XZ side view, the region
// beyond the limit point shown red through the stencil.
#include "gridstock/col_preview.h"

#include <GL/gl.h>

#include <cmath>

#include "drawing/view_postures.h"
#include "sl_view.h"
#include "sl_view_overlay.h"
#include "tools/tool_preview.h"

namespace {

constexpr float kFar = 999.9f;
constexpr float kAxisReach = 9999.9f;

void strip(float x0, float z0, float x1, float z1)
{
    glBegin(GL_LINE_STRIP);
    glVertex3f(x0, 0, z0);
    glVertex3f(x1, 0, z1);
    glEnd();
}

void stippled(float r, float g, float b)
{
    glLineStipple(3, 0xAAAA);
    glEnable(GL_LINE_STIPPLE);
    glLineWidth(1);
    glColor4f(r, g, b, 1);
}

// Window coordinates of a world point through the current GL matrices and viewport.
bool glProject(void*, const double* p, double* window)
{
    double m[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    double eye[4], clip[4];
    for (int i = 0; i < 4; ++i)
        eye[i] = m[i] * p[0] + m[4 + i] * p[1] + m[8 + i] * p[2] + m[12 + i];
    for (int i = 0; i < 4; ++i)
        clip[i] = pr[i] * eye[0] + pr[4 + i] * eye[1] + pr[8 + i] * eye[2] + pr[12 + i] * eye[3];
    if (std::fabs(clip[3]) < 1e-300)
        return false;
    window[0] = vp[0] + (clip[0] / clip[3] + 1) * vp[2] / 2;
    window[1] = vp[1] + vp[3] - (clip[1] / clip[3] + 1) * vp[3] / 2; // y down
    return std::isfinite(window[0]) && std::isfinite(window[1]);
}

long viewBegin2D(void*) { return slInit2DGL(); }
void viewEnd2D(void*) { slTerm2DGL(); }

void viewDrawMarker(void* view, int kind, uint32_t colour, int x, int y)
{
    float rgb[3] = {((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f};
    tagSLintpos point{};
    point.x = x, point.y = y;
    slDrawMarkGL(static_cast<SLview*>(view), &point, 0, kind == kColPreviewMarker ? kSlMarkSquare : kind, rgb);
}

} // namespace

ColPreviewServices grdGlColPreviewServices(void* view)
{
    ColPreviewServices s;
    s.view = view;
    s.projectPoint = glProject;
    s.begin2D = viewBegin2D;
    s.drawMarker = viewDrawMarker;
    s.end2D = viewEnd2D;
    return s;
}

long grdDrawColPreviewOverlay(const ColPreviewServices& services)
{
    const auto x0 = static_cast<float>(motColPreviewLimit().x0), z0 = static_cast<float>(motColPreviewLimit().z0);
    stippled(0.9f, 0.9f, 0.9f); // the tool axis
    strip(0, -kAxisReach, 0, kAxisReach);
    glDisable(GL_LINE_STIPPLE);
    stippled(1, 0, 1); // the limit lines
    strip(x0, z0, kFar, z0);
    strip(x0, kFar, x0, 0);
    glDisable(GL_LINE_STIPPLE);
    // only what the profile's stencil pass covered turns red
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 1, 1);
    glColor4f(1, 0, 0, 1);
    glBegin(GL_POLYGON);
    glVertex3f(x0, 0, z0);
    glVertex3f(kFar, 0, z0);
    glVertex3f(kFar, 0, 0);
    glVertex3f(x0, 0, 0);
    glEnd();
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    const double limit[3] = {x0, 0, z0};
    double window[2];
    if (services.projectPoint && services.projectPoint(services.view, limit, window) && services.begin2D &&
        services.begin2D(services.view) == 0) {
        const int x = static_cast<int>(window[0] + 0.5), y = static_cast<int>(window[1] + 0.5);
        if (services.drawMarker)
            services.drawMarker(services.view, kColPreviewMarker, kColPreviewMarkerColour, x, y);
        if (services.end2D)
            services.end2D(services.view);
    }
    return 0;
}

void grdDrawColPreviewLayer(const ColPreviewServices& services)
{
    if (services.drawProfile)
        services.drawProfile(services.view, 1);
    grdDrawColPreviewOverlay(services);
    if (services.drawProfile)
        services.drawProfile(services.view, 0);
}

namespace {

// The preview tool's stencil pass: it marks where the tool covers the window, drawing nothing.
void previewToolStencil(void*, int stencilPass)
{
    if (!stencilPass)
        return;
    // the tool's drawing sets its own render state: whatever it enables goes with the pass
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT |
                 GL_DEPTH_BUFFER_BIT);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_ALWAYS); // the drawn tool's own depth must not hide it from the pass
    toolDrawPreviewProfile(kPreviewMill);
    glPopAttrib();
}

} // namespace

void grdDrawCollisionPreview(postures* view)
{
    if (!view || !view->view)
        return;
    // The shaded tool is drawn first and the overlay over it, unhidden: the marked region
    // lies in the tool's middle plane, behind its near faces.
    toolDrawPreviewProfile(kPreviewMill);
    ColPreviewServices services = grdGlColPreviewServices(view->view);
    services.drawProfile = previewToolStencil;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POLYGON_BIT | GL_STENCIL_BUFFER_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    grdDrawColPreviewLayer(services);
    glPopAttrib();
}
