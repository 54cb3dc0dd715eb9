// Local surface of one tile of a tile stock between two heights, for thickness measuring:
// a sweep upwards through the bars of the four boards that bound the tile, emitting caps
// where the material ends on a level, wall strips between boards whose outlines face each
// other, fills along a third board, and pairings for the saddles of three and four boards.
// Points are in the tile grid's frame (no stock origin added).
#include <algorithm>
#include <cmath>
#include <vector>

#include "sl_bass_surface.h"
#include "sl_box.h"
#include "sl_geom_status.h"
#include "sl_vec.h"
#include "tilestock/bass_record.h"

namespace {

constexpr double kTolerance = 1e-10;
constexpr int kBottom = 1;
constexpr int kTop = 2;
constexpr int kWall = 4;
constexpr int kNoBoard = -1;

using Normal = const int8_t*; // three packed components of a bar's normal

// One board of the tile and its sweep cursor: the lower bar L and the upper bar U.
struct SurfaceBoard {
    const BassBar* first = nullptr;
    const BassBar* end = nullptr;
    const BassBar* L = nullptr;
    const BassBar* U = nullptr;
    txpos corner{};
    bool alongX = false;
    bool present = false;
    int flags = 0;
    bool advanced = false;

    bool AtEnd() const { return L == end || U == end; }
    bool UIsLast() const { return U + 1 == end; }
};

uint32_t H(const BassBar* b) { return b->Z(); }
int32_t P(const BassBar* b) { return b->Position(); }
int32_t PFull(const BassBar* b) { return std::min(b->Position(), kBassFullWidth); }
bool IsFull(const BassBar* b) { return PFull(b) == kBassFullWidth; }
bool Painted(const BassBar* b) { return b->Aux & kBarWall; }
bool StartsRun(const BassBar* b) { return b->Aux & kBarUpperSolid; }
bool EndsRun(const BassBar* b) { return b->Aux & kBarLowerSolid; }
bool FromStart(const BassBar* b) { return b->Aux & kBarSign; }
bool Vertical(Normal n) { return n[0] == 0 && n[1] == 0; }
Normal First(const BassBar* b) { return b->U; }
Normal Second(const BassBar* b) { return b->L; }
// The board a bar's outline faces: Y from the end 0, X from the end 1, Y from the start 2,
// X from the start 3.
int BoardOfBar(const BassBar* b) { return 2 * FromStart(b) + ((b->Aux & kBarXBoard) ? 1 : 0); }

class TileSurface {
public:
    TileSurface(const SLbass& stock, SLfacet* facet, int column, int row, int h1, int h2)
        : stock_(stock), facet_(facet), d_(stock.dTileSize), u_(stock.dTileSize / 1024),
          zStep_(stock.pTiles->dZStep), zlo_(static_cast<uint32_t>(std::max(std::min(h1, h2), 0))),
          zhi_(static_cast<uint32_t>(std::max(std::max(h1, h2), 0))), table_(slGetNrm8ToDoubleTbl())
    {
        const BassTiles& t = *stock.pTiles;
        const double x = column * d_, y = row * d_;
        SetUp(boards_[0], 0, column, row, txpos{x, y, 0}, true);
        SetUp(boards_[1], 1, column, row, txpos{x, y, 0}, false);
        if (row + 1 < t.nTileCntY)
            SetUp(boards_[2], 0, column, row + 1, txpos{x, y + d_, 0}, true);
        if (column + 1 < t.nTileCntX)
            SetUp(boards_[3], 1, column + 1, row, txpos{x + d_, y, 0}, false);
    }

