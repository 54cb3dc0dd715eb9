// The board-mode column walk: a start tile chosen from the start table by the column's
// screen position, then the walk table's offsets from it, near to far, until the column is
// full or the walk leaves the grid.
#include "render/column_walks.h"

#include "render/tile_boards.h"
#include "sl_geom_status.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kSectionX = 601, kSectionY = 602;

struct Grid {
    long nx, ny;
    bool Inside(long c, long r) const { return c >= 0 && r >= 0 && c < nx && r < ny; }
};

Grid gridOf(const BassRenderContext& c)
{
    Grid g;
    BassPassGrid(c, g.nx, g.ny);
    return g;
}

const BassBarVector* boardOf(const BassRenderContext& c, const Grid& g, int set, long column, long row)
{
    if (!g.Inside(column, row) || !c.stock->pTiles->pStore)
        return nullptr;
    const int32_t tile = BassTileNumber(*c.stock->pTiles, static_cast<int32_t>(column), static_cast<int32_t>(row));
    if (c.malformed && c.malformed->Malformed(tile, set))
        return nullptr;
    const BassBarVector* bars = BassBoard(c.stock, set, tile);
    return bars && !bars->empty() ? bars : nullptr;
}

// The screen column of a tile's corner on the quadrant's side.
double cornerColumn(const tagBassView* r, long column, long row)
{
    double x = r->baseCorner.x + column * r->stepX.x + row * r->stepY.x;
    static constexpr double kShift[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const double* s = kShift[r->quadrant & 3];
    return x + s[0] * r->stepX.x + s[1] * r->stepY.x;
}

// The start table's entry whose tile's span holds the column's screen position.
long startEntry(const tagBassView* r, long column)
{
    const long last = r->startCount - 1;
    if (last < 0)
        return kSlErrGeneral;
    long k = std::min(last, static_cast<long>(static_cast<double>(last) * column / std::max(1L, r->renderWidth) + 0.5));
    const double x = BassImageFirstColumn(r) + column;
    auto low = [&](long e) {
        return cornerColumn(r, r->walkOrigin.column + r->startTable[e][0], r->walkOrigin.row + r->startTable[e][1]) +
               r->boardSpanMin;
    };
    auto high = [&](long e) { return low(e) - r->boardSpanMin + r->boardSpanMax; };
    // The entry centred nearest the pixel's centre, whatever the span's width: a pixel holds
    // several narrow tiles, and the first one inside it lies up to half a pixel to one side,
    // which moved every slanted silhouette by that much. Measured from the pixel's left edge a
    // span wider than a pixel put the walk half a pixel beside the column, and a wall standing
    // across the walk was drawn from boards a few tiles along it, nearer or farther than it is.
    auto distance = [&](long e) { return std::fabs((low(e) + high(e)) / 2 - (x + 0.5)); };
    const long dir = k < last && distance(k + 1) < distance(k) ? 1 : -1;
    while (k + dir >= 0 && k + dir <= last && distance(k + dir) < distance(k))
        k += dir;
    return k;
}

} // namespace

void BassPassGrid(const BassRenderContext& c, long& nx, long& ny)
{
    const tagBassView* r = c.view;
    const BassTiles& t = *c.stock->pTiles;
    const bool compared = (r->flags & (kBassShowGouge | kBassShowUncut)) && r->compareTiles[0] > 0 && r->compareTiles[1] > 0;
    nx = compared ? r->compareTiles[0] : t.nTileCntX;
    ny = compared ? r->compareTiles[1] : t.nTileCntY;
}

bool BassBeginColumnRows(const BassRenderContext& c, long column, BassFreeRowList& rows)
{
    tagBassView* r = c.view;
    long first, last;
    if (!BassRedrawnRows(r, column, first, last))
        return false;
    BassInitFreeRows(rows, static_cast<int32_t>(first), static_cast<int32_t>(last));
    // A comparison's stock pass keeps what its target pass left (the target cleared the column).
    if ((r->flags & kBassShowIncremental) && r->compareSide != -1)
        BassClearImageColumn(r, column, first, last);
    return true;
}

