// A slab of a tile holds, at each of its two heights, a convex outline of material inside
// the tile cell: along every active board the material runs from the board's reference end
// to its bar's position, and straight walls join the ends of neighbouring boards' runs. The
// slab is the solid between the two outlines. The column's vertical plane cuts it in a
// convex polygon; its edges that face the viewer are what the column shows of the slab:
// the cap at the near height, walls, and the stock's side faces on marked boards. Faces on
// the tile's boards inside the stock are shared with the neighbour tile and never seen.
#include "render/tile_slab_paint.h"

#include "render/tile_pairs.h"
#include "render/tile_boundary.h"
#include "sl_vec.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTiny = 1e-10;
constexpr int kMaxOutline = kBassMaxOutline;
constexpr uint32_t kTop = 1u << 30, kBottom = 1u << 31;

using Edge = BassPieceEdge;
using Outline = BassPieceOutline;

// The material of a bar's board, as a stretch [a, b] of the board from its start (0) to its
// far end (1).
void boardStretch(const BassBar* bar, double& a, double& b)
{
    if (bar->Position() >= kBassFullWidth) {
        a = 0;
        b = 1;
        return;
    }
    const double p = bar->Position() / 1024.0;
    if (bar->Aux & kBarSign) {
        a = 0;
        b = p;
    } else {
        a = 1 - p;
        b = 1;
    }
}

// Board k's point at t from its start, in tile-local coordinates.
void boardPoint(int k, double t, double& u, double& v)
{
    switch (k) {
    case 0: u = t, v = 0; break;
    case 1: u = 0, v = t; break;
    case 2: u = t, v = 1; break;
    default: u = 1, v = t; break;
    }
}

// A point where the column's plane cuts the slab: along the column's line (s, tiles away from
// the viewer) and height (h, 0 at the lower height, 1 at the upper), with the faces it lies on.
struct Cut {
    double u, v, s, h;
    uint32_t faces;
};

struct Section {
    Cut cut[3 * kMaxOutline];
    int n = 0;
    void Add(double u, double v, double s, double h, uint32_t faces)
    {
        for (int i = 0; i < n; ++i)
            if (std::fabs(cut[i].s - s) < 1e-9 && std::fabs(cut[i].h - h) < 1e-9) {
                cut[i].faces |= faces;
                return;
            }
        cut[n++] = {u, v, s, h, faces};
    }
};

struct Column {
    const tagBassView* r;
    const BassColumnJob* job;
    double Offset(double u, double v) const
    {
        return r->baseCorner.x + (job->tileColumn + u) * r->stepX.x + (job->tileRow + v) * r->stepY.x - job->columnX;
    }
    double Along(double u, double v) const { return u * job->awayU + v * job->awayV; }
};

Section sectionOf(const Column& col, const Outline& o)
{
    Section sec;
    for (int h = 0; h < 2; ++h)
        for (int i = 0; i < o.n; ++i) {
            const int j = (i + 1) % o.n;
            const double fa = col.Offset(o.u[h][i], o.v[h][i]), fb = col.Offset(o.u[h][j], o.v[h][j]);
            const uint32_t faces = (h ? kTop : kBottom) | 1u << i;
            if (std::fabs(fa) < kTiny)
                sec.Add(o.u[h][i], o.v[h][i], col.Along(o.u[h][i], o.v[h][i]), h, faces | 1u << ((i + o.n - 1) % o.n));
            if ((fa < -kTiny && fb > kTiny) || (fa > kTiny && fb < -kTiny)) {
                const double k = fa / (fa - fb);
                const double u = o.u[h][i] + k * (o.u[h][j] - o.u[h][i]), v = o.v[h][i] + k * (o.v[h][j] - o.v[h][i]);
                sec.Add(u, v, col.Along(u, v), h, faces);
            }
        }
    for (int i = 0; i < o.n; ++i) {
        const double fl = col.Offset(o.u[0][i], o.v[0][i]), fu = col.Offset(o.u[1][i], o.v[1][i]);
        if ((fl < -kTiny && fu > kTiny) || (fl > kTiny && fu < -kTiny)) {
            const double k = fl / (fl - fu);
            const double u = o.u[0][i] + k * (o.u[1][i] - o.u[0][i]), v = o.v[0][i] + k * (o.v[1][i] - o.v[0][i]);
            sec.Add(u, v, col.Along(u, v), k, 1u << i | 1u << ((i + o.n - 1) % o.n));
        }
    }
    return sec;
}

