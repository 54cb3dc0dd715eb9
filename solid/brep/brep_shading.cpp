// Whole-solid operations that walk the winged edges: the foot of a perpendicular on
// a facet, thickening along the vertex normals, flat and smoothed shading normals, sharp
// edges by the characteristic angle, and the regions those edges bound. Dead entries are no
// part of the solid: the walks skip them and never bring them back to life.
#include <cmath>
#include <cstdlib>
#include <deque>
#include <new>
#include <vector>

#include "sl_box.h"
#include "sl_brep.h"
#include "sl_g3.h"
#include "sl_geom_status.h"
#include "sl_vec.h"
#include "tx_math.h"

namespace {

// Edges shorter than this give no usable direction, so VertexNormal measures no corner angle from
// them.
constexpr double kShortDirection = 1e-10;

// Reads the characteristic angle on each call, so a changed setting takes effect at the next
// operation. Angles are compared through their cosines, which fall as the angle grows: a larger
// angle gives a lower limit and fewer sharp wels.
double CharAngleCos()
{
    double degrees = 0;
    slGetCharAngleBrep(&degrees);
    return std::cos(degrees * kDegToRad);
}

// Tests one bit only. The grouping walks below store other numbers in life for a while, and those
// are compared with == instead.
bool Alive(uint16_t life)
{
    return (life & kBrepAlive) != 0;
}

bool FacetIndexOk(const tagBreps* s, long f)
{
    return f >= 0 && f < s->fcnt;
}

bool WelIndexOk(const tagBreps* s, long w)
{
    return w >= 0 && w < s->wcnt;
}

// Unit normal of each facet entry; (0, 0, 0) for dead or degenerate ones.
bool FacetNormals(const tagBreps* s, std::vector<txpos>& out)
{
    try {
        out.assign(static_cast<size_t>(s->fcnt), txpos{0, 0, 0});
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Dead entries keep the zero vector from the assign above, so the result can be indexed
    // directly by facet number.
    for (long i = 0; i < s->fcnt; ++i)
        if (Alive(s->ftbl[i].life)) {
            txpos n = brGETnormal_of_facet(s, &s->ftbl[i], 0);
            double length = slvec::Length(n);
            // A facet without area would divide by zero here; its zero normal adds nothing to a
            // sum and gives a dot product of 0 with any neighbour.
            out[i] = length > 0 ? slvec::Scale(n, 1.0 / length) : txpos{0, 0, 0};
        }
    return true;
}

// Packing yields a whole tagNrm8s, so spare has to be written after it. The spare of nrm[0]
// carries the region number from brIdentifyFacetGroup, which reshading must not lose.
tagNrm8s PackKeepingSpare(txpos n, int8_t spare)
{
    tagNrm8s packed = slFPos3ToNrm8(n);
    packed.spare = spare;
    return packed;
}

// A wel is sharp when the normals of its two facets are further apart than cos allows.
bool SharpWel(const tagBreps* s, const std::vector<txpos>& normals, long w, double cosLimit)
{
    const tagBrepWels& e = s->wtbl[w];
    // A wel with a facet on one side only has no angle to measure and counts as not sharp.
    if (!FacetIndexOk(s, e.fl) || !FacetIndexOk(s, e.fr))
        return false;
    // With a limit of 30 degrees cosLimit is about 0.866: facets at right angles give 0 and are
    // sharp, coplanar ones give 1 and are not. A degenerate facet gives 0, so its wels are sharp
    // for any limit below 90 degrees.
    return slvec::Dot(normals[e.fl], normals[e.fr]) < cosLimit;
}

// Position 0 to 2 of vertex v in the facet, or kSlNoIndex, which the caller recognises as a
// negative number.
int CornerOf(const tagBrepFacets& f, long v)
{
    for (int k = 0; k < 3; ++k)
        if (f.vid[k] == v)
            return k;
    return kSlNoIndex;
}

// Angle-weighted mean of the normals of the facets round vertex v, walking from wel w.
// False when v starts no wel or the walk leaves the vertex.
bool VertexNormal(const tagBreps* s, const std::vector<txpos>& normals, long v, long firstWel, txpos* out)
{
    long wel = firstWel;
    long facet = s->wtbl[wel].fl;
    // The walk is complete when it comes back to this facet, not to the first wel.
    const long first = facet;
    txpos sum{0, 0, 0};
    long count = 0;
    // A cosine of 1 means an angle of 0, so a first corner with a too short edge gets no weight.
    double previousCos = 1.0;
    // Bounds the walk to fcnt + 1 steps, so wels that never lead back to the first facet cannot
    // loop for ever.
    for (long guard = 0; guard <= s->fcnt; ++guard) {
        if (!FacetIndexOk(s, facet) || !WelIndexOk(s, wel))
            return false;
        const tagBrepFacets& f = s->ftbl[facet];
        const int k = CornerOf(f, v);
        if (k < 0)
            return false;
        const txpos at = s->vtbl[v].pos;
        // The corners are cyclic: for k = 0, (k + 2) % 3 is corner 2 and (k + 1) % 3 is corner 1.
        const txpos toPrev = slvec::Sub(s->vtbl[f.vid[(k + 2) % 3]].pos, at);
        const txpos toNext = slvec::Sub(s->vtbl[f.vid[(k + 1) % 3]].pos, at);
        const double a = slvec::Length(toPrev), b = slvec::Length(toNext);
        double cosCorner = previousCos;
        // The clamp keeps rounding from pushing the quotient just outside -1 to 1, where acos
        // returns NaN. A corner with a too short edge reuses the cosine of the corner before it.
        if (a >= kShortDirection && b >= kShortDirection)
            cosCorner = std::fmax(-1.0, std::fmin(1.0, slvec::Dot(toPrev, toNext) / (a * b)));
        previousCos = cosCorner;
        // The weight is the corner angle as a part of 180 degrees, so a right angle counts 0.5.
        // Weighting by angle keeps the result independent of how many triangles a flat face is cut
        // into.
        sum = slvec::Add(sum, slvec::Scale(normals[facet], std::acos(cosCorner) / kPi));
        ++count;
        const tagBrepWels& e = s->wtbl[wel];
        // Crosses the wel to the facet on its other side and takes the wel that follows on that
        // side, wr with fr and wl with fl.
        if (e.fl == facet && e.fr != facet) {
            facet = e.fr;
            wel = e.wr;
        } else {
            facet = e.fl;
            wel = e.wl;
        }
        if (facet == first)
            break;
    }
    const txpos mean = slvec::Scale(sum, 1.0 / static_cast<double>(count));
    const double length = slvec::Length(mean);
    // Normals that cancel each other leave no direction, and out stays unwritten.
    if (length <= 0)
        return false;
    *out = slvec::Scale(mean, 1.0 / length);
    return true;
}

// The facets round vertex v, walking from wel w; false when the wels do not ring v.
bool FacetsAround(const tagBreps* s, long v, long start, std::vector<long>& out)
{
    out.clear();
    long w = start;
    // A start of -1, for a vertex no live wel touches, fails the index test on the first pass.
    for (long guard = 0; guard <= s->wcnt; ++guard) {
        if (!WelIndexOk(s, w))
            return false;
        const tagBrepWels& e = s->wtbl[w];
        // Which side to take depends on the wel's direction: one that ends at v hands over its
        // left facet and wl, one that starts there its right facet and wr. Turning the same way at
        // each step is what makes the ring close.
        if (e.ve == v) {
            out.push_back(e.fl);
            w = e.wl;
        } else if (e.vs == v) {
            out.push_back(e.fr);
            w = e.wr;
        } else {
            return false;
        }
        if (w == start)
            return true;
    }
    return false;
}

// Keeps the life of facets and wels while a walk uses that field as its visited mark. Restore goes
// by the solid's current counts, so neither table may change its length between the two.
struct LifeSnapshot {
    std::vector<uint16_t> facets, wels;
    explicit LifeSnapshot(const tagBreps* s)
    {
        for (long i = 0; i < s->fcnt; ++i)
            facets.push_back(s->ftbl[i].life);
        for (long i = 0; i < s->wcnt; ++i)
            wels.push_back(s->wtbl[i].life);
    }
    void Restore(tagBreps* s) const
    {
        for (long i = 0; i < s->fcnt; ++i)
            s->ftbl[i].life = facets[i];
        for (long i = 0; i < s->wcnt; ++i)
            s->wtbl[i].life = wels[i];
    }
};

} // namespace

SL_API long slPerpPointBrepFacet(const tagBreps* s, const tagBrepFacets* f, double x, double y, double z,
                                 double* ox, double* oy, double* oz)
{
    if (s == nullptr || f == nullptr || ox == nullptr || oy == nullptr || oz == nullptr)
        return kSlErrGeneral;
    // The facet's three vertex numbers are used unchecked and must name entries of vtbl.
    const txpos p0 = s->vtbl[f->vid[0]].pos, p1 = s->vtbl[f->vid[1]].pos, p2 = s->vtbl[f->vid[2]].pos;
    // A failed plane build returns before the division below and leaves the three outputs
    // untouched.
    SLg3plane plane{};
    if (long status = slG3BuildPlane3Vrtx(&plane, p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z);
        status != 0)
        return status;
    // The normal need not be of unit length, because the signed distance is divided by normsq. For
    // the normal (0, 0, 2), d = 0 and the point (1, 1, 3), t is -6 / 4 = -1.5 and the foot is (1,
    // 1, 0).
    const double t = (-(plane.nx * x + plane.ny * y + plane.nz * z) - plane.d) / plane.normsq;
    *ox = x + plane.nx * t;
    *oy = y + plane.ny * t;
    *oz = z + plane.nz * t;
    return 0;
}

// Moves each vertex of a copy along its mean normal; a negative thickness moves it the opposite
// way. Source and target must be different solids, since the target is emptied before the source
// is read.
SL_API long slThickBrep(tagBreps* target, const tagBreps* source, double thickness)
{
    if (target == nullptr || source == nullptr)
        return kSlErrGeneral;
    slResetBrep(target);
    if (long status = slCopyBrep(target, source); status != 0)
        return status;
    std::vector<txpos> normals;
    std::vector<long> firstWel;
    if (!FacetNormals(source, normals))
        return kSlErrNoMemory;
    try {
        firstWel.assign(static_cast<size_t>(source->vcnt), -1);
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    }
    // Counting down leaves the lowest-numbered live wel that starts at each vertex.
    for (long w = source->wcnt - 1; w >= 0; --w) {
        const tagBrepWels& e = source->wtbl[w];
        if (Alive(e.life) && e.vs >= 0 && e.vs < source->vcnt)
            firstWel[e.vs] = w;
    }
    for (long v = 0; v < source->vcnt; ++v) {
        txpos n;
        // A vertex that starts no wel, or whose facets do not ring it, stays where it is.
        if (!Alive(source->vtbl[v].life) || firstWel[v] < 0 || !VertexNormal(source, normals, v, firstWel[v], &n))
            continue;
        // Normals and positions both come from the source, so vertices already moved have no
        // influence on later ones.
        target->vtbl[v].pos = slvec::Add(source->vtbl[v].pos, slvec::Scale(n, thickness));
    }
    return 0;
}

// Gives all three corners of a facet its own normal, which shows every edge as a crease.
SL_API long slFlatBrep(tagBreps* s)
{
    if (s == nullptr)
        return kSlErrGeneral;
    std::vector<txpos> normals;
    if (!FacetNormals(s, normals))
        return kSlErrNoMemory;
    for (long i = 0; i < s->fcnt; ++i) {
        tagBrepFacets& f = s->ftbl[i];
        if (!Alive(f.life))
            continue;
        f.nrm[0] = PackKeepingSpare(normals[i], f.nrm[0].spare);
        f.nrm[1] = PackKeepingSpare(normals[i], 0);
        f.nrm[2] = PackKeepingSpare(normals[i], 0);
    }
    return 0;
}

// Each corner gets the sum of its facet's normal and those of the facets round the vertex that lie
// within creaseDeg of it. At 30 degrees a cube's corners stay flat, as its faces have dot products
// of 0 against a limit of 0.866.
SL_API long slSmoothBrep(tagBreps* s, double creaseDeg)
{
    if (s == nullptr)
        return kSlErrGeneral;
    const double cosLimit = std::cos(creaseDeg * kDegToRad);
    std::vector<txpos> normals;
    std::vector<long> ringWel;
    if (!FacetNormals(s, normals))
        return kSlErrNoMemory;
    try {
        ringWel.assign(static_cast<size_t>(s->vcnt), -1);
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    }
    for (long w = 0; w < s->wcnt; ++w) {
        const tagBrepWels& e = s->wtbl[w];
        if (!Alive(e.life))
            continue;
        // Either end will do, as FacetsAround handles both directions; the last live wel at a
        // vertex wins.
        for (int32_t v : {e.vs, e.ve})
            if (v >= 0 && v < s->vcnt)
                ringWel[v] = w;
    }
    std::vector<long> around;
    for (long j = 0; j < s->fcnt; ++j) {
        tagBrepFacets& f = s->ftbl[j];
        if (!Alive(f.life))
            continue;
        for (int k = 0; k < 3; ++k) {
            const long v = f.vid[k];
            // A closed solid has at least three facets round each vertex. Facets handled before
            // the failing one keep their new normals.
            if (v < 0 || v >= s->vcnt || !FacetsAround(s, v, ringWel[v], around) || around.size() < 3)
                return kBrepErrInconsistent;
            txpos sum = normals[j];
            // Neighbours are compared with facet j and not with one another, so two facets sharing
            // a vertex can get different normals there. That is how a crease stays visible.
            for (long e : around)
                if (e != j && FacetIndexOk(s, e) && cosLimit < slvec::Dot(normals[j], normals[e]))
                    sum = slvec::Add(sum, normals[e]);
            const double length = slvec::Length(sum);
            const txpos unit = length > 0 ? slvec::Scale(sum, 1.0 / length) : sum;
            f.nrm[k] = PackKeepingSpare(unit, k == 0 ? f.nrm[0].spare : 0);
        }
    }
    return 0;
}

// One normal for each facet entry, zero for dead ones, in a malloc block that the caller releases
// with free.
SL_API txpos* brBuildFacetNrmTable(const tagBreps* s)
{
    std::vector<txpos> normals;
    if (s == nullptr || !FacetNormals(s, normals))
        return nullptr;
    // An empty solid still gets room for one entry, so that null means failure.
    auto* table = static_cast<txpos*>(std::malloc(sizeof(txpos) * (normals.empty() ? 1 : normals.size())));
    if (table != nullptr)
        std::copy(normals.begin(), normals.end(), table);
    return table;
}

// The normals are computed before the first call, so the callback must not add facets: a new facet
// number would lie beyond them.
SL_API long slBrepCharEdgeProc(tagBreps* s, BrepWelCallback callback)
{
    if (s == nullptr || callback == nullptr)
        return kSlErrGeneral;
    std::vector<txpos> normals;
    if (!FacetNormals(s, normals))
        return kSlErrNoMemory;
    const double cosLimit = CharAngleCos();
    for (long w = 0; w < s->wcnt; ++w)
        if (Alive(s->wtbl[w].life) && SharpWel(s, normals, w, cosLimit))
            callback(s, w);
    return 0;
}

// Floods outwards from start across the wels, layer by layer. Marks are 0 for unvisited, 1 for
// queued and 2 for done, so a caller can fence facets off by presetting them; wels whose welBlocks
// entry is 1 are not crossed, and null blocks none. Life is not looked at here.
SL_API long MarkFacet(long* marks, long start, long /*unused*/, const tagBreps* s, const long* welBlocks)
{
    if (marks == nullptr || s == nullptr || !FacetIndexOk(s, start))
        return kSlErrGeneral;
    try {
        // Finds go to a second queue because inserting into current would invalidate the loop
        // running over it.
        std::deque<long> current{start}, next;
        marks[start] = 1;
        while (!current.empty()) {
            for (long f : current) {
                for (int32_t w : s->ftbl[f].wid) {
                    if (!WelIndexOk(s, w) || (welBlocks != nullptr && welBlocks[w] == 1))
                        continue;
                    const tagBrepWels& e = s->wtbl[w];
                    // Facet f is marked already, so of the two sides only the one across the wel
                    // can still be 0.
                    if (FacetIndexOk(s, e.fl) && marks[e.fl] == 0) {
                        marks[e.fl] = 1;
                        next.push_front(e.fl);
                    } else if (FacetIndexOk(s, e.fr) && marks[e.fr] == 0) {
                        marks[e.fr] = 1;
                        next.push_front(e.fr);
                    }
                }
                marks[f] = 2;
            }
            current.swap(next);
            next.clear();
        }
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    }
    return 0;
}

SL_API long brIdentifyFacetGroup(tagBreps* s, double angleDeg)
{
    if (s == nullptr)
        return kSlErrGeneral;
    if (s->fcnt == 0)
        return 0;
    std::vector<txpos> normals;
    std::vector<long> sharp, marks;
    if (!FacetNormals(s, normals))
        return kSlErrNoMemory;
    try {
        sharp.assign(static_cast<size_t>(s->wcnt), 0);
        marks.assign(static_cast<size_t>(s->fcnt), 0);
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    }
    const double cosLimit = std::cos(angleDeg * kDegToRad);
    for (long w = 0; w < s->wcnt; ++w)
        sharp[w] = Alive(s->wtbl[w].life) && SharpWel(s, normals, w, cosLimit) ? 1 : 0;
    for (long i = 0; i < s->fcnt; ++i)
        if (!Alive(s->ftbl[i].life))
            marks[i] = 2; // never a region's seed
    const LifeSnapshot before(s);
    long scan = 0;
    // Marks are never cleared between regions, so scan only moves forward and each flood adds to
    // the earlier ones.
    for (long group = 0;; ++group) {
        while (scan < s->fcnt && marks[scan] != 0)
            ++scan;
        if (scan == s->fcnt)
            break;
        if (long status = MarkFacet(marks.data(), scan, 0, s, sharp.data()); status != 0)
            return status;
        for (long i = 0; i < s->fcnt; ++i) {
            tagBrepFacets& f = s->ftbl[i];
            // Marks alone cannot tell this region from the earlier ones. Those facets have a life
            // of 2 or more by now, so a life of 1 picks out the new ones.
            if (marks[i] != 0 && f.life == 1) {
                f.life = static_cast<uint16_t>(group + 2);
                // The number cycles through 12 values: group 0 gets 1, group 10 gets 11, group 11
                // gets 0 and group 12 gets 1 again.
                f.nrm[0].spare = static_cast<int8_t>((group + 1) % 12);
            }
        }
    }
    before.Restore(s);
    return 0;
}

// Calls back for each facet reachable from start without crossing a sharp wel. During the calls
// life holds walk marks, and any change to it is undone at the end; the callback must not resize
// the tables.
SL_API long slBrepSameSurfaceProc(tagBreps* s, long start, BrepFacetCallback callback)
{
    if (s == nullptr || callback == nullptr)
        return kSlErrGeneral;
    if (!FacetIndexOk(s, start) || !Alive(s->ftbl[start].life))
        return kSlErrGeneral;
    std::vector<txpos> normals;
    if (!FacetNormals(s, normals))
        return kSlErrNoMemory;
    const LifeSnapshot before(s);
    const double cosLimit = CharAngleCos();
    // A life of 2 turns a sharp wel into a fence for the walk below.
    for (long w = 0; w < s->wcnt; ++w)
        if (Alive(s->wtbl[w].life) && SharpWel(s, normals, w, cosLimit))
            s->wtbl[w].life = 2;
    try {
        std::deque<long> current{start}, next;
        s->ftbl[start].life = 2;
        while (!current.empty()) {
            for (long f : current) {
                for (int32_t w : s->ftbl[f].wid) {
                    if (!WelIndexOk(s, w) || s->wtbl[w].life == 2)
                        continue;
                    const tagBrepWels& e = s->wtbl[w];
                    // For facets 1 is unvisited, 2 queued and 3 reported, so none is reported
                    // twice and a dead one, with life 0, is not entered.
                    if (FacetIndexOk(s, e.fl) && s->ftbl[e.fl].life == 1) {
                        s->ftbl[e.fl].life = 2;
                        next.push_front(e.fl);
                    } else if (FacetIndexOk(s, e.fr) && s->ftbl[e.fr].life == 1) {
                        s->ftbl[e.fr].life = 2;
                        next.push_front(e.fr);
                    }
                }
                s->ftbl[f].life = 3;
                callback(s, f);
            }
            current.swap(next);
            next.clear();
        }
    } catch (const std::bad_alloc&) {
        before.Restore(s);
        return kSlErrNoMemory;
    }
    before.Restore(s);
    return 0;
}
