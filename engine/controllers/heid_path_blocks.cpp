// The HEIDENHAIN path blocks (L, LN, CC, C, CR, CT, LP, CP, CTP, APPR, DEP) and the three move
// issuers the cycles and patterns share: each block lays the end point, centre offsets and
// turns it works out over the block's words and calls the engine's move handlers with them.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <numbers>
#include <sstream>
#include <utility>

#include "controllers/heid_state.h"
#include "core/modal_state.h"
#include "core/run_state.h"
#include "handlers/corner_engine.h"
#include "handlers/handler_support.h"
#include "ncdata/block_words.h"
#include "ncdata/word_spending.h"
#include "tx_math.h"

namespace {

constexpr double kSame = 1e-10;
constexpr double kRadians = kPi / 180.0;

bool same(double a, double b) { return std::fabs(a - b) <= kSame; }

bool lengthCompCancelled() { return ncModal().lengthCompMode == kLengthCancelled; }

bool anyAxisWord(const BlockWords& words) { return words.present(L'X') || words.present(L'Y') || words.present(L'Z'); }

// The block's words with what the block works out laid over them, for its move.
struct PathWords {
    WordOverlay overlay;
    BlockWords words{ncBlockWords(), &overlay};
    PathWords() = default;
    PathWords(const PathWords&) = delete;
    PathWords& operator=(const PathWords&) = delete;
    void lay(wchar_t letter, double value) { heidLayWord(overlay, ncCurrentBlockWords(), letter, value); }
};

// X, Y, Z := the point where it differs from the current position, else no word.
void setEndPoint(PathWords& move, const double e[3])
{
    double q[3];
    heidCurrentPosition(q);
    for (int i = 0; i < 3; ++i) {
        const wchar_t letter = static_cast<wchar_t>(L'X' + i);
        if (same(e[i], q[i]))
            ncSpendWord(letter);
        else
            move.lay(letter, e[i]);
    }
}

// I, J, K := CC moved into the plane of the current position, less the current position;
// an offset of 0 gives no word.
void setCentreOffsets(PathWords& move)
{
    double q[3], c[3], qp[3], cp[3], centre[3];
    heidCurrentPosition(q);
    const double* cc = heidState().cc;
    for (int i = 0; i < 3; ++i)
        c[i] = cc[i];
    heidToPlane(c, cp);
    heidToPlane(q, qp);
    const double inPlane[3] = {cp[0], cp[1], qp[2]};
    heidFromPlane(inPlane, centre);
    for (int i = 0; i < 3; ++i) {
        const double offset = centre[i] - q[i];
        const wchar_t letter = static_cast<wchar_t>(L'I' + i);
        if (same(offset, 0.0))
            ncSpendWord(letter);
        else
            move.lay(letter, offset);
    }
}

void feedWord(const BlockWords& words)
{
    if (words.present(L'F'))
        heidCallKeywordWith(words, L"FEEDRATE", L'F', kNcValueNotSet);
}

void ccInPlane(double out[3])
{
    heidToPlane(heidState().cc, out);
}

// The end point of a tangential arc: the arc leaves the current position along the direction
// of the previous move and ends at the target, so its centre lies on the normal to that
// direction and on the bisector of the chord.
bool tangentArcCentre(const double q[3], const double t[3], double centre[2], bool* clockwise)
{
    const txpos& a = ncModal().moveStartPos;
    double from[3] = {a.x, a.y, a.z}, fp[3], qp[3], tp[3];
    heidToPlane(from, fp);
    heidToPlane(q, qp);
    heidToPlane(t, tp);
    double dx = qp[0] - fp[0], dy = qp[1] - fp[1];
    const double dl = std::hypot(dx, dy);
    const double cx = tp[0] - qp[0], cy = tp[1] - qp[1];
    const double chord2 = cx * cx + cy * cy;
    if (dl <= kSame || chord2 <= kSame)
        return false;
    dx /= dl;
    dy /= dl;
    const double nx = -dy, ny = dx; // left normal
    const double along = cx * nx + cy * ny;
    if (std::fabs(along) <= kSame)
        return false; // the target lies on the tangent: no arc
    const double r = chord2 / (2.0 * along);
    centre[0] = qp[0] + r * nx;
    centre[1] = qp[1] + r * ny;
    *clockwise = r < 0;
    return true;
}

// A straight move; under TCPM the length compensation the move needs is switched on first
// unless one of its two modes is already in force.
void lineWithTcpmComp(const BlockWords& words, int32_t first, const wchar_t* compKeyword, double compCode, int32_t modeA, int32_t modeB)
{
    heidReadPathWords(first);
    const int32_t mode = ncModal().lengthCompMode;
    if (heidState().tcpm && mode != modeA && mode != modeB)
        heidCallKeyword(compKeyword, L'G', compCode);
    heidIssueMove(words, heidState().rapid ? 1 : 0);
}

// The end point of a polar block: PR and PA about CC in the working plane, the tool-axis
// coordinate as the block gives it.
void polarTarget(double e[3])
{
    double c[3], t[3], tp[3];
    ccInPlane(c);
    const HeidState& s = heidState();
    heidTarget(ncCurrentBlockWords(), t);
    heidToPlane(t, tp);
    const double ep[3] = {c[0] + s.pr * std::cos(s.pa * kRadians), c[1] + s.pr * std::sin(s.pa * kRadians), tp[2]};
    heidFromPlane(ep, e);
}

// An arc about the centre c (program coordinates) from the current position, to the end
// point the words given hold: the centre as offsets I, J, K, and no R word for the handler.
void arcAbout(PathWords& move, const double c[3], bool clockwise, bool runFunctions = true)
{
    double q[3];
    heidCurrentPosition(q);
    for (int i = 0; i < 3; ++i) {
        const double offset = c[i] - q[i];
        if (same(offset, 0.0))
            ncSpendWord(static_cast<wchar_t>(L'I' + i));
        else
            move.lay(static_cast<wchar_t>(L'I' + i), offset);
    }
    ncSpendWord(L'R');
    if (runFunctions && heidRunMsFunctions(move.words) < 0)
        return;
    heidIssueArcMove(move.words, clockwise);
}

// CT and CTP: an arc from the current position to t (program coordinates) that leaves along
// the previous move.
void tangentArcTo(PathWords& move, const double t[3])
{
    double q[3], centre[2];
    heidCurrentPosition(q);
    bool clockwise = false;
    if (!tangentArcCentre(q, t, centre, &clockwise)) {
        heidIssueMove(move.words, 0); // no previous direction, or the target on the tangent: a straight move
        return;
    }
    double qp[3], c[3];
    heidToPlane(q, qp);
    const double inPlane[3] = {centre[0], centre[1], qp[2]};
    heidFromPlane(inPlane, c);
    arcAbout(move, c, clockwise);
}

// Set when a path block took the corner of the RND or CHF block after it, which then knows
// that it was done.
bool g_cornerTaken = false;

// A RND R or CHF block after a path block rounds or chamfers the corner between that block and
// the next path block. The path block asks the corner engine for it, as a SIEMENS RND= or CHF=
// word does, since the engine must shorten this move before the next one is read.
void askForCornerOfNextBlock()
{
    CornerEngineState& corner = ncCornerEngines();
    corner.siemensCornerKind = 0;
    corner.siemensCornerValue = 0.0;
    if (ncInPreScan())
        return;
    std::wistringstream items(heidNextLineText());
    std::wstring keyword, size;
    items >> keyword;
    if (!keyword.empty() && std::iswdigit(keyword[0]))
        items >> keyword; // the block number
    const bool rounding = keyword == L"RND", chamfer = keyword == L"CHF";
    if (!(items >> size) || (!rounding && !chamfer))
        return;
    const wchar_t* number = size.c_str() + (rounding && size[0] == L'R' ? 1 : 0);
    wchar_t* end = nullptr;
    const double value = std::wcstod(number, &end);
    if (end == number || *end != 0 || std::fabs(value) <= kSame)
        return;
    corner.siemensCornerKind = rounding ? 3 : 2; // CHF gives the length along each side, as CHR= does
    corner.siemensCornerValue = std::fabs(value);
    g_cornerTaken = true;
}

void forgetCornerRequest()
{
    ncCornerEngines().siemensCornerKind = 0;
    ncCornerEngines().siemensCornerValue = 0.0;
}

} // namespace

