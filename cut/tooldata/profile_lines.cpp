// Profile lines of section-based tools: conversions between packed items and elements,
// the orientation test, the reversal, the sizes taken from the lines and the join of the
// tip line with the shank line.
#include <algorithm>
#include <cmath>

#include "sl_g2.h"
#include "txl_profile_lines.h"

// Converts packed x, z and R items to elements and back, and trims the tip and shank lines of a
// section-based tool against each other. SetTipLine and SetShankLine store a line, refresh the
// sizes taken from both and then run ReshapeLine. The join starts both closed loops at their
// smallest x, collects their crossings segment by segment and leaves its result in reshapedTipLine
// and reshapedShankLine. An element's radius describes the segment that ends at it, for the first
// element the closing segment; code that turns, reverses or cuts a loop must keep that pairing.
bool tagToolList::bReshapeLine = true;
// Read by BuildShapeEx: when true, a refused join does not stop the solids from being built.
bool tagToolList::bShowErrorReshape = true;

namespace {

constexpr double kEqual = 1e-10;
constexpr long kBoundedSegments = 101; // intersections inside both segments only

udefparam Element(double x, double z, double radius)
{
    return udefparam{x, z, radius, std::fabs(radius) >= kEqual};
}

struct LineRange {
    double minX = 0.0, maxX = 0.0, minZ = 0.0, maxZ = 0.0;
};

// An empty line gives four zeros. The first element sets all limits, so the zero start values do
// not leak in: x values 5 and 8 give minX 5, not 0. Only the element points count, not the run of
// an arc between them.
LineRange RangeOf(const std::vector<udefps>& items)
{
    const std::vector<udefparam> elements = ConvertUdefps(items);
    LineRange range;
    for (size_t i = 0; i < elements.size(); ++i) {
        const udefparam& e = elements[i];
        range.minX = i ? std::min(range.minX, e.x) : e.x;
        range.maxX = i ? std::max(range.maxX, e.x) : e.x;
        range.minZ = i ? std::min(range.minZ, e.y) : e.y;
        range.maxZ = i ? std::max(range.maxZ, e.y) : e.y;
    }
    return range;
}

// One segment of an outline, from `from` to `to`: an arc when `to` carries one.
struct Segment {
    bool arc = false;
    SLg2arc arcShape{};
    SLg2lseg line{};
};

Segment SegmentOf(const udefparam& from, const udefparam& to)
{
    Segment s;
    // A radius from which no arc can be built through the two points falls back to a straight
    // segment.
    s.arc = to.arc && slG2BuildArc2Vrtx1Radius(&s.arcShape, from.x, from.y, to.x, to.y, to.radius) == 0;
    if (!s.arc)
        slG2BuildLSeg2Vrtx(&s.line, from.x, from.y, to.x, to.y);
    return s;
}

struct Crossing {
    double x, z;
    long tipIndex;
    size_t shankSegment;
};

// A crossing at a corner is met by both segments that share it; counted twice, it would break the
// test for exactly two crossings in ReshapeLine. The first find keeps its segment indices.
bool Known(const std::vector<Crossing>& found, double x, double z)
{
    for (const Crossing& c : found)
        if (std::fabs(c.x - x) < kEqual && std::fabs(c.z - z) < kEqual)
            return true;
    return false;
}

// Every crossing of the tip outline with the first two shank segments (the later shank
// segments only count for the test that there are no others).
std::vector<Crossing> Crossings(const std::vector<udefparam>& tip, const std::vector<udefparam>& shank)
{
    std::vector<Crossing> found;
    const size_t m = tip.size(), n = shank.size();
    // The shank is the outer loop, so the crossings come out sorted by shank segment; ReshapeLine
    // relies on that order.
    for (size_t j = 0; j < n; ++j) {
        const Segment shankSegment = SegmentOf(shank[j], shank[(j + 1) % n]);
        for (size_t k = 0; k < m; ++k) {
            SLg2sol sol{};
            if (shankSegment.arc)
                tagToolList::IntersectionShapeParams(&sol, shankSegment.arcShape, tip[k], tip[(k + 1) % m]);
            else
                tagToolList::IntersectionShapeParams(&sol, shankSegment.line, tip[k], tip[(k + 1) % m]);
            if (sol.code != kSlG2Found)
                continue;
            for (int i = 0; i < sol.count && i < 2; ++i)
                if (!Known(found, sol.x[i], sol.y[i]))
                    found.push_back({sol.x[i], sol.y[i], static_cast<long>(k), j});
        }
    }
    return found;
}

} // namespace