    int Run()
    {
        for (;;) {
            progress_ = false;
            if (int stop = SearchAndOrder(false))
                return stop > 0 ? 0 : kSlErrGeneral;
            if (BottomTest())
                Cap(false);
            bool any = false;
            for (int i = 0; i < n_; ++i) {
                if (B(i).flags == kBottom) {
                    Advance(B(i));
                    any = true;
                }
            }
            if (any) {
                if (int stop = SearchAndOrder(true))
                    return stop > 0 ? 0 : kSlErrGeneral;
            }
            Walls();
            if (TopTest())
                Cap(true);
            for (int i = 0; i < w_ && i < n_; ++i) {
                SurfaceBoard& b = B(i);
                if (!(b.flags & kTop) && !b.advanced && b.U != b.end)
                    Advance(b);
            }
            if (!progress_)
                return kSlErrGeneral;
        }
    }

private:
    SurfaceBoard& B(int position) { return boards_[list_[position]]; }

    void SetUp(SurfaceBoard& b, int set, int column, int row, txpos corner, bool alongX)
    {
        const BassBarVector* bars = BassBoard(&stock_, set, BassTileNumber(*stock_.pTiles, column, row));
        if (!bars)
            return;
        b.present = true;
        b.first = bars->begin();
        b.end = bars->end();
        b.corner = corner;
        b.alongX = alongX;
        b.L = b.U = b.end;
        if (bars->size() < 2)
            return;
        for (const BassBar* k = b.first + 1; k != b.end && H(k - 1) <= zhi_; ++k) {
            if (H(k) >= zlo_) {
                b.L = k - 1;
                b.U = k;
                return;
            }
        }
    }

    void Advance(SurfaceBoard& b)
    {
        if (b.U != b.end) {
            b.L = b.U;
            ++b.U;
        }
        b.advanced = true;
        progress_ = true;
    }

    // Moves a board on and drops its flags once it has run out of bars.
    void AdvanceClearingAtEnd(SurfaceBoard& b)
    {
        Advance(b);
        if (b.U == b.end)
            b.flags = 0;
    }

    void SearchBoard(SurfaceBoard& b) const
    {
        b.flags = 0;
        while (b.present && !b.AtEnd()) {
            const BassBar *L = b.L, *U = b.U;
            if (H(L) >= zhi_)
                return;
            if (Painted(L) && H(L) == H(U)) {
                b.flags = kWall;
                return;
            }
            if (H(U) >= zlo_ && StartsRun(L) && H(L) != H(U)) {
                int f = 0;
                if (H(L) >= zlo_ && !EndsRun(L) && P(L) > 0 && !Painted(L) && Vertical(Second(L)))
                    f |= kBottom;
                if (!StartsRun(U) && Vertical(First(U)) && !Painted(U))
                    f |= kTop;
                if (!(IsFull(L) && IsFull(U)))
                    f |= kWall;
                if (f) {
                    b.flags = f;
                    return;
                }
            }
            b.L = b.U;
            ++b.U;
        }
    }

    // Piece search, height order and wall boards in front. 1: no pieces (done); -1: one
    // board left (stop); 0: go on.
    int SearchAndOrder(bool wallsFirstTwoOnly)
    {
        n_ = 0;
        for (int k = 0; k < 4; ++k) {
            SearchBoard(boards_[k]);
            boards_[k].advanced = false;
            if (boards_[k].flags)
                list_[n_++] = k;
        }
        if (n_ == 0)
            return 1;
        if (n_ == 1)
            return kSlErrGeneral;
        for (int i = 0; i < n_; ++i)
            for (int j = i + 1; j < n_; ++j)
                if (H(B(j).L) < H(B(i).L))
                    std::swap(list_[i], list_[j]);
        const int limit = wallsFirstTwoOnly ? std::min(2, n_) : n_;
        for (int i = 0; i < limit; ++i) {
            if (B(i).flags & kWall)
                continue;
            for (int j = i + 1; j < n_; ++j) {
                if (B(j).flags & kWall) {
                    std::swap(list_[i], list_[j]);
                    break;
                }
            }
        }
        w_ = 0;
        for (int i = 0; i < n_; ++i) {
            if (!(B(i).flags & kWall))
                continue;
            ++w_;
            if (P(B(i).L) != kBassFullWidthMark)
                continue;
            for (int j = i + 1; j < n_; ++j) {
                if ((B(j).flags & kWall) && P(B(j).L) != kBassFullWidthMark) {
                    std::swap(list_[i], list_[j]);
                    break;
                }
            }
        }
        return 0;
    }

