// The cut of one piece of a turning move: the swept outline's envelope subtracted from
// the stock (its mirror too where it reaches below the axis), in ten sub-steps when the
// leading side of the cutting part would meet the stock more than once, then the states
// of the new stock elements read back to see which tool part made them. A piece whose
// subtraction fails on degenerate geometry is retried with slightly shifted ends; every
// attempt runs on a copy of the stock that replaces it only when the attempt succeeds.
#include <cmath>
#include <cstring>
#include <vector>

#include "sl_rvl_ops.h"
#include "stockcut/turning/turn_cut_state.h"
#include "tx_math.h"
#include "txl_biteshape.h"

namespace turncut {
namespace {

constexpr double kRetryStep = 0.0002;
constexpr int kAttempts = 12;
constexpr double kShortPiece = 0.001;
constexpr double kShortSubStep2 = 1.0001e-6;
constexpr int kSubSteps = 10;
constexpr uint16_t kStateStock = 1;
constexpr uint16_t kEdgeStates = kBiteCutting | 4;
constexpr uint16_t kOtherStates = kBiteHolder | 16;

// Only its address matters: the subtraction reads an element tagged with it as a
// boundary between the cutting edge and the rest of the tool.
const int32_t kBoundaryMarker = 0;

bool IsDrillInsert(int32_t kindCode)
{
    return kindCode == 80008 || kindCode == 80009 || kindCode == 80010;
}

bool IsRetried(long result)
{
    return result == kRvlErrWalkBack || result == kRvlErrNotClosed;
}

// The shifts of the ends for attempts 1 to 11, in steps: (start x, start z, end x, end z),
// and whether each end moves.
struct Shift {
    bool moveStart;
    int sx, sz;
    bool moveEnd;
    int ex, ez;
};
constexpr Shift kShifts[kAttempts] = {
    {false, 0, 0, false, 0, 0},  {true, -1, -1, true, -1, -1}, {true, -1, 1, false, 0, 0},
    {false, 0, 0, true, 1, -1},  {true, -1, -1, false, 0, 0},  {true, 1, 1, false, 0, 0},
    {false, 0, 0, true, -1, 1},  {false, 0, 0, true, 1, 1},    {false, 0, 0, true, -1, -1},
    {true, 1, -1, false, 0, 0},  {true, -1, -1, true, -1, -1}, {true, -1, 1, true, 1, -1},
};

// The states of surfaces this piece made with the parts asked for: the outline where the
// piece ends and the paths of its points. Where the outline stood at the start it only lies
// on the surface the previous move left, which is no touch of this one.
uint16_t StateMask(long flags)
{
    uint16_t mask = 0;
    if (flags & kTurnCheckEdge)
        mask |= 4;
    if (flags & kTurnCheckHolder)
        mask |= 16;
    return mask;
}

// A revolved solid that owns a chain and is freed on leaving scope.
struct Chain {
    tagRvls solid{};
    explicit Chain(tagRvlForms* forms, int32_t stepCount = kRvlDefaultStepCount)
    {
        solid.forms = forms;
        solid.stepCount = stepCount;
        solid.subGrid = kRvlDefaultSubGrid;
    }
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;
    ~Chain() { slFreeRvlForm(solid.forms); }
};

long DivideAnswer(const TurnCutState& state, const tagRvls& stock, const txpos& s, const txpos& e)
{
    if (IsDrillInsert(state.shape->kindCode))
        return 0;
    Chain front(BuildFrontOutline(state.bite, state.biteReversed, s, e));
    if (!front.solid.forms)
        return kTxlErrRefused;
    if ((s.x < 0 && e.x < 1e-10) || (e.x < 0 && s.x < 1e-10))
        slMirrorZRvl(&front.solid);
    return slRvlDivideCheck(&stock, &front.solid);
}

// Tags the elements where the cutting edge and another tool part meet, walking cyclically.
void MarkBoundaries(tagRvlForms* first)
{
    for (tagRvlForms* f = first; f; f = f->next) {
        tagRvlForms* next = f->next ? f->next : first;
        const bool edge = (f->state & kEdgeStates) != 0, nextEdge = (next->state & kEdgeStates) != 0;
        const bool other = (f->state & kOtherStates) != 0, nextOther = (next->state & kOtherStates) != 0;
        if (edge && nextOther)
            next->auxPtr = const_cast<int32_t*>(&kBoundaryMarker);
        else if (other && nextEdge)
            f->auxPtr = const_cast<int32_t*>(&kBoundaryMarker);
    }
}

// Subtracts one envelope (mirrored first where it reaches below the axis); false ends the piece.
bool SubtractEnvelope(TurnCutState& state, tagRvls* stock, tagRvls* envelope)
{
    double xmin = 0, xmax = 0;
    slGetRvlMinMaxX(envelope, &xmin, &xmax);
    auto apply = [&state](long r) {
        if (r != 0)
            state.result = r;
        return r >= 0;
    };
    if (xmin < -1e-10) {
        Chain mirrored(slCopyRvlForm(envelope->forms));
        if (!mirrored.solid.forms)
            return apply(kSlErrNoMemory);
        slMirrorZRvl(&mirrored.solid);
        if (!apply(slSubtRvl(stock, &mirrored.solid)))
            return false;
    }
    if (xmax > 1e-10)
        return apply(slSubtRvl(stock, envelope));
    return true;
}

void CheckStates(TurnCutState& state, tagRvls* stock)
{
    const uint16_t mask = StateMask(state.flags);
    if (mask == 0)
        return;
    for (tagRvlForms* f = stock->forms; f; f = f->next) {
        if ((f->state & mask) == 0)
            continue;
        ++state.markedCount;
        if (!state.firstMarked)
            state.firstMarked = f;
    }
    if (state.markedCount != 0)
        state.result = kTurnTouchMarked;
}

// One sub-step from p to q; false ends the piece.
bool CutSubStep(TurnCutState& state, tagRvls* stock, const TurnPiece& piece, const txpos& p, const txpos& q,
                std::vector<tagRvlForms>& forms)
{
    long count = BuildSweptBiteForms(state, piece, p, q, forms.data());
    const double dx = q.x - p.x, dz = q.z - p.z;
    if (dx * dx + dz * dz < kShortSubStep2)
        count /= 4;
    long status = 0;
    Chain envelope(slGetRidge(forms.data(), count, &status, stock->subGrid), stock->stepCount);
    if (!envelope.solid.forms) {
        state.result = status < 0 ? status : kSlErrGeneral;
        return false;
    }
    slSetRvlAttr(&envelope.solid, static_cast<int32_t>(piece.blockPos));
    slSetRvlState(stock, kStateStock);
    slSetRvlAux(stock, nullptr);
    slSetRvlAux(&envelope.solid, nullptr);
    MarkBoundaries(envelope.solid.forms);
    if (!SubtractEnvelope(state, stock, &envelope.solid))
        return false;
    CheckStates(state, stock);
    return true;
}

// One attempt at the piece from s to e on the given stock.
void SubtractTurnPiece(TurnCutState& state, tagRvls* stock, TurnPiece piece, const txpos& s, const txpos& e)
{
    if (piece.kind == kRvlLine) {
        state.result = 0;
        state.firstMarked = nullptr;
        state.markedCount = 0;
    }
    if (state.chordArc != 0) {
        piece.kind = state.chordArc;
        piece.centre = state.chordCentre;
        piece.radius = state.chordRadius;
    }
    long n = 0;
    for (const tagRvlForms* f = state.outline; f; f = f->next)
        ++n;
    std::vector<tagRvlForms> forms;
    try {
        forms.resize(static_cast<size_t>(4 * n));
    } catch (...) {
        return;
    }
    const long answer = DivideAnswer(state, *stock, s, e);
    const int steps = answer == 1 ? kSubSteps : 1;
    txpos p = s;
    for (int i = 0; i < steps; ++i) {
        txpos q = e;
        if (i + 1 < steps) {
            const double f = static_cast<double>(i + 1) / steps;
            q = txpos{s.x + f * (e.x - s.x), s.y, s.z + f * (e.z - s.z)};
        }
        if (!CutSubStep(state, stock, piece, p, q, forms))
            break;
        p = q;
    }
    slSetRvlAux(stock, nullptr);
    if (answer == 2)
        state.result = kTurnTouchClosing;
}

txpos Moved(const txpos& p, int sx, int sz, double step)
{
    return txpos{p.x + sx * step, p.y, p.z + sz * step};
}

// A rapid that leaves a surface the tool made takes off at most a thin layer of it: the
// wedge a leaning cutting edge sweeps as it backs out, or a sliver where it runs back over
// the surface. One that takes off more runs into the stock. The layer's mean thickness is
// its section (the removed volume over the turn at its radius) over the length of the
// surfaces the rapid made.
constexpr double kGrazingDepth = 0.1;

bool OnlyGrazes(const TurnCutState& state, const tagRvls& after, double removed)
{
    const uint16_t mask = StateMask(state.flags);
    double length = 0, moment = 0;
    for (const tagRvlForms* f = after.forms; f; f = f->next) {
        if ((f->state & mask) == 0)
            continue;
        const double l = std::hypot(f->end.x - f->start.x, f->end.z - f->start.z);
        length += l;
        moment += l * std::fabs(f->start.x + f->end.x) / 2;
    }
    if (removed <= 0)
        return true;
    if (!(length > 0) || !(moment > 0))
        return false;
    const double section = removed / (2 * kPi * (moment / length));
    return section / length <= kGrazingDepth;
}

// A rapid's touch that only grazed becomes its cut's answer: a cut when it took anything off.
void ForgiveGrazing(TurnCutState& state, const tagRvls& before, const tagRvls& after)
{
    if (state.result != kTurnTouchMarked || (state.flags & kTurnCutting))
        return;
    const double removed = slVolumeRvl(&before) - slVolumeRvl(&after);
    if (!OnlyGrazes(state, after, removed))
        return;
    state.result = removed > 0 ? 1 : 0;
    state.firstMarked = nullptr;
    state.markedCount = 0;
}

// Whether an attempt's result may replace the stock: a cut, no cut or a touch.
bool Succeeded(long result)
{
    return result >= 0 || (result <= kTurnTouchMarked && result >= kTurnTouchSideways);
}

} // namespace

void CutTurnPiece(TurnCutState& state, const TurnPiece& piece, long* stop)
{
    tagRvls* stock = state.stock;
    if (!stock->forms)
        return;
    const bool longPiece =
        std::fabs(piece.end.z - piece.start.z) >= kShortPiece || std::fabs(piece.end.x - piece.start.x) >= kShortPiece;
    const int attempts = longPiece ? kAttempts : 1;
    txpos s = piece.start, e = piece.end;
    const TurnCutState before = state;
    for (int i = 0; i < attempts; ++i) {
        const Shift& shift = kShifts[i];
        if (shift.moveStart)
            s = Moved(piece.start, shift.sx, shift.sz, kRetryStep);
        if (shift.moveEnd)
            e = Moved(piece.end, shift.ex, shift.ez, kRetryStep);
        tagRvls work = *stock;
        work.forms = slCopyRvlForm(stock->forms);
        if (!work.forms) {
            state.result = kSlErrNoMemory;
            return;
        }
        state.result = before.result;
        state.firstMarked = before.firstMarked;
        state.markedCount = before.markedCount;
        SubtractTurnPiece(state, &work, piece, s, e);
        if (Succeeded(state.result)) {
            ForgiveGrazing(state, *stock, work);
            // An element found by an earlier piece belonged to the replaced list.
            if (state.firstMarked && state.firstMarked == before.firstMarked)
                state.firstMarked = nullptr;
            slFreeRvlForm(stock->forms);
            stock->forms = work.forms;
            break;
        }
        slFreeRvlForm(work.forms);
        state.firstMarked = before.firstMarked;
        if (state.result == kRvlStopDivision) {
            *stop = kRvlStopDivision;
            return;
        }
        if (!IsRetried(state.result))
            break;
    }
    if (state.flags & kTurnCheckCollide)
        CheckTurnCollision(state, piece.start, piece.end);
}

} // namespace turncut
