// Corner geometry of the compensated path: between two offset elements the tool centre
// takes a vertex, two square points, the crossing of the offsets (inner corners) or, with
// the CCC setting, an arc about the corner point; and the output of such a chain.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "handlers/comp_path.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "handlers/pos_math.h"
#include "handlers/radius_comp.h"
#include "handlers/seicos_compensation_modes.h"
#include "handlers/turret_formats.h"
#include "mchdef/mch_definition.h"
#include "ncdata/block_words.h"
#include "sl_angle.h"
#include "tx_math.h"

namespace {

constexpr double kTwoPi = 2.0 * kPi;
constexpr double kOneDegree = kPi / 180.0;
constexpr double kQuarterTurn = kPi / 4.0;
constexpr double kSnapAngle = 8.726646259971648e-5; // 0.005 degree
constexpr double kArcCornerMinimum = 0.005;
constexpr size_t kParamCcc = 33;
constexpr int32_t kModeFlagSnapAngles = 8;
constexpr long kLocationArcCorner = 306;

// Any mode other than kRadiusCompRight, the start-up modes included, counts as the left side here.
bool rightSide() { return ncModal().radiusCompMode == kRadiusCompRight; }

// Sets dir as a polar vector of the given length. The stored angle is brought into 0 to 2 pi, and
// point is left as it is.
void setOffset(MoveElement& e, double length, double angle)
{
    e.angle = compNormalAngle(angle);
    e.dir[0] = length * std::cos(angle);
    e.dir[1] = length * std::sin(angle);
}

// Takes an absolute plane point and stores it relative to e.point, so e.point must already hold
// the corner.
void setOffsetTo(MoveElement& e, double u, double v)
{
    e.dir[0] = u - e.point[0];
    e.dir[1] = v - e.point[1];
    e.angle = compNormalAngle(compAngleOf(e.dir[0], e.dir[1]));
}

MoveElement asLine(const MoveElement& e)
{
    MoveElement line = e;
    line.recordCode = kCompLineCode;
    line.next = nullptr;
    return line;
}

double distance(double au, double av, double bu, double bv) { return std::hypot(au - bu, av - bv); }

// An element keeps the programmed point and the vector from it to the tool centre; their sum is
// the offset point, still without the move shift.
double targetU(const MoveElement& e) { return e.point[0] + e.dir[0]; }
double targetV(const MoveElement& e) { return e.point[1] + e.dir[1]; }

// The offsets of two lines cross on the bisector of their offset vectors, at l divided by the
// cosine of half the turn. With l = 5 and offsets at 0 and 90 degrees, a is 45 degrees and d is
// 7.071, which gives dir (5, 5).
void compCornerVertex(MoveElement& out, const MoveElement& e1, double l, const MoveElement& e2)
{
    const double a = compAngleOf(e1.dir[0] + e2.dir[0], e1.dir[1] + e2.dir[1]);
    const double c = std::cos(e1.angle - a);
    // Opposite offsets have no crossing; plain l avoids the division by zero.
    const double d = std::fabs(c) < 1e-12 ? l : l / c;
    out.point[0] = e1.point[0], out.point[1] = e1.point[1];
    setOffset(out, d, a);
    out.recordCode = kCompLineCode;
    out.next = nullptr;
}

// Each point lies l beyond the corner on its own offset line, hence the length l * sqrt(2) at 45
// degrees from the offset. On the left side with l = 5, a reversal from direction 0 to 180 degrees
// has offsets at 90 and 270 degrees and gives (5, 5) and (5, -5): a square cap round the corner.
void compCornerSquarePoints(const MoveElement& e1, const MoveElement& e2, double l, MoveElement& out1, MoveElement& out2)
{
    const bool right = rightSide();
    out2 = out1;
    out1.next = &out2;
    out2.next = nullptr;
    out1.recordCode = out2.recordCode = kCompLineCode;
    out1.point[0] = out2.point[0] = e1.point[0];
    out1.point[1] = out2.point[1] = e1.point[1];
    setOffset(out1, l * std::numbers::sqrt2, e1.angle + (right ? kQuarterTurn : -kQuarterTurn));
    setOffset(out2, l * std::numbers::sqrt2, e2.angle + (right ? -kQuarterTurn : kQuarterTurn));
}

// A line before the corner is simply lengthened to the first point, so that point replaces buf[0].
// An arc must first end on its own offset, so it stays in buf[0] and the points move up by one.
// With arcs on both sides the buffer is used up to index 3.
void compCornerSquare(const MoveElement& e1, const MoveElement& e2, double l)
{
    CompPathState& s = ncCompPath();
    MoveElement* buf = s.compCornerBuffer;
    const int first = e1.isArc() ? 1 : 0;
    if (first == 1) {
        buf[1] = buf[0];
        buf[0].next = &buf[1];
    }
    compCornerSquarePoints(e1, e2, l, buf[first], buf[first + 1]);
    // An arc after the corner cannot be lengthened backwards, so a line to its offset start is
    // needed too. It is kept in compCornerExtra and not linked into the list, so walking next does
    // not put it.
    if (e2.isArc()) {
        buf[first + 2] = asLine(e2);
        s.compCornerExtra = &buf[first + 2];
    }
}

void cornerVertexChain(const MoveElement& e1, const MoveElement& e2, double l)
{
    CompPathState& s = ncCompPath();
    MoveElement* buf = s.compCornerBuffer;
    if (e1.isArc()) {
        buf[0].next = &buf[1];
        compCornerVertex(buf[1], e1, l, e2);
    } else {
        compCornerVertex(buf[0], e1, l, e2);
    }
    if (e2.isArc()) {
        buf[2] = asLine(e2);
        s.compCornerExtra = &buf[2];
    }
}

// The chain is e1's own offset end, already in buf[0], then an arc about the corner point to the
// offset start of e2.
void compCornerArc(const MoveElement& e1, const MoveElement& e2)
{
    MoveElement* buf = ncCompPath().compCornerBuffer;
    // Offset points this close need no arc; the list then holds only e1's end.
    if (distance(targetU(e1), targetV(e1), targetU(e2), targetV(e2)) < kArcCornerMinimum)
        return;
    buf[1] = e2;
    buf[1].next = nullptr;
    buf[1].centre[0] = e1.point[0];
    buf[1].centre[1] = e1.point[1];
    const ArcPlane plane = ncArcPlane(ncModal().planeCode);
    // The tool passes round the outside of the corner: counterclockwise with the tool on the
    // right, clockwise on the left.
    buf[1].recordCode = motRecordCode(rightSide() ? plane.ccwKind : plane.cwKind);
    buf[1].motionCode = rightSide() ? kMoveCcw : kMoveClw;
    buf[0].next = &buf[1];
}

bool compensating(int32_t mode) { return mode == kRadiusCompLeft || mode == kRadiusCompRight; }
bool turnsArc(const MoveElement& e) { return e.motionCode == kMoveClw || e.motionCode == kMoveCcw; }

// Where the offset line of a line element crosses the offset circle of an arc element;
// lineFirst: the line ends at the corner, else the arc does.
void lineArcCrossing(MoveElement& out, const MoveElement& line, const MoveElement& arc, double l, bool lineFirst)
{
    const bool right = rightSide();
    const bool ccw = arc.motionCode == kMoveCcw;
    const double r = distance(arc.point[0], arc.point[1], arc.centre[0], arc.centre[1]);
    const double f = distance(targetU(arc), targetV(arc), arc.centre[0], arc.centre[1]);
    // Signed distance from the arc centre to the offset line, measured along the line's offset
    // direction when the tool runs outside the arc and against it when inside. Left side, l = 1, a
    // line along +X to (0, 0), then a clockwise arc about (10, 0): r = 10, f = 11, big = 1, b =
    // 84.8 degrees, t = 174.8 degrees, and the crossing is (-0.954, 1).
    double big = r * std::cos(line.angle - arc.angle) + ((right && ccw) || (!right && !ccw) ? l : -l);
    if (!turnsArc(arc) || !compensating(ncModal().radiusCompMode))
        big = 0.0;
    // The clamp turns a line that misses the circle into the circle's point nearest to it, where
    // acos would otherwise give NaN.
    const double b = f > 0 ? std::acos(std::clamp(big / f, -1.0, 1.0)) : 0.0;
    double t = 0.0;
    // The two crossings lie b to either side of the perpendicular from the centre. A line leading
    // into an arc takes the one where it enters the circle if the tool runs outside, and the one
    // where it leaves if inside; with the arc first the choice is mirrored.
    if (lineFirst)
        t = right ? (ccw ? line.angle - b : line.angle - kPi - b) : (ccw ? line.angle - kPi + b : line.angle + b);
    else
        t = right ? (ccw ? line.angle + b : line.angle - kPi + b) : (ccw ? line.angle - kPi - b : line.angle - b);
    t = compNormalAngle(t);
    setOffsetTo(out, arc.centre[0] + f * std::cos(t), arc.centre[1] + f * std::sin(t));
}

void arcArcCrossing(MoveElement& out, const MoveElement& e1, const MoveElement& e2)
{
    const double f1 = distance(targetU(e1), targetV(e1), e1.centre[0], e1.centre[1]);
    const double f2 = distance(targetU(e2), targetV(e2), e2.centre[0], e2.centre[1]);
    double w = distance(e2.centre[0], e2.centre[1], e1.centre[0], e1.centre[1]);
    // Without a radius on either circle, out keeps the offset end of e1 that compBuildCorner
    // copied into it.
    if (f1 <= 0 && f2 <= 0) {
        ncReportBlockMessage(kMsgCompArcCircles, kLocationArcCorner);
        return;
    }
    // Circles too far apart are reported, but a point is still produced: cosB is clamped to 1, so
    // it lies on the first circle, facing the second centre.
    if (w - (f1 + f2) > 1e-5)
        ncReportBlockMessage(kMsgCompArcCircles, kLocationArcCorner);
    const double o = compNormalAngle(compAngleOf(e2.centre[0] - e1.centre[0], e2.centre[1] - e1.centre[1]));
    if (w < kArcCornerMinimum)
        w = 0.0;
    const double denominator = 2.0 * w * f1;
    // Law of cosines for the angle at the first centre between the line of centres and the
    // crossing. With f1 = f2 = 5 and w = 6, cosB is 0.6 and b is 53.13 degrees.
    const double cosB = denominator > 0 ? (f1 * f1 + w * w - f2 * f2) / denominator : 1.0;
    const double b = std::acos(std::clamp(cosB, -1.0, 1.0));
    const int32_t mode = ncModal().radiusCompMode;
    const bool sameTurn = e1.motionCode == e2.motionCode;
    double t = 0.0;
    // Coinciding circles meet everywhere, so the end of the first arc stays where it is.
    if (w == 0.0 && std::fabs(f2 - f1) < kArcCornerMinimum)
        t = compAngleOf(targetU(e1) - e1.centre[0], targetV(e1) - e1.centre[1]);
    else if (compensating(mode))
        t = (mode == kRadiusCompRight) == sameTurn ? o - b : o + b;
    t = compNormalAngle(t);
    setOffsetTo(out, e1.centre[0] + f1 * std::cos(t), e1.centre[1] + f1 * std::sin(t));
}

// Buffer element 0 is already a copy of e1, so when e1 is an arc the crossing only moves its end:
// record code, centre and direction of turn are kept.
void compInnerCornerPoint(const MoveElement& e1, const MoveElement& e2, double l)
{
    MoveElement& out = ncCompPath().compCornerBuffer[0];
    if (!e1.isArc() && !e2.isArc())
        compCornerVertex(out, e1, l, e2);
    else if (!e1.isArc())
        lineArcCrossing(out, e1, e2, l, true);
    else if (!e2.isArc())
        lineArcCrossing(out, e2, e1, l, false);
    else
        arcArcCrossing(out, e1, e2);
    out.next = nullptr;
}

// The angle is 180 degrees for going straight on, 90 for a square outer corner, 270 for a square
// inner one and 0 for a reversal. On the left side, offsets at 90 and then 0 degrees give -270,
// which normalises to 90.
double cornerAngle(const MoveElement& e1, const MoveElement& e2)
{
    double g = rightSide() ? e1.angle - e2.angle - kPi : e2.angle - e1.angle - kPi;
    g = compNormalAngle(g);
    // Rounding can put a full reversal just above 0 or just below 2 pi; both become 0 and so count
    // as an outer corner.
    if (g < 1e-4 || kTwoPi - g < 1e-4)
        g = 0.0;
    // Keeps rounding from switching the corner form: 89.998 degrees becomes 90 and gets a vertex,
    // not two square points.
    if (engState().ncEngineModeFlags & kModeFlagSnapAngles) {
        if (std::fabs(g - kPi) < kSnapAngle)
            g = kPi;
        else if (std::fabs(g - kPi / 2) < kSnapAngle)
            g = kPi / 2;
    }
    return g;
}

// Under nose-radius compensation the offset path is the nose centre's, while the tool is
// placed by its virtual tip: cutting and rapid moves go to the point moved by the tip's
// vector from the nose centre. That holds for a lathe program in every stock edition (the
// vector is a turret offset's, zero for a milling tool). The automatic compensation places
// the nose itself.
txpos noseShift(int16_t motionType)
{
    if (motionType != kMotionTypeCutting && motionType != kMotionTypeRapid)
        return {0, 0, 0};
    if (ncAutoRadiusCompMode() != 0)
        return {0, 0, 0};
    return ncTurretOffsets().noseCentreVector;
}

txpos pointOfElement(const MoveElement& e)
{
    const ModalState& m = ncModal();
    const CompPlane p = compPlane();
    txpos out{0, 0, 0};
    posAt(out, p.u) = targetU(e) + posAt(m.moveShift, p.u);
    posAt(out, p.v) = targetV(e) + posAt(m.moveShift, p.v);
    // Elements hold plane coordinates only, so the third axis comes from the current program
    // position.
    posAt(out, p.w) = posAt(m.programPos, p.w) + posAt(m.moveShift, p.w);
    return out;
}

} // namespace

