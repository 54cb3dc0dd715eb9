// Placing the outlines for hand, setting angle and tip direction; the display polylines;
// the inward offset of the holder's working copy; the self-crossing check of a profile.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sl_gf2.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "toolsolids/inserts/bite_build.h"
#include "txl_tool.h"
#include "tx_math.h"

namespace txl {

namespace {

constexpr double kTwoPi = 2 * kPi;

// Angles run from +z towards +x, so a point straight above the centre in x lies at 90 degrees. The
// emit step in DivideArc uses sin for x and cos for z to match.
double AngleOf(const txpos& p, const txpos& c) { return std::atan2(p.x - c.x, p.z - c.z); }

// The points of one arc after its start.
void DivideArc(const txpos& s, const tagBiteForms& node, TxlBitePointFn pointFn, TxlBiteNormalFn normalFn,
               void* user, long divisions, bool skipEnd)
{
    const txpos& c = node.centre;
    const txpos& e = node.point;
    const double r = std::hypot(s.x - c.x, s.z - c.z), rE = std::hypot(e.x - c.x, e.z - c.z);
    const double a1 = AngleOf(s, c);
    // Coinciding ends mean a whole turn, since the angles alone would give a span of zero.
    const bool full = std::fabs(s.x - e.x) < 1e-10 && std::fabs(s.z - e.z) < 1e-10;
    const bool cw = node.kind == kBiteArcCw;
    double a2 = full ? (cw ? a1 - kTwoPi : a1 + kTwoPi) : AngleOf(e, c);
    // atan2 returns -180 to 180 degrees, so the end angle is shifted by a turn until it lies on
    // the turning side. A counterclockwise arc from 170 to -170 degrees ends at 190, a span of 20
    // rather than -340.
    if (!full && cw && a1 < a2)
        a2 -= kTwoPi;
    if (!full && !cw && a1 > a2)
        a2 += kTwoPi;
    if (divisions <= 0)
        divisions = slGetArcDivCnt(rE, 0.1, 2, 24);
    divisions = std::max(divisions, 1L);
    const double fixedStep = kTwoPi / divisions;
    const double span = a2 - a1;
    // With 24 divisions the step is 15 degrees, so a span of 40 gives k = 2 and count = 3. The cap
    // of 4096 bounds the work for a huge division count.
    const long k = static_cast<long>(std::fabs(std::trunc(span / fixedStep)));
    const long count = std::min(k + 1, 4096L);
    // An arc reports one normal, the radial direction at its start, before its points.
    if (normalFn)
        normalFn(user, {std::sin(a1), 0.0, std::cos(a1)});
    auto emit = [&](double a) { pointFn(user, {c.x + r * std::sin(a), s.y, c.z + r * std::cos(a)}, &node); };
    const double sign = span < 0.0 ? -1.0 : 1.0;
    // Mode 1 splits the span evenly: 40 degrees in 3 parts puts points at 13.3 and 26.7. Otherwise
    // points fall at whole steps, here 15 and 30, and the last piece is shorter.
    if (txlGetBiteArcDiv() == 1) {
        const double step = std::fabs(span) / count;
        for (long i = 1; i < count; ++i)
            emit(a1 + sign * i * step);
    } else {
        const double nearEnd = 0.1 * kDegToRad;
        for (long i = 1; i <= count; ++i) {
            const double a = a1 + sign * i * fixedStep;
            // Stopping within 0.1 degree of the end avoids a sliver before the exact end point,
            // which is emitted separately below.
            if (sign * (a2 - a) <= nearEnd)
                break;
            emit(a);
        }
    }
    if (!skipEnd)
        pointFn(user, e, &node);
}

} // namespace

// A node holds the element that ends at its point, so the first node describes the element closing
// the ring from the last point. With divisions of zero or less, each arc gets a count from its own
// radius.
void BitePointsOf(const tagBiteForms* list, TxlBitePointFn pointFn, TxlBiteNormalFn normalFn, void* user,
                  long divisions)
{
    if (!list || !pointFn)
        return;
    const tagBiteForms* last = BiteLast(const_cast<tagBiteForms*>(list));
    pointFn(user, list->point, list);
    txpos previous = list->point;
    for (const tagBiteForms* n = list->next; n; n = n->next) {
        if (n->kind == kBiteArcCw || n->kind == kBiteArcCcw) {
            DivideArc(previous, *n, pointFn, normalFn, user, divisions, false);
        } else {
            if (normalFn) {
                const double dx = n->point.x - previous.x, dz = n->point.z - previous.z, l = std::hypot(dx, dz);
                // The normal is the direction turned a quarter: a line running along +z reports
                // +x. An element without length gets a fixed +x instead of a division by zero.
                normalFn(user, l < 1e-10 ? txpos{1.0, 0.0, 0.0} : txpos{dz / l, 0.0, -dx / l});
            }
            pointFn(user, n->point, n);
        }
        previous = n->point;
    }
    // The closing arc leaves out its end, because the first point was already emitted at the
    // start. A closing line emits nothing, so the caller has to join last to first.
    if (list->kind == kBiteArcCw || list->kind == kBiteArcCcw)
        DivideArc(last->point, *list, pointFn, normalFn, user, divisions, true);
}

} // namespace txl

