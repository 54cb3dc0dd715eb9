// Closed-form swept volumes of straight moves of tools of revolution on the stock's Z axis.
// In the move's frame (u along its XY projection, v across, s the tip's place along it) the
// tip's height is z0 + slope * s, and over (u, v) the tool reaches z0 + slope * s + rise(r),
// r = |(u - s, v)|. For the ends taken here rise is convex in r and r convex in s, so the
// lowest point over (u, v) is the one minimum of a convex function of s on the interval the
// footprint allows: solved in closed form for flat, ball and cone ends, by bisection of its
// slope for the bull-nose (whose torus has no closed form). The section of the volume with
// a board is sampled at tile borders and half tiles and written as the scan converter would
// write a mesh's triangles there, so the bar lists are built and combined as before.
#include "tilestock/bass_line_sweep.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "sl_box.h"
#include "tilestock/bass_z_ranges.h"

namespace {

constexpr double kTiny = 1e-12;
constexpr double kAxialLength = 1e-9;  // a shorter XY projection is a move along the axis
constexpr double kSteepSlope = 1e6;    // the rise's slope where the profile stands upright
constexpr int kBisections = 48;
constexpr double kOpenRim = 1e-9;  // relative to the radius: the hair a board line is moved
constexpr int32_t kTile = 1024;
constexpr int32_t kSampleStep = kTile / 2;
constexpr double kZClip = 268435456.0;  // the scan converter's height range
constexpr float kSmoothTolerance = 0.001f;

// Flag bits as the scan converter writes them for the bar-list code.
constexpr uint8_t kFacingUp = 0x10;
constexpr uint8_t kFacingDown = 0x20;
constexpr uint8_t kMarkerFlag = 0x02;
constexpr uint8_t kFlatInside = 0x01;

// Narrows [lo, hi] to the t where alpha * t + beta lies in [m, M].
void ClipLinear(double alpha, double beta, double m, double M, double& lo, double& hi)
{
    if (std::fabs(alpha) < 1e-15) {
        if (beta < m || beta > M)
            hi = -std::numeric_limits<double>::infinity();
        return;
    }
    double t1 = (m - beta) / alpha, t2 = (M - beta) / alpha;
    if (t1 > t2)
        std::swap(t1, t2);
    lo = std::max(lo, t1);
    hi = std::min(hi, t2);
}

// Where a line through (centre, offset) meets a disc of radius R: [centre - h, centre + h].
bool DiscSpan(double centre, double offset, double R, double& lo, double& hi)
{
    if (std::fabs(offset) > R)
        return false;
    const double h = std::sqrt(R * R - offset * offset);
    lo = centre - h;
    hi = centre + h;
    return true;
}

// std::hypot guards against overflow the coordinates here never come near, at several
// times the cost.
double Norm(double a, double b)
{
    return std::sqrt(a * a + b * b);
}

// Beyond a million kilometres a double no longer holds a tool's radius beside its position,
// so the volume's shape is lost: such moves are refused, as their meshes are.
constexpr double kReach = 1e12;

bool Placeable(const txpos& p)
{
    return std::fabs(p.x) <= kReach && std::fabs(p.y) <= kReach && std::fabs(p.z) <= kReach;
}

} // namespace

bool BassLineSweep::Set(const tagBassSweepTool& tool, const txpos& from, const txpos& to)
{
    const double R = tool.radius;
    if (!(R > 0) || !std::isfinite(R) || !std::isfinite(tool.height) || !Placeable(from) || !Placeable(to))
        return false;
    if (tool.end == BassSweepEnd::Bull && !(tool.cornerRadius > 0 && tool.cornerRadius <= R))
        return false;
    if (tool.end == BassSweepEnd::Cone && !(tool.coneRise > 0 && std::isfinite(tool.coneRise)))
        return false;
    tool_ = tool;
    from_ = from;
    const double dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    length_ = Norm(dx, dy);
    zLow_ = std::min(from.z, to.z);
    zHigh_ = std::max(from.z, to.z);
    if (length_ < kAxialLength) {
        length_ = 0;
    } else {
        ex_ = dx / length_;
        ey_ = dy / length_;
        slope_ = dz / length_;
    }
    boxMin = {std::min(from.x, to.x) - R, std::min(from.y, to.y) - R, zLow_};
    boxMax = {std::max(from.x, to.x) + R, std::max(from.y, to.y) + R, zHigh_ + std::max(tool.height, 0.0)};
    return true;
}

