// Profile to vertex polyline: lines and arcs become vertices with the normals of the pieces
// meeting there, the array is rotated to start nearest the axis, merged at shared points
// and closed; the convex variant keeps the climb from the bottom to the top vertex.
#include "toolsolids/sectioned/tool_vertex_array.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

#include "sl_angle.h"
#include "sl_matrix.h"

namespace {

// Walks a profile point by point and turns each stretch between neighbours into vertices, with
// profile x as the vertex x, profile y as its z, and y zero. Build picks a registrar for each
// piece, lets it append to one list, and hands that list to the merge, which rotates, joins and
// closes it before the box and radii are read. The merge knows a joint only by position, so
// registrars must put shared ends within kTol of each other. The convex builder takes such a
// closed array and walks it cyclically from its bottom vertex.
constexpr double kTol = 1e-10;

bool SamePos(const txpos& a, const txpos& b)
{
    return std::fabs(a.x - b.x) <= kTol && std::fabs(a.y - b.y) <= kTol && std::fabs(a.z - b.z) <= kTol;
}

using Registrar = std::function<void(std::vector<ToolVertex>&, const udefparam&, const udefparam&, long)>;

// The normal is the direction from a to b turned by -90 degrees, so it points to the right of the
// travel. An edge from (0,0) to (5,0) gets (0,0,-1), and one from (5,0) up to (5,10) gets (1,0,0).
void RegisterLineToolVertex(std::vector<ToolVertex>& out, const udefparam& a, const udefparam& b, long piece)
{
    const double dx = b.x - a.x, dz = b.y - a.y;
    const double theta = std::atan2(dz, dx);
    const txpos n{std::cos(theta - kPi / 2), 0.0, std::sin(theta - kPi / 2)};
    const unsigned long attr = std::fabs(dx) >= kTol && std::fabs(dz) >= kTol ? kTvOblique : 0;
    out.push_back(MakeToolVertex({a.x, 0, a.y}, n, attr, piece, 0));
    out.push_back(MakeToolVertex({b.x, 0, b.y}, n, attr, piece, 1));
    // Only the end vertex is flagged, because a joint keeps the end of the earlier piece and drops
    // the start of the next.
    if (std::fabs(b.x) < kTol)
        out.back().attr |= kTvOnAxis;
}

// The arc of radius |b.radius| from a to b bulging to the right of a->b for a positive
// radius, to the left for a negative one. A radius shorter than half the chord has no
// centre: the arc becomes the half circle over the chord.
struct ArcGeometry {
    double cx, cy, radius, start, sweep; // sweep signed, from a towards b
};

// From (0,0) to (6,0) with radius 5, h is 3 and q is 4, so the centre is (3,4). The start angle is
// about -126.9 degrees and the sweep +73.7, which passes below the chord.
ArcGeometry MakeArc(const udefparam& a, const udefparam& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double chord = std::hypot(dx, dy);
    const double h = chord / 2;
    double rho = std::fabs(b.radius);
    // The negated test also catches a NaN radius. A radius within 1e-6 of half the chord is
    // snapped to it, so q becomes exactly 0 and the half circle case below applies.
    if (!(rho > h) || std::fabs(rho - h) < 1e-6)
        rho = h;
    const double q = std::sqrt(std::fmax(0.0, rho * rho - h * h));
    // Coincident ends have no direction; a fixed one avoids dividing by zero, and the sweep is
    // then set to 0.
    const double ux = chord > 0 ? dx / chord : 1.0, uy = chord > 0 ? dy / chord : 0.0;
    const double side = b.radius >= 0 ? 1.0 : -1.0; // centre to the left of a->b for a positive radius
    ArcGeometry g{};
    g.cx = (a.x + b.x) / 2 - side * q * uy;
    g.cy = (a.y + b.y) / 2 + side * q * ux;
    g.radius = rho;
    g.start = std::atan2(a.y - g.cy, a.x - g.cx);
    double sweep = std::atan2(b.y - g.cy, b.x - g.cx) - g.start;
    // Wrapping into (-pi, pi] picks the shorter way round, so a piece never turns through more
    // than half a circle.
    while (sweep > kPi)
        sweep -= 2 * kPi;
    while (sweep <= -kPi)
        sweep += 2 * kPi;
    // With the centre on the chord the two angles differ by pi, and rounding alone would decide
    // the sign.
    if (q < 1e-9) // half circle: the bulge side gives the turn
        sweep = side > 0 ? kPi : -kPi;
    g.sweep = chord > 0 ? sweep : 0.0;
    return g;
}

ToolVertex ArcVertex(const ArcGeometry& g, double phi, unsigned long attr, long piece, long number)
{
    const txpos n{std::cos(phi), 0.0, std::sin(phi)};
    return MakeToolVertex({g.cx + g.radius * n.x, 0.0, g.cy + g.radius * n.z}, n, attr, piece, number);
}

// Ends are placed exactly at the profile points so that neighbouring pieces meet.
void PushArcEnd(std::vector<ToolVertex>& out, const ArcGeometry& g, const udefparam& p, double phi,
                unsigned long attr, long piece, long number)
{
    ToolVertex v = ArcVertex(g, phi, attr, piece, number);
    v.pos = {p.x, 0.0, p.y};
    // The position was just replaced, so the angle derived from it has to be computed again.
    v.radian = std::atan2(v.pos.y, v.pos.x);
    if (std::fabs(p.x) < kTol && attr != (kTvSmooth | kTvArcStart))
        v.attr |= kTvOnAxis;
    out.push_back(v);
}

Registrar RegisterArcFixedToolVertex(unsigned long divisions)
{
    return [divisions](std::vector<ToolVertex>& out, const udefparam& a, const udefparam& b, long piece) {
        if (!b.arc)
            return;
        const ArcGeometry g = MakeArc(a, b);
        // With 36 divisions a 90 degree arc gives 9 steps and 10 vertices. The count is truncated,
        // so 95 degrees also gives 9 steps, each slightly wider than a division; the 1e-9 keeps a
        // quotient of 8.9999999999 from dropping to 8.
        const double division = 2 * kPi / static_cast<double>(divisions);
        // An arc narrower than one division still gives its two ends.
        const long d = std::max(1L, static_cast<long>(std::fabs(g.sweep) / division + 1e-9));
        const double step = g.sweep / static_cast<double>(d);
        PushArcEnd(out, g, a, g.start, kTvSmooth | kTvArcStart, piece, 0);
        for (long f = 1; f < d; ++f)
            out.push_back(ArcVertex(g, g.start + static_cast<double>(f) * step, kTvSmooth, piece, f));
        PushArcEnd(out, g, b, g.start + g.sweep, kTvSmooth, piece, d);
    };
}

// Table angles strictly inside the arc, in the order the arc passes them.
Registrar RegisterArcVariableToolVertex(std::vector<double> table)
{
    return [table = std::move(table)](std::vector<ToolVertex>& out, const udefparam& a, const udefparam& b,
                                      long piece) {
        if (!b.arc)
            return;
        const ArcGeometry g = MakeArc(a, b);
        PushArcEnd(out, g, a, g.start, kTvSmooth | kTvArcStart, piece, 0);
        long number = 1;
        const double lo = std::fmin(g.start, g.start + g.sweep), hi = std::fmax(g.start, g.start + g.sweep);
        std::vector<double> inside;
        // The arc's angles may lie below zero or beyond a full turn, while the table covers 0 up
        // to 357 degrees. Trying each angle one turn down and up finds them: 270 matches an arc
        // around -90. The table has no 360, so no angle comes up twice.
        for (double base : table)
            for (double turn = -2 * kPi; turn <= 2 * kPi + kTol; turn += 2 * kPi) {
                const double t = base + turn;
                // The margin keeps out table angles that coincide with an end, which PushArcEnd
                // places itself.
                if (t > lo + 1e-9 && t < hi - 1e-9)
                    inside.push_back(t);
            }
        std::sort(inside.begin(), inside.end());
        // A negative sweep runs through falling angles, so the ascending list is turned round to
        // keep the vertices in travel order.
        if (g.sweep < 0)
            std::reverse(inside.begin(), inside.end());
        for (double t : inside)
            out.push_back(ArcVertex(g, t, kTvSmooth, piece, number++));
        PushArcEnd(out, g, b, g.start + g.sweep, kTvSmooth, piece, number);
    };
}

// Picks the vertex with the smallest x, the lower one on a tie, and rotates the array to begin
// there. Of two vertices at the same joint the first found stays, which after a rotation is
// usually the end of a piece, so its partner follows directly and can be merged.
void SortToolVertexArray(const std::vector<ToolVertex>& in, std::vector<ToolVertex>& out)
{
    size_t start = 0;
    for (size_t i = 1; i < in.size(); ++i) {
        const txpos& p = in[i].pos;
        const txpos& s = in[start].pos;
        if (p.x < s.x - kTol || (std::fabs(p.x - s.x) <= kTol && p.z < s.z))
            start = i;
    }
    out.assign(in.begin() + static_cast<long>(start), in.end());
    out.insert(out.end(), in.begin(), in.begin() + static_cast<long>(start));
    // After a rotation the old piece numbers no longer start at the front, so they are dealt out
    // again in the new order. A piece cut by the new start gets two numbers, one for each part.
    if (start != 0) {
        long piece = -1, number = 0, previous = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            if (i == 0 || out[i].index[0] != previous) {
                ++piece;
                number = 0;
            }
            previous = out[i].index[0];
            out[i].index[0] = piece;
            out[i].index[1] = ++number;
        }
    }
    // The closing vertex continues the last piece's numbering, and its third index is 0 where
    // MakeToolVertex sets -1.
    if (!out.empty() && !SamePos(out.back().pos, out.front().pos)) {
        ToolVertex close = out.front();
        close.index[0] = out.back().index[0];
        close.index[1] = out.back().index[1] + 1;
        close.index[2] = 0;
        out.push_back(close);
    }
}

