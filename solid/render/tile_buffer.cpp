// The per-tile sweep. Boards keep the material's outline as bars in ascending height; a slab
// between two consecutive bar heights of any board touches some of the four boards, and
// which ones decide the piece: two a corner, three a band, four a notched or full tile, four
// with two opposite corners cut a saddle (drawn as two halves).
#include "render/tile_buffer.h"

#include "render/tile_boundary.h"
#include "render/tile_rasterisers.h"
#include "sl_geom_status.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBoards = 4;

bool full(const BassBar* b) { return b->Position() >= kBassFullWidth; }

// The state of one sweep. For each board, pos names the bar ahead and cursor.next points at it, so
// every change of pos has to be followed by Refresh. A null next means that the board is exhausted
// or absent.
struct Sweep {
    BassTileRenderRecord& t;
    const BassBarVector* bars[kBoards];
    BassBoardCursor cursor[6];
    int32_t pos[kBoards]; // index of each board's next bar
    int dir;              // +1 rising from the lowest bar, -1 falling from the highest

    // True when a lies further along the sweep than b. The difference is taken in 64 bits because
    // unsigned heights would wrap: falling, a = 5 and b = 8 give -1 * -3 = 3, so 5 is beyond 8.
    bool Beyond(uint32_t a, uint32_t b) const { return dir * (static_cast<int64_t>(a) - b) > 0; }
    // Running off either end gives null, so one test serves both directions: a rising sweep leaves
    // at size(), a falling one at -1.
    const BassBar* BarAt(int k, int32_t i) const
    {
        return bars[k] && i >= 0 && i < static_cast<int32_t>(bars[k]->size()) ? &(*bars[k])[static_cast<uint32_t>(i)] : nullptr;
    }
    void Refresh(int k) { cursor[k].next = BarAt(k, pos[k]); }
    // The next bar becomes the cursor's near bar.
    void Take(int k)
    {
        // The caller makes sure that next is not null. The index is stored before pos steps on, so
        // it names the bar just taken, and activeCount grows only when the board was idle.
        BassBoardCursor& c = cursor[k];
        c.nearBar = c.next;
        c.nearCopy = 0;
        c.index = pos[k];
        pos[k] += dir;
        if (!c.active) {
            c.active = 1;
            ++t.activeCount;
        }
        Refresh(k);
    }
    void Drop(int k)
    {
        // The active test keeps activeCount exact when a board is dropped twice. pos and next stay
        // as they are, so the board can join again at a later bar.
        if (cursor[k].active) {
            cursor[k].active = 0;
            --t.activeCount;
        }
    }
    bool Closes(const BassBar* b) const
    {
        // A run ends at the bar with material only on the side the sweep comes from: below it when
        // rising, above it when falling.
        return dir > 0 ? b->Class() == kBarLowerSolid : b->Class() == kBarUpperSolid;
    }
};

// The Z of the extreme next bar over all boards, false when every board is exhausted.
bool nearestNext(const Sweep& s, uint32_t& h)
{
    // The value h holds on entry is not read, because the first bar found replaces it. Active
    // boards count here as well as idle ones.
    bool found = false;
    for (int k = 0; k < kBoards; ++k)
        if (const BassBar* n = s.cursor[k].next) {
            if (!found || s.Beyond(h, n->Z()))
                h = n->Z();
            found = true;
        }
    return found;
}

// Bars of an active board at the near height itself are passed over: the slab beyond starts
// from the last of them. A run that opens and closes there ends the board's part.
void collapseAtHeight(Sweep& s, int k, uint32_t h)
{
    BassBoardCursor& c = s.cursor[k];
    // Dropping the board clears active, which also ends the loop at the bar that closes the run.
    while (c.active && c.next && c.next->Z() == h) {
        s.Take(k);
        if (s.Closes(c.nearBar))
            s.Drop(k);
    }
}