// Leaves the result in compCornerList, whose first element ends the move of e1 itself. The
// elements live in a shared buffer that the next corner overwrites. Both dir vectors must be
// offsets of radius length, not unit directions.
void compBuildCorner(const MoveElement& e1, const MoveElement& e2)
{
    CompPathState& s = ncCompPath();
    MoveElement* buf = s.compCornerBuffer;
    s.compCornerList = &buf[0];
    s.compCornerExtra = nullptr;
    buf[0] = e1;
    buf[0].next = nullptr;
    // Equal offsets mean a tangential transition, so e1's own end is the whole corner.
    if (std::fabs(e1.dir[0] - e2.dir[0]) < kZeroTolerance && std::fabs(e1.dir[1] - e2.dir[1]) < kZeroTolerance)
        return;
    const double g = cornerAngle(e1, e2);
    const double l = ncCompRadius();
    const bool inner = g >= kPi;
    // Close to an inner reversal the crossing runs far away: at 359 degrees the vertex of two
    // lines would lie about 115 times l from the corner.
    const bool nearReversal = kTwoPi - g <= kOneDegree;
    if (mchDef().params.flags[kParamCcc]) {
        if (inner && !nearReversal)
            compInnerCornerPoint(e1, e2, l);
        else
            compCornerArc(e1, e2);
    } else if (inner) {
        if (nearReversal)
            compCornerSquare(e1, e2, l);
        else
            compInnerCornerPoint(e1, e2, l);
    } else if (g < kPi / 2) {
        // At exactly 90 degrees both square points coincide with the vertex, so changing form at
        // this limit causes no jump.
        compCornerSquare(e1, e2, l);
    } else {
        cornerVertexChain(e1, e2, l);
    }
}

