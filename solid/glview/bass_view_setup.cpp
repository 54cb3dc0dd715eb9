// The display pass's set-up: where the stock's tile grid lies on the screen, which corner
// is nearest the viewer, the turn that brings the stock's vertical axis upright in the
// render image, the render rectangle and the per-tile steps the renderer walks by.
#include "glview/bass_view.h"

#include "sl_geom_status.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "tilestock/bass_record.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// Builds the record that tells the renderer where the stock lies on the screen and how to step
// through its tiles. BassViewSetUp captures the GL matrices and the posture, projects the stock's
// box, derives the image angle, near corner and rectangles, and then picks board or tile mode and
// sets up its walk. The order matters: the projection helpers read posture, image angle and
// rotOrigin from the half-built record. A step that fails frees the record and returns null. The
// remaining functions use the record to limit, clear and scale what is drawn.
constexpr double kTiny = 1e-10;
constexpr double kPostureResolution = 1e6; // posture angles count to 1e-6 degree
constexpr uint32_t kZTop = kBassZMax;
constexpr uint8_t kClearedAlpha = 255, kTranslucentAlpha = 180;
constexpr size_t kCompareRecordDoubles = 9; // a comparison image's record per pixel
// A board walk may run up to a pixel and a half beside its column: an incremental pass
// redraws this many pixels more around the changed tiles' outline.
constexpr double kRedrawPad = 2;

// The stock's box in the world, before the posture turns it.
struct StockBox {
    double x0, y0, x1, y1, zLow, zHigh;
};

// X and Y extents come from the bass origin and whole tiles, heights from the body origin and the
// stock's own limits. Ten tiles of 2 starting at x = 5 reach to x1 = 25.
StockBox stockBox(const SLbass* stock)
{
    const BassTiles& t = *stock->pTiles;
    const txpos& o = stock->BassOriginInWorld;
    const double base = stock->BodyOriginInWorld.z;
    return {o.x, o.y, o.x + t.nTileCntX * stock->dTileSize, o.y + t.nTileCntY * stock->dTileSize,
            base + stock->MinInBody.z, base + stock->MaxInBody.z};
}

bool postureInForce(const tagBassView* r)
{
    return r->postureOn[0] || r->postureOn[1] || r->postureOn[2];
}

// The box a pass draws: with comparison the target's box too, since the target is drawn
// into the same images first.
StockBox passBox(const SLbass* stock, const tagBassView* r)
{
    StockBox b = stockBox(stock);
    const bool comparing = r->flags & (kBassShowGouge | kBassShowUncut);
    if (!comparing || !r->compareView || !r->compareView->target || !r->compareView->target->pTiles)
        return b;
    const StockBox t = stockBox(r->compareView->target);
    return {std::min(b.x0, t.x0), std::min(b.y0, t.y0), std::max(b.x1, t.x1),
            std::max(b.y1, t.y1), std::min(b.zLow, t.zLow), std::max(b.zHigh, t.zHigh)};
}

// A window point turned by minus the image angle about the screen centre.
txpos turnedIntoImage(const txpos& w, const tagBassView* r)
{
    if (r->imageAngle == 0)
        return w;
    // The turn runs against the image angle: a vertical edge lying along screen +X has imageAngle
    // = -90 degrees, so (1, 0) goes to (0, 1), upright. Depth passes through unchanged.
    const double c = std::cos(-r->imageAngle), s = std::sin(-r->imageAngle);
    const double dx = w.x - r->screenCentre.x, dy = w.y - r->screenCentre.y;
    return {r->screenCentre.x + dx * c - dy * s, r->screenCentre.y + dx * s + dy * c, w.z};
}

long tilesCovering(double extent, double tile)
{
    // A quotient within 1e-10 of a whole number counts as that number, so rounding noise adds no
    // tile: 10.00000000001 gives 10, while 10.2 gives 11.
    const double n = extent / tile;
    return static_cast<long>(std::fabs(n - std::round(n)) < kTiny ? std::round(n) : std::ceil(n));
}

// A comparison walks the tiles covering both the stock and its target.
void compareTileCounts(const SLbass* stock, tagBassView* r)
{
    if (!(stock->dTileSize > kTiny))
        return;
    const StockBox b = passBox(stock, r);
    r->compareTiles[0] = tilesCovering(b.x1 - b.x0, stock->dTileSize);
    r->compareTiles[1] = tilesCovering(b.y1 - b.y0, stock->dTileSize);
    r->walkCapacity = 2 * std::max(r->compareTiles[0], r->compareTiles[1]);
}