// The slab's far height: the nearest following bar of an active board, or of an idle board
// beyond the near misses. Idle boards whose bar lies within two units join first.
bool farHeight(Sweep& s, uint32_t h, uint32_t& far)
{
    // Two passes are needed: the first settles far from the active boards and the distant idle
    // ones, the second lets a near miss join only if it lies before that height. Rising from 100,
    // an idle board's bar at 102 joins the slab, while one at 103 is proposed as its far height.
    bool found = false;
    auto propose = [&](uint32_t z) {
        if (s.Beyond(z, h) && (!found || s.Beyond(far, z))) {
            far = z;
            found = true;
        }
    };
    auto nearMiss = [&](const BassBar* n) { return s.Beyond(n->Z(), h) && std::llabs(static_cast<int64_t>(n->Z()) - h) <= 2; };
    for (int k = 0; k < kBoards; ++k) {
        const BassBoardCursor& c = s.cursor[k];
        if (c.next && (c.active || !nearMiss(c.next)))
            propose(c.next->Z());
    }
    for (int k = 0; k < kBoards; ++k) {
        BassBoardCursor& c = s.cursor[k];
        if (!c.active && c.next && nearMiss(c.next) && (!found || s.Beyond(far, c.next->Z()))) {
            c.nearMiss = static_cast<int32_t>(c.next->Z());
            s.Take(k);
            // The joined board now takes part in the slab, so its following bar may bring the far
            // height nearer.
            if (c.next)
                propose(c.next->Z());
        }
    }
    return found;
}

// Gives every active board its bar at the far height, its own or an interpolated one, and sets the
// slots and codes the rasterisers read. Each active board must have a next bar, since it is read
// without a test; the main loop drops the others first.
void setSlabBars(Sweep& s, uint32_t far)
{
    BassTileRenderRecord& t = s.t;
    t.runStarts = t.runEnds = 0;
    for (int k = 0; k < kBoards; ++k) {
        BassBoardCursor& c = s.cursor[k];
        if (!c.active)
            continue;
        const BassBar* f = c.next;
        if (f->Z() == far) {
            c.farBar = f;
            c.farCopy = 0;
        } else {
            // The bar below first: its colour and normal above meet the upper bar's below.
            const BassBar &below = s.dir > 0 ? *c.nearBar : *f, &above = s.dir > 0 ? *f : *c.nearBar;
            BassInterpolateBar(t, c.farStore, below, above, far);
            c.farBar = &c.farStore;
            c.farCopy = 1;
        }
        ++t.handled;
        // These are the addresses of the cursor's bar pointers, not the bars. The saddle split can
        // therefore swap a bar through the slot, and a reader can tell near from far by comparing
        // the slot with &nearBar.
        c.lower = s.dir > 0 ? &c.nearBar : &c.farBar;
        c.upper = s.dir > 0 ? &c.farBar : &c.nearBar;
        t.runStarts += ((*c.upper)->Aux & kBarUpperSolid) != 0;
        t.runEnds += ((*c.lower)->Aux & kBarLowerSolid) != 0;
        const int32_t pn = c.nearBar->Position(), pf = c.farBar->Position();
        c.greatest = std::max(pn, pf);
        const bool sign = c.nearBar->Aux & kBarSign;
        // 0 means full width at both ends and 3 or 4 the full-width mark at both; anything else,
        // mixed ends included, gives 1 or 2. The near bar's sign picks the higher code of each
        // pair.
        if (pn == kBassFullWidth && pf == kBassFullWidth)
            c.endCode = 0;
        else if (pn == kBassFullWidthMark && pf == kBassFullWidthMark)
            c.endCode = sign ? 4 : 3;
        else
            c.endCode = sign ? 2 : 1;
    }
}

// A painted bar lends its colour and normal to every copied near bar of its level.
void spreadPaint(Sweep& s)
{
    BassTileRenderRecord& t = s.t;
    t.spread = 0;
    const BassBar* paint = nullptr;
    // The lowest-numbered active board with a painted near bar wins; the search stops there.
    for (int k = 0; k < kBoards && !paint; ++k)
        if (s.cursor[k].active && (s.cursor[k].nearBar->Aux & kBarWall))
            paint = s.cursor[k].nearBar;
    if (!paint)
        return;
    t.spread = 1;
    for (int k = 0; k < kBoards; ++k) {
        BassBoardCursor& c = s.cursor[k];
        // Bars that belong to a board are shared stock data and stay untouched. With nearCopy set,
        // nearBar points at nearStore, so the writes below show up in the slab at once.
        if (!c.active || !c.nearCopy)
            continue;
        if (s.dir > 0) {
            c.nearStore.CL = paint->CL;
            std::copy(paint->L, paint->L + 3, c.nearStore.L);
            c.nearStore.AttrL = t.comparisonCodes ? paint->AttrL : 0;
        } else {
            c.nearStore.CU = paint->CU;
            std::copy(paint->U, paint->U + 3, c.nearStore.U);
            c.nearStore.AttrU = t.comparisonCodes ? paint->AttrU : 0;
        }
    }
}

