// Trimming for the IGES import: a node table over a surface's parameter domain classified by
// loop crossings, and the strip triangles clipped where a loop crosses them.
#include "work/iges/iges_trim.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/engine_status.h"

namespace {

// Turns a surface's trim loops into a grid of inside and outside nodes, then cuts strips of sample
// cells along those loops into triangles. igesBuildTrimTable sizes the grid, records where each
// loop segment crosses the grid lines, and walks every column flipping a state at odd crossing
// counts. igesTriangulateStrip then takes the cells between two sample columns; the four corner
// flags select a row of the clip table, and the recorded crossings give the cut points. A strip
// that refers to a table needs it built beforehand.
constexpr long kMargin = 15;
constexpr double kCrossSteps = 255;
// Sample positions are computed as origin + k step; a tiny lift keeps them in their cell.
constexpr double kIndexLift = 1e-7;

// An offset of 2.5 with step 1 gives 2, and 2.99999999 gives 3 thanks to the lift. The range is
// checked before the cast, since converting an unrepresentable double to long is undefined.
long cellIndex(double offset, double step)
{
    const double k = std::floor(offset / step + kIndexLift);
    if (!std::isfinite(k) || k < -1e9 || k > 1e9)
        return kNoIndex;
    return static_cast<long>(k);
}

// Half a cell becomes 127, because 127.5 is truncated. The clamp keeps rounding noise at the
// cell's edges within 0 to 255.
uint16_t crossPosition(double within, double step)
{
    const double p = std::clamp(within * kCrossSteps / step, 0.0, kCrossSteps);
    const auto v = static_cast<uint16_t>(p);
    return v == 0 ? 1 : v; // 0 means "no crossing"
}

// The lines origin + k step (k from 0 to count - 1) that a segment from (a0, b0) to
// (a1, b1) strictly passes along its first coordinate, each with the segment's b there.
template <class Mark>
void crossLines(double a0, double b0, double a1, double b1, double origin, double step, long count, Mark mark)
{
    // A segment parallel to the lines crosses none of them, and the slope below would divide by
    // zero.
    if (a0 == a1)
        return;
    const long k0 = cellIndex(a0 - origin, step), k1 = cellIndex(a1 - origin, step);
    for (long k = std::max(std::min(k0, k1) + 1, 0L); k <= std::min(std::max(k0, k1), count - 1); ++k) {
        const double a = origin + static_cast<double>(k) * step;
        mark(k, b0 + (a - a0) * (b1 - b0) / (a1 - a0));
    }
}

void addSegment(IgesTrimTable& t, double u0, double v0, double u1, double v1)
{
    if (!std::isfinite(u0) || !std::isfinite(v0) || !std::isfinite(u1) || !std::isfinite(v1))
        return;
    crossLines(u0, v0, u1, v1, t.uo, t.du, t.columns, [&t](long c, double v) {
        const long r = t.rowOf(v);
        IgesTrimCell& cell = t.at(c, r);
        // A later crossing in the same cell replaces the position, while the count goes on
        // growing. Only column crossings are counted, because the inside walk runs along columns.
        cell.colCross = crossPosition(v - (t.vo + static_cast<double>(r) * t.dv), t.dv);
        ++cell.crossCount;
    });
    crossLines(v0, u0, v1, u1, t.vo, t.dv, t.rows, [&t](long r, double u) {
        const long c = t.columnOf(u);
        t.at(c, r).rowCross = crossPosition(u - (t.uo + static_cast<double>(c) * t.du), t.du);
    });
}

void addLoop(IgesTrimTable& table, const IgesPointList& loop)
{
    // Just the listed points are joined, so a loop has to repeat its first point at the end to be
    // closed.
    for (size_t k = 0; k + 1 < loop.size(); ++k)
        addSegment(table, loop.x[k], loop.y[k], loop.x[k + 1], loop.y[k + 1]);
}

// Corners and crossing points of a cell, by label: c00, c10, c01, c11, B, L, R, T.
enum Label : uint8_t { C00, C10, C01, C11, B, L, R, T };

// Up to four triangles, each given by three indices into the point array p of emitCell.
struct TriangleSet {
    uint8_t count;
    uint8_t labels[4][3];
};

// The triangles kept of a cell by its inside corners (bit 0 c00, 1 c10, 2 c01, 3 c11).
constexpr TriangleSet kClipTable[16] = {
    {0, {}},
    {1, {{C00, B, L}}},
    {1, {{C10, B, R}}},
    {2, {{C00, C10, R}, {C00, L, R}}},
    {1, {{C01, T, L}}},
    {2, {{C01, C00, B}, {C01, T, B}}},
    {4, {{C10, R, T}, {C10, C01, T}, {C10, C01, L}, {C10, B, L}}},
    {3, {{C00, C10, C01}, {R, C10, C01}, {R, T, C01}}},
    {1, {{C11, T, R}}},
    {4, {{C00, B, R}, {C00, C11, R}, {C00, C11, T}, {C00, L, T}}},
    {2, {{C10, C11, T}, {C10, B, T}}},
    {3, {{C10, C11, C00}, {T, C11, C00}, {T, L, C00}}},
    {2, {{C11, C01, L}, {C11, R, L}}},
    {3, {{C01, C00, C11}, {B, C00, C11}, {B, R, C11}}},
    {3, {{C11, C01, C10}, {L, C01, C10}, {L, B, C10}}},
    {0, {}}, // all four: as an untrimmed cell
};

void emitCell(const IgesStrip& s, long k, const IgesTriangleSink& sink)
{
    const std::vector<txpos>& prev = *s.previous;
    const std::vector<txpos>& cur = *s.current;
    txpos p[8];
    // The labels are fixed in the parameter domain, the first digit for u and the second for v.
    // With alongU the two sample columns differ in v, otherwise in u, so the neighbours swap
    // places.
    if (s.alongU) {
        p[C00] = prev[static_cast<size_t>(k)];
        p[C10] = prev[static_cast<size_t>(k) + 1];
        p[C01] = cur[static_cast<size_t>(k)];
        p[C11] = cur[static_cast<size_t>(k) + 1];
    } else {
        p[C00] = prev[static_cast<size_t>(k)];
        p[C10] = cur[static_cast<size_t>(k)];
        p[C01] = prev[static_cast<size_t>(k) + 1];
        p[C11] = cur[static_cast<size_t>(k) + 1];
    }
    const double u = s.u + (s.alongU ? static_cast<double>(k) * s.du : 0);
    const double v = s.v + (s.alongU ? 0 : static_cast<double>(k) * s.dv);
    int mask = 15;
    const IgesTrimTable* t = s.table;
    long c = 0, r = 0;
    if (t) {
        c = t->columnOf(u);
        r = t->rowOf(v);
        // The bit order must match kClipTable: with c00 and c10 inside the mask is 1 + 2 = 3,
        // whose row keeps the lower part of the cell up to L and R.
        mask = (t->at(c, r).inside ? 1 : 0) | (t->at(c + 1, r).inside ? 2 : 0) | (t->at(c, r + 1).inside ? 4 : 0) |
               (t->at(c + 1, r + 1).inside ? 8 : 0);
    }
    if (mask == 15) {
        // Both pairs run the same way round in (u, v) but split the cell along different
        // diagonals, C10 to C01 here and C00 to C11 for alongU.
        const uint8_t two[2][3] = {{C00, C10, C01}, {C11, C01, C10}};
        const uint8_t twoU[2][3] = {{C01, C00, C11}, {C10, C11, C00}};
        for (const auto& tri : s.alongU ? twoU : two) {
            const txpos corners[3] = {p[tri[0]], p[tri[1]], p[tri[2]]};
            sink(corners);
        }
        return;
    }
    const TriangleSet& set = kClipTable[mask];
    if (set.count == 0)
        return;
    const IgesEvaluator& eval = *s.evaluate;
    // A cell stores just its lower and left crossings, so R comes from the next column's cell and
    // T from the next row's. A stored 127 lies at 127/255, about 0.498 of the cell. The table is
    // non-null here, since without one the mask stays 15.
    p[B] = eval(u + s.du * t->at(c, r).rowCross / kCrossSteps, v);
    p[L] = eval(u, v + s.dv * t->at(c, r).colCross / kCrossSteps);
    p[R] = eval(u + s.du, v + s.dv * t->at(c + 1, r).colCross / kCrossSteps);
    p[T] = eval(u + s.du * t->at(c, r + 1).rowCross / kCrossSteps, v + s.dv);
    for (int i = 0; i < set.count; ++i) {
        const txpos corners[3] = {p[set.labels[i][0]], p[set.labels[i][1]], p[set.labels[i][2]]};
        sink(corners);
    }
}

} // namespace

