// Drawing the overlay: each layer's segments and points from its prepared arrays under the
// layer's matrix, in the entry's colour (the layer's own DXF colour for the automatic
// colour), the current layer highlighted, and while switched on each layer's axes.
#include "dxf/dxf_overlay_draw.h"

#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/engine_status.h"
#include "dxf/dxf_overlay.h"
#include "dxf/dxf_three_views.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

static_assert(sizeof(txpos) == 3 * sizeof(double), "vertex arrays read txpos as three doubles");

constexpr uint8_t kHighlight[3] = {255, 0, 0};

// A few DXF colour numbers as RGB; the others draw white.
void dxfColour(int32_t number, uint8_t rgb[3])
{
    static const uint8_t kColours[8][3] = {{255, 255, 255}, {255, 0, 0},   {255, 255, 0}, {0, 255, 0},
                                           {0, 255, 255},   {0, 0, 255},   {255, 0, 255}, {255, 255, 255}};
    const uint8_t* c = number >= 0 && number < 8 ? kColours[number] : kColours[7];
    rgb[0] = c[0], rgb[1] = c[1], rgb[2] = c[2];
}

void entryColour(const txDxfLayerDraw& e, const DxfLayer& layer, bool current, uint8_t rgb[3])
{
    if (current) {
        rgb[0] = kHighlight[0], rgb[1] = kHighlight[1], rgb[2] = kHighlight[2];
    } else if (e.red == 255 && e.green == 255 && e.blue == 255) {
        dxfColour(layer.colour, rgb);
    } else {
        rgb[0] = e.red, rgb[1] = e.green, rgb[2] = e.blue;
    }
}

void drawLayer(const DxfLayer& layer, const DxfMatrix& matrix, const uint8_t rgb[3])
{
    glPushMatrix();
    glMultMatrixd(matrix.data());
    glColor3ub(rgb[0], rgb[1], rgb[2]);
    dxfDrawLayerEntities(layer);
    glPopMatrix();
}

// How far the layer reaches from its origin along X or Y (at least 1 mm), so that its axes
// run out to the drawing wherever it lies on the layer.
double layerReach(const DxfLayer& layer)
{
    double reach = 1;
    for (const std::vector<txpos>* list : {&layer.segments, &layer.points})
        for (const txpos& p : *list)
            reach = std::max({reach, std::fabs(p.x), std::fabs(p.y)});
    for (const DxfCircle& c : layer.circles)
        reach = std::max({reach, std::fabs(c.centre.x) + c.radius, std::fabs(c.centre.y) + c.radius});
    return reach;
}

// The layer's X, Y and Z axes from its origin under its matrix: red, green and blue.
void drawLayerAxes(const DxfLayer& layer, const DxfMatrix& matrix)
{
    const double reach = layerReach(layer);
    glPushMatrix();
    glMultMatrixd(matrix.data());
    glBegin(GL_LINES);
    for (int axis = 0; axis < 3; ++axis) {
        double end[3] = {0, 0, 0};
        end[axis] = reach;
        glColor3ub(axis == 0 ? 255 : 0, axis == 1 ? 255 : 0, axis == 2 ? 255 : 0);
        glVertex3d(0, 0, 0);
        glVertex3dv(end);
    }
    glEnd();
    glPopMatrix();
}

} // namespace

void dxfDrawLayerEntities(const DxfLayer& layer)
{
    if (!layer.segments.empty()) {
        glVertexPointer(3, GL_DOUBLE, 0, layer.segments.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(layer.segments.size()));
    }
    if (!layer.points.empty()) {
        glVertexPointer(3, GL_DOUBLE, 0, layer.points.data());
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(layer.points.size()));
    }
}

bool dxfDrawnEntryMatrix(size_t entry, DxfMatrix* matrix)
{
    const DxfOverlay& o = dxfOverlay();
    const txDxf3ViewDraw* views = o.mode == 2 ? dxfThreeViews() : nullptr;
    if (!views) {
        *matrix = o.entryMatrices[entry];
        return true;
    }
    for (long plane = 0; plane < txDxf3ViewDraw::PlaneCount; ++plane)
        if (views->planes[plane].layer == static_cast<int32_t>(entry) && views->planes[plane].shown) {
            *matrix = dxfMultiply(o.matrix, dxfPlaneMatrix(*views, plane));
            return true;
        }
    return false;
}

// In the turning mode the stock's drawing lays the overlay in the turning plane instead.
bool dxfOverlayHidden(const postures&)
{
    return !dxfOverlay().shown || dxfOverlay().table.empty() || engState().turning;
}

void dxfDrawOverlayLayer(postures&, uint32_t)
{
    const DxfOverlay& o = dxfOverlay();
    if (o.entryMatrices.size() != o.table.size() || o.entryLayers.size() != o.table.size())
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glLineWidth(static_cast<GLfloat>(o.lineWidth));
    glPointSize(static_cast<GLfloat>(o.lineWidth + 2));
    glEnableClientState(GL_VERTEX_ARRAY);
    glMatrixMode(GL_MODELVIEW);
    const bool axes = dxfLayerAxesShown();
    for (size_t i = 0; i < o.table.size(); ++i) {
        DxfMatrix matrix;
        if (!o.table[i].visible || !dxfDrawnEntryMatrix(i, &matrix))
            continue;
        uint8_t rgb[3];
        entryColour(o.table[i], *o.entryLayers[i], static_cast<long>(i) == o.current, rgb);
        drawLayer(*o.entryLayers[i], matrix, rgb);
        if (axes)
            drawLayerAxes(*o.entryLayers[i], matrix);
    }
    glPopClientAttrib();
    glPopAttrib();
}

long guiGetDxfLayerDrawnColour(long layer, uint8_t rgb[3])
{
    CEngineLockGuard lock;
    const DxfLayer* drawn = dxfEntryLayer(layer);
    const DxfOverlay& o = dxfOverlay();
    if (!drawn || !rgb || static_cast<size_t>(layer) >= o.table.size())
        return kEngFailed;
    entryColour(o.table[static_cast<size_t>(layer)], *drawn, false, rgb);
    return 0;
}