// Reads the bars through the lower and upper slots, so setSlabBars must have run for this slab.
// Fewer than two active boards give no piece, and subCase is written only for a saddle.
uint16_t pieceKind(const BassTileRenderRecord& t, int16_t& subCase)
{
    switch (t.activeCount) {
    case 2:
        return kBassPieceCorner;
    case 3:
        return kBassPieceBand;
    case 4: {
        bool allFull = true;
        for (int k = 0; k < kBoards; ++k)
            allFull = allFull && full(*t.cursors[k]->lower) && full(*t.cursors[k]->upper);
        if (allFull)
            return kBassPieceFull;
        return BassSaddleKind(t, subCase) ? kBassPieceSaddle : kBassPieceNotched;
    }
    default:
        return kBassPieceNone;
    }
}

// Whether rows of the tile between heights low and high can reach a free row of the column.
bool slabMayShow(const BassTileRenderRecord& t, uint32_t low, uint32_t high)
{
    const BassFreeRowNode* n = t.job->rows->head;
    const double rowsPerZ = t.context->rowsPerZ;
    // Both heights are tried for each limit, so the result holds for either sign of rowsPerZ. With
    // rowsPerZ 0.5, rowLow 10, rowHigh 20 and heights 100 to 140, top is 90 and bottom 60; a free
    // run passes if it starts by row 91 and ends at row 60 or later.
    const double top = std::max(high * rowsPerZ + t.job->rowHigh, low * rowsPerZ + t.job->rowHigh);
    const double bottom = std::min(low * rowsPerZ + t.job->rowLow, high * rowsPerZ + t.job->rowLow);
    for (long k = 0; n && k < t.job->rows->count; ++k, n = n->next)
        if (static_cast<int64_t>(std::floor(top)) + 1 >= n->first && n->last >= static_cast<int64_t>(std::floor(bottom)))
            return true;
    return false;
}

// The boards each of a saddle's two halves turns into full bars, by sub-case.
struct SaddleHalves {
    int8_t boards[2][2];
};

// Sub-cases 1 and 10 pair the boards alike and differ in which half is drawn first; the same holds
// for 11 and the default.
SaddleHalves saddleHalves(int16_t subCase)
{
    switch (subCase) {
    case 1:
        return {{{2, 1}, {0, 3}}};
    case 10:
        return {{{0, 3}, {2, 1}}};
    case 11:
        return {{{3, 2}, {1, 0}}};
    default:
        return {{{1, 0}, {3, 2}}};
    }
}

// Needs split->subCase, which the main loop stores before drawing.
long drawSaddle(BassTileRenderRecord& t)
{
    const SaddleHalves halves = saddleHalves(t.split->subCase);
    for (const auto& half : halves.boards) {
        BassBar store[4];
        const BassBar* kept[4];
        BassSplitSaddlePair(t, half[0], half[1], store, kept);
        t.saddleBoards[0] = half[0];
        t.saddleBoards[1] = half[1];
        const long status = BassRasterNotchedPiece(t, kBassPieceSaddle);
        // Restored before the status is looked at: the slots point into the local store, which is
        // gone once this function returns.
        BassRestoreSaddlePair(t, half[0], half[1], kept);
        if (status)
            return status;
    }
    return 0;
}

long drawSlab(BassTileRenderRecord& t)
{
    switch (t.kind) {
    case kBassPieceCorner:
        return BassRasterCornerPiece(t);
    case kBassPieceBand:
        return BassRasterBandPiece(t);
    case kBassPieceNotched:
        return BassRasterNotchedPiece(t, kBassPieceNotched);
    case kBassPieceSaddle:
        return drawSaddle(t);
    case kBassPieceFull:
        return BassDrawFullTileSlab(t);
    default:
        return 0;
    }
}

