// Arcs under cutter-radius compensation: the look-ahead pass's record of an arc, and the
// tool-centre path of an arc block (the offset arc with the corner to the next move), with
// the test that the compensation is possible on it.
#include "handlers/comp_arcs.h"

#include <cmath>
#include <numbers>

#include "handlers/comp_path.h"
#include "handlers/corner_engine.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "handlers/pos_math.h"
#include "handlers/position_transforms.h"
#include "handlers/radius_comp.h"
#include "handlers/rotary_arc.h"
#include "ncdata/block_words.h"
#include "sl_g2.h"
#include "tx_math.h"

namespace {

// Turns an arc block into a pair of move elements, its start and its end, each holding a point,
// the centre and an offset vector in program coordinates. The look-ahead functions fill the
// current pair of the window shared through ncCompPath(). The output functions move that pair to
// the previous one, look ahead for the next move and join the two in a corner. They then put out
// the tool-centre path and advance toolCentrePos, from which the following output starts.
constexpr long kLocationArcBlock = 64;

// The element of an arc at point (u, v): its offset is radial, on the side the look-ahead
// sees of the direction of travel there.
MoveElement arcElement(int32_t motionCode, double u, double v, double cu, double cv, int compForm)
{
    // Travel is a quarter turn from the radius. At (10, 0) on an arc about (0, 0) the radius lies
    // at 0 degrees, so travel is -90 degrees clockwise and +90 counter-clockwise.
    const double travel = compAngleOf(u - cu, v - cv) + (motionCode == kMoveClw ? -1.0 : 1.0) * kPi / 2;
    // Form 1 stores the offset to the compensated side, as long as the compensation radius; any
    // other form stores the direction of travel itself with length 1.
    const double o = compForm == 1 ? compOffsetAngle(travel) : compNormalAngle(travel);
    const double r = compForm == 1 ? ncCompRadius() : 1.0;
    const ArcPlane plane = ncArcPlane(ncModal().planeCode);
    MoveElement e;
    e.present = 1;
    e.recordCode = motRecordCode(motionCode == kMoveClw ? plane.cwKind : plane.ccwKind);
    e.motionCode = motionCode;
    e.angle = o;
    e.dir[0] = r * std::cos(o), e.dir[1] = r * std::sin(o);
    e.point[0] = u, e.point[1] = v;
    e.centre[0] = cu, e.centre[1] = cv;
    return e;
}

// Program coordinates of an arc record's end and centre (the record carries the move shift).
void describeArc(MoveElement& first, MoveElement& last, int32_t motionCode, const txpos& start, const ArcRecord& arc,
                 int compForm = 1)
{
    const ModalState& m = ncModal();
    const CompPlane p = compPlane();
    // Only the record's values lose the shift, since start must already be in program coordinates:
    // with a shift of 5, a recorded end of 15 becomes 10.
    const double su = posAt(m.moveShift, p.u), sv = posAt(m.moveShift, p.v);
    const double cu = arc[kArcCentreU] - su, cv = arc[kArcCentreV] - sv;
    first = arcElement(motionCode, posAt(start, p.u), posAt(start, p.v), cu, cv, compForm);
    last = arcElement(motionCode, arc[kArcEndU] - su, arc[kArcEndV] - sv, cu, cv, compForm);
}

// The block's arc resolved from start; false when the block gives no arc. programmedEnd
// gets its end as programmed.
bool resolveFrom(const BlockWords& words, ArcRecord& arc, int32_t motionCode, const txpos& start, const KeywordDefinition* def,
                 txpos* programmedEnd = nullptr)
{
    // The shift is a local copy, so resolving an arc ahead of time cannot alter the modal move
    // shift.
    txpos end{0, 0, 0}, programmed{0, 0, 0}, shift = ncModal().moveShift;
    int centreFound = 0;
    const bool resolved = ncResolveArc(words, arc, motionCode, start, end, shift, programmed, centreFound, def) == 1;
    // Written even when no arc was resolved, so a caller must test the result before using the
    // end.
    if (programmedEnd)
        *programmedEnd = programmed;
    return resolved;
}

double chordCosine(const double* compensated, const double* programmed)
{
    // Works on copies with components under 1e-4 set to zero, so that rounding noise in a short
    // chord does not decide its direction. The cosine starts at 1, which checkArc accepts.
    double a[2] = {compensated[0], compensated[1]}, b[2] = {programmed[0], programmed[1]};
    for (double* c : {&a[0], &a[1], &b[0], &b[1]})
        if (std::fabs(*c) < 1e-4)
            *c = 0.0;
    double cosine = 1.0;
    slG2CosAngle2Vector(a[0], a[1], b[0], b[1], &cosine);
    return cosine;
}

// -2022 when the radius is too large for an arc cut from the inside, or the offset arc
// runs against the programmed one.
void checkArc(int32_t motionCode, double programmedRadius, const double* compensatedChord, const double* programmedChord)
{
    const ModalState& m = ncModal();
    // The right of a clockwise arc and the left of a counter-clockwise one are the side of its
    // centre, where the offset shortens the radius.
    const bool inside = (motionCode == kMoveClw && m.radiusCompMode == kRadiusCompRight) ||
                        (motionCode == kMoveCcw && m.radiusCompMode == kRadiusCompLeft);
    // With diameterComp 1 the compensation value is compared with twice the radius: an arc of
    // radius 5 gives 10, so a value of 8 passes and 12 is reported. The 1e-10 lets an exactly
    // equal value pass.
    const double available = (programmedRadius + 1e-10) * (m.diameterComp == 1 ? 2.0 : 1.0);
    if ((inside && available < m.radiusCompRadius) || chordCosine(compensatedChord, programmedChord) <= 0)
        ncReportBlockMessage(kMsgCompArcRadius, kLocationArcBlock);
}

} // namespace