void heidCornerBlock(int32_t)
{
    // the corner was made by the path block before; a RND or CHF anywhere else cannot be
    if (ncInPreScan())
        return;
    if (!g_cornerTaken)
        heidWarnNotCarriedOut();
    g_cornerTaken = false;
}

void heidLineBlock(int32_t first) { lineWithTcpmComp(ncCurrentBlockWords(), first, L"LENGTH_COMP5_ON", 43.4, 1517, 1518); }

void heidLineNormalBlock(int32_t first) { lineWithTcpmComp(ncCurrentBlockWords(), first, L"LENGTH_COMP6_ON", 43.5, 1519, 1522); }

void heidCircleCentreBlock(int32_t first)
{
    heidReadPathWords(first);
    HeidState& s = heidState();
    heidTarget(ncCurrentBlockWords(), s.cc);
    const bool x = ncWordPresent(L'X'), y = ncWordPresent(L'Y');
    heidSetWorkingPlane(x && y ? 1100 : x ? 1101 : 1102);
}

void heidCircleBlock(int32_t first)
{
    heidReadPathWords(first);
    PathWords move;
    setCentreOffsets(move);
    if (heidRunMsFunctions(move.words) < 0)
        return;
    heidIssueArcMove(move.words, heidState().clockwise);
}

