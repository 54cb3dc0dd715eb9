// The bar-list boolean: one board's stock list minus the tool's list of the same board.
// Each stock run that the tool reaches is resampled at every stock and tool height and at
// the heights where the two boundaries cross; the new width there is the stock width where
// the materials lie on opposite sides and do not meet, 1024 minus the tool width where they
// overlap, and nothing where they lie on the same side. Untouched vertices stay byte-identical.
#include "tilestock/bass_board_boolean.h"

#include "sl_containers.h"
#include "sl_geom_status.h"
#include "tilestock/board_bars.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

constexpr int kSideFull = 1024;  // a full-width piece has material on both sides

int32_t Width(const BassBar& b)
{
    return std::min(b.Position(), kBassFullWidth);
}

// A rising piece of material between two vertices of one run.
struct Piece {
    const BassBar* lo;
    const BassBar* hi;
    int32_t z0, z1, w0, w1;
    int side;

    double At(int32_t z) const
    {
        if (z1 == z0)
            return w0;
        return w0 + static_cast<double>(w1 - w0) * (z - z0) / (z1 - z0);
    }
};

// MakePiece, PieceFace and ToolCutFace are forced inline: called out of line, the small
// struct they return is written to the stack in halves and read back whole, a store that
// cannot be forwarded to the load, in the boolean's innermost loops.
[[gnu::always_inline]] inline Piece MakePiece(const BassBar& lo, const BassBar& hi)
{
    Piece p{&lo, &hi, static_cast<int32_t>(lo.Z()), static_cast<int32_t>(hi.Z()), Width(lo), Width(hi), kSideFull};
    if (p.w0 != kBassFullWidth)
        p.side = lo.Aux & kBarSign;
    else if (p.w1 != kBassFullWidth)
        p.side = hi.Aux & kBarSign;
    return p;
}

int32_t RoundWidth(double w)
{
    return std::clamp(static_cast<int32_t>(std::trunc(w + 0.5)), 0, kBassFullWidth);
}

// True when the run that contains vertex i goes on to vertex i + 1.
bool ContinuesRun(BassBarSpan v, uint32_t i)
{
    if (v[i].Aux & kBarUpperSolid)
        return true;
    return (v[i].Aux & kBarWall) && i + 1 < v.size() && (v[i + 1].Aux & kBarWall) && v[i + 1].Z() == v[i].Z();
}

// The normal and colour of one side of a vertex, and the stock vertex they come from when
// they are that vertex's own.
struct Face {
    int8_t n[3] = {0, 0, 0};
    uint8_t colour = 0;
    bool tool = false;
    const BassBar* original = nullptr;
};

void Interpolate(const int8_t a[3], const int8_t b[3], int32_t z, int32_t z0, int32_t z1, int8_t out[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = z1 == z0 ? a[k] : static_cast<int8_t>(a[k] + (z - z0) * (b[k] - a[k]) / (z1 - z0));
}

// Face of a piece at z, looking up (the upward side) or down.
[[gnu::always_inline]] inline Face PieceFace(const Piece& p, int32_t z, bool upward, bool tool)
{
    Face f;
    f.tool = tool;
    if (upward && z == p.z0) {
        std::memcpy(f.n, p.lo->U, 3);
        f.colour = p.lo->CU;
        f.original = tool ? nullptr : p.lo;
    } else if (!upward && z == p.z1) {
        std::memcpy(f.n, p.hi->L, 3);
        f.colour = p.hi->CL;
        f.original = tool ? nullptr : p.hi;
    } else {
        Interpolate(p.lo->U, p.hi->L, z, p.z0, p.z1, f.n);
        f.colour = p.lo->CU;
    }
    return f;
}

// The face a tool leaves on the stock at z: its top (upper vertex's upward side) or its
// bottom (lower vertex's downward side).
[[gnu::always_inline]] inline Face ToolCutFace(const Piece& t, int32_t z, bool toolTop)
{
    Face f;
    f.tool = true;
    if (toolTop && z == t.z1) {
        std::memcpy(f.n, t.hi->U, 3);
        f.colour = t.hi->CU;
    } else if (!toolTop && z == t.z0) {
        std::memcpy(f.n, t.lo->L, 3);
        f.colour = t.lo->CL;
    } else {
        Interpolate(t.lo->U, t.hi->L, z, t.z0, t.z1, f.n);
        f.colour = t.lo->CU;
    }
    return f;
}

enum class Source { None, Stock, Tool };

// One height interval of a stock run after the cut.
struct Span {
    int32_t zA, zB;
    const Piece* stock;
    const Piece* tool;  // null where the tool has no material
    Source source;
    int side;
    int32_t rA, rB;  // widths left at both ends
    int32_t sA, sB;  // stock widths before the cut

    bool Material() const { return source != Source::None && (rA > 0 || rB > 0); }
    Face FaceAt(bool upper) const
    {
        int32_t z = upper ? zA : zB;
        if (source == Source::Tool)
            return ToolCutFace(*tool, z, false);
        return PieceFace(*stock, z, upper, false);
    }
};

int Opposite(int side)
{
    return side == kBarSign ? 0 : kBarSign;
}

} // namespace