void MergeToolVertexArray(const std::vector<ToolVertex>& in, std::vector<ToolVertex>& out)
{
    std::vector<ToolVertex> work;
    work.reserve(in.size() + 1);
    SortToolVertexArray(in, work);
    out.clear();
    out.reserve(work.size());
    const size_t n = work.size();
    for (size_t i = 0; i < n;) {
        out.push_back(work[i]);
        // The modulo compares the last vertex with the first, so the joint across the array's ends
        // is recognised too.
        const ToolVertex& next = work[(i + 1) % n];
        if (n > 1 && SamePos(out.back().pos, next.pos)) {
            // The first normal belongs to the piece arriving at the joint, the second to the piece
            // leaving it. Both are needed to shade a sharp corner with two directions.
            out.back().nrm[1] = next.nrm[0];
            i += 2;
        } else {
            i += 1;
        }
    }
    if (out.empty())
        return;
    if (!SamePos(out.back().pos, out.front().pos)) {
        out.push_back(out.front());
    } else if (out.size() > 1) {
        // First and last are the same point seen from both ends, so each takes the normal it lacks
        // from the other and they share their flags.
        out.front().nrm[0] = out.back().nrm[0];
        out.back().nrm[1] = out.front().nrm[1];
        const unsigned long attr = out.front().attr | out.back().attr;
        out.front().attr = out.back().attr = attr;
    }
}

} // namespace

