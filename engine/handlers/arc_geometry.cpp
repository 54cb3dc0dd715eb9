// Resolution of an arc block into an ArcRecord: end point (with the one-shot position
// compensation), centre from centre words or a signed radius, turn count and pitch.
#include "handlers/arc_geometry.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <numbers>
#include <string>

#include "core/axis_table.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/run_state.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/pos_math.h"
#include "ncdata/block_words.h"
#include "ncdata/keyword_dispatch.h"
#include "sl_angle.h"
#include "core/engine_status.h"
#include "tx_math.h"

namespace {

constexpr double kTwoPi = 2.0 * kPi;
// A sweep found by subtracting two angles can fall a hair short of a full turn, so the tosnuc form
// compares against this value and still counts such an arc as whole turns.
constexpr double kFullSweepLimit = 6.283185307079586; // 2 pi less 1e-10
constexpr long kLocationRadiusTooSmall = 65;
// The two default limits count only while arcRotMax is 0. This one serves the L and P forms, the
// next the separately given turn value.
constexpr int kDefaultTurnLimit = 99;
constexpr int kDefaultTurnWordLimit = 1000;

double angleOf(double dv, double du)
{
    // A du under 1e-7 counts as vertical, so rounding noise cannot tip the angle to either side.
    // Two coincident points give pi/2, because a dv of 0 takes the upper branch.
    if (std::fabs(du) < 1e-7)
        return dv >= 0 ? kPi / 2 : -kPi / 2;
    return std::atan2(dv, du);
}

// A turn count from program values: at least 1 and never beyond the cap (NaN gives 1).
double boundedTurns(double n)
{
    // The negated test also catches NaN, which fails every comparison; n < 1.0 would let it
    // through.
    if (!(n >= 1.0))
        return 1.0;
    return std::fmin(n, kArcTurnCountCap);
}

// Turn count of a pitch form: the rise over the pitch, rounded up; 0 when the pitch of 0,
// or one so fine that the count passes the cap, does not say how the arc turns. Such a
// word is refused with a message and the arc is an ordinary helix to its end (10,000
// turns of a zero pitch ran for minutes, and a capped count was a wrong cut).
double pitchTurns(double rise, double pitch)
{
    constexpr long kLocationPitchTurns = 66;
    // Rounding up makes the last turn a partial one: a rise of 10 at a pitch of 3 gives 3.33, so 4
    // turns. A rise and pitch of opposite sign give a count of 0 or less, which boundedTurns lifts
    // to 1.
    const double n = std::ceil(rise / pitch);
    // 0 over 0 is NaN and passes here as one turn, while any other rise over a pitch of 0 is
    // infinite and goes on to the refusal.
    if (std::isnan(n) || std::fabs(n) <= kArcTurnCountCap)
        return boundedTurns(n);
    ncReportBlockMessage(kMsgBadWordValue, kLocationPitchTurns);
    return 0.0;
}

// Integer turn count of the L/P forms limited by ARCROTMAX (default limit when it is 0).
double limitedTurns(double integerPart, int defaultLimit)
{
    // With arcRotMax at 5 a count of 8 becomes 5; at 0 a count of 120 becomes the default, 99 for
    // the L and P forms. A negative setting skips both limits and leaves only the general cap of
    // boundedTurns.
    const int32_t rotMax = ncArcSettings().arcRotMax;
    if (rotMax > 0 && rotMax < integerPart)
        return rotMax;
    if (rotMax == 0 && integerPart > defaultLimit)
        return defaultLimit;
    return boundedTurns(integerPart);
}

struct ArcKeywordOptions {
    bool tosnuc = false;
    bool mazatrol = false;
    bool spiral = false;
};

// Besides returning the flags this can change the shared arc settings, so resolveArc calls it
// before it looks up the radius word.
[[gnu::always_inline]] inline ArcKeywordOptions readOptions(const KeywordDefinition* def)
{
    ArcKeywordOptions o;
    if (!def || ncDefinitionSerial() == 0)
        return o;
    // The spiral flag comes from the handler alone and is set before the options test, so a
    // definition without options can still be a spiral.
    o.spiral = def->handler == &kwClwSpiralMoveMeldas || def->handler == &kwCcwSpiralMoveMeldas;
    if (!ncDefHasOptions(def))
        return o;
    // "Radius=" is seven characters long, so index 7 is the first character after the equals sign,
    // and the test against 0 skips an option with nothing there. The letter is stored in the
    // shared settings and stays in force for later arcs until another definition replaces it.
    for (int i = 0; i < kKeywordOptionCount; ++i)
        if (ncDefOptionStarts(def, i, L"Radius=") && ncDefOption(def, i)[7] != 0)
            ncArcSettings().radiusWordLetter = ncDefOption(def, i)[7];
    o.tosnuc = defMatchName(def, L"tosnuc") != 0;
    o.mazatrol = defMatchName(def, L"mazatrol") != 0;
    return o;
}

// A kept arc whose definition has no options reads none: its handler is no spiral's.
ArcKeywordOptions readOptions(const BlockWords&, const KeywordDefinition* def) { return readOptions(def); }
ArcKeywordOptions readOptions(const KeptArcWords& words, const KeywordDefinition* def)
{
    return words.motionOptions ? readOptions(def) : ArcKeywordOptions{};
}

// The arc reads its words from the block's words or from a kept arc's (KeptArcWords), by
// letter, alike.
template <class Words>
bool present(const Words& words, wchar_t letter)
{
    return words.present(letter);
}
template <class Words>
double value(const Words& words, wchar_t letter)
{
    return words.word(letter)->value;
}

// Turn count and pitch (first matching form); w of the end may grow in the tosnuc form.
template <class Words>
void resolveTurns(const Words& words, ArcRecord& arc, const ArcPlane& plane, const ArcKeywordOptions& o, int32_t motionCode,
                  double startU, double startV, double startW, bool centreWordArc, txpos& endOut,
                  txpos& programmedEnd)
{
    double n = 1.0;
    // The plain helix is the starting assumption: the lead is the whole rise from start to end.
    // The pitch forms below overwrite it, and a refused pitch word leaves it standing.
    arc[kArcLead] = arc[kArcEndW] - startW;
    const bool third = present(words, plane.third);
    // The order of the branches is the priority of the forms. The tosnuc form has to come before
    // the pitch form further down, since both are triggered by the third centre word.
    if (o.tosnuc && third) {
        const double a0 = angleOf(startV - arc[kArcCentreV], startU - arc[kArcCentreU]);
        double a1 = angleOf(arc[kArcEndV] - arc[kArcCentreV], arc[kArcEndU] - arc[kArcCentreU]);
        // Start and end angles of a closed arc are equal and would give a sweep of 0, so it is set
        // to a full turn in the direction of motion. For an open arc the end angle is moved by one
        // turn where needed, so that a1 lies below a0 for clockwise and above it otherwise.
        const bool closed = std::fabs(arc[kArcEndU] - startU) < 1e-10 && std::fabs(arc[kArcEndV] - startV) < 1e-10;
        if (motionCode == kMoveClw) {
            if (closed) a1 = a0 - kTwoPi;
            else if (a0 < a1) a1 -= kTwoPi;
        } else {
            if (closed) a1 = a0 + kTwoPi;
            else if (a1 < a0) a1 += kTwoPi;
        }
        if (present(words, L'L') && std::trunc(value(words, L'L')) >= 1)
            n = limitedTurns(std::trunc(value(words, L'L')), kDefaultTurnLimit);
        const double k = value(words, plane.third);
        const double sweep = std::fabs(a1 - a0);
        // The third centre word is the rise per turn here, and the last turn counts by its share.
        // With k = 4, n = 2 and a quarter sweep the rise is 1 * 4 + 0.25 * 4 = 5; a full sweep
        // gives 2 * 4 = 8.
        const double dw = sweep < kFullSweepLimit ? (n - 1) * k + sweep / kTwoPi * k : n * k;
        arc[kArcEndW] += dw;
        // The arc record, the compensated end and the programmed end all take the same rise, so
        // the shift between the last two is unchanged.
        posAt(endOut, plane.w) += dw;
        posAt(programmedEnd, plane.w) += dw;
    } else if (o.mazatrol && present(words, L'P')) {
        if (std::trunc(value(words, L'P')) >= 1)
            n = limitedTurns(std::trunc(value(words, L'P')), kDefaultTurnLimit);
    } else if (ncArcSettings().siemensTurnGiven()) {
        const double turn = ncArcSettings().siemensTurnValue;
        // The value counts turns on top of the arc itself: 2 gives 3, and 0 or less gives 1. The
        // 1e-10 keeps a value such as 1.9999999999999 from being cut down to 1.
        n = turn > 0 ? limitedTurns(std::trunc(turn + 1e-10) + 1, kDefaultTurnWordLimit) : 1.0;
    } else if (centreWordArc && o.spiral) {
        arc[kArcPitchForm] = 1.0;
        arc[kArcLead] = 0.0;
        if (present(words, L'P') && std::trunc(value(words, L'P')) >= 1)
            n = limitedTurns(std::trunc(value(words, L'P')), kDefaultTurnLimit);
    } else if (centreWordArc && present(words, L'Q')) {
        const double startR = std::hypot(startU - arc[kArcCentreU], startV - arc[kArcCentreV]);
        const double endR = std::hypot(arc[kArcEndU] - arc[kArcCentreU], arc[kArcEndV] - arc[kArcCentreV]);
        // Q is the change of radius per turn: from radius 10 to 25 with Q5 the arc takes 3 turns.
        // A refused word returns 0, which skips the block, so the arc keeps the lead set at the
        // top and no pitch form.
        if ((n = pitchTurns(endR - startR, value(words, L'Q'))) > 0) {
            arc[kArcPitchForm] = 1.0;
            arc[kArcLead] = 0.0;
            arc[kArcRadiusStep] = value(words, L'Q');
        }
    } else if (centreWordArc && third) {
        // Here the count comes from the rise along w, and the lead becomes the programmed pitch
        // instead of the whole rise.
        if ((n = pitchTurns(arc[kArcEndW] - startW, value(words, plane.third))) > 0) {
            arc[kArcPitchForm] = 1.0;
            arc[kArcLead] = value(words, plane.third);
        }
    } else if (centreWordArc && present(words, L'L')) {
        arc[kArcPitchForm] = 1.0;
        arc[kArcLead] = 0.0;
        n = boundedTurns(value(words, L'L'));
    }
    arc[kArcTurns] = n == 0.0 ? 1.0 : n; // a refused pitch form: one turn to the end
}

} // namespace