void txlBitef2Lines(const tagBiteForms* list, TxlBitePointFn pointFn, TxlBiteNormalFn normalFn, void* user,
                    long divisions)
{
    txl::BitePointsOf(list, pointFn, normalFn, user, divisions);
}

long txlBiteCrossCheck(const tagRvlForms* forms)
{
    // Elements of no length do not separate their neighbours: a shank corner met twice
    // is one corner, not a crossing.
    std::vector<const tagRvlForms*> elements;
    for (const tagRvlForms* f = forms; f; f = f->next)
        if (std::hypot(f->end.x - f->start.x, f->end.z - f->start.z) >= 1e-10)
            elements.push_back(f);
    const size_t n = elements.size();
    long count = 0;
    for (size_t i = 0; i < n; ++i) {
        const tagRvlForms& e = *elements[i];
        // Only the two ends are used, so each element is tested as the straight segment between
        // them, with z as the first axis.
        const gF2entity a = gF2lseg_p1p2(e.start.z, e.start.x, e.end.z, e.end.x);
        for (size_t j = 0; j < n; ++j) {
            // Neighbours share an end point and would count as meeting there. The list is treated
            // as closed, so first and last are neighbours too, and three elements or fewer give
            // zero.
            if (j == i || j == (i + 1) % n || (j + 1) % n == i)
                continue;
            const tagRvlForms& f = *elements[j];
            const gF2solution s = gF2sol_lxl(a, gF2lseg_p1p2(f.start.z, f.start.x, f.end.z, f.end.x));
            // The loops visit each pair in both orders, so the result is a count of hits and not
            // of distinct crossings. Negative solver counts are not allowed to lower the sum.
            count += std::max(s.count, 0L);
        }
    }
    return count;
}