    bool BottomTest()
    {
        uint32_t least = UINT32_MAX;
        bool had = false;
        for (int i = 0; i < n_; ++i) {
            if (B(i).flags & kBottom) {
                had = true;
                least = std::min(least, H(B(i).L));
            }
        }
        if (!had)
            return false;
        for (int i = 2; i < n_; ++i)
            if ((B(i).flags & kBottom) && H(B(i).L) > least)
                B(i).flags &= ~kBottom;
        int remaining = 0;
        for (int i = 0; i < n_; ++i)
            remaining += (B(i).flags & kBottom) ? 1 : 0;
        if (remaining == 1 && n_ > 2) {
            for (int i = 2; i < n_; ++i) {
                if (B(i).flags == kBottom) {
                    Advance(B(i));
                    B(i).flags = 0;
                }
            }
        }
        // A board that keeps its bottom flag while it waits for its top (a run of its own
        // over the whole window) flags the same bottom again in every cycle: the cap lies at
        // the first listed board's bar, which must be such a bottom, and above the last one.
        const SurfaceBoard& first = B(0);
        if (!(first.flags & kBottom) || H(first.L) != least || (bottomMade_ && least <= lastBottom_))
            return false;
        bottomMade_ = true;
        lastBottom_ = least;
        return true;
    }

    bool TopTest()
    {
        int tops = 0;
        uint32_t least = UINT32_MAX;
        for (int i = 0; i < n_; ++i) {
            if ((B(i).flags & kTop) && B(i).U != B(i).end) {
                ++tops;
                least = std::min(least, H(B(i).U));
            }
        }
        if (tops < 2)
            return false;
        for (int i = 0; i < n_; ++i)
            if (B(i).flags && B(i).U != B(i).end && H(B(i).U) < least)
                return false;
        return true;
    }

    // --- points and emission --------------------------------------------------------------

    double Z(const BassBar* b) const { return H(b) * zStep_; }

    txpos Along(const SurfaceBoard& b, double t, double z) const
    {
        return b.alongX ? txpos{b.corner.x + t * u_, b.corner.y, z} : txpos{b.corner.x, b.corner.y + t * u_, z};
    }
    // Whether a bar's position is measured from the board's start. A full bar covers the
    // whole board whichever end it names, and the cut may leave it naming either; it takes
    // the end of the partial bar next to it, so that its outline point lies on the far side
    // from the material of the run it continues.
    bool MeasuredFromStart(const SurfaceBoard& b, const BassBar* bar) const
    {
        if (!IsFull(bar))
            return FromStart(bar);
        if (bar + 1 != b.end && !IsFull(bar + 1))
            return FromStart(bar + 1);
        if (bar != b.first && !IsFull(bar - 1))
            return FromStart(bar - 1);
        return FromStart(bar);
    }
    // A bar's point on its board, at height z.
    txpos BarPoint(const SurfaceBoard& b, const BassBar* bar, double z) const
    {
        const int32_t p = PFull(bar);
        return Along(b, MeasuredFromStart(b, bar) ? p : kBassFullWidth - p, z);
    }
    txpos BarPoint(const SurfaceBoard& b, const BassBar* bar) const { return BarPoint(b, bar, Z(bar)); }
    // The end a bar's position is measured from.
    txpos ReferenceEnd(const SurfaceBoard& b, const BassBar* bar, double z) const
    {
        return Along(b, MeasuredFromStart(b, bar) ? 0 : kBassFullWidth, z);
    }

