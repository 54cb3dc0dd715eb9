// The B-rep cut of a circular or helical move: the arc divided into 10-degree steps, the
// tool (axis normal to the arc plane, sector 0 pointing away from the centre) placed at
// each step, and the swept volume built as one closed mesh per piece: the trailing half of
// the tool at the first step, the inner and outer meridians swept along the steps, the
// leading half at the last step. A full circle is cut in two pieces.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "stockcut/brep/brep_tool_grid.h"
#include "sl_brep.h"
#include "sl_brep_boolean.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "txl_stock_brep.h"
#include "txl_toolshape.h"
#include "tx_math.h"

namespace {

using brepcut::kSectors;
using brepcut::ToolGrid;

constexpr double kStep = 10 * kPi / 180;
constexpr double kLastStepSlack = 0.1 * kPi / 180;
constexpr int kMaxSteps = 144;

long g_lastSteps = 0;
long g_lastPieces = 0;

struct MeshDeleter {
    void operator()(SLfacet* m) const { slDestroyFacet(m); }
};
using MeshPtr = std::unique_ptr<SLfacet, MeshDeleter>;

// The arc plane's axes U, V and W (the tool axis) in stock coordinates.
struct Plane {
    int u, v, w;
    static Plane Of(long flags)
    {
        if (flags & kTxlBrepArcZX)
            return {2, 0, 1};
        if (flags & kTxlBrepArcYZ)
            return {1, 2, 0};
        return {0, 1, 2};
    }
    static double Get(txpos p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }
    txpos ToStock(double a, double b, double c) const
    {
        double xyz[3];
        xyz[u] = a;
        xyz[v] = b;
        xyz[w] = c;
        return {xyz[0], xyz[1], xyz[2]};
    }
};

struct Steps {
    std::vector<txpos> at;     // tool tip in (U, V, W)
    std::vector<double> angle;
    bool ccw = true;
    double centreU = 0, centreV = 0, radius = 0;
};

// One point of the inner profile in the tool's turned frame: either a point of the tool or
// a point on the arc axis, which is the same at every step of a flat arc.
struct ProfilePoint {
    txpos p;
    txpos above, below;
    bool onAxis;
};

// The tool grid placed at one step: turned by the step angle about W, moved to the step.
class Placed {
public:
    Placed(const ToolGrid& g, const Plane& plane, const Steps& steps) : g_(g), plane_(plane), steps_(steps) {}
    txpos Point(int i, int ring, int sector) const { return Place(i, g_.Point(ring, sector), true); }
    txpos Axis(int i, double h) const { return Place(i, {0, 0, h}, true); }
    txpos Normal(int i, txpos n) const { return Place(i, n, false); }
    txpos At(int i, const ProfilePoint& q) const
    {
        return q.onAxis ? plane_.ToStock(steps_.centreU, steps_.centreV, q.p.z + steps_.at[i].z) : Place(i, q.p, true);
    }

private:
    txpos Place(int i, txpos p, bool point) const
    {
        const double c = std::cos(steps_.angle[i]), s = std::sin(steps_.angle[i]);
        const txpos at = point ? steps_.at[i] : txpos{0, 0, 0};
        return plane_.ToStock(p.x * c - p.y * s + at.x, p.x * s + p.y * c + at.y, p.z + at.z);
    }
    const ToolGrid& g_;
    const Plane& plane_;
    const Steps& steps_;
};

// One triangle turned, when needed, to face the outward hint.
void AddFacing(SLfacet* mesh, txpos a, txpos b, txpos c, txpos outward, long colour)
{
    const txpos n = slvec::Cross(slvec::Sub(b, a), slvec::Sub(c, a));
    if (slvec::Length(n) < 1e-14)
        return;
    if (slvec::Dot(n, outward) < 0)
        std::swap(b, c);
    brepcut::AddTriangle(mesh, a, b, c, colour);
}

void AddQuad(SLfacet* mesh, txpos a, txpos b, txpos c, txpos d, txpos outward, long colour)
{
    AddFacing(mesh, a, b, c, outward, colour);
    AddFacing(mesh, a, c, d, outward, colour);
}

// Sectors s0 .. s1-1 of the closed cutting part at step i: tip fan, ring bands, top fan.
void HalfCap(SLfacet* mesh, const ToolGrid& g, const Placed& t, int i, int s0, int s1)
{
    const int n = g.Rings();
    const long colour = g.Colour();
    const txpos up = t.Normal(i, {0, 0, 1});
    for (int s = s0; s < s1; ++s) {
        for (int k = 0; k < n; ++k) {
            const txpos out = t.Normal(i, slvec::Add(g.Above(k, s), g.Below(k + 1, s)));
            AddQuad(mesh, t.Point(i, k, s), t.Point(i, k, s + 1), t.Point(i, k + 1, s + 1), t.Point(i, k + 1, s), out,
                    colour);
        }
        AddFacing(mesh, t.Axis(i, g.H(n)), t.Point(i, n, s), t.Point(i, n, s + 1), up, colour);
    }
}

// The meridians at sectors 18 (towards the centre) and 0 (away from it) swept from step i0
// to step i1, with the top strips between each and the axis.
void Sweep(SLfacet* mesh, const ToolGrid& g, const Placed& t, int i0, int i1, bool inner = true)
{
    const int n = g.Rings();
    const long colour = g.Colour();
    for (int r = i0; r < i1; ++r)
        for (int sector : {18, 0}) {
            if (sector == 18 && !inner)
                continue;
            for (int k = 0; k < n; ++k) {
                const txpos out = t.Normal(r, slvec::Add(g.Above(k, sector), g.Below(k + 1, sector)));
                AddQuad(mesh, t.Point(r, k, sector), t.Point(r + 1, k, sector), t.Point(r + 1, k + 1, sector),
                        t.Point(r, k + 1, sector), out, colour);
            }
            AddQuad(mesh, t.Point(r, n, sector), t.Point(r + 1, n, sector), t.Axis(r + 1, g.H(n)), t.Axis(r, g.H(n)),
                    t.Normal(r, {0, 0, 1}), colour);
        }
}

// The inner side of a tool that reaches over the arc centre, cut off at the arc axis: from
// the tip up the sector-18 meridian, every part beyond the axis replaced by the axis, closed
// by the top at the tool axis.
std::vector<ProfilePoint> ClipInnerProfile(const ToolGrid& g, double radius)
{
    const int n = g.Rings();
    const double b = g.Point(1, 18).x < 0 ? -1 : 1;
    const double e = b * radius, d = radius + 0.01;
    std::vector<ProfilePoint> out;
    out.reserve(2 * static_cast<size_t>(n) + 4);
    out.push_back({g.Point(0, 18), g.Above(0, 18), g.Below(0, 18), false});
    for (int i = 1; i <= n; ++i) {
        const txpos q = g.Point(i, 18), q0 = g.Point(i - 1, 18);
        const double x = q.x, x0 = q0.x;
        const txpos na = g.Above(i, 18), nb = g.Below(i, 18);
        auto crossing = [&] { return txpos{e, 0, q0.z + (q.z - q0.z) * (e - x0) / (x - x0)}; };
        if (b * x <= d) {
            if (b * x0 > d)
                out.push_back({crossing(), na, nb, true});
            if (b * x >= radius - 0.01)
                out.push_back({{e, 0, q.z}, na, nb, true});
            else
                out.push_back({q, na, nb, false});
        } else if (b * x0 <= d) {
            out.push_back({crossing(), na, nb, true});
        }
    }
    const txpos up{0, 0, 1};
    if (b * g.Point(n, 18).x > d)
        out.push_back({{e, 0, g.H(n)}, up, up, true});
    out.push_back({{0, 0, g.H(n)}, up, up, false});
    return out;
}

// The clipped inner side swept from step i0 to i1: a quad per profile pair and step pair,
// which degenerates into a triangle where one end stays on the arc axis.
void SweepClipped(SLfacet* mesh, const ToolGrid& g, const Placed& t, const std::vector<ProfilePoint>& profile, int i0,
                  int i1)
{
    for (int r = i0; r < i1; ++r)
        for (size_t j = 0; j + 1 < profile.size(); ++j) {
            const ProfilePoint &a = profile[j], &b = profile[j + 1];
            AddQuad(mesh, t.At(r, a), t.At(r + 1, a), t.At(r + 1, b), t.At(r, b),
                    t.Normal(r, slvec::Add(a.above, b.below)), g.Colour());
        }
}

// The plane face closing the clipped sweep at step i: the inner profile, then the outer
// meridian from the top ring down to ring 1, clipped into triangles by ears in the
// profile's (x, z) plane.
void EndFace(SLfacet* mesh, const ToolGrid& g, const Placed& t, const std::vector<ProfilePoint>& profile, int i,
             txpos outward)
{
    std::vector<ProfilePoint> poly(profile);
    for (int k = g.Rings(); k >= 1; --k)
        poly.push_back({g.Point(k, 0), outward, outward, false});
    auto cross = [&](size_t a, size_t b, size_t c) {
        const txpos p = poly[a].p, q = poly[b].p, r = poly[c].p;
        return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x);
    };
    std::vector<size_t> idx(poly.size());
    for (size_t k = 0; k < idx.size(); ++k)
        idx[k] = k;
    double area = 0;
    for (size_t k = 0; k < idx.size(); ++k)
        area += poly[k].p.x * poly[(k + 1) % idx.size()].p.z - poly[(k + 1) % idx.size()].p.x * poly[k].p.z;
    const double turn = area < 0 ? -1 : 1;
    const txpos n = t.Normal(i, outward);
    while (idx.size() >= 3) {
        const size_t m = idx.size();
        // A straight corner (a point on the edge of the face shared with the sweep) is
        // clipped only when no proper ear is left, so that it stays a corner of a triangle.
        size_t best = m, straight = m;
        for (size_t k = 0; k < m && best == m; ++k) {
            const size_t a = idx[(k + m - 1) % m], b = idx[k], c = idx[(k + 1) % m];
            const double c0 = turn * cross(a, b, c);
            if (c0 < 0)
                continue;
            if (c0 == 0) {
                straight = straight == m ? k : straight;
                continue;
            }
            bool empty = true;
            for (size_t o = 0; o < m && empty; ++o) {
                const size_t v = idx[o];
                if (v == a || v == b || v == c)
                    continue;
                empty = !(turn * cross(a, b, v) > 0 && turn * cross(b, c, v) > 0 && turn * cross(c, a, v) > 0);
            }
            if (empty)
                best = k;
        }
        best = best == m ? straight : best;
        if (best == m)
            break; // not a simple polygon: the conversion refuses the open mesh
        const size_t a = idx[(best + m - 1) % m], b = idx[best], c = idx[(best + 1) % m];
        AddFacing(mesh, t.At(i, poly[a]), t.At(i, poly[b]), t.At(i, poly[c]), n, g.Colour());
        idx.erase(idx.begin() + static_cast<long>(best));
    }
}