// An arc that cannot be resolved leaves the window's current pair and the look-ahead position as
// they were.
void ncRecordLookAheadArc(const BlockWords& words, int32_t motionCode, const KeywordDefinition* def)
{
    ModalState& m = ncModal();
    // While a cancel is pending this arc is still described on the previous side; the mode becomes
    // cancelled only after the elements are built, and the flag is cleared so that this happens
    // once.
    if (m.lookAheadRadiusCompCancelSeen)
        m.lookAheadRadiusCompMode = m.lookAheadRadiusCompPrevMode;
    const txpos start = compLookAheadStart(m.programPos);
    txpos end = start;
    MoveWindow& w = ncCompPath().window;
    if (ncPutArcMoveElements(words, w.curStart, w.curEnd, motionCode, start, def, 1, &end))
        compLookAheadMovedTo(end);
    if (m.lookAheadRadiusCompCancelSeen) {
        m.lookAheadRadiusCompMode = kRadiusCompCancelled;
        m.lookAheadRadiusCompCancelSeen = 0;
    }
}

bool ncPutArcMoveElements(const BlockWords& words, MoveElement& first, MoveElement& last, int32_t motionCode,
                          const txpos& start, const KeywordDefinition* def, int compForm, txpos* end)
{
    ArcRecord arc{};
    if (!resolveFrom(words, arc, motionCode, start, def, end))
        return false;
    describeArc(first, last, motionCode, start, arc, compForm);
    return true;
}

// Describes a generated block from its numbered words: 1 to 3 are the end, 4 the radius, 5 and 6
// the centre.
void motRecordGeneratedLookAhead(const GeneratedBlock& b, bool incrementalWords)
{
    const ModalState& m = ncModal();
    const txpos start = m.programPos;
    txpos end = start;
    // An absent coordinate keeps its start value. From 10, a word of 5 ends at 15 when incremental
    // and at 5 when absolute.
    for (int i = 0; i < 3; ++i)
        if (b.words[1 + i].present)
            posAt(end, i) = incrementalWords ? posAt(start, i) + b.words[1 + i].value : b.words[1 + i].value;
    MoveWindow& w = ncCompPath().window;
    if (b.motionCode != kMoveClw && b.motionCode != kMoveCcw) {
        compDescribeLine(w.curStart, w.curEnd, start, end);
        return;
    }
    const CompPlane p = compPlane();
    // The shift is added here because describeArc takes it off again; the start passed to the
    // radius calculation needs it too, to lie in the same coordinates.
    const double su = posAt(m.moveShift, p.u), sv = posAt(m.moveShift, p.v);
    ArcRecord arc{};
    arc[kArcEndU] = posAt(end, p.u) + su;
    arc[kArcEndV] = posAt(end, p.v) + sv;
    // A centre word takes precedence over the radius and is read as an absolute position even with
    // incremental words. If the radius gives no centre, the window stays unchanged.
    if (b.words[5].present) {
        arc[kArcCentreU] = b.words[5].value + su;
        arc[kArcCentreV] = b.words[6].value + sv;
    } else if (!ncArcCentreFromRadius(b.words[4].value, b.motionCode, arc, posAt(start, p.u) + su,
                                      posAt(start, p.v) + sv)) {
        return;
    }
    describeArc(w.curStart, w.curEnd, b.motionCode, start, arc);
}