// The u and v axes follow each other cyclically (XY, ZX, YZ), so a counterclockwise turn runs from
// u towards v in each plane. That is why ZX has Z as its u axis. Any plane code other than XY and
// ZX is taken as YZ.
ArcPlane ncArcPlane(int32_t planeCode)
{
    using Kind = MotionRecordKind;
    switch (planeCode) {
    case kPlaneXY: return {0, 1, 2, L'X', L'Y', L'Z', L'I', L'J', L'K', Kind::ArcCwXY, Kind::ArcCcwXY};
    case kPlaneZX: return {2, 0, 1, L'Z', L'X', L'Y', L'K', L'I', L'J', Kind::ArcCwZX, Kind::ArcCcwZX};
    default: return {1, 2, 0, L'Y', L'Z', L'X', L'J', L'K', L'I', Kind::ArcCwYZ, Kind::ArcCcwYZ};
    }
}

// One settings object is shared by all callers, so a change made while resolving one arc is seen
// by the next.
ArcSettings& ncArcSettings()
{
    static ArcSettings settings;
    return settings;
}

// Finds the centre at distance |radius| from the start, turned away from the chord's direction by
// the angle whose cosine is half chord over radius. The arc's end point must already be set. A
// radius of practically 0 puts the centre on the end and succeeds; a chord too long for the radius
// also puts it there, but returns false.
bool ncArcCentreFromRadius(double radius, int32_t motionCode, ArcRecord& arc, double startU, double startV)
{
    const double r = std::fabs(radius);
    if (r < 1e-10) {
        arc[kArcCentreU] = arc[kArcEndU];
        arc[kArcCentreV] = arc[kArcEndV];
        return true;
    }
    const double dx = arc[kArcEndU] - startU, dy = arc[kArcEndV] - startV;
    const double h = std::hypot(dx, dy) / 2.0;
    if (h > r + ncArcSettings().arcRadiusTolerance) {
        arc[kArcCentreU] = arc[kArcEndU];
        arc[kArcCentreV] = arc[kArcEndV];
        if (ncInDisplayingRun()) { // once a block: the preparing run and the look-ahead stay quiet
            wchar_t detail[128];
            std::swprintf(detail, 128, L"chord=%lf, R=%lf: ", 2.0 * h, radius);
            ncSetErrorText(detail);
            const std::wstring block = ncCurrentBlockText();
            if (!block.empty())
                ncAppendErrorBlockText(block.c_str());
            msgReport(kMsgArcRadiusTooSmall, 0, kLocationRadiusTooSmall, 0);
        }
        return false;
    }
    const double a = angleOf(dy, dx);
    // Within the tolerance h may exceed r slightly, and acos of more than 1 would be NaN. The
    // clamp gives an angle of 0, which puts the centre on the chord's line.
    const double b = std::acos(std::fmin(1.0, h / r));
    double angle;
    // The sign of the radius picks the shorter or the longer arc. From (0, 0) to (10, 0)
    // counterclockwise, R10 gives b = 60 degrees and the centre (5, 8.66), a sweep of 60 degrees;
    // R-10 gives (5, -8.66) and a sweep of 300.
    if (motionCode == kMoveCcw)
        angle = radius > 0 ? a + b : a - b;
    else
        angle = radius > 0 ? a - b : a + b;
    arc[kArcCentreU] = startU + r * std::cos(angle);
    arc[kArcCentreV] = startV + r * std::sin(angle);
    return true;
}