    txpos Decode(Normal n) const
    {
        txpos v{table_[static_cast<uint8_t>(n[0])], table_[static_cast<uint8_t>(n[1])],
                table_[static_cast<uint8_t>(n[2])]};
        for (double* c : {&v.x, &v.y, &v.z})
            if (std::fabs(*c) < kTolerance)
                *c = 0;
        return v;
    }

    static double Distance2(const txpos& a, const txpos& b)
    {
        const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return dx * dx + dy * dy + dz * dz;
    }

    // The direction, in a board's plane, in which the outline from `from` to `to` faces away
    // from the material: the material of a board lies between its outline and the end the
    // positions are measured from.
    txpos OutlineOutward(const SurfaceBoard& b, const BassBar* side, txpos from, txpos to) const
    {
        txpos away = b.alongX ? txpos{1, 0, 0} : txpos{0, 1, 0};
        if (!MeasuredFromStart(b, side))
            away = slvec::Neg(away);
        const txpos run = slvec::Sub(to, from);
        return slvec::Sub(slvec::Scale(away, run.z), txpos{0, 0, slvec::Dot(run, away)});
    }

    // A strip or fill triangle. Its normal is its own plane's, turned to face the way its
    // outline edge faces (`outward`), or where that edge gives no side, the way the bars'
    // normals lean: at a step the bars' upward normal is the floor's, not the wall's, so the
    // bars cannot give a wall its normal. Wound counter-clockwise seen from outside.
    void Triangle(txpos a, txpos b, txpos c, int colour, txpos outward, Normal na, Normal nb, Normal nc)
    {
        if (Distance2(a, c) <= kTolerance || Distance2(b, c) <= kTolerance)
            return;
        txpos n = slvec::Cross(slvec::Sub(b, a), slvec::Sub(c, a));
        const double length = slvec::Length(n);
        if (!(length > 0))
            return;
        n = slvec::Scale(n, 1 / length);
        double side = slvec::Dot(n, outward);
        if (std::fabs(side) < kTolerance)
            side = slvec::Dot(n, slvec::Add(slvec::Add(Decode(na), Decode(nb)), Decode(nc)));
        if (side < 0) {
            std::swap(b, c);
            n = slvec::Neg(n);
        }
        const txpos points[3] = {a, b, c};
        slAddFacet(facet_, points, &n, 3, colour, 0);
    }

    void FlatTriangle(txpos a, txpos b, txpos c, int colour, bool up)
    {
        const txpos normal{0, 0, up ? 1.0 : -1.0};
        const double turn = slvec::Dot(slvec::Cross(slvec::Sub(b, a), slvec::Sub(c, a)), normal);
        if (std::fabs(turn) < kTolerance * kTolerance)
            return;
        if (turn < 0)
            std::swap(b, c);
        const txpos points[3] = {a, b, c};
        slAddFacet(facet_, points, &normal, 3, colour, 0);
    }

    // --- caps -----------------------------------------------------------------------------

