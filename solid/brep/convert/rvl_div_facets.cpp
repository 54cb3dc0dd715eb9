// Revolved profiles as triangle sets: the full turn in the solid's own steps, and a turn
// from one angle to another in equal sectors, closed by the profile's area at both ends,
// optionally advancing along a helix (the closed surface the turning cuts subtract from
// their stocks). Between neighbouring turned copies each element makes one band; every
// vertex keeps the normal of its own profile point.
#include <cmath>
#include <vector>

#include "sl_angle.h"
#include "sl_brep.h"
#include "sl_facets.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "sl_tess.h"
#include "sl_vec.h"

namespace {

constexpr double kSame = 1e-10;
constexpr double kCapTolerance = 1e-7;

struct Element {
    txpos start, end, startNormal, endNormal;
    long attribute;
};

struct Triangle {
    txpos v[3], n[3];
    long attribute;
};

bool Same(const txpos& a, const txpos& b)
{
    return std::fabs(a.x - b.x) <= kSame && std::fabs(a.y - b.y) <= kSame && std::fabs(a.z - b.z) <= kSame;
}

// The profile at angle phi: displaced along the helix, then turned counter-clockwise about Z.
class Placement {
public:
    Placement(double phi, bool helix, const txpos& pitch)
        : c_(std::cos(phi * kDegree)), s_(std::sin(phi * kDegree)),
          shift_(helix ? slvec::Scale(pitch, std::fabs(phi / 360.0)) : txpos{0, 0, 0})
    {
    }
    txpos Point(const txpos& p) const { return Turn(slvec::Add(p, shift_)); }
    txpos Turn(const txpos& p) const { return {p.x * c_ - p.y * s_, p.x * s_ + p.y * c_, p.z}; }

private:
    double c_, s_;
    txpos shift_;
};

std::vector<Element> Placed(const std::vector<Element>& profile, const Placement& at)
{
    std::vector<Element> out;
    out.reserve(profile.size());
    for (const Element& e : profile)
        out.push_back({at.Point(e.start), at.Point(e.end), at.Turn(e.startNormal), at.Turn(e.endNormal), e.attribute});
    return out;
}

constexpr int kBelowAxis = -1;

// The side of the axis the profile lies on (+1, kBelowAxis), or 0 when every element is on it.
int AxisSide(const tagRvls* solid, const std::vector<Element>& elements)
{
    if (slIsRvlTorus(solid))
        return elements.front().start.x > 0 ? 1 : -1;
    for (const Element& e : elements) {
        if (e.start.x > 0 || e.end.x > 0)
            return 1;
        if (e.start.x < 0 || e.end.x < 0)
            return kBelowAxis;
    }
    return 0;
}

// Triangles of the profile's area as element numbers, counter-clockwise in (x, z).
long CapTriangles(const std::vector<Element>& elements, std::vector<SLtessTriangle>* out)
{
    SLtesssp* tess = slCreateTessSP();
    if (!tess)
        return kSlErrGeneral;
    slSetTessSPTolerance(tess, kCapTolerance);
    slSetTessSPThreshold(tess, kCapTolerance);
    long status = slTessSPBeginPolygon(tess, kSlTessCounterClockwise);
    for (const Element& e : elements)
        if (status == 0)
            status = slTessSPVertex(tess, e.start.x, e.start.z);
    if (status == 0)
        status = slTessSPEndPolygon(tess, nullptr);
    const long n = static_cast<long>(elements.size());
    for (const SLtessTriangle* t = tess->triangles; status == 0 && t; t = t->next)
        if (t->a >= 0 && t->a < n && t->b >= 0 && t->b < n && t->c >= 0 && t->c < n)
            out->push_back(*t);
    slDestroyTessSP(tess);
    return status;
}

class DivFacetBuilder {
public:
    DivFacetBuilder(double a, double b, bool outward, bool helix, const txpos& pitch, bool wound)
        : a_(a), b_(b), helix_(helix), pitch_(pitch), wound_(wound), normalSign_(outward ? 1.0 : -1.0),
          capSign_((wound ? 1.0 : -1.0) * (outward ? -1.0 : 1.0))
    {
    }

