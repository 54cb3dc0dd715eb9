// Turning profiles of B-reps and meshes: the shape's triangles mapped into the
// (radius, axial) half-plane as segments, whose outer loop becomes the revolved profile.
#include <cmath>
#include <algorithm>
#include <array>
#include <new>
#include <unordered_set>
#include <vector>

#include "sl_brep.h"
#include "sl_geom_status.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "sl_vec.h"

namespace {

// Gathers line segments that outline a shape turned about the Z axis and lets slGetOuterLoop join
// the outermost of them into a profile. Both routes end in InstallOuterLoop with a tagProfileSegs
// list. The B-rep route cuts each facet with MeridianSection and marks finished edges by wel
// number. The mesh route has no such numbers, so it sends edges, nearest points and axis piercings
// through AddOnce, which filters repeats by position. The old profile is replaced only once a new
// loop exists.
constexpr double kJoinTolerance = 0.0001;
constexpr double kSamePoint = 1e-10;
// Serves both as the shortest segment AddOnce keeps and as the grid step by which it recognises
// repeats.
constexpr double kMinSegment = 0.001;

txpos ToHalfPlane(txpos p)
{
    // The angle around the axis is dropped and the distance from it becomes x: (3, 4, 7) maps to
    // (5, 0, 7).
    return {std::hypot(p.x, p.y), 0, p.z};
}

class tagProfileSegs {
public:
    void Add(txpos a, txpos b, int colour)
    {
        tagRvlForms e{};
        e.kind = kRvlLine;
        // Only the end points are mapped and then joined by a straight line. Points in between
        // that lie nearer the axis are lost unless the caller splits the segment there.
        e.start = ToHalfPlane(a);
        e.end = ToHalfPlane(b);
        e.color = static_cast<int16_t>(colour);
        list.push_back(e);
    }
    // Adds the segment unless it is at least kMinSegment long and already listed (either way).
    void AddOnce(txpos a, txpos b, int colour)
    {
        const txpos s = ToHalfPlane(a), e = ToHalfPlane(b);
        // Length is measured after mapping, so an edge between two points of equal radius and
        // height vanishes here, however long it is in space.
        if (slvec::Distance(s, e) < kMinSegment)
            return;
        // Storing the key in both directions lets a neighbouring triangle, which runs along the
        // shared edge the other way, be recognised as a repeat.
        if (!seen_.insert(Key(s, e)).second || !seen_.insert(Key(e, s)).second)
            return;
        Add(a, b, colour);
    }
    std::vector<tagRvlForms> list;

private:
    static std::pair<long long, long long> Cell(txpos p)
    {
        // Rounding to the nearest step makes close points equal only within one cell: radii 0.0121
        // and 0.0124 both give 12, while 0.0126 gives 13.
        return {std::llround(p.x / kMinSegment), std::llround(p.z / kMinSegment)};
    }
    struct KeyHash {
        size_t operator()(const std::array<long long, 4>& k) const
        {
            size_t h = 0;
            for (long long v : k)
                h = h * 1000003u ^ std::hash<long long>()(v);
            return h;
        }
    };
    static std::array<long long, 4> Key(txpos s, txpos e)
    {
        auto a = Cell(s), b = Cell(e);
        return {a.first, a.second, b.first, b.second};
    }
    std::unordered_set<std::array<long long, 4>, KeyHash> seen_;
};

// Up to one point per edge where the triangle meets the plane through the Z axis that
// holds its normal; horizontal triangles are cut by y = 0 when the axis pierces them.
int MeridianSection(const txpos p[3], txpos points[3], int onEdge[3])
{
    // At each height the triangle's plane comes nearest the axis in the direction of its normal,
    // so this section holds inner radii that the corners miss. A wall at x = 2 from y = -3 to 3
    // has corner radii of about 3.61 but a section at radius 2.
    txpos n = slvec::Cross(slvec::Sub(p[1], p[0]), slvec::Sub(p[2], p[0]));
    const double length = slvec::Length(n);
    if (length == 0)
        return 0;
    n = slvec::Scale(n, 1 / length);
    if (std::fabs(n.x) < kSamePoint && std::fabs(n.y) < kSamePoint) {
        double h[3];
        for (int i = 0; i < 3; ++i) {
            const txpos a = p[i], b = p[(i + 1) % 3];
            // The sign tells on which side of the edge the axis passes. Three equal signs put it
            // strictly inside; a zero means it meets an edge line and gives no section.
            h[i] = (b.x - a.x) * (-a.y) - (b.y - a.y) * (-a.x);
        }
        if (h[0] == 0 || h[1] == 0 || h[2] == 0 || (h[0] > 0) != (h[1] > 0) || (h[1] > 0) != (h[2] > 0))
            return 0;
        n = {1, 0, 0};
    }
    // Perpendicular to both Z and n, so the plane through the origin with this normal holds the
    // axis and n. With n = (1, 0, 0) it is the plane y = 0.
    const txpos planeNormal{n.y, -n.x, 0};
    int found = 0;
    for (int k = 0; k < 3; ++k) {
        const txpos a = p[k], b = p[(k + 1) % 3];
        const double da = slvec::Dot(a, planeNormal), db = slvec::Dot(b, planeNormal);
        const bool aOn = std::fabs(da) < kSamePoint, bOn = std::fabs(db) < kSamePoint;
        // An edge counts when its ends lie on opposite sides or exactly one lies on the plane. An
        // edge lying wholly in the plane is skipped, as the other two edges supply its ends.
        if (!((da < 0 && db > 0) || (da > 0 && db < 0) || aOn != bOn))
            continue;
        // The fraction is the share of the way from a to b: distances 1 and -3 give 1 / 4.
        const txpos x = aOn ? a : bOn ? b : slvec::Add(a, slvec::Scale(slvec::Sub(b, a), da / (da - db)));
        bool repeated = false;
        // A corner on the plane is found by both edges that meet there, and is kept for the first
        // of them only.
        for (int j = 0; j < found; ++j)
            repeated = repeated || slvec::Distance(points[j], x) < kSamePoint;
        if (!repeated) {
            points[found] = x;
            onEdge[found++] = k;
        }
    }
    // A single point means the plane only touches a corner, which makes no segment.
    return found >= 2 ? found : 0;
}

// The segments of one B-rep facet: its edges (split at the section points) and its section.
void FacetSegments(const tagBreps* s, const tagBrepFacets& f, double offset, std::vector<char>& visited,
                   tagProfileSegs& out)
{
    const int colour = static_cast<uint8_t>(f.nrm[0].spare);
    txpos p[3];
    for (int k = 0; k < 3; ++k) {
        p[k] = s->vtbl[f.vid[k]].pos;
        // The shift comes before any radius is taken, so it changes the shape's distance from the
        // turning axis.
        p[k].y += offset;
    }
    txpos x[3];
    int onEdge[3] = {-1, -1, -1};
    const int found = MeridianSection(p, x, onEdge);
    bool sectionAdded = false;
    for (int k = 0; k < 3; ++k) {
        // Picks the section point lying on edge k, or -1 when the edge is not split.
        const int at = found == 0 ? -1 : onEdge[0] == k ? 0 : onEdge[1] == k ? 1 : found > 2 && onEdge[2] == k ? 2 : -1;
        if (at < 0) {
            // An unsplit edge is shared with a neighbouring facet and is added by the first one to
            // reach it. Split edges ignore the mark, because the split point depends on this
            // facet's own normal.
            if (!visited[f.wid[k]])
                out.Add(p[k], p[(k + 1) % 3], colour);
        } else {
            out.Add(p[k], x[at], colour);
            out.Add(x[at], p[(k + 1) % 3], colour);
            if (!sectionAdded) {
                sectionAdded = true;
                const txpos xk = x[at], xj = x[at == 0 ? 1 : 0];
                // Opposite signs mean the section crosses the axis, where a direct line between
                // the mapped ends would miss radius 0. It is added as two segments meeting on the
                // axis at height za: ends (3, 0, 8) and (-1, 0, 4) give dh = 4 and za = 4 + 1 * 4
                // / 4 = 5.
                if (xk.x * xj.x < 0 || xk.y * xj.y < 0) {
                    const double dh = std::hypot(xk.x - xj.x, xk.y - xj.y);
                    const double za = dh >= kSamePoint ? xj.z + std::hypot(xj.x, xj.y) * (xk.z - xj.z) / dh : xk.z;
                    out.Add(xk, {0, 0, za}, colour);
                    out.Add(xj, {0, 0, za}, colour);
                } else {
                    out.Add(xk, xj, colour);
                }
            }
        }
        visited[f.wid[k]] = 1;
    }
}

// The point of segment a-b nearest the Z axis.
txpos NearestToAxis(txpos a, txpos b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double planar = dx * dx + dy * dy;
    // Minimises the horizontal distance along the segment; from (2, -3) to (2, 3) t is 18 / 36 =
    // 0.5. A vertical segment is equally far everywhere and yields a.
    double t = planar > 0 ? -(a.x * dx + a.y * dy) / planar : 0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return slvec::Add(a, slvec::Scale(slvec::Sub(b, a), t));
}

// The segments of one mesh triangle: its edges, split where they come nearest the axis,
// and the triangle of those nearest points.
void TriangleSegments(const txpos p[3], int colour, tagProfileSegs& out)
{
    txpos c[3];
    for (int k = 0; k < 3; ++k) {
        const txpos a = p[k], b = p[(k + 1) % 3];
        c[k] = NearestToAxis(a, b);
        // When the nearest point practically coincides with an end, splitting would add nothing,
        // so the edge goes in whole. c[k] is still set for the inner triangle below.
        if (slvec::Distance(c[k], a) < kMinSegment || slvec::Distance(c[k], b) < kMinSegment) {
            out.AddOnce(a, b, colour);
            continue;
        }
        out.AddOnce(a, c[k], colour);
        out.AddOnce(c[k], b, colour);
        out.AddOnce(a, b, colour);
    }
    for (int k = 0; k < 3; ++k)
        out.AddOnce(c[k], c[(k + 1) % 3], colour);
}

// Where the Z axis pierces the triangle's interior, segments from there to each corner.
void AxisPiercing(const txpos p[3], int colour, tagProfileSegs& out)
{
    double h[3];
    for (int i = 0; i < 3; ++i) {
        const txpos a = p[i], b = p[(i + 1) % 3];
        h[i] = a.x * b.y - a.y * b.x;
    }
    // The axis must pass strictly inside; through an edge or a corner one of the products is zero
    // and nothing is added.
    if (!((h[0] > 0 && h[1] > 0 && h[2] > 0) || (h[0] < 0 && h[1] < 0 && h[2] < 0)))
        return;
    const txpos n = slvec::Cross(slvec::Sub(p[1], p[0]), slvec::Sub(p[2], p[0]));
    if (n.z == 0)
        return;
    // Solves the triangle's plane for x = y = 0. With p[0] = (2, 0, 5) and n = (1, 0, 2) the
    // height is 5 + 2 / 2 = 6.
    const double z = p[0].z + (n.x * p[0].x + n.y * p[0].y) / n.z;
    for (int i = 0; i < 3; ++i)
        out.AddOnce({0, 0, z}, p[i], colour);
}

// The outer loop of the segments becomes the profile; the old one goes back to the pool.
long InstallOuterLoop(tagRvls* rvl, const tagProfileSegs& segments)
{
    if (segments.list.empty())
        return kSlErrGeneral;
    int result = 0;
    tagRvlForms* loop = slGetOuterLoop(segments.list.data(), static_cast<int>(segments.list.size()), &result,
                                       kJoinTolerance);
    // Returning here leaves rvl->forms untouched. A negative code from the loop search is passed
    // on; otherwise the general error stands in.
    if (loop == nullptr)
        return result < 0 ? result : kSlErrGeneral;
    slFreeRvlForm(rvl->forms);
    rvl->forms = loop;
    return 0;
}

bool HasAxialExtent(const SLfacet* mesh)
{
    // Starting from opposite infinities makes a mesh without vertices come out as having no
    // extent, so it is refused like a flat one.
    double low = HUGE_VAL, high = -HUGE_VAL;
    for (const tagfacetlist* t = mesh->polygons; t != nullptr; t = t->next)
        for (uint16_t k = 0; k < t->count; ++k) {
            low = std::min(low, t->vertices[k].z);
            high = std::max(high, t->vertices[k].z);
        }
    return high - low > kMinSegment;
}

} // namespace

