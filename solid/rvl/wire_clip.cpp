// Editing chained profiles: clipping at the turning axis (the half with a non-negative
// test coordinate stays, closed along the axis or left open), closing an open chain,
// deleting degenerate elements, comparing the circles of two drawings and dividing arcs
// and circles into points.
#include "rvl/wire_internal.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace wire;

namespace {

constexpr size_t kClipRecordLimit = 200;
constexpr double kOnAxis = 1e-10;

enum class ClipState { Split, Removed };

// An element that reaches the removed side, its crossings with the axis and the pieces
// of it that stay.
struct ClipRecord {
    const tagWireframe* element = nullptr;
    ClipState state = ClipState::Removed;
    std::vector<txpos> crossings;
    std::vector<tagWireframe*> pieces;
};

// The test coordinate is the signed distance from the turning axis, negative on the side to be
// removed. The run coordinate is the position along the axis, by which crossings are ordered.
struct Axis {
    bool testIsX;
    double test(const txpos& p) const { return testIsX ? p.x : p.y; }
    double run(const txpos& p) const { return testIsX ? p.y : p.x; }
};

// Values within kOnAxis of zero become exactly zero, and the rest are rounded to float precision
// and widened again. The z value is dropped.
txpos singlePrecision(txpos p)
{
    for (double* v : {&p.x, &p.y}) {
        if (std::fabs(*v) < kOnAxis)
            *v = 0;
        *v = static_cast<float>(*v);
    }
    p.z = 0;
    return p;
}

// Null when the element cannot be built. Callers store the null among the pieces, where
// Clipper::run looks for it.
tagWireframe* piece(const tagWireframe* source, const txpos& from, const txpos& to)
{
    tagWireframe* w = slBuildChangeEdgeWireFrame(source, &from, &to);
    if (w) {
        w->layer = source->layer;
        w->color = source->color;
    }
    return w;
}

// The crossings of the arc's circle with the axis that lie on its sweep.
std::vector<txpos> arcCrossings(const tagWireframe* arc, const Axis& axis)
{
    const double offset = axis.test(arc->center); // distance of the centre from the axis
    // The root of this is half the chord that the axis cuts from the circle. With radius 5 and a
    // centre 3 from the axis it is 25 - 9 = 16, so the crossings lie 4 to either side of the
    // centre's run position. Values within 1e-12 of zero count as one touching point.
    const double disc = arc->radius * arc->radius - offset * offset;
    std::vector<txpos> out;
    if (disc < -1e-12)
        return out;
    const double half = disc <= 1e-12 ? 0 : std::sqrt(disc);
    const double runCentre = axis.run(arc->center);
    for (double run : half == 0 ? std::vector<double>{runCentre} : std::vector<double>{runCentre - half, runCentre + half}) {
        const txpos p = axis.testIsX ? txpos{0, run, 0} : txpos{run, 0, 0};
        // The circle may cross the axis where the arc itself does not run, so such points are
        // dropped.
        if (onSweep(arc, angleAround(arc->center.x, arc->center.y, p.x, p.y)))
            out.push_back(p);
    }
    return out;
}

// Builds the record of an element that reaches the removed side; false when it stays whole.
bool classifyLine(const tagWireframe* w, const Axis& axis, ClipRecord* r)
{
    const double a = axis.test(w->start), b = axis.test(w->end);
    // A line lying on the axis has both tests at zero and stays whole, because this check comes
    // before the one for removal.
    if (a >= 0 && b >= 0)
        return false;
    if (a <= 0 && b <= 0) {
        r->state = ClipState::Removed;
        // An end that touches the axis is recorded even though the line goes, because findExtremes
        // needs it to place the closing line.
        if (a == 0 || b == 0)
            r->crossings.push_back(singlePrecision(a == 0 ? w->start : w->end));
        return true;
    }
    // The ends lie on opposite sides here, so the divisor cannot be zero. For a line from (0, -2)
    // to (8, 6) clipped at y = 0, t is -2 / -8 = 0.25 and the crossing is (2, 0). As b is greater
    // than a, the part from there to the end is kept.
    const double t = a / (a - b);
    const txpos x = singlePrecision({w->start.x + t * (w->end.x - w->start.x), w->start.y + t * (w->end.y - w->start.y), 0});
    r->state = ClipState::Split;
    r->crossings.push_back(x);
    r->pieces.push_back(b > a ? piece(w, x, w->end) : piece(w, w->start, x));
    return true;
}

bool classifyArc(const tagWireframe* w, const Axis& axis, ClipRecord* r)
{
    const txpos s = arcStartPoint(w), e = arcEndPoint(w);
    const double a = axis.test(s), b = axis.test(e);
    std::vector<txpos> crossings = arcCrossings(w, axis);
    // The crossings are put in the order in which the arc passes them, so that index 0 is the one
    // reached first from its start. The cutting below depends on this for both directions of turn.
    std::sort(crossings.begin(), crossings.end(), [&](const txpos& p, const txpos& q) {
        return alongArc(w, angleAround(w->center.x, w->center.y, p.x, p.y)) <
               alongArc(w, angleAround(w->center.x, w->center.y, q.x, q.y));
    });
    const bool two = crossings.size() == 2;
    r->crossings = crossings;
    if (two && std::fabs(a) < kOnAxis && std::fabs(b) < kOnAxis) {
        // Both ends on the axis: the side the arc bulges to decides, from where its
        // counter-clockwise form starts.
        const txpos ccwStart = w->dir == kWfCw ? e : s;
        const double start = std::atan2(ccwStart.y - w->center.y, ccwStart.x - w->center.x);
        if (start - arcSweep(w) * kDegree / 10000 < 0)
            return false;
        r->state = ClipState::Removed;
        return true;
    }
    // A single crossing with both ends on the kept side means that the arc only touches the axis,
    // so it stays whole.
    if (a >= 0 && b >= 0 && !two)
        return false;
    if (a <= 0 && b <= 0 && !two) {
        r->state = ClipState::Removed;
        return true;
    }
    r->state = ClipState::Split;
    // The tests above leave only ends on opposite sides for this case. A greater b means that the
    // arc finishes on the kept side, so its second part is the one to keep.
    if (crossings.size() == 1) {
        r->pieces.push_back(b > a ? piece(w, crossings[0], e) : piece(w, s, crossings[0]));
    } else if (two && a >= 0 && b >= 0) { // dips below the axis between its ends
        r->pieces.push_back(piece(w, s, crossings[0]));
        r->pieces.push_back(piece(w, crossings[1], e));
    } else if (two) { // rises above the axis between ends below it
        r->pieces.push_back(piece(w, crossings[0], crossings[1]));
    }
    return true;
}

// Pieces that rebuild has handed on were cleared from their record there, so they are not freed
// twice.
void freePieces(std::vector<ClipRecord>& records)
{
    for (ClipRecord& r : records)
        for (tagWireframe* p : r.pieces)
            std::free(p);
    records.clear();
}

// The chained copy of the list, or a status.
long chainedCopy(const tagWireframe* list, double tolerance, tagWireframe** out)
{
    tagWireframe* copy = slCreateWireFrame();
    if (!copy)
        return kSlErrNoMemory;
    long rc = slCopyWireFrame(list, copy);
    if (rc == kSlOk)
        rc = slMakeWireframeOnLineList(copy, 0, tolerance);
    if (rc != kSlOk) {
        slDestroyWireFrame(copy);
        return rc;
    }
    *out = copy;
    return kSlOk;
}

class Clipper {
public:
    Clipper(const Axis& axis, double tolerance) : m_axis(axis), m_tolerance(tolerance) {}
    ~Clipper()
    {
        freePieces(m_records);
        slDestroyWireFrame(m_chain);
        slDestroyWireFrame(m_result);
    }