namespace {

// A drawer for tile (column, row): the screen base at the quadrant's grid point plus half the
// diagonal step (a comparison pass: the tile's own corner).
BassVertexPair templateFor(const BassRenderContext& c, long imageColumn, long column, long row, const BassFreeRowList& rows)
{
    const tagBassView* r = c.view;
    BassVertexPair p{};
    p.worldBase = {0, 0, c.stock->BassOriginInWorld.z};
    p.tileColumn = static_cast<int32_t>(column);
    p.tileRow = static_cast<int32_t>(row);
    p.tileIndex = BassTileNumber(*c.stock->pTiles, static_cast<int32_t>(column), static_cast<int32_t>(row));
    p.pixelColumn = static_cast<int32_t>(imageColumn);
    p.onPlane = rows.onPlane;
    p.closedSide = rows.closedSide;
    const BassTiles& t = *c.stock->pTiles;
    p.highlight = t.bPicked && t.nPickX == column && t.nPickY == row;
    const bool comparing = (r->flags & (kBassShowGouge | kBassShowUncut)) != 0;
    static constexpr long kGrid[4][2] = {{0, 0}, {-1, 0}, {0, -1}, {0, -1}};
    const long* g = kGrid[r->quadrant & 3];
    const long gc = comparing ? column : column + g[0], gr = comparing ? row : row + g[1];
    const double half = comparing ? 0 : 0.5;
    p.screenBase = {0, r->baseCorner.y + gc * r->stepX.y + gr * r->stepY.y + half * r->stepXY.y,
                    r->baseCorner.z + gc * r->stepX.z + gr * r->stepY.z + half * r->stepXY.z};
    return p;
}

struct Walk {
    BassRenderContext& c;
    const Grid grid;
    long imageColumn;
    BassFreeRowList& rows;
    long previous[2] = {-1000000, -1000000};
    bool havePrevious = false;

    // One board, as the single-board path draws it. -1 when the cell was not drawn.
    long drawOne(long column, long row)
    {
        const tagBassView* r = c.view;
        const long q = r->quadrant & 3;
        const bool family16 = r->boardCode == 16;
        long mc = column, mr = row;
        if (q == 1 && !family16)
            mc = column - 1;
        else if (q == 2 && family16)
            mc = column + 1, mr = row - 1;
        else if (q == 3 && family16)
            mr = row - 1;
        if (!grid.Inside(mc, mr) || (!boardOf(c, grid, 0, mc, mr) && !boardOf(c, grid, 1, mc, mr)))
            return 1;
        BassBarList& list = c.lists[0];
        const BassBarVector* bars = boardOf(c, grid, family16 ? 1 : 0, mc, mr);
        const long status = (r->flags & 0xD000) ? BassCollectTileElements(bars, list)
                                                 : BassCollectTileBars(r->zPerRow, bars, list);
        if (status || list.empty())
            return status;
        BassVertexPair p = templateFor(c, imageColumn, mc, mr, rows);
        p.boardCode = static_cast<int32_t>(r->boardCode);
        p.bars = list.data();
        p.barCount = static_cast<uint32_t>(list.size());
        const long drawn = BassRenderBoardPairs(c.stock, c.view, p, rows);
        return drawn == -1 && BassFreeRowsEmpty(rows) ? 0 : drawn;
    }

    long drawTwo(long column, long row)
    {
        const long q = c.view->quadrant & 3;
        static constexpr long kNeighbour[4][2] = {{0, 0}, {-1, 0}, {1, -1}, {0, -1}};
        const long nc = column + kNeighbour[q][0], nr = row + kNeighbour[q][1];
        BassVertexPair own = templateFor(c, imageColumn, column, row, rows);
        BassVertexPair other = q == 0 ? own : templateFor(c, imageColumn, nc, nr, rows);
        BassVertexPair unused = own;
        const BassBarVector* lists[4] = {boardOf(c, grid, 0, column, row), boardOf(c, grid, 1, column, row),
                                         boardOf(c, grid, 0, nc, nr), boardOf(c, grid, 1, nc, nr)};
        return BassRenderTileBoardsB(c, {{&own, &other, &unused}}, lists, rows);
    }

