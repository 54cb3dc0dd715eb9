// Boundary lines inside a tile. The sweep meets a tile's heights in order; at each slab the
// near bars of two active boards are compared. Where one board's outline changes colour and
// the other's does not yet, the change is followed along the other board (and, past bars that
// cover a whole board, along the next board round the tile) to the bar where the same change
// happens; the straight line between the two bars is the boundary. Only one line is kept at a
// time, until the sweep passes its end.
#include "render/tile_boundary.h"
#include "sl_geom_status.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kTiny = 1e-10;

int direction(const BassTileRenderRecord& t) { return t.view->lowNear ? 1 : -1; }
bool full(const BassBar& b) { return b.Position() == kBassFullWidth; }
bool wideOrFull(const BassBar* b) { return b->Position() >= kBassFullWidth; }
bool painted(const BassBar& b) { return (b.Aux & kBarWall) != 0; }

const BassBar* barOf(const BassBoardCursor& c, int32_t i)
{
    return c.first && i >= 0 && i < c.count ? c.first + i : nullptr;
}

// Whether bar b ends its run in the sweep's direction.
bool endsRun(const BassBar& b, int dir)
{
    if (painted(b))
        return false;
    return dir > 0 ? (b.Aux & kBarLowerSolid) && !(b.Aux & kBarUpperSolid) : b.Class() == kBarUpperSolid;
}

// The run flag that closes a run on the side the sweep leaves (rising: its top).
uint8_t closingFlag(int dir) { return dir > 0 ? kBarLowerSolid : kBarUpperSolid; }
uint8_t openingFlag(int dir) { return dir > 0 ? kBarUpperSolid : kBarLowerSolid; }

// The colour of a bar on the side the slab lies (rising: above it) and on the other side.
uint8_t slabSide(const BassBar& b, int dir) { return dir > 0 ? b.CU : b.CL; }
uint8_t otherSide(const BassBar& b, int dir) { return dir > 0 ? b.CL : b.CU; }

// The board round the tile that a bar's material continues on: from its board's start
// (0x08) the material touches the board at the start's end, else the one at the far end.
int adjacentBoard(bool fromStart, bool alongX)
{
    if (alongX)
        return fromStart ? 1 : 3;
    return fromStart ? 0 : 2;
}

// The index of board k's bar at height z, searched from index `from` in the sweep's direction
// and given up once passed; -1 when there is none.
int32_t barAtHeight(const BassTileRenderRecord& t, int k, int32_t from, uint32_t z)
{
    const BassBoardCursor& c = *t.cursors[k];
    const int dir = direction(t);
    for (int32_t i = from; const BassBar* b = barOf(c, i); i += dir) {
        if (b->Z() == z)
            return i;
        if (dir * (static_cast<int64_t>(b->Z()) - z) > 0)
            return kSlNoIndex;
    }
    return kSlNoIndex;
}

bool active(const BassTileRenderRecord& t, int k) { return t.cursors[k]->active != 0; }
const BassBar* lowerBar(const BassTileRenderRecord& t, int k) { return *t.cursors[k]->lower; }
const BassBar* upperBar(const BassTileRenderRecord& t, int k) { return *t.cursors[k]->upper; }
// Both slab bars of board k cover the whole board.
bool wholeBoard(const BassTileRenderRecord& t, int k) { return wideOrFull(lowerBar(t, k)) && wideOrFull(upperBar(t, k)); }
bool somePartBar(const BassTileRenderRecord& t, int k) { return !wideOrFull(lowerBar(t, k)) || !wideOrFull(upperBar(t, k)); }

// The near bar of board k and the far one, as the sweep meets them.
const BassBar& nearOf(const BassTileRenderRecord& t, int k) { return *t.cursors[k]->nearBar; }
const BassBar& farOf(const BassTileRenderRecord& t, int k) { return *t.cursors[k]->farBar; }

// Whether the segment from s to m merges into one board: same family, both inside the board,
// neither closing its run on the side the slab lies.
bool mergesAlongBoard(const BassBar& s, const BassBar& m, int dir, bool afterDraw)
{
    if ((s.Aux & kBarXBoard) != (m.Aux & kBarXBoard) || s.Position() < 1 || m.Position() < 1)
        return false;
    const uint8_t flag = afterDraw ? openingFlag(dir) : closingFlag(dir);
    return !(s.Aux & flag) && !(m.Aux & flag);
}