void heidRadiusArcBlock(int32_t first)
{
    heidReadPathWords(first);
    if (heidRunMsFunctions(ncCurrentBlockWords()) < 0)
        return;
    heidIssueArcMove(ncCurrentBlockWords(), heidState().clockwise);
}

void heidTangentArcBlock(int32_t first)
{
    heidReadPathWords(first);
    double t[3];
    heidTarget(ncCurrentBlockWords(), t);
    PathWords move;
    tangentArcTo(move, t);
}

void heidPolarTangentArcBlock(int32_t first)
{
    heidReadPathWords(first);
    double t[3];
    polarTarget(t);
    PathWords move;
    setEndPoint(move, t);
    tangentArcTo(move, t);
}

void heidPolarLineBlock(int32_t first)
{
    heidReadPathWords(first);
    double e[3];
    polarTarget(e);
    PathWords move;
    setEndPoint(move, e);
    heidIssueMove(move.words, heidState().rapid ? 1 : 0);
}

void heidPolarArcBlock(int32_t first)
{
    HeidState& s = heidState();
    double c[3], q[3], qp[3];
    ccInPlane(c);
    heidCurrentPosition(q);
    heidToPlane(q, qp);
    const double dx = qp[0] - c[0], dy = qp[1] - c[1];
    const double r = std::hypot(dx, dy);
    if (r <= kSame)
        return;
    double start = std::acos(std::clamp(dx / r, -1.0, 1.0)) / kRadians;
    if (dy < 0)
        start = 360.0 - start;
    s.pa = start;
    heidReadPathWords(first);
    double t[3], tp[3];
    heidTarget(ncCurrentBlockWords(), t);
    heidToPlane(t, tp);
    const double sweep = std::fabs(s.pa - start);
    if (sweep <= kSame)
        return;
    const double rest = std::fmod(sweep, 360.0);
    const long turns = std::lround((sweep - rest) / 360.0) + (same(rest, 0.0) ? 0 : 1);
    const double end = s.pa >= start ? start + rest : start - rest;
    const double ep[3] = {c[0] + r * std::cos(end * kRadians), c[1] + r * std::sin(end * kRadians), tp[2]};
    double e[3];
    heidFromPlane(ep, e);
    PathWords move;
    setEndPoint(move, e);
    setCentreOffsets(move);
    if (turns > 0)
        move.lay(L'L', static_cast<double>(turns));
    if (heidRunMsFunctions(move.words) < 0)
        return;
    heidIssueArcMove(move.words, s.clockwise);
}

// Every handler a move calls reads the move's words: the block's own, or the words a
// caller laid over them for this move.
void heidSwitchRadiusComp(const BlockWords& words)
{
    switch (heidState().compRequest) {
    case kHeidCompLeft: heidSetDiameterOffset(words, L"RADIUS_COMP_LEFT", 41); break;
    case kHeidCompRight: heidSetDiameterOffset(words, L"RADIUS_COMP_RIGHT", 42); break;
    case kHeidCompCancel: heidCallKeywordWith(words, L"RADIUS_COMP_CANCEL", L'G', 40); break;
    default: break;
    }
}