    // The number of recorded elements, or a status; the clipped profile in result().
    long run(const tagWireframe* list, long keepClosed)
    {
        if (const long rc = chainedCopy(list, m_tolerance, &m_chain))
            return rc;
        // Records are appended in chain order, and rebuild relies on that to walk the chain and
        // the records side by side.
        for (const tagWireframe* w = m_chain; w; w = w->next) {
            ClipRecord r;
            r.element = w;
            const bool recorded = isArc(w) ? classifyArc(w, m_axis, &r) : isStraight(w) && classifyLine(w, m_axis, &r);
            if (!recorded)
                continue;
            const bool lostPiece = std::find(r.pieces.begin(), r.pieces.end(), nullptr) != r.pieces.end();
            // The record is stored before the missing piece is reported, so that the destructor
            // frees whatever other piece was built.
            m_records.push_back(std::move(r));
            if (lostPiece)
                return kSlErrNoMemory;
            // The test follows the insertion, so a profile may have at most 199 recorded elements;
            // the 200th ends the run with an error.
            if (m_records.size() >= kClipRecordLimit)
                return kSlErrGeneral;
        }
        // With nothing on the removed side the run returns 0, and slClipWirframe then leaves the
        // caller's list as it is, without installing the chained copy.
        if (m_records.empty())
            return 0;
        // Elements were removed but none met the axis, as when the whole profile lies on the
        // removed side, so no closing line can be placed.
        if (!findExtremes())
            return kWfErrNotOneLoop;
        if (const long rc = rebuild())
            return rc;
        if (const long rc = finish(keepClosed))
            return rc;
        return static_cast<long>(m_records.size());
    }

