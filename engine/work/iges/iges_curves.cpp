// The IGES import's curves as polylines: each curve type sampled with a fixed step count,
// composite curves joined, and the closed trimming loops of trimmed surfaces.
#include "work/iges/iges_curves.h"

#include <algorithm>
#include <cmath>

#include "core/engine_status.h"
#include "tx_math.h"

namespace {

// Turns curve entities into points appended to one growing IgesPointList. A plain curve and a
// trimming loop both look up the directory entry and go through appendEntry, which samples the
// curve and then applies the entry's matrix to just the points it added. Composites call back into
// appendEntry for their members, sharing a chain of open composite pointers that stops cycles.
// Failures are kept in reader.result, and points appended before a failure stay in the list, so
// the return value must be checked before the list is used.
constexpr double kTwoPi = 2 * kPi;

// Rounding can push a ratio to 1.0000000001, for which acos returns NaN; the clamp makes that
// angle 0.
double clampedAcos(double v) { return std::acos(std::clamp(v, -1.0, 1.0)); }

// The walk of a parameter from t1 to t2 in steps, the last value exactly t2; first and last
// points are the given end points.
template <class Point>
void walkParameter(double t1, double t2, long steps, const double start[2], const double end[2], double zt,
                   IgesPointList& out, Point point)
{
    // Callers ensure steps is at least 1. The loop adds steps + 1 points: from 0 to 1 in 4 steps,
    // the inner values are 0.25, 0.5 and 0.75.
    const double d = (t2 - t1) / static_cast<double>(steps);
    for (long i = 0; i <= steps; ++i) {
        if (i == 0)
            out.add(start[0], start[1], zt);
        else if (i == steps)
            out.add(end[0], end[1], zt);
        else {
            // Rising walks are capped at t2 and falling ones floored at it, so rounding in i * d
            // cannot pass the end.
            const double t = d >= 0 ? std::min(t1 + static_cast<double>(i) * d, t2) : std::max(t1 + static_cast<double>(i) * d, t2);
            double x = 0, y = 0;
            point(t, x, y);
            out.add(x, y, zt);
        }
    }
}

// The angle of (px, py) on an ellipse with half axes a and b, in [0, 2 pi).
double ellipseAngle(double px, double py, double a, double b)
{
    // acos covers only 0 to pi; a negative py mirrors the angle into the lower half. For (0, -b)
    // it gives pi / 2, and the result is 3 pi / 2.
    const double t = clampedAcos(px / a);
    return std::sin(t) * b * py < 0 ? kTwoPi - t : t;
}

void tessHyperbola(const IgesConic& c, long steps, IgesPointList& out, const double start[2], const double end[2])
{
    double t1 = 0, t2 = 0;
    bool xAxis = false;
    double a = 0, b = 0;
    if (c.f * c.a < 0 && c.c * c.f > 0) { // transverse axis x
        xAxis = true;
        a = std::sqrt(-c.f / c.a);
        b = std::sqrt(c.f / c.c);
        auto param = [&](double x, double y) {
            // acos loses the sign of y, so t is negated where b * tan(t) and y disagree. With a =
            // b = 1 and the point (1.414, -1), pi / 4 becomes -pi / 4.
            const double t = clampedAcos(a / x);
            return (b * std::tan(t) < 0) != (y < 0) ? -t : t;
        };
        t1 = param(c.x1, c.y1);
        t2 = param(c.x2, c.y2);
    } else if (c.f * c.a > 0 && c.c * c.f < 0) { // transverse axis y
        a = std::sqrt(c.f / c.a);
        b = std::sqrt(-c.f / c.c);
        t1 = std::atan(c.x1 / a);
        t2 = std::atan(c.x2 / a);
    }
    // Both parameters also stay 0 when neither sign pattern above matched; only the start point is
    // added then.
    if (t1 == 0 && t2 == 0) {
        out.add(start[0], start[1], c.zt);
        return;
    }
    // the lower branch of a y-axis hyperbola keeps the sign of the end points' y
    const double ySign = c.y1 < 0 ? -1.0 : 1.0;
    walkParameter(t1, t2, steps, start, end, c.zt, out, [&](double t, double& x, double& y) {
        if (xAxis) {
            x = a / std::cos(t);
            y = b * std::tan(t);
        } else {
            x = a * std::tan(t);
            y = ySign * b / std::cos(t);
        }
    });
}

// Expects the vertex at the origin. With A = 1, E = -2 and x from 0 to 4, y = -(A / E) x * x runs
// from 0 to 8.
void tessParabola(const IgesConic& c, long steps, IgesPointList& out, const double start[2], const double end[2])
{
    const bool byY = c.a == 0 || c.e == 0;
    double t1 = byY ? c.y1 : c.x1, t2 = byY ? c.y2 : c.x2;
    // The y form divides by D, so such input is sent to the single-point exit below.
    if (byY && (c.c == 0 || c.d == 0))
        t1 = t2 = 0;
    if (t1 == 0 && t2 == 0) {
        out.add(start[0], start[1], c.zt);
        return;
    }
    // Negating both ends makes the walk rise: 3 to -1 is walked as -3 to 1, and s turns the sign
    // back.
    const double sign = t2 <= t1 ? -1.0 : 1.0;
    walkParameter(sign * t1, sign * t2, steps, start, end, c.zt, out, [&](double t, double& x, double& y) {
        const double s = sign * t;
        if (byY) {
            x = -(c.c / c.d) * s * s;
            y = s;
        } else {
            x = s;
            y = -(c.a / c.e) * s * s;
        }
    });
}

bool igesTessComposite(IgesReader& reader, const IgesEntry& entry, long steps, IgesPointList& out,
                     std::vector<long>& chain);

// An unhandled entity type, or a line when withLines is false, adds nothing and still returns
// true.
bool appendEntry(IgesReader& reader, long pointer, const IgesEntry& entry, long steps, IgesPointList& out,
                 bool withLines, std::vector<long>& chain)
{
    const size_t from = out.size();
    switch (entry.type) {
    case 100: {
        IgesArc arc;
        if (!igesReadArc(reader, entry, arc))
            return false;
        igesTessArc(arc, steps, out);
        break;
    }
    case 102:
        // A pointer already in the chain means a composite contains itself, directly or through
        // others, and would recurse without end.
        if (std::find(chain.begin(), chain.end(), pointer) != chain.end() ||
            static_cast<long>(chain.size()) >= kIgesMaxChainDepth) {
            reader.result = reader.result ? reader.result : kMsgFileUnreadable;
            return false;
        }
        chain.push_back(pointer);
        if (!igesTessComposite(reader, entry, steps, out, chain))
            return false;
        // Removed after use, so the same composite may appear twice side by side; only nesting
        // within itself is an error.
        chain.pop_back();
        break;
    case 104: {
        IgesConic conic;
        if (!igesReadConic(reader, entry, conic))
            return false;
        igesTessConic(conic, steps, out);
        break;
    }
    case 106: {
        IgesCopious copious;
        if (!igesReadCopious(reader, entry, copious))
            return false;
        igesTessCopious(copious, out);
        break;
    }
    case 110: {
        IgesLine line;
        if (!withLines)
            return true;
        if (!igesReadLine(reader, entry, line))
            return false;
        igesTessLine(line, out);
        break;
    }
    case 112: {
        IgesSplineCurve curve;
        if (!igesReadSplineCurve(reader, entry, curve))
            return false;
        igesTessSplineCurve(curve, steps, out);
        break;
    }
    case 126: {
        IgesNurbsCurve curve;
        if (!igesReadNurbsCurve(reader, entry, curve))
            return false;
        igesTessNurbsCurve(curve, steps, out);
        break;
    }
    default:
        return true;
    }
    if (entry.matrix != 0) {
        const IgesMatrix m = igesComposeMatrix(reader, entry.matrix);
        igesTransformPoints(out, from, m);
    }
    return reader.result == 0;
}

bool igesTessComposite(IgesReader& reader, const IgesEntry& entry, long steps, IgesPointList& out,
                     std::vector<long>& chain)
{
    std::vector<long> members;
    if (!igesReadComposite(reader, entry, members))
        return false;
    const size_t start = out.size();
    for (size_t i = 0; i < members.size(); ++i) {
        IgesEntry member;
        if (!igesReadDirectory(reader, members[i], member) ||
            !appendEntry(reader, members[i], member, steps, out, true, chain))
            return false;
        // the next member's first point stands in the joint once
        if (i + 1 < members.size() && out.size() > start)
            out.truncate(out.size() - 1);
        // Checked after each member, so growth stops at the first member that passes the limit.
        if (out.size() > kIgesMaxLoopPoints) {
            reader.result = kEngNoMemory;
            return false;
        }
    }
    return true;
}

} // namespace