Steps MakeSteps(txpos start, txpos end, txpos centre, const Plane& plane, bool ccw, bool* full)
{
    auto U = [&](txpos p) { return Plane::Get(p, plane.u); };
    auto V = [&](txpos p) { return Plane::Get(p, plane.v); };
    auto W = [&](txpos p) { return Plane::Get(p, plane.w); };
    const double radius = std::hypot(U(start) - U(centre), V(start) - V(centre));
    const double dW = W(end) - W(start);
    const double a0 = std::atan2(V(start) - V(centre), U(start) - U(centre));
    double a1 = std::atan2(V(end) - V(centre), U(end) - U(centre));
    const bool same = std::fabs(U(end) - U(start)) < 1e-10 && std::fabs(V(end) - V(start)) < 1e-10;
    if (ccw)
        a1 = same ? a0 + 2 * kPi : (a1 < a0 ? a1 + 2 * kPi : a1);
    else
        a1 = same ? a0 - 2 * kPi : (a1 > a0 ? a1 - 2 * kPi : a1);
    const double sweep = a1 - a0;
    *full = std::fabs(sweep) >= 2 * kPi - 1e-12;
    const double pitch = std::fabs(sweep) > 1e-10 ? dW / sweep : 0;
    Steps steps;
    steps.ccw = ccw;
    steps.centreU = U(centre);
    steps.centreV = V(centre);
    steps.radius = radius;
    auto add = [&](double a, double w) {
        steps.at.push_back({radius * std::cos(a) + U(centre), radius * std::sin(a) + V(centre), w});
        steps.angle.push_back(a);
    };
    add(a0, W(start));
    const double dir = ccw ? 1 : -1;
    for (double a = a0 + dir * kStep; dir * (a1 - a) > kLastStepSlack && static_cast<int>(steps.at.size()) < kMaxSteps - 1;
         a += dir * kStep)
        add(a, std::fabs(dW) > 1e-10 ? (a - a0) * pitch + W(start) : W(end));
    add(a1, W(end));
    return steps;
}

