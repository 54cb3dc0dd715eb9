// Refresh of a profile after many cuts: runs of arc pieces on one circle become one arc
// again, neighbours that do not meet are trimmed or extended to their intersection,
// degenerate elements go, and every arc is divided afresh into 10-degree pieces.
#include <cmath>
#include <vector>

#include "rvl/rvl_internal.h"
#include "sl_wireframe.h"
#include "tx_math.h"

namespace {

using rvl::P2;

// Facing ends no further apart than this are passed on without a join, so a smaller gap stays as
// it is.
constexpr double kJoinGap = 1e-5;
constexpr double kRunCentre = 1e-5;
// Slack for tangency: a line or circle that misses by up to 1e-7 still yields one touching point.
constexpr double kSolverTolerance = 1e-7;
constexpr long kArcPiecesPerTurn = 36;

bool IsArc(int32_t kind)
{
    return kind == kRvlArcCw || kind == kRvlArcCcw;
}

double Wrap360(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

double Dist(P2 a, P2 b)
{
    return std::sqrt(rvl::Length2(a - b));
}

double Dot(P2 a, P2 b)
{
    return a.z * b.z + a.x * b.x;
}

// A line or an arc in the profile plane; arcs by centre, radius and angles in degrees.
struct Piece {
    bool arc = false;
    bool clockwise = false; // arcs: angle decreasing
    P2 start{}, end{};      // lines
    P2 center{};
    double radius = 0, startAngle = 0, endAngle = 0;
    // Supplies colour, attributes and aux data, and for arcs the kind, when the piece is written.
    // It points into the source profile, which has to outlive the pass.
    const tagRvlForms* source = nullptr;

    double AngleOf(P2 p) const { return Wrap360(std::atan2(p.x - center.x, p.z - center.z) * 180.0 / kPi); }
    // Carries z and x in the first two coordinates for slRoundPointGrid. An arc's end is computed
    // from its angle each time, so it can differ slightly from the point the angle was taken from.
    P2 PointAt(double degrees) const
    {
        const double a = degrees * kPi / 180.0;
        txpos p{center.z + radius * std::cos(a), center.x + radius * std::sin(a), 0};
        slRoundPointGrid(&p);
        return {p.x, p.y};
    }
    P2 First() const { return arc ? PointAt(startAngle) : start; }
    P2 Last() const { return arc ? PointAt(endAngle) : end; }
    // On an arc only the angle is stored, so a point off the circle is in effect moved onto it
    // along the radius.
    void SetFirst(P2 p)
    {
        if (arc)
            startAngle = AngleOf(p);
        else
            start = p;
    }
    void SetLast(P2 p)
    {
        if (arc)
            endAngle = AngleOf(p);
        else
            end = p;
    }
};

Piece LineOf(const tagRvlForms& f)
{
    Piece p;
    p.start = {f.start.z, f.start.x};
    p.end = {f.end.z, f.end.x};
    p.source = &f;
    return p;
}

Piece ArcOf(const tagRvlForms& f, P2 from, P2 to)
{
    Piece p;
    p.arc = true;
    p.clockwise = f.kind == kRvlArcCw;
    p.center = {f.center.z, f.center.x};
    p.radius = f.radius;
    p.startAngle = p.AngleOf(from);
    p.endAngle = p.AngleOf(to);
    p.source = &f;
    return p;
}

Piece PieceOf(const tagRvlForms& f)
{
    return IsArc(f.kind) ? ArcOf(f, {f.start.z, f.start.x}, {f.end.z, f.end.x}) : LineOf(f);
}

// Crossings of the pieces taken as infinite lines and full circles.
std::vector<P2> Intersections(const Piece& a, const Piece& b)
{
    std::vector<P2> points;
    if (!a.arc && !b.arc) {
        const P2 r = a.end - a.start, s = b.end - b.start;
        const double den = rvl::Cross(r, s);
        // Dividing by the lengths makes this a test on the sine of the angle between the lines.
        // Parallel lines, and a line of no length, yield no point.
        if (std::fabs(den) > 1e-14 * std::sqrt(rvl::Length2(r) * rvl::Length2(s))) {
            const double t = rvl::Cross(b.start - a.start, s) / den;
            points.push_back({a.start.z + t * r.z, a.start.x + t * r.x});
        }
        return points;
    }
    if (a.arc != b.arc) {
        const Piece& line = a.arc ? b : a;
        const Piece& circle = a.arc ? a : b;
        const P2 d = line.end - line.start;
        const double l2 = rvl::Length2(d);
        if (l2 == 0)
            return points;
        const double t = Dot(circle.center - line.start, d) / l2;
        const P2 foot{line.start.z + t * d.z, line.start.x + t * d.x};
        const double h = Dist(foot, circle.center);
        if (h > circle.radius + kSolverTolerance)
            return points;
        // The tangent case comes before the root, because h may exceed the radius by the tolerance
        // and would make the argument negative.
        if (std::fabs(h - circle.radius) <= kSolverTolerance) {
            points.push_back(foot);
            return points;
        }
        // Half the chord, as a multiple of the line's length: radius 5 and h = 3 give 4, which for
        // a line of length 2 is a factor of 2.
        const double along = std::sqrt(circle.radius * circle.radius - h * h) / std::sqrt(l2);
        points.push_back({foot.z - along * d.z, foot.x - along * d.x});
        points.push_back({foot.z + along * d.z, foot.x + along * d.x});
        return points;
    }
    const double d = Dist(a.center, b.center);
    if (d == 0 || d > a.radius + b.radius + kSolverTolerance || d < std::fabs(a.radius - b.radius) - kSolverTolerance)
        return points;
    // Distance from the first centre to the common chord. Two radii of 5 with centres 6 apart give
    // 3, so h2 is 16 and the crossings lie 4 to either side.
    const double along = (a.radius * a.radius - b.radius * b.radius + d * d) / (2 * d);
    const double h2 = a.radius * a.radius - along * along;
    const P2 u{(b.center.z - a.center.z) / d, (b.center.x - a.center.x) / d};
    const P2 m{a.center.z + along * u.z, a.center.x + along * u.x};
    // Also catches a negative h2, which the slack in the distance test lets through.
    if (h2 <= kSolverTolerance * kSolverTolerance) {
        points.push_back(m);
        return points;
    }
    const double h = std::sqrt(h2);
    points.push_back({m.z - h * u.x, m.x + h * u.z});
    points.push_back({m.z + h * u.x, m.x - h * u.z});
    return points;
}

P2 FootOn(const Piece& line, P2 p)
{
    const P2 d = line.end - line.start;
    const double l2 = rvl::Length2(d);
    const double t = l2 > 0 ? Dot(p - line.start, d) / l2 : 0;
    return {line.start.z + t * d.z, line.start.x + t * d.x};
}

// Tells Run which piece a join has made superfluous: a dropped previous piece is not written,
// while a dropped current piece is skipped and the previous one stays pending.
enum class Drop { kNone, kPrevious, kCurrent };

// Of one crossing, that one; of two, the one nearest `near` that `onArc` accepts. False
// when neither is accepted.
template <typename OnArc>
bool ChooseCrossing(const std::vector<P2>& points, P2 near, OnArc onArc, P2* chosen)
{
    *chosen = points[0];
    // The list must not be empty. A lone point is taken without asking onArc.
    if (points.size() != 2)
        return true;
    bool found = false;
    double best = 0;
    for (P2 p : points) {
        if (!onArc(p))
            continue;
        const double d = Dist(p, near);
        if (!found || d <= best) {
            best = d;
            *chosen = p;
            found = true;
        }
    }
    return found;
}

Drop JoinLineArc(Piece& line, Piece& arc)
{
    const std::vector<P2> points = Intersections(line, arc);
    if (points.empty()) {
        const P2 foot = FootOn(line, arc.center);
        line.end = foot;
        arc.startAngle = arc.AngleOf(foot);
        return Drop::kNone;
    }
    P2 x;
    // a crossing on the arc's own side lies less than half a turn before its end
    const auto beforeArcEnd = [&arc](P2 p) {
        // The sweep from p to the arc's end in the arc's own direction. For a counter-clockwise
        // arc ending at 90 degrees, a crossing at 30 leaves 60 and is accepted; one at 150 leaves
        // 300 and is refused.
        return Wrap360(arc.clockwise ? arc.AngleOf(p) - arc.endAngle : arc.endAngle - arc.AngleOf(p)) <= 180.0;
    };
    if (!ChooseCrossing(points, arc.First(), beforeArcEnd, &x))
        return Drop::kPrevious;
    const P2 oldDir = line.end - line.start;
    line.end = x;
    arc.startAngle = arc.AngleOf(x);
    // A negative product means the crossing lies behind the line's start, so the trimmed line
    // would run backwards. It is dropped, and the arc keeps its new start.
    return Dot(line.end - line.start, oldDir) >= 0 ? Drop::kNone : Drop::kPrevious;
}

// Mirrors JoinLineArc, with the sweep measured from the arc's start. Here the line is the current
// piece, so when it is dropped the arc stays pending and is joined to the next element instead.
Drop JoinArcLine(Piece& arc, Piece& line)
{
    const std::vector<P2> points = Intersections(arc, line);
    if (points.empty()) {
        const P2 foot = FootOn(line, arc.center);
        line.start = foot;
        arc.endAngle = arc.AngleOf(foot);
        return Drop::kNone;
    }
    P2 x;
    const auto afterArcStart = [&arc](P2 p) {
        return Wrap360(arc.clockwise ? arc.startAngle - arc.AngleOf(p) : arc.AngleOf(p) - arc.startAngle) <= 180.0;
    };
    if (!ChooseCrossing(points, arc.Last(), afterArcStart, &x))
        return Drop::kCurrent;
    const P2 oldDir = line.end - line.start;
    line.start = x;
    arc.endAngle = arc.AngleOf(x);
    return Dot(line.end - line.start, oldDir) >= 0 ? Drop::kNone : Drop::kCurrent;
}

Drop JoinArcs(Piece& a, Piece& b)
{
    const std::vector<P2> points = Intersections(a, b);
    if (!points.empty()) {
        // The crossing nearest to the gap joins both arcs there.
        const P2 gapEnd = a.Last(), gapStart = b.First();
        P2 x = points[0];
        if (points.size() == 2 &&
            Dist(points[1], gapEnd) + Dist(points[1], gapStart) < Dist(points[0], gapEnd) + Dist(points[0], gapStart))
            x = points[1];
        a.endAngle = a.AngleOf(x);
        b.startAngle = b.AngleOf(x);
        return Drop::kNone;
    }
    const double d = Dist(a.center, b.center);
    if (a.center.z == b.center.z && a.center.x == b.center.x && a.radius == b.radius) {
        const bool cw = a.clockwise;
        const double s = cw ? std::fmax(a.startAngle, b.startAngle) : std::fmin(a.startAngle, b.startAngle);
        const double e = cw ? std::fmin(a.endAngle, b.endAngle) : std::fmax(a.endAngle, b.endAngle);
        a.startAngle = b.startAngle = s;
        a.endAngle = b.endAngle = e;
        return Drop::kNone;
    }
    // Coinciding centres with different radii end here too, since d is 0; the division by d
    // further down relies on that.
    if (d <= std::fabs(a.radius - b.radius))
        return Drop::kNone; // one circle inside the other: no joint to make
    // Apart: each arc ends on the line through both centres, at the cut nearer to its gap end.
    const P2 u{(b.center.z - a.center.z) / d, (b.center.x - a.center.x) / d};
    auto nearer = [&u](const Piece& arc, P2 to) {
        const P2 p1{arc.center.z + arc.radius * u.z, arc.center.x + arc.radius * u.x};
        const P2 p2{arc.center.z - arc.radius * u.z, arc.center.x - arc.radius * u.x};
        return Dist(p1, to) <= Dist(p2, to) ? p1 : p2;
    };
    a.endAngle = a.AngleOf(nearer(a, a.Last()));
    b.startAngle = b.AngleOf(nearer(b, b.First()));
    return Drop::kNone;
}

// Changes both pieces in place. Two lines without a crossing are left as they are, gap included.
Drop Join(Piece& previous, Piece& current)
{
    if (!previous.arc && !current.arc) {
        const std::vector<P2> points = Intersections(previous, current);
        if (!points.empty()) {
            previous.end = points[0];
            current.start = points[0];
        }
        return Drop::kNone;
    }
    if (!previous.arc)
        return JoinLineArc(previous, current);
    if (!current.arc)
        return JoinArcLine(previous, current);
    return JoinArcs(previous, current);
}

// One piece is held back at a time: a join can still move the end of the previous piece, so it is
// written only when the next one has been dealt with. lastWritten_ remembers where the output
// stands, so that the end of Run can see whether a gap is left before the final piece.
class RefreshPass {
public:
    RefreshPass(const tagRvls* source, tagRvls* destination) : source_(source), out_(&destination->forms)
    {
        destination->color = source->color;
        destination->stepCount = source->stepCount;
        destination->subGrid = source->subGrid;
    }

    long Run()
    {
        const tagRvlForms* first = source_->forms;
        if (!first)
            return kSlOk;
        const P2 s{first->start.z, first->start.x};
        lastWritten_ = s;
        Piece previous = PieceOf(*first);
        long run = 0;
        double runStart = 0;
        const tagRvlForms* lastSource = first;
        for (const tagRvlForms* e = first->next; e; e = e->next) {
            lastSource = e;
            Piece current;
            if (IsArc(e->kind)) {
                const tagRvlForms* n = e->next;
                // A piece is skipped while the next one is an arc about the same centre, and the
                // last of the run takes over the first one's start angle. Pieces from 0 to 10, 10
                // to 20 and 20 to 30 degrees become one arc from 0 to 30, with the last piece's
                // centre, radius and source.
                if (n && IsArc(n->kind) && rvl::Near(n->center, e->center, kRunCentre)) {
                    if (run++ == 0)
                        runStart = ArcOf(*e, {e->start.z, e->start.x}, {e->end.z, e->end.x}).startAngle;
                    continue;
                }
                current = ArcOf(*e, {e->start.z, e->start.x}, {e->end.z, e->end.x});
                if (run > 0)
                    current.startAngle = runStart;
                run = 0;
            } else {
                current = LineOf(*e);
            }
            Drop drop = Drop::kNone;
            if (Dist(previous.Last(), current.First()) > kJoinGap)
                drop = Join(previous, current);
            if (drop == Drop::kCurrent)
                continue;
            if (drop == Drop::kNone)
                Write(previous);
            previous = current;
        }
        // The last piece has no successor to join, so it is led back to the profile's start to
        // close the loop.
        previous.SetLast(s);
        // A piece dropped just before the last one leaves the output short of it; a line with
        // colour 0 fills that gap.
        if (Dist(lastWritten_, previous.First()) > 1e-10) {
            Piece bridge;
            bridge.start = lastWritten_;
            bridge.end = previous.First();
            bridge.source = lastSource;
            Write(bridge, true);
        }
        Write(previous);
        return out_.status();
    }

private:
    void Write(const Piece& piece, bool bridge = false)
    {
        const P2 a = piece.First(), b = piece.Last();
        // A piece without length is not written, and lastWritten_ stays where it was.
        if (Dist(a, b) < 1e-10)
            return;
        const tagRvlForms& src = *piece.source;
        const long kind = piece.arc ? src.kind : kRvlLine;
        const txpos center = piece.arc ? txpos{piece.center.x, 0, piece.center.z} : txpos{};
        out_.Put(kind, txpos{a.x, 0, a.z}, txpos{b.x, 0, b.z}, center, bridge ? 0 : src.color, src.attr, src.aux,
                 piece.arc ? kArcPiecesPerTurn : 1);
        lastWritten_ = b;
    }

    const tagRvls* source_;
    rvl::Appender out_;
    P2 lastWritten_{};
};

long Pass(const tagRvls* source, tagRvls* destination)
{
    RefreshPass pass(source, destination);
    return pass.Run();
}

// Mode 1: the result's elements as one-piece lines that keep their arc data, bridged
// where neighbours do not meet.
long AsLines(const tagRvls* result, tagRvlForms** chain)
{
    rvl::Appender out(chain);
    for (const tagRvlForms* e = result->forms; e; e = e->next) {
        out.Put(kRvlLine, e->start, e->end, txpos{}, e->color, e->attr, e->aux, 1);
        // The element goes in as a line so that it stays in one piece; an arc gets its kind,
        // centre and radius back afterwards, provided the Put succeeded.
        if (tagRvlForms* put = out.LastPut(); put && IsArc(e->kind) && out.status() == kSlOk) {
            put->kind = e->kind;
            put->center = e->center;
            put->radius = e->radius;
        }
        // The last element is compared with the first, so a gap at the closing point is bridged as
        // well.
        const tagRvlForms* next = e->next ? e->next : result->forms;
        if (std::fabs(e->end.x - next->start.x) >= 1e-7 || std::fabs(e->end.z - next->start.z) >= 1e-7)
            out.Put(kRvlLine, e->end, next->start, txpos{}, 0, e->attr, e->aux, 1);
    }
    return out.status();
}

} // namespace

static long RefreshRvlUnguarded(tagRvls* destination, const tagRvls* source, int mode)
{
    if (!destination || !source)
        return kSlErrGeneral;
    // The source is read only while the first scratch profile is filled, and the destination is
    // written last, so both may be the same object.
    tagRvls* temp = slCreateRvl();
    tagRvls* result = slCreateRvl();
    long status = temp && result ? kSlOk : kSlErrNoMemory;
    if (status == kSlOk)
        status = Pass(source, temp);
    // The second pass reads what the first one wrote, so elements that became neighbours because
    // one between them was dropped are compared and joined as well.
    if (status == kSlOk)
        status = Pass(temp, result);
    // An empty result leaves the destination untouched and still counts as success.
    if (status == kSlOk && result->forms) {
        if (mode == 1) {
            tagRvlForms* chain = nullptr;
            status = AsLines(result, &chain);
            if (status == kSlOk) {
                // The old elements go only once the new chain is complete, so a failure in AsLines
                // leaves the destination as it was.
                if (destination->forms)
                    slFreeRvlForm(destination->forms);
                destination->forms = chain;
                destination->color = result->color;
                destination->stepCount = result->stepCount;
                destination->subGrid = result->subGrid;
            } else if (chain) {
                slFreeRvlForm(chain);
            }
        } else {
            status = slCopyRvl(destination, result);
        }
    }
    slDestroyRvl(temp);
    slDestroyRvl(result);
    // Every failure, lack of memory included, is reported as the general error.
    return status == kSlOk ? kSlOk : kSlErrGeneral;
}

SL_API long slRefreshRvl(tagRvls* destination, const tagRvls* source, int mode)
{
    return rvl::NoThrow<long>(kSlErrGeneral, [&] { return RefreshRvlUnguarded(destination, source, mode); });
}