void roundPosture(const SLbass* stock, tagBassView* r)
{
    const double angles[3] = {stock->dRotA, stock->dRotB, stock->dRotC};
    for (int i = 0; i < 3; ++i) {
        const double a = angles[i];
        // Half a unit of the sixth decimal is added away from zero before cutting off, so 1e-7
        // degree becomes 0 and leaves its axis off.
        const double rounded =
            a == 0 ? 0 : std::trunc((a + (a > 0 ? 5e-7 : -5e-7)) * kPostureResolution) / kPostureResolution;
        r->postureAngle[i] = rounded;
        r->postureOn[i] = rounded != 0;
    }
    if (postureInForce(r)) {
        std::copy(stock->MatPlacement.m, stock->MatPlacement.m + 16, r->placeCopy);
        std::copy(stock->MatPosture.m, stock->MatPosture.m + 16, r->postureCopy);
    }
}

void chooseImageAngle(tagBassView* r, const txpos& corner0, const txpos& raised)
{
    const double dx = raised.x - corner0.x, dy = raised.y - corner0.y;
    // raised stands above corner0 on the vertical edge, so dy below zero by a pixel or more means
    // that the stock's up points down the screen.
    r->zDown = dy < 0 && std::fabs(dy) >= 1;
    r->lowNear = raised.z >= corner0.z;
    if (std::fabs(dx) < 1 && std::fabs(dy) < 1) {
        r->imageAngle = 0;
        return;
    }
    const double length = std::hypot(dx, dy);
    // a is the angle between the edge and screen up: dx = 30 and dy = 40 give cos a = 0.8, about
    // 36.9 degrees, stored negative because dx is positive. An edge that points up and drifts
    // sideways by no more than a pixel needs no turn, unless a posture is in force.
    const double a = std::acos(length < kTiny ? 1.0 : std::clamp(dy / length, -1.0, 1.0));
    if (std::fabs(dx) > 1 || r->zDown || postureInForce(r))
        r->imageAngle = dx > 0 ? -a : a;
    else
        r->imageAngle = 0;
}

// The bottom corner nearest the viewer; in an axial view the lowest one on the screen seen
// from above and the highest seen from below, as a view tilted a little off the axis has it.
void chooseNearCorner(tagBassView* r, const txpos corners[8])
{
    long q = 0;
    if (r->axialView) {
        const double side = r->axialView;
        for (long k = 1; k < 4; ++k) {
            const double row = side * corners[k].y, current = side * corners[q].y;
            if (row < current || (std::fabs(row - current) < kTiny && corners[k].x < corners[k - 1].x))
                q = k;
        }
    } else {
        for (long k = 1; k < 4; ++k)
            if (corners[k].z < corners[q].z)
                q = k;
    }
    r->quadrant = q;
    r->nearCorner = corners[q];
}

// Projects the box's eight corners and decides orientation and near corner.
void BassProjectStock(const SLbass* stock, tagBassView* r, txpos corners[8])
{
    const StockBox b = passBox(stock, r);
    // Corners 0 to 3 go round the bottom and 4 to 7 repeat the order on top, so corner k + 4
    // stands above corner k. quadrant and tileColumns rely on this order.
    const double xs[4] = {b.x0, b.x1, b.x1, b.x0}, ys[4] = {b.y0, b.y0, b.y1, b.y1};
    r->rawMin = {DBL_MAX, DBL_MAX, DBL_MAX};
    r->rawMax = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (int k = 0; k < 8; ++k) {
        corners[k] = BassProjectPlaced({xs[k % 4], ys[k % 4], k < 4 ? b.zLow : b.zHigh}, r);
        r->rawMin = {std::min(r->rawMin.x, corners[k].x), std::min(r->rawMin.y, corners[k].y),
                     std::min(r->rawMin.z, corners[k].z)};
        r->rawMax = {std::max(r->rawMax.x, corners[k].x), std::max(r->rawMax.y, corners[k].y),
                     std::max(r->rawMax.z, corners[k].z)};
    }
    const double height = b.zHigh - b.zLow, across = std::max(b.x1 - b.x0, b.y1 - b.y0);
    // The vertical edge of a flat stock may project to too few pixels to give a direction, so a
    // box 200 wide and 2 high is measured on an edge of 200 instead.
    const txpos raised = across > height ? BassProjectPlaced({b.x0, b.y0, b.zLow + across}, r) : corners[4];
    chooseImageAngle(r, corners[0], raised);
    // axialView has to be set before chooseNearCorner reads it. A top corner nearer than the
    // bottom one gives 1, a view from above.
    const double dx = raised.x - corners[0].x, dy = raised.y - corners[0].y;
    if (std::fabs(dx) < 1 && std::fabs(dy) < 1)
        r->axialView = corners[4].z < corners[0].z ? 1 : -1;
    chooseNearCorner(r, corners);
}