ToolVertex MakeToolVertex(const txpos& pos, const txpos& n, unsigned long attr, long piece, long number)
{
    ToolVertex v;
    v.pos = pos;
    v.index[0] = piece;
    v.index[1] = number;
    v.index[2] = -1;
    v.nrm[0] = v.nrm[1] = n;
    v.attr = attr;
    v.radian = std::atan2(pos.y, pos.x);
    return v;
}

std::vector<double> BuildArcSplitAngles()
{
    std::vector<double> bases;
    // The step shrinks from 9.5 by 0.5 each time: 10, 19.5, 28.5 and so on to 87, twelve values.
    // Mirrored into four quadrants with the four axis angles they give 52, spaced 3 degrees apart
    // beside 0 and 180 and 10 degrees beside 90 and 270.
    for (double b = 10, i = 1; b < 90; b += 10 - 0.5 * i, i += 1)
        bases.push_back(b);
    std::vector<double> deg{0};
    for (auto it = bases.rbegin(); it != bases.rend(); ++it)
        deg.push_back(90 - *it);
    deg.push_back(90);
    for (double b : bases)
        deg.push_back(90 + b);
    deg.push_back(180);
    for (auto it = bases.rbegin(); it != bases.rend(); ++it)
        deg.push_back(270 - *it);
    deg.push_back(270);
    for (double b : bases)
        deg.push_back(270 + b);
    for (double& d : deg)
        d *= kPi / 180.0;
    return deg;
}

void FindTopBottomVertex(const std::vector<ToolVertex>& array, unsigned long& top, unsigned long& bottom)
{
    // The top search starts from height 0, so it expects a profile that reaches above it. An empty
    // array yields 0 for both, which is no valid index; callers check first.
    top = bottom = 0;
    double topz = 0, bottomz = DBL_MAX;
    for (size_t i = 0; i < array.size(); ++i) {
        const txpos& p = array[i].pos;
        // Among equally high vertices the one nearest the axis wins, so a flat top is represented
        // by its inner edge.
        if (p.z > topz + kTol || (std::fabs(p.z - topz) < kTol && p.x < array[top].pos.x)) {
            top = static_cast<unsigned long>(i);
            topz = p.z;
        }
        if (p.z < bottomz - kTol || (std::fabs(p.z - bottomz) < kTol && p.x < array[bottom].pos.x)) {
            bottom = static_cast<unsigned long>(i);
            bottomz = p.z;
        }
    }
}

