// The turned stock against the target profile. Each tolerance gives an offset of the target;
// every stretch of the stock's profile between its crossings with an offset takes the pass's
// colour on one side of it and keeps its own on the other. Consecutive arc pieces about one
// centre are compared as one arc, so that a divided arc meets the offset as a whole.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "sl_angle.h"
#include "sl_cplist.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "sl_wireframe.h"
#include "txl_turn_compare.h"

namespace {

constexpr double kSamePoint = 1e-5;
constexpr double kZeroElement = 1e-7;
constexpr long kArcPiecesPerTurn = 36;

struct WireDeleter {
    void operator()(tagWireframe* w) const { slDestroyWireFrame(w); }
};
using Wire = std::unique_ptr<tagWireframe, WireDeleter>;
struct RvlDeleter {
    void operator()(tagRvls* r) const { slDestroyRvl(r); }
};
using Rvl = std::unique_ptr<tagRvls, RvlDeleter>;

bool isArc(const tagRvlForms* f) { return f->kind == kRvlArcCw || f->kind == kRvlArcCcw; }

double angleDeg(double dz, double dx) { return std::atan2(dx, dz) * 180.0 / kPi; }

// One crossing of the compared element with an offset element.
struct Crossing {
    double key;
    txpos zx;            // x the radius, z axial
    const tagWireframe* target;
};

// The compared element (a line, or a run of arcs about one centre) in the drawing's frame.
struct Compared {
    const tagRvlForms* first;
    const tagRvlForms* last;
    Wire xy;
    double startAngle = 0, endAngle = 0;
};

Compared buildCompared(const tagRvlForms* v)
{
    Compared c{v, v, Wire(slCreateWireFrame())};
    if (!c.xy)
        return c;
    tagWireframe& w = *c.xy;
    if (!isArc(v)) {
        w.kind = kWfLine;
        w.start = txpos{v->start.z, v->start.x, 0};
        w.end = txpos{v->end.z, v->end.x, 0};
        w.color = v->color;
        return c;
    }
    while (c.last->next && c.last->next->kind == v->kind && c.last->next->color == v->color &&
           std::fabs(c.last->next->center.x - v->center.x) < kSamePoint &&
           std::fabs(c.last->next->center.z - v->center.z) < kSamePoint)
        c.last = c.last->next;
    c.startAngle = angleDeg(v->start.z - v->center.z, v->start.x - v->center.x);
    c.endAngle = angleDeg(c.last->end.z - v->center.z, c.last->end.x - v->center.x);
    w.kind = kWfArc;
    w.center = txpos{v->center.z, v->center.x, 0};
    w.radius = v->radius;
    w.startAngle = c.startAngle;
    w.endAngle = c.endAngle;
    w.dir = v->kind == kRvlArcCw ? kWfCw : kWfCcw;
    w.color = v->color;
    return c;
}

// The offset element a crossing at p on e belongs to: a point at e's start is the previous
// element's, one at its end the next one's (the first after the last).
const tagWireframe* owner(const tagWireframe* offset, const tagWireframe* e, double x, double y)
{
    const tagWireframe* previous = e;
    for (const tagWireframe* w = offset; w; w = w->next)
        if (w->next == e || (!w->next && e == offset))
            previous = w;
    if (std::fabs(x - e->start.x) < kSamePoint && std::fabs(y - e->start.y) < kSamePoint)
        return previous;
    if (std::fabs(x - e->end.x) < kSamePoint && std::fabs(y - e->end.y) < kSamePoint)
        return e->next ? e->next : offset;
    return e;
}

double keyOf(const Compared& c, double x, double y)
{
    const tagWireframe& w = *c.xy;
    if (w.kind == kWfLine)
        return std::hypot(x - w.start.x, y - w.start.y);
    return std::atan2(y - w.center.y, x - w.center.x) * 180.0 / kPi;
}

// Whether an arc crossing's angle lies outside the compared arc.
bool outsideArc(const Compared& c, double a)
{
    const double s = c.startAngle, e = c.endAngle;
    if (s == e)
        return false;
    if (c.xy->dir == kWfCcw)
        return s < e ? (a < s || a > e) : (a > e && a < s);
    return s > e ? (a > s || a < e) : (a > s && a < e);
}

// The crossings along the compared element in order, close ones merged; false when a pair
// could not be tested.
bool findCrossings(const Compared& c, const tagWireframe* offset, std::vector<Crossing>* out)
{
    for (const tagWireframe* e = offset; e; e = e->next) {
        const long pre = slPreCrossCheck(c.xy.get(), e);
        if (pre < 0)
            return false;
        if (pre != kCpMayCross)
            continue;
        const SLg2sol* sol = slJudgeCross(c.xy.get(), e);
        if (!sol)
            continue;
        const bool lines = c.xy->kind == kWfLine && e->kind == kWfLine;
        for (int k = 0; k < sol->count && k < 2; ++k) {
            const double x = sol->x[k], y = sol->y[k];
            const tagWireframe* t = lines && sol->count == 1 ? owner(offset, e, x, y) : e;
            const double key = keyOf(c, x, y);
            if (c.xy->kind == kWfArc && outsideArc(c, key))
                continue;
            out->push_back({key, txpos{y, 0, x}, t});
        }
    }
    const bool descending = c.xy->kind == kWfArc && c.xy->dir == kWfCw;
    std::stable_sort(out->begin(), out->end(), [descending](const Crossing& a, const Crossing& b) {
        return descending ? a.key > b.key : a.key < b.key;
    });
    std::vector<Crossing> kept;
    for (const Crossing& x : *out)
        if (kept.empty() || std::fabs(x.key - kept.back().key) >= kSamePoint)
            kept.push_back(x);
    *out = kept;
    return true;
}

class Pass {
public:
    Pass(const tagWireframe* offset, int pass) : offset_(offset), pass_(pass), colour_(pass == 0 ? 2 : 6) {}

