// Writing a run of rows: window depth along the run and the face's lit colour, or the
// comparison records; and the pick hit of the run that spans the pick row.
#include "render/compare_colour.h"
#include "render/pair_spans.h"
#include "sl_color.h"
#include "sl_geom_status.h"
#include "sl_matrix.h"
#include "sl_vec.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kTiny = 1e-10;

bool full(const BassVertex& v) { return v.position == kBassFullWidth; }
bool postured(const tagBassView* r) { return r->postureOn[0] || r->postureOn[1] || r->postureOn[2]; }

// The pixel index of a row of the pair's column, or -1 outside the image.
long pixelOf(const tagBassView* r, const BassVertexPair& p, int32_t row)
{
    if (p.pixelColumn < 0 || p.pixelColumn >= r->renderWidth)
        return kSlErrGeneral;
    const long index = (row - BassImageFirstRow(r)) * r->renderWidth + p.pixelColumn;
    return index >= 0 && index < r->renderPixels ? index : kSlNoIndex;
}

void writeColour(tagBassView* r, long pixel, unsigned long rgb)
{
    r->images.color[pixel] = (r->images.color[pixel] & 0xFF000000u) | static_cast<uint32_t>(rgb & 0xFFFFFFu);
}

uint8_t sectionColour(const tagBassView* r)
{
    const BassViewSection* s = r->bass ? r->bass->pTiles->pViewSection : nullptr;
    return s ? static_cast<uint8_t>(s->nColour) : 0;
}

// The board-mode face shown at a row: its vertex, whether it is the vertex's second face.
struct BoardFace {
    const BassVertex* vertex;
    bool second;
};

BoardFace boardFace(const tagBassView* r, const BassVertexPair& p, int32_t row)
{
    const BassVertex &a = p.first, &b = p.second;
    const bool both = full(a) && full(b);
    if (r->lowNear) {
        if (both || (p.fold && row < p.foldRow && full(a)))
            return {&a, true};
        return {&a, !(slvec::Dot(a.normalAbove, r->viewDir) <= 0 || full(a))};
    }
    if (both || (p.fold && row > p.foldRow && full(b)))
        return {&b, false};
    return {&b, slvec::Dot(b.normalBelow, r->viewDir) <= 0 || full(b)};
}

unsigned long boardColour(const tagBassView* r, const BassVertexPair& p, int32_t row, long pixel)
{
    const BoardFace f = boardFace(r, p, row);
    const txpos& normal = f.second ? f.vertex->normalBelow : f.vertex->normalAbove;
    if (!(r->flags & (kBassShowGouge | kBassShowUncut)))
        return slGlColor(static_cast<int>(f.second ? f.vertex->colourBelow : f.vertex->colourAbove), &normal);
    const bool firstVertex = f.vertex == &p.first;
    if (p.sectionState == 1 || (p.sectionState == 3 && firstVertex && f.second) ||
        (p.sectionState == 2 && !firstVertex && !f.second))
        return slGlColor(sectionColour(r), &normal);
    // The stock point is the tile corner at the height the run reaches at this row.
    const BassVertex &a = p.first, &b = p.second;
    const double span = b.screen.y - a.screen.y;
    const double z = std::fabs(span) > kTiny ? a.z + (b.z - a.z) * (row - a.screen.y) / span : a.z;
    const double tile = r->bass ? r->bass->dTileSize : 0;
    const double zStep = r->bass ? r->bass->pTiles->dZStep : 0;
    BassCompareRecord record{};
    record.stock = {tile * p.tileColumn, tile * p.tileRow, z * zStep};
    record.normal = normal;
    auto* images = static_cast<BassCompareRecord*>(r->images.mdlCmp);
    if (images && r->bass) {
        // The image keeps the stock's world point beside the target's, the normal in the body frame.
        images[pixel].stock = slvec::Add(record.stock, r->bass->BassOriginInWorld);
        images[pixel].normal = postured(r) ? slMultiM4x4(normal, &r->bass->MatPostureInv) : normal;
    }
    const BassBar* bar = f.vertex->bar;
    const uint8_t code = bar ? (f.second ? bar->AttrL : bar->AttrU) : 0;
    const tagfloatpos rgb = BassCompareColour(r, record, (r->images.color[pixel] & 0xFFu) == 1u, code);
    return slBassCompGlColor(&rgb, &normal);
}