void heidIssueMove(const BlockWords& words, int32_t flags)
{
    heidSwitchRadiusComp(words);
    if (heidRunMsFunctions(words) < 0)
        return;
    heidIssueLinearMove(words, (flags & 0xFFFF) != 0);
}

void heidIssueLinearMove(const BlockWords& words, bool rapid)
{
    HeidState& s = heidState();
    const bool wanted = s.planeActive || s.lengthCompActive;
    if (wanted && lengthCompCancelled() && !s.machineCoords && anyAxisWord(words)) {
        s.planeActive = false;
        heidSetLengthOffset(words, L"LENGTH_COMP2_ON", 43.1);
    }
    if (s.machineCoords) {
        heidCallKeywordWith(words, L"SELECT_WORK53", L'G', 0, L"LCOMPCANCEL");
        const BlockWord* m = words.word(L'M');
        if (m->present && std::fabs(m->value - 91) <= kSame)
            ncSpendWord(L'M');
        s.machineCoords = false;
    }
    if (rapid) {
        heidCallKeywordWith(words, L"RAPID_MOVE", L'G', 0);
    } else {
        feedWord(words);
        askForCornerOfNextBlock();
        heidCallKeywordWith(words, L"CUTTING_MOVE", L'G', 1);
        forgetCornerRequest();
    }
    if (s.cycleCall) {
        heidRunLastCycle(words, 0);
        s.cycleCall = false;
    }
}

void heidIssueArcMove(const BlockWords& words, bool clockwise)
{
    const HeidState& s = heidState();
    if (s.lengthCompActive && lengthCompCancelled() && !s.machineCoords)
        heidSetLengthOffset(words, L"LENGTH_COMP_ON", 43);
    feedWord(words);
    askForCornerOfNextBlock();
    if (clockwise)
        heidCallKeywordWith(words, L"CLW_MOVE", L'G', 2, L"Radius=R");
    else
        heidCallKeywordWith(words, L"CCW_MOVE", L'G', 3, L"Radius=R");
    forgetCornerRequest();
}