// Puts out the corner elements still waiting from an earlier move, between the tool-centre
// position and the programmed end of the move.
void ncCompFlushPending(const BlockWords& words)
{
    ModalState& m = ncModal();
    CompPathState& s = ncCompPath();
    compPutPosition(words, m.toolCentrePos);
    if (s.compCornerExtra) {
        CompOutputScope output;
        compEmitElements(words, s.compCornerExtra, kMotionTypeCutting, kLineKindCutting);
        ncModal().toolCentrePos = compElementEndPoint(s.compLastElement, kMotionTypeCutting);
        // Cleared once put out, so a second flush does not repeat the corner.
        s.compCornerExtra = nullptr;
    }
    compPutPosition(words, m.moveEndPos);
}

void ncCompArcRotary(const BlockWords& words, int32_t lineKind, const txpos& start, int32_t code, ArcRecord& arc)
{
    // A reference to shared state: the pending turn is used up by this arc and zeroed afterwards,
    // or the next arc would turn the rotary axes again.
    txpos& turn = ncRotaryArcTurn();
    if (std::fabs(turn.x) < 1e-10 && std::fabs(turn.y) < 1e-10 && std::fabs(turn.z) < 1e-10) {
        arc[kArcTurns] = 1.0;
        ncArcEndToCentreVector(arc);
        motPutArcMotion(words, motRecordKindOfCode(code), arc.data(), kMotionTypeCutting, lineKind, ncIncrementalInForce(words));
        return;
    }
    // the rotary axes turn with the offset arc, one piece a step
    ncPutRotaryArc(words, start, arc, code, kMotionTypeCutting, lineKind, 360.0, false);
    turn = {0, 0, 0};
}

void ncCompArc(const BlockWords& words, const ArcRecord& programmed, int32_t motionCode, const txpos& programmedStart)
{
    ModalState& m = ncModal();
    CompPathState& s = ncCompPath();
    MoveWindow& w = s.window;
    if (s.skippedBlock == engRunState().blockIndex) {
        // an arc too small for the radius: the moves around it were joined, the tool stays
        s.skippedBlock = -1;
        // This early return leaves the move window as it is, without looking ahead.
        compPutPosition(words, m.moveEndPos);
        m.radiusCompVectorMode = 0;
        return;
    }
    // Without a look-ahead record the arc is described from its programmed record. That record
    // carries the move shift, so the shift is taken off the start to match what describeArc
    // expects.
    if (!w.curStart.present)
        describeArc(w.curStart, w.curEnd, motionCode, programmedStart - m.moveShift, programmed);
    // The current pair must be saved before looking ahead, because recording the next move
    // overwrites it.
    w.prevStart = w.curStart;
    w.prevEnd = w.curEnd;
    ncLookAheadNextMove(words, kLookAheadComp, engRunState().blockIndex);
    const bool automatic = compAutomaticMode();
    if (automatic) {
        compAutomaticCurrentSide();
        compAutomaticNextSide();
    }
    compPutPosition(words, m.toolCentrePos);
    const CompPlane p = compPlane();
    const double shiftU = posAt(m.moveShift, p.u), shiftV = posAt(m.moveShift, p.v);
    const double cu = w.prevEnd.centre[0] + shiftU, cv = w.prevEnd.centre[1] + shiftV;
    // Taken before the output moves toolCentrePos to the end of the arc; the chord check below
    // needs the old position.
    const double startVector[2] = {posAt(m.toolCentrePos, p.u) - cu, posAt(m.toolCentrePos, p.v) - cv};
    // With the compensation cancelled or no next move there is nothing to join, so the arc runs to
    // its own end offset.
    const bool ending = m.lookAheadRadiusCompMode == kRadiusCompCancelled || !w.curStart.present;
    MoveElement* element = &w.prevEnd;
    if (!ending) {
        if (automatic) {
            seicosCompCorner(); // a side requested waits for the next straight move
        } else {
            compBuildCorner(w.prevEnd, w.curStart);
        }
        // The head of the corner list stands for this arc, ended where the corner begins; the
        // elements after it are put out once the arc is done.
        element = s.compCornerList;
    }
    txpos target{0, 0, 0};
    {
        CompOutputScope output;
        ArcRecord arc{};
        const int32_t code = compElementArcRecord(arc, target, *element, kMotionTypeCutting);
        ncCompArcRotary(words, kLineKindCutting, m.toolCentrePos, code, arc);
        m.toolCentrePos = target;
        ncSetPositionMachineOnly(target.x, target.y, target.z);
        s.compLastElement = *element;
        // The stored copy drops its link, so it does not point into the corner list.
        s.compLastElement.next = nullptr;
        s.lastElementSet = 1;
    }
    const double endVector[2] = {posAt(target, p.u) - cu, posAt(target, p.v) - cv};
    // The centre cancels out in this difference, as the move shift does in the programmed chord. A
    // programmed chord of (10, 0) against a compensated one of (-1, 0) gives a cosine of -1 and is
    // reported.
    const double compensatedChord[2] = {endVector[0] - startVector[0], endVector[1] - startVector[1]};
    const double programmedChord[2] = {programmed[kArcEndU] - posAt(programmedStart, p.u),
                                       programmed[kArcEndV] - posAt(programmedStart, p.v)};
    const double radius = std::hypot(programmed[kArcEndU] - programmed[kArcCentreU],
                                     programmed[kArcEndV] - programmed[kArcCentreV]);
    checkArc(motionCode, radius, compensatedChord, programmedChord);
    if (!ending) {
        CompOutputScope output;
        compEmitElements(words, element->next, kMotionTypeCutting, kLineKindCutting);
        m.toolCentrePos = compElementEndPoint(s.compLastElement, kMotionTypeCutting);
    }
    compPutPosition(words, m.moveEndPos);
    m.radiusCompVectorMode = 0;
}

