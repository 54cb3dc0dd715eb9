// The region the tool outline sweeps over one piece of a turning move, as loose profile
// elements for the envelope: the outline placed at both ends of the piece and the paths
// of its points between them; and the leading side of the cutting part, which tells
// whether a long piece must be cut in sub-steps.
#include <cmath>

#include "sl_g2.h"
#include "sl_rvl_ops.h"
#include "stockcut/turning/turn_cut_state.h"
#include "txl_biteshape.h"

namespace turncut {
namespace {

constexpr uint16_t kStateEdgeAtEnd = 4;  // made by the cutting edge placed at the piece end
constexpr uint16_t kStateOtherAtEnd = 16; // made by any other part placed at the piece end

bool IsArc(long kind)
{
    return kind == kRvlArcCw || kind == kRvlArcCcw;
}

int32_t Reversed(long kind)
{
    if (kind == kRvlArcCw)
        return kRvlArcCcw;
    return static_cast<int32_t>(kind == kRvlArcCcw ? kRvlArcCw : kind);
}

txpos Shifted(const txpos& p, const txpos& by)
{
    return txpos{p.x + by.x, p.y, p.z + by.z};
}

uint16_t EndState(const tagRvlForms& e)
{
    return e.state == kBiteCutting ? kStateEdgeAtEnd : kStateOtherAtEnd;
}

// The circle an outline arc sweeps as the tool moves along the piece's arc: about the
// piece centre, widened or narrowed by the arc's radius depending on which side of the
// piece arc the point lies.
void ArcAroundPiece(const TurnPiece& piece, const txpos& centreOffset, double ownRadius, const txpos& at,
                    tagRvlForms* f, bool reverseInside)
{
    f->center = txpos{piece.centre.x + centreOffset.x, piece.centre.y, piece.centre.z + centreOffset.z};
    const double d = std::hypot(at.x - piece.centre.x, at.z - piece.centre.z);
    if (d >= piece.radius) {
        f->radius = ownRadius + piece.radius;
    } else {
        f->radius = piece.radius - ownRadius;
        if (reverseInside)
            f->kind = Reversed(f->kind);
    }
}

tagRvlForms Placed(const TurnCutState& state, const TurnPiece& piece, const tagRvlForms& e, const txpos& at,
                   bool atEnd, const tagRvlAux& aux)
{
    tagRvlForms f = e;
    f.next = nullptr;
    f.start = Shifted(e.start, at);
    f.end = Shifted(e.end, at);
    if (atEnd)
        f.state = EndState(e);
    f.aux = aux;
    f.auxPtr = nullptr;
    f.color = static_cast<int16_t>(piece.colour);
    if (IsArc(e.kind)) {
        const txpos& own = atEnd ? state.moveEnd : state.moveStart;
        const bool ownEnd = at.x == own.x && at.z == own.z;
        if (IsArc(piece.kind) && !ownEnd)
            ArcAroundPiece(piece, e.center, e.radius, Shifted(txpos{e.end.x - e.center.x, 0, e.end.z - e.center.z}, at),
                           &f, true);
        else
            f.center = Shifted(e.center, at);
    }
    return f;
}

tagRvlForms PointPath(const TurnPiece& piece, const tagRvlForms& e, const txpos& from, const txpos& to, bool forward)
{
    tagRvlForms f = e;
    f.next = nullptr;
    f.start = Shifted(e.end, from);
    f.end = Shifted(e.end, to);
    f.kind = static_cast<int32_t>(forward ? piece.kind : Reversed(piece.kind));
    f.state = EndState(e);
    f.color = static_cast<int16_t>(piece.colour);
    f.auxPtr = nullptr;
    f.aux = piece.aux;
    f.tag = 1; // joins its neighbours
    f.center = txpos{};
    f.radius = 0;
    if (IsArc(piece.kind)) {
        if (IsArc(e.kind)) {
            ArcAroundPiece(piece, e.center, e.radius, forward ? f.end : f.start, &f, false);
        } else {
            f.center = txpos{piece.centre.x + e.end.x, piece.centre.y, piece.centre.z + e.end.z};
            f.radius = piece.radius;
        }
    }
    slRefineNrm(&f, forward ? kRvlSideOut : kRvlSideIn);
    return f;
}

// Twice the signed area in the (z, x) plane: negative for a clockwise outline.
double TwiceSignedArea(const tagRvlForms* first)
{
    double sum = 0;
    for (const tagRvlForms* f = first; f; f = f->next)
        sum += f->start.z * f->end.x - f->end.z * f->start.x;
    return sum;
}

tagRvlForms* ReversedCopy(const tagRvlForms* first)
{
    tagRvls solid{};
    solid.forms = slCopyRvlForm(first);
    if (solid.forms && slReverseRvl(&solid, kRvlSideOut) != 0)
        solid.forms = slFreeRvlForm(solid.forms);
    return solid.forms;
}

} // namespace

ClockwiseOutlines::ClockwiseOutlines(const tagBiteShape& shape) : outline_(shape.rvlOutline), bite_(shape.rvlBite)
{
    const tagRvlForms** lists[2] = {&outline_, &bite_};
    for (int i = 0; i < 2; ++i) {
        if (TwiceSignedArea(*lists[i]) <= 0)
            continue;
        owned_[i] = ReversedCopy(*lists[i]);
        *lists[i] = owned_[i];
    }
}

ClockwiseOutlines::~ClockwiseOutlines()
{
    slFreeRvlForm(owned_[0]);
    slFreeRvlForm(owned_[1]);
}

long BuildSweptBiteForms(const TurnCutState& state, const TurnPiece& piece, txpos p, txpos q, tagRvlForms* out)
{
    tagRvlAux placedAux = piece.aux;
    SetAuxValue(&placedAux, kAuxThreadLead, 0.0);
    long n = 0;
    for (const tagRvlForms* e = state.outline; e; e = e->next)
        ++n;
    long i = 0;
    for (const tagRvlForms* e = state.outline; e; e = e->next, ++i) {
        out[i] = Placed(state, piece, *e, q, true, placedAux);
        out[n + i] = Placed(state, piece, *e, p, false, placedAux);
        out[2 * n + 2 * i] = PointPath(piece, *e, p, q, true);
        out[2 * n + 2 * i + 1] = PointPath(piece, *e, q, p, false);
    }
    return 4 * n;
}

namespace {

constexpr int kFacingUndecided = -1;

// Whether an element of the cutting part faces the move d; 1 yes, 0 no, or kFacingUndecided.
int Faces(const tagRvlForms& b, double dx, double dz)
{
    double ux = b.end.x - b.start.x;
    double uz = b.end.z - b.start.z;
    double px = 0, pz = 0;
    if (slG2UnitVector(&ux, &uz) != 0 || slG2PerpVector(1, ux, uz, &px, &pz) != 0)
        return kFacingUndecided;
    return dx * px + dz * pz > 1e-10 ? 1 : 0;
}

void Append(tagRvlForms*** link, tagRvlForms* f)
{
    **link = f;
    *link = &f->next;
}

// A copy of an element of the cutting part moved by offset; the closing chord becomes
// attribute 1, which the divide check treats as the side that must not meet the stock.
tagRvlForms* CopyFrontForm(const tagRvlForms& source, const txpos& offset)
{
    tagRvlForms* f = slGetRvlFormHeap();
    if (!f)
        return nullptr;
    const uint32_t id = f->id;
    *f = source;
    f->next = nullptr;
    f->id = id;
    f->auxPtr = nullptr;
    f->start = Shifted(source.start, offset);
    f->end = Shifted(source.end, offset);
    f->attr = source.attr == kBiteChord ? 1 : 0;
    return f;
}

tagRvlForms* JoiningLine(const tagRvlForms& b, const txpos& from, const txpos& to, bool afterChord)
{
    tagRvlForms* f = CopyFrontForm(b, txpos{});
    if (!f)
        return nullptr;
    f->kind = kRvlLine;
    f->start = Shifted(b.start, from);
    f->end = Shifted(b.start, to);
    f->attr = afterChord ? 1 : 0;
    slRefineNrm(f, kRvlSideOut);
    return f;
}

} // namespace

tagRvlForms* BuildFrontOutline(const tagRvlForms* bite, bool reversed, txpos s, txpos e)
{
    const tagRvlForms* last = bite;
    if (!last)
        return nullptr;
    while (last->next)
        last = last->next;
    const double dx = e.x - s.x, dz = e.z - s.z;
    const txpos d{dx, 0, dz};
    int facing = Faces(*last, dx, dz) == 1 ? 1 : 0;
    tagRvlForms* head = nullptr;
    tagRvlForms** link = &head;
    const tagRvlForms* previous = last;
    bool ok = true;
    for (const tagRvlForms* b = bite; b && ok; previous = b, b = b->next) {
        if (std::fabs(b->end.x - b->start.x) < 1e-10 && std::fabs(b->end.z - b->start.z) < 1e-10)
            continue;
        const int side = Faces(*b, dx, dz);
        const int now = side < 0 ? facing : side;
        const bool afterChord = (reversed ? b->attr : previous->attr) == kBiteChord;
        tagRvlForms* join = nullptr;
        if (now != facing)
            join = now ? JoiningLine(*b, s, e, afterChord) : JoiningLine(*b, e, s, afterChord);
        if (now != facing) {
            ok = join != nullptr;
            if (join)
                Append(&link, join);
        }
        if (ok && now) {
            tagRvlForms* placed = CopyFrontForm(*b, Shifted(s, d));
            ok = placed != nullptr;
            if (placed)
                Append(&link, placed);
        }
        facing = now;
    }
    if (!ok)
        head = slFreeRvlForm(head);
    return head;
}

} // namespace turncut
