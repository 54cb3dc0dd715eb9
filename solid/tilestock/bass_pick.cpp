// Picking on the tile stock: the four boards around the picked tile (its X and Y board and
// the boards of the next column and row that close it) are cut at the picked height; the
// first crossing that lies inside a board gives the point, the crossing's bar the normal,
// or the plane through the outline points of two boards where the surface is slanted.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <memory>

#include "sl_bass_pick.h"
#include "sl_box.h"
#include "sl_geom_status.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "sl_view_bass.h"
#include "tilestock/bass_feature_pick.h"
#include "tilestock/bass_record.h"
#include "tx_format.h"

namespace {

constexpr int kBoards = 4;
constexpr int32_t kNoCrossing = -1;
constexpr double kNormalZero = 1e-10;

// Where one board's outline crosses the picked height.
struct BoardCrossing {
    int32_t position = kNoCrossing; // 0..1024 along the board, kBassFullWidthMark at its far end
    int side = -1;                  // -1 measured from the board's start, +1 from its end, 0 unclear
    const BassBar* bar = nullptr;
    const BassBar* lower = nullptr;
    const BassBar* upper = nullptr;
    bool onBar = false;             // the height is that of a bar
    tagNrm8s normal{};

    bool Missing() const { return position == kNoCrossing; }
    bool FullWidth() const { return position == kBassFullWidthMark; }
};

// The boards examined, in order: the tile's X board (lower y edge), its Y board (lower x
// edge), the Y board of the next column (upper x edge), the X board of the next row.
struct BoardPlace {
    int set;           // 0 X board, 1 Y board
    int column, row;   // the tile owning the board
};

struct PickQuery {
    int32_t column = 0, row = 0, z = 0;
    int32_t result = -1;
    BoardCrossing crossings[kBoards];
    BoardPlace places[kBoards]{};
    txpos point{0, 0, 0};
    txpos normal{0, 0, 0};
    int used = -1; // the crossing that gave the point
};

bool AtFarEnd(const BassBar& bar)
{
    return bar.Position() >= kBassFullWidth;
}

int SideOf(const BassBar& bar)
{
    return (bar.Aux & kBarSign) ? -1 : +1;
}

tagNrm8s Packed(const int8_t v[3])
{
    return {v[0], v[1], v[2], 0};
}

void FillCrossing(const BassBar& lower, const BassBar& upper, uint32_t h, BoardCrossing& c)
{
    const int64_t zl = lower.Z(), zu = upper.Z(), pl = lower.Position(), pu = upper.Position();
    c.lower = &lower, c.upper = &upper;
    int64_t position = 0;
    if (h == zu) {
        c.bar = &upper;
        c.onBar = true;
        c.normal = Packed(AtFarEnd(upper) && (upper.Aux & kBarUpperSolid) ? upper.L : upper.U);
        // Also a segment of no height (no slope to follow): the bar's own position stands.
        position = pu;
    } else if (h == zl) {
        c.bar = &lower;
        c.onBar = true;
        c.normal = Packed(AtFarEnd(lower) && (lower.Aux & kBarLowerSolid) ? lower.U : lower.L);
        position = pl;
    } else {
        c.bar = &lower;
        c.normal = Packed(lower.U);
        position = (pu * (static_cast<int64_t>(h) - zl) + (zu - static_cast<int64_t>(h)) * pl) / (zu - zl);
    }
    c.position = position >= kBassFullWidth ? kBassFullWidthMark : static_cast<int32_t>(position);
    const bool lowerCounts = !AtFarEnd(lower), upperCounts = !AtFarEnd(upper);
    if (lowerCounts && upperCounts)
        c.side = SideOf(lower) == SideOf(upper) ? SideOf(lower) : 0;
    else if (lowerCounts || upperCounts)
        c.side = SideOf(lowerCounts ? lower : upper);
    else
        c.side = -1;
}

// Walks the chains of a board for the segment that spans height h.
BoardCrossing CrossBoard(const BassBarVector* board, uint32_t h)
{
    BoardCrossing c;
    if (!board)
        return c;
    const BassBar* previous = nullptr;
    for (const BassBar& bar : *board) {
        if (bar.Class() == kBarUpperSolid) {
            previous = &bar;
            continue;
        }
        if (previous && previous->Z() <= h && h <= bar.Z()) {
            FillCrossing(*previous, bar, h, c);
            return c;
        }
        if (bar.Class() == kBarClassMask)
            previous = &bar;
    }
    return c;
}

// The grid point (x, y) of a position on board k of the query, with its measuring side.
void BoardPoint(const SLbass* stock, const PickQuery& q, int k, int32_t position, int side, double* x, double* y)
{
    const double d = stock->dTileSize;
    const BoardPlace& p = q.places[k];
    const double along = side < 0 ? position * d / kBassFullWidth : d - position * d / kBassFullWidth;
    const double x0 = p.column * d, y0 = p.row * d;
    *x = p.set == 0 ? x0 + along : x0;
    *y = p.set == 0 ? y0 : y0 + along;
}

txpos BarPoint(const SLbass* stock, const PickQuery& q, int k, const BassBar& bar)
{
    double x = 0, y = 0;
    BoardPoint(stock, q, k, bar.Position() > kBassFullWidth ? kBassFullWidth : bar.Position(), SideOf(bar), &x, &y);
    return {x, y, bar.Z() * stock->pTiles->dZStep};
}

txpos Snapped(txpos n)
{
    auto snap = [](double v) { return std::fabs(v) < kNormalZero ? 0.0 : v; };
    return {snap(n.x), snap(n.y), snap(n.z)};
}

// On a slanted surface two boards' segments give four outline points; the plane through
// them is a better normal than a bar's packed one. Turned to agree with the stored normal.
txpos PlaneNormal(const SLbass* stock, const PickQuery& q, txpos stored)
{
    txpos pts[4];
    int n = 0;
    for (int k = 0; k < kBoards && n < 4; ++k) {
        const BoardCrossing& c = q.crossings[k];
        if (c.Missing() || c.FullWidth())
            continue; // a board full across has no outline point of its own
        pts[n++] = BarPoint(stock, q, k, *c.lower);
        pts[n++] = BarPoint(stock, q, k, *c.upper);
    }
    if (n < 4)
        return stored;
    const txpos third = slvec::Length(slvec::Sub(pts[0], pts[2])) < kNormalZero ? pts[3] : pts[2];
    txpos normal = slvec::Cross(slvec::Sub(pts[1], pts[0]), slvec::Sub(third, pts[0]));
    const double length = slvec::Length(normal);
    if (length < kNormalZero)
        return stored;
    normal = slvec::Scale(normal, 1.0 / length);
    if (slvec::Dot(normal, stored) < 0)
        normal = slvec::Scale(normal, -1.0);
    return Snapped(normal);
}

bool PickInGrid(const BassTiles& t, int32_t column, int32_t row, int32_t z)
{
    // The boards of the next column and row close the tile: the last ones have none.
    return column >= 0 && row >= 0 && column + 1 < t.nTileCntX && row + 1 < t.nTileCntY && z >= 0 &&
           static_cast<uint32_t>(z) <= kBassZMax;
}

// The first crossing inside a board gives the point; a flat top where every board is full
// width gives the corner of the first board whose crossing lies on a bar.
int ChooseCrossing(const PickQuery& q, int missing)
{
    for (int k = 0; k < kBoards; ++k)
        if (!q.crossings[k].Missing() && !q.crossings[k].FullWidth())
            return k;
    if (missing > 0)
        return kSlNoIndex;
    for (int k = 0; k < kBoards; ++k)
        if (q.crossings[k].onBar)
            return k;
    return 0;
}

void RunQuery(SLbass* stock, PickQuery& q)
{
    const BassTiles& t = *stock->pTiles;
    q.result = -1;
    if (!BassHasStore(stock) || !PickInGrid(t, q.column, q.row, q.z))
        return;
    const BoardPlace places[kBoards] = {
        {0, q.column, q.row}, {1, q.column, q.row}, {1, q.column + 1, q.row}, {0, q.column, q.row + 1}};
    int missing = 0;
    for (int k = 0; k < kBoards; ++k) {
        q.places[k] = places[k];
        const int32_t tile = BassTileNumber(t, places[k].column, places[k].row);
        q.crossings[k] = CrossBoard(BassBoard(stock, places[k].set, tile), static_cast<uint32_t>(q.z));
        missing += q.crossings[k].Missing();
    }
    if (missing >= 3)
        return;
    const int k = ChooseCrossing(q, missing);
    if (k < 0)
        return;
    const BoardCrossing& c = q.crossings[k];
    double x = 0, y = 0;
    if (c.FullWidth()) {
        BoardPoint(stock, q, k, 0, -1, &x, &y); // the board's start: a tile corner
    } else {
        if (c.side == 0)
            return;
        BoardPoint(stock, q, k, c.position, c.side, &x, &y);
    }
    const txpos grid{x + stock->BassOriginInWorld.x, y + stock->BassOriginInWorld.y,
                     q.z * t.dZStep + stock->BassOriginInWorld.z};
    q.point = slMultiM4x4(grid, &stock->MatPlacement);
    txpos normal = Snapped(slNrm8ToFPos3(c.normal));
    if (missing > 0 || !c.FullWidth())
        normal = PlaneNormal(stock, q, normal);
    q.normal = Snapped(slMultiM3x3(normal, &stock->MatPosture));
    q.used = k;
    q.result = 0;
}

void RecordPick(SLbass* stock, const PickQuery& q)
{
    BassTiles& t = *stock->pTiles;
    const BoardCrossing& c = q.crossings[q.used];
    if (!c.bar)
        return;
    if (!t.pFeaturePick)
        t.pFeaturePick = std::make_shared<CBassFeaturePick>();
    t.pFeaturePick->Add({q.point, q.normal, BassTileNumber(t, q.column, q.row), *c.bar,
                         static_cast<uint8_t>(c.onBar), -1.0});
}

PickQuery StoredPick(SLbass* stock)
{
    PickQuery q;
    q.column = stock->pTiles->nPickX;
    q.row = stock->pTiles->nPickY;
    q.z = stock->pTiles->nPickZ;
    RunQuery(stock, q);
    if (q.result == 0)
        RecordPick(stock, q);
    return q;
}

void PutText(wchar_t* text, int size, const std::wstring& line)
{
    if (!text || size <= 0)
        return;
    const size_t n = std::min(line.size(), static_cast<size_t>(size - 1));
    std::wmemcpy(text, line.data(), n);
    text[n] = L'\0';
}

} // namespace