void igesTransformPoint(const IgesMatrix& m, double p[3])
{
    // The inputs are copied because p is overwritten while later rows still need the old values.
    const double x = p[0], y = p[1], z = p[2];
    for (int row = 0; row < 3; ++row)
        p[row] = m.r[row * 3] * x + m.r[row * 3 + 1] * y + m.r[row * 3 + 2] * z + m.t[row];
}

void igesTransformPoints(IgesPointList& list, size_t from, const IgesMatrix& matrix)
{
    for (size_t i = from; i < list.size(); ++i) {
        double p[3] = {list.x[i], list.y[i], list.z[i]};
        igesTransformPoint(matrix, p);
        list.x[i] = p[0];
        list.y[i] = p[1];
        list.z[i] = p[2];
    }
}

void igesTessArc(const IgesArc& c, long steps, IgesPointList& out)
{
    const double start[2] = {c.x2, c.y2}, end[2] = {c.x3, c.y3};
    const double r = std::hypot(c.x2 - c.x1, c.y2 - c.y1);
    // The negated comparison also catches a NaN radius, and must come before the angles, which
    // divide by r.
    if (!(r > 0) || steps < 1) {
        out.add(c.x2, c.y2, c.zt);
        return;
    }
    auto angle = [&](double px, double py) {
        const double a = clampedAcos((px - c.x1) / r);
        return std::sin(a) * r * (py - c.y1) < 0 ? kTwoPi - a : a;
    };
    double a1 = angle(c.x2, c.y2), a2 = angle(c.x3, c.y3);
    // The arc runs counterclockwise, so the end angle may not be below the start angle. From 270
    // to 90 degrees, the end becomes 450 and the sweep 180.
    if (a1 > a2)
        a2 += kTwoPi;
    if (c.x2 == c.x3 && c.y2 == c.y3) {
        a1 = 0;
        a2 = kTwoPi;
    }
    walkParameter(a1, a2, steps, start, end, c.zt, out, [&](double a, double& x, double& y) {
        x = c.x1 + r * std::cos(a);
        y = c.y1 + r * std::sin(a);
    });
}