void setRenderRect(tagBassView* r, const txpos& min, const txpos& max)
{
    r->renderMin = min;
    r->renderMax = max;
    // Both ends count: 10.7 to 20.2 covers pixels 10 to 20, a width of 11.
    r->renderWidth = static_cast<long>(max.x) - static_cast<long>(min.x) + 1;
    r->renderHeight = static_cast<long>(max.y) - static_cast<long>(min.y) + 1;
    r->renderPixels = r->renderWidth * r->renderHeight;
}

// A turned pass renders upright into the square spare images and the pass turns the
// result back into the screen rectangle.
bool setUpTurnedImage(tagBassView* r, const txpos corners[8])
{
    std::swap(r->images.color, r->images.colorRot);
    std::swap(r->images.depth, r->images.depthRot);
    std::swap(r->images.mdlCmp, r->images.mdlCmpRot);
    r->spareInUse = 1;
    txpos lo = {r->renderMin.x - 2, r->renderMin.y - 2, r->renderMin.z};
    txpos hi = {r->renderMax.x + 1, r->renderMax.y + 1, r->renderMax.z};
    if (BassClipToWindow(r->view, &lo, &hi) != 0)
        return false;
    r->screenMin = lo;
    r->screenMax = hi;
    r->screenWidth = static_cast<long>(hi.x) - static_cast<long>(lo.x) + 1;
    r->screenHeight = static_cast<long>(hi.y) - static_cast<long>(lo.y) + 1;
    r->screenPixels = r->screenWidth * r->screenHeight;
    // The pivot comes from the unclipped box, so cutting the stock off at a window edge does not
    // move it.
    r->screenCentre = {(r->rawMin.x + r->rawMax.x) / 2, (r->rawMin.y + r->rawMax.y) / 2, 0};

    // Two bounding boxes are formed in the turned frame, one of the stock's corners and one of the
    // visible screen rectangle. Only their overlap is rendered; when there is none the set-up
    // fails.
    txpos cornersLo = {DBL_MAX, DBL_MAX, 0}, cornersHi = {-DBL_MAX, -DBL_MAX, 0};
    for (int k = 0; k < 8; ++k) {
        const txpos t = turnedIntoImage(corners[k], r);
        cornersLo = {std::min(cornersLo.x, t.x), std::min(cornersLo.y, t.y), 0};
        cornersHi = {std::max(cornersHi.x, t.x), std::max(cornersHi.y, t.y), 0};
    }
    txpos screenLo = {DBL_MAX, DBL_MAX, 0}, screenHi = {-DBL_MAX, -DBL_MAX, 0};
    for (int k = 0; k < 4; ++k) {
        const txpos t = turnedIntoImage({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, 0}, r);
        screenLo = {std::min(screenLo.x, t.x), std::min(screenLo.y, t.y), 0};
        screenHi = {std::max(screenHi.x, t.x), std::max(screenHi.y, t.y), 0};
    }
    const txpos overlapLo = {std::max(cornersLo.x, screenLo.x), std::max(cornersLo.y, screenLo.y), r->renderMin.z};
    const txpos overlapHi = {std::min(cornersHi.x, screenHi.x), std::min(cornersHi.y, screenHi.y), r->renderMax.z};
    if (overlapLo.x > overlapHi.x || overlapLo.y > overlapHi.y)
        return false;
    // The overlap's low corner becomes pixel (0, 0) of the render image. In a turned pass
    // BassInRenderImage subtracts it, so its results hold only from here on.
    r->rotOrigin = overlapLo;
    const long diagonal = r->view->diagonal;
    r->renderWidth = std::min(static_cast<long>(overlapHi.x - overlapLo.x) + 1, diagonal);
    r->renderHeight = std::min(static_cast<long>(overlapHi.y - overlapLo.y) + 1, diagonal);
    r->renderPixels = r->renderWidth * r->renderHeight;
    r->renderCentre[0] = r->screenCentre.x - r->rotOrigin.x;
    r->renderCentre[1] = r->screenCentre.y - r->rotOrigin.y;
    return r->renderWidth > 0 && r->renderHeight > 0;
}

