// The ridge of overlapping profile elements: a walk along their outer envelope, starting
// at the largest radius and turning, at every crossing, onto the element that heads
// furthest to the left (outward for a profile running clockwise), until it is back.
#include <algorithm>
#include <cmath>
#include <vector>

#include "rvl/rvl_internal.h"
#include "sl_angle.h"
#include "sl_grid.h"
#include "tx_math.h"

namespace {

using rvl::P2;

// The box is already widened by the tolerance on every side. record points into the caller's
// array, from which the walk copies the data that it does not set itself.
struct RidgeSeg {
    P2 start, end;
    double zmin, xmin, zmax, xmax;
    const tagRvlForms* record;
    P2 Dir() const { return end - start; }
};

// A possible turn: the place, the element to continue on, the squared distance from the walk's
// position as sort key, and the turning angle, which Choose fills in.
struct Candidate {
    P2 at;
    long index;
    double key;
    double delta = 0;
};

// In radians from +z towards +x, so with z to the right and x up a larger angle lies further to
// the left.
double AngleOf(P2 d)
{
    return std::atan2(d.x, d.z);
}

// Relative angle wrapped into (-π, π]; a near reversal counts as the sharpest right turn.
double RelativeAngle(P2 d, double phi0)
{
    double delta = AngleOf(d) - phi0;
    while (delta <= -kPi)
        delta += 2 * kPi;
    while (delta > kPi)
        delta -= 2 * kPi;
    // An element running back at 170 degrees would otherwise win as the strongest left turn and
    // send the walk back the way it came.
    return delta > 165 * kDegree ? -179 * kDegree : delta;
}

bool NearBoth(P2 a, P2 b, double tolerance)
{
    return std::fabs(a.z - b.z) < tolerance && std::fabs(a.x - b.x) < tolerance;
}

// The elements that may pass within `reach` of a point, from a uniform grid over the
// profile: each cell lists, in element order, the elements whose box widened by the reach
// meets the cell, so the cell holding a point lists every element near it.
class NearGrid {
public:
    NearGrid(const std::vector<RidgeSeg>& segs, double reach)
    {
        if (segs.empty())
            return;
        double zmin = segs[0].zmin, zmax = segs[0].zmax, xmin = segs[0].xmin, xmax = segs[0].xmax;
        for (const RidgeSeg& e : segs) {
            zmin = std::fmin(zmin, e.zmin), zmax = std::fmax(zmax, e.zmax);
            xmin = std::fmin(xmin, e.xmin), xmax = std::fmax(xmax, e.xmax);
        }
        // about one element a cell; a cell wider than twice the grid's margin
        const double pad = 2 * reach + 1e-6;
        // The padding also gives a profile that is flat in one direction an extent above zero.
        zmin -= pad, zmax += pad, xmin -= pad, xmax += pad;
        const double margin = reach;
        const auto cells = [&](double extent) {
            // 100 elements ask for 10 cells a side. The number falls if the extent does not hold
            // that many cells of three margins each, but not below 1.
            const double side = std::ceil(std::sqrt(static_cast<double>(segs.size())));
            return static_cast<unsigned long>(std::fmax(1.0, std::fmin(side, std::floor(extent / (3 * margin)))));
        };
        grid_ = slCreateGrid2D();
        if (!grid_ || slBuildGrid2D(grid_, cells(zmax - zmin), cells(xmax - xmin), zmin, zmax, xmin, xmax, margin,
                                    margin) != 0) {
            grid_ = slDestroyGrid2D(grid_, nullptr);
            return;
        }
        // Sized once, before the cells take the addresses of the lists; a later resize could leave
        // those pointers dangling.
        lists_.resize(static_cast<size_t>(grid_->nx) * grid_->ny);
        // Registering in rising order keeps each list sorted by index, which Refine needs so that
        // the first of equal elements wins.
        for (size_t j = 0; j < segs.size(); ++j)
            Register(segs[j], static_cast<long>(j), reach);
        for (size_t k = 0; k < lists_.size(); ++k)
            grid_->cells[k] = &lists_[k];
    }
    ~NearGrid() { slDestroyGrid2D(grid_, nullptr); }
    // A copy would share the grid, and the cells would still point at the lists of the other
    // object.
    NearGrid(const NearGrid&) = delete;
    NearGrid& operator=(const NearGrid&) = delete;

