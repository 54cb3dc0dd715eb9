// The outer loop around an unordered set of outline segments (a section of a mesh or a
// B-rep solid): a box-corner loop tightened onto the segments' end points and pulled in
// where an edge spans empty space, until every edge lies on the outline.
#include <cmath>
#include <vector>

#include "rvl/rvl_internal.h"
#include "sl_g2.h"
#include "tx_math.h"

namespace {

using rvl::P2;

// An open element carries a work point on its outer side and is tightened onto the end points
// lying between that point and its chord. A tightened one is probed across its chord, which either
// makes it final or splits it and opens both halves again. The refinement ends when a whole pass
// finds only final elements.
enum LoopState : int32_t { kOpen = 0, kTightened = 1, kFinal = 3 };

struct Segment {
    P2 a, b;
};

// Measured from +z towards +x, so a heading along -x comes out as 270 and not as -90.
double AngleDeg(P2 d)
{
    double a = std::atan2(d.x, d.z) * 180.0 / kPi;
    return a < 0 ? a + 360.0 : a;
}

// Strictly right of the directed line from p towards q.
bool RightOf(P2 point, P2 p, P2 q)
{
    // Adding 720 keeps the argument of fmod positive. With q at 0 degrees and the point at 315 the
    // result is 315, to the right; 0 and 180, a point in line with p and q, count as not right.
    double a = AngleDeg(point - p) - AngleDeg(q - p);
    a = std::fmod(a + 720.0, 360.0);
    return a > 180.0;
}

P2 StartOf(const tagRvlForms* f)
{
    return {f->start.z, f->start.x};
}

// During the refinement the end field holds the work point and not the element's end; the edge
// itself runs from this start to the next element's start. Finish puts the true ends in.
P2 WorkOf(const tagRvlForms* f)
{
    return {f->end.z, f->end.x};
}

void SetWork(tagRvlForms* f, P2 w)
{
    f->end = txpos{w.x, 0, w.z};
}

class OuterLoop {
public:
    explicit OuterLoop(double t) : t_(t) {}

    long Build(const tagRvlForms* input, int count, tagRvlForms** loop)
    {
        P2 top{input[0].start.z, input[0].start.x};
        P2 right = top, bottom = top, left = top;
        double za = 0, zb = 0;
        int nearAxis = 0;
        for (int i = 0; i < count; ++i) {
            const tagRvlForms& f = input[i];
            if (f.start.x < 0 || f.end.x < 0)
                continue;
            const Segment s{{f.start.z, f.start.x}, {f.end.z, f.end.x}};
            segs_.push_back(s);
            for (P2 p : {s.a, s.b}) {
                if (p.x < 100 * t_) {
                    za = nearAxis == 0 ? p.z : std::fmin(za, p.z);
                    zb = nearAxis == 0 ? p.z : std::fmax(zb, p.z);
                    ++nearAxis;
                }
                if (p.x > top.x)
                    top = p;
                if (p.x < bottom.x)
                    bottom = p;
                if (p.z > right.z)
                    right = p;
                if (p.z < left.z)
                    left = p;
            }
        }
        // An outline that stops at the axis is open there. Two or more ends near it, at different
        // z, get a segment along x = 0 so that the loop can settle on the axis too.
        if (nearAxis >= 2 && zb > za)
            segs_.push_back({{za, 0}, {zb, 0}});
        // The perimeter of the bounding box, so a probe of this length reaches past the far side.
        // A box of 30 by 20 gives 100, and the work corners then stand off by 1.
        size_ = 2 * ((top.x - bottom.x) + (right.z - left.z));
        const double m = 0.01 * size_;
        // With z to the right and x up the extremes run clockwise, and each work point is the box
        // corner between its start and the next one. Two extremes may be the same point; Refine
        // merges them.
        const P2 starts[4] = {top, right, bottom, left};
        const P2 works[4] = {
            {right.z + m, top.x + m}, {right.z + m, bottom.x - m}, {left.z - m, bottom.x - m}, {left.z - m, top.x + m}};
        tagRvlForms** link = loop;
        for (int i = 0; i < 4; ++i) {
            tagRvlForms* f = NewElement(starts[i], works[i]);
            if (!f)
                return kSlErrNoMemory;
            *link = f;
            link = &f->next;
        }
        return Refine(loop);
    }

private:
    tagRvlForms* NewElement(P2 start, P2 work) const
    {
        tagRvlForms* f = slGetRvlFormHeap();
        if (!f)
            return nullptr;
        f->next = nullptr;
        f->start = txpos{start.x, 0, start.z};
        SetWork(f, work);
        f->attr = kOpen;
        f->kind = kRvlLine;
        f->color = 0;
        f->id = 0;
        return f;
    }