void clearRenderImage(tagBassView* r)
{
    // Needs the final renderPixels, so it runs after a turned pass has replaced the rectangle.
    // Depth 1 is the far end of the default GL range.
    std::fill(r->images.color, r->images.color + r->renderPixels, BassClearedWord(r));
    std::fill(r->images.depth, r->images.depth + r->renderPixels, 1.0f);
    if (r->images.mdlCmp)
        std::fill(static_cast<double*>(r->images.mdlCmp), static_cast<double*>(r->images.mdlCmp) + r->renderPixels * kCompareRecordDoubles, 0.0);
}

// The view direction in the world from the captured model-view (eye looks along -Z).
void BassViewDirections(const SLbass* stock, tagBassView* r)
{
    const double* m = r->glModelview;
    // In a column-major model-view, elements 2, 6 and 10 hold the eye's Z axis in world terms, so
    // their negation is the line of sight: the identity gives (0, 0, -1).
    txpos d = {-m[2], -m[6], -m[10]};
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length > kTiny)
        d = {d.x / length, d.y / length, d.z / length};
    r->viewDir = d;
    r->bodyViewDir = postureInForce(r) ? slMultiM4x4(d, &stock->MatPostureInv) : d;
}

void BassTilesPerColumn(const SLbass* stock, tagBassView* r)
{
    const BassTiles& t = *stock->pTiles;
    const txpos& o = stock->BassOriginInWorld;
    const double d = stock->dTileSize;
    const txpos p0 = turnedIntoImage(BassProjectPlaced(o, r), r);
    const txpos px = turnedIntoImage(BassProjectPlaced({o.x + (t.nTileCntX - 1) * d, o.y, o.z}, r), r);
    const txpos py = turnedIntoImage(BassProjectPlaced({o.x, o.y + (t.nTileCntY - 1) * d, o.z}, r), r);
    const double wx = std::fabs(px.x - p0.x), wy = std::fabs(py.x - p0.x);
    // A grid direction under a hundredth of a pixel wide is seen end on and dropped, which also
    // avoids dividing by nearly zero. Otherwise the smaller density counts: 100 tiles over 50
    // columns and 100 over 200 give 0.5.
    if (wy < 0.01)
        r->tilesPerColumn = wx > 0 ? t.nTileCntX / wx : 0;
    else if (wx < 0.01)
        r->tilesPerColumn = t.nTileCntY / wy;
    else
        r->tilesPerColumn = std::min(t.nTileCntX / wx, t.nTileCntY / wy);
}

void BassTileSteps(const SLbass* stock, tagBassView* r)
{
    const txpos& o = stock->BassOriginInWorld;
    const double d = stock->dTileSize;
    const txpos po = BassInRenderImage(BassProjectPlaced(o, r), r);
    const txpos px = BassInRenderImage(BassProjectPlaced({o.x + d, o.y, o.z}, r), r);
    const txpos pxy = BassInRenderImage(BassProjectPlaced({o.x + d, o.y + d, o.z}, r), r);
    const txpos py = BassInRenderImage(BassProjectPlaced({o.x, o.y + d, o.z}, r), r);
    // Image displacement, depth included, of one tile along each direction. It is measured at the
    // grid origin and holds for the whole grid only under an affine projection.
    r->stepX = slvec::Sub(px, po);
    r->stepY = slvec::Sub(py, po);
    r->stepXY = slvec::Sub(pxy, po);
    r->baseCorner = po;
    const txpos* steps[2] = {&r->stepX, &r->stepY};
    for (int i = 0; i < 2; ++i) {
        r->stepAbs[3 * i] = std::fabs(steps[i]->x);
        r->stepAbs[3 * i + 1] = std::fabs(steps[i]->y);
        r->stepAbs[3 * i + 2] = std::fabs(steps[i]->z);
    }
}