void keep(BassTileRenderRecord& t, const BassBoundarySegment& segment, int startBoard, bool colour)
{
    BassBoundaryState& b = *t.boundary;
    BassStoreSegment(b, segment);
    b.startBoard = static_cast<int16_t>(startBoard);
    b.colour = colour ? 1 : 0;
}

} // namespace

bool BassSameColours(const BassBar& a, const BassBar& b) { return a.CL == b.CL && a.CU == b.CU; }
bool BassSwappedColours(const BassBar& a, const BassBar& b) { return a.CU == b.CL && a.CL == b.CU; }

void BassBarVertex(const BassTileRenderRecord& t, const BassBar& bar, BassVertex& out, int board)
{
    const tagBassView* r = t.view;
    out = {};
    out.bar = &bar;
    out.z = static_cast<int32_t>(bar.Z());
    out.position = std::min(bar.Position(), kBassFullWidthMark);
    out.colourAbove = bar.CU;
    out.colourBelow = bar.CL;
    out.normalAbove = BassTurnNormal(r, BassDecodeNormal(bar.U));
    out.normalBelow = BassTurnNormal(r, BassDecodeNormal(bar.L));
    out.interpolate = (bar.Aux & kBarSmooth) != 0;
    if (t.comparisonCodes) {
        out.compareBelow = bar.AttrL;
        out.compareAbove = bar.AttrU;
    }
    const double p = std::min(bar.Position(), kBassFullWidth) / 1024.0;
    const double along = (bar.Aux & kBarSign) ? p : 1 - p;
    double gu = t.job->tileColumn + (board == 3), gv = t.job->tileRow + (board == 2);
    ((bar.Aux & kBarXBoard) ? gu : gv) += along;
    const double z = out.z;
    const double rowsPerZ = t.context ? t.context->rowsPerZ : 0, depthPerZ = t.context ? t.context->depthPerZ : 0;
    // Rows count pixel centres, as the painter's vertices do.
    out.screen = {r->baseCorner.x + gu * r->stepX.x + gv * r->stepY.x,
                  r->baseCorner.y + gu * r->stepX.y + gv * r->stepY.y + z * rowsPerZ - 0.5,
                  r->baseCorner.z + gu * r->stepX.z + gv * r->stepY.z + z * depthPerZ};
    out.row = static_cast<int32_t>(std::floor(out.screen.y));
    out.world = {gu * t.tileSize, gv * t.tileSize, z * t.zStep};
}

bool BassPickBoundaryPair(const BassTileRenderRecord& t, int& a, int& b, int& depth)
{
    int mask = 0;
    for (int k = 0; k < 4; ++k)
        mask |= active(t, k) << k;
    auto pick = [&](int first, int second, int d) {
        a = first;
        b = second;
        depth = d;
        return true;
    };
    switch (mask) {
    case 0b0011: return pick(0, 1, 2);
    case 0b1001: return pick(0, 3, 2);
    case 0b1100: return pick(2, 3, 2);
    case 0b0110: return pick(2, 1, 2);
    case 0b1011: return pick(3, 1, 1);
    case 0b1101: return pick(2, 0, 1);
    case 0b1110: return pick(1, 3, 1);
    case 0b0111: return pick(2, 0, 1);
    case 0b1111:
        if (!wholeBoard(t, 0) && somePartBar(t, 1))
            return pick(0, 1, 2);
        if (wholeBoard(t, 0) || wholeBoard(t, 3)) {
            if (somePartBar(t, 2) && somePartBar(t, 1))
                return pick(2, 1, 2);
            if (!wholeBoard(t, 3) && somePartBar(t, 2))
                return pick(2, 3, 2);
            return false;
        }
        return pick(0, 3, 2);
    default:
        return false; // one board, or two facing each other
    }
}

