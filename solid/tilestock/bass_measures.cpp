// Measures of a tile stock read from its bars: volume, one tile's section area, the cut
// volume accumulator and the bounding box in body and world coordinates.
#include <algorithm>
#include <utility>

#include "tilestock/bass_record.h"
#include "sl_geom_status.h"

namespace {

// Area between a board's outline chains and the board end each is measured from, in
// position units times Z units.
double BassBoardArea(const BassBarVector& bars)
{
    double area = 0;
    uint32_t i = 0;
    const uint32_t n = bars.size();
    while (i < n) {
        if (!(bars[i].Aux & kBarUpperSolid)) {
            ++i;
            continue;
        }
        double p1 = std::min(bars[i].Position(), kBassFullWidth);
        double z1 = bars[i].Z();
        for (++i; i < n; ++i) {
            double p2 = std::min(bars[i].Position(), kBassFullWidth);
            double z2 = bars[i].Z();
            area += (z2 - z1) * (p1 + p2) / 2;
            p1 = p2;
            z1 = z2;
            if (!(bars[i].Aux & kBarUpperSolid)) {
                ++i;
                break;
            }
        }
    }
    return area;
}

double VolumeFactor(const SLbass& s)
{
    return s.dBarUnit * s.pTiles->dZStep * s.dTileSize * 0.5;
}

double TileArea(const SLbass& s, int32_t tile)
{
    const BassBarVector* x = BassBoard(&s, 0, tile);
    const BassBarVector* y = BassBoard(&s, 1, tile);
    return (x ? BassBoardArea(*x) : 0) + (y ? BassBoardArea(*y) : 0);
}

// A board's section: its area and the widest span of material along the board, both in
// position units (times Z units for the area).
struct Section {
    double area = 0;
    int32_t span = 0;
    bool borrowed = false; // the far edge's board, standing in for an empty own board
};

Section MeasureBoard(const BassBarVector* bars)
{
    Section m;
    if (!bars)
        return m;
    m.area = BassBoardArea(*bars);
    for (const BassBar& bar : *bars)
        m.span = std::max(m.span, std::min(bar.Position(), kBassFullWidth));
    return m;
}

// A tile's section along one board direction: its own board at the tile's near edge, or
// when that holds nothing the board at its far edge (the next tile's across), which sees
// material that begins inside the tile. An erased board has none inside: it borrows nothing.
Section EdgeSection(const SLbass& s, int set, int32_t tile, int32_t farTile)
{
    const BassBarVector* own = BassBoard(&s, set, tile);
    Section m = MeasureBoard(own);
    if (m.area == 0 && farTile > 0 && !(own && own->erased())) {
        m = MeasureBoard(BassBoard(&s, set, farTile));
        m.borrowed = true;
    }
    return m;
}

// How a board's walls cross it inside the tile, read from its wall segments (a bar with
// material above it and the next bar): a point between the board's ends, or a slope from
// one end to the other, crosses it; a segment standing upright at one point between the
// ends is a vertical wall. Read from segments, not bars, so that dropping a bar on a line
// between its neighbours changes neither answer.
struct Crossing {
    bool any = false;
    bool vertical = false;
};

Crossing BoardCrossing(const BassBarVector* bars)
{
    Crossing c;
    if (!bars)
        return c;
    const auto inner = [](int32_t p) { return p > 0 && p < kBassFullWidth; };
    const uint32_t n = bars->size();
    for (uint32_t i = 0; i + 1 < n; ++i) {
        if (!((*bars)[i].Aux & kBarUpperSolid))
            continue;
        const int32_t p1 = std::min((*bars)[i].Position(), kBassFullWidth);
        const int32_t p2 = std::min((*bars)[i + 1].Position(), kBassFullWidth);
        c.any = c.any || inner(p1) || inner(p2) || p1 != p2;
        c.vertical = c.vertical || (inner(p1) && p1 == p2);
    }
    return c;
}

constexpr int kBothSets = -1;

// Which board set alone measures the tile: a vertical wall that crosses both boards of one
// set at the tile's two edges and no board of the other runs along the other set's boards,
// which only sample on which side of it they lie and so count it as much as a whole tile
// width too far or too short. A sloped or curved wall is left to both sets: its crossing
// boards trace it by chords, which lie inside it.
int WallCrossingSet(const SLbass& s, int32_t tile, int32_t nextRow, int32_t nextColumn)
{
    const auto crossing = [&](int set, int32_t farTile) {
        const Crossing own = BoardCrossing(BassBoard(&s, set, tile));
        const Crossing far = farTile ? BoardCrossing(BassBoard(&s, set, farTile)) : own;
        return std::pair{own.vertical && far.vertical, !own.any && !far.any};
    };
    const auto [xWall, xClear] = crossing(0, nextRow);
    const auto [yWall, yClear] = crossing(1, nextColumn);
    if (yWall && xClear)
        return 1;
    if (xWall && yClear)
        return 0;
    return kBothSets;
}

// Twice the tile's volume in position units times Z units times tile widths. Each board
// section stands for the tile's width across it only as far as the crossing section
// reaches, so a wall inside the tile shortens it: a box is measured exactly instead of
// each edge tile counting a whole tile width. A direction without a section leaves the
// other one its whole width, unless that one was borrowed from the far edge. A wall that
// runs along one set's boards through the tile is measured by the other set alone.
double TileVolumeArea(const SLbass& s, int32_t tile)
{
    const int32_t nx = s.pTiles->nTileCntX, ny = s.pTiles->nTileCntY;
    const int32_t column = (tile - 1) % nx, row = (tile - 1) / nx;
    const int32_t nextRow = row + 1 < ny ? tile + nx : 0, nextColumn = column + 1 < nx ? tile + 1 : 0;
    const Section x = EdgeSection(s, 0, tile, nextRow);
    const Section y = EdgeSection(s, 1, tile, nextColumn);
    const auto reach = [](const Section& across, const Section& along) {
        if (across.area == 0)
            return along.borrowed ? 0.0 : 1.0;
        return static_cast<double>(across.span) / kBassFullWidth;
    };
    switch (WallCrossingSet(s, tile, nextRow, nextColumn)) {
    case 0:
        return 2 * x.area * reach(y, x);
    case 1:
        return 2 * y.area * reach(x, y);
    default:
        return x.area * reach(y, x) + y.area * reach(x, y);
    }
}

// Offset of a bar along its board from the board's start.
double BarOffset(const SLbass& s, const BassBar& bar)
{
    int32_t p = std::min(bar.Position(), kBassFullWidth);
    double along = p * s.dTileSize / 1024;
    return (bar.Aux & kBarSign) || p == kBassFullWidth ? along : s.dTileSize - along;
}

} // namespace