// A changed tile's neighbours are drawn from its boards too (the walls between them), and a
// cut turns the normals of the next tile's facing bars: the redrawn area takes in one tile
// more on every side.
constexpr int32_t kChangedTileMargin = 1;

// Board mode renders every column of the image.
void boardColumns(tagBassView* r)
{
    r->firstColumn = 0;
    r->lastColumn = static_cast<long>(r->renderMax.x) - static_cast<long>(r->renderMin.x);
}

void tileColumns(const SLbass* stock, tagBassView* r)
{
    const StockBox b = passBox(stock, r);
    const double xs[4] = {b.x0, b.x1, b.x1, b.x0}, ys[4] = {b.y0, b.y0, b.y1, b.y1};
    r->nearCorner = BassInRenderImage(BassProjectPlaced({xs[r->quadrant], ys[r->quadrant], b.zLow}, r), r);
    // Tile mode counts columns from the near corner, so those to its left are negative: with the
    // corner at 120.3 and both box and image spanning 100 to 300, the range is -20 to 180.
    const long c = static_cast<long>(r->nearCorner.x + 0.5);
    if (r->imageAngle == 0) {
        r->firstColumn = std::max(static_cast<long>(r->rawMin.x), static_cast<long>(r->renderMin.x)) - c;
        r->lastColumn = std::min(static_cast<long>(r->rawMax.x), static_cast<long>(r->renderMax.x)) - c;
    } else {
        r->firstColumn = -c;
        r->lastColumn = r->renderWidth - c - 1;
    }
}

void sectionPlane(const SLbass* stock, tagBassView* r)
{
    const BassViewSection* s = stock->pTiles->pViewSection;
    if (!s || !s->nActive)
        return;
    // The position is cut down to a whole tile index or Z count: an inverse tile size of 0.5 and
    // Pos.x = 7 give column 3. The fields of the other axes keep the zero from calloc.
    if (s->nAxis == 601)
        r->sectionColumn = static_cast<long>(stock->pTiles->dInvTileSize * s->Pos.x);
    else if (s->nAxis == 602)
        r->sectionRow = static_cast<long>(stock->pTiles->dInvTileSize * s->Pos.y);
    else if (s->nAxis == 603)
        r->sectionZ = static_cast<long>(stock->pTiles->dZScale * s->Pos.z);
}

} // namespace

txpos BassProjectPlaced(const txpos& p, const tagBassView* r)
{
    tagSLm4x4s place;
    std::copy(r->placeCopy, r->placeCopy + 16, place.m);
    return BassProjectWorldPoint(postureInForce(r) ? slMultiM4x4(p, &place) : p, r);
}

txpos BassInRenderImage(const txpos& w, const tagBassView* r)
{
    // Unturned passes keep window coordinates and are not shifted by renderMin; BassImageFirstRow
    // and BassImageFirstColumn make up the difference.
    if (r->imageAngle == 0)
        return w;
    const txpos t = turnedIntoImage(w, r);
    return {t.x - r->rotOrigin.x, t.y - r->rotOrigin.y, t.z};
}

void BassSetChangedArea(const SLbass* stock, tagBassView* r, const int32_t changed[4])
{
    // A projection that is not affine: the corners' outline would not bound the box's image.
    const double* p = r->glProjection;
    // An affine projection has 0, 0, 0, 1 in these elements; a perspective one has -1 in element
    // 11 and so falls back to redrawing the whole image.
    if (p[3] != 0 || p[7] != 0 || p[11] != 0 || p[15] != 1) {
        r->redrawOutline = 0;
        return;
    }
    // Set with a corner count of zero first: when changed[0] is negative this state stands and
    // means that nothing is redrawn.
    r->redrawOutline = 1;
    r->changedCornerCount = 0;
    const BassTiles& t = *stock->pTiles;
    if (changed[0] < 0)
        return;
    // The window names tiles inclusively while c1 and r1 are edges, hence the extra 1: changed
    // columns 4 to 6 give edges 3 and 8, which enclose tiles 3 to 7.
    const int32_t c0 = std::max(0, changed[0] - kChangedTileMargin), r0 = std::max(0, changed[1] - kChangedTileMargin);
    const int32_t c1 = std::min(t.nTileCntX, changed[2] + 1 + kChangedTileMargin);
    const int32_t r1 = std::min(t.nTileCntY, changed[3] + 1 + kChangedTileMargin);
    const StockBox b = stockBox(stock);
    const double d = stock->dTileSize;
    for (int k = 0; k < 8; ++k) {
        const double x = b.x0 + (k & 1 ? c1 : c0) * d, y = b.y0 + (k & 2 ? r1 : r0) * d;
        const txpos w = BassInRenderImage(BassProjectPlaced({x, y, k & 4 ? b.zHigh : b.zLow}, r), r);
        if (!std::isfinite(w.x) || !std::isfinite(w.y)) {
            r->redrawOutline = 0;
            return;
        }
        r->changedCorners[k] = w;
    }
    r->changedCornerCount = 8;
}