int BassFindBarAtLevel(const BassTileRenderRecord& t, int startFlag, const BassBar& bar, int32_t& index, bool requireFull)
{
    index = -1;
    const bool fromStart = startFlag == -1 || (startFlag & kBarSign);
    const int k = adjacentBoard(fromStart, (bar.Aux & kBarXBoard) != 0);
    const BassBoardCursor& c = *t.cursors[k];
    if (!c.first || c.count <= 0)
        return kSlErrGeneral;
    if (requireFull) {
        const BassBar* current = barOf(c, c.index);
        if (!current || !full(*current))
            return kSlErrGeneral;
    }
    index = barAtHeight(t, k, std::max(c.index, 0), bar.Z());
    return index < 0 ? kSlNoIndex : k;
}

BassTraceResult BassTraceBoundary(const BassTileRenderRecord& t, int board, const BassBar& start, int depth, int limit,
                                  int32_t from, int startFlag, BassBarComparator accepts)
{
    const int dir = direction(t);
    // Every step moves one bar on, or one board round the tile: bounded by the boards' bars.
    int32_t steps = 0, bound = 8;
    for (int k = 0; k < 4; ++k)
        bound += t.cursors[k]->count;
    for (int32_t i = from; steps < bound; ++steps) {
        const BassBar* x = barOf(*t.cursors[board], i);
        if (!x)
            break;
        const bool stop = !full(*x) && !accepts(start, *x) && endsRun(*x, dir);
        if (full(*x) || stop) {
            int32_t next = -1;
            const int k = depth == limit ? -1 : BassFindBarAtLevel(t, startFlag, *x, next, stop);
            if (k < 0)
                break;
            board = k;
            i = next;
            ++depth;
            continue;
        }
        if (accepts(start, *x))
            return {board, i, true};
        i += dir;
    }
    return {-1, -1, false};
}

int BassBarRunState(const BassTileRenderRecord& t, const BassBar& x)
{
    const int k = adjacentBoard((x.Aux & kBarSign) != 0, (x.Aux & kBarXBoard) != 0);
    const BassBoardCursor& c = *t.cursors[k];
    const int32_t i = barAtHeight(t, k, std::max(c.index, 0), x.Z());
    const BassBar* b = barOf(c, i);
    return b && b->Position() >= 1 && !(b->Aux & openingFlag(direction(t))) ? 1 : 0;
}

void BassTraceColourBoundary(BassTileRenderRecord& t, int a, int b, const BassBar& s, int depth, int farBars)
{
    if (full(s))
        return;
    const int dir = direction(t);
    const int32_t step = farBars ? dir : 0;
    const int startFlag = s.Aux & kBarSign;
    // The same change further along board b.
    BassTraceResult same = BassTraceBoundary(t, b, s, 0, depth, t.cursors[b]->index + step, startFlag, {BassSameColours});
    if (same.board == a)
        same.found = false;
    const BassBar* m1 = same.found ? barOf(*t.cursors[same.board], same.index) : nullptr;
    const uint16_t mergeKind = farBars ? kBassPieceBand : kBassPieceCorner;
    const bool merged = m1 && t.kind == mergeKind && mergesAlongBoard(s, *m1, dir, farBars != 0);
    // The change undone further along board a (a band of the other colour).
    BassTraceResult swapped = BassTraceBoundary(t, a, s, 0, 2, t.cursors[a]->index + step, startFlag, {BassSwappedColours});
    const BassBar* m2 = swapped.found ? barOf(*t.cursors[swapped.board], swapped.index) : nullptr;
    if (m2 && swapped.board == a && t.kind == kBassPieceCorner)
        m2 = nullptr;
    if (m2 && swapped.board != a) {
        const BassBar& bSlab = *(dir > 0 ? lowerBar(t, b) : upperBar(t, b));
        const uint8_t closing = closingFlag(dir), opening = openingFlag(dir);
        const bool ended = (s.Aux & closing) || (bSlab.Aux & closing) || bSlab.Position() < 1;
        const bool opens = (m2->Aux & opening) || BassBarRunState(t, *m2) == 0;
        if (!(ended && opens))
            m2 = nullptr;
    }
    if (m1 && m2) {
        const int64_t d1 = std::llabs(static_cast<int64_t>(m1->Z()) - s.Z()), d2 = std::llabs(static_cast<int64_t>(m2->Z()) - s.Z());
        if (d2 < d1)
            m1 = nullptr;
        else
            m2 = nullptr;
    }
    if (!m1 && !m2)
        return;
    BassBoundarySegment segment;
    if (m1) {
        const int code = merged ? (farBars ? a : same.board) : same.board;
        const int startCode = merged ? code : a;
        BassBuildSegment(t, s, segment, startCode, *m1, code);
        keep(t, segment, startCode, true);
    } else {
        BassBuildSegment(t, s, segment, a, *m2, swapped.board);
        keep(t, segment, a, true);
    }
}