// A helix whose tool reaches over its centre: the clipped inner side cannot close as the
// axis points climb, so each 10-degree step is cut as a straight move of the tool, its axis
// normal to the arc plane (the chords stay within 0.4 % of the radius of the arc).
long CutHelixByChords(tagBreps* stock, tagToolList* tool, const Plane& plane, const Steps& steps,
                      const tagSLm4x4s* meshTransform)
{
    tagSLm4x4s rot{};
    rot.m[15] = 1;
    const int axisOf[3] = {plane.u, plane.v, plane.w}; // tool x, y, z in stock axes
    for (int row = 0; row < 3; ++row)
        rot.m[row * 4 + axisOf[row]] = 1;
    if (meshTransform != nullptr)
        rot = slM3x3Concate(rot, *meshTransform);
    tagSLm4x4s inv{};
    slInvertMatrix(&inv, &rot);
    auto place = [&](const txpos& at) {
        const txpos p = plane.ToStock(at.x, at.y, at.z);
        return meshTransform != nullptr ? slMultiM4x4(p, meshTransform) : p;
    };
    long changed = 0;
    for (size_t i = 0; i + 1 < steps.at.size(); ++i) {
        const long r = txlMillCutBrep(stock, tool, kTxlBrepCut, place(steps.at[i]), place(steps.at[i + 1]), 0, 0, 0,
                                      &rot, &inv);
        if (r < 0)
            return r;
        changed |= r;
    }
    return changed;
}

} // namespace