struct BassBooleanScratch {
    std::vector<Piece> toolPieces;
    std::vector<Piece> stockPieces;
    std::vector<int32_t> heights;
    std::vector<Span> spans;
    BassBarVector out;
};

void BassBooleanScratchDeleter::operator()(BassBooleanScratch* scratch) const
{
    delete scratch;
}

namespace {

using Scratch = BassBooleanScratch;

class Resampler {
public:
    Resampler(Scratch& s, BassBoardBooleanContext& ctx, uint8_t boardBit) : s_(s), ctx_(ctx), boardBit_(boardBit) {}

    void Run(const BassBarVector& stock, uint32_t first, uint32_t last)
    {
        CollectStockPieces(stock, first, last);
        CollectHeights(stock, first, last);
        BuildSpans();
        Emit(stock[first], stock[last]);
    }

private:
    void CollectStockPieces(const BassBarVector& stock, uint32_t first, uint32_t last)
    {
        s_.stockPieces.clear();
        for (uint32_t i = first; i < last; ++i)
            if (stock[i + 1].Z() > stock[i].Z())
                s_.stockPieces.push_back(MakePiece(stock[i], stock[i + 1]));
    }

    void CollectHeights(const BassBarVector& stock, uint32_t first, uint32_t last)
    {
        auto& h = s_.heights;
        h.clear();
        const int32_t lo = static_cast<int32_t>(stock[first].Z()), hi = static_cast<int32_t>(stock[last].Z());
        for (uint32_t i = first; i <= last; ++i)
            h.push_back(static_cast<int32_t>(stock[i].Z()));
        for (const Piece& t : s_.toolPieces)
            for (int32_t z : {t.z0, t.z1})
                if (z > lo && z < hi)
                    h.push_back(z);
        std::sort(h.begin(), h.end());
        h.erase(std::unique(h.begin(), h.end()), h.end());
    }

    const Piece* Covering(const std::vector<Piece>& pieces, int32_t zA, int32_t zB) const
    {
        auto it = std::upper_bound(pieces.begin(), pieces.end(), zA,
                                   [](int32_t z, const Piece& p) { return z < p.z1; });
        if (it != pieces.end() && it->z0 <= zA && zB <= it->z1)
            return &*it;
        return nullptr;
    }

    // Which material bounds the span, judged at its middle, and on which side it lies.
    void Classify(Span& sp) const
    {
        sp.side = sp.stock->side;
        sp.source = Source::Stock;
        if (!sp.tool)
            return;
        const Piece& t = *sp.tool;
        if (t.side == kSideFull || (sp.stock->side != kSideFull && sp.stock->side == t.side)) {
            sp.source = Source::None;
            return;
        }
        const double tm = 0.5 * (t.At(sp.zA) + t.At(sp.zB));
        if (sp.stock->side == kSideFull) {
            sp.side = Opposite(t.side);
            if (tm > 0)
                sp.source = Source::Tool;
            return;
        }
        const double sm = 0.5 * (sp.stock->At(sp.zA) + sp.stock->At(sp.zB));
        if (sm + tm > kBassFullWidth)
            sp.source = Source::Tool;
    }

