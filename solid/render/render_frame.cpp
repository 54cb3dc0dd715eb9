// The shared frame of a render pass: matrices captured by the set-up (or the saved pick
// matrices) and the stock's placement, so the tasks never touch GL.
#include "render/render_frame.h"

#include "sl_matrix.h"
#include "sl_vec.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds the transforms of a render pass and maps points with them. The set-up joins projection
// and model-view into one clip matrix and inverts it; pixels then travel through the window and
// the inverse to grid points, while hits travel from the grid to the world and through the clip
// matrix to a depth. BassSetRayHeights must come after BassBuildRenderFrame, which resets the
// whole frame and supplies the stock and the Z step it needs.
constexpr double kTiny = 1e-10;

// The output must not be one of the inputs, since entries are written while both are still being
// read.
void multiply(const double* a, const double* b, double* out)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = s;
        }
}

// Gauss-Jordan with partial pivoting; false for a singular matrix.
bool invert(const double* m, double* out)
{
    // The left half holds the matrix by rows and the right half the identity. Reducing the left to
    // the identity turns the right into the inverse.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[c * 4 + r];
            a[r][c + 4] = r == c;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        // Taking the largest remaining entry as pivot avoids dividing by a zero or needlessly
        // small one.
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        if (std::fabs(a[pivot][c]) < 1e-300)
            return false;
        for (int k = 0; k < 8; ++k)
            std::swap(a[c][k], a[pivot][k]);
        const double p = a[c][c];
        for (int k = 0; k < 8; ++k)
            a[c][k] /= p;
        for (int r = 0; r < 4; ++r) {
            if (r == c || a[r][c] == 0)
                continue;
            const double f = a[r][c];
            for (int k = 0; k < 8; ++k)
                a[r][k] -= f * a[c][k];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[c * 4 + r] = a[r][c + 4];
    return true;
}

// Column-major matrix times (x, y, z, 1).
void transform(const double* m, double x, double y, double z, double out[4])
{
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
}

} // namespace

bool BassBuildRenderFrame(const tagBassView* r, const SLbass* stock, const BassMalformedBoards* malformed,
                          BassRenderFrame& f)
{
    f = {};
    f.record = r;
    f.stock = stock;
    f.malformed = malformed;
    const SLview* v = r->view;
    // One non-zero viewport entry selects the saved set. Both matrices and the viewport switch
    // together, so saved and current values are never mixed.
    const bool saved = v && (v->savedViewport[0] || v->savedViewport[1] || v->savedViewport[2] || v->savedViewport[3]);
    double modelview[16], projection[16];
    for (int i = 0; i < 16; ++i) {
        modelview[i] = saved ? v->savedModelview[i] : r->glModelview[i];
        projection[i] = saved ? v->savedProjection[i] : r->glProjection[i];
    }
    for (int i = 0; i < 4; ++i)
        f.viewport[i] = saved ? v->savedViewport[i] : r->glViewport[i];
    // BassWindowRay divides by the viewport's width and height. An early return leaves the frame
    // only partly filled.
    if (std::fabs(f.viewport[2]) < kTiny || std::fabs(f.viewport[3]) < kTiny)
        return false;
    multiply(projection, modelview, f.clip);
    if (!invert(f.clip, f.inverse))
        return false;
    f.postured = r->postureOn[0] || r->postureOn[1] || r->postureOn[2];
    f.turned = r->imageAngle != 0;
    f.imageOriginX = static_cast<long>(r->renderMin.x);
    f.imageOriginY = static_cast<long>(r->renderMin.y);
    f.tileSize = stock->dTileSize;
    f.zStep = stock->pTiles->dZStep;
    f.tilesX = stock->pTiles->nTileCntX;
    f.tilesY = stock->pTiles->nTileCntY;
    f.clearedWord = v ? BassClearedWord(r) : 0xFF000000u;
    // Picking divides by both the tile size and the Z step, so neither may be zero.
    return f.tileSize > kTiny && f.zStep > 0;
}

