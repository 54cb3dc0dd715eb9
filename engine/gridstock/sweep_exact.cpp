// The exact test of a swept solid against the 5-axis stock: segments through the flagged
// blocks' spans cast against its triangles, the overlaps marked.
#include "gridstock/sweep_exact.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gridstock/cell_spans.h"
#include "gridstock/grid_image.h"
#include "gridstock/grid_model.h"
#include "sl_facets.h"

namespace {

// The stride is fixed, whatever blockColumns is: with 4 columns in use, the block at row 2, column
// 3 is still number 23.
constexpr int32_t kBlocksPerRow = 10; // the builder's block table is 10 x 10

// The block's range of a part kind (tool kinds share the tool range) and whether it is set.
bool rangeOf(const SweepBlock& b, uint16_t kind, int32_t* lo, int32_t* hi)
{
    // The bounds are written before the bits are tested, so a caller may read them only after a
    // true result.
    switch (kind) {
    case kSweepTool:
    case kSweepUserTool:
        *lo = b.toolMin, *hi = b.toolMax;
        // Both bits of the pair must be set; a range with just one of them counts as unset and the
        // block is passed over.
        return (b.rangeBits & 0x3) == 0x3;
    case kSweepHolder:
        *lo = b.holderMin, *hi = b.holderMax;
        return (b.rangeBits & 0xC0) == 0xC0;
    case kSweepAttachment:
        *lo = b.attachmentMin, *hi = b.attachmentMax;
        return (b.rangeBits & 0xC) == 0xC;
    default:
        return false;
    }
}

// Where the solid's faces cross one vertical segment: the highest upper-face and the lowest
// lower-face hit.
struct SegmentHits {
    bool upper = false, lower = false;
    double top = 0, bottom = 0;
};

// The comparisons are strict, so a triangle that merely touches the line is kept: corners at 2, 3
// and 5 are not beyond 2.
bool allBeyond(double a, double b, double c, double at) { return (a > at && b > at && c > at) || (a < at && b < at && c < at); }

// Runs from p (lower) to q (upper). The candidates are indices into facets, so both must come from
// the same solid. A near miss records no hit here but sets the touch flag, which
// sweepBuildFacetsFromElements reads at the end.
SegmentHits castSegment(const txpos& p, const txpos& q, const std::vector<SweptTriangle>& facets,
                        const std::vector<int32_t>& candidates, double tolerance)
{
    SegmentHits h;
    for (int32_t n : candidates) {
        const SweptTriangle& t = facets[static_cast<size_t>(n)];
        if (allBeyond(t[0].x, t[1].x, t[2].x, p.x) || allBeyond(t[0].y, t[1].y, t[2].y, p.y))
            continue;
        double z = 0;
        const int32_t hit = sweepSegmentHitsTriangle(p, q, t[0], t[1], t[2], &z, tolerance);
        if (hit == 1) {
            // The first hit replaces the initial 0 instead of being compared with it; otherwise a
            // solid lying wholly below model height 0 would report its top as 0.
            h.top = h.upper ? std::max(h.top, z) : z;
            h.upper = true;
        } else if (hit == 2) {
            h.bottom = h.lower ? std::min(h.bottom, z) : z;
            h.lower = true;
        }
    }
    return h;
}

// Rewrites a span the solid passes through from j to k (height units) into the list: a span
// with a side attribute is split around the marked band, one without keeps whole with its
// top or bottom face marked. False when the list has no room.
bool markSpan(const CellSpan& s, int32_t j, int32_t k, std::vector<CellSpan>& out)
{
    const int32_t top = s.top & kGridHeightBits, bottom = s.bottom & kGridHeightBits;
    CellSpan marked = s;
    if (s.sideAttr != 0) {
        // The overlap is cut to the span. For a span 10 to 50 with j = 20 and k = 30, the pieces
        // become 10 to 20, the band 20 to 30, and 30 to 50.
        const int32_t lo = std::max(j, bottom), hi = std::min(k, top);
        if (lo == hi) {
            if (hi == top)
                marked.topAttr = sweepInterferenceColour(s.topAttr);
            else if (lo == bottom)
                marked.bottomAttr = sweepInterferenceColour(s.bottomAttr);
        }
        // Room for all three pieces is checked before any is inserted, so a refusal leaves the
        // list as it was.
        if (out.size() + 3 > static_cast<size_t>(kMaxCellSpans))
            return false;
        CellSpan lower = s, band = marked, upper = marked;
        lower.top = static_cast<uint16_t>(lo);
        band.top = static_cast<uint16_t>(hi), band.bottom = static_cast<uint16_t>(lo);
        band.sideAttr = sweepInterferenceColour(s.sideAttr);
        upper.top = s.top, upper.bottom = static_cast<uint16_t>(hi);
        out.insert(out.end(), {lower, band, upper});
        return true;
    }
    // A solid that only touches at one height marks a single face, the top one taking precedence.
    if (k == j) {
        if (k == top)
            marked.topAttr = sweepInterferenceColour(s.topAttr);
        else if (j == bottom)
            marked.bottomAttr = sweepInterferenceColour(s.bottomAttr);
    } else {
        // With thickness, each face is judged on its own: for a span 10 to 50, j = 5 and k = 30
        // mark only the bottom, while j = 5 and k = 60 mark both.
        if (k >= top)
            marked.topAttr = sweepInterferenceColour(s.topAttr);
        if (j <= bottom)
            marked.bottomAttr = sweepInterferenceColour(s.bottomAttr);
    }
    if (out.size() + 1 > static_cast<size_t>(kMaxCellSpans))
        return false;
    marked.top = static_cast<uint16_t>(top), marked.bottom = static_cast<uint16_t>(bottom);
    out.push_back(marked);
    return true;
}

// Holds references only, so the grid, the facets and the candidate list must outlive it; it is
// built once per block and shared by its cells.
struct CellTest {
    const GridStock& g;
    const std::vector<SweptTriangle>& facets;
    const std::vector<int32_t>& candidates;
    int32_t rangeLo, rangeHi; // the block's range of the kind, widened by the margin
};

struct CellResult {
    int32_t marked;
    bool stored; // false when the pool could not hold the rebuilt stack
};

// Tests one cell's spans and stores the stack again when a span was marked.
CellResult testCell(const CellTest& t, int32_t c, int32_t w, std::vector<CellSpan>& spans, std::vector<CellSpan>& out)
{
    // A cell without spans reports stored as true, because false would end the whole block.
    CellRecord hit{};
    const int32_t n = gridGetCellStack(c, w, spans.data(), &hit);
    if (n <= 0)
        return {0, true};
    // The segment stands at origin plus index times cell size, with no half-cell shift: origin 0,
    // size 0.5 and column 4 give x = 2.
    const double px = t.g.originX + c * t.g.cellSize, py = t.g.originY + w * t.g.cellSize;
    out.clear();
    int32_t marked = 0;
    bool fits = true;
    for (int32_t i = 0; i < n; ++i) {
        const CellSpan& s = spans[static_cast<size_t>(i)];
        const int32_t top = s.top & kGridHeightBits, bottom = s.bottom & kGridHeightBits;
        SegmentHits h;
        // Spans outside the widened range skip the cast and keep h without hits, so they fall into
        // the copy branch below.
        if (top >= t.rangeLo && bottom <= t.rangeHi)
            h = castSegment({px, py, bottom / t.g.hs + t.g.originZ}, {px, py, top / t.g.hs + t.g.originZ}, t.facets,
                            t.candidates, t.g.cellSize);
        // Only a span with both an upper and a lower hit is marked. The others are copied
        // unchanged, since the store replaces the cell's whole stack and a span left out would be
        // lost. Once fits is false it stays false for the rest of the cell.
        if (!(h.upper && h.lower)) {
            fits = fits && out.size() < static_cast<size_t>(kMaxCellSpans);
            if (fits)
                out.push_back(s);
            continue;
        }
        SweepSampling& sampling = sweepSampling();
        // The cell loops in sweepStoreSpansToZmap read this flag at each step, so their stride
        // changes from 1 to 2 in the middle of a block.
        if (!sampling.on) {
            sampling.on = true;
            sampling.index = 0;
        }
        // Adding 0.5 before the truncating cast rounds non-negative heights to the nearest unit:
        // with origin 0 and hs 100, 1.237 becomes 124.
        const auto j = static_cast<int32_t>((h.bottom - t.g.originZ) * t.g.hs + 0.5);
        const auto k = static_cast<int32_t>((h.top - t.g.originZ) * t.g.hs + 0.5);
        fits = fits && markSpan(s, j, k, out);
        ++marked;
    }
    if (marked == 0 || !fits)
        return {marked, true}; // a stack past the span limit keeps its old spans
    // A return of 0 means the stack was stored; only then is the cell reported as changed to the
    // image.
    const bool stored = zmapStoreCellSpans(grdHeadRecord(t.g, c, w), static_cast<int32_t>(out.size()), out.data()) == 0;
    if (stored)
        grdImageChanged(c, w, c, w);
    return {marked, stored};
}

} // namespace