namespace {

// APPR and DEP join the contour through an auxiliary point: LT along the contour's tangent
// at the distance LEN, LN on its normal at LEN, CT by an arc of radius R and centre angle
// CCA, LCT by an arc of radius R that touches both the contour and the straight line from
// (or to) the point off the contour. With the tool left of the contour (RL) the arc's centre
// lies left of it and the arc turns counter-clockwise; a negative R puts it on the far side.
enum class JoinForm { Tangent, Normal, Arc, LineArc };

struct Plane2 {
    double x = 0.0, y = 0.0;
};

Plane2 operator+(Plane2 a, Plane2 b) { return {a.x + b.x, a.y + b.y}; }
Plane2 operator-(Plane2 a, Plane2 b) { return {a.x - b.x, a.y - b.y}; }
Plane2 operator*(double k, Plane2 a) { return {k * a.x, k * a.y}; }
Plane2 leftOf(Plane2 a) { return {-a.y, a.x}; }
Plane2 turned(Plane2 a, double radians)
{
    const double c = std::cos(radians), s = std::sin(radians);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}

bool unit(Plane2& a)
{
    const double l = std::hypot(a.x, a.y);
    if (l <= kSame)
        return false;
    a = (1.0 / l) * a;
    return true;
}

struct Join {
    JoinForm form = JoinForm::Tangent;
    bool polar = false;
};

bool readJoinForm(int32_t item, Join* join)
{
    const wchar_t* f = heidItem(item);
    join->polar = f[0] == L'P';
    if (join->polar)
        ++f;
    static constexpr std::pair<const wchar_t*, JoinForm> kForms[] = {
        {L"LT", JoinForm::Tangent}, {L"LN", JoinForm::Normal}, {L"CT", JoinForm::Arc}, {L"LCT", JoinForm::LineArc}};
    for (const auto& [name, form] : kForms)
        if (std::wcscmp(f, name) == 0) {
            join->form = form;
            return true;
        }
    return false;
}

constexpr double kToolLeft = 1.0, kToolRight = -1.0;

// The side of the contour the tool is on: the block's RL or RR, else the compensation in
// force (left when none).
double toolSide()
{
    switch (heidState().compRequest) {
    case kHeidCompLeft: return kToolLeft;
    case kHeidCompRight: return kToolRight;
    default: break;
    }
    const int32_t mode = ncModal().radiusCompMode;
    return mode >= kRadiusCompStartRight && mode <= kRadiusComp3DRight ? kToolRight : kToolLeft;
}

Plane2 inPlane(const double p[3], double* third = nullptr)
{
    double q[3];
    heidToPlane(p, q);
    if (third)
        *third = q[2];
    return {q[0], q[1]};
}

// The direction in which the contour leaves its first point a: toward the end of the next
// block when that is a straight line L; a contour that begins otherwise is taken to go on
// in the approach's own direction (from the current position to a).
Plane2 contourDirection(const double a[3])
{
    std::wistringstream items(heidNextLineText());
    std::wstring item;
    items >> item;
    if (!item.empty() && std::iswdigit(item[0]))
        items >> item;
    double next[3] = {a[0], a[1], a[2]};
    bool moves = item == L"L";
    while (moves && items >> item) {
        const bool incremental = item.size() > 1 && item[0] == L'I';
        const wchar_t letter = item[incremental ? 1 : 0];
        HeidNumber n;
        if (letter < L'X' || letter > L'Z' || !heidReadNumber(item.c_str() + (incremental ? 2 : 1), &n))
            continue;
        double& v = next[letter - L'X'];
        v = incremental ? v + n.value : n.value;
    }
    double q[3];
    heidCurrentPosition(q);
    Plane2 t = inPlane(next) - inPlane(a);
    if (!moves || !unit(t))
        t = inPlane(a) - inPlane(q);
    if (!unit(t))
        t = {1.0, 0.0};
    return t;
}

// The point p of the plane at the tool-axis coordinate third, in program coordinates.
void toProgram(Plane2 p, double third, double out[3])
{
    const double in[3] = {p.x, p.y, third};
    heidFromPlane(in, out);
}

// The block's first move takes its M and S functions, M99 and feed, and the first straight
// move its compensation request; the moves after them only go.
void joinLine(Plane2 to, double third, bool firstMove)
{
    double e[3];
    toProgram(to, third, e);
    PathWords move;
    setEndPoint(move, e);
    if (firstMove) {
        heidIssueMove(move.words, 0);
    } else {
        heidSwitchRadiusComp(move.words);
        heidIssueLinearMove(move.words, false);
    }
    heidState().compRequest = kHeidNoComp;
}

void joinArc(Plane2 to, Plane2 centre, double third, bool counterClockwise, bool firstMove)
{
    double e[3], q[3], c[3];
    heidCurrentPosition(q);
    toProgram(to, third, e);
    double qThird = 0.0;
    inPlane(q, &qThird);
    toProgram(centre, qThird, c);
    PathWords move;
    setEndPoint(move, e);
    arcAbout(move, c, !counterClockwise, firstMove);
}

// The point where a line through p touches the circle (centre m, radius r) so that it joins
// an arc turning counter-clockwise (or not) after it (arriving) or before it (leaving); false
// when p lies inside the circle.
bool touchPoint(Plane2 p, Plane2 m, double r, bool counterClockwise, bool arriving, Plane2* touch)
{
    Plane2 u = p - m;
    const double d = std::hypot(u.x, u.y);
    if (d <= r + kSame || !unit(u))
        return false;
    const double alpha = std::acos(r / d);
    *touch = m + r * turned(u, counterClockwise == arriving ? alpha : -alpha);
    return true;
}

// The arc of R at the contour point p: its centre on the normal n toward the tool, or away
// from it for a negative R; it turns counter-clockwise when the centre lies left of the
// contour's direction.
struct JoinCircle {
    Plane2 centre;
    double radius = 0.0;
    bool counterClockwise = true;
};

JoinCircle joinCircle(Plane2 p, Plane2 n, double side)
{
    const BlockWord* w = ncCurrentBlockWords().word(L'R');
    const double r = w && w->present ? w->value : 0.0;
    return {p + r * n, std::fabs(r), r * side > 0};
}

// A departure that ends on an arc, or on the line after its arc, keeps the compensation
// along them (a cancel on that line would take the offset off against the arc); the move
// after the block ends it. True when the block ends it.
bool keepCompAlongTheJoin()
{
    return std::exchange(heidState().compRequest, kHeidNoComp) == kHeidCompCancel;
}

void cancelCompAfterTheJoin(bool cancels)
{
    if (cancels)
        heidCallKeyword(L"RADIUS_COMP_CANCEL", L'G', 40);
}

// The join's form and the block's path words; false when the block ends there (its form
// is warned of as not carried out, or a number could not be read).
bool readJoinBlock(int32_t first, Join* join)
{
    if (!readJoinForm(first, join)) {
        heidWarnNotCarriedOut();
        return false;
    }
    heidReadPathWords(first + 1);
    return !heidState().numberError;
}

} // namespace