// After a slab: boards whose run goes on keep their far bar as the next near bar; the others
// leave the slab, and one that ended a run arms the split record.
void advance(Sweep& s, uint32_t far)
{
    BassTileRenderRecord& t = s.t;
    BassSplitRecord& split = *t.split;
    // The record armed after one slab lasts through the drawing of the next; from here it is
    // either armed anew or cleared at the end.
    split.armedBy = 0;
    for (int k = 0; k < kBoards; ++k) {
        BassBoardCursor& c = s.cursor[k];
        if (!c.active)
            continue;
        const BassBar* f = c.farBar;
        const bool copy = c.farCopy != 0;
        // A real far bar uses up the board's next bar. An interpolated one does not, as the
        // board's own bar still lies ahead.
        if (!copy) {
            c.index = s.pos[k];
            s.pos[k] += s.dir;
            s.Refresh(k);
        }
        c.farCopy = 0;
        if (c.next && !s.Closes(f)) {
            if (copy) {
                // The copy must move to nearStore, because the next slab may overwrite farStore
                // while this bar is still its near bar.
                c.nearStore = c.farStore;
                c.nearBar = &c.nearStore;
            } else {
                c.nearBar = f;
            }
            c.nearCopy = copy;
            continue;
        }
        // A painted bar that closes a run does not retire the board: the following bar becomes the
        // near bar and the active count stays the same.
        if ((f->Aux & kBarWall) && c.next) {
            s.Take(k);
            continue;
        }
        s.Drop(k);
        // A saddle's record has active set and is not overwritten here. When several boards end
        // runs, the last is stored, but armedBy then exceeds 1 and the record is cleared below.
        if (f->Position() >= 1 && !split.active) {
            split.board = static_cast<int16_t>(k);
            split.bar = f;
            ++split.armedBy;
        }
    }
    for (int k = 0; k < kBoards; ++k) {
        BassBoardCursor& c = s.cursor[k];
        // Here a bar one unit to either side of far still joins, but one two units away does not:
        // at far = 500, bars at 499 to 501 are taken and 502 is left to farHeight.
        if (!c.active && c.next && std::llabs(static_cast<int64_t>(c.next->Z()) - far) < 2) {
            s.Take(k);
            ++t.handled;
        }
    }
    if (split.active || split.armedBy != 1)
        split = {};
}

} // namespace

void BassInterpolateBar(const BassTileRenderRecord& t, BassBar& out, const BassBar& b0, const BassBar& b1, uint32_t z)
{
    // e and f are the distances to the upper and lower bar, and each weights the opposite bar. For
    // positions 100 at height 10 and 200 at height 50, z = 20 gives e = 30, f = 10 and (200 * 10 +
    // 100 * 30) / 40 = 125.
    const double e = std::fabs(static_cast<double>(b1.Z()) - z), f = std::fabs(static_cast<double>(z) - b0.Z());
    // With both bars at height z there is nothing to weigh, and the result is a plain copy of b0;
    // this also avoids dividing by zero.
    out = b0;
    if (e + f <= 0)
        return;
    const int32_t p0 = b0.Position(), p1 = b1.Position();
    const bool fullWord1 = p1 == kBassFullWidth;
    // Two equal full-width or mark positions are passed on unchanged, so truncation cannot turn
    // the special value into an ordinary one. Other positions are blended and truncated.
    const int32_t p = (!fullWord1 && p1 != kBassFullWidthMark) || p0 != p1
                          ? static_cast<int32_t>((p1 * f + p0 * e) / (e + f))
                          : p1;
    out.SetWord(p, z);
    // The new bar lies between the two, so its lower side takes what b0 shows above and its upper
    // side what b1 shows below. Swapped arguments would give the outer colours.
    out.CL = b0.CU;
    out.CU = b1.CL;
    for (int i = 0; i < 3; ++i) {
        const int8_t n = static_cast<int8_t>((f * b1.L[i] + e * b0.U[i]) / (e + f));
        out.U[i] = out.L[i] = n;
    }
    out.AttrL = t.comparisonCodes ? b0.AttrU : 0;
    out.AttrU = t.comparisonCodes ? b1.AttrL : 0;
    // The sign follows the upper bar, unless that one is full width and the lower is not; then the
    // lower bar's sign counts.
    const BassBar& source = !fullWord1 || p0 == kBassFullWidth ? b1 : b0;
    out.Aux = static_cast<uint8_t>((b1.Aux & 0xC0) | kBarClassMask | (source.Aux & kBarSign));
}