SL_API double slVolumeBass(const SLbass* stock)
{
    if (!stock)
        return kSlNoMeasure;
    if (!BassHasStore(stock))
        return 0;
    double area = 0;
    for (int32_t t = 1; t <= stock->pTiles->nTileCount; ++t)
        area += TileVolumeArea(*stock, t);
    return area * VolumeFactor(*stock);
}

SL_API double slGetTileBassSize(const SLbass* stock, int tile)
{
    if (!BassHasStore(stock) || tile < 1 || tile > stock->pTiles->nTileCount)
        return 0;
    return TileArea(*stock, tile);
}

SL_API double slBassSizeToVolume(const SLbass* stock, double area)
{
    if (!stock || !stock->pTiles)
        return 0;
    return area * VolumeFactor(*stock);
}

SL_API double slSurfaceBass(const SLbass*) { return 0.0; }
SL_API txpos slGravityBass(const SLbass*) { return txpos{0, 0, 0}; }

SL_API long slInitSubtSizeBass(SLbass* stock)
{
    if (!stock || !stock->pTiles)
        return kSlErrGeneral;
    stock->pTiles->dCutAccum = 0;
    stock->pTiles->bCutAccum = 1;
    return kSlOk;
}

SL_API long slGetBassCutVolume(SLbass* stock, double* out)
{
    if (!stock || !stock->pTiles || !out)
        return kSlErrGeneral;
    *out = stock->pTiles->dCutAccum * VolumeFactor(*stock);
    stock->pTiles->bCutAccum = 0;
    return kSlOk;
}

SL_API int slMinMaxBass(txpos* min, txpos* max, const SLbass* stock)
{
    if (!min || !max || !stock)
        return static_cast<int>(kSlErrGeneral);
    *min = *max = txpos{0, 0, 0};
    if (!BassHasStore(stock))
        return static_cast<int>(kSlBassErrNoStock);
    const BassTiles& tiles = *stock->pTiles;
    const double d = stock->dTileSize;
    const txpos& o = stock->BassOriginInBody;
    bool any = false;
    for (int32_t row = 0; row < tiles.nTileCntY; ++row) {
        for (int32_t column = 0; column < tiles.nTileCntX; ++column) {
            const int32_t t = BassTileNumber(tiles, column, row);
            const double x0 = o.x + column * d, y0 = o.y + row * d;
            for (int set = 0; set < 2; ++set) {
                for (const BassBar& bar : *BassBoard(stock, set, t)) {
                    double along = BarOffset(*stock, bar);
                    txpos p{set == 0 ? x0 + along : x0, set == 0 ? y0 : y0 + along, o.z + bar.Z() * tiles.dZStep};
                    if (!any) {
                        *min = *max = p;
                        any = true;
                    }
                    min->x = std::min(min->x, p.x);
                    min->y = std::min(min->y, p.y);
                    min->z = std::min(min->z, p.z);
                    max->x = std::max(max->x, p.x);
                    max->y = std::max(max->y, p.y);
                    max->z = std::max(max->z, p.z);
                }
            }
        }
    }
    return static_cast<int>(any ? kSlOk : kSlBassErrNoStock);
}

SL_API int slMinMaxBassInWorld(txpos* min, txpos* max, const SLbass* stock)
{
    if (!stock || !min || !max || slMinMaxBass(min, max, stock) != kSlOk)
        return static_cast<int>(kSlErrGeneral);
    const txpos& w = stock->BodyOriginInWorld;
    for (txpos* p : {min, max}) {
        p->x += w.x;
        p->y += w.y;
        p->z += w.z;
    }
    return static_cast<int>(kSlOk);
}

SL_API int slHeaderBoxBassInWorld(txpos* min, txpos* max, const SLbass* stock)
{
    if (!stock || !min || !max)
        return static_cast<int>(kSlErrGeneral);
    const txpos& w = stock->BodyOriginInWorld;
    *min = {stock->MinInBody.x + w.x, stock->MinInBody.y + w.y, stock->MinInBody.z + w.z};
    *max = {stock->MaxInBody.x + w.x, stock->MaxInBody.y + w.y, stock->MaxInBody.z + w.z};
    return static_cast<int>(kSlOk);
}
