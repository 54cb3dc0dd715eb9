// The view's orthographic projection: the box that holds the turned view range, its fit
// to the window's aspect, zoom, and the GL matrices built from it.
#include "glview/view_state.h"

#include "sl_angle.h"
#include "sl_matrix.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Serves both as the smallest accepted zoom and as the extent below which a box side counts as
// empty.
constexpr double kTiny = 1e-10;

// Row-vector rotation by +degrees in the plane of axes first -> second (X: 1, 2; Y: 2, 0;
// Z: 0, 1).
tagSLm4x4s axisRotation(double degrees, int first, int second)
{
    tagSLm4x4s m;
    slM4x4pReset(&m);
    // With 90 degrees about Z, c is 0 and s is 1, so the row vector (1, 0, 0) becomes (0, 1, 0).
    const double c = std::cos(degrees * kDegree), s = std::sin(degrees * kDegree);
    m.m[first * 4 + first] = c;
    m.m[first * 4 + second] = s;
    m.m[second * 4 + first] = -s;
    m.m[second * 4 + second] = c;
    return m;
}

// Not every order uses every angle: the default ignores the Y angle, and '4' ignores X but adds a
// fixed 90 degree turn about Y.
tagSLm4x4s combinedRotation(const SLview* view)
{
    switch (view->rotOrder) {
    case '1':
        return slM4x4Concate(view->rotZ, view->rotY);
    case '2':
        return slM4x4Concate(slM4x4Concate(view->rotX, view->rotZ), view->rotY);
    case '3':
        return slM4x4Concate(view->rotX, view->rotY);
    case '4':
        return slM4x4Concate(slM4x4Concate(view->rotY, view->rotZ), axisRotation(90, 2, 0));
    case '5':
        return slM4x4Concate(view->rotY, view->rotX);
    default:
        return slM4x4Concate(view->rotZ, view->rotX);
    }
}

// Leaves z alone, so fitting and zooming keep the depth range.
void setBox(txpos& max, txpos& min, double left, double right, double bottom, double top)
{
    min.x = left;
    max.x = right;
    min.y = bottom;
    max.y = top;
}

} // namespace

