// The overlay state and its placement matrices.
#include "dxf/dxf_overlay.h"

#include <cmath>
#include <numbers>
#include "tx_math.h"

// Holds the one overlay and works out where its layers stand. Placements become column-major
// matrices, chained as base, overall placement and layer placement, and the results are stored per
// table entry. They do not follow the fields by themselves: after a change to a placement, the
// base or the table, dxfRebuildMatrices has to run.
DxfOverlay& dxfOverlay()
{
    static DxfOverlay overlay;
    return overlay;
}

const DxfLayer* dxfEntryLayer(long entry)
{
    const DxfOverlay& o = dxfOverlay();
    if (entry < 0 || static_cast<size_t>(entry) >= o.entryLayers.size())
        return nullptr;
    return o.entryLayers[static_cast<size_t>(entry)];
}

DxfMatrix dxfMultiply(const DxfMatrix& a, const DxfMatrix& b)
{
    DxfMatrix r{};
    // Row r of column c sits at c * 4 + r; the product applies b to a point first, then a.
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                r[static_cast<size_t>(col * 4 + row)] += a[static_cast<size_t>(k * 4 + row)] * b[static_cast<size_t>(col * 4 + k)];
    return r;
}

txpos dxfApply(const DxfMatrix& m, const txpos& p)
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

DxfMatrix dxfPlacementMatrix(const txpos& translation, const txpos& rotation)
{
    const double ca = std::cos(rotation.x * kDegToRad), sa = std::sin(rotation.x * kDegToRad);
    const double cb = std::cos(rotation.y * kDegToRad), sb = std::sin(rotation.y * kDegToRad);
    const double cc = std::cos(rotation.z * kDegToRad), sc = std::sin(rotation.z * kDegToRad);
    const DxfMatrix rx{1, 0, 0, 0, 0, ca, sa, 0, 0, -sa, ca, 0, 0, 0, 0, 1};
    const DxfMatrix ry{cb, 0, -sb, 0, 0, 1, 0, 0, sb, 0, cb, 0, 0, 0, 0, 1};
    const DxfMatrix rz{cc, sc, 0, 0, -sc, cc, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // X turns first, Z last: with 90 degrees about Z alone, (1, 0, 0) goes to (0, 1, 0).
    DxfMatrix m = dxfMultiply(rz, dxfMultiply(ry, rx));
    // Set after the rotations are combined, so the shift itself is not turned.
    m[12] = translation.x, m[13] = translation.y, m[14] = translation.z;
    return m;
}

void dxfRebuildMatrices()
{
    DxfOverlay& o = dxfOverlay();
    o.matrix = dxfMultiply(o.base, dxfPlacementMatrix(o.translation, o.rotation));
    o.entryMatrices.resize(o.table.size());
    for (size_t i = 0; i < o.table.size(); ++i)
        o.entryMatrices[i] = dxfMultiply(o.matrix, dxfPlacementMatrix(o.table[i].translation, o.table[i].rotation));
}

void dxfResetDisplay()
{
    DxfOverlay& o = dxfOverlay();
    // Base, gravity and the entries' own placements keep their values.
    o.translation = o.rotation = {0, 0, 0};
    o.current = -1;
    o.shown = true;
    o.mode = 1;
    dxfRebuildMatrices();
}