double cross(const Cut& o, const Cut& a, const Cut& b) { return (a.s - o.s) * (b.h - o.h) - (a.h - o.h) * (b.s - o.s); }

// The section's convex hull, counter-clockwise in (s, h).
int hullOf(Section& sec, Cut* hull)
{
    std::sort(sec.cut, sec.cut + sec.n, [](const Cut& a, const Cut& b) { return a.s < b.s || (a.s == b.s && a.h < b.h); });
    if (sec.n < 2)
        return 0;
    int k = 0;
    for (int i = 0; i < sec.n; ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], sec.cut[i]) <= 0)
            --k;
        hull[k++] = sec.cut[i];
    }
    for (int i = sec.n - 2, t = k + 1; i >= 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], sec.cut[i]) <= 0)
            --k;
        hull[k++] = sec.cut[i];
    }
    return k - 1;
}

constexpr int32_t kSectionX = 601, kSectionY = 602, kSectionZ = 603;

const BassViewSection* activeSection(const BassRenderContext& c)
{
    const BassViewSection* s = c.stock->pTiles->pViewSection;
    return s && s->nActive ? s : nullptr;
}

// Whether board k of the job's tile lies on a vertical section plane: the face the cut opens.
bool onSectionPlane(const BassRenderContext& c, const BassColumnJob& job, int k)
{
    const BassViewSection* s = activeSection(c);
    if (!s || (s->nAxis != kSectionX && s->nAxis != kSectionY))
        return false;
    const bool alongX = s->nAxis == kSectionX;
    const long d = alongX ? c.view->sectionColumn : c.view->sectionRow;
    const long at = alongX ? job.tileColumn : job.tileRow;
    const int low = alongX ? 1 : 0, high = alongX ? 3 : 2;
    return (k == low && at == d) || (k == high && at + 1 == d);
}

// Of two boards' bars at a wall end, the one whose normal faces the viewer more.
const BassBar* wallBar(const tagBassView* r, const BassBar* a, const BassBar* b, bool upperNormal)
{
    if (!b)
        return a;
    if (!a)
        return b;
    const bool fa = a->Position() >= kBassFullWidth, fb = b->Position() >= kBassFullWidth;
    if (fa != fb)
        return fa ? b : a;
    const txpos na = BassDecodeNormal(upperNormal ? a->U : a->L), nb = BassDecodeNormal(upperNormal ? b->U : b->L);
    const double ga = slvec::Dot(na, r->bodyViewDir), gb = slvec::Dot(nb, r->bodyViewDir);
    if (ga * gb > 0)
        return gb >= ga ? a : b;
    if (ga < 0)
        return a;
    if (gb < 0)
        return b;
    return a;
}

struct Painter {
    const BassRenderContext& c;
    BassTileRenderRecord& t;
    const Column& col;

    BassVertex Vertex(const Cut& p) const
    {
        const tagBassView* r = t.view;
        const double gu = t.job->tileColumn + p.u, gv = t.job->tileRow + p.v;
        const double z = t.nearHeight + p.h * (t.farHeight - t.nearHeight);
        BassVertex v{};
        v.z = static_cast<int32_t>(std::lround(z));
        v.position = -1;
        v.screen = {r->baseCorner.x + gu * r->stepX.x + gv * r->stepY.x,
                    r->baseCorner.y + gu * r->stepX.y + gv * r->stepY.y + z * c.rowsPerZ - 0.5,
                    r->baseCorner.z + gu * r->stepX.z + gv * r->stepY.z + z * c.depthPerZ};
        v.row = static_cast<int32_t>(std::floor(v.screen.y));
        v.rowFraction = v.screen.y - v.row; // a pick interpolates the height at its exact row
        v.world = {gu * t.tileSize, gv * t.tileSize, z * t.zStep};
        return v;
    }