    void Cap(bool top)
    {
        if (top)
            for (int i = 0; i < n_; ++i)
                if (B(i).flags & kTop)
                    Advance(B(i));
        // The cap lies on the boards that end their material there, and its outline runs
        // between the two of them whose material ends part way along: a board listed before
        // them may have run out below (its run closed by a fill) or wait for a higher level.
        const int flag = top ? kTop : kBottom;
        int order[4], listed = 0;
        const auto rank = [&](const SurfaceBoard& b) {
            if (!(b.flags & flag))
                return 2;
            return b.L != b.end && !IsFull(b.L) ? 0 : 1;
        };
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < n_; ++i)
                if (rank(B(i)) == r)
                    order[listed++] = list_[i];
        SurfaceBoard& A = boards_[order[0]];
        SurfaceBoard& Bb = boards_[order[1]];
        if (A.L == A.end || Bb.L == Bb.end)
            return;
        const int colour = top ? A.L->CU : A.L->CL;
        const double z = Z(A.L);
        if (IsFull(A.L)) {
            if (n_ != 4)
                return;
            const txpos& o = boards_[0].corner;
            FlatTriangle({o.x, o.y, z}, {o.x, o.y + d_, z}, {o.x + d_, o.y, z}, colour, top);
            FlatTriangle({o.x + d_, o.y, z}, {o.x, o.y + d_, z}, {o.x + d_, o.y + d_, z}, colour, top);
            return;
        }
        const txpos EA = ReferenceEnd(A, A.L, z), EB = ReferenceEnd(Bb, Bb.L, z);
        const txpos PA = BarPoint(A, A.L, z), PB = BarPoint(Bb, Bb.L, z);
        // The material's part of the tile: from A's outline point to A's reference end, round
        // the tile's corners on the material's side to B's reference end, and on to B's
        // outline point. The part is convex (a square cut by one straight outline), so a fan
        // from A's point covers it.
        txpos polygon[8] = {PA, EA};
        int count = 2;
        for (const txpos& corner : CornersBetween(A, EA, EB, z))
            polygon[count++] = corner;
        polygon[count++] = EB;
        polygon[count++] = PB;
        for (int k = 1; k + 1 < count; ++k)
            FlatTriangle(PA, polygon[k], polygon[k + 1], colour, top);
    }

    // The tile's corners, counter-clockwise from board 0's start.
    txpos TileCorner(int k, double z) const
    {
        const txpos& o = boards_[0].corner;
        const double x[4] = {0, d_, d_, 0}, y[4] = {0, 0, d_, d_};
        return {o.x + x[k & 3], o.y + y[k & 3], z};
    }
    int CornerIndex(const txpos& p) const
    {
        int best = 0;
        double nearest = 1e300;
        for (int k = 0; k < 4; ++k) {
            const double d = Distance2(p, TileCorner(k, p.z));
            if (d < nearest) {
                nearest = d;
                best = k;
            }
        }
        return best;
    }
    // The corners passed going round the tile from `from` (an end of board a) to `to`, leaving
    // a's end along the tile side across a (a's outline lies the other way).
    std::vector<txpos> CornersBetween(const SurfaceBoard& a, const txpos& from, const txpos& to, double z) const
    {
        std::vector<txpos> corners;
        const int start = CornerIndex(from), end = CornerIndex(to);
        if (start == end)
            return corners;
        const txpos along = a.alongX ? txpos{d_, 0, 0} : txpos{0, d_, 0};
        const txpos aStart{a.corner.x, a.corner.y, z};
        const int first = CornerIndex(aStart), last = CornerIndex(slvec::Add(aStart, along));
        const int other = start == first ? last : first;
        const int step = other == ((start + 1) & 3) ? 3 : 1;
        for (int k = (start + step) & 3, n = 0; k != end && n < 3; k = (k + step) & 3, ++n)
            corners.push_back(TileCorner(k, z));
        return corners;
    }

    // --- walls ----------------------------------------------------------------------------

    SurfaceBoard* Listed(int position) { return position < n_ ? &B(position) : nullptr; }

    void Walls()
    {
        if (w_ < 2)
            return;
        if (w_ == 2) {
            Strip(B(0), B(1), 0, Listed(2), Listed(3));
            return;
        }
        Saddle();
    }

    // Whether the wall boards' height runs overlap three ways; also counts the wall boards
    // whose lower bar is a full bar of the second kind and those along X.
    bool SaddleTest(int& f, int& x) const
    {
        uint32_t lo[4], hi[4];
        f = x = 0;
        int count = 0;
        for (int i = 0; i < n_; ++i) {
            const SurfaceBoard& b = boards_[list_[i]];
            if (!(b.flags & kWall))
                continue;
            lo[count] = H(b.L);
            // Up the run, stopping before the second of two full bars in a row.
            const BassBar* bar = b.L;
            while ((StartsRun(bar) || Painted(bar)) && bar + 1 != b.end && !(IsFull(bar) && IsFull(bar + 1)))
                ++bar;
            hi[count] = H(bar);
            f += P(b.L) == kBassFullWidthMark ? 1 : 0;
            x += b.alongX ? 1 : 0;
            ++count;
        }
        if (count == 4 && f < 2)
            return false;
        for (int i = 0; i < count; ++i) {
            int overlaps = 0;
            for (int j = 0; j < count; ++j)
                if (j != i && lo[i] < hi[j] && lo[j] < hi[i])
                    ++overlaps;
            if (overlaps >= 2)
                return true;
        }
        return false;
    }

