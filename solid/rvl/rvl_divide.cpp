// Division of a profile line or arc into the pieces that become elements, and
// appending those pieces to a chain.
#include <cmath>
#include <cstdlib>

#include "rvl/rvl_internal.h"
#include "tx_math.h"

namespace {

constexpr double kTwoPi = 2.0 * kPi;
// Shared by all divisions in the process and read during each one, so a change made through
// slSetRvlArcDiv affects every later arc.
unsigned char g_arcDivisionMode = 0; // 1: equal pieces; otherwise fixed step and remainder

txpos LineNormal(const txpos& start, const txpos& end)
{
    const double dx = end.x - start.x;
    const double dz = end.z - start.z;
    const double length = std::sqrt(dx * dx + dz * dz);
    // The direction turned by a quarter in the x, z plane. A line at constant x running towards
    // greater z gets (1, 0, 0), away from the axis. Below a length of 1e-10 the vector stays
    // unscaled, which avoids dividing by zero.
    txpos n{dz, 0, -dx};
    if (length >= 1e-10)
        n = txpos{dz / length, 0, -dx / length};
    return n;
}

void DivideLine(txpos start, txpos end, long division, rvl::PieceSink sink, void* context)
{
    // A division below 1 still yields one piece.
    const long n = division >= 1 ? division : 1;
    const txpos normal = LineNormal(start, end);
    txpos from = start;
    long stop = 0;
    for (long i = 0; i < n; ++i) {
        // The last piece takes the given end itself instead of a computed point, so rounding
        // cannot open a gap to the next element. With n = 4 the first piece ends at a quarter of
        // the way.
        txpos to = end;
        if (i + 1 < n) {
            const double f = static_cast<double>(i + 1) / static_cast<double>(n);
            to = txpos{start.x + f * (end.x - start.x), start.y, start.z + f * (end.z - start.z)};
        }
        sink(context, from, to, normal, normal, kRvlLine, txpos{0, 0, 0}, 0.0, &stop);
        from = to;
    }
}

double AngleOf(const txpos& p, const txpos& center)
{
    // Measured from the z axis towards x, hence the order of the arguments. Clockwise arcs run
    // with falling angle.
    return std::atan2(p.x - center.x, p.z - center.z);
}

void DivideArc(long kind, txpos start, txpos end, txpos center, long division, rvl::PieceSink sink, void* context)
{
    const bool clockwise = kind == kRvlArcCw;
    const double r1 = std::sqrt(rvl::Dist2(start, center));
    const double r2 = std::sqrt(rvl::Dist2(end, center));
    const double thetaStart = AngleOf(start, center);
    double thetaEnd = AngleOf(end, center);
    // Coinciding ends mean a full turn, not an empty arc. Otherwise the end angle is shifted by a
    // turn when needed so that it lies beyond the start in the arc's sense: clockwise from -170 to
    // 170 degrees becomes -170 to -190, a sweep of 20.
    if (rvl::Near(start, end, 1e-10))
        thetaEnd = clockwise ? thetaStart - kTwoPi : thetaStart + kTwoPi;
    else if (clockwise && thetaStart < thetaEnd)
        thetaEnd -= kTwoPi;
    else if (!clockwise && thetaEnd < thetaStart)
        thetaEnd += kTwoPi;
    const double sweep = std::fabs(thetaEnd - thetaStart);
    // The division counts pieces per full turn, not per arc. Below 1 it is chosen from the radius,
    // between 2 and 24.
    const long perTurn = division >= 1 ? division : slGetArcDivCnt(r2, 0.1, 2, 24);
    double step = kTwoPi / static_cast<double>(perTurn);
    // Whole steps plus one for the remainder. At 24 per turn a step is 15 degrees, so an arc of
    // 100 degrees gives 6 + 1 = 7.
    long count = std::labs(static_cast<long>((thetaEnd - thetaStart) / step)) + 1;
    // An arc is cut into at least four parts: 40 degrees at 15 a step would give 3, and becomes
    // four steps of 10.
    if (count < 4) {
        count = 4;
        step = sweep / 4.0;
    }
    // Equal pieces spread the sweep over the count, so 100 degrees become seven pieces of about
    // 14.3. Otherwise there are six of 15 and a last one of 10.
    if (g_arcDivisionMode == 1)
        step = sweep / static_cast<double>(count);
    const double sense = clockwise ? -1.0 : 1.0;
    // Normals point away from the centre on clockwise arcs and towards it on the others.
    const double normalSign = clockwise ? 1.0 : -1.0;
    auto normalAt = [&](double theta) { return txpos{normalSign * std::sin(theta), 0, normalSign * std::cos(theta)}; };
    const double lastShortBy = 0.1 * kPi / 180.0;
    txpos from = start;
    double fromAngle = thetaStart;
    long stop = 0;
    for (long k = 1;; ++k) {
        const double angle = thetaStart + sense * static_cast<double>(k) * step;
        // With a fixed step, a remainder of up to 0.1 degree is taken into the current piece, so
        // no sliver is left over.
        const bool last = g_arcDivisionMode == 1 ? k >= count : sense * (thetaEnd - angle) <= lastShortBy;
        const double toAngle = last ? thetaEnd : angle;
        // The last piece ends on the given end point, whereas the points between are set from the
        // start's radius and height.
        const txpos to = last ? end : txpos{center.x + r1 * std::sin(angle), start.y, center.z + r1 * std::cos(angle)};
        sink(context, from, to, normalAt(fromAngle), normalAt(toAngle), kind, center, r1, &stop);
        // The sink can end the division early, but the piece just delivered has already been
        // handed over.
        if (last || stop == kRvlStopDivision)
            return;
        from = to;
        fromAngle = toAngle;
    }
}

// Holds what the public callback expects beyond the geometry, since that callback has no context
// argument of its own.
struct PublicCall {
    SLrvlPieceFn callback;
    long color;
    long bits;
    tagRvlAux aux;
};

void ToPublicCallback(void* context, txpos start, txpos end, txpos startNormal, txpos endNormal, long kind,
                      txpos center, double radius, long* stop)
{
    const auto* call = static_cast<const PublicCall*>(context);
    call->callback(start, end, startNormal, endNormal, call->color, call->bits, call->aux, kind, center, radius, stop);
}

// Points at the appender's own link and last element, so each appended piece moves the appender
// on.
struct AppendCall {
    tagRvlForms*** link;
    tagRvlForms** last;
    long* status;
    long color;
    long bits;
    const tagRvlAux* aux;
};

void AppendPiece(void* context, txpos start, txpos end, txpos startNormal, txpos endNormal, long kind, txpos center,
                 double radius, long*)
{
    auto* call = static_cast<AppendCall*>(context);
    tagRvlForms* form = slGetRvlFormHeap();
    // The failure is passed back through status, and pieces linked earlier stay in the chain.
    if (!form) {
        *call->status = kSlErrNoMemory;
        return;
    }
    form->start = start;
    form->end = end;
    form->startNormal = startNormal;
    form->endNormal = endNormal;
    form->kind = static_cast<int32_t>(kind);
    form->center = center;
    form->radius = radius;
    form->color = static_cast<int16_t>(call->color);
    // The state keeps the low 16 bits and attr the whole value: bits of 0x10001 give state 1 and
    // attr 65537.
    form->state = static_cast<uint16_t>(call->bits & 0xffff);
    form->attr = static_cast<int32_t>(call->bits);
    form->aux = *call->aux;
    form->auxPtr = nullptr;
    form->next = nullptr;
    form->id = 0;
    **call->link = form;
    *call->link = &form->next;
    *call->last = form;
}

} // namespace

