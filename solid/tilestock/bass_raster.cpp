// Scan conversion of one triangle into paired bar ends. Each pass (X boards, then Y boards)
// cuts the triangle with every board it crosses, splits the section at tile borders and
// encodes each piece as a pair whose flags tell the bar-list code which side is material.
// Work happens in 32-bit fixed point (1/1024 of a tile along the boards, Z units up) with a
// double copy for interpolation; the batch buffer lives on the stack.
#include "tilestock/bass_raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "sl_box.h"

namespace {

constexpr double kEps = 1e-10;
constexpr int32_t kTile = 1024;

constexpr uint8_t kFacingUp = 0x10;
constexpr uint8_t kFacingDown = 0x20;
constexpr uint8_t kMarkerFlag = 0x02;
constexpr uint8_t kFlatInside = 0x01;

int32_t TileOf(int32_t u)
{
    return BassTileOfPosition(u);
}

struct FixVertex {
    int32_t i[3];  // x, y in position units, z in Z units
    double d[3];
    txpos n;
};

// One end of a board section: along (u) and cross (w) coordinates and height.
struct SectionEnd {
    int32_t u, w, z;
    double du, dw, dz;
    txpos n;
};

txpos Lerp(const txpos& a, const txpos& b, double f)
{
    return txpos{a.x - (a.x - b.x) * f, a.y - (a.y - b.y) * f, a.z - (a.z - b.z) * f};
}

int32_t RoundOffBorder(double t)
{
    return BassRoundOffBorder(t);
}

// One pass over the boards of one direction. For the X pass the along coordinate u is x and
// boards lie at y = 1024k; the Y pass exchanges the two.
class BoardPass {
public:
    BoardPass(const BassRasterTarget& t, BassRasterBatch& buf, int32_t alongCount, bool xPass, const FixVertex v[3],
              uint8_t facing, int alongSign, uint8_t smooth, uint8_t colour)
        : t_(t), buf_(buf), xPass_(xPass), ua_(xPass ? 0 : 1), wa_(xPass ? 1 : 0), alongCount_(alongCount),
          facing_(facing), alongSign_(alongSign), smooth_(smooth), colour_(colour)
    {
        std::copy(v, v + 3, v_);
        std::sort(v_, v_ + 3, [&](const FixVertex& a, const FixVertex& b) { return a.i[wa_] < b.i[wa_]; });
        uBegin_ = xPass ? t.colBegin : t.rowBegin;
        uEnd_ = xPass ? t.colEnd : t.rowEnd;
        fixUBegin_ = uBegin_ * kTile;
        fixUEnd_ = uEnd_ * kTile;
        fixWBegin_ = (xPass ? t.rowBegin : t.colBegin) * kTile;
        fixWEnd_ = (xPass ? t.rowEnd : t.colEnd) * kTile;
    }

    void Run()
    {
        if (facing_ == 0 && alongSign_ == 0)
            return;
        const int32_t w0 = v_[0].i[wa_], w2 = v_[2].i[wa_];
        if (fixWEnd_ < w0 || w2 < fixWBegin_)
            return;
        board_ = w0 < fixWBegin_ ? fixWBegin_ : TileOf(w0 + kTile - 1) * kTile;
        bool restart = true;
        while (restart) {
            restart = false;
            for (; board_ < w2 && board_ < fixWEnd_ && !restart; board_ += kTile) {
                restart = alongSign_ == 0 ? FlatBoard() : (facing_ ? SlopedBoard() : VerticalBoard());
                if (restart)
                    break;
            }
        }
    }

private:
    int32_t U(const FixVertex& v) const { return v.i[ua_]; }
    int32_t W(const FixVertex& v) const { return v.i[wa_]; }
    int32_t Row() const { return board_ / kTile; }
    bool InWindow(int32_t along) const
    {
        return xPass_ ? t_.ContainsTile(along, Row()) : t_.ContainsTile(Row(), along);
    }
    uint8_t Base() const
    {
        return static_cast<uint8_t>((xPass_ ? kBarXBoard : 0) | smooth_ | (alongSign_ > 0 ? kBarSign : 0));
    }