    // A face the kept colour boundary crosses is drawn in parts, each in its side's colour.
    long EmitDivided(const BassVertex& a, const BassVertex& b, int32_t faceCase, uint32_t sectionState) const
    {
        BassVertex parts[4];
        const int n = BassDivideAtBoundary(t, a, b, parts);
        if (n == 0)
            return BassEmitTilePair(t, a, b, faceCase, sectionState);
        for (int i = 0; i < n; ++i)
            if (const long status = BassEmitTilePair(t, parts[2 * i], parts[2 * i + 1], faceCase, sectionState))
                return status;
        return 0;
    }

    long Cap(const Cut& p, const Cut& q, bool top) const
    {
        const bool nearCap = top != (t.view->lowNear != 0);
        BassVertex a = Vertex(p), b = Vertex(q);
        for (BassVertex* v : {&a, &b}) {
            if (nearCap && t.capSource) {
                BassVertexSideFromBar(t.view, *v, t.capSource, true);
                BassVertexSideFromBar(t.view, *v, t.capSource, false);
            } else if (!BassFillFaceColours(t, *v, top)) {
                return 0;
            }
        }
        // A cap on a horizontal section is the cut face: the section's colour, the plane's normal.
        const uint32_t cutState = top ? 2 : 3;
        if (t.sectionState == cutState) {
            const int32_t colour = activeSection(c)->nColour;
            const txpos normal = BassTurnNormal(t.view, {0, 0, top ? 1.0 : -1.0});
            for (BassVertex* v : {&a, &b}) {
                v->colourAbove = v->colourBelow = static_cast<uint32_t>(colour);
                v->normalAbove = v->normalBelow = normal;
            }
            return BassEmitTilePair(t, a, b, top ? 1 : 2, cutState);
        }
        return BassEmitTilePair(t, a, b, top ? 1 : 2, 0);
    }

    // The wall's own normal, from where its edge stands at the two heights: the bars at a
    // wall's ends carry the normals of the faces meeting there (a floor, a top), which are not
    // the wall's.
    txpos WallNormal(const Outline& o, int i) const
    {
        const int j = (i + 1) % o.n;
        double du = o.u[0][j] - o.u[0][i], dv = o.v[0][j] - o.v[0][i];
        if (std::hypot(du, dv) < 1e-9) {
            du = o.u[1][j] - o.u[1][i];
            dv = o.v[1][j] - o.v[1][i];
        }
        const double length = std::hypot(du, dv);
        if (length < 1e-9)
            return {0, 0, 1};
        const double nx = dv / length, ny = -du / length; // outward: the material lies to the left
        const double lean = ((o.u[1][i] + o.u[1][j] - o.u[0][i] - o.u[0][j]) * nx +
                             (o.v[1][i] + o.v[1][j] - o.v[0][i] - o.v[0][j]) * ny) * 0.5 * t.tileSize;
        const double rise = (t.farHeight - t.nearHeight) * t.zStep;
        const double norm = std::hypot(rise, lean);
        if (norm < 1e-12)
            return {nx, ny, 0};
        return BassTurnNormal(t.view, {nx * rise / norm, ny * rise / norm, -lean / norm});
    }

    long Wall(const Cut& p, const Cut& q, const Edge& e, const txpos& normal) const
    {
        const BassBoardCursor &ck = *t.cursors[e.k], &cm = *t.cursors[e.m];
        const BassBar* low = wallBar(t.view, *ck.lower, *cm.lower, true);
        const BassBar* high = wallBar(t.view, *ck.upper, *cm.upper, false);
        BassVertex a = Vertex(p), b = Vertex(q);
        for (BassVertex* v : {&a, &b}) {
            BassVertexSideFromBar(t.view, *v, low, true);
            BassVertexSideFromBar(t.view, *v, high, false);
            v->normalAbove = v->normalBelow = normal;
        }
        return EmitDivided(a, b, 0, 0);
    }

