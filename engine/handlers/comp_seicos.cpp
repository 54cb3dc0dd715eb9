// Automatic nose-radius compensation of SEICOS lathes: no G41/G42 is written; each cutting
// move takes its side from the tip direction of the selected offset and its own direction,
// so the nose centre stays on the tip's side of the contour while the side code changes
// between moves. Corners join the two offsets where they cross.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "handlers/comp_path.h"
#include "handlers/handler_support.h"
#include "handlers/pos_math.h"
#include "handlers/radius_comp.h"
#include "handlers/seicos_compensation_modes.h"
#include "sl_g2.h"
#include "tx_math.h"

namespace {

bool leftCode(int32_t code) { return code == kRadiusCompStartLeft || code == kRadiusCompLeft; }
bool sideCode(int32_t code) { return code == kRadiusCompLeft || code == kRadiusCompRight; }
bool running(int32_t mode) { return mode == kRadiusCompLeft || mode == kRadiusCompRight; }
bool starting(int32_t mode) { return mode == kRadiusCompStartLeft || mode == kRadiusCompStartRight; }
bool requested(int32_t stage) { return stage == kSeicosSideLeftRequested || stage == kSeicosSideRightRequested; }

// The side the compensation mode gives, keeping whether the start-up is still to come.
int32_t withSide(int32_t mode, bool left)
{
    if (starting(mode))
        return left ? kRadiusCompStartLeft : kRadiusCompStartRight;
    return left ? kRadiusCompLeft : kRadiusCompRight;
}

void setLookAheadSide(bool left)
{
    ncModal().lookAheadRadiusCompMode = left ? kRadiusCompStartLeft : kRadiusCompStartRight;
}

// The direction of travel of a move at element e (the move runs from first to last).
bool travelAt(const MoveElement& e, const MoveElement& first, const MoveElement& last, double* t)
{
    if (e.isArc()) {
        const double ru = e.point[0] - e.centre[0], rv = e.point[1] - e.centre[1];
        const double turn = e.motionCode == kMoveClw ? -1.0 : 1.0;
        t[0] = -turn * rv, t[1] = turn * ru;
    } else {
        t[0] = last.point[0] - first.point[0], t[1] = last.point[1] - first.point[1];
    }
    return std::hypot(t[0], t[1]) >= kZeroTolerance;
}

// The element's offset for the side: the nose-radius offset of the direction of travel
// there (the turning plane's first axis is the Z of the offset, its second the X).
void offsetForSide(MoveElement& e, const MoveElement& first, const MoveElement& last, bool left)
{
    double t[2] = {0, 0};
    if (!travelAt(e, first, last, t))
        return;
    double out[3] = {0, 0, 0};
    ncNoseROffsetVector(out, left ? kRadiusCompLeft : kRadiusCompRight, t[0], t[1], ncCompRadius());
    e.dir[0] = out[2], e.dir[1] = out[0];
    e.angle = compNormalAngle(compAngleOf(e.dir[0], e.dir[1]));
}

void offsetPairForSide(MoveElement& first, MoveElement& last, bool left)
{
    const MoveElement start = first, end = last;
    offsetForSide(first, start, end, left);
    offsetForSide(last, start, end, left);
}

// The side of the move the look-ahead found: the side its block requests, else for a line
// the side rule; an arc keeps the side of the move before it (the arc block does not decide
// a side of its own).
bool nextMoveLeft(const MoveWindow& w, bool currentLeft)
{
    SeicosCompState& s = ncSeicosComp();
    if (s.seicosLookAheadSide != 0) {
        const bool left = s.seicosLookAheadSide == kRadiusCompStartLeft;
        s.seicosLookAheadSide = 0;
        return left;
    }
    if (w.curStart.isArc())
        return currentLeft;
    const double du = w.curEnd.point[0] - w.curStart.point[0], dv = w.curEnd.point[1] - w.curStart.point[1];
    const int32_t code = ncAutoNoseRCompSide(du, dv);
    return sideCode(code) ? code == kRadiusCompLeft : currentLeft;
}

// A line or circle the offset of an element lies on.
struct OffsetCurve {
    bool circle = false;
    SLg2line line{};
    SLg2cir cir{};
};

OffsetCurve offsetCurve(const MoveElement& e)
{
    OffsetCurve c;
    const double u = e.point[0] + e.dir[0], v = e.point[1] + e.dir[1];
    if (e.isArc()) {
        c.circle = true;
        slG2BuildCir1Cntr1Vrtx(&c.cir, e.centre[0], e.centre[1], u, v);
    } else {
        slG2BuildLine1Nrm1Vrtx(&c.line, e.dir[0], e.dir[1], u, v);
    }
    return c;
}

// Where the offsets of e1 (ending at the corner) and e2 (starting there) cross, the crossing
// nearest to both offset points; false when they do not cross.
bool offsetCrossing(const MoveElement& e1, const MoveElement& e2, double* at)
{
    const OffsetCurve a = offsetCurve(e1), b = offsetCurve(e2);
    SLg2sol sol{};
    if (!a.circle && !b.circle)
        slG2SolLineXLine(&a.line, &b.line, &sol);
    else if (a.circle && b.circle)
        slG2SolCirXCir(&a.cir, &b.cir, &sol);
    else
        slG2SolCirXLine(a.circle ? &a.cir : &b.cir, a.circle ? &b.line : &a.line, &sol, 0);
    if (sol.code != kSlG2Found || sol.count < 1)
        return false;
    const double mu = 0.5 * (e1.point[0] + e1.dir[0] + e2.point[0] + e2.dir[0]);
    const double mv = 0.5 * (e1.point[1] + e1.dir[1] + e2.point[1] + e2.dir[1]);
    int best = 0;
    for (int i = 1; i < std::min(sol.count, 2); ++i)
        if (std::hypot(sol.x[i] - mu, sol.y[i] - mv) < std::hypot(sol.x[best] - mu, sol.y[best] - mv))
            best = i;
    at[0] = sol.x[best], at[1] = sol.y[best];
    return std::isfinite(at[0]) && std::isfinite(at[1]);
}

// Whether the moves meet within a degree of a reversal: their offsets would cross far out.
bool nearReversal(const MoveWindow& w)
{
    double t1[2] = {0, 0}, t2[2] = {0, 0};
    if (!travelAt(w.prevEnd, w.prevStart, w.prevEnd, t1) || !travelAt(w.curStart, w.curStart, w.curEnd, t2))
        return false;
    double c = 1.0;
    slG2CosAngle2Vector(t1[0], t1[1], t2[0], t2[1], &c);
    return c < std::cos(kPi * 179.0 / 180.0);
}

} // namespace

