// The view's life cycle and settings: create, bind to a drawing surface, destroy, and the
// setters that do not touch GL.
#include "glview/view_state.h"

#include "plat_draw_surface.h"
#include "sl_geom_status.h"
#include "sl_gl_state.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Font glyph lists of a view, built by the engine.
constexpr GLuint kFontFirstList = 1000;
// With the first list at 1000 this covers lists 1000 to 1255.
constexpr GLsizei kFontLists = 256;

// The angles are degrees about X, Y and Z. rotOrder is a character that combinedRotation switches
// on; '0' has no case there and takes the default.
struct ViewPlane {
    const wchar_t* name;
    double angle[3];
    char rotOrder;
};

const ViewPlane kViewPlanes[kSlViewPlanes] = {
    {L"XYPLANE", {0, 0, 0}, '0'},       {L"XZPLANE", {-90, 0, 0}, '0'},     {L"YZPLANE", {-90, 0, -90}, '0'},
    {L"ISOMETRIC", {-30, 0, -45}, '0'}, {L"ZXPLANE4", {0, 90, -90}, '1'},   {L"ZYPLANE", {0, 90, 0}, '4'},
    {L"YXPLANE", {0, 0, 90}, '5'},      {L"ZXPLANE", {0, 90, 90}, '4'},     {L"ISOMETRICX", {135, -90, 45}, '2'},
    {L"ISOMETRICY", {45, -45, 0}, '5'},
};

// Keeps NaN and infinity out of the view, where they would spread through the box and the
// matrices.
bool allFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// An index outside the table silently becomes row 0. Only the angles and the order are stored, so
// the caller must run rebuildProjection for the box to follow.
void selectPlaneRow(SLview* view, long index)
{
    if (index < 0 || index >= kSlViewPlanes)
        index = 0;
    view->planeIndex = static_cast<int32_t>(index);
    for (int i = 0; i < 3; ++i)
        view->angle[i] = kViewPlanes[index].angle[i];
    view->rotOrder = static_cast<uint32_t>(kViewPlanes[index].rotOrder);
}

// Deletes the view's GL objects with its context current, then drops the context record.
void dropContext(SLview* view)
{
    SLglcontext* context = view->context;
    if (!context)
        return;
    // glDeleteLists acts on the context that is current, so the lists are deleted only if this
    // view's surface can be made current. The record is dropped either way.
    if (context->ready && context->surface && context->surface->MakeCurrent()) {
        // releaseView calls Done on the surface only when this flag is set.
        view->isCurrent = 1;
        if (view->customAxisList) {
            glDeleteLists(view->customAxisList, 1);
            view->customAxisList = 0;
        }
        if (view->font.built) {
            if (glIsList(kFontFirstList))
                glDeleteLists(kFontFirstList, kFontLists);
            view->font.built = 0;
        }
    }
    // Must come before the delete, since releaseView reads the context record.
    releaseView(view);
    delete context;
    view->context = nullptr;
}

} // namespace

// Returns null when memory runs out. The zeroed view has no context and no size, so it cannot be
// drawn until slBuildView has succeeded.
SLview* slCreateView()
{
    SLview* view = new (std::nothrow) SLview;
    if (!view)
        return nullptr;
    std::memset(view, 0, sizeof *view);
    view->depthComposite = 1;
    return view;
}

// Can be called again to bind the view to another surface; the old record is released and
// replaced. On kSlViewNoContext the view may keep a record that is not ready, which makes
// slMakeViewCurrent return 0.
long slBuildView(SLview* view, PlatDrawSurface* surface, const char* /*name*/)
{
    if (!view)
        return kSlErrGeneral;
    if (view->context) {
        releaseView(view);
        delete view->context;
        view->context = nullptr;
    }
    view->context = new (std::nothrow) SLglcontext{surface, 0};
    if (!view->context || !surface || !surface->MakeCurrent())
        return kSlViewNoContext;
    view->context->ready = 1;
    view->isCurrent = 1;
    // Needs the context to be current, so it sits between MakeCurrent and releaseView. The
    // settings after the release are plain arithmetic and need no context.
    slGLSetDefaultState();
    releaseView(view);

    view->rangeMax = {100, 100, 100};
    view->rangeMin = {-100, -100, -100};
    view->width = view->height = 100;
    view->planeIndex = 0;
    view->showAxis = 0;
    selectPlaneRow(view, 0);
    rebuildProjection(view);
    return 0;
}