void heidApproachBlock(int32_t first)
{
    Join join;
    if (!readJoinBlock(first, &join))
        return;
    double a[3], q[3];
    if (join.polar)
        polarTarget(a);
    else
        heidTarget(ncCurrentBlockWords(), a);
    heidCurrentPosition(q);
    double third = 0.0;
    const Plane2 pa = inPlane(a, &third), ps = inPlane(q);
    const Plane2 t = contourDirection(a);
    const double side = toolSide();
    const Plane2 n = side * leftOf(t);
    const HeidState& s = heidState();
    switch (join.form) {
    case JoinForm::Tangent:
    case JoinForm::Normal:
        joinLine(pa - s.joinLength * (join.form == JoinForm::Tangent ? t : -1.0 * n), third, true);
        joinLine(pa, third, false);
        return;
    case JoinForm::Arc:
    case JoinForm::LineArc: break;
    }
    const JoinCircle circle = joinCircle(pa, n, side);
    Plane2 ph;
    if (join.form == JoinForm::Arc)
        ph = circle.centre + turned(pa - circle.centre, (circle.counterClockwise ? -1.0 : 1.0) * s.joinAngle * kRadians);
    else if (!touchPoint(ps, circle.centre, circle.radius, circle.counterClockwise, true, &ph)) {
        joinLine(pa, third, true); // the start lies inside the arc's circle: straight on
        return;
    }
    joinLine(ph, third, true);
    joinArc(pa, circle.centre, third, circle.counterClockwise, false);
}

void heidDepartureBlock(int32_t first)
{
    Join join;
    if (!readJoinBlock(first, &join))
        return;
    double q[3];
    heidCurrentPosition(q);
    double third = 0.0;
    const Plane2 pe = inPlane(q, &third);
    const txpos& from = ncModal().moveStartPos;
    const double before[3] = {from.x, from.y, from.z};
    Plane2 t = pe - inPlane(before);
    if (!unit(t))
        t = {1.0, 0.0};
    const double side = toolSide();
    const Plane2 n = side * leftOf(t);
    HeidState& s = heidState();
    // a departure ends the compensation at its end point unless the block names its side again
    if (s.compRequest != kHeidCompLeft && s.compRequest != kHeidCompRight)
        s.compRequest = kHeidCompCancel;
    switch (join.form) {
    case JoinForm::Tangent:
    case JoinForm::Normal:
        joinLine(pe + s.joinLength * (join.form == JoinForm::Tangent ? t : n), third, true);
        return;
    case JoinForm::Arc:
    case JoinForm::LineArc: break;
    }
    const JoinCircle circle = joinCircle(pe, n, side);
    if (join.form == JoinForm::Arc) {
        const Plane2 pn = circle.centre + turned(pe - circle.centre, (circle.counterClockwise ? 1.0 : -1.0) * s.joinAngle * kRadians);
        const bool cancels = keepCompAlongTheJoin();
        joinArc(pn, circle.centre, third, circle.counterClockwise, true);
        cancelCompAfterTheJoin(cancels);
        return;
    }
    double e[3];
    if (join.polar)
        polarTarget(e);
    else
        heidTarget(ncCurrentBlockWords(), e);
    double endThird = 0.0;
    const Plane2 pn = inPlane(e, &endThird);
    Plane2 ph;
    if (!touchPoint(pn, circle.centre, circle.radius, circle.counterClockwise, false, &ph)) {
        joinLine(pn, endThird, true);
        return;
    }
    const bool cancels = keepCompAlongTheJoin();
    joinArc(ph, circle.centre, third, circle.counterClockwise, true);
    joinLine(pn, endThird, false);
    cancelCompAfterTheJoin(cancels);
}