namespace {

// The lowest and highest render-image y of the changed box's outline over x in [a, b]: every
// point of the outline lies on a segment between two corners and every such segment lies
// inside it, so the corners within the range and the segments' crossings of its ends give
// the exact extent.
bool outlineRowsBetween(const tagBassView* r, double a, double b, double& low, double& high)
{
    low = DBL_MAX;
    high = -DBL_MAX;
    const txpos* p = r->changedCorners;
    auto take = [&](double y) {
        low = std::min(low, y);
        high = std::max(high, y);
    };
    for (long i = 0; i < r->changedCornerCount; ++i) {
        if (p[i].x >= a && p[i].x <= b)
            take(p[i].y);
        // The product is negative only if the two corners lie strictly on opposite sides of x, so
        // the division cannot be by zero. Corners (0, 0) and (10, 20) cross x = 4 at y = 8.
        for (long j = i + 1; j < r->changedCornerCount; ++j)
            for (const double x : {a, b})
                if ((p[i].x - x) * (p[j].x - x) < 0)
                    take(p[i].y + (p[j].y - p[i].y) * (x - p[i].x) / (p[j].x - p[i].x));
    }
    return low <= high;
}

bool redrawsOutline(const tagBassView* r) { return (r->flags & kBassShowIncremental) && r->redrawOutline; }

} // namespace

bool BassRedrawnColumns(const tagBassView* r, long& first, long& last)
{
    first = 0;
    last = r->renderWidth - 1;
    if (!redrawsOutline(r))
        return first <= last;
    double lo = DBL_MAX, hi = -DBL_MAX;
    for (long k = 0; k < r->changedCornerCount; ++k) {
        lo = std::min(lo, r->changedCorners[k].x);
        hi = std::max(hi, r->changedCorners[k].x);
    }
    if (lo > hi)
        return false;
    const long origin = BassImageFirstColumn(r);
    // floor, unlike a cast, also takes negative coordinates downward. An outline starting at 50.6
    // in an image starting at 40 gives floor(48.6) - 40, column 8.
    first = std::max(first, static_cast<long>(std::floor(lo - kRedrawPad)) - origin);
    last = std::min(last, static_cast<long>(std::floor(hi + kRedrawPad)) - origin);
    return first <= last;
}

bool BassRedrawnRows(const tagBassView* r, long column, long& first, long& last)
{
    first = BassImageFirstRow(r);
    last = first + r->renderHeight - 1;
    if (!redrawsOutline(r))
        return first <= last;
    const double x = static_cast<double>(BassImageFirstColumn(r) + column);
    double low, high;
    // A pixel column covers x to x + 1, so with the pad x = 10 looks at the outline from 8 to 13.
    if (!outlineRowsBetween(r, x - kRedrawPad, x + 1 + kRedrawPad, low, high))
        return false;
    first = std::max(first, static_cast<long>(std::floor(low - kRedrawPad)));
    last = std::min(last, static_cast<long>(std::floor(high + kRedrawPad)));
    return first <= last;
}

uint32_t BassClearedWord(const tagBassView* r)
{
    // The channels are used as 0 to 255 values and packed with red in the lowest byte: an opaque
    // (255, 128, 0) becomes 0xFF0080FF.
    const float* c = r->view->clearColor;
    const uint32_t alpha = (r->flags & kBassShowTranslucent) ? kTranslucentAlpha : kClearedAlpha;
    return static_cast<uint32_t>(static_cast<int>(c[0]) & 0xFF) | static_cast<uint32_t>(static_cast<int>(c[1]) & 0xFF) << 8 |
           static_cast<uint32_t>(static_cast<int>(c[2]) & 0xFF) << 16 | alpha << 24;
}