namespace {

// Below this the corner arc would be a full circle from a point to itself.
constexpr double kCornerArcMinimum = 1e-7;

// The offset of a move in direction (u, v) on the compensated side.
void setOffsetOfDirection(MoveElement& e, const double* direction)
{
    // Direction (1, 0) with radius c gives the offset (0, -c) on the right and (0, c) on the left.
    const bool right = ncModal().radiusCompMode == kRadiusCompRight;
    const double a = compNormalAngle(compAngleOf(direction[0], direction[1]) +
                                     (right ? -kPi / 2 : kPi / 2));
    const double c = ncCompRadius();
    e.angle = a;
    e.dir[0] = c * std::cos(a), e.dir[1] = c * std::sin(a);
}

} // namespace

// Swings the tool about the programmed corner point, from the offset of the move before to that of
// the move after. A given direction replaces the offset of the looked-ahead move; null keeps it.
void ncCompCornerArc(const BlockWords& words, const double* direction)
{
    ModalState& m = ncModal();
    CompPathState& s = ncCompPath();
    MoveWindow& w = s.window;
    if (!s.cornerHeld) {
        // no move before it ended on its offset (the block follows the start-up): no arc
        compPutPosition(words, m.moveEndPos);
        return;
    }
    w.prevStart = w.curStart;
    w.prevEnd = w.curEnd;
    ncLookAheadNextMove(words, kLookAheadComp, engRunState().blockIndex);
    if (direction && w.prevEnd.present) {
        // With no next move, the end of the previous one serves as the start of a line at the same
        // point, so that the given direction still yields a corner.
        if (!w.curStart.present) {
            w.curStart = w.prevEnd;
            w.curStart.recordCode = kCompLineCode;
        }
        setOffsetOfDirection(w.curStart, direction);
    }
    compPutPosition(words, m.toolCentrePos);
    if (w.prevEnd.present && w.curStart.present) {
        MoveElement corner = w.curStart;
        // The copy may carry the next move's chain, which must not be put out with the corner.
        corner.next = nullptr;
        corner.point[0] = corner.centre[0] = w.prevEnd.point[0];
        corner.point[1] = corner.centre[1] = w.prevEnd.point[1];
        // On the left, going from +X to -Y moves the offset from (0, c) to (c, 0), which is
        // clockwise about the corner; on the right the arc is counter-clockwise.
        const bool left = m.radiusCompMode == kRadiusCompLeft;
        const ArcPlane plane = ncArcPlane(m.planeCode);
        corner.recordCode = motRecordCode(left ? plane.cwKind : plane.ccwKind);
        corner.motionCode = left ? kMoveClw : kMoveCcw;
        const txpos target = compElementEndPoint(corner, kMotionTypeCutting);
        const CompPlane p = compPlane();
        if (std::hypot(posAt(target, p.u) - posAt(m.toolCentrePos, p.u),
                       posAt(target, p.v) - posAt(m.toolCentrePos, p.v)) >= kCornerArcMinimum) {
            CompOutputScope output;
            compEmitElements(words, &corner, kMotionTypeCutting, kLineKindCutting);
            m.toolCentrePos = target;
            ncSetPositionMachineOnly(target.x, target.y, target.z);
        }
    }
    compPutPosition(words, m.moveEndPos);
}