    // The elements listed in the cell holding the point; null when the grid cannot tell
    // (the caller then looks at every element).
    const std::vector<long>* Near(P2 c) const
    {
        long zcells[2], xcells[2];
        if (!grid_ || slFindGrid2DPoint(grid_, c.z, c.x, zcells, xcells) != 0)
            return nullptr;
        return static_cast<const std::vector<long>*>(grid_->cells[zcells[0] + xcells[0] * grid_->nx]);
    }

private:
    long CellOf(double v, double min, double size, uint32_t n) const
    {
        // Clamped, so a box that reaches past the border is listed in the border cell.
        return std::clamp(static_cast<long>((v - min) / size), 0L, static_cast<long>(n) - 1);
    }
    void Register(const RidgeSeg& e, long index, double reach)
    {
        // The grid's x is the profile's z and its y the profile's x. Cells are numbered with z
        // running fastest, and Near has to use the same formula.
        const taggrid2d& g = *grid_;
        const long z0 = CellOf(e.zmin - reach, g.minx, g.width, g.nx), z1 = CellOf(e.zmax + reach, g.minx, g.width, g.nx);
        const long x0 = CellOf(e.xmin - reach, g.miny, g.height, g.ny), x1 = CellOf(e.xmax + reach, g.miny, g.height, g.ny);
        for (long ix = x0; ix <= x1; ++ix)
            for (long iz = z0; iz <= z1; ++iz)
                lists_[static_cast<size_t>(iz + ix * static_cast<long>(g.nx))].push_back(index);
    }

    taggrid2d* grid_ = nullptr;
    std::vector<std::vector<long>> lists_;
};

class Ridge {
public:
    // near_ is built from segs_, so segs_ must stay declared before it. The reach must match the
    // one in Refine, or the grid could miss elements that a full search would find.
    Ridge(const tagRvlForms* elements, long count, double tolerance)
        : t_(tolerance), segs_(Segments(elements, count, tolerance)), near_(segs_, kRefineReach * tolerance)
    {
    }

    // Each step gathers what the current element meets ahead of the point reached, lets Choose
    // pick the turn and Refine the element to follow, and continues from there until it is back at
    // the start. Returns the number of steps, or an error with a partial chain left for the caller
    // to release. Needs at least one element.
    long Walk(tagRvlForms** chain)
    {
        long current = StartElement();
        startIndex_ = current;
        const P2 s = segs_[static_cast<size_t>(current)].start;
        P2 from = s;
        // Stops a walk that circles without meeting its start: 4 elements allow at most 19 steps.
        const long limit = 5 * static_cast<long>(segs_.size());
        tagRvlForms** link = chain;
        tagRvlForms* last = nullptr;
        for (long step = 1;; ++step) {
            const RidgeSeg& seg = segs_[static_cast<size_t>(current)];
            std::vector<Candidate> list = Candidates(current, from);
            if (list.empty())
                return kRvlErrWalkBack;
            const double phi0 = AngleOf(seg.end - from);
            Candidate chosen{};
            bool closes = false;
            if (!Choose(list, seg.end, s, phi0, &chosen, &closes))
                return kRvlErrNoCandidate;
            if (!closes)
                chosen.index = Refine(chosen, phi0);
            if (step >= limit)
                return kRvlErrNotClosed;
            if (!last || !NearBoth(chosen.at, P2{last->end.z, last->end.x}, t_)) {
                if (tagRvlForms* f = slGetRvlFormHeap()) {
                    *f = *seg.record;
                    f->next = nullptr;
                    f->start = txpos{from.x, 0, from.z};
                    f->end = txpos{chosen.at.x, 0, chosen.at.z};
                    *link = f;
                    link = &f->next;
                    last = f;
                }
            }
            current = chosen.index;
            from = chosen.at;
            if (NearBoth(from, s, t_))
                return step;
        }
    }

private:
    // The element at the largest radius heading most nearly along +z.
    long StartElement() const
    {
        long best = 0;
        for (size_t i = 1; i < segs_.size(); ++i)
            if (segs_[i].start.x > segs_[static_cast<size_t>(best)].start.x)
                best = static_cast<long>(i);
        const double top = segs_[static_cast<size_t>(best)].start.x;
        double bestAngle = -kPi;
        long chosen = best;
        for (size_t i = 0; i < segs_.size(); ++i) {
            if (std::fabs(segs_[i].start.x - top) > 1e-10)
                continue;
            double a = AngleOf(segs_[i].Dir());
            // Headings above 0 move down by a full turn, so the one closest below +z wins: of 0,
            // -45 and 30 degrees, 30 becomes -330 and 0 is taken. Noise around 0 is flattened
            // first, or a heading of 1e-12 would end up near -360.
            if (std::fabs(a) < 1e-10)
                a = 0;
            else if (a > 0)
                a -= 2 * kPi;
            if (a > bestAngle) {
                bestAngle = a;
                chosen = static_cast<long>(i);
            }
        }
        return chosen;
    }