    tagWireframe* takeResult()
    {
        tagWireframe* r = m_result;
        m_result = nullptr;
        return r;
    }

private:
    bool findExtremes()
    {
        bool any = false;
        // The first crossing sets both extremes. If it is the only one, top and bottom are the
        // same point from the same record.
        for (size_t i = 0; i < m_records.size(); ++i)
            for (const txpos& c : m_records[i].crossings) {
                if (!any || m_axis.run(c) > m_axis.run(m_top)) {
                    m_top = c;
                    m_topRecord = i;
                }
                if (!any || m_axis.run(c) < m_axis.run(m_bottom)) {
                    m_bottom = c;
                    m_bottomRecord = i;
                }
                any = true;
            }
        return any;
    }

    // The kept elements and pieces, in chain order, followed by the closing line.
    long rebuild()
    {
        std::vector<tagWireframe*> kept;
        size_t next = 0;
        for (const tagWireframe* w = m_chain; w; w = w->next) {
            const bool recorded = next < m_records.size() && m_records[next].element == w;
            if (!recorded) {
                kept.push_back(cloneElement(w));
                continue;
            }
            ClipRecord& r = m_records[next];
            // Only the records that hold the outermost crossings contribute pieces. Their pointers
            // pass to kept and the record is emptied; pieces of other records stay behind and are
            // freed by the destructor.
            if (r.state == ClipState::Split && (next == m_topRecord || next == m_bottomRecord)) {
                kept.insert(kept.end(), r.pieces.begin(), r.pieces.end());
                r.pieces.clear();
            }
            ++next;
        }
        kept.push_back(slBuildWireFrameLine(&m_top, &m_bottom));
        const bool lost = std::find(kept.begin(), kept.end(), nullptr) != kept.end();
        m_result = nullptr;
        // Linking from the back builds the list in order. Null entries are skipped but the rest is
        // still linked, so that after a failed allocation m_result owns the remaining elements and
        // the destructor can free them.
        for (auto it = kept.rbegin(); it != kept.rend(); ++it)
            if (*it) {
                (*it)->next = m_result;
                m_result = *it;
            }
        return lost ? kSlErrNoMemory : kSlOk;
    }

    long finish(long keepClosed)
    {
        // The order matters: the turn check and the choice of the beginning both need a chained,
        // closed loop. The closing line can therefore be removed only as the last step.
        if (const long rc = slMakeWireframeOnLineList(m_result, 0, m_tolerance))
            return rc;
        if (const long rc = slChangRotOneLineWireFrame(m_result, kWfCcw))
            return rc;
        if (slSetWirefarmeBegin(m_result, m_bottom) != kSlOk)
            return kSlErrGeneral;
        if (!keepClosed && m_result->next)
            removeClosingLine();
        return kSlOk;
    }

    // Chaining and reversing may have turned the line round, so both directions between the two
    // extremes are accepted.
    bool isClosingLine(const tagWireframe* w) const
    {
        const double t = slG2GetTolerance();
        return isLine(w) && ((planeDistance(w->start, m_top) <= t && planeDistance(w->end, m_bottom) <= t) ||
                             (planeDistance(w->start, m_bottom) <= t && planeDistance(w->end, m_top) <= t));
    }

