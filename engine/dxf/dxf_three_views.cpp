// Three views on a base circle: a layer of the drawing stands in the XY plane placed by
// its base circle's centre, and further layers stand in the four side planes (front XZ-,
// right YZ+, back XZ+, left YZ-), each placed by its own circle of the same diameter and
// colour, so that the views line up about the circles' common axis.
#include "gui_dxf.h"

#include "core/engine_lock.h"
#include "core/message_list.h"
#include "dxf/dxf_overlay.h"
#include "dxf/dxf_three_views.h"

#include <cmath>
#include <memory>
#include "core/engine_status.h"

namespace {

constexpr double kRadiusTolerance = 1e-10;
constexpr long kThreeViewFunction = 0x29;

struct ThreeViews {
    std::unique_ptr<txDxf3ViewDraw> draw;
    bool facesSet = false;
    bool drawAxes = false;
};

ThreeViews& threeViews()
{
    static ThreeViews views;
    return views;
}

// Plane turns as A, B, C: a layer's X and Y become XY: (X, Y); XZ-: (X, Z); YZ+: (Y, Z);
// XZ+: (-X, Z); YZ-: (-Y, Z).
const txpos kPlaneRotations[txDxf3ViewDraw::PlaneCount] = {{0, 0, 0}, {90, 0, 0}, {90, 0, 90}, {90, 0, 180}, {90, 0, -90}};

// The single circle of the layer with the diameter and colour, or null.
const DxfCircle* baseCircle(long layer, double diameter, long colour)
{
    const DxfLayer* l = dxfEntryLayer(layer);
    if (!l)
        return nullptr;
    const DxfCircle* found = nullptr;
    for (const DxfCircle& c : l->circles) {
        if (std::fabs(c.radius - diameter / 2) > kRadiusTolerance || c.colour != colour)
            continue;
        if (found)
            return nullptr;
        found = &c;
    }
    return found;
}

long reportNoCircle()
{
    msgReport(kDxfErrBaseCircle, 0, msgLocation(kThreeViewFunction, 10), kMsgNoBlockPosition);
    return kDxfErrBaseCircle;
}

bool standOnCircle(txDxf3ViewDraw& draw, long plane, long layer)
{
    const DxfCircle* c = baseCircle(layer, draw.diameter, draw.colour);
    if (!c)
        return false;
    txDxf3ViewDraw::Plane& p = draw.planes[plane];
    p.layer = static_cast<int32_t>(layer);
    p.offset[0] = -c->centre.x, p.offset[1] = -c->centre.y, p.offset[2] = -c->centre.z;
    p.shown = 1;
    return true;
}

bool validPlane(long plane) { return plane >= 0 && plane < txDxf3ViewDraw::PlaneCount; }

} // namespace

DxfMatrix dxfPlaneMatrix(const txDxf3ViewDraw& draw, long plane)
{
    const txDxf3ViewDraw::Plane& p = draw.planes[plane];
    const txpos rotation = kPlaneRotations[plane];
    const txpos turned = dxfApply(dxfPlacementMatrix({0, 0, 0}, rotation), {p.offset[0], p.offset[1], p.offset[2]});
    return dxfPlacementMatrix(turned, rotation);
}

const txDxf3ViewDraw* dxfThreeViews() { return threeViews().draw.get(); }

void guiGetBaseCircleDxfDisplay(long* layer, double* diameter, long* colour)
{
    CEngineLockGuard lock;
    const txDxf3ViewDraw* d = threeViews().draw.get();
    if (layer)
        *layer = d ? d->planes[txDxf3ViewDraw::XY].layer : -1;
    if (diameter)
        *diameter = d ? d->diameter : 0.5;
    if (colour)
        *colour = d ? d->colour : 1;
}

long guiSetBaseCircleDxfDisplay(long layer, double diameter, long colour)
{
    CEngineLockGuard lock;
    if (layer < 0 || !baseCircle(layer, diameter, colour))
        return reportNoCircle();
    ThreeViews& v = threeViews();
    if (!v.draw)
        v.draw = std::make_unique<txDxf3ViewDraw>();
    txDxf3ViewDraw& d = *v.draw;
    d.diameter = diameter;
    d.colour = static_cast<int32_t>(colour);
    standOnCircle(d, txDxf3ViewDraw::XY, layer);
    for (long plane = txDxf3ViewDraw::XZMinus; plane < txDxf3ViewDraw::PlaneCount; ++plane)
        if (d.planes[plane].layer >= 0 && !standOnCircle(d, plane, d.planes[plane].layer))
            d.planes[plane] = txDxf3ViewDraw::Plane{};
    v.facesSet = true;
    return 0;
}

long guiCheckBaseCircleDxfDisplay(long layer, long plane)
{
    CEngineLockGuard lock;
    txDxf3ViewDraw* d = threeViews().draw.get();
    if (!d || !validPlane(plane) || layer == d->planes[txDxf3ViewDraw::XY].layer)
        return kEngFailed;
    return standOnCircle(*d, plane, layer) ? 0 : reportNoCircle();
}

long guiGetDxfSet3Face()
{
    CEngineLockGuard lock;
    return threeViews().facesSet ? 1 : 0;
}

void guiInitDxf3View()
{
    CEngineLockGuard lock;
    threeViews().draw.reset();
    threeViews().facesSet = false;
}

txDxf3ViewDraw* guiGetDxf3ViewDraw() { return threeViews().draw.get(); }

// The plane matrices are built from the offsets when drawn; nothing is kept between.
void guiBuildDxf3ViewLayerMc(long) {}

long guiGetDxf3ViewTransRot(long layer, txpos* translation, txpos* rotation)
{
    CEngineLockGuard lock;
    const txDxf3ViewDraw* d = threeViews().draw.get();
    if (!d || dxfOverlay().mode != 2)
        return 0;
    for (long plane = 0; plane < txDxf3ViewDraw::PlaneCount; ++plane) {
        const txDxf3ViewDraw::Plane& p = d->planes[plane];
        if (p.layer != layer || !p.shown)
            continue;
        const DxfMatrix m = dxfPlaneMatrix(*d, plane);
        if (translation)
            *translation = {m[12], m[13], m[14]};
        if (rotation)
            *rotation = kPlaneRotations[plane];
        return 1;
    }
    return 0;
}

bool dxfLayerAxesShown() { return threeViews().drawAxes; }

void guiEnableDxfLayerDrawAxis(long on)
{
    CEngineLockGuard lock;
    threeViews().drawAxes = on != 0;
}