// Decides from the bars' fullness and signs whether four boards form a saddle. The slots must be
// set, and subCase is left alone when the answer is 0.
uint16_t BassSaddleKind(const BassTileRenderRecord& t, int16_t& subCase)
{
    auto lower = [&](int k) { return *t.cursors[k]->lower; };
    auto upper = [&](int k) { return *t.cursors[k]->upper; };
    auto F = [&](int k) { return full(lower(k)) && full(upper(k)); };
    int partial = 0;
    for (int k = 0; k < kBoards; ++k)
        partial += !F(k);
    // A board is partial unless both its bars are full, and a saddle needs at least three partial
    // boards.
    if (partial < 3)
        return 0;
    const bool upperSign = upper(0)->Aux & kBarSign, lowerSign = lower(0)->Aux & kBarSign;
    int n = 0;
    int16_t chosen = -1;
    // The first full bar found, in the order lower 0, upper 0, lower 2, upper 2, decides together
    // with the sign of board 0's opposite bar. For example, a full lower bar on board 0 with the
    // sign set on its upper bar gives n = 1 and so sub-case 0.
    if (full(lower(0)))
        n = upperSign ? 1 : 2;
    else if (full(upper(0)))
        chosen = lowerSign ? 0 : 10;
    else if (full(lower(2)))
        n = upperSign ? 4 : 3;
    else if (full(upper(2)))
        n = lowerSign ? 4 : 3;
    else
        chosen = upperSign ? 10 : 0;
    static constexpr struct {
        int16_t subCase;
        int a, b;
    } kByN[5] = {{-1, 0, 0}, {0, 0, 1}, {10, 0, 3}, {11, 2, 3}, {1, 2, 1}};
    if (n) {
        if (F(kByN[n].a) && F(kByN[n].b))
            return 0;
        chosen = kByN[n].subCase;
    }
    subCase = chosen;
    return kBassPieceSaddle;
}

// The store must outlive the drawing, since the slots point into it until BassRestoreSaddlePair is
// called with the same a, b and kept.
void BassSplitSaddlePair(BassTileRenderRecord& t, int a, int b, BassBar store[4], const BassBar* kept[4])
{
    const int boards[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        BassBoardCursor& c = *t.cursors[boards[i]];
        kept[2 * i] = *c.lower;
        kept[2 * i + 1] = *c.upper;
        store[2 * i] = *kept[2 * i];
        store[2 * i + 1] = *kept[2 * i + 1];
        // The whole word is replaced, so position and height change together while colours,
        // normals and flags stay as copied. Height 0x1000 becomes 0x80001000.
        store[2 * i].BZ = 0x80000000u | static_cast<uint32_t>(t.nearHeight);
        store[2 * i + 1].BZ = 0x80000000u | static_cast<uint32_t>(t.farHeight);
        *c.lower = &store[2 * i];
        *c.upper = &store[2 * i + 1];
    }
}

void BassRestoreSaddlePair(BassTileRenderRecord& t, int a, int b, const BassBar* const kept[4])
{
    const int boards[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        BassBoardCursor& c = *t.cursors[boards[i]];
        *c.lower = kept[2 * i];
        *c.upper = kept[2 * i + 1];
    }
}