// Needs the end and centre in the record. The in-plane difference is first put on its X, Y and Z
// axes by the modal plane, then turned by the path matrix.
void ncArcEndToCentreVector(ArcRecord& arc)
{
    const double du = arc[kArcCentreU] - arc[kArcEndU], dv = arc[kArcCentreV] - arc[kArcEndV];
    txpos d;
    switch (ncModal().planeCode) {
    case kPlaneZX: d = {dv, 0, du}; break;
    case kPlaneYZ: d = {0, du, dv}; break;
    default: d = {du, dv, 0}; break;
    }
    const std::array<double, 16>& m = ncPathToolState().pathMotionMatrix;
    // Only the 3 by 3 part of the matrix is applied: this is a direction, so elements 3, 7 and 11
    // of the rows are left out.
    arc[kArcVectorX] = m[0] * d.x + m[1] * d.y + m[2] * d.z;
    arc[kArcVectorY] = m[4] * d.x + m[5] * d.y + m[6] * d.z;
    arc[kArcVectorZ] = m[8] * d.x + m[9] * d.y + m[10] * d.z;
}

// Classes 1 to 4 are the open quadrants from lower left counterclockwise; 5, 6, 7 and 8 are the
// left, bottom, right and top half axes, and -1 is the centre itself. Comparisons are exact, so a
// point must match the centre's coordinate to the bit to count as on an axis.
int ncArcPointQuadrant(double pu, double pv, double cu, double cv)
{
    if (pu < cu) return pv < cv ? 1 : (pv > cv ? 4 : 5);
    if (pu > cu) return pv < cv ? 2 : (pv > cv ? 3 : 7);
    return pv < cv ? 6 : (pv > cv ? 8 : -1);
}