    // The closing line ends the loop when the kept side lies left of the axis line's run
    // (axis x = 0); clipped at y = 0 the loop begins with it instead.
    void removeClosingLine()
    {
        // At least two elements are needed, because the loop looks two links ahead; finish checks
        // this before calling.
        tagWireframe* beforeLast = m_result;
        while (beforeLast->next->next)
            beforeLast = beforeLast->next;
        // The last element goes when it is the closing line, and also when neither end of the list
        // matches. The first goes only if it alone matches.
        if (isClosingLine(beforeLast->next) || !isClosingLine(m_result)) {
            beforeLast->next = slDestroyWireFrame(beforeLast->next);
            return;
        }
        // The first record is cut off before it is destroyed, so that the rest of the chain is
        // kept.
        tagWireframe* rest = m_result->next;
        m_result->next = nullptr;
        slDestroyWireFrame(m_result);
        m_result = rest;
    }

    Axis m_axis;
    double m_tolerance;
    tagWireframe* m_chain = nullptr;
    tagWireframe* m_result = nullptr;
    std::vector<ClipRecord> m_records;
    txpos m_top{}, m_bottom{};
    size_t m_topRecord = 0, m_bottomRecord = 0;
};

void setAll(tagWireframe* list, int32_t flag)
{
    for (; list; list = list->next)
        list->compFlag = flag;
}

// Points at equal angle steps from a start angle, placed by the plane code (-1: plain, z 0).
void anglePoints(const tagWireframe* w, double from, double step, long count, int code, txpos* out)
{
    for (long i = 0; i < count; ++i) {
        // Each angle is computed from the index instead of by repeated addition, so rounding
        // errors do not build up. The end angle is not among the points: an arc from 0 to 90 with
        // count 3 gives 0, 30 and 60.
        const double t = from + i * step;
        out[i] = code < 0 ? arcPoint(w, t) : placedArcPoint(w, code, t);
    }
}

long arcSeparation(const tagWireframe* w, txpos* points, long count, bool placed)
{
    if (!w || !isArc(w) || !points || count < 0)
        return kSlErrGeneral;
    // With placed set, the normal must map to a plane code; a negative code is an error here,
    // while -1 without placed selects the plain points.
    const int code = placed ? planeCode(w->normal) : -1;
    if (placed && code < 0)
        return kSlErrGeneral;
    // A count of zero is accepted and writes nothing, and returning here keeps it out of the
    // division below. For circles a count of zero is an error.
    if (count == 0 || (w->dir != kWfCcw && w->dir != kWfCw))
        return kSlOk;
    const double step = arcSweep(w) / count;
    anglePoints(w, w->startAngle, w->dir == kWfCw ? -step : step, count, code, points);
    return kSlOk;
}

long circleSeparation(const tagWireframe* w, txpos* points, long count, bool placed)
{
    // The points begin at angle 0 and go round counter-clockwise; a count of 4 gives 0, 90, 180
    // and 270. The array must have room for count points.
    if (!w || !isCircle(w) || !points || count <= 0)
        return kSlErrGeneral;
    const int code = placed ? planeCode(w->normal) : -1;
    if (placed && code < 0)
        return kSlErrGeneral;
    anglePoints(w, 0, 360.0 / count, count, code, points);
    return kSlOk;
}

} // namespace

// Returns how many elements reached the removed side, 0 when the profile needed no clipping, or an
// error status. The list is replaced only for a positive result; takeResult gives up the clipper's
// ownership first, so its destructor does not free what was installed.
long slClipWirframe(tagWireframe* list, long axis, long keepClosed, double tolerance)
{
    if (!list || (axis != kWfClipAxisX && axis != kWfClipAxisY))
        return kSlErrGeneral;
    Clipper clipper(Axis{axis == kWfClipAxisX}, tolerance);
    const long rc = clipper.run(list, keepClosed);
    if (rc > 0)
        installChain(list, clipper.takeResult());
    return rc;
}