    // The point of edge p-q at the current board. The two triangles that share an edge meet
    // it from opposite corners; it is worked out from the same end for both, or a point on
    // a tile border rounds off it to different sides and leaves a gap between them.
    SectionEnd EdgePoint(const FixVertex& first, const FixVertex& second) const
    {
        const bool swap = W(second) < W(first) || (W(second) == W(first) && U(second) < U(first));
        const FixVertex& p = swap ? second : first;
        const FixVertex& q = swap ? first : second;
        const double t = (p.d[wa_] - board_) / (p.d[wa_] - q.d[wa_]);
        SectionEnd e{};
        e.du = p.d[ua_] - (p.d[ua_] - q.d[ua_]) * t;
        e.dw = board_;
        e.dz = p.d[2] - (p.d[2] - q.d[2]) * t;
        e.u = RoundOffBorder(e.du);
        e.w = board_ >= 0 ? board_ : RoundOffBorder(e.dw);  // rounding leaves a border at or above 0 as it is
        e.z = static_cast<int32_t>(std::trunc(e.dz + 0.5));
        // Normal along the edge, by the along coordinate unless the edge runs across.
        double f = 0;
        if (U(p) != U(q))
            f = static_cast<double>(U(p) - e.u) / (U(p) - U(q));
        else if (W(p) != W(q))
            f = static_cast<double>(W(p) - e.w) / (W(p) - W(q));
        e.n = Lerp(p.n, q.n, f);
        return e;
    }

    // The two section ends of the current board; false when the board is not sampled.
    bool Section(SectionEnd& a, SectionEnd& b) const
    {
        if (board_ < W(v_[1])) {
            if (board_ == W(v_[0]))
                return false;
            a = EdgePoint(v_[0], v_[1]);
            b = EdgePoint(v_[0], v_[2]);
        } else {
            a = EdgePoint(v_[2], v_[1]);
            b = EdgePoint(v_[2], v_[0]);
        }
        return true;
    }

    static int32_t ZAt(const SectionEnd& a, const SectionEnd& b, double u)
    {
        if (std::fabs(a.dz - b.dz) < kEps || a.du == b.du)
            return static_cast<int32_t>(std::trunc(a.dz + 0.5));
        double z = a.dz - (a.du - u) / (a.du - b.du) * (a.dz - b.dz);
        return static_cast<int32_t>(std::trunc(z + 0.5));
    }
    static txpos NormalAt(const SectionEnd& a, const SectionEnd& b, double u)
    {
        double f = a.u != b.u ? (a.u - u) / static_cast<double>(a.u - b.u) : 0.0;
        return Lerp(a.n, b.n, f);
    }
    SectionEnd BorderPoint(const SectionEnd& a, const SectionEnd& b, int32_t u) const
    {
        SectionEnd e = a;
        e.u = u;
        e.du = u;
        e.z = ZAt(a, b, u);
        e.dz = e.z;
        e.n = NormalAt(a, b, u);
        return e;
    }

    tagNrm8x2s Entry(const txpos& upper, const txpos& lower, uint8_t flags) const
    {
        return BassRasterEntry(upper, lower, colour_, flags);
    }
    // Most ends carry one normal as both: it is packed once.
    tagNrm8x2s Entry(const txpos& normal, uint8_t flags) const { return BassRasterEntry(normal, colour_, flags); }
    void Put(int32_t along, int32_t z, int32_t position, const tagNrm8x2s& e)
    {
        if (xPass_)
            buf_.Put(along, Row(), z, position, e);
        else
            buf_.Put(Row(), along, z, position, e);
    }
    void PutMarker(int32_t along)
    {
        tagNrm8x2s e{};
        e.flags = static_cast<uint8_t>((xPass_ ? kBarXBoard : 0) | kMarkerFlag);
        Put(along, 0, 0, e);
        buf_.PairDone();
    }

    // First tile column of a section; false when the board is skipped.
    bool FirstTile(const SectionEnd& a, const SectionEnd& b, int32_t& column) const
    {
        if ((a.u < fixUBegin_ && b.u < fixUBegin_) || (a.u > fixUEnd_ && b.u > fixUEnd_))
            return false;
        if (a.u >= 0)
            column = a.u / kTile - (a.u == b.u && a.u % kTile == 0 ? 1 : 0);
        else
            column = (a.u - kTile) / kTile;
        return column < uEnd_;
    }