SL_API long slCnvBrepToRvl(tagRvls* rvl, const tagBreps* s, double offset)
{
    if (rvl == nullptr || s == nullptr)
        return kSlErrGeneral;
    try {
        tagProfileSegs segments;
        // One mark per wel, shared by all facets of this conversion.
        std::vector<char> visited(static_cast<size_t>(s->wcnt), 0);
        for (int32_t i = 0; i < s->fcnt; ++i)
            if (s->ftbl[i].life & kBrepAlive)
                FacetSegments(s, s->ftbl[i], offset, visited, segments);
        return InstallOuterLoop(rvl, segments);
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    }
}

SL_API long slCnvFacetToRvl(tagRvls* rvl, const SLfacet* mesh, double)
{
    if (rvl == nullptr || mesh == nullptr)
        return kSlErrGeneral;
    if (!HasAxialExtent(mesh))
        return kSlErrGeneral; // a flat mesh turns into no solid
    try {
        tagProfileSegs segments;
        for (const tagfacetlist* t = mesh->polygons; t != nullptr; t = t->next) {
            // A polygon with any other corner count rejects the whole mesh, before the profile has
            // been touched.
            if (t->count != 3)
                return kSlErrGeneral;
            const int colour = static_cast<uint8_t>(t->records[0].spare);
            TriangleSegments(t->vertices, colour, segments);
            AxisPiercing(t->vertices, colour, segments);
        }
        return InstallOuterLoop(rvl, segments);
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    }
}

SL_API long slCnvFacetsToRvl(tagRvls* rvl, const tagfacets* set, double unused)
{
    if (rvl == nullptr || set == nullptr)
        return kSlErrGeneral;
    SLfacet* mesh = slConvFacetsToFacet(set);
    if (mesh == nullptr)
        return kSlErrGeneral;
    long status = slCnvFacetToRvl(rvl, mesh, unused);
    // The temporary mesh is freed whether or not the conversion succeeded.
    slDestroyFacet(mesh);
    return status;
}