const IgesTrimCell& IgesTrimTable::at(long column, long row) const
{
    // Requires a built table, as an empty cell vector has no cell 0 to fall back on.
    if (column < 0 || row < 0 || column >= columns || row >= rows)
        return cells[0];
    return cells[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
}

IgesTrimCell& IgesTrimTable::at(long column, long row)
{
    return const_cast<IgesTrimCell&>(static_cast<const IgesTrimTable*>(this)->at(column, row));
}

long IgesTrimTable::columnOf(double u) const { return cellIndex(u - uo, du); }
long IgesTrimTable::rowOf(double v) const { return cellIndex(v - vo, dv); }

// The box is left unwritten when the result is false. Null loops are skipped, and the first point
// seeds all four bounds.
bool igesTrimLoopBox(const std::vector<const IgesPointList*>& loops, double box[4])
{
    bool any = false;
    for (const IgesPointList* loop : loops) {
        for (size_t i = 0; loop && i + 1 < loop->size(); ++i) {
            const double u = loop->x[i], v = loop->y[i];
            box[0] = any ? std::min(box[0], u) : u;
            box[1] = any ? std::max(box[1], u) : u;
            box[2] = any ? std::min(box[2], v) : v;
            box[3] = any ? std::max(box[3], v) : v;
            any = true;
        }
    }
    return any;
}

long igesBuildTrimTable(IgesTrimTable& table, const IgesPointList* outer, const std::vector<IgesPointList>& inner,
                        const double range[4], double du, double dv)
{
    // A range 10 wide with du 0.5 gives 20 + 30 = 50 columns. The sizes stay doubles until
    // checked, so a huge or infinite value never reaches the cast.
    const double columns = std::floor((range[1] - range[0]) / du) + 2 * kMargin;
    const double rows = std::floor((range[3] - range[2]) / dv) + 2 * kMargin;
    // The negated comparisons also refuse a NaN step.
    if (!(du > 0) || !(dv > 0) || !std::isfinite(columns) || !std::isfinite(rows) ||
        columns * rows > static_cast<double>(kIgesMaxTrimCells))
        return kEngNoMemory;
    table.columns = static_cast<long>(columns);
    table.rows = static_cast<long>(rows);
    table.du = du;
    table.dv = dv;
    // The origin lies 15 steps before the range, so range[0] falls on column 15.
    table.uo = range[0] - kMargin * du;
    table.vo = range[2] - kMargin * dv;
    try {
        table.cells.assign(static_cast<size_t>(table.columns) * static_cast<size_t>(table.rows), IgesTrimCell{});
    } catch (const std::bad_alloc&) {
        return kEngNoMemory;
    }
    if (outer && outer->size() >= 2)
        addLoop(table, *outer);
    for (const IgesPointList& loop : inner)
        addLoop(table, loop);
    // without an outer loop the domain's boundary is the outer one: the walk starts inside
    const uint16_t start = outer ? 0 : 1;
    for (long c = 0; c < table.columns; ++c) {
        uint16_t state = start;
        for (long r = 0; r < table.rows; ++r) {
            IgesTrimCell& cell = table.at(c, r);
            // The state is stored before this cell's crossings are applied, because they lie
            // beyond its node. With single crossings in rows 16 and 20 and a start of 0, nodes 17
            // to 20 are inside.
            cell.inside = state;
            if (cell.crossCount % 2 == 1)
                state ^= 1;
        }
    }
    return 0;
}

void igesTriangulateStrip(const IgesStrip& strip, const IgesTriangleSink& sink)
{
    // Columns of unequal length are joined up to the shorter one; n samples give n - 1 cells, and
    // fewer than two give none.
    const size_t rows = std::min(strip.previous->size(), strip.current->size());
    for (size_t k = 0; k + 1 < rows; ++k)
        emitCell(strip, static_cast<long>(k), sink);
}