    // One piece [a, b] of tile `column` as a pair (sloped sections).
    void PutPiece(int32_t column, const SectionEnd& a, const SectionEnd& b, bool singleTile)
    {
        if (!InWindow(column))
            return;
        const BassPiecePair pair = BassSlopedPiece(column, {a.u, a.z, a.n}, {b.u, b.z, b.n}, facing_ == kFacingDown,
                                                   alongSign_, Base(), colour_, singleTile);
        for (int k = 0; k < 2; ++k)
            Put(column, pair.z[k], pair.position[k], pair.entry[k]);
        buf_.PairDone();
    }

    bool SlopedBoard()
    {
        SectionEnd a, b;
        if (!Section(a, b))
            return false;
        if (a.u == b.u && a.w == b.w && a.z < b.z)
            std::swap(a, b);
        if (a.du > b.du)
            std::swap(a, b);
        int32_t c;
        if (!FirstTile(a, b, c))
            return false;
        int32_t start = c * kTile;
        if (b.u <= start + kTile && b.u - a.u <= kTile - 1) {
            PutPiece(c, a, b, true);
            return false;
        }
        // Each inner border ends one piece and starts the next: it is worked out once.
        SectionEnd border;
        if (c < uBegin_) {
            c = uBegin_;
            start = c * kTile;
            border = BorderPoint(a, b, start);
        } else {
            start += kTile;
            border = BorderPoint(a, b, start);
            PutPiece(c, a, border, false);
            ++c;
        }
        for (; b.u - start > kTile && c < uEnd_; ++c) {
            const SectionEnd next = BorderPoint(a, b, start + kTile);
            PutPiece(c, border, next, false);
            border = next;
            start = (c + 1) * kTile;
        }
        if (start < b.u && c < uEnd_) {
            const bool beyondGrid = alongCount_ < b.u / kTile;
            PutPiece(c, border, beyondGrid ? BorderPoint(a, b, start + kTile) : b, false);
        }
        return false;
    }

    // Vertical triangles: a section that stands straight, or a restart once it leans.
    bool VerticalBoard()
    {
        SectionEnd a, b;
        if (!Section(a, b))
            return false;
        if (a.z > b.z)
            std::swap(a, b);
        if (a.z == b.z)
            return false;
        const bool caseN = alongSign_ < 0;
        if (a.u != b.u) {
            const bool falling = b.u < a.u;
            facing_ = (caseN == falling) ? kFacingDown : kFacingUp;
            return true;
        }
        const int32_t u = a.u;
        int32_t c, p;
        if (caseN) {
            if (u < 0)
                return false;
            c = u / kTile;
            p = kTile * c + kTile - u;
        } else {
            int32_t first;
            if (!FirstTile(a, b, first))
                return false;
            c = u / kTile - (u % kTile == 0 ? 1 : 0);
            p = u - kTile * c;
        }
        if (p == kBassFullWidth) {
            if (t_.buildMode == 0 || t_.buildMode == 1) {
                p = kBassFullWidthMark;
            } else {
                c += caseN ? -1 : 1;
                p = 0;
            }
        }
        if (!InWindow(c))
            return false;
        const uint8_t base = Base();
        Put(c, a.z, p, Entry(a.n, base));
        Put(c, b.z, p, Entry(b.n, base));
        buf_.PairDone();
        return false;
    }