    void Evaluate(Span& sp) const
    {
        sp.sA = RoundWidth(sp.stock->At(sp.zA));
        sp.sB = RoundWidth(sp.stock->At(sp.zB));
        switch (sp.source) {
        case Source::None:
            sp.rA = sp.rB = 0;
            break;
        case Source::Stock:
            sp.rA = sp.sA;
            sp.rB = sp.sB;
            break;
        case Source::Tool:
            sp.rA = std::min(sp.sA, kBassFullWidth - RoundWidth(sp.tool->At(sp.zA)));
            sp.rB = std::min(sp.sB, kBassFullWidth - RoundWidth(sp.tool->At(sp.zB)));
            break;
        }
    }

    // The height strictly inside (zA, zB) where the tool's boundary crosses the stock's, or zA.
    int32_t Crossing(const Piece& stock, const Piece& tool, int32_t zA, int32_t zB) const
    {
        if (tool.side == kSideFull || stock.side == kSideFull || stock.side == tool.side)
            return zA;
        const double gA = kBassFullWidth - stock.At(zA) - tool.At(zA);
        const double gB = kBassFullWidth - stock.At(zB) - tool.At(zB);
        if ((gA >= 0) == (gB >= 0) || gA == gB)
            return zA;
        const auto zc = static_cast<int32_t>(zA + (zB - zA) * gA / (gA - gB));
        return (zc > zA && zc < zB) ? zc : zA;
    }

    void BuildSpans()
    {
        auto& spans = s_.spans;
        spans.clear();
        const auto& h = s_.heights;
        for (size_t j = 0; j + 1 < h.size(); ++j) {
            const Piece* stock = Covering(s_.stockPieces, h[j], h[j + 1]);
            if (!stock)
                continue;  // a step: no material between its two vertices' height and itself
            const Piece* tool = Covering(s_.toolPieces, h[j], h[j + 1]);
            int32_t zc = tool ? Crossing(*stock, *tool, h[j], h[j + 1]) : h[j];
            if (zc > h[j]) {
                AddSpan(h[j], zc, stock, tool);
                AddSpan(zc, h[j + 1], stock, tool);
            } else {
                AddSpan(h[j], h[j + 1], stock, tool);
            }
        }
    }

    void AddSpan(int32_t zA, int32_t zB, const Piece* stock, const Piece* tool)
    {
        Span sp{zA, zB, stock, tool, Source::Stock, 0, 0, 0, 0, 0};
        Classify(sp);
        Evaluate(sp);
        if (ctx_.accumulateArea)
            ctx_.removedArea += (zB - zA) * 0.5 * ((sp.sA - sp.rA) + (sp.sB - sp.rB));
        s_.spans.push_back(sp);
    }

    // Writes one vertex; a vertex that keeps a stock vertex's own data on both sides is that
    // vertex again with only its run flags renewed.
    void Put(int32_t z, int32_t width, int side, const Face& below, const Face& above, uint8_t runFlags)
    {
        const BassBar* orig = below.original ? below.original : above.original;
        const bool same = orig && (!below.original || below.original == orig) &&
                          (!above.original || above.original == orig) && Width(*orig) == width;
        BassBar b{};
        if (same && below.original && above.original) {
            b = *orig;
            b.Aux = static_cast<uint8_t>((orig->Aux & ~(kBarUpperSolid | kBarLowerSolid | kBarWall)) | runFlags);
            s_.out.push_back(b);
            return;
        }
        if (same)
            b = *orig;
        b.SetWord(width, static_cast<uint32_t>(z));
        std::memcpy(b.L, below.n, 3);
        std::memcpy(b.U, above.n, 3);
        b.CL = below.colour;
        b.CU = above.colour;
        uint8_t keep = same ? (orig->Aux & (kBarRemoved | kBarJoin | kBarSmooth)) : 0;
        uint8_t sideBit = side == kSideFull ? (orig ? orig->Aux & kBarSign : 0) : static_cast<uint8_t>(side);
        uint8_t mark = (below.tool || above.tool) ? kBarSmooth : 0;
        b.Aux = static_cast<uint8_t>(boardBit_ | keep | sideBit | mark | runFlags);
        s_.out.push_back(b);
    }