void BassCheckFarColourBoundary(BassTileRenderRecord& t)
{
    int a, b, depth;
    if (!BassPickBoundaryPair(t, a, b, depth))
        return;
    const int dir = direction(t);
    const BassBar &fa = farOf(t, a), &fb = farOf(t, b);
    // Rising, the far bars are the slab's upper ones: compared above, opening a run; falling
    // the lower ones, below, closing it.
    const uint8_t flag = openingFlag(dir);
    auto above = [&](const BassBar& x) { return dir > 0 ? x.CU : x.CL; };
    auto below = [&](const BassBar& x) { return dir > 0 ? x.CL : x.CU; };
    if (above(fa) == above(fb))
        return;
    const bool opensA = fa.Aux & flag, opensB = fb.Aux & flag;
    if (!opensA && opensB && above(fb) == below(fa))
        BassTraceColourBoundary(t, a, b, fa, depth, 1);
    else if (opensA && !opensB && above(fa) == below(fb))
        BassTraceColourBoundary(t, b, a, fb, depth, 1);
}

int BassFindRunEnd(const BassTileRenderRecord& t, int k, int32_t from, int32_t& index)
{
    const int dir = direction(t);
    const BassBoardCursor& c = *t.cursors[k];
    index = -1;
    for (int32_t i = from + dir; const BassBar* b = barOf(c, i); i += dir) {
        if (full(*b))
            return BassFindBarAtLevel(t, b->Aux & kBarSign, *b, index, false);
        if (endsRun(*b, dir)) {
            index = i;
            return k;
        }
    }
    return kSlNoIndex;
}

int BassFindRunEndHeight(const BassTileRenderRecord& t, int k, int32_t& height)
{
    const int dir = direction(t);
    const BassBoardCursor& c = *t.cursors[k];
    height = 0;
    const BassBar* last = nullptr;
    const BassBar* closing = nullptr;
    for (int32_t i = c.index + dir; const BassBar* b = barOf(c, i); i += dir) {
        if (full(*b)) {
            const BassBar* before = barOf(c, i - dir);
            if (!(painted(*b) && before && painted(*before))) {
                height = static_cast<int32_t>(b->Z());
                return 1;
            }
        }
        if (!closing && endsRun(*b, dir))
            closing = b;
        last = b;
    }
    if (const BassBar* b = closing ? closing : last)
        height = static_cast<int32_t>(b->Z());
    return 0;
}

int BassTwoBoardEdge(BassTileRenderRecord& t)
{
    if (t.activeCount != 2 || t.kind != kBassPieceCorner || t.boundary->active)
        return 0;
    const int p = active(t, 0) ? 0 : 2, q = active(t, 1) ? 1 : 3;
    if (!active(t, p) || !active(t, q))
        return 0; // two facing boards
    const int p2 = 2 - p, q2 = 4 - q;
    const int dir = direction(t);
    int32_t hp, hq;
    const int foundP = BassFindRunEndHeight(t, p, hp), foundQ = BassFindRunEndHeight(t, q, hq);
    if (!foundP && !foundQ)
        return 0;
    if (foundP && foundQ && hp == hq)
        return 1;
    auto atOrBeyond = [&](int32_t x, int32_t y) { return dir * (static_cast<int64_t>(x) - y) >= 0; };
    // The board whose run ends first in sweep order (P unless only Q's is found, or Q's is
    // nearer); the edge then runs from the other board's next bar to the next bar of the
    // board facing that one, where the first run ends.
    const bool qFirst = foundQ && (!foundP || !atOrBeyond(hq, hp));
    const int other = qFirst ? p : q, otherFar = qFirst ? p2 : q2;
    const int32_t at = qFirst ? hq : hp, otherHeight = qFirst ? hp : hq;
    const BassBar* n = t.cursors[other]->next;
    const BassBar* n2 = t.cursors[otherFar]->next;
    if (!n || n->Position() < 1 || !atOrBeyond(otherHeight, at) || !n2 || n2->Z() != static_cast<uint32_t>(at) ||
        !(n2->Position() >= 1 || painted(*n2)))
        return foundP;
    BassBoundarySegment segment;
    BassBuildSegment(t, *n, segment, otherFar, *n2, otherFar);
    keep(t, segment, otherFar, false);
    return 1;
}