    long Run(const tagRvls* source, tagRvls* out)
    {
        out->color = source->color;
        out->stepCount = source->stepCount;
        out->subGrid = source->subGrid;
        // The segments before the first crossing continue the colour the profile closes with
        // (the last segment's): they are coloured once the walk is round, wherever the profile
        // begins.
        bool known = false;
        std::vector<bool> closing; // per segment emitted before the first crossing: takes it
        const auto note = [&](long before, bool takesClosing) {
            for (long n = slCountRvlForm(out); before < n; ++before)
                closing.push_back(takesClosing);
        };
        for (const tagRvlForms* v = source->forms; v;) {
            Compared c = buildCompared(v);
            if (!c.xy)
                return kTxlErrRefused;
            std::vector<Crossing> crossings;
            if (!findCrossings(c, offset_, &crossings))
                return kTxlErrRefused;
            const long before = known ? 0 : slCountRvlForm(out);
            if (crossings.empty()) {
                const bool kept = pass_ == 1 && v->color == 2;
                if (Emit(out, c, v->start, c.last->end, kept ? 2 : running_) != 0)
                    return kTxlErrRefused;
                if (!known)
                    note(before, !kept);
            } else {
                if (EmitPieces(out, c, crossings, !known) != 0)
                    return kTxlErrRefused;
                if (!known) {
                    note(before, false);
                    if (before < static_cast<long>(closing.size()))
                        closing[static_cast<size_t>(before)] = true; // the segment up to the crossing
                    known = true;
                }
            }
            v = c.last->next;
        }
        size_t k = 0;
        for (tagRvlForms* f = out->forms; f && k < closing.size(); f = f->next, ++k)
            if (closing[k])
                f->color = static_cast<int16_t>(running_);
        return 0;
    }

private:
    long Emit(tagRvls* out, const Compared& c, txpos from, txpos to, long colour)
    {
        const tagRvlForms* v = c.first;
        if (!isArc(v))
            return slPutRvlForm(&out->forms, kRvlLine, from, to, txpos{}, colour, v->attr, v->aux, 1);
        if (std::hypot(to.x - from.x, to.z - from.z) < kSamePoint)
            return 0; // an arc piece too short to keep
        return slPutRvlForm(&out->forms, v->kind, from, to, v->center, colour, v->attr, v->aux, kArcPiecesPerTurn);
    }