SweepSampling& sweepSampling()
{
    static SweepSampling sampling;
    return sampling;
}

// The test is on bounding boxes with closed limits, so it may keep a triangle that misses every
// cell; castSegment sorts those out. The far limit is one cell past the last column: first column
// 10 with 5 columns, origin 0 and size 1 covers x from 10 to 15.
std::vector<int32_t> sweepCollectBlockTriangles(const SweepBlock& b, const std::vector<SweptTriangle>& facets)
{
    const GridStock& g = grdModel();
    const double x0 = g.originX + b.firstColumn * g.cellSize, x1 = g.originX + (b.firstColumn + b.columns) * g.cellSize;
    const double y0 = g.originY + b.firstRow * g.cellSize, y1 = g.originY + (b.firstRow + b.rows) * g.cellSize;
    std::vector<int32_t> found;
    for (size_t i = 0; i < facets.size(); ++i) {
        const SweptTriangle& t = facets[i];
        // Given a braced list, std::minmax returns values rather than references, so the bindings
        // remain valid after this statement.
        const auto [lx, hx] = std::minmax({t[0].x, t[1].x, t[2].x});
        const auto [ly, hy] = std::minmax({t[0].y, t[1].y, t[2].y});
        if (lx <= x1 && hx >= x0 && ly <= y1 && hy >= y0)
            found.push_back(static_cast<int32_t>(i));
    }
    return found;
}