// The result is null in every case, so a caller can assign it straight back to its pointer.
SLview* slDestroyView(SLview* view)
{
    if (!view)
        return nullptr;
    // Goes first because it still reads the view's list names and font state.
    dropContext(view);
    delete[] view->backImage;
    view->backImage = nullptr;
    slDestroyBassViewBuf(view);
    delete view;
    return nullptr;
}

// The rebuild also recentres the rotation and discards zoom and scroll.
void slSetViewPlane(SLview* view, long index)
{
    if (!view)
        return;
    selectPlaneRow(view, index);
    rebuildProjection(view);
}

// Stores the angles only. The modelview picks them up at the next applyViewMatrices, while rotAll
// and the box stay as the last rebuildProjection left them.
void slSetViewAngle(SLview* view, double ax, double ay, double az)
{
    if (!view || !allFinite({ax, ay, az}))
        return;
    view->angle[0] = ax;
    view->angle[1] = ay;
    view->angle[2] = az;
}

void slGetViewAngle(SLview* view, double* ax, double* ay, double* az)
{
    if (!view)
        return;
    if (ax)
        *ax = view->angle[0];
    if (ay)
        *ay = view->angle[1];
    if (az)
        *az = view->angle[2];
}

// The first point is stored as the maximum and the second as the minimum. The new matrices go
// straight into the context current on the calling thread, and earlier zoom and scroll are lost.
void slSetViewRange(SLview* view, double x1, double y1, double z1, double x2, double y2, double z2)
{
    if (!view || !allFinite({x1, y1, z1, x2, y2, z2}))
        return;
    view->rangeMax = {x1, y1, z1};
    view->rangeMin = {x2, y2, z2};
    rebuildProjection(view);
    applyViewMatrices(view, kApplyProjection | kApplyModelview | kApplyViewport);
}

void slSetViewSize(SLview* view, int width, int height)
{
    if (!view || width <= 0 || height <= 0)
        return;
    view->width = width;
    view->height = height;
    // Fitting only ever widens the box, so it restarts from the home box; otherwise repeated
    // resizing would keep enlarging it.
    view->boxMax = view->homeMax;
    view->boxMin = view->homeMin;
    fitViewToWindow(view, 1);
    // The image must match the window size. If it cannot be rebuilt, the gradient is switched off
    // and the plain clear colour remains.
    if (view->useBackImage && slCreateViewBackImage(view) != 0) {
        delete[] view->backImage;
        view->backImage = nullptr;
        view->useBackImage = 0;
    }
}

// Zoom is relative to the present box: 2 halves the visible size, and a second 2 leaves a quarter.
void slSetViewZoom(SLview* view, double zoom)
{
    if (view && std::isfinite(zoom))
        fitViewToWindow(view, zoom);
}

// fx and fy are fractions of the visible size. With viewWidth 200, fx = 0.25 moves the box 50
// units left, so the scene shifts right; a positive fy shifts it down.
void slSetViewScroll(SLview* view, double fx, double fy)
{
    if (!view || !allFinite({fx, fy}))
        return;
    const double dx = fx * view->viewWidth, dy = fy * view->viewHeight;
    view->boxMin.x -= dx;
    view->boxMax.x -= dx;
    view->boxMin.y += dy;
    view->boxMax.y += dy;
    fitViewToWindow(view, 1);
    // The home box moves as well, so that a later resize keeps the scroll.
    view->homeMin.x -= dx;
    view->homeMax.x -= dx;
    view->homeMin.y += dy;
    view->homeMax.y += dy;
}

// Holds until the next rebuildProjection, which puts the centre back in the middle of the range.
void slSetRotateCenterView(SLview* view, double x, double y, double z)
{
    if (view && allFinite({x, y, z}))
        view->rotateCentre = {x, y, z};
}

void slSetViewDump(SLview* view, wchar_t* folder)
{
    if (!view || !folder)
        return;
    const size_t capacity = sizeof view->dumpFolder / sizeof view->dumpFolder[0];
    size_t n = 0;
    // Stops one element early to leave room for the terminator; a longer folder is cut off.
    for (; n + 1 < capacity && folder[n]; ++n)
        view->dumpFolder[n] = folder[n];
    view->dumpFolder[n] = L'\0';
}