void BassSetRayHeights(BassRenderFrame& f)
{
    // The limits start crossed, so the first bar sets both, and limits still crossed at the end
    // mean no bars. Bars at 100 and 350 with a Z step of 0.01 give 1.0 and 3.5.
    uint32_t low = kBassZMax, high = 0;
    const BassTiles& t = *f.stock->pTiles;
    const int32_t tiles = t.nTileCntX * t.nTileCntY;
    for (int32_t tile = 1; tile <= tiles; ++tile)
        for (int set = 0; set < 2; ++set) {
            const BassBarVector* bars = BassBoard(f.stock, set, tile);
            if (!bars)
                continue;
            for (const BassBar& b : *bars) {
                low = std::min(low, b.Z());
                high = std::max(high, b.Z());
            }
        }
    if (low > high)
        low = high = 0;
    f.zLow = low * f.zStep;
    f.zHigh = high * f.zStep;
}

void BassImagePixelToWindow(const BassRenderFrame& f, long column, long row, double& wx, double& wy)
{
    const tagBassView* r = f.record;
    if (!f.turned) {
        // The half samples the pixel's centre: origin 100 and column 5 give 105.5.
        wx = f.imageOriginX + column + 0.5;
        wy = f.imageOriginY + row + 0.5;
        return;
    }
    // The render image is the turned image shifted by its origin: turn back about the centre.
    const double tx = column + r->rotOrigin.x + 0.5 - r->screenCentre.x;
    const double ty = row + r->rotOrigin.y + 0.5 - r->screenCentre.y;
    const double c = std::cos(r->imageAngle), s = std::sin(r->imageAngle);
    // At a quarter turn, an offset of (10, 0) from the centre becomes (0, 10).
    wx = r->screenCentre.x + tx * c - ty * s;
    wy = r->screenCentre.y + tx * s + ty * c;
}

void BassWindowRay(const BassRenderFrame& f, double wx, double wy, txpos& nearPoint, txpos& farPoint)
{
    // Maps the viewport to -1..1: in a viewport from 0 with width 800, window x 600 gives 0.5.
    const double nx = 2 * (wx - f.viewport[0]) / f.viewport[2] - 1;
    const double ny = 2 * (wy - f.viewport[1]) / f.viewport[3] - 1;
    for (int end = 0; end < 2; ++end) {
        double h[4];
        transform(f.inverse, nx, ny, end ? 1.0 : -1.0, h);
        // The perspective divide needs a non-zero w, so a vanishing one is replaced by a tiny
        // positive value.
        const double w = std::fabs(h[3]) > 1e-300 ? h[3] : 1e-300;
        (end ? farPoint : nearPoint) = BassWorldToGrid(f, {h[0] / w, h[1] / w, h[2] / w});
    }
}

// The order matters: the posture turns about the body's origin, so the grid offset goes in before
// the turn and the world offset after it. BassWorldToGrid undoes the same steps in reverse, and
// the two must be changed together.
txpos BassGridToWorld(const BassRenderFrame& f, const txpos& g)
{
    txpos p = slvec::Add(g, f.stock->BassOriginInBody);
    if (f.postured)
        p = slMultiM4x4(p, &f.stock->MatPosture);
    return slvec::Add(p, f.stock->BodyOriginInWorld);
}

txpos BassWorldToGrid(const BassRenderFrame& f, const txpos& w)
{
    txpos p = slvec::Sub(w, f.stock->BodyOriginInWorld);
    if (f.postured)
        p = slMultiM4x4(p, &f.stock->MatPostureInv);
    return slvec::Sub(p, f.stock->BassOriginInBody);
}

double BassWindowDepth(const BassRenderFrame& f, const txpos& world)
{
    double h[4];
    transform(f.clip, world.x, world.y, world.z, h);
    const double w = std::fabs(h[3]) > 1e-300 ? h[3] : 1e-300;
    // Normalised depth -1..1 becomes 0..1, so 0.5 gives 0.75. Nothing is clamped: points beyond
    // the near or far plane fall outside the range.
    return (h[2] / w + 1) / 2;
}
