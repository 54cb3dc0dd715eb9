// Placement of the overlay: its overall translation and rotation, each layer's own, and the
// project file's view of them.
#include "gui_dxf.h"

#include "core/engine_lock.h"
#include "dxf/dxf_overlay.h"
#include "dxf/dxf_pick.h"

#include <cmath>
#include "core/engine_status.h"

namespace {

// The rotation part of a placement matrix, and its transpose (the inverse turn).
txpos turned(const txpos& rotation, const txpos& p) { return dxfApply(dxfPlacementMatrix({0, 0, 0}, rotation), p); }

txpos turnedBack(const txpos& rotation, const txpos& p)
{
    // The matrix is stored by columns, so a dot product with m[0..2] applies a row of the
    // transpose. For a turn that takes X to Y (m[1] = 1, m[4] = -1) the point (0, 5, 0) comes back
    // as (5, 0, 0).
    const DxfMatrix m = dxfPlacementMatrix({0, 0, 0}, rotation);
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z, m[4] * p.x + m[5] * p.y + m[6] * p.z,
            m[8] * p.x + m[9] * p.y + m[10] * p.z};
}

// Built on first use, so until a project is set it holds the standard colour and line width in
// force at that moment.
txDxfInterface& storedInterface()
{
    static txDxfInterface prj;
    return prj;
}

} // namespace

void guiBuildMcDxfDisplay(txpos translation, txpos rotation)
{
    CEngineLockGuard lock;
    DxfOverlay& o = dxfOverlay();
    o.translation = translation;
    o.rotation = rotation;
    // Drawing and picking read the matrices, not these two fields, so a change shows only after
    // the rebuild.
    dxfRebuildMatrices();
}

txpos guiGetDxfDisplayTrans()
{
    CEngineLockGuard lock;
    return dxfOverlay().translation;
}

txpos guiGetDxfDisplayRot()
{
    CEngineLockGuard lock;
    return dxfOverlay().rotation;
}

void guiBuildDxfLayerMc(long layer)
{
    CEngineLockGuard lock;
    DxfOverlay& o = dxfOverlay();
    // Matrices that do not match the table one to one are left alone. The layer's own placement
    // acts first, then the overall matrix, which is taken as it stands and not recomputed here.
    if (dxfEntryLayer(layer) && o.entryMatrices.size() == o.table.size()) {
        const txDxfLayerDraw& e = o.table[static_cast<size_t>(layer)];
        o.entryMatrices[static_cast<size_t>(layer)] = dxfMultiply(o.matrix, dxfPlacementMatrix(e.translation, e.rotation));
    }
}

txDxfInterface::txDxfInterface()
{
    const txDxfStdSettingParam& s = dxfOverlay().standard;
    colour[0] = s.red, colour[1] = s.green, colour[2] = s.blue;
    lineWidth = s.lineWidth;
}

// The translation is kept turned by the rotation, and ConvertFromTransRot turns it back. With a
// quarter turn that takes X to Y, (5, 0, 0) is stored as (0, 5, 0) and read out as (5, 0, 0).
void txDxfInterface::ConvertToTransRot(const txpos& t, const txpos& r)
{
    rotation = r;
    translation = turned(r, t);
}

void txDxfInterface::ConvertFromTransRot(txpos* t, txpos* r) const
{
    if (t)
        *t = turnedBack(rotation, translation);
    if (r)
        *r = rotation;
}

void guiGetDxfPrjInterface(txDxfInterface& prj)
{
    CEngineLockGuard lock;
    const DxfOverlay& o = dxfOverlay();
    prj.files.clear();
    for (const DxfDrawing& d : o.drawings)
        prj.files.push_back(d.path);
    prj.layers.clear();
    // Written in table order, because guiApplyPrjInterface pairs saved layers with table entries
    // by position; the drawing number is not used for that.
    for (const txDxfLayerDraw& e : o.table) {
        txDxfLayerInfo& l = prj.layers.emplace_back();
        l.rotation[0] = e.rotation.x, l.rotation[1] = e.rotation.y, l.rotation[2] = e.rotation.z;
        l.position[0] = e.translation.x, l.position[1] = e.translation.y, l.position[2] = e.translation.z;
        l.show = e.visible;
        l.colour[0] = e.red, l.colour[1] = e.green, l.colour[2] = e.blue;
        l.number = e.drawing;
    }
    prj.translation = o.translation;
    prj.rotation = o.rotation;
    prj.lineWidth = o.lineWidth;
}

void guiSetDxfPrjInterface(const txDxfInterface& prj)
{
    CEngineLockGuard lock;
    // Only stored: the overlay itself changes when guiApplyPrjInterface runs.
    storedInterface() = prj;
}

