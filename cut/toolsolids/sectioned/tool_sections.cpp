// Plane sections X = x of a section-based tool across a move: the curve the plane cuts
// from the revolved surface on the front side y >= 0, made convex, from X = +R to X = -R.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "sl_angle.h"
#include "sl_matrix.h"
#include "toolsolids/sectioned/tool_vertex_array.h"

namespace {

// Cuts the tool for a whole list of planes and for one chosen plane. BuildSectionComponent picks
// the planes with x >= 0, cuts each from components[0], makes the sections convex and mirrors them
// to negative x, leaving sectioncomponents in falling order of x. UpdateSpecSection cuts at
// sectionx alone and keeps both the raw and the convex outline. SetPrevSectionX and
// SetNextSectionX step sectionx through the list and depend on its order. components[0] and
// profilebox must be current before a cut.
constexpr double kTol = 1e-10;

// Compares with the last kept value only, so the input has to be sorted, in either direction.
void MakeUnique(std::vector<double>& v)
{
    std::vector<double> kept;
    for (double x : v)
        if (kept.empty() || std::fabs(x - kept.back()) >= kTol)
            kept.push_back(x);
    v.swap(kept);
}

// One pass of the convex conversion; true when it dropped a vertex.
bool ConvexPass(std::vector<ToolVertex>& section)
{
    const size_t n = section.size();
    if (n < 3)
        return false;
    auto edge = [&](size_t i) {
        const txpos& a = section[i].pos;
        const txpos& b = section[(i + 1) % n].pos;
        return txpos{b.x - a.x, b.y - a.y, b.z - a.z};
    };
    std::vector<ToolVertex> kept;
    kept.reserve(n);
    txpos prev = edge(n - 1);
    for (size_t i = 0; i < n; ++i) {
        const txpos e = edge(i);
        // With y to the right and z up, a negative cross product is a clockwise turn: prev (0, 1)
        // followed by e (1, 0) gives -1 and drops the vertex. prev stays the edge of the last kept
        // vertex, not the new edge across the gap, so one pass may not be enough. Straight runs
        // and repeated points give 0 and stay.
        if (prev.y * e.z - prev.z * e.y < 0)
            continue;
        kept.push_back(section[i]);
        prev = e;
    }
    if (kept.size() == n)
        return false;
    section.swap(kept);
    return true;
}

} // namespace

txpos CTxlToolShapeEx::GetSectionX(const txpos& a, const txpos& b, double x)
{
    const double t = std::fabs(b.x - a.x) > 0 ? (x - a.x) / (b.x - a.x) : 0.0;
    const double y = std::fabs(a.y - b.y) < kTol ? b.y : a.y + t * (b.y - a.y);
    const double z = std::fabs(a.z - b.z) < kTol ? b.z : a.z + t * (b.z - a.z);
    return {x, y, z};
}

void CTxlToolShapeEx::BuildSectionArrayX(std::vector<double>& xs) const
{
    xs.clear();
    std::vector<double> radii;
    for (const ToolVertex& v : components[0])
        radii.push_back(v.pos.x);
    std::sort(radii.begin(), radii.end());
    MakeUnique(radii);
    double prev = 0;
    for (double r : radii) {
        // The 10-degree steps stop once they fall below the next smaller radius, whose own steps
        // cover the rest. With radii 2 and 10, the larger gives 10, 9.85, 9.40, 8.66, 7.66, 6.43,
        // 5.00 and 3.42; 1.74 is below 2 and ends the loop.
        for (int d = 0; d <= 9; ++d) {
            const double v = r * std::cos(d * kPi / 18);
            if (v < prev)
                break;
            xs.push_back(v);
        }
        prev = r;
    }
    std::sort(xs.begin(), xs.end(), std::greater<>());
    MakeUnique(xs);
}

