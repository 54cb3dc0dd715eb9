// Walking a line of sight square by square (a 2D grid traversal) and testing each square's
// height intervals against the heights the line passes there.
#include "render/cell_walk.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTiny = 1e-10;

bool fullBar(const BassBar& b) { return b.Position() >= kBassFullWidth; }
bool reaches(const BassBar& b, bool atStart) { return fullBar(b) || ((b.Aux & kBarSign) != 0) == atStart; }
int32_t length(const BassBar& b) { return std::min(b.Position(), kBassFullWidth); }

struct Ray {
    txpos o, d; // grid frame; u = x / tile + 0.5 puts square i at [i, i + 1)
};

// Tests one square's intervals over t in [ta, tb]; keeps the nearest face in `hit`.
bool testSquare(const BassRenderFrame& f, const Ray& ray, int32_t i, int32_t j, double ta, double tb, int enterAxis,
                int enterSign, BassCellHit& hit)
{
    bool atStart = false;
    const BassBarVector* bars = BassCornerBoard(f, i, j, atStart);
    if (!bars)
        return false;
    const double zEnter = ray.o.z + ta * ray.d.z;
    double best = kInf;
    const uint32_t n = bars->size();
    uint32_t k = 0;
    while (k < n) {
        if (!((*bars)[k].Aux & kBarUpperSolid)) {
            ++k;
            continue;
        }
        for (++k; k < n; ++k) {
            const BassBar& low = (*bars)[k - 1];
            const BassBar& high = (*bars)[k];
            if (reaches(low, atStart) && reaches(high, atStart) && (length(low) > 0 || length(high) > 0) &&
                low.Z() < high.Z()) {
                const double zl = low.Z() * f.zStep, zh = high.Z() * f.zStep;
                double t = kInf;
                txpos normal{0, 0, 0};
                const BassBar* bar = &low;
                bool upper = true;
                // The comparison keeps a wall's code above its lower end, a top face's above
                // the upper end and a bottom face's below the lower end.
                uint8_t compare = low.AttrU;
                if (zEnter >= zl && zEnter <= zh) {
                    t = ta;
                    (enterAxis == 0 ? normal.x : normal.y) = -enterSign;
                } else if (zEnter > zh && ray.d.z < 0) {
                    t = (zh - ray.o.z) / ray.d.z;
                    normal.z = 1;
                    bar = &high;
                    upper = false;
                    compare = high.AttrU;
                } else if (zEnter < zl && ray.d.z > 0) {
                    t = (zl - ray.o.z) / ray.d.z;
                    normal.z = -1;
                    upper = false;
                    compare = low.AttrL;
                }
                if (t <= tb && t < best) {
                    best = t;
                    hit.normal = normal;
                    hit.bar = bar;
                    hit.upperFace = upper;
                    hit.compare = compare;
                }
            }
            if (!((*bars)[k].Aux & kBarUpperSolid)) {
                ++k;
                break;
            }
        }
    }
    if (best == kInf)
        return false;
    hit.t = best;
    hit.corner[0] = i;
    hit.corner[1] = j;
    hit.grid = {(ray.o.x + best * ray.d.x - 0.5) * f.tileSize, (ray.o.y + best * ray.d.y - 0.5) * f.tileSize,
                ray.o.z + best * ray.d.z};
    return true;
}

// Clips t in [t0, t1] to lo <= o + t d <= hi; false when nothing is left.
bool clipSlab(double o, double d, double lo, double hi, double& t0, double& t1, int& axisSign)
{
    if (std::fabs(d) < kTiny)
        return o >= lo && o <= hi;
    double a = (lo - o) / d, b = (hi - o) / d;
    int sign = 1; // entering through the low side moves towards +
    if (a > b) {
        std::swap(a, b);
        sign = -1;
    }
    if (a > t0) {
        t0 = a;
        axisSign = sign;
    }
    t1 = std::min(t1, b);
    return t0 <= t1;
}

} // namespace