void BassBuildSegment(const BassTileRenderRecord& t, const BassBar& start, BassBoundarySegment& out, int a,
                      const BassBar& end, int b)
{
    out = {};
    BassBarVertex(t, start, out.start, a);
    BassBarVertex(t, end, out.end, b);
    out.valid = 1;
    if (a == b) {
        const bool alongX = start.Aux & kBarXBoard, fromStart = start.Aux & kBarSign;
        out.endType = alongX ? (fromStart ? 1 : 3) : (fromStart ? 0 : 2);
        return;
    }
    const double e = t.job->columnX;
    const double sa = out.start.screen.x - e, sb = out.end.screen.x - e;
    if (sa * sb <= 0) {
        out.crossing = BassLerpVertexAtX(out.start, e, out.end);
        out.crossingFlag = 1;
    }
}

void BassSegmentAtSlab(BassSlabSegment& out, const BassTileRenderRecord& t)
{
    out = {};
    const BassBoundaryState* b = t.boundary;
    if (!b || !b->active)
        return;
    const BassBoundarySegment& s = b->segment;
    const double zs = s.start.z, ze = s.end.z;
    auto at = [&](double h) {
        // The segment is not drawn past its ends.
        h = std::clamp(h, std::min(zs, ze), std::max(zs, ze));
        BassVertex v = BassLerpVertex(s.end, s.start, std::fabs(h - zs), std::fabs(ze - h));
        v.colourAbove = s.start.colourAbove;
        v.colourBelow = s.start.colourBelow;
        v.normalAbove = s.start.normalAbove;
        v.normalBelow = s.start.normalBelow;
        v.compareAbove = s.start.compareAbove;
        v.compareBelow = s.start.compareBelow;
        v.bar = s.start.bar;
        return v;
    };
    out.lower = at(t.nearHeight);
    out.upper = at(t.farHeight);
    const double x = t.job->columnX;
    if ((out.lower.screen.x - x) * (out.upper.screen.x - x) <= 0 &&
        std::fabs(out.lower.screen.x - out.upper.screen.x) > kTiny) {
        out.crossing = BassLerpVertexAtX(out.lower, x, out.upper);
        out.crossingFlag = 1;
    }
    out.valid = 1;
}

void BassStoreSegment(BassBoundaryState& slot, const BassBoundarySegment& segment)
{
    slot.segment = segment;
    slot.active = 1;
    slot.moveEnds = 0;
    slot.slab = {};
}

void BassBoundaryBeforeDraw(BassTileRenderRecord& t)
{
    BassBoundaryState& b = *t.boundary;
    if (t.kind != kBassPieceNone && !b.active) {
        const int dir = direction(t);
        int a, c, depth;
        if (BassPickBoundaryPair(t, a, c, depth)) {
            const BassBar &na = nearOf(t, a), &nc = nearOf(t, c);
            if (slabSide(na, dir) != slabSide(nc, dir)) {
                if (otherSide(na, dir) == slabSide(nc, dir))
                    BassTraceColourBoundary(t, a, c, na, depth, 0);
                if (!b.active && otherSide(nc, dir) == slabSide(na, dir))
                    BassTraceColourBoundary(t, c, a, nc, depth, 0);
            }
        }
        if (!b.active)
            BassTwoBoardEdge(t);
    }
    BassSegmentAtSlab(b.slab, t);
}