void guiApplyPrjInterface()
{
    txDxfInterface prj;
    {
        CEngineLockGuard lock;
        // Working on a copy frees the lock before the files are loaded and keeps the list steady
        // while it is walked.
        prj = storedInterface();
    }
    // a project's list may have slots between its files that hold none: nothing to read there
    for (const std::wstring& file : prj.files)
        if (!file.empty())
            guiLoadDxfDisplay(file.c_str(), 1);
    CEngineLockGuard lock;
    DxfOverlay& o = dxfOverlay();
    // The files must be loaded by now, since the settings go to the entries by index. Surplus on
    // either side is skipped: with five entries and three saved layers, the last two keep their
    // loaded settings.
    for (size_t i = 0; i < o.table.size() && i < prj.layers.size(); ++i) {
        txDxfLayerDraw& e = o.table[i];
        const txDxfLayerInfo& saved = prj.layers[i];
        e.rotation = {saved.rotation[0], saved.rotation[1], saved.rotation[2]};
        e.translation = {saved.position[0], saved.position[1], saved.position[2]};
        e.visible = saved.show;
        e.red = saved.colour[0], e.green = saved.colour[1], e.blue = saved.colour[2];
    }
    o.translation = prj.translation;
    o.rotation = prj.rotation;
    guiSetDxfDisplayLineWidth(prj.lineWidth);
    dxfRebuildMatrices();
}

namespace {

struct AdjustMarkers {
    txpos base{0, 0, 0}, target{0, 0, 0}, translation{0, 0, 0};
    long layer = -1; // the layer the base point was picked on
};

AdjustMarkers& adjustMarkers()
{
    static AdjustMarkers markers;
    return markers;
}

// Either marker may be placed first; the other then counts with its last value, or the origin if
// it was never set. Both are in overlay coordinates, so their difference is turned by the overall
// rotation to give a shift for the overall translation. Without rotation, base (10, 0, 0) and
// target (30, 5, 0) give (20, 5, 0).
void placeMarker(bool target, const txpos& at)
{
    AdjustMarkers& m = adjustMarkers();
    (target ? m.target : m.base) = at;
    m.translation = turned(dxfOverlay().rotation, {m.target.x - m.base.x, m.target.y - m.base.y, m.target.z - m.base.z});
}

// A world point in the overlay's coordinates: through the inverse of its overall matrix.
txpos inOverlay(const txpos& world)
{
    const DxfMatrix& m = dxfOverlay().matrix;
    const double d[3] = {world.x - m[12], world.y - m[13], world.z - m[14]};
    // the inverse of the 3x3 part by its adjugate
    const double a = m[0], b = m[4], c = m[8], e = m[1], f = m[5], g = m[9], h = m[2], i = m[6], k = m[10];
    // A full inverse, so the 3x3 part need not be a pure rotation. With 2 on its diagonal and
    // m[12] = 4, world x = 10 gives 6 * 4 / 8 = 3. A matrix too flat to invert returns the point
    // unchanged.
    const double det = a * (f * k - g * i) - b * (e * k - g * h) + c * (e * i - f * h);
    if (std::fabs(det) < 1e-12)
        return world;
    return {((f * k - g * i) * d[0] - (b * k - c * i) * d[1] + (b * g - c * f) * d[2]) / det,
            (-(e * k - g * h) * d[0] + (a * k - c * h) * d[1] - (a * g - c * e) * d[2]) / det,
            ((e * i - f * h) * d[0] - (a * i - b * h) * d[1] + (a * f - b * e) * d[2]) / det};
}

} // namespace

long guiSetDxfAdjustInfo(const tagGUIPackParams* params)
{
    if (!params)
        return kEngFailed;
    CEngineLockGuard lock;
    // The coordinates are taken as given, so they must already be in the overlay's system, as
    // guiGetDxfAdjustInfo returns them.
    placeMarker(params->flags[0] != 0, {params->trailDbls[0], params->trailDbls[1], params->trailDbls[2]});
    return 0;
}

long guiGetDxfAdjustInfo(tagGUIPackParams* params)
{
    if (!params)
        return kEngFailed;
    CEngineLockGuard lock;
    const bool target = params->flags[0] != 0;
    const DxfPick& pick = dxfLastPick();
    // The base point has to lie on an overlay entity, while the target may also be a hit on the
    // stock. A refused pick is dropped, so asking again fails until a new one is recorded.
    if (!pick.dxf && !(target && pick.stock)) {
        dxfLastPick() = DxfPick{};
        return kEngFailed;
    }
    const txpos at = inOverlay(pick.world);
    params->trailDbls[0] = at.x, params->trailDbls[1] = at.y, params->trailDbls[2] = at.z;
    params->ints[0] = pick.dxf ? static_cast<int32_t>(pick.entry) : -1;
    placeMarker(target, at);
    if (!target)
        adjustMarkers().layer = params->ints[0];
    return 0;
}

long guiGetDxfAdjustTrans(txpos* translation)
{
    CEngineLockGuard lock;
    // This is the value from the last placed marker; turning the overlay afterwards does not
    // update it.
    if (translation)
        *translation = adjustMarkers().translation;
    return 0;
}

long guiDxfClearPickInfo()
{
    CEngineLockGuard lock;
    adjustMarkers() = AdjustMarkers{};
    dxfLastPick() = DxfPick{};
    return 0;
}
