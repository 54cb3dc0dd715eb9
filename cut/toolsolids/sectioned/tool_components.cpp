// Components of a section-based tool: the profile's vertex array turned to 36 positions
// about the axis, the faces between them with their normals and visibility for a move,
// the tool's own mesh, and the closed surfaces the move volumes are swept from.
#include <cmath>

#include "sl_aabb.h"
#include "sl_angle.h"
#include "sl_facets.h"
#include "sl_vec.h"
#include "toolsolids/sectioned/closed_surface.h"
#include "toolsolids/sectioned/tool_vertex_array.h"

namespace {

// BuildComponent drives the work here: it turns the sorted profile into a vertex line and a convex
// counterpart, spins both into 36 columns, then derives face normals, closed surfaces and plane
// sections from them, in that order. BuildFacet turns the tool's closed surface into the mesh, so
// it needs BuildComponent to have run. JudgeVisibleComponent marks faces and vertices against
// diffmove and relies on the normals SetVisibleStatus left in componentfaces.
constexpr double kTol = 1e-10;
// Profiles beyond this size (or not finite) are not built: they come from broken input.
constexpr double kProfileLimit = 1e7;

// NaN compares false with the limit, so the isfinite tests are what reject it. The radius limit
// counts for arcs only: radius 2e7 fails on an arc point but passes on a straight one.
bool UsableProfile(const std::vector<udefparam>& p)
{
    for (const udefparam& q : p)
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.radius) || std::fabs(q.x) > kProfileLimit ||
            std::fabs(q.y) > kProfileLimit || (q.arc && std::fabs(q.radius) > kProfileLimit))
            return false;
    return true;
}

// A zero vector comes back as it is, which avoids a division by zero; JudgeVisibleComponent then
// gets a dot product of 0 and leaves that face not visible.
txpos Unit(const txpos& n)
{
    const double sq = slvec::Dot(n, n);
    if (std::fabs(sq - 1) <= kTol || sq == 0)
        return n;
    const double len = std::sqrt(sq);
    return {n.x / len, n.y / len, n.z / len};
}

} // namespace

void CTxlToolShapeEx::ClearComponent()
{
    for (unsigned long k = 0; k < CIRCLEDIVIDE; ++k) {
        components[k].clear();
        convexcomponents[k].clear();
        componentfaces[k].clear();
    }
}

// Column k is the line turned by k times 10 degrees. Only x, as the radius, and z are read, so the
// line has to lie in the plane y = 0: a vertex at x = 5 lands on (0, 5, z) up to rounding for k =
// 9.
void CTxlToolShapeEx::SetComponent(Components& array, const std::vector<ToolVertex>& line)
{
    for (auto& c : array)
        c.clear();
    array[0] = line;
    for (unsigned long k = 1; k < CIRCLEDIVIDE; ++k) {
        const double c = std::cos(static_cast<double>(k) * kPi / 18), s = std::sin(static_cast<double>(k) * kPi / 18);
        array[k].reserve(line.size());
        for (const ToolVertex& v : line) {
            ToolVertex t = v;
            t.pos = {v.pos.x * c, v.pos.x * s, v.pos.z};
            for (txpos& n : t.nrm)
                n = {n.x * c, n.x * s, n.z};
            t.index[2] = -1;
            t.radian = std::atan2(t.pos.y, t.pos.x);
            array[k].push_back(t);
        }
    }
}

void CTxlToolShapeEx::BuildComponent()
{
    if (sortedprofile.empty())
        return;
    if (!UsableProfile(sortedprofile)) {
        // Nothing of a broken profile is built: the solid has no mesh and sweeps no volume,
        // rather than keeping the shape of an earlier profile.
        ClearComponent();
        toolsurface = frontsurface = convexsurface = {};
        sectioncomponents.clear();
        specsection.clear();
        specconvexsection.clear();
        return;
    }
    BuildToolVertexArray builder(static_cast<BuildToolVertexArray::ARCSPLIT>(arcsplit), fixsplitcount);
    std::vector<ToolVertex> line, convex;
    builder.Build(sortedprofile, line);
    // The box is stored before the sections are built, since BuildSectionYZ compares its x with
    // profilebox.maxx.
    profilebox = builder.minmax;
    convexlength = 2 * builder.maxradius;
    BuildConvexToolVertexArray(convex, line, profilebox.minz, profilebox.maxz);
    ClearComponent();
    SetComponent(components, line);
    SetComponent(convexcomponents, convex);
    SetVisibleStatus();
    BuildSurfaces();
    UpdateSpecSection();
    BuildSectionComponent();
}