int ncArcSameQuadrantCcw(int startClass, int endClass, int32_t motionCode)
{
    if (motionCode != kMoveCcw)
        return 0;
    const auto in = [](int c, int a, int b) { return c == a || c == b; };
    // Each pair runs counterclockwise through one quadrant: the start may lie on its entry axis or
    // inside, the end inside or on its exit axis. For the lower left one these are 5 or 1 for the
    // start and 1 or 6 for the end.
    return (in(startClass, 5, 1) && in(endClass, 1, 6)) || (in(startClass, 6, 2) && in(endClass, 2, 7)) ||
                   (in(startClass, 7, 3) && in(endClass, 3, 8)) || (in(startClass, 8, 4) && in(endClass, 4, 5))
               ? 1
               : 0;
}

// Works out the missing end coordinate of a ZX arc from the circle through the start, when just
// one of Z and X was given. The centre and the given end coordinate must already be in the record.
// Clockwise arcs stay unchanged, since the quadrant test gives 0 for them.
void ncArcCompleteZx(ArcRecord& arc, const txpos& start, bool zGiven, bool xGiven, int32_t motionCode)
{
    if (zGiven == xGiven)
        return;
    const double su = start.z, sv = start.x; // ZX plane: u is Z, v is X
    const double r = std::hypot(su - arc[kArcCentreU], sv - arc[kArcCentreV]);
    const double known = zGiven ? arc[kArcCentreU] - arc[kArcEndU] : arc[kArcCentreV] - arc[kArcEndV];
    const double square = r * r - known * known;
    if (square < 0)
        return; // the known coordinate lies beyond the circle: nothing fits
    const double o = std::sqrt(square);
    const int startClass = ncArcPointQuadrant(su, sv, arc[kArcCentreU], arc[kArcCentreV]);
    double candidates[2];
    int passing = 0;
    double chosen = 0;
    // Both crossings of the circle with the known coordinate are tried. With centre (0, 0), start
    // u = 0, v = -10 and end u = 6, the offset is 8; v = 8 lies in class 3 and fails, v = -8 lies
    // in class 2 and passes from start class 6.
    for (int i = 0; i < 2; ++i) {
        const double sign = i == 0 ? 1.0 : -1.0;
        candidates[i] = (zGiven ? arc[kArcCentreV] : arc[kArcCentreU]) + sign * o;
        const double pu = zGiven ? arc[kArcEndU] : candidates[i];
        const double pv = zGiven ? candidates[i] : arc[kArcEndV];
        if (ncArcSameQuadrantCcw(startClass, ncArcPointQuadrant(pu, pv, arc[kArcCentreU], arc[kArcCentreV]),
                                 motionCode)) {
            ++passing;
            chosen = candidates[i];
        }
    }
    // With no passing candidate, or with two, the choice is open and the end stays as it came in.
    if (passing == 1)
        arc[zGiven ? kArcEndV : kArcEndU] = chosen;
}