void CTxlToolShapeEx::BuildSectionYZ(double x, std::vector<ToolVertex>& out) const
{
    out.clear();
    const std::vector<ToolVertex>& line = components[0];
    if (line.size() < 2 || x > profilebox.maxx)
        return;
    size_t lowest = 0;
    double lowy = DBL_MAX, lowz = DBL_MAX;
    // Remembers the vertex with the smallest y, and the smallest z among equals, as the later
    // start of the outline. The non-strict form asks for a gain of at least 1e-10, so rounding
    // does not move the start.
    auto track = [&](bool strict) {
        const txpos& p = out.back().pos;
        const bool lower = strict ? (p.y < lowy || (std::fabs(p.y - lowy) < kTol && p.z < lowz))
                                  : (p.y <= lowy - kTol || (std::fabs(p.y - lowy) < kTol && p.z <= lowz - kTol));
        if (lower) {
            lowest = out.size() - 1;
            lowy = p.y;
            lowz = p.z;
        }
    };
    auto crossing = [&](const ToolVertex& t, const ToolVertex& from, long s) {
        ToolVertex v = t;
        v.pos = GetSectionX(t.pos, from.pos, x);
        v.nrm[0] = from.nrm[0];
        v.nrm[1] = from.nrm[1];
        v.attr = t.attr | kTvSection;
        v.index[0] = from.index[0];
        v.index[1] = from.index[1];
        v.index[2] = s;
        v.radian = std::atan2(v.pos.y, v.pos.x);
        return v;
    };
    for (size_t s = 0; s + 1 < line.size(); ++s) {
        const ToolVertex& t = line[s];
        const ToolVertex& p = line[s + 1];
        double d = t.pos.x - x;
        if (std::fabs(d) < kTol) {
            // From here on x is the vertex's own value, so the root below gives exactly y = 0 for
            // it.
            x = t.pos.x;
            d = 0;
        }
        // This vertex's circle does not reach the plane, so a point is added only where the edge
        // to the next vertex climbs past x.
        if (d < 0) {
            if (p.pos.x > x) {
                ToolVertex v = crossing(t, t, static_cast<long>(s));
                v.pos = GetSectionX(t.pos, p.pos, x);
                out.push_back(v);
                track(true);
            }
            continue;
        }
        // The vertex's circle meets the plane at angle phi: radius 5 and x = 3 give y = 4 and phi
        // of about 53 degrees. On the axis the quotient would divide by zero, so 90 degrees is
        // used; the clamp keeps acos within its domain.
        const double phi = std::fabs(t.pos.x) <= kTol ? kPi / 2 : std::acos(std::clamp(x / t.pos.x, -1.0, 1.0));
        tagSLm4x4s rot;
        slM4x4pRotZ(&rot, -phi);
        ToolVertex v = t;
        v.pos = {x, std::sqrt(std::fabs(t.pos.x * t.pos.x - x * x)), t.pos.z};
        const auto n = RotateVertexNormals(t.nrm, &rot);
        v.nrm[0] = n[0];
        v.nrm[1] = n[1];
        v.index[2] = static_cast<long>(s);
        v.radian = std::atan2(v.pos.y, v.pos.x);
        if (d <= kTol) {
            v.attr = (v.attr | kTvSection) & ~kTvSmooth;
            out.push_back(v);
            track(false);
        } else {
            out.push_back(v);
            track(false);
            // The next vertex lies inside the plane's x, so the outline also gets the point where
            // the edge crosses.
            if (x - p.pos.x > kTol) {
                ToolVertex c = crossing(t, p, static_cast<long>(s + 1));
                c.pos = GetSectionX(t.pos, p.pos, x);
                out.push_back(c);
                track(true);
            }
        }
    }
    if (out.size() > 2) {
        ToolVertex close = out.front();
        close.index[0] = out.back().index[0] + 1;
        close.index[1] = close.index[2] = -1;
        out.push_back(close);
    }
    // The outline is turned to start at the tracked vertex. The vertices moved behind the old end
    // all share index h, as does the closing copy of the new first vertex.
    if (lowest != 0 && lowest < out.size()) {
        const long h = out.back().index[0] + 1;
        std::vector<ToolVertex> turned(out.begin() + static_cast<long>(lowest), out.end());
        for (size_t i = 0; i < lowest; ++i) {
            turned.push_back(out[i]);
            turned.back().index[0] = h;
        }
        ToolVertex first = turned.front();
        first.index[0] = h;
        turned.push_back(first);
        out.swap(turned);
    }
}

void CTxlToolShapeEx::ConvertConvexSectionYZ(std::vector<ToolVertex>& section)
{
    // Each pass that changes anything drops a vertex, so the loop ends.
    while (ConvexPass(section)) {
    }
}

void CTxlToolShapeEx::ConvertConvexSectionComponent()
{
    for (auto& section : sectioncomponents)
        if (ConvexPass(section))
            ConvertConvexSectionYZ(section);
}

void CTxlToolShapeEx::BuildSectionComponent()
{
    std::vector<double> xs;
    BuildSectionArrayX(xs);
    sectioncomponents.clear();
    for (double x : xs) {
        sectioncomponents.emplace_back();
        BuildSectionYZ(x, sectioncomponents.back());
    }
    ConvertConvexSectionComponent();
    if (sectioncomponents.empty())
        return;
    // The last section is the plane at x = 0 and is left out so that it does not appear twice:
    // planes 5, 3, 0 become 5, 3, 0, -3, -5. The empty check above matters because end() - 1 is
    // invalid on an empty list.
    std::vector<std::vector<ToolVertex>> mirror(sectioncomponents.begin(), sectioncomponents.end() - 1);
    std::reverse(mirror.begin(), mirror.end());
    for (auto& section : mirror)
        for (ToolVertex& v : section) {
            // y and z are untouched, so the mirrored sections need no convex pass of their own.
            v.pos.x = -v.pos.x;
            v.nrm[0].x = -v.nrm[0].x;
            v.nrm[1].x = -v.nrm[1].x;
            v.radian = std::atan2(v.pos.y, v.pos.x);
        }
    sectioncomponents.insert(sectioncomponents.end(), mirror.begin(), mirror.end());
}

void CTxlToolShapeEx::UpdateSpecSection()
{
    BuildSectionYZ(sectionx, specsection);
    specconvexsection = specsection;
    ConvertConvexSectionYZ(specconvexsection);
}

void CTxlToolShapeEx::SetSectionX(double x)
{
    sectionx = x;
    UpdateSpecSection();
}

// The list falls in x, so the first section below x is the nearest: with 5, 3, 0, -3, -5 a call
// with 3 goes to 0. With none below, sectionx stays as it was.
double CTxlToolShapeEx::SetPrevSectionX(double x)
{
    for (const auto& section : sectioncomponents)
        if (!section.empty() && x - section.front().pos.x > kTol) {
            SetSectionX(section.front().pos.x);
            break;
        }
    return sectionx;
}

// Steps towards larger x by stopping at the first section at or below x and taking the one before
// it: with 5, 3, 0 both 3 and 4 give 5. The top section has none before it, so 5 or 7 gives 5 as
// well.
double CTxlToolShapeEx::SetNextSectionX(double x)
{
    double before = sectionx;
    bool first = true;
    for (const auto& section : sectioncomponents) {
        if (section.empty())
            continue;
        const double sx = section.front().pos.x;
        if (x - sx > kTol || std::fabs(x - sx) <= kTol) {
            SetSectionX(first ? sx : before);
            break;
        }
        before = sx;
        first = false;
    }
    return sectionx;
}