// Computes only the normals; JudgeVisibleComponent sets the visible flags. For q = (5, 0, 0), s =
// (5, 0, 10) and p = (4.92, 0.87, 0) the cross product is about (8.7, 0.8, 0), pointing away from
// the axis.
void CTxlToolShapeEx::SetVisibleStatus()
{
    for (unsigned long k = 0; k < CIRCLEDIVIDE; ++k) {
        const auto& c = components[k];
        const auto& next = components[(k + 1) % CIRCLEDIVIDE];
        componentfaces[k].assign(c.size(), ComponentFace{});
        for (size_t i = 0; i < c.size() && i < next.size(); ++i) {
            const size_t i1 = (i + 1) % c.size();
            const ToolVertex &q = c[i], &p = next[i], &s = c[i1], &t = next[i1];
            // A vertex on the axis coincides with its turned copy, so p - q would be zero and t
            // replaces p. With both ends on the axis the face has no area, and the summed vertex
            // normals stand in.
            txpos n;
            if (!(q.attr & kTvOnAxis))
                n = slvec::Cross(slvec::Sub(p.pos, q.pos), slvec::Sub(s.pos, q.pos));
            else if (s.attr & kTvOnAxis)
                n = slvec::Add(q.nrm[1], p.nrm[1]);
            else
                n = slvec::Cross(slvec::Sub(t.pos, q.pos), slvec::Sub(s.pos, q.pos));
            componentfaces[k][i].normal = Unit(n);
        }
    }
}

void CTxlToolShapeEx::JudgeVisibleComponent()
{
    // Marks are cleared in a loop of their own because a visible face also marks vertices of the
    // next column; clearing inside the second loop would wipe marks just set.
    for (unsigned long k = 0; k < CIRCLEDIVIDE; ++k) {
        for (ToolVertex& v : components[k])
            v.attr &= ~kTvFront;
        for (ComponentFace& f : componentfaces[k])
            f.visible = false;
    }
    for (unsigned long k = 0; k < CIRCLEDIVIDE; ++k) {
        auto& c = components[k];
        auto& next = components[(k + 1) % CIRCLEDIVIDE];
        for (size_t i = 0; c.size() >= 2 && i + 2 <= c.size() && i + 1 < next.size(); ++i) {
            // A face parallel to the move counts as not visible, and with a zero diffmove no face
            // is visible.
            if (slvec::Dot(componentfaces[k][i].normal, diffmove) <= kTol)
                continue;
            componentfaces[k][i].visible = true;
            c[i].attr |= kTvFront;
            c[i + 1].attr |= kTvFront;
            next[i].attr |= kTvFront;
            next[i + 1].attr |= kTvFront;
        }
    }
}

void CTxlToolShapeEx::BuildFacet()
{
    facet = slDestroyFacets(facet);
    const ClosedSurface& s = toolsurface;
    if (s.triangles.empty())
        return;
    facet = slCreateFacets(static_cast<long>(s.triangles.size()));
    if (!facet)
        return;
    for (size_t t = 0; t < s.triangles.size(); ++t)
        slInputFposAryFacets(facet, static_cast<long>(t), s.triangles[t].p, s.triangles[t].n, 0, 1);
    slGetMinMaxFacets(&minpos, &maxpos, facet);
    slBuildAABBTreeModelFacets(facet);
    slSetMinMaxFacets(facet);
    slMakeSphere4Facets(facet);
}

void CTxlToolShapeEx::BuildSurfaces()
{
    using namespace txl::sectioned;
    toolsurface = {};
    frontsurface = {};
    convexsurface = {};
    AddComponentStrips(toolsurface, components, 0, CIRCLEDIVIDE - 1);
    // These strips join column 0 to column 18, both in the plane y = 0, and so cover the side y >=
    // 0; the two cut faces close it.
    AddComponentStrips(frontsurface, components, 0, CIRCLEDIVIDEHALF - 1);
    AddCutFace(frontsurface, components[0]);
    AddCutFace(frontsurface, components[CIRCLEDIVIDEHALF]);
    AddComponentStrips(convexsurface, convexcomponents, 0, CIRCLEDIVIDE - 1);
    // Linking comes last because a neighbour is found through its reversed edge, which may belong
    // to a triangle added later.
    LinkNeighbours(toolsurface);
    LinkNeighbours(frontsurface);
    LinkNeighbours(convexsurface);
}