    void Caps(const std::vector<Element>& elements, const std::vector<SLtessTriangle>& caps)
    {
        const Placement start(a_, helix_, pitch_), end(b_, helix_, pitch_);
        const txpos startNormal = slvec::Scale(AngleNormal(a_), capSign_), endNormal = slvec::Scale(AngleNormal(b_), -capSign_);
        for (const SLtessTriangle& t : caps) {
            const long attribute = elements[static_cast<size_t>(t.a)].attribute;
            const txpos& p0 = elements[static_cast<size_t>(t.a)].start;
            const txpos& p1 = elements[static_cast<size_t>(t.b)].start;
            const txpos& p2 = elements[static_cast<size_t>(t.c)].start;
            const txpos s0 = start.Point(p0), s1 = start.Point(p1), s2 = start.Point(p2);
            const txpos e0 = end.Point(p0), e1 = end.Point(p1), e2 = end.Point(p2);
            if (wound_) {
                Flat(s0, s1, s2, startNormal, attribute);
                Flat(e0, e2, e1, endNormal, attribute);
            } else {
                Flat(s0, s2, s1, startNormal, attribute);
                Flat(e0, e1, e2, endNormal, attribute);
            }
        }
    }

    // The side bands between neighbouring instances. Each instance takes the whole helical
    // displacement, as the caps do, so the surface closes whatever the pitch.
    void Side(const std::vector<Element>& profile, long sectors)
    {
        const double delta = (b_ - a_) / static_cast<double>(sectors);
        std::vector<Element> before = Placed(profile, Placement(a_, helix_, pitch_));
        for (long i = 1; i <= sectors; ++i) {
            std::vector<Element> after = Placed(profile, Placement(a_ + i * delta, helix_, pitch_));
            for (size_t k = 0; k < before.size(); ++k)
                Band(before[k], after[k]);
            before.swap(after);
        }
    }

    const std::vector<Triangle>& Triangles() const { return triangles_; }

private:
    static txpos AngleNormal(double phi) { return {-std::sin(phi * kDegree), std::cos(phi * kDegree), 0}; }

    void Flat(const txpos& v0, const txpos& v1, const txpos& v2, const txpos& n, long attribute)
    {
        triangles_.push_back({{v0, v1, v2}, {n, n, n}, attribute});
    }

    // One triangle of a band; unwound sweeps swap the second and third vertex.
    void Add(const txpos& v0, const txpos& n0, const txpos& v1, const txpos& n1, const txpos& v2, const txpos& n2,
             long attribute)
    {
        const double s = normalSign_;
        if (wound_)
            triangles_.push_back({{v0, v1, v2}, {slvec::Scale(n0, s), slvec::Scale(n1, s), slvec::Scale(n2, s)}, attribute});
        else
            triangles_.push_back({{v0, v2, v1}, {slvec::Scale(n0, s), slvec::Scale(n2, s), slvec::Scale(n1, s)}, attribute});
    }

    // An element swept from one instance to the next: points on the axis stay put, so the
    // band narrows to one triangle there, or to none for an element lying on the axis.
    void Band(const Element& e0, const Element& e1)
    {
        const bool startStays = Same(e0.start, e1.start), endStays = Same(e0.end, e1.end);
        const long attribute = e0.attribute;
        if (startStays && endStays)
            return;
        if (startStays) {
            Add(e0.start, e0.startNormal, e1.end, e1.endNormal, e0.end, e0.endNormal, attribute);
        } else if (endStays) {
            Add(e0.start, e0.startNormal, e1.start, e1.startNormal, e0.end, e0.endNormal, attribute);
        } else {
            Add(e0.start, e0.startNormal, e1.start, e1.startNormal, e0.end, e0.endNormal, attribute);
            Add(e1.start, e1.startNormal, e1.end, e1.endNormal, e0.end, e0.endNormal, attribute);
        }
    }