// Starts the view over from its range and angles: the rotation centre, the box and the home box
// are all replaced, which drops zoom and scroll. Makes no GL calls.
void rebuildProjection(SLview* view)
{
    const txpos& a = view->rangeMax;
    const txpos& b = view->rangeMin;
    view->rotateCentre = {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    view->rotX = axisRotation(view->angle[0], 1, 2);
    view->rotY = axisRotation(view->angle[1], 2, 0);
    view->rotZ = axisRotation(view->angle[2], 0, 1);
    view->rotAll = combinedRotation(view);

    // Starts inside out, so the first corner replaces both limits.
    txpos lo = {DBL_MAX, DBL_MAX, DBL_MAX}, hi = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of corner picks the maximum or minimum on one axis: 5 is binary 101 and takes
        // a.x, b.y and a.z.
        const txpos p = slMultiM4x4({corner & 1 ? a.x : b.x, corner & 2 ? a.y : b.y, corner & 4 ? a.z : b.z},
                                    &view->rotAll);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    view->extentCentre[0] = (lo.x + hi.x) / 2;
    view->extentCentre[1] = (lo.y + hi.y) / 2;
    // Adds a 20 percent margin around the larger side. A range of -100 to 100 without rotation
    // spans 200, so s is 240, the box runs from -120 to 120 and far is 5 x 240 = 1200.
    const double s = 1.2 * std::max(hi.x - lo.x, hi.y - lo.y);
    const double far = 5 * std::max(s, hi.z - lo.z);
    view->boxMin = {-s / 2, -s / 2, 0};
    view->boxMax = {s / 2, s / 2, far};
    // Saved before the fit, so home keeps the square box and each resize can be fitted from it.
    view->homeMin = view->boxMin;
    view->homeMax = view->boxMax;
    fitViewToWindow(view, 1);
}

// Divides the box by zoom about its centre, then widens one side to match the window's aspect.
void fitViewToWindow(SLview* view, double zoom)
{
    // Zero and negative zooms also end up here and count as no zoom.
    if (zoom < kTiny)
        zoom = 1;
    // The home box is scaled too, so that slSetViewSize, which restarts from it, keeps the zoom.
    if (zoom != 1) {
        const double cx = (view->homeMax.x + view->homeMin.x) / 2, cy = (view->homeMax.y + view->homeMin.y) / 2;
        const double hw = (view->homeMax.x - view->homeMin.x) / zoom / 2;
        const double hh = (view->homeMax.y - view->homeMin.y) / zoom / 2;
        setBox(view->homeMax, view->homeMin, cx - hw, cx + hw, cy - hh, cy + hh);
    }
    if (view->width > 0 && view->height > 0) {
        const double dx = (view->boxMax.x - view->boxMin.x) / zoom, dy = (view->boxMax.y - view->boxMin.y) / zoom;
        const double aspect = static_cast<double>(view->width) / view->height;
        // Takes the larger need, so nothing is cropped. A 240 x 240 box in a 200 x 100 window has
        // aspect 2, giving w = 480 and h = 240.
        const double w = std::max(dx, dy * aspect), h = w / aspect;
        const double cx = (view->boxMax.x + view->boxMin.x) / 2, cy = (view->boxMax.y + view->boxMin.y) / 2;
        setBox(view->boxMax, view->boxMin, cx - w / 2, cx + w / 2, cy - h / 2, cy + h / 2);
    }
    view->viewWidth = view->boxMax.x - view->boxMin.x;
    view->viewHeight = view->boxMax.y - view->boxMin.y;
    view->pixelsPerUnit[0] = std::fabs(view->viewWidth) < kTiny ? 1 : view->width / view->viewWidth;
    view->pixelsPerUnit[1] = std::fabs(view->viewHeight) < kTiny ? 1 : view->height / view->viewHeight;
    // The length in world units that covers 50 pixels: at 200 pixels for 480 units it is 120.
    view->axisLength = 50 / view->pixelsPerUnit[0];
}

// Multiplies into the current matrix, so the modelview must be selected. GL applies the last call
// to the points first: order '2' turns about X, then Z, then Y, the sequence of the factors in
// combinedRotation.
void rotateLikeView(const SLview* view)
{
    const double* a = view->angle;
    if (view->rotOrder == '2') {
        glRotated(a[1], 0, 1, 0);
        glRotated(a[2], 0, 0, 1);
        glRotated(a[0], 1, 0, 0);
        return;
    }
    glRotated(a[0], 1, 0, 0);
    if (a[1] != 0)
        glRotated(a[1], 0, 1, 0);
    glRotated(a[2], 0, 0, 1);
}

void applyViewMatrices(SLview* view, long flags)
{
    const double left = view->boxMin.x, right = view->boxMax.x, bottom = view->boxMin.y, top = view->boxMax.y;
    const double nearZ = view->boxMin.z, farZ = view->boxMax.z;
    // glOrtho rejects equal planes, so an empty box leaves all GL state as it was.
    if (std::fabs(right - left) <= kTiny || std::fabs(top - bottom) <= kTiny || std::fabs(farZ - nearZ) <= kTiny)
        return;
    // No glLoadIdentity here: slBeginPick has just loaded the pick matrix, and the projection must
    // multiply onto it.
    if (flags & kApplyPickOrtho) {
        glOrtho(left, right, bottom, top, nearZ, farZ);
        glFlush();
        return;
    }
    if (flags & kApplyProjection) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(left, right, bottom, top, nearZ, farZ);
    }
    if (flags & kApplyViewport)
        glViewport(0, 0, view->width, view->height);
    glMatrixMode(GL_MODELVIEW);
    if (flags & kApplyModelview) {
        glLoadIdentity();
        // Equals -(nearZ + farZ) / 2, which puts the rotation centre midway in depth: planes at 0
        // and 1200 give -600. As the last call acts first, points are moved to the centre, turned,
        // then pushed back.
        glTranslated(0, 0, (nearZ - farZ) / 2 - nearZ);
        rotateLikeView(view);
        glTranslated(-view->rotateCentre.x, -view->rotateCentre.y, -view->rotateCentre.z);
    }
    glFlush();
    // The projected points read the matrices back from GL, so this must follow their loading.
    if (view->showAxis) {
        view->axisOrigin = slGetScreenPoint2i({0, 0, 0});
        view->axisEndX = slGetScreenPoint2i({view->axisLength, 0, 0});
        view->axisEndY = slGetScreenPoint2i({0, view->axisLength, 0});
        view->axisEndZ = slGetScreenPoint2i({0, 0, view->axisLength});
    }
}