    // Keeps the list sorted by distance. A key within the tolerance of one already there takes
    // that key over, so crossings at one place form a group: with a tolerance of 0.0001, 4.00005
    // joins 4.
    void Insert(std::vector<Candidate>* list, Candidate c) const
    {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (std::fabs(it->key - c.key) <= t_) {
                c.key = it->key;
                list->insert(it, c);
                return;
            }
            if (c.key < it->key) {
                list->insert(it, c);
                return;
            }
        }
        list->push_back(c);
    }

    void Offer(std::vector<Candidate>* list, P2 at, long index, P2 from) const
    {
        const RidgeSeg& e = segs_[static_cast<size_t>(index)];
        // A crossing where the walk already stands would not move it on, and one at the element's
        // end leaves nothing of that element to follow.
        if (NearBoth(at, from, 10 * t_) || NearBoth(at, e.end, 10 * t_))
            return;
        Insert(list, {at, index, rvl::Length2(at - from)});
    }

    // Compares along the longer axis only, which is enough because the caller has found the points
    // to be in line.
    static bool WithinExtent(P2 p, P2 a, P2 b)
    {
        const bool alongZ = std::fabs(b.z - a.z) >= std::fabs(b.x - a.x);
        const double v = alongZ ? p.z : p.x;
        const double lo = alongZ ? std::fmin(a.z, b.z) : std::fmin(a.x, b.x);
        const double hi = alongZ ? std::fmax(a.z, b.z) : std::fmax(a.x, b.x);
        return v >= lo && v <= hi;
    }

    std::vector<Candidate> Candidates(long current, P2 from) const
    {
        std::vector<Candidate> list;
        const RidgeSeg& k = segs_[static_cast<size_t>(current)];
        // The search covers the stretch still ahead, from the walk's position to the element's
        // end, and not the whole element.
        const double zmin = std::fmin(from.z, k.end.z) - t_, zmax = std::fmax(from.z, k.end.z) + t_;
        const double xmin = std::fmin(from.x, k.end.x) - t_, xmax = std::fmax(from.x, k.end.x) + t_;
        for (size_t j = 0; j < segs_.size(); ++j) {
            const RidgeSeg& e = segs_[j];
            if (static_cast<long>(j) == current || (e.start.z == e.end.z && e.start.x == e.end.x))
                continue;
            if (e.zmin > zmax || zmin > e.zmax || e.xmin > xmax || xmin > e.xmax)
                continue;
            const long index = static_cast<long>(j);
            P2 at;
            if (rvl::SegmentCross(from, k.end, e.start, e.end, t_, &at)) {
                Offer(&list, at, index, from);
                continue;
            }
            const P2 d = k.end - from;
            const double length = std::sqrt(rvl::Length2(d));
            const bool collinear = length > 0 && std::fabs(rvl::Cross(d, e.start - from)) / length <= t_ &&
                                   std::fabs(rvl::Cross(d, e.end - from)) / length <= t_;
            if (collinear) {
                // For elements in line with the stretch the ends serve as crossings: those of e
                // within the stretch, then those of the stretch within e. The walk's own position
                // is offered as well, but Offer drops it.
                for (P2 p : {e.start, e.end})
                    if (WithinExtent(p, from, k.end))
                        Offer(&list, p, index, from);
                for (P2 p : {from, k.end})
                    if (WithinExtent(p, e.start, e.end))
                        Offer(&list, p, index, from);
            } else {
                // Picks up elements that share an end point with the stretch although SegmentCross
                // reported nothing; the margin is a fixed 1e-10 and not the tolerance.
                for (P2 p : {e.start, e.end})
                    for (P2 q : {from, k.end})
                        if (NearBoth(p, q, 1e-10))
                            Offer(&list, p, index, from);
            }
        }
        return list;
    }

    // Takes the walk's start element back at S, or the group of nearest crossings whose
    // best turns left (or which lie at the segment's end).
    bool Choose(std::vector<Candidate>& list, P2 segmentEnd, P2 s, double phi0, Candidate* chosen, bool* closes) const
    {
        size_t groupBegin = 0;
        long best = -1;
        for (size_t i = 0; i < list.size(); ++i) {
            Candidate& c = list[i];
            // Groups come in order of distance, so the start is reached only if no nearer group
            // gave a turn. Setting the point to S itself makes the chain close exactly.
            if (c.index == startIndex_ && NearBoth(c.at, s, t_)) {
                c.at = s;
                *chosen = c;
                *closes = true;
                return true;
            }
            c.delta = RelativeAngle(segs_[static_cast<size_t>(c.index)].Dir(), phi0);
            if (best < 0 || c.delta > list[static_cast<size_t>(best)].delta)
                best = static_cast<long>(i);
            // Insert gave equal keys to crossings at one place, so a difference means that another
            // group begins.
            const bool groupEnds = i + 1 == list.size() || std::fabs(list[i + 1].key - c.key) >= t_ * 0.001;
            if (!groupEnds)
                continue;
            const Candidate& b = list[static_cast<size_t>(best)];
            bool atEnd = true;
            for (size_t g = groupBegin; g <= i; ++g)
                atEnd = atEnd && NearBoth(list[g].at, segmentEnd, t_);
            // A group whose best turn is not to the left is passed by, as the current element is
            // still the outer one; at the element's end a turn is taken whatever its direction.
            // With -30 and 20 degrees in a group, 20 is best and is taken.
            if (atEnd || b.delta >= t_) {
                *chosen = b;
                return true;
            }
            best = -1;
            groupBegin = i + 1;
        }
        return false;
    }

