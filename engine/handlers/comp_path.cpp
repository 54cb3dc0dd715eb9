// The compensation step of the motion generator for straight moves: the start-up to the
// offset of the next move, the corner at the end of each move and the cancel move; and the
// look-ahead pass's record of a straight move in the move window.
#include "handlers/comp_path.h"

#include <cmath>
#include <numbers>

#include "core/message_list.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "handlers/pos_math.h"
#include "handlers/position_transforms.h"
#include "handlers/radius_comp.h"
#include "motion/motion_buffer.h"
#include "ncdata/block_words.h"
#include "sl_g2.h"
#include "tx_math.h"

namespace {

constexpr double kTwoPi = 2.0 * kPi;
constexpr long kLocationCompPath = 213;
constexpr int kSiteStartUp = 1, kSiteCorner = 2, kSiteCancel = 3;
constexpr wchar_t kXYZ[3] = {L'X', L'Y', L'Z'};

void putLine(const BlockWords& words, const txpos& p, int16_t motionType, int32_t lineKind)
{
    const double values[3] = {p.x, p.y, p.z};
    motPutArcMotion(words, MotionRecordKind::Line, values, motionType, lineKind, ncIncrementalInForce(words));
}

double planeU(const txpos& p) { return posAt(p, compPlane().u); }
double planeV(const txpos& p) { return posAt(p, compPlane().v); }

// -2021 when the tool-centre move (u, v) runs against the programmed move.
void checkDirection(double u, double v, int site)
{
    CompPathState& s = ncCompPath();
    if (std::fabs(u) < 1e-7 && std::fabs(v) < 1e-7) {
        u = s.compPrevPlaneVector[0];
        v = s.compPrevPlaneVector[1];
    }
    s.compPrevPlaneVector[0] = u, s.compPrevPlaneVector[1] = v;
    slG2CosAngle2Vector(u, v, s.compPlaneVector[0], s.compPlaneVector[1], &s.compTurnValue);
    if (s.compTurnValue < 0)
        ncReportBlockMessage(kMsgCompReversed, kLocationCompPath, site);
}

// The tool centre moves to target: the record with the move's type, the machine position
// following it.
void moveToolCentre(const BlockWords& words, const txpos& target, int16_t motionType, int32_t lineKind)
{
    ModalState& m = ncModal();
    m.toolCentrePos = target;
    putLine(words, target, motionType, lineKind);
    ncSetPositionMachineOnly(target.x, target.y, target.z);
}

// The two elements of a straight move from (su, sv) to (eu, ev) on the side the
// look-ahead sees; compForm 1 gives them the offset vector, else the unit direction.
void describeLine(MoveElement& first, MoveElement& last, double su, double sv, double eu, double ev, int compForm)
{
    const double du = eu - su, dv = ev - sv;
    const double o = compOffsetAngle(compAngleOf(du, dv));
    MoveElement e;
    e.present = 1;
    e.recordCode = kCompLineCode;
    e.angle = o;
    if (compForm == 1) {
        const double r = ncCompRadius();
        e.dir[0] = r * std::cos(o), e.dir[1] = r * std::sin(o);
    } else {
        const double length = std::hypot(du, dv);
        e.dir[0] = du / length, e.dir[1] = dv / length;
    }
    e.point[0] = su, e.point[1] = sv;
    first = e;
    e.point[0] = eu, e.point[1] = ev;
    last = e;
}

// A move the look-ahead did not reach (it gave up before it) describes itself, on its own
// side: the pass may have left the side of a cancel it read.
void describeOwnMove()
{
    ModalState& m = ncModal();
    MoveWindow& w = ncCompPath().window;
    if (w.curStart.present)
        return;
    const int32_t seen = m.lookAheadRadiusCompMode;
    const bool left = m.radiusCompMode == kRadiusCompStartLeft || m.radiusCompMode == kRadiusCompLeft;
    m.lookAheadRadiusCompMode = left ? kRadiusCompStartLeft : kRadiusCompStartRight;
    const txpos start = m.moveStartPos - m.moveShift, end = m.moveEndPos - m.moveShift;
    describeLine(w.curStart, w.curEnd, planeU(start), planeV(start), planeU(end), planeV(end), 1);
    m.lookAheadRadiusCompMode = seen;
}

bool compPlaneMoveVector(bool hasTravel, const bool (&wordGiven)[3])
{
    ModalState& m = ncModal();
    CompPathState& s = ncCompPath();
    s.compPlaneVector[0] = planeU(m.moveEndPos) - planeU(m.moveStartPos);
    s.compPlaneVector[1] = planeV(m.moveEndPos) - planeV(m.moveStartPos);
    const CompPlane p = compPlane();
    const bool planeWord = wordGiven[p.u] || wordGiven[p.v];
    if (planeWord && hasTravel)
        return true;
    m.radiusCompVectorMode = 1;
    return false;
}

void compStartUp(const BlockWords& words, int16_t motionType, int32_t lineKind)
{
    ModalState& m = ncModal();
    CompPathState& s = ncCompPath();
    MoveWindow& w = s.window;
    w.prevStart.present = w.prevEnd.present = 0; // nothing before a start-up
    ncLookAheadNextMove(words, kLookAheadComp, engRunState().blockIndex);
    // No move follows before the end or a cancel: the start-up ends on its own move's
    // offset, as a corner with nothing after it does; the window is left for the next move
    // to describe itself.
    const bool alone = !w.curStart.present;
    if (alone)
        describeOwnMove();
    else if (compAutomaticMode())
        compAutomaticNextSide();
    const MoveElement& first = alone ? w.curEnd : w.curStart;
    compPutPosition(words, m.moveStartPos);
    const txpos target = compElementEndPoint(first, motionType);
    checkDirection(planeU(target) - planeU(m.moveStartPos), planeV(target) - planeV(m.moveStartPos), kSiteStartUp);
    {
        CompOutputScope output;
        moveToolCentre(words, target, motionType, lineKind);
        s.compLastElement = first;
        s.lastElementSet = 1;
    }
    if (alone)
        w.curStart.present = w.curEnd.present = 0;
    compPutPosition(words, m.moveEndPos);
    m.radiusCompVectorMode = 0;
    ncRadiusComp().noseRIkGiven = 0;
    if (compAutomaticMode())
        compAutomaticCornerDone();
}

// A move without travel in the plane: the tool centre only follows it.
void followLastElement(const BlockWords& words, int16_t motionType, int32_t lineKind)
{
    ModalState& m = ncModal();
    CompPathState& s = ncCompPath();
    compPutPosition(words, m.toolCentrePos);
    if (s.lastElementSet) {
        CompOutputScope output;
        moveToolCentre(words, compElementEndPoint(s.compLastElement, motionType), motionType, lineKind);
    }
    compPutPosition(words, m.moveEndPos);
}

void compCorner(const BlockWords& words, int16_t motionType, int32_t lineKind)
{
    ModalState& m = ncModal();
    CompPathState& s = ncCompPath();
    MoveWindow& w = s.window;
    if (m.radiusCompVectorMode == 1) {
        followLastElement(words, motionType, lineKind);
        return;
    }
    describeOwnMove();
    w.prevStart = w.curStart;
    w.prevEnd = w.curEnd;
    ncLookAheadNextMove(words, kLookAheadComp, engRunState().blockIndex);
    const bool automatic = compAutomaticMode();
    if (automatic) {
        compAutomaticCurrentSide();
        compAutomaticNextSide();
    }
    compPutPosition(words, m.toolCentrePos);
    if (!w.curStart.present) {
        {
            CompOutputScope output;
            moveToolCentre(words, compElementEndPoint(w.prevEnd, motionType), motionType, lineKind);
        }
        compPutPosition(words, m.moveEndPos);
        return;
    }
    if (m.lookAheadRadiusCompMode == kRadiusCompCancelled) {
        s.compCornerBuffer[0] = w.prevEnd;
        s.compCornerBuffer[0].next = nullptr;
        s.compCornerList = &s.compCornerBuffer[0];
        s.compCornerExtra = nullptr;
    } else if (automatic) {
        seicosCompCorner();
        compAutomaticCornerDone();
    } else {
        compBuildCorner(w.prevEnd, w.curStart);
    }
    MoveElement* first = s.compCornerList;
    const txpos target = compElementEndPoint(*first, motionType);
    checkDirection(planeU(target) - planeU(m.toolCentrePos), planeV(target) - planeV(m.toolCentrePos), kSiteCorner);
    {
        CompOutputScope output;
        moveToolCentre(words, target, motionType, lineKind);
        s.compLastElement = *first;
        s.lastElementSet = 1;
        compEmitElements(words, first->next, motionType, lineKind);
        if (s.lastElementSet)
            m.toolCentrePos = compElementEndPoint(s.compLastElement, motionType);
    }
    compPutPosition(words, m.moveEndPos);
}

void compCancel(const BlockWords& words, int16_t motionType, int32_t lineKind)
{
    ModalState& m = ncModal();
    CompPathState& s = ncCompPath();
    compPutPosition(words, m.toolCentrePos);
    double cu = planeU(m.moveEndPos) - planeU(m.toolCentrePos);
    double cv = planeV(m.moveEndPos) - planeV(m.toolCentrePos);
    for (double* c : {&cu, &cv, &s.compPlaneVector[0], &s.compPlaneVector[1]})
        if (std::fabs(*c) < 1e-4)
            *c = 0.0;
    if (std::fabs(cu) >= 1e-7 || std::fabs(cv) >= 1e-7)
        checkDirection(cu, cv, kSiteCancel);
    {
        CompOutputScope output;
        m.toolCentrePos = m.moveEndPos;
        putLine(words, m.moveEndPos, motionType, lineKind);
        s.lastElementSet = 0;
    }
    compPutPosition(words, m.moveEndPos);
}

} // namespace