namespace {

// Resolves in fixed order: end point and new shift, then centre, then turns, then the
// end-to-centre vector. Returns 1 for a resolved arc, 0 when there is none to cut from these
// words, or a message code. The record is cleared first and is only partly filled on the early
// returns.
template <class Words>
long resolveArc(const Words& words, bool incremental, ArcRecord& arc, int32_t motionCode, const txpos& start,
                txpos& endOut, txpos& moveShift, txpos& programmedEnd, int& centreFound, const KeywordDefinition* def)
{
    const ModalState& m = ncModal();
    const ArcKeywordOptions options = readOptions(words, def);
    // The loop below overwrites moveShift, but centre words are measured from the start with the
    // shift that was in force on entry, so that one is kept.
    const txpos entryShift = moveShift;
    arc.fill(0.0);
    programmedEnd = start;
    centreFound = 0;
    const wchar_t letters[3] = {L'X', L'Y', L'Z'};
    for (int i = 0; i < 3; ++i) {
        const auto* w = words.word(letters[i]);
        const double p = posAt(start, i);
        double& s = posAt(moveShift, i);
        // An axis without a word stays at the start plus its shift, and its programmed end remains
        // the start set above.
        if (!w->present) {
            posAt(endOut, i) = s + p;
        } else if (incremental) {
            posAt(endOut, i) = motPositionCompAxis(w->negative, s + p, w->value, true);
            posAt(programmedEnd, i) = p + w->value;
            // The new shift is what compensation added to the programmed position; it goes back to
            // the caller through moveShift.
            s = posAt(endOut, i) - posAt(programmedEnd, i);
        } else {
            posAt(endOut, i) = motPositionCompAxis(w->negative, s + p, w->value - p, false);
            posAt(programmedEnd, i) = w->value;
            s = posAt(endOut, i) - w->value;
        }
    }
    for (int i = 0; i < 3; ++i)
        if (ncIsZero(posAt(moveShift, i)))
            posAt(moveShift, i) = 0.0;
    const ArcPlane plane = ncArcPlane(m.planeCode);
    arc[kArcEndU] = posAt(endOut, plane.u);
    arc[kArcEndV] = posAt(endOut, plane.v);
    arc[kArcEndW] = posAt(endOut, plane.w);
    const auto* cu = words.word(plane.centreU);
    const auto* cv = words.word(plane.centreV);
    const auto* radiusWord = words.word(ncArcSettings().radiusWordLetter);
    const bool centreWords = cu->present == 1 || cv->present == 1;
    const bool radiusGiven = radiusWord && radiusWord->present == 1;
    // Axis words without a centre or radius are an error, while a block with none of them simply
    // has no arc. A radius compensation arc is exempt and goes on with the start as its centre.
    if (!centreWords && !radiusGiven && motionCode != kMoveRadiusCompArc) {
        for (wchar_t c : {L'X', L'Y', L'Z', L'U', L'V', L'W'})
            if (present(words, c))
                return kMsgArcNoCentre;
        return 0;
    }
    centreFound = 1;
    const double startU = posAt(start, plane.u), startV = posAt(start, plane.v);
    if (radiusGiven && motionCode != kMoveRadiusCompArc) {
        const double radius = ncArcSettings().radiusSignFlip ? -radiusWord->value : radiusWord->value;
        // The start is moved by the new shift so that both chord ends are in compensated
        // coordinates.
        const double su = startU + posAt(moveShift, plane.u), sv = startV + posAt(moveShift, plane.v);
        if (arc[kArcEndU] == su && arc[kArcEndV] == sv)
            return 0; // a full circle needs centre words
        if (!ncArcCentreFromRadius(radius, motionCode, arc, su, sv))
            return kMsgArcRadiusTooSmall;
    } else {
        const double baseU = posAt(entryShift, plane.u) + startU, baseV = posAt(entryShift, plane.v) + startV;
        // A missing centre word leaves that coordinate at the shifted start, so a single centre
        // word is enough.
        arc[kArcCentreU] = cu->present ? motPositionCompAxis(cu->negative, baseU, cu->value, incremental) : baseU;
        arc[kArcCentreV] = cv->present ? motPositionCompAxis(cv->negative, baseV, cv->value, incremental) : baseV;
    }
    // A radius word wins over centre words: the spiral, Q, pitch and L forms are then switched off
    // by the flag passed here.
    resolveTurns(words, arc, plane, options, motionCode, startU, startV, posAt(start, plane.w),
                 !radiusGiven && centreWords, endOut, programmedEnd);
    ncArcEndToCentreVector(arc);
    return 1;
}

} // namespace