double BassLineSweep::Rise(double r) const
{
    const double R = tool_.radius;
    switch (tool_.end) {
    case BassSweepEnd::Flat:
        return 0;
    case BassSweepEnd::Ball:
        return R - std::sqrt(std::max(0.0, R * R - r * r));
    case BassSweepEnd::Bull: {
        const double c = tool_.cornerRadius, d = r - (R - c);
        return d <= 0 ? 0 : c - std::sqrt(std::max(0.0, c * c - d * d));
    }
    case BassSweepEnd::Cone:
        return tool_.coneRise * r;
    }
    return 0;
}

double BassLineSweep::RiseSlope(double r) const
{
    auto arc = [](double d, double c) {
        const double q = c * c - d * d;
        return q <= 0 ? kSteepSlope : std::min(d / std::sqrt(q), kSteepSlope);
    };
    switch (tool_.end) {
    case BassSweepEnd::Flat:
        return 0;
    case BassSweepEnd::Ball:
        return arc(r, tool_.radius);
    case BassSweepEnd::Bull: {
        const double d = r - (tool_.radius - tool_.cornerRadius);
        return d <= 0 ? 0 : arc(d, tool_.cornerRadius);
    }
    case BassSweepEnd::Cone:
        return tool_.coneRise;
    }
    return 0;
}

void BassLineSweep::ToMove(double x, double y, double& u, double& v) const
{
    const double qx = x - from_.x, qy = y - from_.y;
    u = qx * ex_ + qy * ey_;
    v = qy * ex_ - qx * ey_;
}

void BassLineSweep::FromMove(double gu, double gv, double gradient[2]) const
{
    gradient[0] = gu * ex_ - gv * ey_;
    gradient[1] = gu * ey_ + gv * ex_;
}

// The tip places [lo, hi] along the move from which the tool reaches over (u, v). Points on
// the rim are taken within a relative 1e-9 of the radius, so that a footprint's own ends are
// inside. Past the move's ends that is measured as the distance to the nearer end: near
// |v| = R the reach's half width w has no such accuracy.
bool BassLineSweep::Reach(double u, double v, double& lo, double& hi, double& w) const
{
    const double R = tool_.radius, rim = R * (1 + 1e-9);
    if (std::fabs(v) > rim)
        return false;
    w = std::sqrt(std::max(0.0, R * R - v * v));
    lo = std::max(0.0, u - w);
    hi = std::min(length_, u + w);
    if (lo <= hi)
        return true;
    const double end = std::clamp(u, 0.0, length_);
    if (Norm(u - end, v) > rim)
        return false;
    lo = hi = end;
    return true;
}