    double a_, b_;
    bool helix_;
    txpos pitch_;
    bool wound_;
    double normalSign_, capSign_;
    std::vector<Triangle> triangles_;
};

long CopyIntoSet(tagfacets* set, const std::vector<Triangle>& triangles)
{
    if (!set)
        return kSlErrGeneral;
    slReleaseFacets(set);
    const long n = static_cast<long>(triangles.size());
    if (n > 0 && slAllocFacetsArrays(set, n) != 0) {
        slReleaseFacets(set);
        return kSlErrGeneral;
    }
    for (long t = 0; t < n; ++t) {
        const Triangle& tr = triangles[static_cast<size_t>(t)];
        slInputFposFacets(set, t, tr.v[0], tr.v[1], tr.v[2], tr.n[0], tr.n[1], tr.n[2], tr.attribute & 0xFF, 1);
    }
    return slSetMinMaxFacets(set);
}

} // namespace

SL_API long slCnvRvlToFacets(tagfacets* set, const tagRvls* solid, double zShift)
{
    if (!set || !solid || !solid->forms)
        return kSlErrGeneral;
    std::vector<Element> elements;
    for (const tagRvlForms* f = solid->forms; f; f = f->next) {
        const txpos shift{0, 0, zShift};
        elements.push_back({slvec::Add(f->start, shift), slvec::Add(f->end, shift), f->startNormal, f->endNormal, solid->color});
    }
    DivFacetBuilder builder(0, 360, true, false, {0, 0, 0}, true);
    if (solid->stepCount > 0)
        builder.Side(elements, solid->stepCount);
    if (builder.Triangles().empty()) {
        slReleaseFacets(set);
        return 0;
    }
    return CopyIntoSet(set, builder.Triangles());
}

namespace {

// The triangles of the divided revolution; 0, or the status that refuses the profile.
long DivFacetTriangles(const tagRvls* solid, double a, double b, long sectors, long outward, long helix, txpos pitch,
                       long emptyStatus, std::vector<Triangle>* out)
{
    if (!solid || !solid->forms)
        return emptyStatus;
    std::vector<Element> elements;
    for (const tagRvlForms* f = solid->forms; f; f = f->next)
        elements.push_back({f->start, f->end, f->startNormal, f->endNormal, f->color});
    if (elements.size() < 3)
        return kSlErrGeneral;
    std::vector<SLtessTriangle> caps;
    if (const long status = CapTriangles(elements, &caps); status != 0)
        return status;
    const int side = AxisSide(solid, elements);
    if (side == 0)
        return kSlErrGeneral;
    const bool wound = (b - a > 0 && side > 0) || (b - a < 0 && side < 0);
    DivFacetBuilder builder(a, b, outward != 0, helix != 0, pitch, wound);
    builder.Caps(elements, caps);
    if (sectors > 0)
        builder.Side(elements, sectors);
    *out = builder.Triangles();
    return 0;
}

} // namespace

SL_API long slCnvRvlToDivFacets(tagfacets* set, const tagRvls* solid, double a, double b, long sectors, long outward,
                                long helix, txpos pitch)
{
    std::vector<Triangle> triangles;
    if (const long status =
            DivFacetTriangles(solid, a, b, sectors, outward, helix, pitch, kSlErrNoMemory, &triangles);
        status != 0)
        return status;
    return CopyIntoSet(set, triangles);
}

SL_API long slCnvRvlToDivFacet(SLfacet* mesh, const tagRvls* solid, double a, double b, long sectors, long outward,
                               long helix, txpos pitch)
{
    std::vector<Triangle> triangles;
    if (const long status = DivFacetTriangles(solid, a, b, sectors, outward, helix, pitch, kSlErrGeneral, &triangles);
        status != 0)
        return status;
    for (const Triangle& t : triangles)
        if (const long status = slAddFacet(mesh, t.v, t.n, 3, t.attribute, 1); status != 0)
            return status;
    return slSetMinMaxFacet(mesh);
}
