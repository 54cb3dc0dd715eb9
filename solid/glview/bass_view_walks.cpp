// Board-mode walks of the display pass's set-up. The renderer draws one image column at a
// time: the start table leads across the screen from the tile at the left end of the grid's
// near side to its right end (one entry picked per column), and the walk table leads from
// such a start tile away from the viewer across the whole grid.
#include "glview/bass_view.h"

#include "sl_g2.h"
#include "sl_matrix.h"
#include "tilestock/bass_record.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kTiny = 1e-10;
constexpr long kStepScale = 1000; // walk increments are kept in thousandths of a tile

long roundThousandths(long v)
{
    return v >= 0 ? (v + kStepScale / 2) / kStepScale : -((-v + kStepScale / 2) / kStepScale);
}

long floorTile(double v)
{
    return static_cast<long>(std::floor(v));
}

// The grid rectangle's corner k (0 origin, 1 +X, 2 +X+Y, 3 +Y) in tiles.
void gridCorner(const SLbass* stock, long k, double& x, double& y)
{
    k &= 3;
    x = (k == 1 || k == 2) ? stock->pTiles->nTileCntX : 0;
    y = k >= 2 ? stock->pTiles->nTileCntY : 0;
}

// Where the line through (px, py) along (vx, vy) meets the line through (qx, qy) along (wx, wy).
bool meet(double px, double py, double vx, double vy, double qx, double qy, double wx, double wy, double& x, double& y)
{
    SLg2line a, b;
    SLg2sol sol{};
    if (slG2BuildLine1Vec1Vrtx(&a, vx, vy, px, py) != 0 || slG2BuildLine1Vec1Vrtx(&b, wx, wy, qx, qy) != 0)
        return false;
    slG2SolLineXLine(&a, &b, &sol);
    if (sol.count != 1)
        return false;
    x = sol.x[0];
    y = sol.y[0];
    return true;
}

BassWalkPos walkPos(double x, double y)
{
    return {x, y, floorTile(x), floorTile(y), 0};
}

// The horizontal direction away from the viewer in the grid plane; when the view looks
// straight down the stock's vertical axis the screen's up direction, straight up it the
// screen's down direction (the near corner is then the highest on the screen).
void awayDirection(const SLbass* stock, const tagBassView* r, double& hx, double& hy)
{
    hx = r->bodyViewDir.x;
    hy = r->bodyViewDir.y;
    if (r->axialView || (std::fabs(hx) < kTiny && std::fabs(hy) < kTiny)) {
        const double* m = r->glModelview;
        txpos up = {m[1], m[5], m[9]}; // the world direction the screen's up shows
        if (r->postureOn[0] || r->postureOn[1] || r->postureOn[2])
            up = slMultiM4x4(up, &stock->MatPostureInv);
        const double side = r->axialView < 0 ? -1 : 1;
        hx = side * up.x;
        hy = side * up.y;
    }
    const double length = std::hypot(hx, hy);
    if (length < kTiny) {
        hx = 0;
        hy = 1;
        return;
    }
    hx /= length;
    hy /= length;
}

} // namespace

// The three walk ends: the near side's left and right ends on the line across the view
// through the nearest corner, and the far end of the walk from the left end.
bool BassWalkEnds(const SLbass* stock, tagBassView* r)
{
    double hx, hy;
    awayDirection(stock, r, hx, hy);
    const double rx = hy, ry = -hx; // screen right in the grid plane
    double qx, qy, ax, ay, bx, by, fx, fy;
    gridCorner(stock, r->quadrant, qx, qy);
    gridCorner(stock, r->quadrant + 1, ax, ay);
    gridCorner(stock, r->quadrant + 3, bx, by);
    gridCorner(stock, r->quadrant + 2, fx, fy);
    if (rx * ax + ry * ay > rx * bx + ry * by) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    double lx, ly, ex, ey, dx, dy;
    if (!meet(qx, qy, rx, ry, ax, ay, hx, hy, lx, ly) || !meet(qx, qy, rx, ry, bx, by, hx, hy, ex, ey) ||
        !meet(lx, ly, hx, hy, fx, fy, rx, ry, dx, dy))
        return false;
    r->walkOrigin = walkPos(lx, ly);
    r->startEnd = walkPos(ex, ey);
    r->depthEnd = walkPos(dx, dy);
    // Floored ends along a grid line land one tile short on the walk's far side.
    if (std::fabs(hy) < kTiny && hx < 0) {
        ++r->walkOrigin.column;
        ++r->startEnd.column;
    }
    if (std::fabs(hx) < kTiny && hy < 0) {
        ++r->walkOrigin.row;
        ++r->startEnd.row;
    }
    return true;
}