    long Refine(tagRvlForms** loop)
    {
        const long passLimit = 8 * static_cast<long>(segs_.size()) + 64;
        for (long pass = 0; pass < passLimit; ++pass) {
            bool allFinal = true;
            bool restart = false;
            for (tagRvlForms* e = *loop; e && !restart; e = e->next) {
                tagRvlForms* n = e->next ? e->next : *loop;
                // Coinciding starts leave an edge without a usable heading, so they go before
                // Tighten or Probe take its angle. The pass starts again because the list, and
                // perhaps its head, has changed.
                if (n != e && rvl::Near(e->start, n->start, t_)) {
                    RemoveDuplicate(loop, e, n);
                    restart = true;
                    allFinal = false;
                    break;
                }
                if (e->attr == kFinal)
                    continue;
                allFinal = false;
                const long status = e->attr == kOpen ? Tighten(e, n) : Probe(e, n);
                if (status != kSlOk)
                    return status;
            }
            if (allFinal)
                return kSlOk;
        }
        return kRvlErrNotClosed; // the refinement does not settle
    }

    void RemoveDuplicate(tagRvlForms** loop, tagRvlForms* e, tagRvlForms* n)
    {
        // If n is the head, e is the last element and becomes the tail of the shortened list.
        // Otherwise e takes over n's data, because the edge leaving n is the one that has length.
        if (n == *loop) {
            *loop = n->next;
            e->next = nullptr;
        } else {
            *e = *n;
            e->next = n->next;
        }
        n->next = nullptr;
        slFreeRvlForm(n);
    }

    // Of the end points between chord and work point it takes the one at the widest angle from the
    // chord, seen from the start: 50 degrees wins over 30. The added element shares the work point
    // and is open, so the same pass goes on to tighten it.
    long Tighten(tagRvlForms* e, tagRvlForms* n)
    {
        const P2 s = StartOf(e), w = WorkOf(e), ns = StartOf(n);
        const double chord = AngleDeg(ns - s);
        bool found = false;
        double bestAngle = -1;
        P2 best{};
        for (const Segment& seg : segs_)
            for (P2 p : {seg.a, seg.b}) {
                if (!RightOf(p, s, w) || !RightOf(p, w, ns) || Close(p, s) || Close(p, ns))
                    continue;
                const double a = std::fmod(AngleDeg(p - s) - chord + 720.0, 360.0);
                if (a < 180.0 && a > bestAngle) {
                    bestAngle = a;
                    best = p;
                    found = true;
                }
            }
        if (found) {
            tagRvlForms* added = NewElement(best, w);
            if (!added)
                return kSlErrNoMemory;
            added->next = e->next;
            e->next = added;
        }
        e->attr = kTightened;
        return kSlOk;
    }

    long Probe(tagRvlForms* e, tagRvlForms* n)
    {
        const P2 s = StartOf(e), ns = StartOf(n);
        const double wide = 100 * t_;
        if (std::sqrt(rvl::Length2(ns - s)) < wide || LiesOnSegment(s, ns)) {
            e->attr = kFinal;
            return kSlOk;
        }
        const P2 mid{(s.z + ns.z) / 2, (s.x + ns.x) / 2};
        // Adding 270 degrees turns the heading to the right, the inner side. For a chord along +z,
        // u points to -x, so the probe starts 100 tolerances above the chord and runs down into
        // the loop.
        const double a = (AngleDeg(ns - s) + 270.0) * kPi / 180.0;
        const P2 u{std::cos(a), std::sin(a)};
        const P2 from{mid.z - wide * u.z, mid.x - wide * u.x};
        const P2 to{mid.z + size_ * u.z, mid.x + size_ * u.x};
        bool hit = false;
        double nearest = 0;
        P2 at{};
        for (const Segment& seg : segs_) {
            P2 x;
            if (!rvl::SegmentCross(from, to, seg.a, seg.b, t_, &x))
                continue;
            const double d = rvl::Length2(x - from);
            if (!hit || d < nearest) {
                nearest = d;
                at = x;
                hit = true;
            }
        }
        if (!hit) {
            e->attr = kFinal;
            return kSlOk;
        }
        tagRvlForms* added = NewElement(at, from);
        if (!added)
            return kSlErrNoMemory;
        added->next = e->next;
        e->next = added;
        // Both halves get the probe's outer end as their work point, and e is reopened so that
        // Tighten can pick up end points between the old chord and the crossing.
        SetWork(e, from);
        e->attr = kOpen;
        return kSlOk;
    }