int slBassPickGetCoord(SLbass* stock, txpos* point, txpos* normal)
{
    if (!stock || !stock->pTiles)
        return kSlErrGeneral;
    const PickQuery q = StoredPick(stock);
    if (point)
        *point = q.point;
    if (normal)
        *normal = q.normal;
    return q.result;
}

int slBassPickProcess(SLview* view, SLbass* stock, wchar_t* tileText, int tileTextSize, wchar_t* pointText,
                      int pointTextSize, int* column, int* row, int drawMode)
{
    if (!view || !stock || !stock->pTiles)
        return kSlErrGeneral;
    const int drawn = slShowBass_OLD(drawMode | kBassShowPick, stock, view, 0, nullptr);
    if (column)
        *column = stock->pTiles->nPickX;
    if (row)
        *row = stock->pTiles->nPickY;
    if (drawn != 0 || !stock->pTiles->bPicked)
        return kSlBassPickMissed;
    const PickQuery q = StoredPick(stock);
    PutText(tileText, tileTextSize,
            TxFormatString(L"X_TileNo %4ld:\tY_TileNo %4ld:\tGetZ %10ld:\r\n\t", static_cast<long>(q.column),
                           static_cast<long>(q.row), static_cast<long>(q.z)));
    PutText(pointText, pointTextSize,
            TxFormatString(L"X: %10.4lf    Y: %10.4lf    Z: %10.4lf \r\n Result: %ld\r\n", q.point.x, q.point.y,
                           q.point.z, static_cast<long>(q.result)));
    return 0;
}

void slBassDebugPickedTile(SLbass* stock, long& column, long& row, long& tile)
{
    if (!stock || !stock->pTiles)
        return;
    const BassTiles& t = *stock->pTiles;
    column = t.nPickX;
    row = t.nPickY;
    tile = static_cast<long>(t.nPickY) * t.nTileCntX + t.nPickX + 1;
}