void BassClearImageColumn(tagBassView* r, long column, long first, long last)
{
    const uint32_t word = BassClearedWord(r);
    const long firstRow = BassImageFirstRow(r);
    auto* compare = static_cast<double*>(r->images.mdlCmp);
    for (long row = first; row <= last; ++row) {
        // Rows arrive in window counting for an unturned pass, hence the subtraction. The range
        // has to lie inside the image, as one from BassRedrawnRows does.
        const long pixel = (row - firstRow) * r->renderWidth + column;
        r->images.color[pixel] = word;
        r->images.depth[pixel] = 1.0f;
        if (compare)
            std::fill(compare + pixel * kCompareRecordDoubles, compare + (pixel + 1) * kCompareRecordDoubles, 0.0);
    }
}

txpos BassProjectWorldPoint(const txpos& p, const tagBassView* r)
{
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    const SLview* v = r->view;
    // One non-zero saved viewport entry switches viewport, model-view and projection together to
    // the view's saved set, since a mixture of the two sets would misplace the point.
    const bool saved =
        v && (v->savedViewport[0] || v->savedViewport[1] || v->savedViewport[2] || v->savedViewport[3]);
    for (int i = 0; i < 16; ++i) {
        modelview[i] = saved ? v->savedModelview[i] : r->glModelview[i];
        projection[i] = saved ? v->savedProjection[i] : r->glProjection[i];
    }
    for (int i = 0; i < 4; ++i)
        viewport[i] = static_cast<GLint>(saved ? v->savedViewport[i] : r->glViewport[i]);
    txpos w = {0, 0, 0};
    gluProject(p.x, p.y, p.z, modelview, projection, viewport, &w.x, &w.y, &w.z);
    return w;
}

int BassClipToWindow(const SLview* view, txpos* min, txpos* max)
{
    if (!view)
        return kSlErrGeneral;
    const double width = view->width, height = view->height;
    // The negated tests treat NaN as outside. On a return of 1 min may already have been changed,
    // so both callers here pass local points.
    if (!(min->x < width) || !(min->y < height))
        return 1;
    if (min->x < 0)
        min->x = 0;
    if (!(max->x > 0))
        return 1;
    if (min->y < 0)
        min->y = 0;
    if (!(max->y > 0))
        return 1;
    max->x = std::min(max->x, width);
    max->y = std::min(max->y, height);
    return 0;
}

void BassViewFree(tagBassView* r)
{
    if (!r)
        return;
    if (r->spareInUse) {
        std::swap(r->images.color, r->images.colorRot);
        std::swap(r->images.depth, r->images.depthRot);
        std::swap(r->images.mdlCmp, r->images.mdlCmpRot);
    }
    // Tables not yet allocated are still null from calloc, which free accepts, so a half-built
    // record can be released too. The images belong to the caller and are not freed.
    std::free(r->startTable);
    std::free(r->walkTable);
    std::free(r);
}

