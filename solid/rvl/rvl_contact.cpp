// Checks between two profiles: whether a turning move must be divided before it is
// subtracted, whether two profiles share an edge, and where one begins inside the other.
#include <algorithm>
#include <cmath>
#include <vector>

#include "rvl/rvl_internal.h"
#include "sl_g2.h"

namespace {

using rvl::P2;

// The z and x limits already include the tolerance, so BoxesMeet needs none of its own.
struct CheckSeg {
    P2 start, end;
    double zmin, xmin, zmax, xmax;
    int32_t attr;
};

// The elements as segments, last element first, boxes widened by t.
std::vector<CheckSeg> SegmentsLastFirst(const tagRvls* solid, double t)
{
    std::vector<CheckSeg> segs;
    for (const tagRvlForms* f = solid->forms; f; f = f->next) {
        const P2 a{f->start.z, f->start.x};
        const P2 b{f->end.z, f->end.x};
        segs.push_back({a, b, std::fmin(a.z, b.z) - t, std::fmin(a.x, b.x) - t, std::fmax(a.z, b.z) + t,
                        std::fmax(a.x, b.x) + t, f->attr});
    }
    // The crossing numbers and the walk round the tool both depend on this reversed order, so
    // stock and tool must be reversed alike.
    std::reverse(segs.begin(), segs.end());
    return segs;
}

bool BoxesMeet(const CheckSeg& a, const CheckSeg& b)
{
    // Touching boxes count as meeting. As each is widened by t, segments up to 2t apart still go
    // on to the exact test.
    return a.zmin <= b.zmax && b.zmin <= a.zmax && a.xmin <= b.xmax && b.xmin <= a.xmax;
}

// The number gives the order in which the crossing was met along the stock, and the key places it
// along its tool segment.
struct Crossing {
    long number;
    double key; // squared distance from the tool segment's start
};

} // namespace

static long DivideCheckUnguarded(const tagRvls* stock, const tagRvls* tool)
{
    if (!stock || !tool)
        return kRvlErrRefused;
    const double t = slG2GetTolerance();
    const std::vector<CheckSeg> stockSegs = SegmentsLastFirst(stock, t);
    const std::vector<CheckSeg> toolSegs = SegmentsLastFirst(tool, t);
    std::vector<std::vector<Crossing>> perTool(toolSegs.size());
    long numbered = 0;
    // The stock is the outer loop, so the numbers rise along the stock while the crossings are
    // collected per tool segment. Swapping the loops would change the meaning of the order test at
    // the end.
    for (const CheckSeg& s : stockSegs)
        for (size_t j = 0; j < toolSegs.size(); ++j) {
            const CheckSeg& e = toolSegs[j];
            P2 at;
            if (!BoxesMeet(s, e) || !rvl::SegmentCross(s.start, s.end, e.start, e.end, t, &at))
                continue;
            // A crossing on a tool element with attribute 1 settles the result as 2 at once,
            // whatever the remaining crossings are.
            if (e.attr == 1)
                return 2;
            perTool[j].push_back({numbered++, rvl::Length2(at - e.start)});
        }
    std::vector<long> ring;
    long toolsWithCrossings = 0;
    for (auto& list : perTool) {
        if (list.empty())
            continue;
        ++toolsWithCrossings;
        // The tool segments are walked last to first, so within a segment the crossing farthest
        // from its start comes first, which keeps the whole ring running backwards round the tool.
        // Keys within 1e-10 fall back to the order of the numbers.
        std::stable_sort(list.begin(), list.end(), [](const Crossing& a, const Crossing& b) {
            if (std::fabs(a.key - b.key) <= 1e-10)
                return a.number < b.number;
            return a.key > b.key;
        });
        for (const Crossing& c : list)
            ring.push_back(c.number);
    }
    // Asks for at least two crossings beyond the first on each crossed tool segment. Three
    // crossings on two segments leave 1 and end here, while four on two leave 2 and go on. It also
    // ends the case without crossings, so the ring below is not empty.
    if (numbered - toolsWithCrossings < 2)
        return 0;
    const size_t n = ring.size();
    const size_t zero = static_cast<size_t>(std::find(ring.begin(), ring.end(), 0) - ring.begin());
    // Read cyclically from number 0, the ring must count upwards. 2, 3, 0, 1 does and gives 0; 0,
    // 2, 1, 3 does not, so the move must be divided.
    for (size_t k = 1; k < n; ++k)
        if (ring[(zero + k) % n] != static_cast<long>(k))
            return 1;
    return 0;
}