TXL_API long txlBrepArcLastSteps(long* pieces)
{
    if (pieces != nullptr)
        *pieces = g_lastPieces;
    return g_lastSteps;
}

TXL_API long txlMillArcBrep(tagBreps* stock, tagToolList* tool, long flags, txpos startPos, txpos endPos,
                            txpos centrePos, double, double, const tagSLm4x4s*, const tagSLm4x4s* meshTransform)
{
    if (stock == nullptr || tool == nullptr || tool->millShape == nullptr)
        return kTxlErrRefused;
    const bool ccw = (flags & kTxlBrepArcCcw) != 0;
    if (!ccw && (flags & kTxlBrepArcCw) == 0)
        return 0;
    const ToolGrid g(*tool->millShape);
    const Plane plane = Plane::Of(flags);
    bool full = false;
    const Steps steps = MakeSteps(startPos, endPos, centrePos, plane, ccw, &full);
    const int count = static_cast<int>(steps.at.size());
    const int pieces = full ? 2 : 1;
    g_lastSteps = count;
    g_lastPieces = pieces;
    double maxToolRadius = 0;
    for (int k = 0; k < tool->millShape->toolring && k < kRingCapacity; ++k)
        maxToolRadius = std::max(maxToolRadius, std::fabs(g.Point(k, 0).x));
    const double radius = steps.radius;
    const bool clipped = radius <= maxToolRadius + 0.01;
    const bool helix = std::fabs(steps.at.back().z - steps.at.front().z) > 1e-10;
    if (clipped && radius < 1e-6)
        return kTxlBrepErrToolKind; // on the centre: no direction to sweep in
    if (clipped && helix)
        return CutHelixByChords(stock, tool, plane, steps, meshTransform);
    const Placed placed(g, plane, steps);
    const std::vector<ProfilePoint> profile = clipped ? ClipInnerProfile(g, radius) : std::vector<ProfilePoint>{};
    const double sign = ccw ? 1 : -1;
    std::unique_ptr<tagBreps, decltype(&slDestroyBrep)> volume(slCreateBrep(), &slDestroyBrep);
    MeshPtr mesh(slCreateFacet());
    if (!volume || !mesh)
        return kTxlErrSolidNoMemory;
    const int stride = 10 * count / pieces;
    int acc = stride + 5, first = 0;
    long changed = 0;
    for (int p = 0; p < pieces; ++p, acc += stride) {
        const int last = p == pieces - 1 || acc / 10 >= count ? count - 1 : acc / 10;
        // Clear of the centre: one mesh, the trailing half of the tool, the sweep, the
        // leading half. Over it: the whole tool at both ends and the clipped sweep between.
        for (int part = 0; part < (clipped ? 3 : 1); ++part) {
            slResetFacet(mesh.get());
            if (!clipped) {
                HalfCap(mesh.get(), g, placed, first, ccw ? 18 : 0, ccw ? 36 : 18);
                Sweep(mesh.get(), g, placed, first, last);
                HalfCap(mesh.get(), g, placed, last, ccw ? 36 : 18, ccw ? 54 : 36);
            } else if (part != 1) {
                HalfCap(mesh.get(), g, placed, part == 0 ? first : last, 0, kSectors);
            } else {
                SweepClipped(mesh.get(), g, placed, profile, first, last);
                Sweep(mesh.get(), g, placed, first, last, false);
                EndFace(mesh.get(), g, placed, profile, first, {0, -sign, 0});
                EndFace(mesh.get(), g, placed, profile, last, {0, sign, 0});
            }
            if (meshTransform != nullptr)
                slMultiM4x4Facet(mesh.get(), meshTransform);
            if (long r = slCnvFacetToBrep(volume.get(), mesh.get()); r < 0)
                return r;
            brSetMinMax(volume.get());
            txpos unused{};
            const long r = slBooleanBrepDrift(stock, volume.get(), kBrepDifference, &unused, 63, 0.08);
            if (r < 0)
                return r;
            changed |= r;
        }
        first = last;
    }
    return changed;
}