    // A board face seen from the viewer's side: on the grid's edge it is the stock's side, and
    // so it is where the nearer tile holds no material along the board (a cut along the
    // board). Where the nearer tile does hold material there, it was drawn first and owns
    // these rows. Bars marking the board as a side face give its colour and normal.
    long BoardFace(const Cut& p, const Cut& q, int k) const
    {
        const BassBoardCursor& cb = *t.cursors[k];
        BassVertex a = Vertex(p), b = Vertex(q);
        const bool aFirst = a.screen.y < b.screen.y; // as Emit orders them
        if (BassSideMarker(cb)) {
            (aFirst ? a : b).bar = *cb.lower;
            (aFirst ? b : a).bar = *cb.upper;
            return BassEmitTilePair(t, a, b, 3, 0);
        }
        static constexpr double kOut[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
        const txpos normal = BassTurnNormal(t.view, {kOut[k][0], kOut[k][1], 0});
        const bool cut = onSectionPlane(c, *t.job, k);
        for (BassVertex* v : {&a, &b}) {
            BassVertexSideFromBar(t.view, *v, *cb.lower, true);
            v->normalAbove = normal;
            if (cut)
                v->colourAbove = static_cast<uint32_t>(activeSection(c)->nColour);
        }
        return cut ? BassEmitTilePair(t, a, b, 1, 1) : EmitDivided(a, b, 1, t.sectionState);
    }
};

struct SlabHeights {
    int32_t low, high;
    uint32_t state;
};

// A horizontal section keeps the stock below its height (or above it, reversed): the slab is
// cut there, its outline taken where the walls reach that height, and the cap there is the
// cut face. False when the slab lies wholly on the removed side.
bool clipToHorizontalSection(const BassRenderContext& c, BassTileRenderRecord& t, Outline& o)
{
    const BassViewSection* s = activeSection(c);
    if (!s || s->nAxis != kSectionZ)
        return true;
    const int32_t h = static_cast<int32_t>(std::max(0L, c.view->sectionZ));
    const int32_t low = t.nearHeight, high = t.farHeight;
    auto cutAt = [&](int side, int32_t z) {
        const double k = static_cast<double>(z - low) / (high - low);
        for (int i = 0; i < o.n; ++i) {
            o.u[side][i] = o.u[0][i] + k * (o.u[1][i] - o.u[0][i]);
            o.v[side][i] = o.v[0][i] + k * (o.v[1][i] - o.v[0][i]);
        }
    };
    if (!s->nReverse) {
        if (low >= h)
            return false;
        if (high > h) {
            cutAt(1, h);
            t.farHeight = h;
            t.sectionState = 2;
        }
    } else {
        if (high <= h)
            return false;
        if (low < h) {
            cutAt(0, h);
            t.nearHeight = h;
            t.sectionState = 3;
        }
    }
    return true;
}

long paintSection(const BassRenderContext& c, BassTileRenderRecord& t, const Outline& o);

} // namespace

void BassOutlineAddBoard(const BassTileRenderRecord& t, BassPieceOutline& o, int k)
{
    if (o.n + 2 > kBassMaxOutline)
        return;
    const BassBoardCursor& c = *t.cursors[k];
    // Boards 2 and 1 run against the outline's counter-clockwise direction.
    const bool backwards = k == 2 || k == 1;
    for (int side = 0; side < 2; ++side) {
        double a, b;
        boardStretch(side ? *c.upper : *c.lower, a, b);
        const double from = backwards ? b : a, to = backwards ? a : b;
        boardPoint(k, from, o.u[side][o.n], o.v[side][o.n]);
        boardPoint(k, to, o.u[side][o.n + 1], o.v[side][o.n + 1]);
    }
    const int8_t board = static_cast<int8_t>(k);
    if (o.n > 0)
        o.edge[o.n - 1] = {BassPieceEdge::Wall, o.board[o.n - 1], board};
    o.board[o.n] = o.board[o.n + 1] = board;
    o.edge[o.n] = {BassPieceEdge::Board, board, board};
    o.n += 2;
}

void BassOutlineClose(BassPieceOutline& o)
{
    if (o.n > 0)
        o.edge[o.n - 1] = {BassPieceEdge::Wall, o.board[o.n - 1], o.board[0]};
}

