// The turning cut of one NC move: the move's points brought into the ZX half-plane, the
// move divided into pieces (one for a line, about ten degrees each for an arc) and every
// piece cut from the revolved stock; and the same cut over one tool motion frame.
#include <cmath>
#include <cstring>

#include "sl_g3.h"
#include "sl_gf2.h"
#include "sl_matrix.h"
#include "sl_rvl_ops.h"
#include "stockcut/turning/turn_cut_state.h"
#include "txl_biteshape.h"
#include "txl_frames.h"
#include "txl_turning.h"
#include "tx_math.h"

namespace turncut {

tagRvlAux MakeTurnAux(const tagBiteShape& shape, long flags, double feed, double spindle)
{
    tagRvlAux aux{};
    SetAuxValue(&aux, kAuxTool, static_cast<double>(shape.toolNumber));
    SetAuxValue(&aux, kAuxFeed, feed);
    SetAuxValue(&aux, kAuxSpindle, spindle);
    SetAuxValue(&aux, kAuxNose, shape.noseRadius);
    SetAuxValue(&aux, kAuxThreadLead, (flags & kTurnThread) ? feed : 0.0);
    SetAuxValue(&aux, kAuxTurnMark, 1.0);
    return aux;
}

double AuxValue(const tagRvlAux& aux, AuxSlot slot)
{
    double value = 0;
    std::memcpy(&value, aux.bytes + slot * sizeof(double), sizeof value);
    return value;
}

void SetAuxValue(tagRvlAux* aux, AuxSlot slot, double value)
{
    std::memcpy(aux->bytes + slot * sizeof(double), &value, sizeof value);
}

long CheckTurnShape(const tagBiteShape* shape)
{
    if (!shape)
        return kTxlErrArgument;
    if (shape->crossCount != 0)
        return kTurnErrCrossedShape;
    if (shape->buildState != 0)
        return kTurnErrShapeNotBuilt;
    if (!shape->outline || !shape->rvlOutline)
        return kTurnErrNoOutline;
    return 0;
}

} // namespace turncut

namespace {

using turncut::TurnCutState;
using turncut::TurnPiece;

// A move of 0.001 or less cuts nothing; the slack keeps a move written as 0.001 in the
// program on that side of the limit whatever its binary rounding.
constexpr double kShortMove2 = 1e-6 * (1 + 1e-9);
constexpr long kArcDivisionsPerTurn = 36;

// Whether the radius is negative: the point lies on the negative side of the plane's
// radial direction n × Z.
bool NegativeSide(const txpos& n, const txpos& p)
{
    constexpr double t = 1e-10;
    const bool xs = n.x >= 0, ys = n.y >= 0;
    if (xs && ys)
        return p.x < -t || p.y > t;
    if (xs)
        return p.x > t || p.y > t;
    if (ys)
        return p.x < -t || p.y < -t;
    return p.x > t || p.y < -t;
}

txpos ToHalfPlane(const txpos& n, const txpos& p)
{
    const double r = std::sqrt(p.x * p.x + p.y * p.y);
    return txpos{NegativeSide(n, p) ? -r : r, 0.0, p.z};
}

struct DivisionCall {
    TurnCutState* state;
    long colour;
    long blockPos;
    tagRvlAux aux;
};

void CutPiece(void* context, txpos start, txpos end, txpos startNormal, txpos endNormal, long kind, txpos centre,
              double radius, long* stop)
{
    auto* call = static_cast<DivisionCall*>(context);
    TurnPiece piece{start, end, startNormal, endNormal, call->colour, call->blockPos, call->aux, kind, centre, radius};
    turncut::CutTurnPiece(*call->state, piece, stop);
}

// The length of the move in the half-plane: a chord for a line, the arc (a full circle
// when it sweeps no angle) otherwise.
double MoveLength2(long kind, const txpos& start, const txpos& end, const txpos& centre)
{
    if (kind == kRvlLine) {
        const double dx = end.x - start.x, dz = end.z - start.z;
        return dx * dx + dz * dz;
    }
    const gF2entity arc = gF2arc_c0p1p2(centre.z, centre.x, start.z, start.x, end.z, end.x, kind == kRvlArcCw ? 1 : 0);
    const double sweep = arc.sweep < 1e-10 ? 2 * kPi : arc.sweep;
    const double length = arc.r * sweep;
    return length * length;
}

long MoveKind(long flags)
{
    if (flags & kTurnLinear)
        return kRvlLine;
    if (flags & kTurnArcCw)
        return kRvlArcCw;
    if (flags & kTurnArcCcw)
        return kRvlArcCcw;
    return 0;
}

TurnCutState StartState(tagRvls* stock, const tagBiteShape* shape, long flags)
{
    TurnCutState state;
    state.stock = stock;
    state.shape = shape;
    state.flags = flags;
    return state;
}

bool UseOutlines(TurnCutState& state, const turncut::ClockwiseOutlines& outlines)
{
    state.outline = outlines.outline();
    state.bite = outlines.bite();
    state.biteReversed = outlines.biteReversed();
    return state.outline != nullptr;
}

} // namespace