// Returns 1 when a line was added and 0 when the ends already met. If the line cannot be built,
// the last next stays null and the list is as before.
long slOpenWfToCloseWf(tagWireframe* list)
{
    if (!list)
        return kSlErrGeneral;
    tagWireframe* last = list;
    while (last->next)
        last = last->next;
    txpos from = endPoint(last), to = startPoint(list);
    if (planeDistance(from, to) <= slG2GetTolerance())
        return 0;
    // For a straight element the stored z of its end is carried over to the closing line.
    if (isStraight(last))
        from.z = last->end.z;
    if (isStraight(list))
        to.z = list->start.z;
    last->next = slBuildWireFrameLine(&from, &to);
    return last->next ? 1 : kSlErrNoMemory;
}

// The first record itself may be freed, so the caller must go on with the returned pointer, which
// is null when nothing is left. The kept elements stay in order and are relinked, not copied.
tagWireframe* slDeleteZeroWireFrame(tagWireframe* list, double tolerance)
{
    tagWireframe* first = nullptr;
    tagWireframe** link = &first;
    while (list) {
        tagWireframe* next = list->next;
        if (closeOnBothAxes(startPoint(list), endPoint(list), tolerance)) {
            std::free(list);
        } else {
            *link = list;
            link = &list->next;
        }
        list = next;
    }
    *link = nullptr;
    return first;
}

long slCompWireFrame(tagWireframe* first, tagWireframe* second, double tolerance)
{
    // With one drawing missing, every element of the other is flagged, not only its circles.
    if (!first) {
        setAll(second, kWfCompOnlySecond);
        return second ? kSlOk : kSlErrGeneral;
    }
    if (!second) {
        setAll(first, kWfCompOnlyFirst);
        return kSlOk;
    }
    setAll(first, kWfCompNone);
    setAll(second, kWfCompNone);
    for (tagWireframe* w = first; w; w = w->next)
        if (isCircle(w))
            w->compFlag = kWfCompOnlyFirst;
    for (tagWireframe* w = second; w; w = w->next)
        if (isCircle(w))
            w->compFlag = kWfCompOnlySecond;
    // The result speaks for the first drawing only: circles found just in the second keep their
    // flag but do not make the comparison fail.
    bool allMatched = true;
    for (tagWireframe* a = first; a; a = a->next) {
        if (!isCircle(a))
            continue;
        tagWireframe* partner = second;
        // Centre distance and radius difference must both be strictly below the tolerance, so a
        // tolerance of zero matches nothing. Whether a partner is already matched is not tested,
        // so two equal circles in the first drawing can share one in the second.
        while (partner && !(isCircle(partner) && planeDistance(a->center, partner->center) < tolerance &&
                            std::fabs(a->radius - partner->radius) < tolerance))
            partner = partner->next;
        if (partner)
            a->compFlag = partner->compFlag = kWfCompMatched;
        else
            allMatched = false;
    }
    return allMatched ? kSlOk : kSlErrGeneral;
}

long slChangWireFrameColorOnCompFlg(tagWireframe* list, long colorNone, long colorMatched, long colorOnlyFirst,
                                    long colorOnlySecond)
{
    if (!list)
        return kSlErrGeneral;
    // The flag is used directly as an index, so the order here must follow the values of the
    // kWfComp constants. Elements with a flag outside 0 to 3 keep their colour.
    const long colors[4] = {colorNone, colorMatched, colorOnlyFirst, colorOnlySecond};
    for (; list; list = list->next)
        if (list->compFlag >= 0 && list->compFlag < 4)
            list->color = static_cast<int32_t>(colors[list->compFlag]);
    return kSlOk;
}

long slGetArcSeparatePoint(const tagWireframe* arc, txpos* points, long count)
{
    return arcSeparation(arc, points, count, false);
}

long slGetCircleSeparatePoint(const tagWireframe* circle, txpos* points, long count)
{
    return circleSeparation(circle, points, count, false);
}

long slGetArcSeparatePoint_3D(const tagWireframe* arc, txpos* points, long count)
{
    return arcSeparation(arc, points, count, true);
}

long slGetCircleSeparatePoint_3D(const tagWireframe* circle, txpos* points, long count)
{
    return circleSeparation(circle, points, count, true);
}
