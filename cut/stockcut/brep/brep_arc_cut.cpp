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
#include "sl_vec.h"
#include "txl_stock_brep.h"
#include "txl_toolshape.h"

namespace {

using brepcut::kSectors;
using brepcut::ToolGrid;

constexpr double kStep = 10 * M_PI / 180;
constexpr double kLastStepSlack = 0.1 * M_PI / 180;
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
};

// The tool grid placed at one step: turned by the step angle about W, moved to the step.
class Placed {
public:
    Placed(const ToolGrid& g, const Plane& plane, const Steps& steps) : g_(g), plane_(plane), steps_(steps) {}
    txpos Point(int i, int ring, int sector) const { return Place(i, g_.Point(ring, sector), true); }
    txpos Axis(int i, double h) const { return Place(i, {0, 0, h}, true); }
    txpos Normal(int i, txpos n) const { return Place(i, n, false); }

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
void Sweep(SLfacet* mesh, const ToolGrid& g, const Placed& t, int i0, int i1)
{
    const int n = g.Rings();
    const long colour = g.Colour();
    for (int r = i0; r < i1; ++r)
        for (int sector : {18, 0}) {
            for (int k = 0; k < n; ++k) {
                const txpos out = t.Normal(r, slvec::Add(g.Above(k, sector), g.Below(k + 1, sector)));
                AddQuad(mesh, t.Point(r, k, sector), t.Point(r + 1, k, sector), t.Point(r + 1, k + 1, sector),
                        t.Point(r, k + 1, sector), out, colour);
            }
            AddQuad(mesh, t.Point(r, n, sector), t.Point(r + 1, n, sector), t.Axis(r + 1, g.H(n)), t.Axis(r, g.H(n)),
                    t.Normal(r, {0, 0, 1}), colour);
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
        a1 = same ? a0 + 2 * M_PI : (a1 < a0 ? a1 + 2 * M_PI : a1);
    else
        a1 = same ? a0 - 2 * M_PI : (a1 > a0 ? a1 - 2 * M_PI : a1);
    const double sweep = a1 - a0;
    *full = std::fabs(sweep) >= 2 * M_PI - 1e-12;
    const double pitch = std::fabs(sweep) > 1e-10 ? dW / sweep : 0;
    Steps steps;
    steps.ccw = ccw;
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
        return -1;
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
    const double radius = std::hypot(steps.at[0].x - Plane::Get(centrePos, plane.u), steps.at[0].y - Plane::Get(centrePos, plane.v));
    if (radius <= maxToolRadius + 0.01)
        return kTxlBrepErrToolKind; // the tool reaches over the arc centre: not built
    const Placed placed(g, plane, steps);
    std::unique_ptr<tagBreps, decltype(&slDestroyBrep)> volume(slCreateBrep(), &slDestroyBrep);
    MeshPtr mesh(slCreateFacet());
    if (!volume || !mesh)
        return -6;
    const int stride = 10 * count / pieces;
    int acc = stride + 5, first = 0;
    long changed = 0;
    for (int p = 0; p < pieces; ++p, acc += stride) {
        const int last = p == pieces - 1 || acc / 10 >= count ? count - 1 : acc / 10;
        slResetFacet(mesh.get());
        HalfCap(mesh.get(), g, placed, first, ccw ? 18 : 0, ccw ? 36 : 18);
        Sweep(mesh.get(), g, placed, first, last);
        HalfCap(mesh.get(), g, placed, last, ccw ? 36 : 18, ccw ? 54 : 36);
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
        first = last;
    }
    return changed;
}