    // Sections of a triangle without along sign: flat pieces, or a restart once one slopes.
    bool FlatBoard()
    {
        SectionEnd a, b;
        if (!Section(a, b))
            return false;
        if (a.u > b.u)
            std::swap(a, b);
        if (a.z != b.z) {
            const bool falling = b.z < a.z;
            alongSign_ = (falling == (facing_ == kFacingUp)) ? 1 : -1;
            return true;
        }
        int32_t c = TileOf(a.u);
        if (c >= uEnd_)
            return false;
        const uint8_t code = static_cast<uint8_t>((xPass_ ? kBarXBoard : 0) | smooth_ | facing_);
        int32_t start = c * kTile;
        if (b.u < start + kTile && start < a.u) {
            if (InWindow(c)) {
                Put(c, a.z, start + kTile - a.u, Entry(a.n, code | kFlatInside));
                Put(c, b.z, b.u - start, Entry(b.n, code | kFlatInside | kBarSign));
                buf_.PairDone();
            }
            return false;
        }
        if (start < a.u) {
            if (InWindow(c)) {
                Put(c, a.z, start + kTile - a.u, Entry(a.n, code));
                PutMarker(c);
            }
            ++c;
        }
        c = std::max(c, uBegin_);
        start = c * kTile;
        for (; b.u - start > kTile && c < uEnd_; ++c, start = c * kTile) {
            SectionEnd e = BorderPoint(a, b, start);
            Put(c, e.z, kBassFullWidth, Entry(e.n, code));
            PutMarker(c);
        }
        if (start < b.u && c < uEnd_) {
            Put(c, b.z, b.u - start, Entry(b.n, code | kBarSign));
            PutMarker(c);
        }
        return false;
    }

    const BassRasterTarget& t_;
    BassRasterBatch& buf_;
    bool xPass_;
    int ua_, wa_;
    int32_t alongCount_;
    uint8_t facing_;
    int alongSign_;
    uint8_t smooth_;
    uint8_t colour_;
    FixVertex v_[3];
    int32_t uBegin_, uEnd_, fixUBegin_, fixUEnd_, fixWBegin_, fixWEnd_;
    int32_t board_ = 0;
};

} // namespace

int32_t BassRoundOffBorder(double t)
{
    auto r = static_cast<int32_t>(std::trunc(t + 0.5));
    if (r % kTile == 0) {
        if (t > r)
            ++r;
        else if (t < r)
            --r;
    }
    return r;
}

int32_t BassTileOfPosition(int32_t u)
{
    return u >= 0 ? u / kTile : -((-u + kTile - 1) / kTile);
}

tagNrm8x2s BassRasterEntry(const txpos& upper, const txpos& lower, uint8_t colour, uint8_t flags)
{
    tagNrm8x2s e{};
    slFPos3ToNrm8x2(upper, reinterpret_cast<char*>(e.n1));
    slFPos3ToNrm8x2(lower, reinterpret_cast<char*>(e.n2));
    e.colourLow = colour;
    e.colour = colour;
    e.flags = flags;
    return e;
}

tagNrm8x2s BassRasterEntry(const txpos& normal, uint8_t colour, uint8_t flags)
{
    tagNrm8x2s e{};
    slFPos3ToNrm8x2(normal, reinterpret_cast<char*>(e.n1));
    std::copy(e.n1, e.n1 + 3, e.n2);
    e.colourLow = colour;
    e.colour = colour;
    e.flags = flags;
    return e;
}

BassPiecePair BassSlopedPiece(int32_t column, const BassPieceEnd& a, const BassPieceEnd& b, bool facingDown,
                              int alongSign, uint8_t base, uint8_t colour, bool singleTile)
{
    const int32_t start = column * kTile;
    const bool caseN = alongSign < 0;
    auto pos = [&](const BassPieceEnd& e) { return caseN ? start + kTile - e.u : e.u - start; };
    const BassPieceEnd& nearEnd = caseN ? b : a;
    const BassPieceEnd& farEnd = caseN ? a : b;
    const int32_t pn = pos(nearEnd), pf = pos(farEnd);
    BassPiecePair pair{};
    auto set = [&](int k, const BassPieceEnd& e, int32_t p, const tagNrm8x2s& entry) {
        pair.z[k] = e.z;
        pair.position[k] = p;
        pair.entry[k] = entry;
    };
    if (facingDown) {
        set(0, nearEnd, pn, BassRasterEntry(nearEnd.n, colour, static_cast<uint8_t>(base | (pn == 0 ? kBarUpperSolid : 0))));
        const bool crossed = singleTile && caseN;  // far end A carries B's normal as its upper one
        set(1, farEnd, pf,
            crossed ? BassRasterEntry(b.n, farEnd.n, colour, base | kBarClassMask)
                    : BassRasterEntry(farEnd.n, colour, base | kBarClassMask));
    } else {
        set(0, farEnd, pf, BassRasterEntry(farEnd.n, colour, base | kBarClassMask));
        set(1, nearEnd, pn, BassRasterEntry(nearEnd.n, colour, static_cast<uint8_t>(base | (pn == 0 ? kBarLowerSolid : 0))));
    }
    if (singleTile && pn == kBassFullWidth && pf == kBassFullWidth)
        pair.position[0] = pair.position[1] = kBassFullWidthMark;
    return pair;
}

