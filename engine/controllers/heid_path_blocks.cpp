// The HEIDENHAIN path blocks (L, LN, CC, C, CR, CT, LP, CP) and the three move issuers the
// cycles and patterns share: each block lays the end point, centre offsets and turns it works
// out over the block's words and calls the engine's move handlers with them.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <numbers>
#include <sstream>

#include "controllers/heid_state.h"
#include "core/modal_state.h"
#include "core/run_state.h"
#include "handlers/corner_engine.h"
#include "handlers/handler_support.h"
#include "ncdata/block_words.h"
#include "ncdata/word_spending.h"

namespace {

constexpr double kSame = 1e-10;
constexpr double kRadians = std::numbers::pi / 180.0;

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
    double q[3], t[3], centre[2];
    heidCurrentPosition(q);
    heidTarget(ncCurrentBlockWords(), t);
    bool clockwise = false;
    if (!tangentArcCentre(q, t, centre, &clockwise)) {
        heidIssueMove(ncCurrentBlockWords(), 0); // no previous direction, or the target on the tangent: a straight move
        return;
    }
    double qp[3], c[3];
    heidToPlane(q, qp);
    const double inPlane[3] = {centre[0], centre[1], qp[2]};
    heidFromPlane(inPlane, c);
    PathWords move;
    for (int i = 0; i < 3; ++i) {
        const double offset = c[i] - q[i];
        if (same(offset, 0.0))
            ncSpendWord(static_cast<wchar_t>(L'I' + i));
        else
            move.lay(static_cast<wchar_t>(L'I' + i), offset);
    }
    ncSpendWord(L'R');
    if (heidRunMsFunctions(move.words) < 0)
        return;
    heidIssueArcMove(move.words, clockwise);
}

void heidPolarLineBlock(int32_t first)
{
    double c[3];
    ccInPlane(c);
    heidReadPathWords(first);
    const HeidState& s = heidState();
    double t[3], tp[3], e[3];
    heidTarget(ncCurrentBlockWords(), t);
    heidToPlane(t, tp);
    const double ep[3] = {c[0] + s.pr * std::cos(s.pa * kRadians), c[1] + s.pr * std::sin(s.pa * kRadians), tp[2]};
    heidFromPlane(ep, e);
    PathWords move;
    setEndPoint(move, e);
    heidIssueMove(move.words, s.rapid ? 1 : 0);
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
void heidIssueMove(const BlockWords& words, int32_t flags)
{
    switch (heidState().compRequest) {
    case kHeidCompLeft: heidSetDiameterOffset(words, L"RADIUS_COMP_LEFT", 41); break;
    case kHeidCompRight: heidSetDiameterOffset(words, L"RADIUS_COMP_RIGHT", 42); break;
    case kHeidCompCancel: heidCallKeywordWith(words, L"RADIUS_COMP_CANCEL", L'G', 40); break;
    default: break;
    }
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
