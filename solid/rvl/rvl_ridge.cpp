// The ridge of overlapping profile elements: a walk along their outer envelope, starting
// at the largest radius and turning, at every crossing, onto the element that heads
// furthest to the left (outward for a profile running clockwise), until it is back.
#include <cmath>
#include <vector>

#include "rvl/rvl_internal.h"
#include "sl_angle.h"

namespace {

using rvl::P2;

struct RidgeSeg {
    P2 start, end;
    double zmin, xmin, zmax, xmax;
    const tagRvlForms* record;
    P2 Dir() const { return end - start; }
};

struct Candidate {
    P2 at;
    long index;
    double key;
    double delta = 0;
};

double AngleOf(P2 d)
{
    return std::atan2(d.x, d.z);
}

// Relative angle wrapped into (-π, π]; a near reversal counts as the sharpest right turn.
double RelativeAngle(P2 d, double phi0)
{
    double delta = AngleOf(d) - phi0;
    while (delta <= -M_PI)
        delta += 2 * M_PI;
    while (delta > M_PI)
        delta -= 2 * M_PI;
    return delta > 165 * kDegree ? -179 * kDegree : delta;
}

bool NearBoth(P2 a, P2 b, double tolerance)
{
    return std::fabs(a.z - b.z) < tolerance && std::fabs(a.x - b.x) < tolerance;
}

class Ridge {
public:
    Ridge(const tagRvlForms* elements, long count, double tolerance) : t_(tolerance)
    {
        for (long i = 0; i < count; ++i) {
            const tagRvlForms& f = elements[i];
            const P2 a{f.start.z, f.start.x};
            const P2 b{f.end.z, f.end.x};
            segs_.push_back({a, b, std::fmin(a.z, b.z) - t_, std::fmin(a.x, b.x) - t_, std::fmax(a.z, b.z) + t_,
                             std::fmax(a.x, b.x) + t_, &f});
        }
    }

    long Walk(tagRvlForms** chain)
    {
        long current = StartElement();
        startIndex_ = current;
        const P2 s = segs_[static_cast<size_t>(current)].start;
        P2 from = s;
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
        double bestAngle = -M_PI;
        long chosen = best;
        for (size_t i = 0; i < segs_.size(); ++i) {
            if (std::fabs(segs_[i].start.x - top) > 1e-10)
                continue;
            double a = AngleOf(segs_[i].Dir());
            if (std::fabs(a) < 1e-10)
                a = 0;
            else if (a > 0)
                a -= 2 * M_PI;
            if (a > bestAngle) {
                bestAngle = a;
                chosen = static_cast<long>(i);
            }
        }
        return chosen;
    }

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
        if (NearBoth(at, from, 10 * t_) || NearBoth(at, e.end, 10 * t_))
            return;
        Insert(list, {at, index, rvl::Length2(at - from)});
    }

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
                for (P2 p : {e.start, e.end})
                    if (WithinExtent(p, from, k.end))
                        Offer(&list, p, index, from);
                for (P2 p : {from, k.end})
                    if (WithinExtent(p, e.start, e.end))
                        Offer(&list, p, index, from);
            } else {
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
            if (c.index == startIndex_ && NearBoth(c.at, s, t_)) {
                c.at = s;
                *chosen = c;
                *closes = true;
                return true;
            }
            c.delta = RelativeAngle(segs_[static_cast<size_t>(c.index)].Dir(), phi0);
            if (best < 0 || c.delta > list[static_cast<size_t>(best)].delta)
                best = static_cast<long>(i);
            const bool groupEnds = i + 1 == list.size() || std::fabs(list[i + 1].key - c.key) >= t_ * 0.001;
            if (!groupEnds)
                continue;
            const Candidate& b = list[static_cast<size_t>(best)];
            bool atEnd = true;
            for (size_t g = groupBegin; g <= i; ++g)
                atEnd = atEnd && NearBoth(list[g].at, segmentEnd, t_);
            if (atEnd || b.delta >= t_) {
                *chosen = b;
                return true;
            }
            best = -1;
            groupBegin = i + 1;
        }
        return false;
    }

    // Among the elements through the chosen point, the one heading further left.
    long Refine(const Candidate& chosen, double phi0) const
    {
        long best = chosen.index;
        double bestDelta = chosen.delta;
        const double h = 10 * t_;
        for (size_t j = 0; j < segs_.size(); ++j) {
            const RidgeSeg& e = segs_[j];
            if (NearBoth(e.end, chosen.at, h) || !PassesSquare(e, chosen.at, h))
                continue;
            const double delta = RelativeAngle(e.Dir(), phi0);
            if (delta > bestDelta) {
                bestDelta = delta;
                best = static_cast<long>(j);
            }
        }
        return best;
    }

    static bool PassesSquare(const RidgeSeg& e, P2 c, double h)
    {
        const P2 d = e.Dir();
        const double length2 = rvl::Length2(d);
        double u = 0;
        if (length2 > 0)
            u = std::fmax(0.0, std::fmin(1.0, ((c.z - e.start.z) * d.z + (c.x - e.start.x) * d.x) / length2));
        const P2 foot{e.start.z + u * d.z, e.start.x + u * d.x};
        return std::fabs(foot.z - c.z) <= h && std::fabs(foot.x - c.x) <= h;
    }

    double t_;
    std::vector<RidgeSeg> segs_;
    long startIndex_ = -1;
};

} // namespace

SL_API tagRvlForms* slGetRidge(const tagRvlForms* elements, long count, long* result, double tolerance)
{
    long status = kSlErrGeneral;
    tagRvlForms* chain = nullptr;
    if (elements && count > 0) {
        const double t = tolerance >= 0 && std::fabs(tolerance) >= 1e-10 ? tolerance : 0.0001;
        status = rvl::NoThrow<long>(kSlErrNoMemory, [&] {
            Ridge ridge(elements, count, t);
            return ridge.Walk(&chain);
        });
    }
    if (status < 0 && chain) {
        slFreeRvlForm(chain);
        chain = nullptr;
    }
    if (result)
        *result = status;
    return chain;
}