    // A span bounded by the stock on both sides of z in one piece needs no vertex there, nor
    // one cut by a single piece of the tool on both sides: its outline is that piece's line.
    bool Redundant(const Span& below, const Span& above) const
    {
        if (below.source == Source::Stock && above.source == Source::Stock)
            return below.stock == above.stock;
        return below.source == Source::Tool && above.source == Source::Tool && below.tool == above.tool &&
               below.side == above.side && above.rA == kBassFullWidth - RoundWidth(above.tool->At(above.zA));
    }

    // The stock's new top below a removed span: flattened when the tool's tip only touches it.
    void FlattenCreatedTop(const Span& removed, int32_t z)
    {
        if (!removed.tool || RoundWidth(removed.tool->At(z)) != 0)
            return;
        BassBar& v = s_.out.back();
        int stockSide = v.Aux & kBarSign;
        BassFlattenNormal(v, stockSide);
    }

    // Makes a shaped vertex's upward normal lie in its board's plane and queues the fix-ups
    // that keep the other board of the tile and the neighbouring tile consistent with it.
    void BassFlattenNormal(BassBar& v, int stockSide)
    {
        int8_t* n = v.U;
        const bool firstSet = v.Aux & kBarXBoard;
        if (n[2] == 0) {
            n[0] = n[1] = 0;
            n[2] = 127;
        } else {
            int8_t& kept = firstSet ? n[1] : n[0];
            (firstSet ? n[0] : n[1]) = 0;
            const double len = std::hypot(static_cast<double>(kept), static_cast<double>(n[2]));
            kept = static_cast<int8_t>(std::lround(kept * 127.0 / len));
            n[2] = static_cast<int8_t>(std::lround(n[2] * 127.0 / len));
        }
        if (!ctx_.fixes)
            return;
        const int32_t z = static_cast<int32_t>(v.Z());
        if (n[0] == 0 && n[1] == 0)
            ctx_.fixes->vertical.push_back({ctx_.tile, firstSet ? kBassFixSecondSet : kBassFixFirstSet, z});
        const int32_t step = firstSet ? 1 : ctx_.tilesPerRow;
        const int32_t neighbour = stockSide == kBarSign ? ctx_.tile - step : ctx_.tile + step;
        ctx_.fixes->neighbour.push_back({neighbour, firstSet ? kBassFixFirstSet : kBassFixSecondSet, z});
    }

    void Emit(const BassBar& firstVertex, const BassBar& lastVertex)
    {
        const auto& spans = s_.spans;
        Face chainBottom;
        std::memcpy(chainBottom.n, firstVertex.L, 3);
        chainBottom.colour = firstVertex.CL;
        chainBottom.original = &firstVertex;
        Face chainTop;
        std::memcpy(chainTop.n, lastVertex.U, 3);
        chainTop.colour = lastVertex.CU;
        chainTop.original = &lastVertex;

        const Span* open = nullptr;  // the span below the current height, while material runs
        const Span* prev = nullptr;
        for (const Span& sp : spans) {
            const bool adjacent = prev && prev->zB == sp.zA;
            if (!sp.Material()) {
                if (open) {
                    Face above = sp.tool ? ToolCutFace(*sp.tool, sp.zA, false) : sp.FaceAt(true);
                    Put(sp.zA, open->rB, open->side, open->FaceAt(false), above, kBarLowerSolid);
                    FlattenCreatedTop(sp, sp.zA);
                    open = nullptr;
                }
                prev = &sp;
                continue;
            }
            if (!open) {
                Face below = (adjacent && prev->tool) ? ToolCutFace(*prev->tool, sp.zA, true) : chainBottom;
                Put(sp.zA, sp.rA, sp.side, below, sp.FaceAt(true), kBarUpperSolid);
            } else if (open->rB == sp.rA && (open->side == sp.side || sp.rA == kBassFullWidth)) {
                if (!Redundant(*open, sp))
                    Put(sp.zA, sp.rA, sp.side, open->FaceAt(false), sp.FaceAt(true), kBarUpperSolid | kBarLowerSolid);
            } else {
                Face lowUp = open->FaceAt(false);
                Put(sp.zA, open->rB, open->side, open->FaceAt(false), lowUp, kBarLowerSolid | kBarWall);
                Face highDown = sp.FaceAt(true);
                Put(sp.zA, sp.rA, sp.side, highDown, sp.FaceAt(true), kBarUpperSolid | kBarWall);
            }
            open = &sp;
            prev = &sp;
        }
        if (open)
            Put(open->zB, open->rB, open->side, open->FaceAt(false), chainTop, kBarLowerSolid);
    }