namespace {

long (*walkTable(long capacity))[3]
{
    return static_cast<long(*)[3]>(std::calloc(static_cast<size_t>(capacity), sizeof(long[3])));
}

long tableWalk(const BassWalkPos& from, const BassWalkPos& to, long (*table)[3], long capacity)
{
    const long a[3] = {from.column, from.row, from.third}, b[3] = {to.column, to.row, to.third};
    return BassTileWalk(a, b, table, capacity);
}

// The window column of a tile's corner towards the viewer, in the render image.
txpos walkCorner(const SLbass* stock, const tagBassView* r, long column, long row)
{
    const long q = r->quadrant;
    const double d = stock->dTileSize;
    const txpos& o = stock->BassOriginInWorld;
    const double x = o.x + (column + (q == 1 || q == 2)) * d, y = o.y + (row + (q >= 2)) * d;
    return BassInRenderImage(BassProjectPlaced({x, y, o.z}, r), r);
}

void imageEdges(const tagBassView* r, double& left, double& right)
{
    if (r->imageAngle != 0) {
        left = 0;
        right = r->renderWidth;
        return;
    }
    left = r->renderMin.x;
    right = r->renderMax.x;
}

// Moves the walk ends inwards when the start walk overhangs the render image, so that the
// start table's entries spread over the image's columns only.
void BassRefitWalk(const SLbass* stock, tagBassView* r, long count)
{
    double left, right;
    imageEdges(r, left, right);
    const long (*t)[3] = r->startTable;
    const BassWalkPos origin = r->walkOrigin;
    long first = 0, last = count - 1, column = origin.column, row = origin.row, third = origin.third;
    bool lastFound = false;
    long firstOffset[3] = {0, 0, 0}, lastOffset[3] = {0, 0, 0};
    for (long k = 0; k < count; ++k) {
        column += t[k][0];
        row += t[k][1];
        third += t[k][2];
        const double x = walkCorner(stock, r, column, row).x;
        if (x <= left) {
            first = k;
            firstOffset[0] = column - origin.column;
            firstOffset[1] = row - origin.row;
            firstOffset[2] = third - origin.third;
        }
        if (!lastFound && x >= right) {
            last = k;
            lastFound = true;
            lastOffset[0] = column - origin.column;
            lastOffset[1] = row - origin.row;
            lastOffset[2] = third - origin.third;
        }
    }
    if (first == 0 && !lastFound)
        return;
    if (lastFound && last > first) {
        r->startEnd.column = origin.column + lastOffset[0];
        r->startEnd.row = origin.row + lastOffset[1];
        r->startEnd.third = origin.third + lastOffset[2];
    }
    r->walkOrigin.column += firstOffset[0];
    r->walkOrigin.row += firstOffset[1];
    r->walkOrigin.third += firstOffset[2];
    r->depthEnd.column += firstOffset[0];
    r->depthEnd.row += firstOffset[1];
    r->depthEnd.third += firstOffset[2];
}

void makeCumulative(long (*table)[3], long count)
{
    for (long k = 1; k < count; ++k) {
        table[k][0] += table[k - 1][0];
        table[k][1] += table[k - 1][1];
    }
}

// The longest run of entries whose offset `axis` stays the same (cumulative table).
long longestEqualRun(const long (*table)[3], long count, int axis)
{
    long best = count > 0, run = count > 0;
    for (long k = 1; k < count; ++k) {
        run = table[k][axis] == table[k - 1][axis] ? run + 1 : 1;
        best = std::max(best, run);
    }
    return best;
}

txpos add(const txpos& a, const txpos& b, double sb = 1)
{
    return {a.x + sb * b.x, a.y + sb * b.y, a.z + sb * b.z};
}

void nearCornerSums(tagBassView* r)
{
    const txpos& x = r->stepX;
    const txpos& y = r->stepY;
    static constexpr double kSigns[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    const double* s = kSigns[r->quadrant & 3];
    r->sumStep = add({s[0] * x.x, s[0] * x.y, s[0] * x.z}, y, s[1]);
}

void boardSpan(tagBassView* r)
{
    const long* w0 = r->walkTable[0];
    const bool sameFirstColumn = r->walkCount > 1 && r->walkTable[1][0] == w0[0];
    const double sx = std::fabs(r->stepX.x), sy = std::fabs(r->stepY.x);
    if (r->boardCode == 1) {
        const long k = longestEqualRun(r->walkTable, r->walkCount, 1);
        r->boardSpanMin = -sx * k;
        r->boardSpanMax = sameFirstColumn ? 2 * sy : sy;
    } else {
        const long k = longestEqualRun(r->walkTable, r->walkCount, 0);
        r->boardSpanMax = sy * k;
        r->boardSpanMin = sameFirstColumn ? -sx : -2 * sx;
    }
}

} // namespace

long BassTileWalk(const long from[3], const long to[3], long (*table)[3], long capacity)
{
    if (!table || capacity < 1)
        return 0;
    table[0][0] = table[0][1] = table[0][2] = 0;
    const long dx = to[0] - from[0], dy = to[1] - from[1], dz = to[2] - from[2];
    const long n = std::max(std::labs(dx), std::labs(dy));
    if (n == 0) {
        if (capacity < 2)
            return 1;
        table[1][0] = table[1][1] = 0;
        table[1][2] = dz;
        return 2;
    }
    const long inc[3] = {dx * kStepScale / n, dy * kStepScale / n, dz * kStepScale / n};
    long acc[3] = {from[0] * kStepScale, from[1] * kStepScale, from[2] * kStepScale};
    long at[3] = {from[0], from[1], from[2]};
    const long steps = std::labs(dx) + std::labs(dy);
    long count = 1;
    for (long s = 1; s <= n && count <= steps && count < capacity; ++s) {
        long next[3];
        for (int a = 0; a < 3; ++a) {
            acc[a] += inc[a];
            // The last step lands on the end exactly, whatever the thousandths left over.
            next[a] = s == n ? to[a] : roundThousandths(acc[a]);
        }
        if (next[0] != at[0] && count < capacity) {
            table[count][0] = next[0] - at[0];
            table[count][1] = 0;
            table[count][2] = next[2] - at[2];
            at[0] = next[0];
            at[2] = next[2];
            ++count;
        }
        if (next[1] != at[1] && count < capacity) {
            table[count][0] = 0;
            table[count][1] = next[1] - at[1];
            table[count][2] = next[2] - at[2];
            at[1] = next[1];
            at[2] = next[2];
            ++count;
        }
    }
    return count;
}

bool BassBoardWalkSetUp(const SLbass* stock, tagBassView* r)
{
    // Floored ends may each add a step beyond the grid's own extent.
    const long capacity = r->walkCapacity + 2;
    r->startTable = walkTable(capacity);
    r->walkTable = walkTable(capacity);
    if (!r->startTable || !r->walkTable)
        return false;
    r->walkCount = tableWalk(r->walkOrigin, r->depthEnd, r->walkTable, capacity);
    r->startCount = tableWalk(r->walkOrigin, r->startEnd, r->startTable, capacity);
    BassRefitWalk(stock, r, r->startCount);
    std::free(r->startTable);
    r->startTable = walkTable(r->startCount + 1);
    if (!r->startTable)
        return false;
    r->startCount = tableWalk(r->walkOrigin, r->startEnd, r->startTable, r->startCount + 1);
    makeCumulative(r->startTable, r->startCount);
    makeCumulative(r->walkTable, r->walkCount);
    r->walkOriginCorner = walkCorner(stock, r, r->walkOrigin.column, r->walkOrigin.row);
    nearCornerSums(r);
    boardSpan(r);
    return true;
}