int32_t sweepStoreSpansToZmap(const SweepBlock& b, const std::vector<SweptTriangle>& facets, uint16_t kind)
{
    const GridStock& g = grdModel();
    // A block without candidates or without a set range returns before the random table is filled,
    // so it uses up no random numbers.
    const std::vector<int32_t> candidates = sweepCollectBlockTriangles(b, facets);
    int32_t lo = 0, hi = 0;
    if (candidates.empty() || !rangeOf(b, kind, &lo, &hi))
        return 0;
    SweepSampling& sampling = sweepSampling();
    // The table is refilled even while sampling is off, so the numbers a block gets depend on how
    // many blocks came before it and not on where the first hit fell.
    for (int32_t& r : sampling.table)
        r = static_cast<int32_t>(sampling.random() % 4);
    sampling.index = 0;
    // One cell width in height units, matching the tolerance of the cast: hs 100 and cell size 0.5
    // give 50, so a range of 200 to 300 is tested as 150 to 350. Without it, near misses just
    // outside the range would not set the touch flag.
    const auto e = static_cast<int32_t>(g.hs * g.cellSize + 0.5);
    const CellTest test{g, facets, candidates, lo - e, hi + e};
    // The buffers are reused between calls on a thread. spans has its full size because
    // gridGetCellStack writes through a bare pointer; out is only reserved and is cleared for each
    // cell.
    static thread_local std::vector<CellSpan> spans(kMaxCellSpans), out;
    out.reserve(kMaxCellSpans);
    int32_t hits = 0;
    for (int32_t v = 0; v < b.rows; v += sampling.on ? 2 : 1)
        for (int32_t u = 0; u < b.columns; u += sampling.on ? 2 : 1) {
            int32_t du = 0, dv = 0;
            if (sampling.on) {
                // The table is used cyclically. An entry encodes column offset r % 2 and row
                // offset r / 2, so 2 means (0, 1) and 3 means (1, 1). An offset past the block's
                // edge leaves that group untested but still uses its entry.
                const int32_t r = sampling.table[static_cast<size_t>(sampling.index)];
                sampling.index = (sampling.index + 1) % static_cast<int32_t>(sampling.table.size());
                du = r % 2, dv = r / 2;
                if (u + du >= b.columns || v + dv >= b.rows)
                    continue;
            }
            const int32_t c = b.firstColumn + u + du, w = b.firstRow + v + dv;
            const CellSpan& head = gridCellPtr(grdHeadRecord(g, c, w))->span;
            if (head.top == 0 && head.bottom == 0)
                continue;
            const CellResult r = testCell(test, c, w, spans, out);
            hits += r.marked;
            if (!r.stored)
                return hits; // the pool is exhausted: the grid's own handling applies
        }
    return hits;
}