const BassBarVector* BassCornerBoard(const BassRenderFrame& f, int32_t i, int32_t j, bool& atStart)
{
    auto tileOk = [&](int32_t c, int32_t r) { return c >= 0 && r >= 0 && c < f.tilesX && r < f.tilesY; };
    auto board = [&](int set, int32_t c, int32_t r) -> const BassBarVector* {
        const int32_t tile = BassTileNumber(*f.stock->pTiles, c, r);
        if (f.malformed && f.malformed->Malformed(tile, set))
            return nullptr;
        return BassBoard(f.stock, set, tile);
    };
    atStart = tileOk(i, j);
    if (atStart)
        return board(0, i, j);
    if (tileOk(i - 1, j))
        return board(0, i - 1, j);
    if (tileOk(i, j - 1))
        return board(1, i, j - 1);
    return nullptr;
}

bool BassWalkCells(const BassRenderFrame& f, const txpos& nearPoint, const txpos& farPoint, BassCellHit& hit)
{
    // Square coordinates: u = x / tile + 0.5, so square i spans u in [i, i + 1).
    const double inv = 1.0 / f.tileSize;
    Ray ray{{nearPoint.x * inv + 0.5, nearPoint.y * inv + 0.5, nearPoint.z},
            {(farPoint.x - nearPoint.x) * inv, (farPoint.y - nearPoint.y) * inv, farPoint.z - nearPoint.z}};
    double t0 = 0, t1 = 1;
    int signX = 0, signY = 0, signZ = 0;
    if (!clipSlab(ray.o.x, ray.d.x, 0, f.tilesX + 1, t0, t1, signX) ||
        !clipSlab(ray.o.y, ray.d.y, 0, f.tilesY + 1, t0, t1, signY) || !clipSlab(ray.o.z, ray.d.z, f.zLow, f.zHigh, t0, t1, signZ))
        return false;
    // The axis the ray entered the box through gives the first square's entry face.
    double tx0 = 0, tx1 = 1, ty0 = 0, ty1 = 1;
    int sx = 0, sy = 0;
    clipSlab(ray.o.x, ray.d.x, 0, f.tilesX + 1, tx0, tx1, sx);
    clipSlab(ray.o.y, ray.d.y, 0, f.tilesY + 1, ty0, ty1, sy);
    int enterAxis = tx0 >= ty0 ? 0 : 1;
    int enterSign = enterAxis == 0 ? (ray.d.x >= 0 ? 1 : -1) : (ray.d.y >= 0 ? 1 : -1);

    const double u0 = ray.o.x + t0 * ray.d.x, v0 = ray.o.y + t0 * ray.d.y;
    int32_t i = std::clamp(static_cast<int32_t>(std::floor(u0)), 0, f.tilesX);
    int32_t j = std::clamp(static_cast<int32_t>(std::floor(v0)), 0, f.tilesY);
    const int stepI = ray.d.x > 0 ? 1 : -1, stepJ = ray.d.y > 0 ? 1 : -1;
    const double dtI = std::fabs(ray.d.x) > kTiny ? std::fabs(1 / ray.d.x) : kInf;
    const double dtJ = std::fabs(ray.d.y) > kTiny ? std::fabs(1 / ray.d.y) : kInf;
    double nextI = dtI == kInf ? kInf : ((stepI > 0 ? i + 1 - ray.o.x : ray.o.x - i) * dtI);
    double nextJ = dtJ == kInf ? kInf : ((stepJ > 0 ? j + 1 - ray.o.y : ray.o.y - j) * dtJ);
    double ta = t0;
    // Each step leaves one square; the walk is bounded by the grid's squares along both axes.
    const long limit = 2L * (f.tilesX + f.tilesY) + 4;
    for (long steps = 0; steps < limit; ++steps) {
        const double tb = std::min({nextI, nextJ, t1});
        if (testSquare(f, ray, i, j, ta, tb, enterAxis, enterSign, hit))
            return true;
        if (tb >= t1)
            return false;
        if (nextI <= nextJ) {
            i += stepI;
            nextI += dtI;
            enterAxis = 0;
            enterSign = stepI;
        } else {
            j += stepJ;
            nextJ += dtJ;
            enterAxis = 1;
            enterSign = stepJ;
        }
        if (i < 0 || j < 0 || i > f.tilesX || j > f.tilesY)
            return false;
        ta = tb;
    }
    return false;
}