void BuildToolVertexArray::Build(const std::vector<udefparam>& profile, std::vector<ToolVertex>& out)
{
    out.clear();
    minmax = {DBL_MAX, DBL_MAX, DBL_MAX, 0, 0, 0};
    maxradius = topradius = bottomradius = 0;
    if (profile.empty())
        return;
    const Registrar line = RegisterLineToolVertex;
    const Registrar arc = arcsplit == ARCSPLIT_FIXED ? RegisterArcFixedToolVertex(fixsplitcount)
                                                     : RegisterArcVariableToolVertex(BuildArcSplitAngles());
    std::vector<ToolVertex> work;
    work.reserve(profile.size() * 2);
    const size_t n = profile.size();
    for (size_t b = 0; b < n; ++b) {
        // The point a piece runs to decides whether it is an arc; the last piece runs back to the
        // first point.
        const size_t to = b + 1 < n ? b + 1 : 0;
        (profile[to].arc ? arc : line)(work, profile[b], profile[to], static_cast<long>(b));
    }
    MergeToolVertexArray(work, out);
    for (const ToolVertex& v : out) {
        minmax.minx = std::min(minmax.minx, v.pos.x);
        minmax.miny = std::min(minmax.miny, v.pos.y);
        minmax.minz = std::min(minmax.minz, v.pos.z);
        minmax.maxx = std::max(minmax.maxx, v.pos.x);
        minmax.maxy = std::max(minmax.maxy, v.pos.y);
        minmax.maxz = std::max(minmax.maxz, v.pos.z);
    }
    unsigned long top = 0, bottom = 0;
    FindTopBottomVertex(out, top, bottom);
    topradius = out[top].pos.x;
    bottomradius = out[bottom].pos.x;
    // This compares only the top and bottom vertices. A ring from x 2 to 5 has 2 for all three
    // radii, while minmax.maxx is 5.
    maxradius = std::max(topradius, bottomradius);
}

// A ring with x 2 to 5 and z 0 to 10 becomes, as x/z: 0/0, 2/0, 5/0, 5/10, 2/10, 0/10, 0/0. The
// inner wall is gone and the caps fill the hole.
void BuildConvexToolVertexArray(std::vector<ToolVertex>& out, const std::vector<ToolVertex>& in, double minz,
                                double maxz)
{
    out.clear();
    if (in.empty())
        return;
    out.reserve(in.size() + 3);
    unsigned long top = 0, bottom = 0;
    FindTopBottomVertex(in, top, bottom);
    const txpos down{0, 0, -1}, up{0, 0, 1};
    txpos previous = in.back().pos;
    const size_t n = in.size();
    for (size_t j = 0; j < n; ++j) {
        const size_t i = (bottom + j) % n;
        const ToolVertex& v = in[i];
        const double dz = v.pos.z - previous.z;
        if (j == 0) {
            if (std::fabs(v.pos.x) > kTol)
                out.push_back(MakeToolVertex({0, 0, minz}, down, 0, -1, -1));
            out.push_back(v);
            out.back().nrm[0] = down;
        } else if (dz > kTol || (std::fabs(dz) <= kTol && v.pos.x - previous.x > kTol) ||
                   (i == top && std::fabs(dz) <= kTol && previous.x - v.pos.x > kTol)) {
            out.push_back(v);
        }
        // This advances past dropped vertices too, so each test looks at the profile's own edge.
        previous = v.pos;
        // The climb ends at the top vertex: what follows runs down the inner side.
        if (i == top && j != 0) {
            if (std::fabs(v.pos.x) > kTol) {
                out.back().nrm[1] = up;
                out.push_back(MakeToolVertex({0, 0, maxz}, up, 0, -1, -1));
            }
            break;
        }
    }
    ToolVertex close = out.front();
    // Indices of -1 mark a vertex that no profile piece produced, as on the caps.
    close.index[0] = close.index[1] = close.index[2] = -1;
    out.push_back(close);
}

std::array<txpos, 2> RotateVertexNormals(const txpos nrm[2], const tagSLm4x4s* m)
{
    if (!m)
        return {nrm[0], nrm[1]};
    return {slMultiM3x3(nrm[0], m), slMultiM3x3(nrm[1], m)};
}

const CircleNormal<36>& ToolCircleNormals()
{
    // Built once on first use; the returned reference stays valid until the program ends.
    static const CircleNormal<36> table = [] {
        CircleNormal<36> t{};
        for (int k = 0; k < 36; ++k) {
            const double a = k * kPi / 18;
            t.nrm[k] = {std::cos(a), std::sin(a), 0.0};
            t.invnrm[k] = {-std::cos(a), -std::sin(a), -0.0};
        }
        return t;
    }();
    return table;
}