void BassBoundaryAfterDraw(BassTileRenderRecord& t)
{
    BassBoundaryState& b = *t.boundary;
    if (t.kind != kBassPieceNone && !b.active)
        BassCheckFarColourBoundary(t);
    if (!b.active)
        return;
    // The segment ends at the slab reaching its end's height (or passing it).
    const int dir = direction(t);
    const int64_t far = dir > 0 ? t.farHeight : t.nearHeight;
    if (dir * (far - b.segment.end.z) >= 0 && dir * (far - b.segment.start.z) >= 0)
        b.active = 0;
}

void BassBoundaryAfterAdvance(BassTileRenderRecord& t)
{
    BassBoundaryState& b = *t.boundary;
    const BassSplitRecord& split = *t.split;
    if (b.active || split.active || !split.bar || t.kind != kBassPieceBand || t.handled != 2)
        return;
    for (int k = 0; k < 4; ++k)
        if (active(t, k) && painted(nearOf(t, k)))
            return;
    const BassBar& armed = *split.bar;
    if (painted(armed) || armed.Position() < 1)
        return;
    const int k = split.board;
    const int next = (armed.Aux & kBarSign) ? (k == 1 || k == 3 ? 0 : 1) : (k == 1 || k == 3 ? 2 : 3);
    int32_t index = -1;
    const int found = BassFindRunEnd(t, next, t.cursors[next]->index, index);
    const BassBar* end = found >= 0 ? barOf(*t.cursors[found], index) : nullptr;
    if (!end || end->Position() < 1)
        return;
    BassBoundarySegment segment;
    BassBuildSegment(t, armed, segment, k, *end, k);
    keep(t, segment, k, false);
}

namespace {

// How far above the kept boundary a point of the slab's surface lies (world units, negative
// below): against the boundary's height where it passes nearest in the plan.
double aboveBoundary(const BassSlabSegment& s, const BassVertex& p)
{
    const double dx = s.upper.world.x - s.lower.world.x, dy = s.upper.world.y - s.lower.world.y;
    const double length2 = dx * dx + dy * dy;
    const double k = std::clamp(((p.world.x - s.lower.world.x) * dx + (p.world.y - s.lower.world.y) * dy) / length2, 0.0, 1.0);
    return p.world.z - (s.lower.world.z + k * (s.upper.world.z - s.lower.world.z));
}

void paintSide(BassVertex& a, BassVertex& b, const BassSlabSegment& s, bool above)
{
    const uint32_t colour = above ? s.lower.colourAbove : s.lower.colourBelow;
    for (BassVertex* v : {&a, &b})
        v->colourAbove = v->colourBelow = colour;
}

} // namespace

int BassDivideAtBoundary(const BassTileRenderRecord& t, const BassVertex& a, const BassVertex& b, BassVertex parts[4])
{
    const BassBoundaryState* state = t.boundary;
    if (!state || !state->active || !state->colour || !state->slab.valid)
        return 0;
    const BassSlabSegment& s = state->slab;
    const double dx = s.upper.world.x - s.lower.world.x, dy = s.upper.world.y - s.lower.world.y;
    if (dx * dx + dy * dy < kTiny || std::fabs(s.upper.world.z - s.lower.world.z) < kTiny)
        return 0; // level in the slab, or upright: the slab's own heights divide the colours
    const double ga = aboveBoundary(s, a), gb = aboveBoundary(s, b);
    if (ga * gb >= 0) {
        parts[0] = a;
        parts[1] = b;
        paintSide(parts[0], parts[1], s, ga + gb >= 0);
        return 1;
    }
    // The face crosses the boundary: the point where it does closes one part and opens the other.
    const double k = ga / (ga - gb);
    BassVertex x = BassLerpVertex(a, b, 1 - k, k);
    x.bar = a.bar;
    x.normalAbove = a.normalAbove;
    x.normalBelow = a.normalBelow;
    x.compareAbove = a.compareAbove;
    x.compareBelow = a.compareBelow;
    x.interpolate = a.interpolate;
    parts[0] = a;
    parts[1] = x;
    parts[2] = x;
    parts[3] = b;
    paintSide(parts[0], parts[1], s, ga > 0);
    paintSide(parts[2], parts[3], s, gb > 0);
    return 2;
}
