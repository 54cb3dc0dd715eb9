// Tile mode of the display pass's set-up: each image column is a vertical slice through the
// grid. The slice's angle to the grid edge leaving the nearest corner, the world width of a
// column and the tile steps ordered by that corner tell the renderer how slices cross tiles.
// Also the comparison's view quantities.
#include "glview/bass_view.h"

#include "sl_angle.h"
#include "sl_vec.h"
#include "tilestock/bass_record.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr double kTiny = 1e-10;

void sliceAngle(tagBassView* r)
{
    static constexpr double kEdge[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const double* e = kEdge[r->quadrant & 3];
    const double cx = r->startEnd.x - r->walkOrigin.x, cy = r->startEnd.y - r->walkOrigin.y;
    const double length = std::max(std::hypot(cx, cy), kTiny);
    double angle = std::acos(std::clamp((e[0] * cx + e[1] * cy) / length, -1.0, 1.0)) * 180 / kPi;
    angle = std::fmod(angle + 360, 360);
    if (angle >= 180)
        angle -= 180;
    r->sliceAngle = angle;
    r->sliceCos = std::fabs(std::cos(angle * kPi / 180));
    r->sliceSin = std::fabs(std::sin(angle * kPi / 180));
}

// Width of the stock's box in image columns (upright columns in a turned pass).
double projectedColumns(const SLbass* stock, const tagBassView* r)
{
    const BassTiles& t = *stock->pTiles;
    const txpos& o = stock->BassOriginInWorld;
    const double base = stock->BodyOriginInWorld.z;
    double lo = DBL_MAX, hi = -DBL_MAX;
    for (int k = 0; k < 8; ++k) {
        const txpos p = {o.x + (k & 1 ? t.nTileCntX * stock->dTileSize : 0), o.y + (k & 2 ? t.nTileCntY * stock->dTileSize : 0),
                         base + (k & 4 ? stock->MaxInBody.z : stock->MinInBody.z)};
        const double x = BassInRenderImage(BassProjectPlaced(p, r), r).x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    return hi - lo;
}

void columnWidth(const SLbass* stock, tagBassView* r)
{
    const double d = stock->dTileSize;
    const double world = std::hypot(r->startEnd.x - r->walkOrigin.x, r->startEnd.y - r->walkOrigin.y) * d;
    const double columns = projectedColumns(stock, r);
    r->columnWidth = columns > kTiny ? world / columns : 0;
    r->columnsPerUnit = r->columnWidth > kTiny ? 1 / r->columnWidth : 0;
    r->tileAcrossX = d * r->sliceCos;
    r->tileAcrossY = d * r->sliceSin;
    r->tileColumnsX = r->columnsPerUnit * r->tileAcrossX;
    r->tileColumnsY = r->columnsPerUnit * r->tileAcrossY;
    r->invTileColumnsX = r->tileColumnsX > kTiny ? 1 / r->tileColumnsX : 0;
    r->invTileColumnsY = r->tileColumnsY > kTiny ? 1 / r->tileColumnsY : 0;
}

void walkVectors(const SLbass* stock, tagBassView* r)
{
    const long q = r->quadrant & 3;
    r->axisChoice = r->sliceAngle <= 45 ? 1 : 2;
    const bool alongX = (q % 2 == 0) == (r->axisChoice == 1);
    const long nx = r->compareTiles[0] ? r->compareTiles[0] : stock->pTiles->nTileCntX;
    const long ny = r->compareTiles[1] ? r->compareTiles[1] : stock->pTiles->nTileCntY;
    r->walkExtentA = alongX ? nx : ny;
    r->walkExtentB = alongX ? ny : nx;
    const txpos x = r->stepX, y = r->stepY, mx = slvec::Scale(x, -1), my = slvec::Scale(y, -1);
    // Steps along the near corner's two edges, the first the one the slices cross first. Both
    // lead away from the near corner, so that together they make the diagonal: each quadrant's
    // pair is the one before turned by a quarter.
    const txpos first[4] = {x, y, mx, my}, second[4] = {y, mx, my, x};
    const txpos a = first[q], b = second[q];
    r->walkA = r->axisChoice == 1 ? a : b;
    r->walkB = r->axisChoice == 1 ? b : a;
    const txpos diagonal[4] = {r->stepXY, slvec::Add(y, mx), slvec::Scale(r->stepXY, -1), slvec::Add(x, my)};
    r->walkDiag = diagonal[q];
    const txpos* walks[3] = {&r->walkA, &r->walkB, &r->walkDiag};
    for (int i = 0; i < 3; ++i) {
        r->walkAbs[3 * i] = std::fabs(walks[i]->x);
        r->walkAbs[3 * i + 1] = std::fabs(walks[i]->y);
        r->walkAbs[3 * i + 2] = std::fabs(walks[i]->z);
    }
}

} // namespace

void BassTileSliceSetUp(const SLbass* stock, tagBassView* r)
{
    sliceAngle(r);
    columnWidth(stock, r);
    walkVectors(stock, r);
}

void BassCompareSetUp(tagBassView* r)
{
    r->zStepXPer1024 = r->stepX.z / 1024;
    r->zStepYPer1024 = r->stepY.z / 1024;
    const txpos& v = r->bodyViewDir;
    const double length = std::max(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), kTiny);
    const double tilt = std::acos(std::clamp(v.z / length, -1.0, 1.0));
    r->viewTilt = tilt > kPi / 2 ? kPi - tilt : tilt;
    if (std::fabs(v.x) < kTiny && std::fabs(v.y) < kTiny) {
        r->viewCosSin[0] = r->viewCosSin[1] = 1;
        return;
    }
    const double heading = std::atan2(std::fabs(v.y), std::fabs(v.x));
    r->viewCosSin[0] = std::cos(heading);
    r->viewCosSin[1] = std::sin(heading);
}