// Pieces reach the sink in order from start to end, before this returns. Any kind other than a
// line or the two arcs yields no piece.
void rvl::DivideInto(long kind, txpos start, txpos end, txpos center, long division, PieceSink sink, void* context)
{
    if (kind == kRvlLine)
        DivideLine(start, end, division, sink, context);
    else if (kind == kRvlArcCw || kind == kRvlArcCcw)
        DivideArc(kind, start, end, center, division, sink, context);
}

// Sums cross products of successive start points and closes the outline from the last start to the
// first. Arcs count as chords and an empty chain gives 0. With z to the right and x upwards, a
// counter-clockwise unit square gives -2.
double rvl::TwiceSignedArea(const tagRvlForms* first)
{
    double sum = 0;
    for (const tagRvlForms* f = first; f; f = f->next) {
        const txpos& next = f->next ? f->next->start : first->start;
        sum += next.z * f->start.x - next.x * f->start.z;
    }
    return sum;
}

rvl::Appender::Appender(tagRvlForms** head) : link_(head)
{
    // Ends with link_ at the empty next field of the last element, or at the head itself when the
    // chain is empty, so appending needs no special case. The head pointer must not be null.
    while (*link_) {
        last_ = *link_;
        link_ = &(*link_)->next;
    }
}

long rvl::Appender::Put(long kind, txpos start, txpos end, txpos center, long color, long bits, const tagRvlAux& aux,
                        long division)
{
    long status = kSlOk;
    AppendCall call{&link_, &last_, &status, color, bits, &aux};
    DivideInto(kind, start, end, center, division, AppendPiece, &call);
    // The return value concerns this call alone, while status_ keeps a failure even if later calls
    // succeed.
    if (status != kSlOk)
        status_ = status;
    return status;
}

SL_API void slRvl2Lines(long kind, txpos start, txpos end, txpos center, long color, long bits, tagRvlAux aux,
                        SLrvlPieceFn callback, long division)
{
    if (!callback)
        return;
    PublicCall call{callback, color, bits, aux};
    // The call record lives on this stack frame, which is enough because the pieces are delivered
    // before DivideInto returns.
    rvl::DivideInto(kind, start, end, center, division, ToPublicCallback, &call);
}

SL_API void slRvlDivideWith(long kind, txpos start, txpos end, txpos center, long division, SLrvlPieceSink sink,
                            void* context)
{
    if (sink)
        rvl::DivideInto(kind, start, end, center, division, sink, context);
}

SL_API void slSetRvlArcDiv(unsigned char mode)
{
    // 1 selects equal pieces, and any other value selects the fixed step with a remainder.
    g_arcDivisionMode = mode;
}

SL_API long slGetArcDivCnt(double radius, double tolerance, long minimum, long maximum)
{
    const double tol = tolerance > 1e-10 ? tolerance : 0.1;
    // Small radii go straight to the minimum. This also keeps the quotient below positive, within
    // the range of acos.
    if (radius <= tol || radius - 0.01 <= 0.001)
        return minimum;
    // Chords whose sagitta is 0.01.
    const long n = static_cast<long>(std::floor(kTwoPi / (2.0 * std::acos((radius - 0.01) / radius))));
    if (n < minimum)
        return minimum;
    return n > maximum ? maximum : n;
}

SL_API long slPutRvlForm(tagRvlForms** head, long kind, txpos start, txpos end, txpos center, long color, long bits,
                         tagRvlAux aux, long division)
{
    if (!head)
        return kSlErrGeneral;
    // The appender walks the chain to its end on each call, so for many pieces it is cheaper to
    // keep one rvl::Appender.
    rvl::Appender appender(head);
    return appender.Put(kind, start, end, center, color, bits, aux, division);
}