long txlTurnConvZXMove(txpos* start, txpos* end, txpos* centre, const tagSLm4x4s* orientation)
{
    if (!start || !end)
        return kTxlErrRefused;
    txpos n{0, 1, 0};
    if (orientation)
        n = slMultiM3x3(n, orientation);
    SLg3plane plane{};
    slG3BuildPlane1Nrm1Vrtx(&plane, n.x, n.y, n.z, 0, 0, 0);
    constexpr long kOnPlane = 4;
    const txpos* points[] = {start, end, centre};
    for (const txpos* p : points)
        if (p && slG3LocVrtxOnPlane(p->x, p->y, p->z, &plane) != kOnPlane)
            return 0;
    *start = ToHalfPlane(n, *start);
    *end = ToHalfPlane(n, *end);
    if (centre)
        *centre = ToHalfPlane(n, *centre);
    return 1;
}

long txlTurnCutRvl(tagRvls* stock, tagBiteShape* shape, long flags, txpos start, txpos end, txpos centre,
                   long blockPos, double feed, double spindle, long chordArc)
{
    TurnCutState state = StartState(stock, shape, flags);
    if ((flags & kTurnLinear) && (chordArc == kRvlArcCw || chordArc == kRvlArcCcw)) {
        state.chordArc = chordArc;
        state.chordCentre = centre;
        state.chordRadius = std::hypot(start.x - centre.x, start.z - centre.z);
    }
    state.moveStart = start;
    state.moveEnd = end;
    if (const long refused = turncut::CheckTurnShape(shape); refused != 0)
        return refused;
    if (!stock)
        return kTxlErrArgument;
    const long kind = MoveKind(flags);
    if (kind == 0 || MoveLength2(kind, start, end, centre) <= kShortMove2)
        return 0;
    const turncut::ClockwiseOutlines outlines(*shape);
    if (!UseOutlines(state, outlines))
        return kSlErrNoMemory;
    DivisionCall call{&state, shape->cutColour, blockPos, turncut::MakeTurnAux(*shape, flags, feed, spindle)};
    slRvlDivideWith(kind, start, end, centre, kind == kRvlLine ? 1 : kArcDivisionsPerTurn, CutPiece, &call);
    return state.result;
}

long txlTurnCutRvlByTmf(tagRvls* stock, tagBiteShape* shape, long flags, tagTmfcb* list, tagTmf* frame, double feed,
                        double spindle)
{
    TurnCutState state = StartState(stock, shape, flags);
    if (const long refused = turncut::CheckTurnShape(shape); refused != 0)
        return refused;
    if (!stock || !list || !frame)
        return kTxlErrArgument;
    // An arc's outline is placed with the frame's own ends as the move's ends.
    state.moveStart = frame->startPos;
    state.moveEnd = frame->endPos;
    TurnPiece piece{frame->startPos, frame->endPos, frame->startDir, frame->endDir, shape->cutColour, 0,
                    turncut::MakeTurnAux(*shape, flags, feed, spindle), list->motionType, list->centerPos,
                    list->radius};
    const turncut::ClockwiseOutlines outlines(*shape);
    if (!UseOutlines(state, outlines))
        return kSlErrNoMemory;
    long stop = 0;
    turncut::CutTurnPiece(state, piece, &stop);
    return state.result;
}