BassRasterTarget::BassRasterTarget(int32_t mode, int32_t c0, int32_t r0, int32_t c1, int32_t r1,
                                   BassRasterCallback cb)
    : buildMode(mode), colBegin(c0), rowBegin(r0), colEnd(c1), rowEnd(r1), fixColBegin(c0 * kTile),
      fixRowBegin(r0 * kTile), fixColEnd(c1 * kTile), fixRowEnd(r1 * kTile), callback(std::move(cb))
{
}

namespace {

// The fixed-point passes take differences of positions in 32 bits. Corners farther than
// this from the window (a quarter of a million tiles, far beyond any real stock or move)
// are cut off in double before the conversion; nearer triangles are drawn unchanged.
constexpr double kClipMargin = 268435456.0;
// Heights are kept within the same distance of the Z range, where the bar code drops or
// clamps them.
constexpr double kZLow = -kClipMargin;
constexpr double kZHigh = kClipMargin;
constexpr int kClipMaxVertices = 12;

// A triangle corner or a clipped polygon corner in raster units (x, y position units,
// z Z units) with its normal.
struct RawVertex {
    double p[3];
    txpos n;
};

struct RawPolygon {
    RawVertex v[kClipMaxVertices];
    int count = 0;
};

RawVertex Between(const RawVertex& a, const RawVertex& b, int axis, double bound)
{
    const double t = (bound - a.p[axis]) / (b.p[axis] - a.p[axis]);
    RawVertex r;
    for (int k = 0; k < 3; ++k)
        r.p[k] = a.p[k] + (b.p[k] - a.p[k]) * t;
    r.p[axis] = bound;
    r.n = Lerp(a.n, b.n, t);
    return r;
}

// The part of `in` on one side of the plane p[axis] = bound (below when `keepBelow`).
RawPolygon ClipSide(const RawPolygon& in, int axis, double bound, bool keepBelow)
{
    auto inside = [&](const RawVertex& v) { return keepBelow ? v.p[axis] <= bound : v.p[axis] >= bound; };
    RawPolygon out;
    for (int i = 0; i < in.count; ++i) {
        const RawVertex& a = in.v[i];
        const RawVertex& b = in.v[(i + 1) % in.count];
        if (inside(a))
            out.v[out.count++] = a;
        if (inside(a) != inside(b) && out.count < kClipMaxVertices)
            out.v[out.count++] = Between(a, b, axis, bound);
    }
    return out;
}

bool Within(const RawVertex& v, const double lo[3], const double hi[3])
{
    for (int a = 0; a < 3; ++a)
        if (!(lo[a] <= v.p[a] && v.p[a] <= hi[a]))
            return false;
    return true;
}

void ScanFixed(const BassRasterTarget& target, SLbass* stock, const RawVertex raw[3], uint8_t colour, uint8_t flags)
{
    FixVertex v[3];
    for (int k = 0; k < 3; ++k) {
        for (int a = 0; a < 3; ++a) {
            v[k].i[a] = static_cast<int32_t>(std::trunc(raw[k].p[a] + 0.5));
            v[k].d[a] = v[k].i[a];
        }
        v[k].n = raw[k].n;
    }
    auto allBeyond = [&](int axis, int32_t begin, int32_t end) {
        return (v[0].i[axis] > end && v[1].i[axis] > end && v[2].i[axis] > end) ||
               (v[0].i[axis] < begin && v[1].i[axis] < begin && v[2].i[axis] < begin);
    };
    if (allBeyond(0, target.fixColBegin, target.fixColEnd) || allBeyond(1, target.fixRowBegin, target.fixRowEnd))
        return;

    BassRasterBatch buf(target, stock);
    const double e1[3] = {v[1].d[0] - v[0].d[0], v[1].d[1] - v[0].d[1], v[1].d[2] - v[0].d[2]};
    const double e2[3] = {v[2].d[0] - v[0].d[0], v[2].d[1] - v[0].d[1], v[2].d[2] - v[0].d[2]};
    double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length > 0) {
        for (double& c : n)
            c /= length;
        const uint8_t facing = std::fabs(n[2]) < kEps ? 0 : (n[2] > 0 ? kFacingUp : kFacingDown);
        const uint8_t smooth = flags & kBarSmooth;
        auto sign = [](double c) { return c >= kEps ? 1 : (c <= -kEps ? -1 : 0); };
        const int32_t nx = stock->pTiles->nTileCntX, ny = stock->pTiles->nTileCntY;
        BoardPass(target, buf, nx, true, v, facing, sign(n[0]), smooth, colour).Run();
        BoardPass(target, buf, ny, false, v, facing, sign(n[1]), smooth, colour).Run();
    }
    buf.Flush();
}