    Scratch& s_;
    BassBoardBooleanContext& ctx_;
    uint8_t boardBit_;
};

void CollectToolPieces(BassBarSpan tool, std::vector<Piece>& pieces)
{
    pieces.clear();
    for (uint32_t i = 0; i + 1 < tool.size(); ++i)
        if (ContinuesRun(tool, i) && tool[i + 1].Z() > tool[i].Z())
            pieces.push_back(MakePiece(tool[i], tool[i + 1]));
}

// The last vertex of the run that starts at `first`, or -1 when the list ends inside it.
int64_t RunEnd(const BassBarVector& v, uint32_t first)
{
    uint32_t i = first;
    while (ContinuesRun(v, i)) {
        if (i + 1 >= v.size())
            return kSlNoIndex;
        ++i;
    }
    return i;
}

// A tool run that starts exactly on the top of a stock run of another colour reaches one Z
// unit into it, so that the top takes the tool's colour instead of keeping a seam.
void ReachIntoTop(std::vector<Piece>& tool, const BassBar& top)
{
    const auto z = static_cast<int32_t>(top.Z());
    for (Piece& t : tool)
        if (t.z0 == z && !(t.lo->Aux & kBarLowerSolid) && t.lo->CL != top.CU && t.w0 > 0)
            t.z0 = z - 1;
}

bool ToolReaches(const std::vector<Piece>& tool, int32_t lo, int32_t hi)
{
    for (const Piece& t : tool)
        if (t.z0 < hi && t.z1 > lo)
            return true;
    return false;
}

// Index of the vertex at height z in a board, or -1.
int64_t FindAt(BassBarVector& board, int32_t z)
{
    BassBar key{};
    key.SetWord(0, static_cast<uint32_t>(z));
    BassBar* it = BassLowerBoundByHeight(board.begin(), board.end(), key);
    if (it == board.end() || static_cast<int32_t>(it->Z()) != z)
        return kSlNoIndex;
    return it - board.begin();
}

} // namespace

int BassBoardBooleanRun(BassBarVector& stock, BassBarSpan tool, BassBoardBooleanContext& ctx)
{
    if (stock.empty() || tool.empty())
        return 0;
    std::unique_ptr<Scratch> own;
    if (!ctx.scratch)
        own = std::make_unique<Scratch>();
    Scratch& s = ctx.scratch ? *ctx.scratch : *own;
    CollectToolPieces(tool, s.toolPieces);
    for (uint32_t i = 0; i < stock.size();) {
        if (ContinuesRun(stock, i) && RunEnd(stock, i) < 0)
            return kSlErrGeneral;
        i = ContinuesRun(stock, i) ? static_cast<uint32_t>(RunEnd(stock, i)) + 1 : i + 1;
    }
    s.out.clear();
    bool touched = false;
    for (uint32_t i = 0; i < stock.size();) {
        if (!ContinuesRun(stock, i)) {
            s.out.push_back(stock[i++]);
            continue;
        }
        const auto last = static_cast<uint32_t>(RunEnd(stock, i));
        ReachIntoTop(s.toolPieces, stock[last]);
        if (!ToolReaches(s.toolPieces, static_cast<int32_t>(stock[i].Z()), static_cast<int32_t>(stock[last].Z()))) {
            s.out.insert(s.out.size(), &stock[i], &stock[last] + 1);
        } else {
            Resampler(s, ctx, stock[i].Aux & kBarXBoard).Run(stock, i, last);
            touched = true;
        }
        i = last + 1;
    }
    if (!touched)
        return 0;
    if (s.out.size() == stock.size() && std::memcmp(s.out.begin(), stock.begin(), stock.size() * sizeof(BassBar)) == 0)
        return 0;
    // Without memory for the new list the board keeps its material.
    stock.assign(s.out.begin(), s.out.end());
    ctx.changed = true;
    return 0;
}