    void StripKeeping(SurfaceBoard& a, SurfaceBoard& b, std::initializer_list<SurfaceBoard*> kept)
    {
        struct Saved {
            SurfaceBoard* board;
            const BassBar *L, *U;
        } saved[2];
        int count = 0;
        for (SurfaceBoard* k : kept)
            saved[count++] = {k, k->L, k->U};
        Strip(a, b, 0, Listed(2), Listed(3));
        for (int i = 0; i < count; ++i) {
            saved[i].board->L = saved[i].L;
            saved[i].board->U = saved[i].U;
        }
    }

    void Saddle()
    {
        int f = 0, x = 0;
        const bool overlap = SaddleTest(f, x);
        if (!overlap) {
            Strip(B(0), B(1), 0, Listed(2), Listed(3));
            w_ = 2;
            return;
        }
        if (w_ == 3) {
            if (f == 1) {
                SurfaceBoard& k = boards_[BoardOfBar(B(2).L)];
                if (!(k.flags & kWall))
                    return;
                StripKeeping(B(0), B(1), {&k});
                Strip(B(2), k, 2, Listed(2), Listed(3));
            } else if (f == 0 || f == 2) {
                if (x == 2) {
                    const int third = (boards_[1].flags & kWall) ? 1 : 3;
                    Strip(boards_[0], boards_[2], 1, &boards_[third], n_ == 4 ? &boards_[4 - third] : nullptr);
                } else {
                    const int third = (boards_[0].flags & kWall) ? 0 : 2;
                    Strip(boards_[1], boards_[3], 1, &boards_[third], n_ == 4 ? &boards_[2 - third] : nullptr);
                }
            }
            return;
        }
        if (f == 2) {
            if (B(2).alongX == B(3).alongX) {
                Strip(B(2), B(3), 0, Listed(2), Listed(3));
                Strip(B(0), B(1), 0, Listed(2), Listed(3));
                return;
            }
            SurfaceBoard& k2 = boards_[BoardOfBar(B(2).L)];
            SurfaceBoard& k3 = boards_[BoardOfBar(B(3).L)];
            StripKeeping(B(0), B(1), {&k2, &k3});
            Strip(B(2), k2, 2, Listed(2), Listed(3));
            Strip(B(3), k3, 2, Listed(2), Listed(3));
        } else if (f == 4) {
            Strip(boards_[0], boards_[2], 0, Listed(2), Listed(3));
            Strip(boards_[1], boards_[3], 0, Listed(2), Listed(3));
        }
    }

    // Whether a board stops zipping at its U; it then may get the top flag.
    bool StopsAt(SurfaceBoard& b)
    {
        const BassBar* U = b.U;
        if (!StartsRun(U) && !Painted(U)) {
            if (Vertical(First(U)))
                b.flags |= kTop;
            return true;
        }
        return H(U) >= zhi_;
    }

    // Moves a zipping board on; false when it must stop instead (last bar, or two full
    // bars in a row).
    bool StepOn(SurfaceBoard& b)
    {
        if (b.UIsLast() || (IsFull(b.U + 1) && IsFull(b.U)))
            return false;
        Advance(b);
        return true;
    }

    void SkipToEnd(SurfaceBoard* t)
    {
        if (!t)
            return;
        while (t->U != t->end)
            Advance(*t);
        t->flags = 0;
    }