    // Draws a cell; false when the walk stops after it.
    bool visit(long column, long row, long& failure)
    {
        const tagBassView* r = c.view;
        const bool single = havePrevious && ((r->boardCode == 16 && row == previous[1]) ||
                                             (r->boardCode == 1 && column == previous[0]));
        const long status = single ? drawOne(column, row) : drawTwo(column, row);
        if (status < 0 && status != kBassMalformedBoard && !failure)
            failure = status;
        if (status <= 0) {
            previous[0] = column;
            previous[1] = row;
            havePrevious = true;
        }
        if ((r->flags & kBassShowPick) && r->pickFound)
            return false;
        return !(status < 0 && status != kBassMalformedBoard) && !(!single && BassFreeRowsEmpty(rows));
    }
};

} // namespace

long BassCheckSectionTile(const BassRenderContext& c, long column, long row, int16_t& onPlane, int16_t& closedSide)
{
    onPlane = closedSide = 0;
    const BassViewSection* s = c.stock->pTiles->pViewSection;
    if (!s || !s->nActive || (s->nAxis != kSectionX && s->nAxis != kSectionY))
        return 0;
    const bool alongX = s->nAxis == kSectionX;
    const long a = alongX ? column : row;
    const long d = alongX ? c.view->sectionColumn : c.view->sectionRow;
    const long n = alongX ? c.stock->pTiles->nTileCntX : c.stock->pTiles->nTileCntY;
    if (a == d) {
        onPlane = 1;
        closedSide = s->nReverse == 1;
        return 0;
    }
    if (s->nReverse == 1)
        return d < a && a <= n ? 0 : kSlErrGeneral;
    return 0 <= a && a < d ? 0 : kSlErrGeneral;
}

namespace {

// The walk tables a board walk needs.
bool walkable(const BassRenderContext& c)
{
    const tagBassView* r = c.view;
    return r && c.stock && r->startTable && r->walkTable && r->startCount > 0 && r->walkCount > 0;
}

// Seen along the vertical axis: the start entry whose tile spans the column's pixel centre
// across the image, or -1 when the centre lies beside every one (the column misses the grid).
long axialStartEntry(const tagBassView* r, long column)
{
    const long last = r->startCount - 1;
    const double x = BassImageFirstColumn(r) + column + 0.5;
    auto low = [&](long e) {
        const long c = r->walkOrigin.column + r->startTable[e][0], w = r->walkOrigin.row + r->startTable[e][1];
        return r->baseCorner.x + c * r->stepX.x + w * r->stepY.x + std::min(0.0, r->stepX.x) + std::min(0.0, r->stepY.x);
    };
    const double width = std::fabs(r->stepX.x) + std::fabs(r->stepY.x);
    long k = std::min(last, static_cast<long>(last * (column + 0.5) / std::max(1L, r->renderWidth)));
    // The table runs across the image one tile a step, so the spans move monotonically.
    const bool rising = last < 1 || low(last) >= low(0);
    auto before = [&](long e) { return rising ? low(e) + width <= x : low(e) > x; };
    auto after = [&](long e) { return rising ? low(e) > x : low(e) + width <= x; };
    while (k < last && before(k))
        ++k;
    while (k > 0 && after(k))
        --k;
    return x >= low(k) && x < low(k) + width ? k : kSlNoIndex;
}

// A row-walk drawer at the tile corner (column, row): the screen base at height 0 there.
BassVertexPair cornerTemplate(const BassRenderContext& c, long imageColumn, long tileColumn, long tileRow, long column,
                              long row, long imageRow, const BassFreeRowList& rows)
{
    const tagBassView* r = c.view;
    BassVertexPair p = templateFor(c, imageColumn, tileColumn, tileRow, rows);
    const double t = c.stock->dTileSize;
    p.worldBase = {t * column, t * row, c.stock->BassOriginInWorld.z};
    p.screenBase = {0, r->baseCorner.y + column * r->stepX.y + row * r->stepY.y,
                    r->baseCorner.z + column * r->stepX.z + row * r->stepY.z};
    p.absColumn = static_cast<int32_t>(column);
    p.absRow = static_cast<int32_t>(row);
    p.presetRows = 1;
    p.presetRow = static_cast<int32_t>(imageRow);
    return p;
}

} // namespace