tagBassView* BassViewSetUp(SLbass* stock, SLview* view, uint32_t flags, const BassPassImages& images,
                           BassMdlcmpView* compare)
{
    const bool comparing = flags & (kBassShowGouge | kBassShowUncut);
    if (!stock || !stock->pTiles || !view || (comparing && (!compare || !compare->target)))
        return nullptr;
    // Zeroed memory is part of the logic: axialView, spareInUse and the section fields are written
    // only when they apply, and the tables have to be null for BassViewFree.
    auto* r = static_cast<tagBassView*>(std::calloc(1, sizeof(tagBassView)));
    if (!r)
        return nullptr;
    r->flags = flags;
    r->images = images;
    r->compareView = compare;
    r->bass = stock;
    r->view = view;
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, r->glProjection);
    glGetDoublev(GL_MODELVIEW_MATRIX, r->glModelview);
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::copy(viewport, viewport + 4, r->glViewport);
    if (comparing)
        r->modelResolution = std::max(stock->dTileSize / 1024, stock->pTiles->dZStep);
    r->walkCapacity = 2 * std::max(stock->pTiles->nTileCntX, stock->pTiles->nTileCntY);
    if (comparing)
        compareTileCounts(stock, r);
    roundPosture(stock, r);

    txpos corners[8];
    BassProjectStock(stock, r, corners);
    txpos lo = r->rawMin, hi = r->rawMax;
    if (BassClipToWindow(view, &lo, &hi) != 0) {
        BassViewFree(r);
        return nullptr;
    }
    lo.z = r->rawMin.z;
    hi.z = r->rawMax.z;
    setRenderRect(r, lo, hi);
    if (r->imageAngle != 0 && !setUpTurnedImage(r, corners)) {
        BassViewFree(r);
        return nullptr;
    }
    // An incremental pass keeps the pixels already there; clearing would lose what it does not
    // redraw.
    if (!(flags & kBassShowIncremental))
        clearRenderImage(r);
    BassViewDirections(stock, r);
    BassTilesPerColumn(stock, r);
    // A pick follows the mode the view holds in bassShowMode. Otherwise tile mode has to be asked
    // for, and with more than one tile per column it gives way to board mode, except in a
    // comparison, which stays in tile mode.
    if (flags & kBassShowPick)
        r->mode = view->bassShowMode == kBassTileMode ? kBassTileMode : kBassBoardMode;
    else if (r->tilesPerColumn < 1e-6) {
        BassViewFree(r);
        return nullptr;
    } else if (flags & kBassShowTileMode)
        r->mode = !comparing && r->tilesPerColumn > 1 ? kBassBoardMode : kBassTileMode;
    else
        r->mode = kBassBoardMode;

    r->boardCode = std::fabs(r->bodyViewDir.x) > std::fabs(r->bodyViewDir.y) ? 1 : 16;
    BassTileSteps(stock, r);
    if (!BassWalkEnds(stock, r)) {
        BassViewFree(r);
        return nullptr;
    }
    if (r->mode == kBassTileMode) {
        tileColumns(stock, r);
        BassTileSliceSetUp(stock, r);
    } else {
        boardColumns(r);
        if (!BassBoardWalkSetUp(stock, r)) {
            BassViewFree(r);
            return nullptr;
        }
    }
    // A board-mode pick column is a window column; the renderer's columns start at the image's.
    if (r->mode == kBassBoardMode && r->imageAngle == 0)
        r->pickColumnOffset.x = static_cast<long>(r->renderMin.x);
    r->boardUnit = 1.0 / 1024;
    if (comparing)
        BassCompareSetUp(r);
    sectionPlane(stock, r);
    return r;
}

void BassCompleteDepthScale(SLbass* stock, tagBassView* r)
{
    // The full Z range is projected once along the line x = y = 0, and its rows and depth give the
    // scales per Z count. This relies on the record's posture and axialView, so BassViewSetUp has
    // to be done first.
    const double base = stock->BassOriginInWorld.z, top = base + stock->pTiles->dZStep * kZTop;
    const txpos a = BassProjectPlaced({0, 0, base}, r), b = BassProjectPlaced({0, 0, top}, r);
    const txpos zero = BassProjectPlaced({0, 0, 0}, r);
    const double j = std::hypot(b.x - a.x, b.y - a.y), dz = b.z - a.z;
    const double l = std::hypot(b.x - zero.x, b.y - zero.y);
    // Along the viewing axis both distances vanish: no row holds a height then.
    r->zPerRow = l > kTiny && kZTop / l < 2147483647.0 ? static_cast<long>(kZTop / l) : 0;
    r->zDepthStepWide = dz / kZTop;
    r->zDepthStep = static_cast<float>(dz / kZTop);
    // Seen along the axis no row separates two heights, so the row scales are zero and
    // rowDepthStep holds the nearer end's depth instead of a step.
    if (r->axialView || j < kTiny) {
        r->rowDepthStep = static_cast<float>(std::min(a.z, b.z));
        r->rowsPerHeight = 0;
        r->rowsPerZ = 0;
        return;
    }
    r->rowsPerZ = j / kZTop;
    // Rows per world unit: 200 rows over a range of 50 give 4. An empty range gives 0 instead of a
    // division by zero.
    r->rowsPerHeight = top != base ? j / (top - base) : 0;
    r->rowDepthStep = static_cast<float>(dz / j);
}
