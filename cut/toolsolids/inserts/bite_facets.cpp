// The facet solids of a placed insert tool: flat tools as slabs of their placed polylines
// (insert on top, holder below), drills as solids of revolution of 72 segments.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "sl_facets.h"
#include "sl_vec.h"
#include "toolsolids/inserts/bite_build.h"
#include "tx_math.h"

namespace txl {

namespace {

constexpr int kRingSegments = 72;
constexpr double kTwoPi = 2 * kPi;

using Triangle = std::array<txpos, 3>;

struct Flat {
    double x, z;
};

// Polygon points without repeated points and without points where the outline runs on
// straight or turns straight back (a spike has no area to triangulate), counter-clockwise
// in (z, x).
std::vector<Flat> Polygon(const std::vector<Flat>& points)
{
    std::vector<Flat> p;
    for (const Flat& f : points)
        if (p.empty() || std::hypot(f.x - p.back().x, f.z - p.back().z) > 1e-9)
            p.push_back(f);
    while (p.size() > 1 && std::hypot(p.front().x - p.back().x, p.front().z - p.back().z) <= 1e-9)
        p.pop_back();
    for (bool removed = true; removed && p.size() >= 3;) {
        removed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            const Flat &a = p[(i + p.size() - 1) % p.size()], &b = p[i], &c = p[(i + 1) % p.size()];
            const double ab = std::hypot(b.x - a.x, b.z - a.z), bc = std::hypot(c.x - b.x, c.z - b.z);
            const double turn = (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
            if (std::fabs(turn) <= 1e-12 * ab * bc || ab <= 1e-9 || bc <= 1e-9) {
                p.erase(p.begin() + static_cast<long>(i));
                removed = true;
            }
        }
    }
    double area = 0;
    for (size_t i = 0; i < p.size(); ++i)
        area += p[i].z * p[(i + 1) % p.size()].x - p[(i + 1) % p.size()].z * p[i].x;
    if (area < 0)
        std::reverse(p.begin(), p.end());
    return p;
}

std::vector<Flat> Polygon(const tagBiteViews* view)
{
    std::vector<Flat> points;
    for (; view; view = view->next)
        points.push_back({view->point.x, view->point.z});
    return Polygon(points);
}

double Turn(const Flat& a, const Flat& b, const Flat& c)
{
    return (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
}

bool Inside(const Flat& p, const Flat& a, const Flat& b, const Flat& c)
{
    return Turn(a, b, p) > 0 && Turn(b, c, p) > 0 && Turn(c, a, p) > 0;
}

// Ear clipping of a counter-clockwise polygon; a polygon that leaves no ear ends the walk.
std::vector<std::array<Flat, 3>> Triangulate(std::vector<Flat> p)
{
    std::vector<std::array<Flat, 3>> out;
    size_t guard = p.size() * p.size() + 8;
    while (p.size() >= 3 && guard-- > 0) {
        const size_t n = p.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            const Flat &a = p[(i + n - 1) % n], &b = p[i], &c = p[(i + 1) % n];
            const double turn = Turn(a, b, c);
            if (turn < 0)
                continue;
            bool ear = true;
            for (size_t j = 0; j < n && ear; ++j)
                if (j != i && j != (i + 1) % n && j != (i + n - 1) % n && Inside(p[j], a, b, c))
                    ear = false;
            if (!ear)
                continue;
            if (turn > 0)
                out.push_back({a, b, c});
            p.erase(p.begin() + static_cast<long>(i));
            clipped = true;
        }
        if (!clipped)
            break;
    }
    return out;
}

// A closed slab between y = top and y = bottom over the polygon.
void Slab(std::vector<Triangle>& mesh, const tagBiteViews* view, double top, double bottom)
{
    const std::vector<Flat> p = Polygon(view);
    if (p.size() < 3)
        return;
    for (const auto& t : Triangulate(p)) {
        mesh.push_back({txpos{t[0].x, top, t[0].z}, {t[1].x, top, t[1].z}, {t[2].x, top, t[2].z}});
        mesh.push_back({txpos{t[0].x, bottom, t[0].z}, {t[2].x, bottom, t[2].z}, {t[1].x, bottom, t[1].z}});
    }
    for (size_t i = 0; i < p.size(); ++i) {
        const Flat &a = p[i], &b = p[(i + 1) % p.size()];
        const txpos at{a.x, top, a.z}, ab{a.x, bottom, a.z}, bt{b.x, top, b.z}, bb{b.x, bottom, b.z};
        mesh.push_back({at, ab, bb});
        mesh.push_back({at, bb, bt});
    }
}

// A pyramid over the polygon: the polygon as a face at y = 0, closed by one triangle from
// each of its edges to the apex.
void Pyramid(std::vector<Triangle>& mesh, const std::vector<Flat>& points, const txpos& apex)
{
    const std::vector<Flat> p = Polygon(points);
    if (p.size() < 3)
        return;
    for (const auto& t : Triangulate(p))
        mesh.push_back({txpos{t[0].x, 0, t[0].z}, {t[1].x, 0, t[1].z}, {t[2].x, 0, t[2].z}});
    for (size_t i = 0; i < p.size(); ++i) {
        const Flat &a = p[i], &b = p[(i + 1) % p.size()];
        mesh.push_back({txpos{a.x, 0, a.z}, apex, txpos{b.x, 0, b.z}});
    }
}

// The holder slab with its underside bevelled towards the front: at full depth behind
// x1 = xmax - tan(angle) height (x of the unplaced frame), rising linearly to `height` less
// at the front x = xmax. The outline is split where it crosses x = x1 and both pieces get
// faces of their own; an outline that crosses that line more than twice keeps a flat
// underside. False when the slab was not built.
bool BevelledSlab(std::vector<Triangle>& mesh, const tagBiteShape& s, const tagBiteViews* view, double top,
                  double bottom, double angle, double height, double sign)
{
    const std::vector<Flat> p = Polygon(view);
    if (p.size() < 3)
        return false;
    auto along = [&](const Flat& f) { return BiteUnplacePoint(s, {f.x, 0, f.z}).x; };
    double xmax = -HUGE_VAL;
    for (const Flat& f : p)
        xmax = std::max(xmax, along(f));
    const double x1 = xmax - std::tan(angle * kTwoPi / 360) * height;
    auto depth = [&](const Flat& f) {
        const double u = along(f);
        return u > x1 && xmax > x1 ? bottom + sign * height * std::min((u - x1) / (xmax - x1), 1.0) : bottom;
    };
    std::vector<Flat> ring;
    std::vector<size_t> cuts;
    for (size_t i = 0; i < p.size(); ++i) {
        const Flat &a = p[i], &b = p[(i + 1) % p.size()];
        ring.push_back(a);
        const double ua = along(a) - x1, ub = along(b) - x1;
        if ((ua < 0 && ub > 0) || (ua > 0 && ub < 0)) {
            const double t = ua / (ua - ub);
            cuts.push_back(ring.size());
            ring.push_back({a.x + t * (b.x - a.x), a.z + t * (b.z - a.z)});
        }
    }
    if (cuts.size() != 0 && cuts.size() != 2)
        return false;
    std::vector<std::vector<Flat>> pieces;
    if (cuts.empty()) {
        pieces.push_back(ring);
    } else {
        for (int k = 0; k < 2; ++k) {
            std::vector<Flat> piece;
            for (size_t i = cuts[k];; i = (i + 1) % ring.size()) {
                piece.push_back(ring[i]);
                if (i == cuts[1 - k])
                    break;
            }
            pieces.push_back(piece);
        }
    }
    for (const std::vector<Flat>& piece : pieces)
        for (const auto& t : Triangulate(Polygon(piece))) {
            mesh.push_back({txpos{t[0].x, top, t[0].z}, {t[1].x, top, t[1].z}, {t[2].x, top, t[2].z}});
            mesh.push_back({txpos{t[0].x, depth(t[0]), t[0].z}, {t[2].x, depth(t[2]), t[2].z},
                            {t[1].x, depth(t[1]), t[1].z}});
        }
    for (size_t i = 0; i < ring.size(); ++i) {
        const Flat &a = ring[i], &b = ring[(i + 1) % ring.size()];
        const txpos at{a.x, top, a.z}, ab{a.x, depth(a), a.z}, bt{b.x, top, b.z}, bb{b.x, depth(b), b.z};
        mesh.push_back({at, ab, bb});
        mesh.push_back({at, bb, bt});
    }
    return true;
}

struct Section {
    double x, r;
};

// A solid of revolution about the tool axis (towards -x before placement), the axis lying
// at height axisZ of the unplaced frame.
void Revolve(std::vector<Triangle>& mesh, const std::vector<Section>& profile, const tagBiteShape& s,
             double axisZ = 0.0)
{
    auto point = [&](const Section& p, int k) {
        const double phi = kTwoPi * k / kRingSegments;
        // a point on the axis is one point whatever the angle (no zero of either sign)
        const double y = p.r > 0 ? p.r * std::sin(phi) : 0.0, z = axisZ + (p.r > 0 ? p.r * std::cos(phi) : 0.0);
        const double x = p.x;
        return txpos{x * s.placeCos + z * s.placeSin + s.tipOffset.x, y, z * s.placeCos - x * s.placeSin + s.tipOffset.z};
    };
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (int k = 0; k < kRingSegments; ++k) {
            const txpos a = point(profile[i], k), b = point(profile[i + 1], k);
            const int next = (k + 1) % kRingSegments; // the seam reuses the first ring points exactly
            const txpos c = point(profile[i + 1], next), d = point(profile[i], next);
            if (profile[i].r > 0)
                mesh.push_back({a, d, c});
            if (profile[i + 1].r > 0)
                mesh.push_back({a, c, b});
        }
}

tagfacets* Facets(const std::vector<Triangle>& mesh)
{
    tagfacets* set = slCreateFacets(static_cast<long>(mesh.size()));
    if (!set)
        return nullptr;
    for (size_t t = 0; t < mesh.size(); ++t) {
        const Triangle& v = mesh[t];
        txpos n = slvec::Cross(slvec::Sub(v[1], v[0]), slvec::Sub(v[2], v[0]));
        const double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (l > 0)
            n = {n.x / l, n.y / l, n.z / l};
        slInputFposFacets(set, static_cast<long>(t), v[0], v[1], v[2], n, n, n, 0, 0);
    }
    return set;
}

void DrillBodies(const tagBiteShape& s, std::vector<Triangle>& insert, std::vector<Triangle>& holder)
{
    const double* d = s.dims;
    const double R = d[11] / 2, c = s.pointLength;
    double back = -d[12], radius = R;
    if (s.kindCode == kBiteInnerDrill) {
        Revolve(insert, {{0, 0}, {0, R}, {-c, R}, {-d[12], R}, {-d[12], 0}}, s);
    } else if (s.kindCode == kBiteLCDrill) {
        const double body = d[14] / 2;
        const double c2 = body - R > 0 && d[15] >= 0 && d[15] <= 180 ? (body - R) / std::tan(d[15] / 360 * kTwoPi / 2) : 0;
        back = -d[12] - c2;
        radius = body;
        Revolve(insert, {{0, 0}, {-c, R}, {-d[12], R}, {back, body}, {back, 0}}, s);
    } else {
        Revolve(insert, {{0, 0}, {-c, R}, {-d[12], R}, {-d[12], 0}}, s);
    }
    // The shank ends where the outline ends.
    Revolve(holder, {{back, 0}, {back, radius - 0.05}, {-d[10], radius - 0.05}, {-d[10], 0}}, s);
}

// The head of a boring bar: the outline from the insert's upper mark round the bar's near
// end to its lower mark (the bar's far end left out), a pyramid towards the bar's middle
// under the outline plane.
void BarHead(const BiteBuild& b, std::vector<Triangle>& mesh, double side)
{
    const tagBiteShape& s = *b.shape;
    if (!s.biteStart || !s.biteEnd || !s.barMarkTop || !s.barMarkBottom)
        return;
    std::vector<Flat> points;
    bool inBar = false, ended = false;
    for (const tagBiteForms* n = s.biteStart; n && !ended; n = n->next) {
        const bool mark = n == s.barMarkTop || n == s.barMarkBottom;
        if (!inBar || mark)
            points.push_back({n->point.x, n->point.z});
        if (mark)
            inBar = !inBar;
        ended = n == s.biteEnd;
    }
    if (!ended)
        return;
    const double axisZ = BiteMirrors(b) ? -s.dims[3] : s.dims[3];
    const txpos top = BitePlacePoint(s, BiteUnplacePoint(s, s.barMarkTop->point).x, axisZ);
    Pyramid(mesh, points, {top.x, -side * s.dims[9] / 2, top.z});
}

// The bar of an inner kind: a cylinder of the bar's height along -x from the bar offset.
void BarBody(const BiteBuild& b, std::vector<Triangle>& mesh)
{
    const tagBiteShape& s = *b.shape;
    const double r = s.dims[8] / 2, x0 = -s.barOffset, x1 = -s.barOffset - s.barLength;
    if (!(r > 0) || !(s.barLength > 0))
        return;
    Revolve(mesh, {{x0, 0}, {x0, r}, {x1, r}, {x1, 0}}, s, BiteMirrors(b) ? -s.dims[3] : s.dims[3]);
}

// A revolved user tool: its half profile (radius = |z|) turned about the axis; the part
// within the point length of the tip is the insert, the rest of the profile and the shank
// of the 'L' length behind it the holder. Each body is closed by discs on the axis.
void UserBodies(const tagBiteShape& s, std::vector<Triangle>& insert, std::vector<Triangle>& holder)
{
    std::vector<Section> profile;
    for (const tagBiteForms* n = s.insertOutline; n; n = n->next) {
        const txpos p = BiteUnplacePoint(s, n->point);
        profile.push_back({p.x, std::fabs(p.z)});
    }
    if (profile.size() < 2)
        return;
    const double tip = profile.front().x;
    size_t split = 0;
    while (split + 1 < profile.size() && tip - profile[split + 1].x <= s.pointLength + 1e-10)
        ++split;
    auto body = [&](size_t from, size_t to, std::vector<Triangle>& mesh) {
        if (to <= from)
            return;
        std::vector<Section> part{{profile[from].x, 0}};
        part.insert(part.end(), profile.begin() + static_cast<long>(from), profile.begin() + static_cast<long>(to) + 1);
        part.push_back({profile[to].x, 0});
        Revolve(mesh, part, s);
    };
    body(0, split, insert);
    body(split, profile.size() - 1, holder);
    const double back = profile.back().x, shank = s.dims[11] / 2 - 0.05, length = s.dims[10] - s.dims[12];
    if (shank > 0 && length > 0)
        Revolve(holder, {{back, 0}, {back, shank}, {back - length, shank}, {back - length, 0}}, s);
}

} // namespace

long BiteBuildFacets(BiteBuild& b)
{
    tagBiteShape& s = *b.shape;
    std::vector<Triangle> insert, holder;
    if (s.kindFamily == 2 && s.kindCode != kBiteUserDef) {
        DrillBodies(s, insert, holder);
    } else if (s.kindFamily == 2) {
        UserBodies(s, insert, holder);
    } else {
        const double H = s.holderThickness > 0 ? s.holderThickness : 0;
        const double t = s.kindFamily == 1 ? 0.1 * H : (H > 0 ? 0.2 * H : 0.2);
        const double sign = b.mirrored ? -1.0 : 1.0;
        Slab(insert, s.viewInsertPlaced, 0.0, -sign * t);
        if (s.kindFamily == 0 && H > 0) {
            const double top = std::min(t, 0.2), bottom = -sign * (top + H + 0.0006);
            const double angle = s.dims[6], height = s.dims[2];
            const bool bevel = angle > 0 && height > 0 && height <= H;
            if (!bevel || !BevelledSlab(holder, s, s.viewOffsetPlaced, -sign * top, bottom, angle, height, sign))
                Slab(holder, s.viewOffsetPlaced, -sign * top, bottom);
        }
        if (s.kindFamily == 1)
            BarHead(b, holder, sign);
        if (b.mirrored) {
            for (auto* mesh : {&insert, &holder})
                for (Triangle& tr : *mesh)
                    std::swap(tr[1], tr[2]);
        }
        if (s.kindFamily == 1)
            BarBody(b, holder);
    }
    s.insertFacets = Facets(insert);
    s.holderFacets = Facets(holder);
    if (!s.insertFacets || !s.holderFacets) {
        s.insertFacets = slDestroyFacets(s.insertFacets);
        s.holderFacets = slDestroyFacets(s.holderFacets);
        return kTxlErrArgument;
    }
    std::vector<Triangle> all = insert;
    all.insert(all.end(), holder.begin(), holder.end());
    s.toolFacets = Facets(all);
    if (!s.toolFacets)
        return kTxlErrSolidNoMemory;
    slSetMinMaxFacets(s.insertFacets);
    slSetMinMaxFacets(s.holderFacets);
    if (slSetMinMaxFacets(s.toolFacets) < 0)
        return kTxlErrArgument;
    if (!all.empty()) {
        txpos low{}, high{};
        slGetMinMaxFacets(&low, &high, s.toolFacets);
        const double box[6] = {low.x, low.y, low.z, high.x, high.y, high.z};
        std::copy(box, box + 6, s.box);
    }
    return 0;
}

} // namespace txl