long BassBoardSubtract(SLbass* stock, int32_t tile, BassBarVector& stockBars, BassBarSpan toolBars,
                       BassBlockResult& block, double* removedArea)
{
    if (removedArea)
        *removedArea = 0;
    if (stockBars.empty() || toolBars.empty())
        return 0;
    BassBoardBooleanContext ctx;
    ctx.tile = tile;
    ctx.tilesPerRow = stock && stock->pTiles ? stock->pTiles->nTileCntX : 1;
    ctx.accumulateArea = removedArea != nullptr;
    ctx.fixes = &block.fixes;
    if (!block.scratch)
        block.scratch.reset(new BassBooleanScratch);
    ctx.scratch = block.scratch.get();
    if (BassBoardBooleanRun(stockBars, toolBars, ctx) != 0)
        return kSlErrGeneral;
    if (!ctx.changed)
        return 0;
    if (removedArea)
        *removedArea = ctx.removedArea;
    return 1;
}

void BassApplyVerticalNormals(BassNormalFixLists& fixes, SLbass* stock, int32_t tile)
{
    for (const BassNormalFixItem& f : fixes.vertical) {
        BassBarVector* board = BassBoard(stock, f.board == kBassFixFirstSet ? 0 : 1, tile);
        int64_t at = board ? FindAt(*board, f.z) : -1;
        if (at >= 0) {
            int8_t* n = (*board)[static_cast<uint32_t>(at)].U;
            n[0] = n[1] = 0;
            n[2] = 127;
        }
    }
    fixes.vertical.clear();
}

void BassApplyNeighbourNormals(BassNormalFixLists& fixes, SLbass* stock)
{
    const int32_t count = stock && stock->pTiles ? stock->pTiles->nTileCount : 0;
    for (const BassNormalFixItem& f : fixes.neighbour) {
        // A fix aimed past the grid's edge has no tile to adjust.
        if (f.tile < 1 || f.tile > count)
            continue;
        BassBarVector* board = BassBoard(stock, f.board == kBassFixFirstSet ? 0 : 1, f.tile);
        int64_t at = board ? FindAt(*board, f.z) : -1;
        if (at < 0)
            continue;
        int8_t* n = (*board)[static_cast<uint32_t>(at)].U;
        if (n[2] == 0) {
            n[0] = n[1] = 0;
            n[2] = 127;
            continue;
        }
        int8_t& kept = f.board == kBassFixFirstSet ? n[0] : n[1];
        (f.board == kBassFixFirstSet ? n[1] : n[0]) = 0;
        const double len = std::hypot(static_cast<double>(kept), static_cast<double>(n[2]));
        kept = static_cast<int8_t>(std::lround(kept * 127.0 / len));
        n[2] = static_cast<int8_t>(std::lround(n[2] * 127.0 / len));
    }
    fixes.neighbour.clear();
}

void BassMarkTileChanged(SLbass* stock, int32_t tile, BassNormalFixLists& fixes, int32_t dirtyMin[2],
                         int32_t dirtyMax[2])
{
    BassTiles* tiles = stock->pTiles;
    // Tiles of one byte may belong to blocks that other workers are finishing right now.
    if (tagBitmem* bits = tiles->pChangedTiles; bits && tile >= 0 && tile < bits->bitCount) {
        std::atomic_ref<uint8_t> byte(bits->bytes[tile / 8]);
        const auto mask = static_cast<uint8_t>(1u << (tile % 8));
        if (!(byte.load(std::memory_order_relaxed) & mask))
            byte.fetch_or(mask, std::memory_order_relaxed);
    }
    BassApplyVerticalNormals(fixes, stock, tile);
    const int32_t column = (tile - 1) % tiles->nTileCntX, row = (tile - 1) / tiles->nTileCntX;
    if (dirtyMin[0] < 0) {
        dirtyMin[0] = dirtyMax[0] = column;
        dirtyMin[1] = dirtyMax[1] = row;
        return;
    }
    dirtyMin[0] = std::min(dirtyMin[0], column);
    dirtyMin[1] = std::min(dirtyMin[1], row);
    dirtyMax[0] = std::max(dirtyMax[0], column);
    dirtyMax[1] = std::max(dirtyMax[1], row);
}