void igesTessConic(const IgesConic& c, long steps, IgesPointList& out)
{
    const double start[2] = {c.x1, c.y1}, end[2] = {c.x2, c.y2};
    if (steps < 1) {
        out.add(c.x1, c.y1, c.zt);
        return;
    }
    if (c.form == 2) {
        tessHyperbola(c, steps, out, start, end);
        return;
    }
    if (c.form != 1) {
        tessParabola(c, steps, out, start, end);
        return;
    }
    // A = 1, C = 4, F = -4 gives half axes 2 and 1. Wrong signs give NaN and a zero A or C gives
    // no finite value; the test below turns both into a single point.
    const double a = std::sqrt(-c.f / c.a), b = std::sqrt(-c.f / c.c);
    if (!(a > 0) || !(b > 0) || !std::isfinite(a) || !std::isfinite(b)) {
        out.add(c.x1, c.y1, c.zt);
        return;
    }
    double t1 = ellipseAngle(c.x1, c.y1, a, b), t2 = ellipseAngle(c.x2, c.y2, a, b);
    if (t2 < t1)
        t2 += kTwoPi;
    if (c.x1 == c.x2 && c.y1 == c.y2) {
        t1 = 0;
        t2 = kTwoPi;
    }
    walkParameter(t1, t2, steps, start, end, c.zt, out, [&](double t, double& x, double& y) {
        x = a * std::cos(t);
        y = b * std::sin(t);
    });
}