// The window depth of a board run at a row, taken at the pixel's centre and the exact fold:
// along the wall by the depth per row, across the flat face beyond the fold by the tile
// diagonal's depth per row. Whole rows there would shift the depth by up to a wall row, many
// times a tile step's depth in a steep view.
float boardDepth(const tagBassView* r, const BassVertexPair& p, int32_t row)
{
    if (r->axialView)
        return static_cast<float>((r->lowNear ? p.first.z : p.second.z) * r->zDepthStep + p.screenBase.z);
    const double step = r->rowDepthStep;
    const double ratio = std::fabs(r->sumStep.y) > kTiny ? r->sumStep.z / r->sumStep.y : 0;
    // Exact rows less half a row: row k's centre is k here, as the vertices' rows are counted.
    const double base = p.screenBase.z, baseRow = p.screenBase.y - 0.5, y = row;
    double depth;
    if (!p.fold) {
        depth = base + (y - baseRow) * step;
    } else {
        const double fold = p.foldRow + p.foldFraction;
        const double atFold = base + (fold - baseRow) * (r->lowNear && baseRow > fold ? ratio : step);
        if (r->lowNear)
            depth = y <= fold ? atFold + (fold - y) * ratio : atFold + (y - fold) * step;
        else
            depth = y < fold ? base + (y - baseRow) * step : atFold + (y - fold) * ratio;
    }
    return static_cast<float>(std::max(depth, r->renderMin.z));
}

} // namespace

void BassWriteBoardRows(tagBassView* r, const BassVertexPair& p, int32_t s, int32_t t)
{
    if (r->compareSide == 1)
        return;
    unsigned long rgb = 0;
    bool haveColour = false;
    for (int32_t row = s; row <= t; ++row) {
        const long pixel = pixelOf(r, p, row);
        if (pixel < 0)
            continue;
        r->images.depth[pixel] = boardDepth(r, p, row);
        if ((r->flags & kBassShowPick) && row == r->pickRow)
            BassRecordPickHit(r, p);
        if (!haveColour || p.fold) {
            rgb = boardColour(r, p, row, pixel);
            haveColour = true;
        }
        writeColour(r, pixel, rgb);
    }
}

namespace {

// The tile-mode face of a run: its normal, colour code and comparison byte.
struct TileFace {
    txpos normal;
    int colour;
    uint8_t compare;
};

TileFace tileFace(const tagBassView* r, const BassVertexPair& p)
{
    const BassVertex &a = p.first, &b = p.second;
    switch (p.faceCase) {
    case 0: {
        const bool rising = b.z >= a.z;
        const txpos& na = rising ? b.normalBelow : a.normalBelow;
        const txpos& nb = rising ? a.normalAbove : b.normalAbove;
        const bool same = std::memcmp(&na, &nb, sizeof(txpos)) == 0;
        const txpos n = same || slvec::Dot(na, r->viewDir) < slvec::Dot(nb, r->viewDir) ? na : nb;
        return {n, static_cast<int>(rising ? a.colourAbove : a.colourBelow), rising ? a.compareAbove : a.compareBelow};
    }
    case 1:
        return {b.normalAbove, static_cast<int>(b.colourAbove), static_cast<uint8_t>(a.compareAbove | b.compareAbove)};
    case 2:
        return {b.normalBelow, static_cast<int>(b.colourBelow), static_cast<uint8_t>(a.compareBelow | b.compareBelow)};
    default: {
        const BassBar* bar = b.bar;
        if (!bar)
            return {{0, 0, 1}, 0, 0};
        return {BassTurnNormal(r, BassDecodeNormal(bar->U)), bar->CU, bar->AttrU};
    }
    }
}

} // namespace