int32_t sweepBuildFacetsFromElements(SweepBuilder& b, const std::vector<SweptTriangle>& facets)
{
    // Must be cleared before any cast, or a near miss from an earlier pass would turn a result of
    // 0 into -1.
    sweepTouchFlag() = 0;
    if (facets.empty())
        return 0;
    // Seeded once before the loop and not per block, so successive blocks draw different tables.
    sweepSampling().random.seed(1);
    int32_t sum = 0;
    for (int32_t r = 0; r < b.blockRows; ++r)
        for (int32_t c = 0; c < b.blockColumns; ++c)
            if (const SweepBlock& block = b.blocks[r * kBlocksPerRow + c]; block.flagged)
                sum += sweepStoreSpansToZmap(block, facets, b.kind);
    return sum != 0 ? sum : (sweepTouchFlag() ? -1 : 0);
}

std::vector<SweptTriangle> sweepElementsAsTriangles(const SweepBuilder& b)
{
    std::vector<SweptTriangle> triangles;
    for (const tagfacetelmlists* list = b.firstList; list; list = list->nextBlock)
        for (int32_t i = 0; i < list->elementCount; ++i) {
            // Nine doubles per element, x, y, z for each corner. The corner order is kept because
            // the outward normal of a SweptTriangle depends on it.
            const double* v = list->elements[i].vertices;
            triangles.push_back({txpos{v[0], v[1], v[2]}, txpos{v[3], v[4], v[5]}, txpos{v[6], v[7], v[8]}});
        }
    return triangles;
}

int32_t sweepCheckSolid(const std::vector<SweptTriangle>& facets, uint16_t kind)
{
    const GridStock& g = grdModel();
    if (facets.empty() || g.mode != kGridMode5Axis)
        return 0;
    // Blocks work in grid coordinates, the exact pass in model coordinates, so both sets are kept.
    // With origin 0, sx 2 and hs 100, the point (3, 4, 1.5) becomes (6, 8, 150).
    const auto toGrid = [&](const txpos& p) {
        return txpos{(p.x - g.originX) * g.sx, (p.y - g.originY) * g.sx, (p.z - g.originZ) * g.hs};
    };
    // The box starts inverted, so the first corner sets both limits on each axis.
    double lo[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    double hi[3] = {-lo[0], -lo[1], -lo[2]};
    std::vector<std::array<txpos, 3>> cells(facets.size());
    for (size_t i = 0; i < facets.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            const txpos c = toGrid(facets[i][static_cast<size_t>(k)]);
            cells[i][static_cast<size_t>(k)] = c;
            const double v[3] = {c.x, c.y, c.z};
            for (int a = 0; a < 3; ++a)
                lo[a] = std::min(lo[a], v[a]), hi[a] = std::max(hi[a], v[a]);
        }
    // Converting a double outside the int32_t range is undefined, so values are limited first; 1e9
    // still fits.
    const auto clampCell = [](double v) { return static_cast<int32_t>(std::clamp(v, -1e9, 1e9)); };
    // Rounded outwards so that partly covered cells count: 2.3 to 5.1 becomes 2 to 6.
    const int32_t box[6] = {clampCell(std::floor(lo[0])), clampCell(std::floor(lo[1])), clampCell(std::floor(lo[2])),
                            clampCell(std::ceil(hi[0])),  clampCell(std::ceil(hi[1])),  clampCell(std::ceil(hi[2]))};
    // This is the one shared builder, so its previous block layout is overwritten.
    SweepBuilder& b = sweepBuilder();
    b.kind = kind;
    sweepLayoutBlocks(b, box);
    // A user tool widens the tool range, while b.kind keeps the user kind; rangeOf reads the same
    // tool range for both.
    for (const auto& t : cells)
        sweepRasterTriangleToBlocks(b, t.data(), kind == kSweepUserTool ? kSweepTool : kind);
    // Screening needs the finished ranges, so it follows the last triangle, and the exact pass
    // visits only the blocks it flags.
    sweepScreenBlocks(b);
    return sweepBuildFacetsFromElements(b, facets);
}