// The return value is 0 in both overloads; whether the segments meet is told by solution->code.
long tagToolList::IntersectionShapeParams(SLg2sol* solution, const SLg2arc& shankArc, const udefparam& a,
                                          const udefparam& b)
{
    const Segment tip = SegmentOf(a, b);
    if (tip.arc)
        slG2SolArcXArc(&shankArc, &tip.arcShape, solution);
    else
        slG2SolArcXLSeg(&shankArc, &tip.line, solution, kBoundedSegments);
    return 0;
}

long tagToolList::IntersectionShapeParams(SLg2sol* solution, const SLg2lseg& shankLine, const udefparam& a,
                                          const udefparam& b)
{
    const Segment tip = SegmentOf(a, b);
    if (tip.arc)
        slG2SolArcXLSeg(&tip.arcShape, &shankLine, solution, kBoundedSegments);
    else
        slG2SolLSegXLSeg(&shankLine, &tip.line, solution, kBoundedSegments);
    return 0;
}

// The item after a pair decides what the pair was: an 'R' closes it as an arc, anything else
// closes it as a straight element and is itself the next x. So 0, 0, 10, 0, R5 becomes (0, 0)
// without and (10, 0) with radius 5.
std::vector<udefparam> ConvertUdefps(const std::vector<udefps>& items)
{
    std::vector<udefparam> out;
    double values[2] = {0.0, 0.0};
    int collected = 0;
    for (const udefps& item : items) {
        if (collected < 2) {
            values[collected++] = item.value;
            continue;
        }
        if (item.letter == 'R') {
            out.push_back(Element(values[0], values[1], item.value));
            collected = 0;
        } else {
            out.push_back(Element(values[0], values[1], 0.0));
            values[0] = item.value;
            collected = 1;
        }
    }
    // A pair at the end of the line has no following item to close it. A single left-over value is
    // dropped.
    if (collected == 2)
        out.push_back(Element(values[0], values[1], 0.0));
    return out;
}

// The inverse of ConvertUdefps, with three items for an arc and two otherwise. Values narrow to
// float, so a round trip keeps single precision only.
std::vector<udefps> ConvertUdefParamArray(const std::vector<udefparam>& elements)
{
    std::vector<udefps> out;
    for (const udefparam& e : elements) {
        out.push_back({0, static_cast<float>(e.x)});
        out.push_back({0, static_cast<float>(e.y)});
        if (e.arc)
            out.push_back({'R', static_cast<float>(e.radius)});
    }
    return out;
}

std::vector<udefps> PosToUdefp(const std::vector<txpos>& points)
{
    std::vector<udefps> out;
    for (const txpos& p : points) {
        out.push_back({0, static_cast<float>(p.x)});
        out.push_back({0, static_cast<float>(p.y)});
    }
    return out;
}

// The sign of the cross product of the edges into and out of each corner gives the turn; a right
// turn at one corner refuses the line. For (0,0), (10,0), (10,5) the middle corner gives 10*5 -
// 0*0 = 50 and passes; the reverse order gives -50. Corners in line give 0 and pass, as do lines
// of fewer than three elements.
long CheckOrderUdefParamArray(std::vector<udefparam>& elements)
{
    const size_t n = elements.size();
    if (n < 3)
        return 0;
    for (size_t i = 0; i < n; ++i) {
        const udefparam& u = elements[(i + n - 1) % n];
        const udefparam& p = elements[i];
        const udefparam& w = elements[(i + 1) % n];
        if ((p.x - u.x) * (w.y - p.y) - (p.y - u.y) * (w.x - p.x) < 0.0)
            return kTxlErrRefused;
    }
    return 0;
}

void ReverseOrderLine(std::vector<udefparam>& elements)
{
    std::reverse(elements.begin(), elements.end());
    const size_t n = elements.size();
    if (n == 0)
        return;
    // Each radius belongs to the segment that ends at its element; after the reversal
    // that segment ends at the next element.
    std::vector<double> radii(n);
    // With A, B, C reversed to C, B, A, the new C takes A's radius, B takes C's and A takes B's.
    // They are gathered first because the next loop overwrites the elements.
    for (size_t i = 0; i < n; ++i)
        radii[i] = elements[(i + n - 1) % n].radius;
    for (size_t i = 0; i < n; ++i)
        elements[i] = Element(elements[i].x, elements[i].y, radii[i]);
}

// Turns the loop without changing its order, so radii stay with their segments; among equal x the
// lowest z starts. The target is cleared before the source is read, so the two must be different
// vectors.
void StartUdefParamAtMinX(std::vector<udefparam>& target, const std::vector<udefparam>& source)
{
    target.clear();
    if (source.empty())
        return;
    size_t first = 0;
    for (size_t i = 1; i < source.size(); ++i) {
        const udefparam& e = source[i];
        const udefparam& best = source[first];
        if (e.x < best.x - kEqual || (std::fabs(e.x - best.x) <= kEqual && e.y < best.y))
            first = i;
    }
    for (size_t i = 0; i < source.size(); ++i)
        target.push_back(source[(first + i) % source.size()]);
}

