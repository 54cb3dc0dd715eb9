// Chamfer and corner-rounding engines for milling: the four dialects differ only in how a
// block asks for the corner; the corner itself is the meeting of a construction circle
// (about the corner point for a chamfer, about the rounding centre for a rounding) with
// the move of the block and the move that follows it.
#include <cmath>

#include "core/modal_state.h"
#include "handlers/comp_path.h"
#include "handlers/corner_engine.h"
#include "handlers/handler_support.h"
#include "handlers/pos_math.h"
#include "mchdef/mch_definition.h"
#include "ncdata/block_words.h"
#include "ncdata/word_spending.h"
#include "sl_g2.h"
#include "tx_math.h"

namespace {

constexpr size_t kParamCommaForColon = 16; // N0201-2_11
constexpr wchar_t kXYZ[3] = {L'X', L'Y', L'Z'};

enum CornerKind { kNoCorner = 0, kChamfer = 1, kRounding = 2 };

struct CornerRequest {
    int kind = kNoCorner;
    double size = 0.0;
    bool chamferLength = false; // the size is the chamfer's own length, not its legs
};

// A chamfer word and a rounding word behind the separator; the separator and the words
// are consumed whether or not a corner can be made.
CornerRequest separatorRequest(wchar_t separator)
{
    const BlockWord* sep = ncWord(separator);
    CornerRequest r;
    if (!sep || !sep->present)
        return r;
    const int32_t order = sep->order;
    ncSpendWord(separator);
    if (const BlockWord* c = ncWord(L'C'); c->present && c->order > order) {
        r = {kChamfer, c->value};
        ncSpendWord(L'C');
    }
    const BlockWord* rw = ncWord(L'R');
    if (rw->present && rw->order > order) {
        r = {kRounding, rw->value};
        ncSpendWord(L'R');
    } else if (rw->present && rw->next && rw->next->present) {
        r = {kRounding, rw->next->value};
        ncSpendWord(L'R', 1);
    }
    return r;
}

// A 2D point or vector of the working plane.
struct V2 {
    double u = 0, v = 0;
};
V2 operator-(V2 a, V2 b) { return {a.u - b.u, a.v - b.v}; }
double dot(V2 a, V2 b) { return a.u * b.u + a.v * b.v; }
V2 planeOf(const txpos& p)
{
    const CompPlane pl = compPlane();
    return {posAt(p, pl.u), posAt(p, pl.v)};
}

// One move at the corner: a line through the corner point, or a circle.
struct Element {
    bool arc = false;
    bool clockwise = false;
    V2 centre;
    double radius = 0.0;
    V2 direction; // of travel at the corner
};

SLg2line lineThrough(V2 p, V2 d, double rightShift = 0.0)
{
    SLg2line l{};
    slG2BuildLine1Vec1Vrtx1Dist(&l, d.u, d.v, p.u, p.v, rightShift);
    return l;
}

SLg2cir circle(V2 c, double r)
{
    SLg2cir k{};
    slG2BuildCir1Cntr1Radius(&k, c.u, c.v, r);
    return k;
}

// The offset of an element toward the side the path turns to, by distance.
SLg2sol intersectOffsets(const Element& a, const Element& b, V2 p, double side, double distance)
{
    const auto offsetCircle = [&](const Element& e) {
        const bool inward = (side < 0 && e.clockwise) || (side >= 0 && !e.clockwise);
        return circle(e.centre, inward ? e.radius - distance : e.radius + distance);
    };
    const double shift = side < 0 ? distance : -distance;
    SLg2sol sol{};
    if (!a.arc && !b.arc) {
        const SLg2line la = lineThrough(p, a.direction, shift), lb = lineThrough(p, b.direction, shift);
        slG2SolLineXLine(&la, &lb, &sol);
    } else if (a.arc && b.arc) {
        const SLg2cir ca = offsetCircle(a), cb = offsetCircle(b);
        slG2SolCirXCir(&ca, &cb, &sol);
    } else {
        const Element& arc = a.arc ? a : b;
        const Element& line = a.arc ? b : a;
        const SLg2cir c = offsetCircle(arc);
        const SLg2line l = lineThrough(p, line.direction, shift);
        slG2SolCirXLine(&c, &l, &sol, 0);
    }
    return sol;
}

bool cornerPickNearerSolution(const SLg2sol& sol, V2 q, V2& out)
{
    if (sol.count <= 0)
        return false;
    out = {sol.x[0], sol.y[0]};
    if (sol.count == 1)
        return true;
    const double d1 = std::hypot(sol.x[0] - q.u, sol.y[0] - q.v), d2 = std::hypot(sol.x[1] - q.u, sol.y[1] - q.v);
    if (d1 == d2)
        return false;
    if (d2 < d1)
        out = {sol.x[1], sol.y[1]};
    return true;
}

// Of two points on a line, keeps the one with the smaller projection on u.
void cornerPickLineSolution(SLg2sol& sol, V2 u)
{
    if (sol.count > 1 && dot(V2{sol.x[1], sol.y[1]} - V2{sol.x[0], sol.y[0]}, u) < 0) {
        sol.x[0] = sol.x[1], sol.y[0] = sol.y[1];
        sol.count = 1;
    }
}

// Of two points on a circle, keeps the first unless it lies against u as seen from q.
void cornerPickArcSolution(SLg2sol& sol, V2 q, V2 u)
{
    if (sol.count > 1 && dot(V2{sol.x[0], sol.y[0]} - q, u) < 0) {
        sol.x[0] = sol.x[1], sol.y[0] = sol.y[1];
        sol.count = 1;
    }
}

// Where the construction circle meets an element: on a line the point with the smaller
// projection on toward; on a circle the first point unless it lies against toward.
bool meet(const SLg2cir& construction, const Element& e, V2 p, V2 toward, bool lineElement, V2& out)
{
    SLg2sol sol{};
    if (lineElement) {
        const SLg2line l = lineThrough(p, e.direction);
        slG2SolCirXLine(&construction, &l, &sol, 0);
    } else {
        const SLg2cir c = circle(e.centre, e.radius);
        slG2SolCirXCir(&construction, &c, &sol);
    }
    if (sol.count <= 0)
        return false;
    if (lineElement)
        cornerPickLineSolution(sol, toward);
    else
        cornerPickArcSolution(sol, p, toward);
    out = {sol.x[0], sol.y[0]};
    return true;
}

// Where a rounding circle about q touches an element: the foot of q on a line, the point
// of a circle toward q. The rounding circle touches both moves by construction, so the
// foot is the meeting point that a circle-circle solver may miss by rounding.
V2 touchPoint(const Element& e, V2 p, V2 q)
{
    if (!e.arc) {
        const double dd = dot(e.direction, e.direction);
        const double t = dd > 0 ? dot(q - p, e.direction) / dd : 0.0;
        return {p.u + t * e.direction.u, p.v + t * e.direction.v};
    }
    const V2 toQ = q - e.centre;
    const double length = std::hypot(toQ.u, toQ.v);
    if (length <= 0)
        return p;
    return {e.centre.u + e.radius * toQ.u / length, e.centre.v + e.radius * toQ.v / length};
}

// Whether a corner point lies on its move, from to to: on a line between its ends, on an arc
// within its sweep (a start on its end is a full circle). A corner larger than the moves
// allow puts it beyond, and the path would run back along the move to reach it.
bool withinMove(const Element& e, V2 from, V2 to, V2 q)
{
    if (!e.arc)
        return ncValueWithin(from.u, to.u, q.u) && ncValueWithin(from.v, to.v, q.v);
    constexpr double kTwoPi = 2.0 * kPi, kSlack = 1e-9;
    const auto turnedTo = [&](V2 x) {
        const double a = std::atan2(x.v - e.centre.v, x.u - e.centre.u) -
                         std::atan2(from.v - e.centre.v, from.u - e.centre.u);
        const double t = std::fmod(e.clockwise ? -a : a, kTwoPi);
        return t < 0 ? t + kTwoPi : t;
    };
    const double sweep = turnedTo(to), turned = turnedTo(q);
    return turned <= (sweep < kSlack ? kTwoPi : sweep) + kSlack || turned >= kTwoPi - kSlack;
}

double cornerIncrement(double a, double b) { return std::fabs(b - a) < 1e-10 ? 0.0 : b - a; }

void setPlaneWords(GeneratedBlock& b, V2 p)
{
    const CompPlane pl = compPlane();
    b.words[1 + pl.u] = {1, p.u};
    b.words[1 + pl.v] = {1, p.v};
}

// The block's end point; false when it has none (a line without axis words, an arc that
// does not resolve). Fills out0 with the programmed move.
bool programmedMove(const BlockWords& words, int32_t motionCode, KeywordDefinition* def, int incremental, GeneratedBlock& out0, txpos& end,
                    Element& current)
{
    ModalState& m = ncModal();
    CornerEngineState& s = ncCornerEngines();
    const V2 start = planeOf(m.programPos);
    if (motionCode == kMoveClw || motionCode == kMoveCcw) {
        const txpos from = ncCornerArcStart(m.programPos);
        txpos shift = m.moveShift, recordEnd{0, 0, 0};
        int centreFound = 0;
        if (ncResolveArc(words, out0.arcData, motionCode, from, recordEnd, shift, end, centreFound, def) != 1)
            return false;
        const ArcRecord& a = out0.arcData;
        const V2 shiftPlane = planeOf(m.moveShift);
        current.arc = true;
        current.clockwise = motionCode == kMoveClw;
        current.centre = {a[kArcCentreU] - shiftPlane.u, a[kArcCentreV] - shiftPlane.v};
        const V2 p = planeOf(end);
        current.radius = std::hypot(p.u - current.centre.u, p.v - current.centre.v);
        double du = 0, dv = 0;
        slG2PerpVector(current.clockwise ? 1 : 0, p.u - current.centre.u, p.v - current.centre.v, &du, &dv);
        current.direction = {du, dv};
        out0.words[4] = {0, current.radius};
        out0.words[5] = {1, current.centre.u};
        out0.words[6] = {1, current.centre.v};
        s.cornerIncrPos = end;
    } else {
        if (!words.present(L'X') && !words.present(L'Y') && !words.present(L'Z'))
            return false;
        const txpos base = incremental && s.cornerIncrCount > 0 ? s.cornerIncrPos : m.programPos;
        if (incremental)
            ++s.cornerIncrCount;
        end = base;
        for (int i = 0; i < 3; ++i)
            if (const BlockWord* w = words.word(kXYZ[i]); w->present)
                posAt(end, i) = incremental ? posAt(base, i) + w->value : w->value;
        if (incremental)
            s.cornerIncrPos = end;
        const V2 p = planeOf(end);
        current.direction = {p.u - start.u, p.v - start.v};
    }
    out0.motionCode = motionCode == kMoveClw || motionCode == kMoveCcw ? motionCode : kMoveCutting;
    for (int i = 0; i < 3; ++i)
        out0.words[1 + i] = {1, posAt(end, i)};
    return true;
}

// The last corner of an incremental run: the run goes on from the programmed position.
void settleIncrementalCorners()
{
    CornerEngineState& s = ncCornerEngines();
    if (s.cornerIncrCount <= 0)
        return;
    ncModal().programPos = s.cornerIncrPos;
    s.cornerIncrCount = 0;
}

int millCorner(const BlockWords& words, const CornerRequest& request, KeywordDefinition* def, int incremental, GeneratedBlock* out0,
               GeneratedBlock* out1)
{
    if (!out0 || !out1)
        return 0;
    if (request.kind == kNoCorner) {
        settleIncrementalCorners();
        return 0;
    }
    ModalState& m = ncModal();
    CornerEngineState& s = ncCornerEngines();
    const int incrCountBefore = s.cornerIncrCount;
    const txpos incrPosBefore = s.cornerIncrPos;
    const int64_t blockText = engRunState().fetchedBlock;
    *out0 = GeneratedBlock{};
    *out1 = GeneratedBlock{};
    out0->blockText = out1->blockText = blockText;
    out0->kind = 2;
    const int32_t motionCode = m.motionCode;
    txpos end{0, 0, 0};
    Element current;
    if (!programmedMove(words, motionCode, def, incremental, *out0, end, current))
        return 0;
    m.lookAheadIncrementalMode = incremental;
    s.cornerStartPos = s.cornerNextPos, s.cornerStartBlock = s.cornerNextBlock;
    s.cornerStartArc[0] = s.cornerNextArc[0], s.cornerStartArc[1] = s.cornerNextArc[1];
    s.cornerNextBlock = s.cornerEndBlock = -1;
    s.cornerNextPos = end;
    const int32_t block = engRunState().blockIndex;
    const int32_t found = ncLookAheadNextMove(words, kLookAheadMillEngine, block);
    const MoveElement& next = ncCompPath().window.nextStart;
    if (!next.present)
        return 1;
    const V2 p = planeOf(end);
    Element following;
    following.direction = {next.dir[0], next.dir[1]};
    if (next.isArc()) {
        following.arc = true;
        following.clockwise = next.motionCode == kMoveClw;
        following.centre = {next.centre[0], next.centre[1]};
        following.radius = std::hypot(next.point[0] - next.centre[0], next.point[1] - next.centre[1]);
        s.cornerNextArc[0] = following.centre.u, s.cornerNextArc[1] = following.centre.v;
    }
    V2 t1, t2;
    if (request.kind == kRounding) {
        const double radius = std::fabs(request.size);
        const double side = slG2LeftRight(current.direction.u, current.direction.v, following.direction.u,
                                          following.direction.v);
        V2 centre;
        if (!cornerPickNearerSolution(intersectOffsets(current, following, p, side, radius), p, centre))
            return 1;
        out1->motionCode = side < 0 ? kMoveClw : kMoveCcw;
        out1->words[4] = {1, radius};
        out1->words[5] = {1, centre.u};
        out1->words[6] = {1, centre.v};
        t1 = touchPoint(current, p, centre);
        t2 = touchPoint(following, p, centre);
    } else {
        double legs = std::fabs(request.size);
        if (request.chamferLength) {
            double cosine = 1.0;
            slG2CosAngle2Vector(current.direction.u, current.direction.v, -following.direction.u,
                                -following.direction.v, &cosine);
            const double half = std::sin(std::acos(std::fmax(-1.0, std::fmin(1.0, cosine))) / 2);
            legs = half > 1e-10 ? legs / (2 * half) : legs;
        }
        out1->motionCode = kMoveCutting;
        const SLg2cir construction = circle(p, legs);
        const V2 back{-current.direction.u, -current.direction.v};
        const V2 ahead = following.direction, behind{-ahead.u, -ahead.v};
        if (!meet(construction, current, p, current.arc ? back : current.direction, !current.arc, t1) ||
            !meet(construction, following, p, following.arc ? ahead : behind, !following.arc, t2))
            return 1;
    }
    const V2 nextEnd{ncCompPath().window.nextEnd.point[0], ncCompPath().window.nextEnd.point[1]};
    if (!withinMove(current, planeOf(m.programPos), p, t1) || !withinMove(following, p, nextEnd, t2)) {
        // refused: the block moves nothing, so an incremental run goes on from before it
        s.cornerIncrCount = incrCountBefore;
        s.cornerIncrPos = incrPosBefore;
        return static_cast<int>(kMsgCornerOutside);
    }
    const CompPlane pl = compPlane();
    if (incremental) {
        const V2 from = planeOf(m.programPos);
        setPlaneWords(*out0, {cornerIncrement(from.u, t1.u), cornerIncrement(from.v, t1.v)});
        setPlaneWords(*out1, {cornerIncrement(t1.u, t2.u), cornerIncrement(t1.v, t2.v)});
        out0->words[1 + pl.w] = {1, 0.0};
    } else {
        setPlaneWords(*out0, t1);
        setPlaneWords(*out1, t2);
    }
    out1->words[1 + pl.w] = out0->words[1 + pl.w];
    out0->kind = out1->kind = 0;
    s.cornerEndBlock = block;
    s.cornerNextBlock = found;
    return 2;
}

} // namespace

