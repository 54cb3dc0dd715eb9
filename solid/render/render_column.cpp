// Shading and writing the pixels of one column.
#include "render/render_column.h"

#include "render/cell_walk.h"
#include "render/compare_colour.h"
#include "sl_color.h"
#include "sl_geom_status.h"
#include "sl_matrix.h"

#include <cmath>

namespace {

// Draws one image column by casting a line of sight through each redrawn pixel and writing the hit
// that the cell walk returns. The pixel goes to a window point, then to a near and a far grid
// point, then to the walk, and a hit goes on to the pick result and the image writer. In a
// comparison the target pass must run before the stock pass, because it leaves its world point and
// a marker in the colour's low byte for the stock pass to read.
constexpr uint32_t kOpaque = 0xFF000000u;

// The body and grid offsets used for points are left out, since a direction has no position.
txpos worldNormal(const BassRenderFrame& f, const txpos& n)
{
    return f.postured ? slMultiM4x4(n, &f.stock->MatPosture) : n;
}

uint8_t colourCode(const BassCellHit& hit) { return hit.upperFace ? hit.bar->CU : hit.bar->CL; }

uint32_t litWord(unsigned long rgb, uint32_t cleared) { return static_cast<uint32_t>(rgb & 0xFFFFFF) | (cleared & kOpaque); }

void recordPick(const BassRenderFrame& f, tagBassView* r, const BassCellHit& hit)
{
    r->pickFound = 1;
    // The clamp keeps a hit on the outer border in the last tile: with tile size 2 and 10 tiles, x
    // = 20 floors to 10 and becomes 9.
    r->pickTileColumn = std::min<long>(std::max<long>(static_cast<long>(std::floor(hit.grid.x / f.tileSize)), 0), f.tilesX - 1);
    r->pickTileRow = std::min<long>(std::max<long>(static_cast<long>(std::floor(hit.grid.y / f.tileSize)), 0), f.tilesY - 1);
    r->pickZ = std::lround(hit.grid.z / f.zStep);
}

// The render-image pixel of the pass's pick point, or -1.
void pickPixel(const BassRenderFrame& f, const tagBassView* r, long& column, long& row)
{
    column = row = -1;
    if (!(r->flags & kBassShowPick))
        return;
    column = r->pickColumn - (f.turned ? 0 : f.imageOriginX);
    row = r->pickRow - (f.turned ? 0 : f.imageOriginY);
}

void writeHit(const BassRenderFrame& f, tagBassView* r, long pixel, const BassCellHit& hit)
{
    const txpos world = BassGridToWorld(f, hit.grid);
    auto* compare = static_cast<BassCompareRecord*>(r->images.mdlCmp);
    if (r->compareSide == 1) {
        // The target only leaves its point and the marker for the stock pass that follows.
        if (compare)
            compare[pixel].target = world;
        r->images.color[pixel] = (r->images.color[pixel] & ~0xFFu) | 1u;
        return;
    }
    const float depth = static_cast<float>(BassWindowDepth(f, world));
    // Written as a negated range test so that a NaN depth is rejected too; the pixel then keeps
    // what it held.
    if (!(depth >= 0.0f && depth <= 1.0f))
        return;
    r->images.depth[pixel] = depth;
    const txpos normal = worldNormal(f, hit.normal);
    if (r->compareSide == -1 && compare) {
        // The marker has to be read here, because the lit word written below replaces the low
        // byte.
        const bool marker = (r->images.color[pixel] & 0xFFu) == 1u;
        BassCompareRecord& record = compare[pixel];
        record.stock = world;
        // The record holds the normal in the body frame, while the lighting uses the turned one.
        record.normal = f.postured ? slMultiM4x4(normal, &f.stock->MatPostureInv) : normal;
        const tagfloatpos rgb = BassCompareColour(r, record, marker, hit.compare);
        r->images.color[pixel] = litWord(slBassCompGlColor(&rgb, &normal), f.clearedWord);
        return;
    }
    r->images.color[pixel] = litWord(slGlColor(colourCode(hit), &normal), f.clearedWord);
}

} // namespace

long BassRenderColumn(const BassRenderFrame& f, tagBassView* r, long column)
{
    if (column < 0 || column >= r->renderWidth)
        return kSlErrGeneral;
    long pickColumn, pickRow;
    pickPixel(f, r, pickColumn, pickRow);
    long first, last;
    if (!BassRedrawnRows(r, column, first, last))
        return 0;
    // A comparison's stock pass keeps what its target pass left (the target cleared the column).
    if ((r->flags & kBassShowIncremental) && r->compareSide != -1)
        BassClearImageColumn(r, column, first, last);
    const long firstRow = BassImageFirstRow(r);
    // Redrawn rows are shifted to start at the image's first row: 105..110 with first row 100
    // become 5..10.
    for (long row = first - firstRow; row <= last - firstRow; ++row) {
        const long pixel = row * r->renderWidth + column;
        double wx, wy;
        BassImagePixelToWindow(f, column, row, wx, wy);
        txpos nearPoint, farPoint;
        BassWindowRay(f, wx, wy, nearPoint, farPoint);
        BassCellHit hit{};
        if (!BassWalkCells(f, nearPoint, farPoint, hit))
            continue;
        if (column == pickColumn && row == pickRow)
            recordPick(f, r, hit);
        writeHit(f, r, pixel, hit);
    }
    return 0;
}