void BassWriteTileRows(tagBassView* r, const BassVertexPair& p, int32_t runStart, int32_t s, int32_t t)
{
    const BassVertex &a = p.first, &b = p.second;
    const double rows = b.screen.y - a.screen.y;
    const double slope = std::fabs(rows) > kTiny ? (b.screen.z - a.screen.z) / rows : 0;
    const double from = r->axialView ? 0 : runStart - a.screen.y;
    const float d0 = static_cast<float>(a.screen.z + from * slope);
    const TileFace face = tileFace(r, p);
    auto worldAt = [&](int32_t row) {
        const double k = std::fabs(rows) > kTiny ? (row - a.screen.y) / rows : 0;
        return slvec::Add(a.world, slvec::Scale(slvec::Sub(b.world, a.world), k));
    };
    auto* compare = static_cast<BassCompareRecord*>(r->images.mdlCmp);
    for (int32_t row = s; row <= t; ++row) {
        const long pixel = pixelOf(r, p, row);
        if (pixel < 0)
            continue;
        if (r->compareSide == 1) {
            if (compare)
                compare[pixel].target = worldAt(row);
            r->images.color[pixel] = (r->images.color[pixel] & ~0xFFu) | 1u;
            continue;
        }
        r->images.depth[pixel] = d0 + static_cast<float>((row - runStart) * slope);
        if (r->compareSide == -1 && compare) {
            BassCompareRecord& record = compare[pixel];
            record.stock = worldAt(row);
            record.normal = face.normal;
            if (postured(r) && r->bass)
                record.normal = slMultiM4x4(face.normal, &r->bass->MatPostureInv);
            const bool section = p.sectionState == 1 || (p.sectionState == 2 && p.faceCase == 1) ||
                                 (p.sectionState == 3 && p.faceCase == 2);
            if (section) {
                writeColour(r, pixel, slGlColor(sectionColour(r), &face.normal));
                continue;
            }
            const tagfloatpos rgb = BassCompareColour(r, record, (r->images.color[pixel] & 0xFFu) == 1u, face.compare);
            writeColour(r, pixel, slBassCompGlColor(&rgb, &face.normal));
            continue;
        }
        writeColour(r, pixel, slGlColor(face.colour, &face.normal));
        // The pick names what the pick pixel shows: its own column's run at the pick row.
        if ((r->flags & kBassShowPick) && row == r->pickRow && p.pixelColumn == r->pickColumn - BassImageFirstColumn(r))
            BassRecordPickHit(r, p);
    }
}

void BassRecordPickHit(tagBassView* r, const BassVertexPair& pair)
{
    const bool firstLater = pair.first.row + pair.first.rowFraction > pair.second.row + pair.second.rowFraction;
    const BassVertex& q = firstLater ? pair.first : pair.second;
    const BassVertex& p = firstLater ? pair.second : pair.first;
    const long row = r->pickRow;
    if (row < p.row || row > q.row)
        return;
    const double bp = p.row + p.rowFraction, bq = q.row + q.rowFraction;
    long z;
    if (full(p) && full(q)) {
        const double dp = std::fabs(row - bp), dq = std::fabs(row - bq);
        z = dp < dq || (dp == dq && r->lowNear) ? p.z : q.z;
    } else if (std::fabs(bp - bq) <= kTiny || row <= bp) {
        z = r->lowNear ? p.z : q.z;
    } else {
        z = static_cast<long>((p.z * (bq - row) + q.z * (row - bp)) / (bq - bp));
    }
    r->pickTileColumn = pair.tileColumn;
    r->pickTileRow = pair.tileRow;
    r->pickZ = z;
    r->pickFound = 1;
}