SL_API long slContactRvl(const tagRvls* a, const tagRvls* b, tagRvlForms** elementA, tagRvlForms** elementB,
                         double tolerance)
{
    if (!a || !b)
        return 0;
    // The tolerance is a shared setting, so it is saved here and put back on both ways out after
    // the loops.
    const double saved = slG2GetTolerance();
    // A negative or practically zero tolerance leaves the shared setting unchanged.
    if (tolerance >= 0 && std::fabs(tolerance) >= 1e-10)
        slG2SetTolerance(tolerance);
    const double t = slG2GetTolerance();
    for (tagRvlForms* fa = a->forms; fa; fa = fa->next)
        for (tagRvlForms* fb = b->forms; fb; fb = fb->next) {
            const P2 da{fa->end.z - fa->start.z, fa->end.x - fa->start.x};
            const P2 db{fb->end.z - fb->start.z, fb->end.x - fb->start.x};
            if (!(std::fabs(db.x * da.z - db.z * da.x) <= tolerance))
                continue;
            // On one line: both ends of B within t of A's line.
            const double la = std::sqrt(rvl::Length2(da));
            const P2 sa{fa->start.z, fa->start.x};
            const P2 sb{fb->start.z, fb->start.x};
            const P2 eb{fb->end.z, fb->end.x};
            // The cross product divided by A's length is the perpendicular distance: with A 10
            // long and B's start 0.5 off its line, 5 / 10 = 0.5. An element A without length is
            // skipped first, which keeps the division valid.
            if (la == 0 || std::fabs(rvl::Cross(da, sb - sa)) / la > t || std::fabs(rvl::Cross(da, eb - sa)) / la > t)
                continue;
            // The ranges must be more than 2t apart in z or in x. Elements on one line that merely
            // touch end to end therefore count as contact.
            const bool apart = std::fmax(fa->start.z, fa->end.z) + t < std::fmin(fb->start.z, fb->end.z) - t ||
                               std::fmax(fb->start.z, fb->end.z) + t < std::fmin(fa->start.z, fa->end.z) - t ||
                               std::fmax(fa->start.x, fa->end.x) + t < std::fmin(fb->start.x, fb->end.x) - t ||
                               std::fmax(fb->start.x, fb->end.x) + t < std::fmin(fa->start.x, fa->end.x) - t;
            if (apart)
                continue;
            // The pair found is reported through these pointers, either of which may be null. They
            // are not written when there is no contact, so the caller should clear them
            // beforehand.
            if (elementA)
                *elementA = fa;
            if (elementB)
                *elementB = fb;
            slG2SetTolerance(saved);
            return 0;
        }
    slG2SetTolerance(saved);
    return 0;
}

// Returns the first element of a whose start is located inside b, or null. The element still
// belongs to a.
SL_API tagRvlForms* slIsInStartPosRvl(const tagRvls* a, const tagRvls* b)
{
    if (!a || !b || !b->forms)
        return nullptr;
    SLg2cncv polygon{};
    if (slG2InitCncv(&polygon, slCountRvlForm(b)) != kSlOk)
        return nullptr;
    // The polygon is built from start points alone, so an arc of b counts as its chord.
    for (const tagRvlForms* f = b->forms; f; f = f->next)
        slG2PushCncvVrtx(&polygon, f->start.z, f->start.x);
    tagRvlForms* found = nullptr;
    for (tagRvlForms* f = a->forms; f && !found; f = f->next)
        if (slG2LocVrtxOnCncv(f->start.z, f->start.x, &polygon) == 1)
            found = f;
    slG2DestroyCncvElm(&polygon);
    return found;
}

SL_API long slRvlDivideCheck(const tagRvls* stock, const tagRvls* tool)
{
    // The vectors in the check may throw when memory runs out, so the call goes through NoThrow
    // with kSlErrNoMemory as its fallback.
    return rvl::NoThrow<long>(kSlErrNoMemory, [&] { return DivideCheckUnguarded(stock, tool); });
}