// Fans a clipped polygon into triangles; heights beyond the kept range are flattened onto
// its bounds, which moves nothing inside the stock and keeps a closed volume closed.
void ScanPolygon(const BassRasterTarget& target, SLbass* stock, RawPolygon polygon, uint8_t colour, uint8_t flags)
{
    for (int i = 0; i < polygon.count; ++i)
        polygon.v[i].p[2] = std::clamp(polygon.v[i].p[2], kZLow, kZHigh);
    for (int i = 1; i + 1 < polygon.count; ++i) {
        const RawVertex triangle[3] = {polygon.v[0], polygon.v[i], polygon.v[i + 1]};
        ScanFixed(target, stock, triangle, colour, flags);
    }
}

} // namespace

void BassScanConvertFacets(const BassRasterTarget& target, SLbass* stock, const txpos vertices[3],
                           const txpos normals[3], uint8_t colour, uint8_t flags)
{
    const txpos& o = stock->BassOriginInBody;
    const double inv = stock->pTiles->dInvTileSize * kTile;
    const double zs = stock->pTiles->dZScale;
    RawPolygon triangle;
    triangle.count = 3;
    for (int k = 0; k < 3; ++k) {
        triangle.v[k] = RawVertex{{(vertices[k].x - o.x) * inv, (vertices[k].y - o.y) * inv, (vertices[k].z - o.z) * zs},
                                  normals[k]};
        for (double c : triangle.v[k].p)
            if (!std::isfinite(c))
                return; // nothing can be drawn of it; the caller refuses such volumes
    }
    const double lo[3] = {target.fixColBegin - kClipMargin, target.fixRowBegin - kClipMargin, kZLow};
    const double hi[3] = {target.fixColEnd + kClipMargin, target.fixRowEnd + kClipMargin, kZHigh};
    if (Within(triangle.v[0], lo, hi) && Within(triangle.v[1], lo, hi) && Within(triangle.v[2], lo, hi)) {
        ScanFixed(target, stock, triangle.v, colour, flags);
        return;
    }
    // Beyond the window in X or Y nothing is drawn, so that part is cut away. In Z the
    // parts above and below are kept, flattened, so that every bar keeps both its ends.
    RawPolygon inside = triangle;
    for (int axis = 0; axis < 2 && inside.count >= 3; ++axis) {
        inside = ClipSide(inside, axis, lo[axis], false);
        inside = ClipSide(inside, axis, hi[axis], true);
    }
    if (inside.count < 3)
        return;
    const RawPolygon below = ClipSide(inside, 2, kZLow, true);
    const RawPolygon middle = ClipSide(ClipSide(inside, 2, kZLow, false), 2, kZHigh, true);
    const RawPolygon above = ClipSide(inside, 2, kZHigh, false);
    for (const RawPolygon* part : {&below, &middle, &above})
        if (part->count >= 3)
            ScanPolygon(target, stock, *part, colour, flags);
}