bool compAutomaticMode() { return ncSeicosComp().seicosCompMode == kSeicosCompAuto; }

int32_t ncAutoRadiusCompMode()
{
    const int32_t mode = ncSeicosComp().seicosCompMode;
    return mode == kSeicosCompAuto || mode == kRadiusCompCancelled ? mode : 0;
}

void compAutomaticStage(int16_t callerMotionType, int16_t& motionType, int32_t& lineKind)
{
    SeicosCompState& s = ncSeicosComp();
    if (callerMotionType == kMotionTypeCutting) {
        motionType = static_cast<int16_t>(motionType & ~1);
        lineKind = kLineKindCompensated;
        if (s.seicosAutoFlag == 0)
            s.seicosAutoFlag = 1, s.seicosCompSide = kSeicosAutoFirstMovePending;
        else if (s.seicosAutoFlag == 1)
            s.seicosAutoFlag = 2, s.seicosCompSide = kSeicosCompAuto;
    } else if (callerMotionType == kMotionTypeRapid) {
        if (s.seicosAutoFlag == 2 && ncModal().radiusCompMode != kRadiusCompCancelled)
            ncModal().radiusCompMode = kRadiusCompCancelPending;
        if (s.seicosAutoFlag != 0)
            s.seicosAutoFlag = 0;
    }
}

void compAutomaticSide(double du, double dv)
{
    ModalState& m = ncModal();
    SeicosCompState& s = ncSeicosComp();
    if (requested(s.seicosCompSide)) {
        const bool left = s.seicosCompSide == kSeicosSideLeftRequested;
        setLookAheadSide(left);
        if (running(m.radiusCompMode) || starting(m.radiusCompMode))
            m.radiusCompMode = withSide(m.radiusCompMode, left);
        return;
    }
    if (s.seicosCompSide != kSeicosAutoFirstMovePending && s.seicosCompSide != kSeicosCompAuto)
        return;
    const int32_t code = ncAutoNoseRCompSide(du, dv);
    if (!sideCode(code))
        return; // along the tip, no side, or no entry: the move keeps the side it has
    const bool left = code == kRadiusCompLeft;
    setLookAheadSide(left);
    // the first move of the mode, or one while the compensation is not running, starts it up
    if (s.seicosCompSide == kSeicosAutoFirstMovePending || !running(m.radiusCompMode))
        m.radiusCompMode = left ? kRadiusCompStartLeft : kRadiusCompStartRight;
    else
        m.radiusCompMode = code;
}

void compAutomaticCurrentSide()
{
    MoveWindow& w = ncCompPath().window;
    if (w.prevEnd.present)
        offsetPairForSide(w.prevStart, w.prevEnd, leftCode(ncModal().radiusCompMode));
}

void compAutomaticNextSide()
{
    MoveWindow& w = ncCompPath().window;
    if (w.curStart.present)
        offsetPairForSide(w.curStart, w.curEnd, nextMoveLeft(w, leftCode(ncModal().radiusCompMode)));
}

void seicosCompCorner()
{
    CompPathState& s = ncCompPath();
    const MoveWindow& w = s.window;
    MoveElement* buf = s.compCornerBuffer;
    s.compCornerList = &buf[0];
    s.compCornerExtra = nullptr;
    buf[0] = w.prevEnd;
    buf[0].next = nullptr;
    const double gap = std::hypot(w.prevEnd.point[0] + w.prevEnd.dir[0] - w.curStart.point[0] - w.curStart.dir[0],
                                  w.prevEnd.point[1] + w.prevEnd.dir[1] - w.curStart.point[1] - w.curStart.dir[1]);
    if (gap < 1e-7)
        return;
    double at[2] = {0, 0};
    if (!nearReversal(w) && offsetCrossing(w.prevEnd, w.curStart, at)) {
        buf[0].dir[0] = at[0] - buf[0].point[0];
        buf[0].dir[1] = at[1] - buf[0].point[1];
        buf[0].angle = compNormalAngle(compAngleOf(buf[0].dir[0], buf[0].dir[1]));
        return;
    }
    // offsets that never meet: from the end of the one straight to the start of the other
    buf[1] = w.curStart;
    buf[1].recordCode = kCompLineCode;
    buf[1].next = nullptr;
    if (w.curStart.isArc())
        s.compCornerExtra = &buf[1];
    else
        buf[0].next = &buf[1];
}

void compAutomaticCornerDone()
{
    SeicosCompState& s = ncSeicosComp();
    if (requested(s.seicosCompSide) || s.seicosCompSide == kSeicosAutoFirstMovePending)
        s.seicosCompSide = kSeicosCompAuto;
}