CompOutputScope::CompOutputScope() { mofBuffer().compOutputFlag = true; }
CompOutputScope::~CompOutputScope() { mofBuffer().compOutputFlag = false; }

void compPutPosition(const BlockWords& words, const txpos& p) { putLine(words, p, kMotionTypePosition, kLineKindNone); }

CompPathState& ncCompPath()
{
    static CompPathState state;
    return state;
}

void ncResetCompPath()
{
    CompPathState& s = ncCompPath();
    s = CompPathState{};
    mofBuffer().compOutputFlag = false;
}

CompPlane compPlane()
{
    const ArcPlane p = ncArcPlane(ncModal().planeCode);
    return {p.u, p.v, p.w};
}

double compAngleOf(double u, double v)
{
    if (std::fabs(u) < 1e-7)
        return v >= 0 ? kPi / 2 : -kPi / 2;
    return std::atan2(v, u);
}

double compNormalAngle(double a)
{
    if (!std::isfinite(a))
        return 0.0;
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

double compOffsetAngle(double moveAngle)
{
    const bool left = ncModal().lookAheadRadiusCompMode == kRadiusCompStartLeft;
    return compNormalAngle(left ? moveAngle + kPi / 2 : moveAngle - kPi / 2);
}

void compAfterLineMove(const BlockWords& words, int16_t motionType, int32_t lineKind, const bool (&wordGiven)[3])
{
    ModalState& m = ncModal();
    // most lines of a program: no compensation in force or to come, nothing to follow
    if (m.radiusCompMode == kRadiusCompCancelled && !compAutomaticMode())
        return;
    const double du = planeU(m.moveEndPos) - planeU(m.moveStartPos);
    const double dv = planeV(m.moveEndPos) - planeV(m.moveStartPos);
    const bool hasTravel = std::fabs(du) >= kZeroTolerance || std::fabs(dv) >= kZeroTolerance;
    const bool automaticCut = compAutomaticMode() && motionType == kMotionTypeCutting;
    if (automaticCut)
        compAutomaticSide(du, dv);
    if (automaticCut && m.radiusCompMode == kRadiusCompCancelled) {
        // no side yet: the tool follows the programmed path as written. The programmed record
        // already took the position to the end, so the cut starts again from the move's start.
        compPutPosition(words, m.moveStartPos);
        CompOutputScope output;
        m.toolCentrePos = m.moveEndPos;
        putLine(words, m.moveEndPos, motionType, lineKind);
        return;
    }
    switch (m.radiusCompMode) {
    case kRadiusCompStartLeft:
    case kRadiusCompStartRight:
        if (compPlaneMoveVector(hasTravel, wordGiven) || !ncTurningMachine()) {
            m.radiusCompVectorMode = 0;
            compStartUp(words, motionType, lineKind);
            m.radiusCompMode = m.radiusCompMode == kRadiusCompStartLeft ? kRadiusCompLeft : kRadiusCompRight;
        }
        break;
    case kRadiusCompLeft:
    case kRadiusCompRight:
        compPlaneMoveVector(hasTravel, wordGiven);
        compCorner(words, motionType, lineKind);
        break;
    case kRadiusCompCancelPending:
        compPlaneMoveVector(hasTravel, wordGiven);
        compCancel(words, motionType, lineKind);
        m.radiusCompMode = kRadiusCompCancelled;
        break;
    default: return;
    }
    m.radiusCompVectorMode = 0;
}

namespace {

// The end of the block's straight move from start, as the look-ahead pass reads it.
txpos lookAheadEnd(const BlockWords& words, const txpos& start)
{
    const ModalState& m = ncModal();
    txpos end = start;
    for (int i = 0; i < 3; ++i)
        if (const BlockWord* word = words.word(kXYZ[i]); word->present)
            posAt(end, i) = motPositionCompAxis(word->negative, m.lookAheadIncrementalMode == 1 ? posAt(start, i) : 0.0,
                                                word->value, ncIncrementalInForce(words));
    return end;
}

// A nose-radius start given the direction of the move before it (I along X, K along Z):
// the tool starts on the bisector of the offsets of that move and of the first move, as if
// it turned the corner between them.
void startOnBisector(MoveElement& first)
{
    const RadiusCompState& r = ncRadiusComp();
    const txpos before{r.noseRI, 0.0, r.noseRK};
    const CompPlane p = compPlane();
    const double bu = posAt(before, p.u), bv = posAt(before, p.v);
    if (std::fabs(bu) < kZeroTolerance && std::fabs(bv) < kZeroTolerance)
        return;
    const double o = compOffsetAngle(compAngleOf(bu, bv));
    const double su = std::cos(o) + std::cos(first.angle), sv = std::sin(o) + std::sin(first.angle);
    if (std::hypot(su, sv) < 1e-9)
        return; // a reversal: no bisector, the first move's own offset
    const double b = compNormalAngle(compAngleOf(su, sv));
    const double radius = ncCompRadius();
    first.angle = b;
    first.dir[0] = radius * std::cos(b), first.dir[1] = radius * std::sin(b);
}

} // namespace

void compDescribeLine(MoveElement& first, MoveElement& last, const txpos& start, const txpos& end)
{
    const CompPlane p = compPlane();
    describeLine(first, last, posAt(start, p.u), posAt(start, p.v), posAt(end, p.u), posAt(end, p.v), 1);
}

void compDescribeLineFrom(const BlockWords& words, MoveElement& first, MoveElement& last, const txpos& start)
{
    const txpos end = lookAheadEnd(words, start);
    const CompPlane p = compPlane();
    if (std::fabs(posAt(end, p.u) - posAt(start, p.u)) < 1e-10 && std::fabs(posAt(end, p.v) - posAt(start, p.v)) < 1e-10)
        return;
    describeLine(first, last, posAt(start, p.u), posAt(start, p.v), posAt(end, p.u), posAt(end, p.v), 0);
}

txpos compLookAheadStart(const txpos& start)
{
    const CompPathState& s = ncCompPath();
    return s.stackedStartValid ? s.stackedStart : start;
}

void compLookAheadMovedTo(const txpos& end)
{
    CompPathState& s = ncCompPath();
    if (s.stackedStartValid)
        s.stackedStart = end;
}

void motRecordLookAheadVector(const BlockWords& words, const txpos& programStart, int compForm)
{
    ModalState& m = ncModal();
    CompPathState& s = ncCompPath();
    MoveWindow& w = s.window;
    if (m.lookAheadRadiusCompCancelSeen)
        m.lookAheadRadiusCompMode = m.lookAheadRadiusCompPrevMode;
    const txpos start = compLookAheadStart(programStart);
    const txpos end = lookAheadEnd(words, start);
    const CompPlane p = compPlane();
    const double du = posAt(end, p.u) - posAt(start, p.u);
    const double dv = posAt(end, p.v) - posAt(start, p.v);
    const bool planeWord = words.present(kXYZ[p.u]) || words.present(kXYZ[p.v]);
    const bool travel = std::fabs(du) >= 1e-10 || std::fabs(dv) >= 1e-10;
    if (!planeWord || !travel)
        s.noMoveFlags = planeWord ? kNoMoveNoPlaneTravel | kNoMovePlaneWordOnly : kNoMoveNoPlaneTravel;
    else {
        describeLine(w.curStart, w.curEnd, posAt(start, p.u), posAt(start, p.v), posAt(end, p.u), posAt(end, p.v),
                     compForm);
        if (compForm == 1 && ncRadiusComp().noseRIkGiven)
            startOnBisector(w.curStart);
    }
    compLookAheadMovedTo(end);
    if (m.lookAheadRadiusCompCancelSeen) {
        m.lookAheadRadiusCompMode = kRadiusCompCancelled;
        m.lookAheadRadiusCompCancelSeen = 0;
    }
}

void compRecordLookAheadHold()
{
    MoveWindow& w = ncCompPath().window;
    if (engRunState().lookAheadKind != kLookAheadComp || !w.prevEnd.present)
        return;
    ncCompPath().cornerHeld = 1;
    w.curStart = w.prevEnd;
    w.curStart.next = nullptr;
    w.curEnd = w.curStart;
}