    // A wall strip between boards a and b; mode 0 plain, 1 with side fills along `third`,
    // 2 pairing a board with the one its outline faces.
    void Strip(SurfaceBoard& a, SurfaceBoard& b, int mode, SurfaceBoard* third, SurfaceBoard* fourth)
    {
        if (a.AtEnd() || b.AtEnd())
            return;
        if (Painted(a.L) && Painted(a.U) && Painted(b.L) && Painted(b.U) && H(a.L) == H(b.L))
            PaintedLevel(a, b, true, third, fourth);
        txpos pa = BarPoint(a, a.L), pb = BarPoint(b, b.L);
        if (mode == 1 && H(a.L) != H(b.L)) {
            if (!EndsRun(a.L) && !EndsRun(b.L))
                SideFill(third, H(a.L) < H(b.L) ? pa : pb, H(a.L) < H(b.L) ? pb : pa);
            else
                SkipToEnd(third);
        }
        // The two outlines are stitched in height order: the board whose next bar lies lower
        // moves on, so that every triangle spans the two outlines at the heights it joins. At
        // one height a rise goes before a step along the level, so that both outlines reach a
        // level before either crosses it.
        const auto rises = [](const SurfaceBoard& s) { return H(s.L) < H(s.U); };
        bool activeA = true, activeB = true;
        while (activeA || activeB) {
            if (activeA && (!activeB || H(a.U) < H(b.U) || (H(a.U) == H(b.U) && (rises(a) || !rises(b))))) {
                const txpos next = BarPoint(a, a.U);
                Triangle(pa, next, pb, a.U->CL, OutlineOutward(a, a.L, pa, next), First(a.L), Second(a.U),
                         mode == 2 ? First(a.U) : First(b.L));
                pa = next;
                activeA = !StopsAt(a) && StepOn(a);
            } else {
                const txpos next = BarPoint(b, b.U);
                Triangle(pb, pa, next, b.U->CL, OutlineOutward(b, b.L, pb, next), First(b.L), Second(b.U),
                         First(a.L));
                pb = next;
                activeB = !StopsAt(b) && StepOn(b);
            }
        }
        FinishStrip(a, b, mode, pa, pb, third, fourth);
    }

    void FinishStrip(SurfaceBoard& a, SurfaceBoard& b, int mode, txpos pa, txpos pb, SurfaceBoard* third,
                     SurfaceBoard* fourth)
    {
        const bool levels = std::fabs(pa.z - pb.z) < kTolerance;
        if (Painted(a.L) && Painted(a.U) && Painted(b.L) && Painted(b.U) && levels)
            PaintedLevel(a, b, false, third, fourth);
        if (mode == 1 && !levels) {
            if (!StartsRun(a.U) && !StartsRun(b.U))
                SideFill(third, pa.z < pb.z ? pa : pb, pa.z < pb.z ? pb : pa);
            else
                SkipToEnd(third);
        }
        for (SurfaceBoard* s : {&a, &b}) {
            if (s->flags & kTop)
                continue;
            Advance(*s);
            if (s->U == s->end) {
                s->flags = 0;
            } else if (!StartsRun(s->U) && Vertical(First(s->U)) && !Painted(s->U)) {
                s->flags |= kTop;
            }
        }
    }

    // A level where both boards' outlines are painted: closes the floor or ceiling of the
    // painted band between the two boards' ends.
    void PaintedLevel(SurfaceBoard& a, SurfaceBoard& b, bool upper, SurfaceBoard* third, SurfaceBoard* fourth)
    {
        const BassBar* aFirst = upper ? a.U : a.L;
        const BassBar* aSecond = upper ? a.L : a.U;
        const BassBar* bFirst = upper ? b.U : b.L;
        const BassBar* bSecond = upper ? b.L : b.U;
        if (!IsFull(aSecond) || !IsFull(bSecond))
            return;
        const double z = Z(a.L);
        const txpos p1 = Along(a, FromStart(aFirst) ? kBassFullWidth : 0, z);
        const txpos p2 = Along(b, FromStart(bFirst) ? kBassFullWidth : 0, z);
        const bool sameX = std::fabs(p1.x - p2.x) < kTolerance, sameY = std::fabs(p1.y - p2.y) < kTolerance;
        if (sameX && sameY)
            return;
        if (!sameX && !sameY) {
            if (n_ == 4 && third && fourth && third->L != third->end && fourth->L != fourth->end &&
                IsFull(third->L) && IsFull(fourth->L)) {
                const txpos K = a.alongX ? txpos{p1.x, p2.y, z} : txpos{p2.x, p1.y, z};
                FlatTriangle(p1, p2, K, aFirst->CU, upper);
            }
            return;
        }
        if (third && (third->flags & kTop)) {
            third->flags &= ~kTop;
            AdvanceClearingAtEnd(*third);
        }
    }