long BassWalkColumnRows(BassRenderContext& c, long column, BassFreeRowList& rows)
{
    tagBassView* r = c.view;
    if (!walkable(c))
        return kSlErrGeneral;
    if (!BassBeginColumnRows(c, column, rows))
        return 0;
    const long start = axialStartEntry(r, column);
    if (start < 0)
        return 0;
    const long sc = r->walkOrigin.column + r->startTable[start][0], sr = r->walkOrigin.row + r->startTable[start][1];
    const Grid grid = gridOf(c);
    const double span = r->rawMax.y - r->rawMin.y;
    long firstRow, lastRow;
    BassRedrawnRows(r, column, firstRow, lastRow);
    bool entered = false;
    for (long h = firstRow; h <= lastRow; ++h) {
        // the walk leaves the near corner up the screen from above, down it from below
        const double away = r->axialView < 0 ? r->rawMax.y - (h + 0.5) : h + 0.5 - r->rawMin.y;
        const long e = static_cast<long>(std::floor(away * (r->walkCount - 1) / std::max(span, 1e-10)));
        if (e < 0)
            continue;
        if (e >= r->walkCount)
            break;
        const long tc = sc + r->walkTable[e][0], tr = sr + r->walkTable[e][1];
        if (tc < -1 || tr < -1 || tc > grid.nx || tr > grid.ny) {
            if (entered)
                break;
            continue;
        }
        entered = true;
        if (!grid.Inside(tc, tr) || BassCheckSectionTile(c, tc, tr, rows.onPlane, rows.closedSide) == -1)
            continue;
        BassVertexPair own = cornerTemplate(c, column, tc, tr, tc, tr, h, rows);
        BassVertexPair plusX = cornerTemplate(c, column, tc, tr, tc + 1, tr, h, rows);
        BassVertexPair plusY = cornerTemplate(c, column, tc, tr, tc, tr + 1, h, rows);
        const BassBarVector* lists[4] = {boardOf(c, grid, 0, tc, tr), boardOf(c, grid, 1, tc, tr),
                                         boardOf(c, grid, 0, tc, tr + 1), boardOf(c, grid, 1, tc + 1, tr)};
        if (const long status = BassRenderTileBoardsA(c, {{&own, &plusX, &plusY}}, lists, rows))
            return status;
        if ((r->flags & kBassShowPick) && r->pickFound)
            break;
    }
    return 0;
}

long BassWalkColumnBoards(BassRenderContext& c, long column, BassFreeRowList& rows)
{
    tagBassView* r = c.view;
    if (!walkable(c))
        return kSlErrGeneral;
    if (!BassBeginColumnRows(c, column, rows))
        return 0;
    const long start = startEntry(r, column);
    if (start < 0)
        return 0;
    const long sc = r->walkOrigin.column + r->startTable[start][0], sr = r->walkOrigin.row + r->startTable[start][1];
    Walk walk{c, gridOf(c), column, rows};
    const long step = std::max(1L, r->columnStep);
    bool entered = false;
    long failure = 0;
    for (long k = 0; k < r->walkCount; k += step) {
        long tc = sc + r->walkTable[k][0], tr = sr + r->walkTable[k][1];
        if (tc < -1 || tr < -1 || tc > walk.grid.nx || tr > walk.grid.ny) {
            if (entered || BassFreeRowsEmpty(rows))
                break;
            continue;
        }
        entered = true;
        if (BassCheckSectionTile(c, tc, tr, rows.onPlane, rows.closedSide) == -1)
            continue;
        if ((r->quadrant & 3) == 2)
            --tc;
        if (!walk.grid.Inside(tc, tr))
            continue;
        if (!walk.visit(tc, tr, failure))
            break;
    }
    return failure;
}