namespace {

// The point where the tool is placed for a point of the offset path.
txpos compShiftPoint(const txpos& point, int16_t motionType) { return point + noseShift(motionType); }

} // namespace

txpos compElementEndPoint(const MoveElement& e, int16_t motionType)
{
    return compShiftPoint(pointOfElement(e), motionType);
}

int32_t compElementArcRecord(ArcRecord& arc, txpos& out, const MoveElement& e, int16_t motionType)
{
    const ModalState& m = ncModal();
    const CompPlane p = compPlane();
    // the arc turns about a centre in the working plane; outside XY the nose moves it too
    const txpos shift = m.planeCode != kPlaneXY ? noseShift(motionType) : txpos{0, 0, 0};
    // End and centre receive the same shifts, so the arc's radius is unchanged.
    out = pointOfElement(e) + shift;
    arc = ArcRecord{};
    arc[kArcEndU] = posAt(out, p.u);
    arc[kArcEndV] = posAt(out, p.v);
    arc[kArcCentreU] = e.centre[0] + posAt(m.moveShift, p.u) + posAt(shift, p.u);
    arc[kArcCentreV] = e.centre[1] + posAt(m.moveShift, p.v) + posAt(shift, p.v);
    arc[kArcEndW] = posAt(out, p.w);
    return e.recordCode;
}

// Puts the elements in list order; a null first puts nothing and leaves compLastElement alone. The
// tool centre position is not updated here: compCorner derives it afterwards from compLastElement.
void compEmitElements(const BlockWords& words, MoveElement* first, int16_t motionType, int32_t lineKind)
{
    CompPathState& s = ncCompPath();
    for (MoveElement* e = first; e; e = e->next) {
        if (e->isArc()) {
            ArcRecord arc{};
            txpos target{0, 0, 0};
            const int32_t code = compElementArcRecord(arc, target, *e, motionType);
            arc[kArcTurns] = 1.0;
            ncArcEndToCentreVector(arc);
            motPutArcMotion(words, motRecordKindOfCode(code), arc.data(), motionType, lineKind, ncIncrementalInForce(words));
        } else {
            const txpos target = compElementEndPoint(*e, motionType);
            const double values[3] = {target.x, target.y, target.z};
            motPutArcMotion(words, MotionRecordKind::Line, values, motionType, lineKind, ncIncrementalInForce(words));
        }
        // Kept as a copy with its link cut, because the corner buffer is reused while
        // followLastElement may still need this element.
        s.compLastElement = *e;
        s.compLastElement.next = nullptr;
        s.lastElementSet = 1;
    }
}