long ncResolveArc(const BlockWords& words, ArcRecord& arc, int32_t motionCode, const txpos& start, txpos& endOut, txpos& moveShift,
                  txpos& programmedEnd, int& centreFound, const KeywordDefinition* def)
{
    return resolveArc(words, ncIncrementalInForce(words), arc, motionCode, start, endOut, moveShift, programmedEnd,
                      centreFound, def);
}

// Kept words take incremental or absolute from the modal state alone, whereas the overload above
// asks with the block's own words.
long ncResolveArc(const KeptArcWords& words, ArcRecord& arc, int32_t motionCode, const txpos& start, txpos& endOut,
                  txpos& moveShift, txpos& programmedEnd, int& centreFound, const KeywordDefinition* def)
{
    return resolveArc(words, ncModal().incrementalMode == 1, arc, motionCode, start, endOut, moveShift, programmedEnd,
                      centreFound, def);
}

namespace {

// The angle of a point about a centre; straight up or down when it lies above or below it.
double angleAboutCentre(double x, double y, double centreX, double centreY)
{
    if (std::fabs(x - centreX) >= 1e-7)
        return std::atan2(y - centreY, x - centreX);
    return y - centreY < 0 ? -kPi / 2 : kPi / 2;
}

} // namespace

// Hands out the points after the start, the last one at the end's angle and height. Each point
// uses the start's radius, so an end at another distance from the centre is met in angle only.
void ncSplitPlaneArc(const txpos& start, const txpos& end, double centreX, double centreY, bool clockwise, double step,
                     const std::function<void(const txpos&)>& point)
{
    constexpr double kMinimumStep = kPi / 180.0; // at most 361 pieces a turn, whatever the caller asks
    const double dz = end.z - start.z;
    const double r = std::hypot(start.x - centreX, start.y - centreY);
    const double a0 = angleAboutCentre(start.x, start.y, centreX, centreY);
    double a1 = angleAboutCentre(end.x, end.y, centreX, centreY);
    // Coinciding ends in x and y mean a full turn; otherwise the end angle is shifted so that the
    // sweep has the sign of the direction. Counterclockwise from 170 to -170 degrees the end
    // becomes 190, a sweep of 20.
    const bool fullTurn = std::fabs(end.x - start.x) < 1e-10 && std::fabs(end.y - start.y) < 1e-10;
    if (clockwise)
        a1 = fullTurn ? a0 - 2 * kPi : (a1 > a0 ? a1 - 2 * kPi : a1);
    else
        a1 = fullTurn ? a0 + 2 * kPi : (a0 > a1 ? a1 + 2 * kPi : a1);
    double d = a1 - a0;
    // Must come before the piece count, because converting a NaN or infinite value to int is
    // undefined. A sweep of 0 leaves one piece at the start's height.
    if (!std::isfinite(d) || !std::isfinite(r))
        d = 0.0;
    step = std::max(step, kMinimumStep);
    const double k = d != 0.0 ? dz / d : 0.0;
    // The extra piece keeps each one shorter than the step: 90 degrees at a step of 45 gives 2 + 1
    // = 3 pieces of 30. It also makes n at least 1, so the divisions below hold.
    const int n = static_cast<int>(std::fabs(d / step) + 1e-10) + 1;
    for (int i = 1; i <= n; ++i) {
        const double a = a0 + i * d / n;
        point({centreX + r * std::cos(a), centreY + r * std::sin(a), start.z + (a - a0) * k});
    }
}