long BassMakeTileBuffer(BassRenderContext* context, const BassColumnJob* job)
{
    if (!context || !job || !context->view || !context->stock)
        return kSlErrGeneral;
    const tagBassView* r = context->view;
    const BassTiles& tiles = *context->stock->pTiles;
    const int32_t c = job->tileColumn, w = job->tileRow;
    // The render record points at these locals and at the sweep's cursors, so nothing may hold on
    // to it after the call returns.
    BassSplitRecord split{};
    BassTileRenderRecord t{};
    BassBoundaryState boundary{};
    t.boundary = &boundary;
    Sweep s{t, {}, {}, {}, r->lowNear ? 1 : -1};
    t.view = context->view;
    t.context = context;
    t.job = job;
    t.split = &split;
    t.tileSize = context->stock->dTileSize;
    t.zStep = tiles.dZStep;
    t.comparison = (r->flags & (kBassShowGouge | kBassShowUncut)) != 0;
    t.comparisonCodes = static_cast<uint8_t>(t.comparison);
    // A board outside the grid, marked malformed or without bars comes back as null, and the sweep
    // treats all three as absent.
    auto board = [&](int set, int32_t column, int32_t row) -> const BassBarVector* {
        if (column >= tiles.nTileCntX || row >= tiles.nTileCntY)
            return nullptr;
        const int32_t tile = BassTileNumber(tiles, column, row);
        if (context->malformed && context->malformed->Malformed(tile, set))
            return nullptr;
        const BassBarVector* bars = BassBoard(context->stock, set, tile);
        return bars && !bars->empty() ? bars : nullptr;
    };
    // Boards 0 and 2 come from set 0 at neighbouring rows, boards 1 and 3 from set 1 at
    // neighbouring columns. The saddle tables rely on this numbering.
    s.bars[0] = board(0, c, w);
    s.bars[1] = board(1, c, w);
    s.bars[2] = board(0, c, w + 1);
    s.bars[3] = board(1, c + 1, w);
    int boards = 0;
    uint32_t low = kBassZMax, high = 0;
    for (int k = 0; k < kBoards; ++k) {
        t.cursors[k] = &s.cursor[k];
        if (!s.bars[k])
            continue;
        ++boards;
        BassBoardCursor& cur = s.cursor[k];
        cur.first = s.bars[k]->begin();
        cur.count = static_cast<int32_t>(s.bars[k]->size());
        s.pos[k] = s.dir > 0 ? 0 : cur.count - 1;
        s.Refresh(k);
        low = std::min(low, cur.first->Z());
        high = std::max(high, (cur.first + cur.count - 1)->Z());
    }
    t.cursors[4] = &s.cursor[4];
    t.cursors[5] = &s.cursor[5];
    // One board alone cannot make a piece, and a tile whose whole height range misses the free
    // rows is left before any sweeping.
    if (boards < 2 || !slabMayShow(t, low, high))
        return 0;
    uint32_t h = 0;
    if (!nearestNext(s, h))
        return 0;
    // Every step takes at least one bar, so the sweep is bounded by the bars.
    long bound = 8;
    for (int k = 0; k < kBoards; ++k)
        bound += s.bars[k] ? s.bars[k]->size() : 0;
    for (long step = 0; step < bound; ++step) {
        for (int k = 0; k < kBoards; ++k)
            if (!s.cursor[k].active && s.cursor[k].next && s.cursor[k].next->Z() == h)
                s.Take(k);
        for (int k = 0; k < kBoards; ++k)
            collapseAtHeight(s, k, h);
        uint32_t far = h;
        // No slab starts here. Boards without a further bar are dropped and the sweep jumps to the
        // nearest bar left, or ends.
        if (t.activeCount == 0 || !farHeight(s, h, far)) {
            for (int k = 0; k < kBoards; ++k)
                if (s.cursor[k].active && !s.cursor[k].next)
                    s.Drop(k);
            if (!nearestNext(s, h))
                return 0;
            continue;
        }
        for (int k = 0; k < kBoards; ++k)
            if (s.cursor[k].active && !s.cursor[k].next)
                s.Drop(k); // a board whose run never closes ends here
        t.handled = 0;
        setSlabBars(s, far);
        spreadPaint(s);
        // Despite their names these are the lower and the upper height in both directions; the
        // saddle split relies on that order.
        t.nearHeight = static_cast<int32_t>(std::min(h, far));
        t.farHeight = static_cast<int32_t>(std::max(h, far));
        int16_t subCase = 0;
        t.kind = pieceKind(t, subCase);
        if (t.kind == kBassPieceSaddle) {
            // This replaces whatever the previous slab armed; the set active field keeps advance
            // from arming the record for this slab.
            split = {1, 0, subCase, nullptr, 0};
        }
        BassBoundaryBeforeDraw(t);
        // A slab that is hidden or has no piece skips just the drawing. The boundary calls and
        // advance still run, so that the state is right for the next slab.
        if (t.kind != kBassPieceNone && slabMayShow(t, static_cast<uint32_t>(t.nearHeight), static_cast<uint32_t>(t.farHeight)))
            if (const long status = drawSlab(t))
                return status;
        if (r->pickFound && (r->flags & kBassShowPick))
            return 0;
        // Must come before advance, which moves the far bars into the near slots and drops boards.
        BassBoundaryAfterDraw(t);
        advance(s, far);
        BassBoundaryAfterAdvance(t);
        // The next slab starts where this one ended; when no board is active, the empty gap up to
        // the nearest bar is skipped.
        h = far;
        if (t.activeCount == 0 && !nearestNext(s, h))
            return 0;
    }
    return 0;
}