int cornerEngineFmill(const BlockWords& words, AddressDefinition*, KeywordDefinition* def, int incremental, GeneratedBlock* out0,
                      GeneratedBlock* out1)
{
    return millCorner(words, separatorRequest(L','), def, incremental, out0, out1);
}

int cornerEngineTmill(const BlockWords& words, AddressDefinition*, KeywordDefinition* def, int incremental, GeneratedBlock* out0,
                      GeneratedBlock* out1)
{
    CornerRequest request;
    if (words.present(L':'))
        request = separatorRequest(L':');
    else if (mchDef().params.flags[kParamCommaForColon])
        request = separatorRequest(L',');
    return millCorner(words, request, def, incremental, out0, out1);
}

int cornerEngineOmill(const BlockWords& words, AddressDefinition*, KeywordDefinition* def, int incremental, GeneratedBlock* out0,
                      GeneratedBlock* out1)
{
    CornerEngineState& s = ncCornerEngines();
    CornerRequest request;
    const BlockWord* l = words.word(L'L');
    if (s.chamferRequest && l->present == 1) {
        request = {kChamfer, l->value};
        ncSpendWord(L'L');
    }
    s.chamferRequest = 0;
    if (s.filletRequest && l->present == 1) {
        request = {kRounding, l->value};
        ncSpendWord(L'L');
    }
    s.filletRequest = 0;
    return millCorner(words, request, def, incremental, out0, out1);
}

int cornerEngineSiemens(const BlockWords& words, AddressDefinition*, KeywordDefinition* def, int incremental, GeneratedBlock* out0,
                        GeneratedBlock* out1)
{
    const CornerEngineState& s = ncCornerEngines();
    CornerRequest request;
    if (std::fabs(s.siemensCornerValue) > 1e-10) {
        if (s.siemensCornerKind == 1 || s.siemensCornerKind == 2)
            request = {kChamfer, s.siemensCornerValue, s.siemensCornerKind == 1};
        else if (s.siemensCornerKind == 3)
            request = {kRounding, s.siemensCornerValue};
    }
    return millCorner(words, request, def, incremental, out0, out1);
}