    static std::vector<RidgeSeg> Segments(const tagRvlForms* elements, long count, double t)
    {
        std::vector<RidgeSeg> segs;
        for (long i = 0; i < count; ++i) {
            const tagRvlForms& f = elements[i];
            const P2 a{f.start.z, f.start.x};
            const P2 b{f.end.z, f.end.x};
            segs.push_back({a, b, std::fmin(a.z, b.z) - t, std::fmin(a.x, b.x) - t, std::fmax(a.z, b.z) + t,
                            std::fmax(a.x, b.x) + t, &f});
        }
        return segs;
    }

    // Among the elements through the chosen point, the one heading further left (the first
    // of equals, in element order).
    long Refine(const Candidate& chosen, double phi0) const
    {
        long best = chosen.index;
        double bestDelta = chosen.delta;
        // Also finds elements that pass beside the point without crossing the stretch. Only the
        // index changes, so the walk goes on from the chosen point even if the new element runs up
        // to this far from it.
        const double h = kRefineReach * t_;
        const auto consider = [&](long j) {
            const RidgeSeg& e = segs_[static_cast<size_t>(j)];
            if (NearBoth(e.end, chosen.at, h) || !PassesSquare(e, chosen.at, h))
                return;
            const double delta = RelativeAngle(e.Dir(), phi0);
            if (delta > bestDelta) {
                bestDelta = delta;
                best = j;
            }
        };
        // Both searches visit the elements in index order, so they settle equal angles alike.
        if (const std::vector<long>* near = near_.Near(chosen.at)) {
            for (const long j : *near)
                consider(j);
        } else {
            for (size_t j = 0; j < segs_.size(); ++j)
                consider(static_cast<long>(j));
        }
        return best;
    }

    static bool PassesSquare(const RidgeSeg& e, P2 c, double h)
    {
        const P2 d = e.Dir();
        const double length2 = rvl::Length2(d);
        double u = 0;
        // Clamping keeps the foot on the element: for one from z = 0 to 10 and a point at z = 12,
        // u would be 1.2 and becomes 1. An element of no length is represented by its start.
        if (length2 > 0)
            u = std::fmax(0.0, std::fmin(1.0, ((c.z - e.start.z) * d.z + (c.x - e.start.x) * d.x) / length2));
        const P2 foot{e.start.z + u * d.z, e.start.x + u * d.x};
        return std::fabs(foot.z - c.z) <= h && std::fabs(foot.x - c.x) <= h;
    }

    // how near the chosen point an element passes to be a turn onto it, in tolerances
    static constexpr double kRefineReach = 10;

    double t_;
    std::vector<RidgeSeg> segs_;
    NearGrid near_;
    long startIndex_ = -1;
};

} // namespace

// On success result receives the walk's step count; on failure, or when there are no elements, it
// receives an error code and null is returned.
SL_API tagRvlForms* slGetRidge(const tagRvlForms* elements, long count, long* result, double tolerance)
{
    long status = kSlErrGeneral;
    tagRvlForms* chain = nullptr;
    if (elements && count > 0) {
        // With a tolerance of 0 the strict comparisons in NearBoth could never hold, so a negative
        // value or one below 1e-10 is replaced by 0.0001.
        const double t = tolerance >= 0 && std::fabs(tolerance) >= 1e-10 ? tolerance : 0.0001;
        status = rvl::NoThrow<long>(kSlErrNoMemory, [&] {
            Ridge ridge(elements, count, t);
            return ridge.Walk(&chain);
        });
    }
    // Walk links elements as it goes, so a failed walk can leave a partial chain. Success is a
    // positive step count, hence the test for a negative status.
    if (status < 0 && chain) {
        slFreeRvlForm(chain);
        chain = nullptr;
    }
    if (result)
        *result = status;
    return chain;
}