void tagToolList::SetTipLine(const std::vector<udefps>& items)
{
    tipLine = items;
    UpdateUdefExParam();
    ReshapeLine();
}

void tagToolList::SetShankLine(const std::vector<udefps>& items)
{
    shankLine = items;
    UpdateUdefExParam();
    ReshapeLine();
}

long tagToolList::CheckOrderUdefExLine(const std::vector<udefps>& items) const
{
    std::vector<udefparam> elements = ConvertUdefps(items);
    return CheckOrderUdefParamArray(elements);
}

void tagToolList::ReverseOrderUdefExLine(std::vector<udefps>& items) const
{
    std::vector<udefparam> elements = ConvertUdefps(items);
    ReverseOrderLine(elements);
    items = ConvertUdefParamArray(elements);
}

// An empty line leaves its length as it was, while the diameters are recomputed regardless. The
// larger of tipPosX and the shank's reach gives dia: 12.5 against 10 gives dia 25 and shankDia 20.
void tagToolList::UpdateUdefExParam()
{
    const LineRange tip = RangeOf(tipLine), shank = RangeOf(shankLine);
    if (!tipLine.empty())
        edgeLength = tip.maxZ;
    if (!shankLine.empty())
        length = shank.maxZ;
    shankDia = 2.0 * shank.maxX;
    dia = tipPosX > shank.maxX ? 2.0 * tipPosX : 2.0 * shank.maxX;
    param3 = 2.0 * tip.maxX;
    param4 = 2.0 * tip.minX;
}

long tagToolList::ReshapeLine()
{
    if (!bReshapeLine || tipLine.empty() || shankLine.empty())
        return kTxlErrRefused;
    // From here on a refusal leaves both joined lines empty, which MakeSolid and DrawOutline take
    // as "not joined".
    reshapedTipLine.clear();
    reshapedShankLine.clear();
    if (!IsValidFacemillParameter())
        return kTxlErrRefused;
    std::vector<udefparam> tip, shank;
    StartUdefParamAtMinX(tip, ConvertUdefps(tipLine));
    StartUdefParamAtMinX(shank, ConvertUdefps(shankLine));
    if (shank.size() < 3 || tip.empty())
        return kTxlErrRefused;
    const std::vector<Crossing> found = Crossings(tip, shank);
    // The tip must cover just the corner shank[1]: one crossing on the segment leading to it and
    // one on the segment leaving it.
    if (found.size() != 2 || found[0].shankSegment != 0 || found[1].shankSegment != 1)
        return kTxlErrRefused;
    const Crossing& i0 = found[0];
    const Crossing& i1 = found[1];
    // The covered corner becomes a step. Shank (0,0), (10,0), (10,50), (0,50) and tip (8,-2),
    // (12,-2), (12,5), (8,5) cross at (8,0) and (10,5), so (10,0) gives way to (8,0), (8,5),
    // (10,5).
    reshapedShankLine = {shank[0], Element(i0.x, i0.z, 0.0), Element(i0.x, i1.z, 0.0), Element(i1.x, i1.z, 0.0)};
    reshapedShankLine.insert(reshapedShankLine.end(), shank.begin() + 2, shank.end());
    const long m = static_cast<long>(tip.size());
    long b = i1.tipIndex;
    // The walk along the tip goes forward from the first crossing to the second and may pass the
    // loop's end. In the example above the tip indices are 3 and 2, so b becomes 6 and the loop
    // takes elements 0, 1 and 2.
    if (i0.tipIndex >= b)
        b += m;
    reshapedTipLine.push_back(Element(i0.x, i0.z, 0.0));
    for (long i = i0.tipIndex + 1; i <= b; ++i)
        reshapedTipLine.push_back(tip[i % m]);
    // The last piece is a shortened part of the segment ending at tip[(b + 1) % m], so it takes
    // that element's radius.
    reshapedTipLine.push_back(Element(i1.x, i1.z, tip[(b + 1) % m].radius));
    return 0;
}

// Works on a copy, so dropping the last element leaves the stored join whole; without a join the
// items come back empty.
void tagToolList::GetReshapeShankLine(std::vector<udefps>& items, bool dropLast) const
{
    std::vector<udefparam> copy = reshapedShankLine;
    if (dropLast && !copy.empty())
        copy.pop_back();
    items = ConvertUdefParamArray(copy);
}