void igesTessCopious(const IgesCopious& copious, IgesPointList& out)
{
    for (size_t i = 0; i + 2 < copious.points.size(); i += 3)
        out.add(copious.points[i], copious.points[i + 1], copious.points[i + 2]);
}

void igesTessLine(const IgesLine& line, IgesPointList& out)
{
    out.add(line.p[0], line.p[1], line.p[2]);
    out.add(line.p[3], line.p[4], line.p[5]);
}

void igesTessSplineCurve(const IgesSplineCurve& curve, long steps, IgesPointList& out)
{
    // Whole-number division shares the steps among the segments: 20 steps over 4 segments give 5
    // points each. igesReadSplineCurve refuses n below 1, so the divisor is not 0.
    const long n = steps / curve.n;
    for (long i = 0; i < curve.n; ++i) {
        const double* c = &curve.coefficients[static_cast<size_t>(i) * 12];
        const double span = curve.breaks[static_cast<size_t>(i) + 1] - curve.breaks[static_cast<size_t>(i)];
        for (long j = 0; j < n; ++j) {
            // s counts from the segment's own start. With 5 points and a span of 2 it takes 0,
            // 0.5, 1, 1.5 and 2, so a joint between segments is added twice.
            const double s = n > 1 ? static_cast<double>(j) * span / static_cast<double>(n - 1) : 0;
            double p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = c[4 * k] + s * (c[4 * k + 1] + s * (c[4 * k + 2] + s * c[4 * k + 3]));
            out.add(p[0], p[1], p[2]);
        }
    }
}

// For knots 0 0 0 1 1 1, order 3 and t = 0.5, interval 2 holds t. Order 2 gives 0, 0.5, 0.5, order
// 3 gives 0.25, 0.5, 0.25, and the returned index is 0.
long igesBsplineBasis(const std::vector<double>& knots, long order, double t, double tmax, std::vector<double>& basis)
{
    const long knotCount = static_cast<long>(knots.size());
    const long count = knotCount - order;
    // There is one slot for each knot interval, more than the final count, because the recursion
    // reads entry i + 1; the surplus is cut off at the end.
    basis.assign(static_cast<size_t>(std::max(knotCount - 1, 0L)), 0.0);
    t = std::min(t, tmax);
    const bool atEnd = t >= tmax;
    long j = -1;
    for (long i = 0; i + 1 < knotCount && count > 0; ++i) {
        const double a = knots[static_cast<size_t>(i)], b = knots[static_cast<size_t>(i) + 1];
        // The left-closed test would find no interval at the last knot, so the closed side
        // switches at tmax: for knots 0 0 1 1 and t = 1, the interval from 0 to 1 is taken.
        if ((!atEnd && a <= t && t < b) || (atEnd && a < t && t <= b)) {
            j = i;
            break;
        }
    }
    if (j < 0) {
        basis.assign(static_cast<size_t>(std::max(count, 0L)), 0.0);
        return 0;
    }
    basis[static_cast<size_t>(j)] = 1;
    // raise the order in place: ascending i reads N(i + 1) of the order below
    for (long p = 2; p <= order; ++p) {
        for (long i = std::max(0L, j - p + 1); i <= std::min(j, knotCount - p - 1); ++i) {
            const double ti = knots[static_cast<size_t>(i)], tip = knots[static_cast<size_t>(i + p)];
            const double left = knots[static_cast<size_t>(i + p - 1)] - ti;
            const double right = tip - knots[static_cast<size_t>(i + 1)];
            // Repeated knots make the divisor 0; such a term counts as 0.
            const double a = left != 0 ? (t - ti) / left * basis[static_cast<size_t>(i)] : 0;
            const double b = right != 0 ? (tip - t) / right * basis[static_cast<size_t>(i + 1)] : 0;
            basis[static_cast<size_t>(i)] = a + b;
        }
    }
    basis.resize(static_cast<size_t>(count));
    return std::min(std::max(0L, j - order + 1), count);
}