namespace txl {

namespace {

bool IsArc(const tagBiteForms* n) { return n->kind == kBiteArcCw || n->kind == kBiteArcCcw; }

txpos Unit(double x, double z)
{
    const double l = std::hypot(x, z);
    return l > 0.0 ? txpos{x / l, 0.0, z / l} : txpos{0.0, 0.0, 0.0};
}

std::vector<tagBiteForms*> Nodes(tagBiteForms* list)
{
    std::vector<tagBiteForms*> nodes;
    for (tagBiteForms* n = list; n; n = n->next)
        nodes.push_back(n);
    return nodes;
}

} // namespace

long BiteOffsetOutline(BiteBuild& b, double distance)
{
    std::vector<tagBiteForms*> nodes = Nodes(b.copy);
    const size_t n = nodes.size();
    // The original points are kept aside, because each vertex needs its neighbours' old positions
    // while the nodes are being moved.
    std::vector<txpos> points(n);
    for (size_t i = 0; i < n; ++i)
        points[i] = nodes[i]->point;
    for (size_t i = 0; i < n; ++i) {
        tagBiteForms* v = nodes[i];
        const txpos& p = points[(i + n - 1) % n];
        const tagBiteForms* next = nodes[(i + 1) % n];
        const txpos& nx = points[(i + 1) % n];
        txpos o{0.0, 0.0, 0.0};
        if (!IsArc(v) && !IsArc(next)) {
            const txpos u1 = Unit(points[i].x - p.x, points[i].z - p.z), u2 = Unit(nx.x - points[i].x, nx.z - points[i].z);
            // The two edge normals are added and scaled to length one, so the vertex itself moves
            // by distance along the bisector. Edges along +x and then +z give (-0.707, 0.707) in x
            // and z. If the outline doubles back on itself the sum is zero and the point stays.
            const txpos sum = Unit(-u1.z - u2.z, u1.x + u2.x);
            o = {sum.x * distance, 0.0, sum.z * distance};
        } else {
            // A vertex touching an arc moves towards that arc's centre; between two arcs the
            // incoming one decides. Centres stay where they are.
            const txpos& c = IsArc(v) ? v->centre : next->centre;
            const txpos w = Unit(c.x - points[i].x, c.z - points[i].z);
            // The move is capped by the x distance to the centre, or by the z distance when x is
            // equal, so the point cannot pass the centre. With the centre 0.2 away in x and 0.3 in
            // z, a distance of 0.5 becomes 0.2.
            const double m = w.x != 0.0 ? std::fabs(c.x - points[i].x) : std::fabs(c.z - points[i].z);
            const double len = distance < m ? distance : m;
            o = {w.x * len, 0.0, w.z * len};
        }
        v->point.x += o.x;
        v->point.z += o.z;
    }
    return 0;
}

namespace {

// Reverses a closed list in place so every element joins the same two points the other
// way round, then negates z. Returns the new first node.
tagBiteForms* ReverseMirror(tagBiteForms* list, tagBiteForms* newLast)
{
    std::vector<tagBiteForms*> nodes = Nodes(list);
    const size_t n = nodes.size();
    if (n == 0)
        return list;
    struct Element {
        int16_t kind, attribute;
        txpos centre;
    };
    // Going backwards, the element ending at node i is the one that used to end at node i + 1. The
    // values are collected first because shifting them in place would overwrite the first node's
    // element before the last node takes it.
    std::vector<Element> elements(n);
    for (size_t i = 0; i < n; ++i) {
        const tagBiteForms* from = nodes[(i + 1) % n];
        elements[i] = {from->kind, from->attribute, from->centre};
    }
    // Reversing an arc and mirroring it keep its turning sense: the kind moves unchanged.
    for (size_t i = 0; i < n; ++i) {
        tagBiteForms* node = nodes[i];
        node->kind = elements[i].kind;
        node->attribute = elements[i].attribute;
        node->centre = elements[i].centre;
        node->point.z = -node->point.z;
        node->centre.z = -node->centre.z;
    }
    // Walk backwards: the ring starts after newLast and ends at it.
    size_t lastIndex = n - 1;
    for (size_t i = 0; i < n; ++i)
        if (nodes[i] == newLast)
            lastIndex = i;
    // The new order: newLast-1, newLast-2, ..., wrapping, ending at newLast.
    for (size_t step = 0; step < n; ++step) {
        // With four nodes and newLast at index 1 the order becomes 0, 3, 2, 1. The nodes are
        // relinked and not replaced, so pointers held to them stay valid. If newLast is not in the
        // list, the old last node ends the ring.
        tagBiteForms* node = nodes[(lastIndex + n - 1 - step) % n];
        node->next = step + 1 < n ? nodes[(lastIndex + n - 2 - step) % n] : nullptr;
    }
    return nodes[(lastIndex + n - 1) % n];
}

void Place(tagBiteForms* list, double c, double s, const txpos& offset)
{
    // Centres turn with the points so that arcs keep their radius. The offset is added after the
    // turn and is not rotated itself.
    for (tagBiteForms* n = list; n; n = n->next)
        for (txpos* p : {&n->point, &n->centre}) {
            const double x = p->x, z = p->z;
            p->x = x * c + z * s + offset.x;
            p->z = z * c - x * s + offset.z;
        }
}

struct ViewSink {
    tagBiteViews** head;
    tagBiteViews* tail;
    int mode; // 0 all colours, 1 cutting colours only, 2 as 1 and not right after a holder point
    int16_t lastAttribute;
    bool failed;
};

void ViewPoint(void* user, txpos point, const tagBiteForms* node)
{
    ViewSink& sink = *static_cast<ViewSink*>(user);
    tagBiteViews* view = txlGetBiteViewListHeap();
    if (!view) {
        // The point is dropped but the walk goes on. The flag stays set, and views linked so far
        // remain owned by the list head.
        sink.failed = true;
        return;
    }
    const bool cutting = node->attribute == kBiteCutting || node->attribute == 4;
    int32_t colour = node->colour;
    if (sink.mode >= 1 && !cutting)
        colour = 0;
    // A cutting point straight after a holder point ends the segment coming from the holder, so
    // that segment is not coloured as cutting edge.
    if (sink.mode == 2 && cutting && (sink.lastAttribute == kBiteHolder || sink.lastAttribute == 16))
        colour = 0;
    sink.lastAttribute = node->attribute;
    view->point = point;
    view->colour = colour;
    view->next = nullptr;
    if (sink.tail)
        sink.tail->next = view;
    else
        *sink.head = view;
    sink.tail = view;
}

bool Polyline(tagBiteViews** head, const tagBiteForms* list, long divisions, int mode)
{
    // An existing polyline is kept, not rebuilt, and counts as success.
    if (*head || !list)
        return true;
    ViewSink sink{head, nullptr, mode, 0, false};
    BitePointsOf(list, ViewPoint, nullptr, &sink, divisions);
    return !sink.failed;
}

bool MirrorCondition(const BiteBuild& b)
{
    // The mirrored flag swaps the hand: left with the flag set needs no mirroring, while right or
    // centre with it does.
    return (b.hand == kHandLeft && !b.mirrored) || ((b.hand == kHandRight || b.hand == kHandCenter) && b.mirrored);
}

bool IsDrill(int32_t kind) { return kind == kBiteLDrill || kind == kBiteInnerDrill || kind == kBiteLCDrill; }

} // namespace

bool BiteMirrors(const BiteBuild& b) { return MirrorCondition(b) && !IsDrill(b.shape->kindCode); }

txpos BitePlacePoint(const tagBiteShape& s, double x, double z)
{
    return {x * s.placeCos + z * s.placeSin + s.tipOffset.x, 0.0, z * s.placeCos - x * s.placeSin + s.tipOffset.z};
}

// Inverse of BitePlacePoint: the tip offset comes off first, then the turn is undone. Both need
// the sine, cosine and offset that BitePlaceOutline stores, and neither undoes the mirroring.
txpos BiteUnplacePoint(const tagBiteShape& s, const txpos& placed)
{
    const double u = placed.x - s.tipOffset.x, v = placed.z - s.tipOffset.z;
    return {u * s.placeCos - v * s.placeSin, 0.0, u * s.placeSin + v * s.placeCos};
}

long BitePlaceOutline(BiteBuild& b, double* refZ, double* refX)
{
    tagBiteShape& s = *b.shape;
    const bool mirror = MirrorCondition(b);
    if (mirror && !IsDrill(s.kindCode)) {
        s.insertOutline = ReverseMirror(s.insertOutline, s.insertMarkB);
        s.outline = ReverseMirror(s.outline, s.biteStart);
        b.copy = ReverseMirror(b.copy, BiteLast(b.copy));
        // The marks are swapped only after the lists are reversed, since the old ones choose where
        // each ring ends. Reversal exchanges start and end, and negating z exchanges top and
        // bottom.
        std::swap(s.insertMarkA, s.insertMarkB);
        std::swap(s.biteStart, s.biteEnd);
        std::swap(s.barMarkTop, s.barMarkBottom);
    }
    const double th = b.placeAngle * kDegToRad;
    s.placeSin = std::sin(th);
    s.placeCos = std::cos(th);
    const double r = s.noseRadius > 0.0 ? s.noseRadius : 0.0;
    // Signs for x and z by tip direction: direction 3 with a nose radius of 0.8 shifts by 0.8 in
    // both. Directions 0, 9 and those out of range shift nothing.
    static const double kTip[10][2] = {{0, 0}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {0, -1}, {-1, 0}, {0, 1}, {1, 0}, {0, 0}};
    const int tip = s.tipDirection >= 0 && s.tipDirection <= 9 ? s.tipDirection : 0;
    s.tipOffset = {kTip[tip][0] * r, 0.0, kTip[tip][1] * r};
    // The local polylines must be taken before Place changes the coordinates; they are already
    // mirrored but not yet turned.
    bool ok = Polyline(&s.viewOutlineLocal, s.outline, 0, 1) && Polyline(&s.viewInsertLocal, s.insertOutline, 24, 0);
    for (tagBiteForms* list : {s.insertOutline, s.outline, b.copy})
        Place(list, s.placeCos, s.placeSin, s.tipOffset);
    // The reference point is mirrored for drills too, although their outlines are not reversed.
    if (mirror)
        *refZ = -*refZ;
    const double x = *refX, z = *refZ;
    *refX = x * s.placeCos + z * s.placeSin + s.tipOffset.x;
    *refZ = z * s.placeCos - x * s.placeSin + s.tipOffset.z;
    ok = ok && Polyline(&s.viewOffsetPlaced, b.copy, 0, 2) && Polyline(&s.viewInsertPlaced, s.insertOutline, 24, 0);
    return ok ? 0 : kTxlErrRefused;
}

} // namespace txl