BassPieceOutline BassOutlineOfBoards(const BassTileRenderRecord& t, const bool (&boards)[4])
{
    static constexpr int kOrder[4] = {0, 3, 2, 1};
    BassPieceOutline o;
    for (int k : kOrder)
        if (boards[k])
            BassOutlineAddBoard(t, o, k);
    BassOutlineClose(o);
    return o;
}

BassPieceOutline BassOutlineOfActiveBoards(const BassTileRenderRecord& t)
{
    bool boards[4];
    for (int k = 0; k < 4; ++k)
        boards[k] = t.cursors[k]->active != 0;
    return BassOutlineOfBoards(t, boards);
}

long BassPaintTilePiece(const BassRenderContext& c, BassTileRenderRecord& t, const BassPieceOutline& outline)
{
    if (t.farHeight <= t.nearHeight)
        return 0;
    // A tile on a vertical section plane whose closed side is removed shows only the cut
    // face, which its kept neighbour draws.
    if (t.job->rows->onPlane && !t.job->rows->closedSide)
        return 0;
    if (outline.n < 2)
        return 0;
    Outline o = outline;
    const SlabHeights saved{t.nearHeight, t.farHeight, t.sectionState};
    if (!clipToHorizontalSection(c, t, o))
        return 0;
    const long status = paintSection(c, t, o);
    t.nearHeight = saved.low;
    t.farHeight = saved.high;
    t.sectionState = saved.state;
    return status;
}

namespace {

long paintSection(const BassRenderContext& c, BassTileRenderRecord& t, const Outline& o)
{
    const Column col{t.view, t.job};
    Section sec = sectionOf(col, o);
    Cut hull[3 * kMaxOutline + 2];
    const int n = hullOf(sec, hull);
    if (n < 3)
        return 0;
    // The viewer's direction in the (s, h) plane: rows stay, window depth grows.
    const tagBassView* r = t.view;
    const double height = t.farHeight - t.nearHeight;
    const double rowS = t.job->awayU * r->stepX.y + t.job->awayV * r->stepY.y;
    const double depthS = t.job->awayU * r->stepX.z + t.job->awayV * r->stepY.z;
    double vs = height * c.rowsPerZ, vh = -rowS;
    if (vs * depthS + vh * height * c.depthPerZ < 0) {
        vs = -vs;
        vh = -vh;
    }
    if (std::fabs(vs) < kTiny && std::fabs(vh) < kTiny)
        return 0;
    // The faces that look at the viewer, nearest first: where two meet on one row (a face seen
    // edge-on meeting a wall), the nearer owns it.
    struct Front {
        int i;
        double depth;
    } front[3 * kMaxOutline + 2];
    int fronts = 0;
    for (int i = 0; i < n; ++i) {
        const Cut &p = hull[i], &q = hull[i + 1 == n ? 0 : i + 1];
        if ((q.s - p.s) * vh - (q.h - p.h) * vs <= 1e-12) // seen from inside: a back face
            continue;
        front[fronts++] = {i, (p.s + q.s) * depthS + (p.h + q.h) * height * c.depthPerZ};
    }
    std::sort(front, front + fronts, [](const Front& a, const Front& b) { return a.depth < b.depth; });
    const Painter paint{c, t, col};
    for (int f = 0; f < fronts; ++f) {
        const int i = front[f].i;
        const Cut &p = hull[i], &q = hull[i + 1 == n ? 0 : i + 1];
        const uint32_t common = p.faces & q.faces;
        long status = 0;
        if (common & kTop)
            status = paint.Cap(p, q, true);
        else if (common & kBottom)
            status = paint.Cap(p, q, false);
        else if (common) {
            int face = 0;
            while (!(common & (1u << face)))
                ++face;
            const Edge& e = o.edge[face];
            if (e.kind == Edge::Wall)
                status = paint.Wall(p, q, e, paint.WallNormal(o, face));
            else if (e.kind == Edge::Board)
                status = paint.BoardFace(p, q, e.k);
        }
        if (status)
            return status;
    }
    return 0;
}

} // namespace