    // The piece from `from` to `to` as the colour decision reads it (x radius, z axial).
    Wire Piece(const Compared& c, txpos from, txpos to) const
    {
        Wire w(slCreateWireFrame());
        if (!w)
            return w;
        if (!isArc(c.first)) {
            w->kind = kWfLine;
            w->start = from;
            w->end = to;
        } else {
            w->kind = kWfArc;
            w->center = c.first->center;
            w->radius = c.first->radius;
            w->dir = c.xy->dir;
        }
        w->color = c.first->color;
        return w;
    }

    long PieceColour(const Compared& c, txpos from, txpos to, const Crossing& at, long endFlag)
    {
        Wire w = Piece(c, from, to);
        tagCpList* node = slCreateCpList();
        if (!w || !node)
            return kTxlErrRefused;
        node->point = txpos{at.zx.z, at.zx.x, 0};
        node->element = slCreateWireFrame();
        long colour = -1;
        if (node->element && slCopyOneWireFrame(at.target, node->element) == 0)
            colour = slPutColor(w.get(), node, txpos{}, txpos{}, pass_, colour_, endFlag);
        slDestroyCpList(node);
        return colour;
    }

    // Splits the element at its crossings; with continued the segment up to the first crossing
    // takes the running colour (the caller recolours it once that is known).
    long EmitPieces(tagRvls* out, const Compared& c, const std::vector<Crossing>& crossings, bool continued)
    {
        txpos from = c.first->start;
        for (size_t k = 0; k < crossings.size(); ++k) {
            const txpos to = crossings[k].zx;
            long colour = k == 0 && continued ? running_ : PieceColour(c, from, to, crossings[k], 0);
            if (colour < 0 || Emit(out, c, from, to, colour) != 0)
                return kTxlErrRefused;
            from = to;
        }
        const txpos end = c.last->end;
        const long colour = PieceColour(c, from, end, crossings.back(), 1);
        if (colour < 0 || Emit(out, c, from, end, colour) != 0)
            return kTxlErrRefused;
        running_ = colour;
        return 0;
    }

    const tagWireframe* offset_;
    int pass_;
    long colour_;
    long running_ = 0;
};

// One pass into a new solid with the elements shorter than 1e-7 removed.
Rvl runPass(const tagWireframe* offset, const tagRvls* source, int pass)
{
    Rvl result(slCreateRvl());
    if (!result || Pass(offset, pass).Run(source, result.get()) != 0)
        return nullptr;
    slDeleteZeroRvlForm(result.get(), kZeroElement);
    return result;
}

} // namespace

TXL_API long txlCompTurn(const tagRvls* stock, const tagWireframe* target, double a, double b, tagRvls* out)
{
    if (!stock || !target || !out)
        return kTxlErrRefused;
    Wire offsetA(slCreateWireFrame()), offsetB(slCreateWireFrame());
    Rvl copy(slCreateRvl());
    if (!offsetA || !offsetB || !copy)
        return kTxlErrRefused;
    if (const long r = slMakeOffsetLine(target, offsetA.get(), a, offsetB.get(), b, slGetSubGrid(stock)))
        return r;
    if (slRefreshRvl(copy.get(), stock, 1) != 0)
        return kTxlErrRefused;
    slUnitColorRvl(copy.get(), kTurnCompareNone);
    Rvl first = runPass(offsetA.get(), copy.get(), 0);
    Rvl second = first ? runPass(offsetB.get(), first.get(), 1) : nullptr;
    if (!second || !second->forms || slCopyRvl(out, second.get()) != 0)
        return kTxlErrRefused;
    return 0;
}