double BassLineSweep::AlongMinimum(double u, double v, double lo, double hi) const
{
    const double a = slope_;
    const double R = tool_.radius;
    switch (tool_.end) {
    case BassSweepEnd::Flat:
        return a > 0 ? lo : (a < 0 ? hi : std::clamp(u, lo, hi));
    case BassSweepEnd::Ball: {
        const double w = std::sqrt(std::max(0.0, R * R - v * v));
        return std::clamp(u - a * w / std::sqrt(1 + a * a), lo, hi);
    }
    case BassSweepEnd::Cone: {
        const double k = tool_.coneRise;
        if (std::fabs(a) >= k)
            return a > 0 ? lo : hi;
        return std::clamp(u - a * std::fabs(v) / std::sqrt(k * k - a * a), lo, hi);
    }
    case BassSweepEnd::Bull:
        break;
    }
    // The height's slope along the move, a + rise'(r) * (s - u) / r, never falls with s.
    auto slopeAt = [&](double s) {
        const double du = s - u, r = Norm(du, v);
        return r > kTiny ? a + RiseSlope(r) * du / r : a;
    };
    if (slopeAt(lo) >= 0)
        return lo;
    if (slopeAt(hi) <= 0)
        return hi;
    for (int k = 0; k < kBisections; ++k) {
        const double mid = 0.5 * (lo + hi);
        (slopeAt(mid) < 0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

bool BassLineSweep::AxialBottom(double x, double y, double& z, double gradient[2]) const
{
    const double R = tool_.radius;
    const double dx = x - from_.x, dy = y - from_.y, r = Norm(dx, dy);
    if (r > R * (1 + 1e-9))
        return false;
    const double rr = std::min(r, R), slope = r > kTiny ? RiseSlope(rr) / r : 0;
    z = zLow_ + Rise(rr);
    gradient[0] = slope * dx;
    gradient[1] = slope * dy;
    return true;
}

// w is the reach's half width as Reach gives it.
void BassLineSweep::BottomInReach(double u, double v, double lo, double hi, double w, double& z,
                                  double gradient[2]) const
{
    const double R = tool_.radius;
    const double s = AlongMinimum(u, v, lo, hi);
    const double du = u - s;
    w = std::max(w, kTiny);
    // A flat end rises nowhere: its distance from the axis is not needed.
    const bool flat = tool_.end == BassSweepEnd::Flat;
    const double rs = flat ? 0 : Norm(du, v), r = std::min(rs, R);
    z = from_.z + slope_ * s + (flat ? 0.0 : Rise(r));
    // On the rim the lowest point moves with the rim's end of the reach; elsewhere the
    // tip's place stands still to first order and the gradient is the tool's own.
    double gu, gv;
    if (s == lo && lo > 0 && lo == u - w) {
        gu = slope_;
        gv = slope_ * v / w;
    } else if (s == hi && hi < length_ && hi == u + w) {
        gu = slope_;
        gv = -slope_ * v / w;
    } else {
        const double k = !flat && rs > kTiny ? RiseSlope(r) / rs : 0;
        gu = k * du;
        gv = k * v;
    }
    FromMove(gu, gv, gradient);
}

bool BassLineSweep::Bottom(double x, double y, double& z, double gradient[2]) const
{
    if (length_ == 0)
        return AxialBottom(x, y, z, gradient);
    double u, v, lo, hi, w;
    ToMove(x, y, u, v);
    if (!Reach(u, v, lo, hi, w))
        return false;
    BottomInReach(u, v, lo, hi, w, z, gradient);
    return true;
}

double BassLineSweep::TopInReach(double u, double v, double lo, double hi, double w, double gradient[2]) const
{
    gradient[0] = gradient[1] = 0;
    const double a = slope_;
    const double s = a > 0 ? hi : (a < 0 ? lo : std::clamp(u, lo, hi));
    w = std::max(w, kTiny);
    if (a > 0 && hi < length_ && hi == u + w)
        FromMove(a, -a * v / w, gradient);
    else if (a < 0 && lo > 0 && lo == u - w)
        FromMove(a, a * v / w, gradient);
    return from_.z + a * s + tool_.height;
}

double BassLineSweep::Top(double x, double y, double gradient[2]) const
{
    if (length_ == 0) {
        gradient[0] = gradient[1] = 0;
        return zHigh_ + tool_.height;
    }
    double u, v, lo, hi, w;
    ToMove(x, y, u, v);
    if (!Reach(u, v, lo, hi, w)) {
        lo = hi = std::clamp(u, 0.0, length_);
        w = std::sqrt(std::max(0.0, tool_.radius * tool_.radius - v * v));
    }
    return TopInReach(u, v, lo, hi, w, gradient);
}

bool BassLineSweep::Heights(double x, double y, double& bottom, double gBottom[2], double& top,
                            double gTop[2]) const
{
    if (length_ == 0) {
        if (!AxialBottom(x, y, bottom, gBottom))
            return false;
        top = Top(x, y, gTop);
        return true;
    }
    double u, v, lo, hi, w;
    ToMove(x, y, u, v);
    if (!Reach(u, v, lo, hi, w))
        return false;
    BottomInReach(u, v, lo, hi, w, bottom, gBottom);
    top = TopInReach(u, v, lo, hi, w, gTop);
    return true;
}

// A board on the footprint's rim is cut when the footprint lies beyond it across the boards
// and not when it lies before it, as the scan converter takes a triangle from its lowest
// board up to, not including, its highest: the line is taken a hair further along. A
// tool's side on a tile border then cuts the boards of the tiles it covers and no more.
// The heights are sampled on that same line: where the rim runs nearly along the boards, a
// hair across moves its crossing far along, and a rim sample taken on the board itself
// would fall outside and lose the footprint's end.
double BassLineSweep::SampledLine(double c) const
{
    return c + tool_.radius * kOpenRim;
}

bool BassLineSweep::Footprint(int axis, double c, double& lo, double& hi) const
{
    const double R = tool_.radius;
    // The line's points are (t, c) for axis 0 and (c, t) for axis 1.
    const double ox = from_.x, oy = from_.y;
    const double centre = axis == 0 ? ox : oy, offset = c - (axis == 0 ? oy : ox);
    if (length_ == 0)
        return DiscSpan(centre, offset, R, lo, hi);
    lo = std::numeric_limits<double>::infinity();
    hi = -lo;
    auto join = [&](double a, double b) {
        lo = std::min(lo, a);
        hi = std::max(hi, b);
    };
    double a, b;
    if (DiscSpan(centre, offset, R, a, b))
        join(a, b);
    const double tx = from_.x + ex_ * length_, ty = from_.y + ey_ * length_;
    if (DiscSpan(axis == 0 ? tx : ty, c - (axis == 0 ? ty : tx), R, a, b))
        join(a, b);
    // The band beside the move: 0 <= u <= length, |v| <= R, u and v linear in t.
    const double au = axis == 0 ? ex_ : ey_, av = axis == 0 ? -ey_ : ex_;
    const double bu = axis == 0 ? -ox * ex_ + (c - oy) * ey_ : (c - ox) * ex_ - oy * ey_;
    const double bv = axis == 0 ? (c - oy) * ex_ + ox * ey_ : -oy * ex_ - (c - ox) * ey_;
    a = -std::numeric_limits<double>::infinity();
    b = -a;
    ClipLinear(au, bu, 0, length_, a, b);
    ClipLinear(av, bv, -R, R, a, b);
    if (a <= b)
        join(a, b);
    return lo <= hi;
}

double BassLineSweep::BottomAtLeast(int axis, double c, double t0, double t1) const
{
    if (length_ == 0 || slope_ == 0)
        return zLow_;
    double u0, u1, v;
    ToMove(axis == 0 ? t0 : c, axis == 0 ? c : t0, u0, v);
    ToMove(axis == 0 ? t1 : c, axis == 0 ? c : t1, u1, v);
    // Reach admits a relative 1e-9 past the radius; the margin covers it and the rounding.
    const double R = tool_.radius * (1 + 1e-6);
    if (slope_ > 0)
        return from_.z + slope_ * std::clamp(std::min(u0, u1) - R, 0.0, length_);
    return from_.z + slope_ * std::clamp(std::max(u0, u1) + R, 0.0, length_);
}

bool BassLineSweep::TipOnLine(int axis, double& t) const
{
    if (length_ != 0 || tool_.end != BassSweepEnd::Cone)
        return false;
    t = axis == 0 ? from_.x : from_.y;
    return true;
}

txpos BassLineSweep::RimNormal(double x, double y) const
{
    double u = 0, v = 0;
    ToMove(x, y, u, v);
    const double s = std::clamp(u, 0.0, length_);
    const double nx = x - (from_.x + ex_ * s), ny = y - (from_.y + ey_ * s), n = Norm(nx, ny);
    return n > kTiny ? txpos{nx / n, ny / n, 0} : txpos{0, 0, 0};
}

namespace {

// One sample of the section on a board: place along it, heights and normals of
// the volume's bottom and top.
struct SectionSample {
    int32_t u;
    int32_t zBottom, zTop;
    double slope;  // of the bottom along the board, Z units per position unit
    double gBottom[2], gTop[2];
    txpos nBottom, nTop;  // made when the sample's tile is written
};

// The least height of a convex bottom between two samples, from their tangents, less a unit
// for the rounding of both.
int32_t LowestBetween(const SectionSample& a, const SectionSample& b)
{
    double low = std::min(a.zBottom, b.zBottom);
    if (a.slope < 0 && b.slope > 0 && b.u > a.u) {
        const double x = (b.zBottom - a.zBottom + a.slope * a.u - b.slope * b.u) / (a.slope - b.slope);
        low = std::min(low, a.zBottom + a.slope * (std::clamp(x, double(a.u), double(b.u)) - a.u));
    }
    // Near a vertical rim the tangents meet far below; the value only decides whether a tile
    // is written, so any height below every bar serves and must stay an int.
    constexpr double kFarBelow = -(1 << 30);
    return static_cast<int32_t>(std::floor(std::max(low, kFarBelow))) - 1;
}

int32_t RoundOffBorder(double t)
{
    return BassRoundOffBorder(t);
}

int32_t TileOf(int32_t u)
{
    return BassTileOfPosition(u);
}

txpos Unit(double x, double y, double z)
{
    const double n = std::sqrt(x * x + y * y + z * z);
    return {x / n, y / n, z / n};
}

bool SameNormal(const txpos& a, const txpos& b)
{
    return std::fabs(static_cast<float>(a.x - b.x)) <= kSmoothTolerance &&
           std::fabs(static_cast<float>(a.y - b.y)) <= kSmoothTolerance &&
           std::fabs(static_cast<float>(a.z - b.z)) <= kSmoothTolerance;
}

// The section of the sweep with the boards of one direction in the target's window, as
// paired bar ends in the scan converter's encoding.
class SweepBoards {
public:
    SweepBoards(const BassRasterTarget& target, SLbass* stock, const BassLineSweep& sweep, const BassZRanges& heights,
                int axis)
        : sweep_(sweep), heights_(heights), axis_(axis),
          board_(static_cast<uint8_t>(axis == 0 ? kBarXBoard : 0)),
          colour_(sweep.tool().colour), batch_(target, stock)
    {
        const BassTiles& tiles = *stock->pTiles;
        perUnit_ = tiles.dInvTileSize * kTile;
        zScale_ = tiles.dZScale;
        origin_ = axis == 0 ? stock->BassOriginInBody.x : stock->BassOriginInBody.y;
        originZ_ = stock->BassOriginInBody.z;
        alongBegin_ = axis == 0 ? target.colBegin : target.rowBegin;
        alongEnd_ = axis == 0 ? target.colEnd : target.rowEnd;
        windowBegin_ = alongBegin_;
        windowEnd_ = alongEnd_;
        tilesPerRow_ = tiles.nTileCntX;
    }
    // The last batch leaves here, not in a destructor: handing it on may run out of memory,
    // and that must reach the subtraction's guard rather than end the program.
    void Finish() { batch_.Flush(); }

    void Board(int32_t line, double at)
    {
        line_ = line;
        at_ = sweep_.SampledLine(at);
        double lo, hi;
        if (!sweep_.Footprint(axis_, at_, lo, hi))
            return;
        // The samples of a part of the line are held at once: parts of a bounded width.
        for (int32_t part = windowBegin_; part < windowEnd_; part += kPartTiles) {
            alongBegin_ = part;
            alongEnd_ = std::min(part + kPartTiles, windowEnd_);
            BoardPart(lo, hi);
        }
    }

private:
    void BoardPart(double lo, double hi)
    {
        const double ulo = (lo - origin_) * perUnit_, uhi = (hi - origin_) * perUnit_;
        const double wBegin = static_cast<double>(alongBegin_) * kTile, wEnd = static_cast<double>(alongEnd_) * kTile;
        if (uhi < wBegin || ulo > wEnd)
            return;
        const bool wallLow = ulo >= wBegin, wallHigh = uhi <= wEnd;
        const int32_t first = wallLow ? RoundOffBorder(ulo) : alongBegin_ * kTile;
        // Past the window's end one more sample tells whether a level piece runs on. A far
        // end is taken there before it is rounded: a long move's lies beyond 32 bits.
        const double pastEnd = wEnd + kSampleStep;
        const int32_t last = wallHigh ? RoundOffBorder(uhi) : RoundOffBorder(std::min(pastEnd, uhi));
        if (last <= first)
            return;
        MarkLiveTiles(first, last);
        auto needed = [&](int32_t u) {
            return u < first + kTile || u > last - kTile || Live(TileOf(u)) || Live(TileOf(u) - 1);
        };
        int n = 0;
        if (Sample(first, wallLow ? lo : Along(first), samples_[n]))
            ++n;
        int32_t tip = TipSample();
        for (int32_t u = (first / kSampleStep + 1) * kSampleStep; u < last; u += kSampleStep) {
            if (first + kSampleStep / 8 < tip && tip < u && needed(tip) && Sample(tip, Along(tip), samples_[n]))
                ++n;
            if (needed(u) && Sample(u, Along(u), samples_[n]))
                ++n;
            if (tip <= u)
                tip = INT32_MIN;
        }
        if (first + kSampleStep / 8 < tip && tip + kSampleStep / 8 < last && needed(tip) &&
            Sample(tip, Along(tip), samples_[n]))
            ++n;
        if (Sample(last, wallHigh ? hi : Along(last), samples_[n]))
            ++n;
        sampleCount_ = n;
        if (n < 2)
            return;
        const SectionSample& low = samples_[0];
        const SectionSample& high = samples_[n - 1];
        const int32_t lowWall = wallLow ? WallTile(low, -1) : kNoTile;
        const int32_t highWall = wallHigh ? WallTile(high, 1) : kNoTile;
        // Tile by tile: the pieces of a tile are written only when its bottom reaches below
        // the board's highest bar; otherwise the boolean would change nothing there.
        for (int i = 0; i + 1 < n;) {
            const int32_t c = TileOf(samples_[i].u);
            int j = i;
            int32_t least = INT32_MAX;
            for (; j + 1 < n && TileOf(samples_[j].u) == c; ++j)
                least = std::min(least, LowestBetween(samples_[j], samples_[j + 1]));
            const bool lowHere = lowWall == c, highHere = highWall == c;
            if (lowHere)
                least = std::min(least, low.zBottom - 1);
            if (highHere)
                least = std::min(least, high.zBottom - 1);
            if (Live(c) && Reaches(c, least)) {
                for (int k = i; k <= j; ++k)
                    MakeNormals(samples_[k]);
                if (lowHere)
                    Wall(low, -1);
                Side(c, i, j, true);
                Side(c, i, j, false);
                if (highHere)
                    Wall(high, 1);
            }
            i = j;
        }
        // A wall on a tile border may stand in a tile no piece of the bottom reaches.
        if (lowWall != kNoTile && lowWall != TileOf(low.u) && Reaches(lowWall, low.zBottom - 1)) {
            Wall(low, -1);
        }
        if (highWall != kNoTile && highWall != TileOf(samples_[n - 2].u) && Reaches(highWall, high.zBottom - 1)) {
            Wall(high, 1);
        }
    }

    struct End {
        int32_t u, z;
        txpos n;
    };

    // A tile is live when the volume may reach below its board's highest bar: a bound from
    // the tip's height alone tells which tiles a move passes above before any sampling. The
    // samples of a tile after a dead one are not taken; a live tile still has its own, the
    // two after it (the next tile's) and those near the footprint's ends, which its pieces
    // and walls read.
    void MarkLiveTiles(int32_t first, int32_t last)
    {
        liveBegin_ = TileOf(first) - 1;
        liveEnd_ = std::min(TileOf(last) + 2, liveBegin_ + kLiveTiles);
        for (int32_t c = liveBegin_; c < liveEnd_; ++c) {
            const double bound = sweep_.BottomAtLeast(axis_, at_, Along(c * kTile), Along((c + 1) * kTile));
            live_[c - liveBegin_] = InWindow(c) && Reaches(c, ZUnits(bound) - 2);
        }
    }
    bool Live(int32_t c) const { return c < liveBegin_ || c >= liveEnd_ ? InWindow(c) : live_[c - liveBegin_]; }

    // A pointed tip's section bends at the point nearest the tip: sampled there too, as a
    // cone's mesh has a vertex at its tip, or the boards across would disagree on the dip.
    // Next to a half-tile sample it would add a sliver and nothing that sample does not show.
    int32_t TipSample() const
    {
        double at = 0;
        if (!sweep_.TipOnLine(axis_, at))
            return INT32_MIN;
        const int32_t tip = RoundOffBorder((at - origin_) * perUnit_);
        const int32_t off = ((tip % kSampleStep) + kSampleStep) % kSampleStep;
        return std::min(off, kSampleStep - off) < kSampleStep / 8 ? INT32_MIN : tip;
    }
    double Along(int32_t u) const { return origin_ + u / perUnit_; }
    int32_t ZUnits(double z) const
    {
        const double units = std::clamp((z - originZ_) * zScale_, -kZClip, kZClip);
        return static_cast<int32_t>(std::trunc(units + 0.5));
    }
    void Point(double t, double& x, double& y) const
    {
        x = axis_ == 0 ? t : at_;
        y = axis_ == 0 ? at_ : t;
    }
    bool Sample(int32_t u, double t, SectionSample& out) const
    {
        double x, y, bottom, top;
        Point(t, x, y);
        if (!sweep_.Heights(x, y, bottom, out.gBottom, top, out.gTop))
            return false;
        out.u = u;
        out.zBottom = ZUnits(bottom);
        out.slope = (axis_ == 0 ? out.gBottom[0] : out.gBottom[1]) * zScale_ / perUnit_;
        out.zTop = ZUnits(top);
        return true;
    }

    // The bars carry the normals of the stock's surface that the cut leaves: pointing into
    // the tool, as the cutter's meshes are built with theirs turned inward.
    static void MakeNormals(SectionSample& s)
    {
        s.nBottom = Unit(-s.gBottom[0], -s.gBottom[1], 1);
        s.nTop = Unit(s.gTop[0], s.gTop[1], -1);
    }

    bool InWindow(int32_t along) const { return alongBegin_ <= along && along < alongEnd_; }

    tagNrm8x2s Entry(const txpos& upper, const txpos& lower, uint8_t flags) const
    {
        return &upper == &lower ? BassRasterEntry(upper, colour_, flags) : BassRasterEntry(upper, lower, colour_, flags);
    }
    void Put(int32_t along, int32_t z, int32_t position, const tagNrm8x2s& e)
    {
        batch_.Put(axis_ == 0 ? along : line_, axis_ == 0 ? line_ : along, z, position, e);
    }
    void PairDone() { batch_.PairDone(); }
    // Whether a bottom no lower than `least` reaches below the highest bar of tile c's board.
    bool Reaches(int32_t c, int32_t least) const
    {
        const int32_t column = axis_ == 0 ? c : line_, row = axis_ == 0 ? line_ : c;
        const auto number = static_cast<size_t>(row) * static_cast<size_t>(tilesPerRow_) + static_cast<size_t>(column) + 1;
        const auto [lo, hi] = heights_.Get(axis_, number);
        return lo != hi && static_cast<int64_t>(least) < static_cast<int64_t>(hi);
    }
    void PutMarker(int32_t along)
    {
        tagNrm8x2s e{};
        e.flags = static_cast<uint8_t>(board_ | kMarkerFlag);
        Put(along, 0, 0, e);
        PairDone();
    }

    // The bottom or the top over the samples [first, last] of tile c. Level runs are one
    // piece, as a level triangle's section is: the bar code reads a level piece's reach to
    // the tile's edges only from a piece that ends there.
    void Side(int32_t c, int first, int last, bool bottom)
    {
        auto end = [&](const SectionSample& s) {
            return bottom ? End{s.u, s.zBottom, s.nBottom} : End{s.u, s.zTop, s.nTop};
        };
        const uint8_t facing = bottom ? kFacingDown : kFacingUp;
        for (int k = first; k < last;) {
            int next = k + 1;
            const End a = end(samples_[k]);
            while (next < last && end(samples_[next + 1]).z == a.z && end(samples_[next]).z == a.z)
                ++next;
            const End b = end(samples_[next]);
            const bool runsOn = next + 1 < sampleCount_ && end(samples_[next + 1]).z == a.z && b.z == a.z;
            Piece(c, a, b, facing, SameNormal(a.n, b.n) ? 0 : kBarSmooth, runsOn);
            k = next;
        }
    }
    void Piece(int32_t c, const End& a, const End& b, uint8_t facing, uint8_t smooth, bool runsOn)
    {
        if (a.z == b.z) {
            Flat(c, a, b, facing, smooth, runsOn);
            return;
        }
        const bool rising = b.z > a.z;
        const int alongSign = (rising == (facing == kFacingDown)) ? 1 : -1;
        Sloped(c, a, b, facing, alongSign, smooth, b.u - a.u <= kTile - 1);
    }
    void Sloped(int32_t c, const End& a, const End& b, uint8_t facing, int alongSign, uint8_t smooth, bool single)
    {
        const auto base = static_cast<uint8_t>(board_ | smooth | (alongSign > 0 ? kBarSign : 0));
        const BassPiecePair pair = BassSlopedPiece(c, {a.u, a.z, a.n}, {b.u, b.z, b.n}, facing == kFacingDown, alongSign,
                                                   base, colour_, single);
        for (int k = 0; k < 2; ++k)
            Put(c, pair.z[k], pair.position[k], pair.entry[k]);
        PairDone();
    }
    // A level piece of tile c, written as the tile's share of a level triangle's section: a
    // piece that runs on past the tile's far edge covers the tile from its start edge.
    void Flat(int32_t c, const End& a, const End& b, uint8_t facing, uint8_t smooth, bool runsOn)
    {
        const auto code = static_cast<uint8_t>(board_ | smooth | facing);
        const int32_t start = c * kTile;
        if (b.u < start + kTile && start < a.u) {
            Put(c, a.z, start + kTile - a.u, Entry(a.n, a.n, code | kFlatInside));
            Put(c, b.z, b.u - start, Entry(b.n, b.n, code | kFlatInside | kBarSign));
            PairDone();
        } else if (start < a.u) {
            Put(c, a.z, start + kTile - a.u, Entry(a.n, a.n, code));
            PutMarker(c);
        } else if (runsOn && b.u == start + kTile) {
            Put(c, b.z, kBassFullWidth, Entry(b.n, b.n, code));
            PutMarker(c);
        } else {
            Put(c, b.z, b.u - start, Entry(b.n, b.n, code | kBarSign));
            PutMarker(c);
        }
    }
    // The upright side of the volume where the board leaves the footprint.
    struct WallPlace {
        int32_t c, p;
        int alongSign;
        txpos n;
    };
    // Where the scan converter would put an upright piece at the sample: its tile and position.
    bool PlaceWall(const SectionSample& s, int outward, WallPlace& w) const
    {
        if (s.zTop <= s.zBottom)
            return false;
        double x, y;
        Point(Along(s.u), x, y);
        const txpos rim = sweep_.RimNormal(x, y);
        w.n = {-rim.x, -rim.y, 0};
        const double along = axis_ == 0 ? rim.x : rim.y;
        w.alongSign = along >= 1e-10 ? 1 : (along <= -1e-10 ? -1 : outward);
        const bool caseN = w.alongSign < 0;
        const int32_t u = s.u;
        if (caseN) {
            if (u < 0)
                return false;
            w.c = u / kTile;
            w.p = kTile * w.c + kTile - u;
        } else {
            w.c = TileOf(u) - (u % kTile == 0 ? 1 : 0);
            w.p = u - kTile * w.c;
        }
        if (w.p == kBassFullWidth) {
            w.c += caseN ? -1 : 1;
            w.p = 0;
        }
        return InWindow(w.c);
    }
    int32_t WallTile(const SectionSample& s, int outward) const
    {
        WallPlace w;
        return PlaceWall(s, outward, w) ? w.c : kNoTile;
    }
    // The upright side of the volume where the board leaves the footprint.
    void Wall(const SectionSample& s, int outward)
    {
        WallPlace w;
        if (!PlaceWall(s, outward, w))
            return;
        const auto base = static_cast<uint8_t>(board_ | kBarSmooth | (w.alongSign > 0 ? kBarSign : 0));
        Put(w.c, s.zBottom, w.p, Entry(w.n, w.n, base));
        Put(w.c, s.zTop, w.p, Entry(w.n, w.n, base));
        PairDone();
    }

    static constexpr int32_t kNoTile = INT32_MIN;
    static constexpr int32_t kPartTiles = 64;
    static constexpr int32_t kLiveTiles = kPartTiles + 4;

    const BassLineSweep& sweep_;
    const BassZRanges& heights_;
    int axis_;
    uint8_t board_;
    uint8_t colour_;
    double perUnit_, zScale_, origin_, originZ_;
    int32_t alongBegin_, alongEnd_;
    int32_t tilesPerRow_;
    int32_t line_ = 0;
    double at_ = 0;
    int32_t windowBegin_, windowEnd_;
    SectionSample samples_[kPartTiles * (kTile / kSampleStep) + 5];
    int sampleCount_ = 0;
    bool live_[kLiveTiles] = {};
    int32_t liveBegin_ = 0, liveEnd_ = 0;
    BassRasterBatch batch_;
};

} // namespace

void BassShadeLineSweep(const BassRasterTarget& target, SLbass* stock, const BassLineSweep& sweep,
                        const BassZRanges& heights)
{
    const double d = stock->dTileSize;
    const txpos& o = stock->BassOriginInBody;
    {
        SweepBoards xBoards(target, stock, sweep, heights, 0);
        for (int32_t row = target.rowBegin; row < target.rowEnd; ++row)
            xBoards.Board(row, o.y + row * d);
        xBoards.Finish();
    }
    SweepBoards yBoards(target, stock, sweep, heights, 1);
    for (int32_t column = target.colBegin; column < target.colEnd; ++column)
        yBoards.Board(column, o.x + column * d);
    yBoards.Finish();
}