void igesTessNurbsCurve(const IgesNurbsCurve& curve, long steps, IgesPointList& out)
{
    std::vector<double> basis;
    const double d = (curve.v1 - curve.v0) / static_cast<double>(std::max(steps, 1L));
    for (long i = 0; i <= steps; ++i) {
        const double v = std::min(curve.v0 + static_cast<double>(i) * d, curve.v1);
        const long first = igesBsplineBasis(curve.knots, curve.m + 1, v, curve.v1, basis);
        double p[3] = {0, 0, 0}, w = 0;
        // At most m + 1 basis functions are nonzero at v. The reader loads k + m + 2 knots for k +
        // 1 points, so basis has one value for each weight.
        for (long k = first; k < static_cast<long>(basis.size()) && k <= first + curve.m; ++k) {
            const double nw = basis[static_cast<size_t>(k)] * curve.weights[static_cast<size_t>(k)];
            for (int c = 0; c < 3; ++c)
                p[c] += nw * curve.points[static_cast<size_t>(k) * 3 + static_cast<size_t>(c)];
            w += nw;
        }
        if (curve.polynomial)
            w = 1;
        if (w != 0)
            out.add(p[0] / w, p[1] / w, p[2] / w);
    }
}

bool igesAppendCurve(IgesReader& reader, long pointer, long steps, IgesPointList& out, bool withLines)
{
    IgesEntry entry;
    std::vector<long> chain;
    return igesReadDirectory(reader, pointer, entry) && appendEntry(reader, pointer, entry, steps, out, withLines, chain);
}

// missing is set here but not cleared, so the caller must start it as false.
bool igesLoadTrimLoop(IgesReader& reader, long pointer, long steps, bool modelSpace, IgesPointList& out, bool& missing)
{
    IgesEntry entry;
    IgesCurveOnSurface cos;
    out = IgesPointList();
    if (!igesReadDirectory(reader, pointer, entry) || !igesReadCurveOnSurface(reader, entry, cos))
        return false;
    // BPTR is preferred unless model space is asked for. There is no fallback from CPTR to BPTR:
    // with modelSpace set and CPTR 0, the loop counts as missing.
    const long curve = (cos.bptr == 0 || modelSpace) ? cos.cptr : cos.bptr;
    IgesEntry curveEntry;
    if (curve != 0 && !igesReadDirectory(reader, curve, curveEntry))
        return false;
    if (curve == 0 || curveEntry.type == 0 || curveEntry.params == 0) {
        missing = true;
        return true;
    }
    std::vector<long> chain;
    // The false drops a line that stands alone as the loop's curve; lines inside a composite are
    // still added, because igesTessComposite passes true.
    if (!appendEntry(reader, curve, curveEntry, steps, out, false, chain))
        return false;
    // The last point is overwritten, not followed by a copy, so the count stays the same. Closing
    // before the matrix sends both ends through the same arithmetic, which keeps them equal.
    if (out.size() > 0) {
        out.x.back() = out.x.front();
        out.y.back() = out.y.front();
        out.z.back() = out.z.front();
    }
    if (entry.matrix != 0)
        igesTransformPoints(out, 0, igesComposeMatrix(reader, entry.matrix));
    return reader.result == 0;
}