    bool Close(P2 a, P2 b) const { return std::fabs(a.z - b.z) <= t_ && std::fabs(a.x - b.x) <= t_; }

    // The chord lies along a segment: both its ends on the segment's line and the two overlap.
    bool LiesOnSegment(P2 s, P2 e) const
    {
        const double wide = 100 * t_;
        for (const Segment& seg : segs_) {
            const P2 d = seg.b - seg.a;
            const double length = std::sqrt(rvl::Length2(d));
            if (length == 0)
                continue;
            if (std::fabs(rvl::Cross(d, s - seg.a)) / length > wide ||
                std::fabs(rvl::Cross(d, e - seg.a)) / length > wide)
                continue;
            // Positions along the segment, in length units. On a segment of length 10 with a
            // margin of 0.1, a chord from 10 to 15 only touches the end and is refused, while one
            // from 9 to 15 is accepted.
            const double u0 = ((s.z - seg.a.z) * d.z + (s.x - seg.a.x) * d.x) / length;
            const double u1 = ((e.z - seg.a.z) * d.z + (e.x - seg.a.x) * d.x) / length;
            if (std::fmax(u0, u1) > wide && std::fmin(u0, u1) < length - wide)
                return true;
        }
        return false;
    }

    double t_;
    double size_ = 0;
    std::vector<Segment> segs_;
};

// Overwrites the work points with the start of the following element, so it may run only after the
// refinement is over. The normal is the heading turned left, outwards for this clockwise loop: an
// edge along +z gets +x.
void Finish(tagRvlForms* loop)
{
    for (tagRvlForms* f = loop; f; f = f->next) {
        const tagRvlForms* n = f->next ? f->next : loop;
        f->end = n->start;
        f->start.y = f->end.y = 0;
        f->kind = kRvlLine;
        f->color = 0;
        f->auxPtr = nullptr;
        const double dz = f->end.z - f->start.z, dx = f->end.x - f->start.x;
        const double length = std::sqrt(dz * dz + dx * dx);
        f->startNormal = length >= 1e-10 ? txpos{dz / length, 0, -dx / length} : txpos{dz, 0, -dx};
        f->endNormal = f->startNormal;
    }
}

} // namespace

// On success result receives the number of elements; on failure it receives the error code and
// null is returned. result itself may be null.
SL_API tagRvlForms* slGetOuterLoop(const tagRvlForms* segments, int count, int* result, double tolerance)
{
    if (!segments || count <= 0) {
        if (result)
            *result = kSlErrGeneral;
        return nullptr;
    }
    const double saved = slG2GetTolerance();
    slG2SetTolerance(tolerance);
    const double t = slG2GetTolerance();
    tagRvlForms* loop = nullptr;
    OuterLoop outer(t);
    long status = rvl::NoThrow<long>(kSlErrNoMemory, [&] { return outer.Build(segments, count, &loop); });
    // Put back before either return, so the caller's setting survives a failed build too.
    slG2SetTolerance(saved);
    if (status != kSlOk) {
        if (loop)
            slFreeRvlForm(loop);
        if (result)
            *result = static_cast<int>(status);
        return nullptr;
    }
    Finish(loop);
    int n = 0;
    for (const tagRvlForms* f = loop; f; f = f->next)
        ++n;
    if (result)
        *result = n;
    return loop;
}