    // The fill along board t between the lower strip point `from` and the higher `to`.
    void SideFill(SurfaceBoard* t, txpos from, txpos to)
    {
        if (!t || !t->flags || t->AtEnd())
            return;
        const uint32_t a0 = static_cast<uint32_t>(std::lround(from.z / zStep_));
        const double za = from.z, zb = to.z;
        const double cA = t->alongX ? from.y : from.x, cB = t->alongX ? to.y : to.x;
        while (H(t->L) < a0) {
            if (t->UIsLast())
                return;
            Advance(*t);
        }
        auto across = [&](txpos q) {
            const double c = zb > za ? cA + (q.z - za) / (zb - za) * (cB - cA) : cA;
            return t->alongX ? txpos{q.x, c, q.z} : txpos{c, q.y, q.z};
        };
        const bool fromStart = MeasuredFromStart(*t, t->L);
        auto onT = [&](const BassBar* bar) {
            const int32_t p = PFull(bar);
            return Along(*t, fromStart ? p : kBassFullWidth - p, Z(bar));
        };
        while (!t->AtEnd()) {
            const BassBar *L = t->L, *U = t->U;
            const txpos QL = onT(L), QU = onT(U), QL2 = across(QL), QU2 = across(QU);
            const txpos outward = OutlineOutward(*t, L, QL, QU);
            Triangle(QL, QU, QL2, U->CL, outward, First(L), Second(U), First(L));
            Triangle(QL2, QU, QU2, U->CL, outward, First(L), Second(U), First(L));
            if (Z(U) >= zb - kTolerance && !Painted(U)) {
                if (!StartsRun(U) && Vertical(First(U))) {
                    const txpos E = Along(*t, fromStart ? 0 : kBassFullWidth, Z(U));
                    const txpos E2 = t->alongX ? txpos{E.x, cB, E.z} : txpos{cB, E.y, E.z};
                    const txpos up{0, 0, 1};
                    Triangle(QU, E, QU2, U->CU, up, First(U), Second(U), First(L));
                    Triangle(QU2, E, E2, U->CU, up, First(U), Second(U), First(L));
                    for (int i = 0; i < 3 && i < n_; ++i)
                        B(i).flags &= ~kTop;
                }
                AdvanceClearingAtEnd(*t);
                return;
            }
            if (t->UIsLast())
                return;
            Advance(*t);
        }
    }

    const SLbass& stock_;
    SLfacet* facet_;
    const double d_, u_, zStep_;
    const uint32_t zlo_, zhi_;
    const double* table_;
    SurfaceBoard boards_[4];
    int list_[4] = {kNoBoard, kNoBoard, kNoBoard, kNoBoard};
    int n_ = 0;
    int w_ = 0;
    bool progress_ = false;
    bool bottomMade_ = false;
    uint32_t lastBottom_ = 0;
};

} // namespace

SL_API int slCreateSurfaceBass(SLbass* bass, SLfacet* facet, int column, int row, int h1, int h2)
{
    if (!BassHasStore(bass) || !facet)
        return kSlErrGeneral;
    return TileSurface(*bass, facet, column, row, h1, h2).Run();
}
