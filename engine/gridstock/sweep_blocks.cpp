// Screening a swept non-cutting part against the 5-axis stock in blocks, so only blocks whose
// height range meets material go on to the exact test.
#include "gridstock/sweep_blocks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gridstock/grid_model.h"
#include "gridstock/sweep_prisms.h"
#include "sl_facets.h"
#include "sl_vec.h"
#include "tools/cut_profile.h"

namespace {

// Limit of blocks along each axis, and also the row stride of the block array: block (r, c) sits
// at r * kMaxBlocks + c even when fewer columns are in use. Code that walks the array has to skip
// the unused columns.
constexpr int32_t kMaxBlocks = 10;

// Splits the inclusive cell range first..last. Below 10 cells each cell is its own block, and an
// inverted range gives 0 blocks. Otherwise the first rest blocks take one cell more: 23 cells give
// perBlock 2 and rest 3, so 3 * 3 + 7 * 2 = 23.
void layoutAxis(int32_t first, int32_t last, int32_t& blocks, int32_t& perBlock, int32_t& rest)
{
    const int32_t n = last - first + 1;
    if (n < kMaxBlocks) {
        blocks = std::max(n, 0), perBlock = 1, rest = 0;
    } else {
        blocks = kMaxBlocks, perBlock = n / kMaxBlocks, rest = n % kMaxBlocks;
    }
}

// The range of a kind in a block, with its two bits; kinds without a range answer null.
struct KindRange {
    // Member pointers let the extending and the screening run the same code for each kind. A bit
    // tells that its field holds a real value, since a height of 0 can't serve as "not set".
    int32_t SweepBlock::*max;
    int32_t SweepBlock::*min;
    uint16_t maxBit, minBit;
};

const KindRange* rangeOf(uint16_t kind)
{
    static const KindRange tool{&SweepBlock::toolMax, &SweepBlock::toolMin, 0x2, 0x1};
    static const KindRange holder{&SweepBlock::holderMax, &SweepBlock::holderMin, 0x80, 0x40};
    static const KindRange attachment{&SweepBlock::attachmentMax, &SweepBlock::attachmentMin, 0x8, 0x4};
    switch (kind) {
    case kSweepTool:
    case kSweepUserTool:
        return &tool;
    case kSweepHolder:
        return &holder;
    case kSweepAttachment:
        return &attachment;
    default:
        return nullptr;
    }
}

// The triangle's height over a point of its plane.
double planeHeight(const txpos* t, const txpos& n, double u, double v)
{
    // Divides by n.z, so callers must have rejected vertical triangles first.
    return t[0].z - (n.x * (u - t[0].x) + n.y * (v - t[0].y)) / n.z;
}

bool insideTriangle(const txpos* t, double u, double v)
{
    // Works for either winding: the point is inside when the non-zero edge products share one
    // sign. A product of 0 lies on an edge line and decides nothing, so border points count as
    // inside.
    double sign = 0;
    for (int e = 0; e < 3; ++e) {
        const txpos &a = t[e], &b = t[(e + 1) % 3];
        const double c = (b.x - a.x) * (v - a.y) - (b.y - a.y) * (u - a.x);
        if (c != 0) {
            if (sign != 0 && (c > 0) != (sign > 0))
                return false;
            sign = c;
        }
    }
    return true;
}

// The heights the triangle takes over the closed rectangle: at its corners inside the
// rectangle, where its edges cross the sides, and at the rectangle's corners inside it.
std::vector<double> heightsOver(const txpos* t, const txpos& n, double u0, double v0, double u1, double v1)
{
    // Height is linear over the triangle, so its extremes over the overlap lie at corners of the
    // overlap, and these three groups of points contain them all. Duplicates do no harm because
    // the caller takes only the minimum and maximum. An empty result means no overlap.
    std::vector<double> h;
    const auto inRect = [&](double u, double v) { return u >= u0 && u <= u1 && v >= v0 && v <= v1; };
    for (int i = 0; i < 3; ++i)
        if (inRect(t[i].x, t[i].y))
            h.push_back(t[i].z);
    for (int e = 0; e < 3; ++e) {
        const txpos &a = t[e], &b = t[(e + 1) % 3];
        for (double side : {u0, u1})
            if ((a.x - side) * (b.x - side) <= 0 && a.x != b.x) {
                const double s = (side - a.x) / (b.x - a.x), v = a.y + s * (b.y - a.y);
                if (v >= v0 && v <= v1)
                    h.push_back(a.z + s * (b.z - a.z));
            }
        for (double side : {v0, v1})
            if ((a.y - side) * (b.y - side) <= 0 && a.y != b.y) {
                const double s = (side - a.y) / (b.y - a.y), u = a.x + s * (b.x - a.x);
                if (u >= u0 && u <= u1)
                    h.push_back(a.z + s * (b.z - a.z));
            }
    }
    for (double u : {u0, u1})
        for (double v : {v0, v1})
            if (insideTriangle(t, u, v))
                h.push_back(planeHeight(t, n, u, v));
    return h;
}

txpos placed(const SweepBuilder& b, const txpos& v)
{
    // The rows of the posture are the part's axes in the model frame: a part point (0, 0, 5) lands
    // at start + 5 * m[2].
    const auto& m = b.posture;
    return {b.start.x + v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
            b.start.y + v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
            b.start.z + v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

// Snaps rounding noise to zero, so that a move meant to be parallel to an axis has an exact 0 in
// the other components.
double tidy(double v) { return std::fabs(v) < 1e-10 ? 0.0 : v; }

// A position of the grid's model frame in grid units.
txpos toGridUnits(const GridStock& g, const double* v)
{
    return {(v[0] - g.originX) * g.sx, (v[1] - g.originY) * g.sx, (v[2] - g.originZ) * g.hs};
}

} // namespace

SweepBuilder& sweepBuilder()
{
    // One builder shared by all callers: its rings, blocks and lists stay until the next stage
    // overwrites them.
    static SweepBuilder builder;
    return builder;
}

// sweepSegmentHitsTriangle only ever raises this flag. A caller wanting the answer for its own
// tests has to clear it through the reference beforehand.
int16_t& sweepTouchFlag()
{
    static int16_t flag = 0;
    return flag;
}

// Lowest x, y, z, then highest x, y, z, in rounded grid units. sweepBuildPartRings rewrites it for
// each part of a stage.
int32_t* sweepStageBox()
{
    static int32_t box[6] = {};
    return box;
}

// Must run before sweepBuildPartRings, which places the rings with the start and posture and
// sweeps them by the displacement. A move of length 0 gets a zero direction instead of a division
// by zero.
void sweepSetMove(SweepBuilder& b, const txpos& start, const txpos& end, const double posture[3][3])
{
    b.start = start;
    b.displacement = {tidy(end.x - start.x), tidy(end.y - start.y), tidy(end.z - start.z)};
    const double len = std::sqrt(slvec::Dot(b.displacement, b.displacement));
    b.direction = len > 0 ? txpos{b.displacement.x / len, b.displacement.y / len, b.displacement.z / len}
                          : txpos{0, 0, 0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            b.posture[i][j] = posture[i][j];
}

void sweepBuildPartRings(SweepBuilder& b, const CutToolProfile& p)
{
    const GridStock& g = grdModel();
    b.firstLevel = std::max(b.firstLevel, 0);
    // endLevel is exclusive. The last term keeps the ring index within the slots of b.rings, the
    // others keep the level within the profile.
    b.endLevel = std::min({b.endLevel, p.levelCount, kProfileLevels, b.firstLevel + kSweepRingSlots});
    b.ringCount = std::max(b.endLevel - b.firstLevel, 0);
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    const auto widen = [&](const txpos& q) {
        const double v[3] = {q.x, q.y, q.z};
        for (int i = 0; i < 3; ++i)
            lo[i] = std::min(lo[i], v[i]), hi[i] = std::max(hi[i], v[i]);
    };
    for (int32_t n = 0; n < b.ringCount; ++n) {
        const int32_t level = b.firstLevel + n;
        for (int32_t k = 0; k < kSweepHexCorners; ++k) {
            const txpos c = placed(b, {p.hexRing[level][k], p.hexRing[level][kProfileHex + k], p.hexZ[level]});
            b.rings[n][k] = c;
            widen(c);
            // The move is straight, so the box around the rings at its start and at its end
            // encloses everything between.
            widen({c.x + b.displacement.x, c.y + b.displacement.y, c.z + b.displacement.z});
        }
    }
    int32_t* box = sweepStageBox();
    // Without any ring lo and hi are still infinite and must not reach the rounding below.
    if (b.ringCount == 0) {
        std::fill(box, box + 6, 0);
        box[3] = box[4] = box[5] = -1; // an empty box misses the grid
        return;
    }
    // One cell size of margin, in model units, is added to the height only; x and y get none.
    const double mn[3] = {lo[0], lo[1], lo[2] - g.cellSize}, mx[3] = {hi[0], hi[1], hi[2] + g.cellSize};
    const txpos a = toGridUnits(g, mn), z = toGridUnits(g, mx);
    box[0] = grdRound(a.x), box[1] = grdRound(a.y), box[2] = grdRound(a.z);
    box[3] = grdRound(z.x), box[4] = grdRound(z.y), box[5] = grdRound(z.z);
}

bool sweepStageBoxMeetsGrid(const int32_t* box)
{
    const GridStock& g = grdModel();
    // Both boxes are closed, so touching counts as meeting: nx and ny are themselves valid
    // indices, and heights run from 0 to kGridHeightBits.
    return !(box[3] < 0 || box[0] > g.nx || box[4] < 0 || box[1] > g.ny || box[5] < 0 || box[2] > kGridHeightBits);
}

void sweepFreeElementLists(SweepBuilder& b)
{
    for (tagfacetelmlists* list = b.firstList; list;) {
        // The link has to be read before its block is destroyed.
        tagfacetelmlists* next = list->nextBlock;
        slDestroyFacetElmList(list);
        list = next;
    }
    b.firstList = b.currentList = nullptr;
}

void sweepInitFacetElmLists(SweepBuilder& b, const int32_t* box, const CutToolProfile& p)
{
    // Needs the rings of sweepBuildPartRings and its box. The layout also clears the ranges and
    // flags of the previous part, and the old lists are freed before the pointers to them are
    // replaced.
    sweepLayoutBlocks(b, box);
    sweepFreeElementLists(b);
    b.firstList = b.currentList = slCreateFacetElmList();
    if (b.ringCount == 0)
        return;
    if (b.firstLevel != 0)
        b.bottomCentre = placed(b, {0, 0, p.z[b.firstLevel]});
    b.topCentre = placed(b, {0, 0, p.z[b.endLevel - 1]});
}

void sweepRasterElementsToBlocks(SweepBuilder& b, uint16_t kind)
{
    const GridStock& g = grdModel();
    const double x0 = b.cellBox[0], y0 = b.cellBox[1], x1 = b.cellBox[2], y1 = b.cellBox[3];
    for (const tagfacetelmlists* list = b.firstList; list; list = list->nextBlock)
        for (int32_t i = 0; i < list->elementCount; ++i) {
            const double* v = list->elements[i].vertices;
            const txpos t[3] = {toGridUnits(g, v), toGridUnits(g, v + 3), toGridUnits(g, v + 6)};
            // Drops a triangle only when all three corners lie beyond the same side of the cell
            // box. One that passes may still miss the blocks, which heightsOver finds out.
            const auto all = [&](auto&& test) { return test(t[0]) && test(t[1]) && test(t[2]); };
            if (all([&](const txpos& q) { return q.y > y1; }) || all([&](const txpos& q) { return q.y < y0; }) ||
                all([&](const txpos& q) { return q.x > x1; }) || all([&](const txpos& q) { return q.x < x0; }))
                continue;
            sweepRasterTriangleToBlocks(b, t, kind);
        }
}

// Screens the levels first..last, last included, in parts that fit the ring slots. Returns the sum
// over the parts, so a block position hit in two parts counts twice; the builder keeps the blocks
// of the last part laid out only.
int32_t sweepScreenStage(uint16_t kind, int32_t first, int32_t last, const CutToolProfile& p, const txpos& start,
                         const txpos& end, const double posture[3][3])
{
    SweepBuilder& b = sweepBuilder();
    sweepSetMove(b, start, end, posture);
    b.kind = kind;
    int32_t flagged = 0;
    // consecutive parts share their boundary level, so the band between them is swept too
    for (int32_t lo = std::max(first, 0); lo < last; lo += kSweepRingSlots - 1) {
        // If there were 5 slots, levels 0..6 would go as 0..4 and then 4..6, with level 4 in both.
        b.firstLevel = lo, b.endLevel = std::min(last, lo + kSweepRingSlots - 1) + 1;
        sweepBuildPartRings(b, p);
        // A single ring spans no band, and a part whose box misses the grid can't meet material.
        if (b.ringCount < 2 || !sweepStageBoxMeetsGrid(sweepStageBox()))
            continue;
        sweepInitFacetElmLists(b, sweepStageBox(), p);
        if (kind == kSweepHolder)
            sweepBuildElementListB(b);
        else
            sweepBuildElementListA(b);
        sweepScreenBlocks(b);
        flagged += b.flaggedCount;
    }
    sweepFreeElementLists(b); // the exact test builds its own surface
    return flagged;
}

void sweepLayoutBlocks(SweepBuilder& b, const int32_t* box)
{
    const GridStock& g = grdModel();
    b.flaggedCount = 0;
    // Clipping to the grid keeps the cell lookups of the screening within it. A box beside the
    // grid gives an inverted range and thus no blocks.
    b.cellBox[0] = std::max(0, box[0]);
    b.cellBox[1] = std::max(0, box[1]);
    b.cellBox[2] = std::min(g.nx, box[3]);
    b.cellBox[3] = std::min(g.ny, box[4]);
    layoutAxis(b.cellBox[0], b.cellBox[2], b.blockColumns, b.cellsPerBlock[0], b.remainder[0]);
    layoutAxis(b.cellBox[1], b.cellBox[3], b.blockRows, b.cellsPerBlock[1], b.remainder[1]);
    // Clears the whole array, since ranges only grow and stale ones would survive into this part.
    std::fill(std::begin(b.blocks), std::end(b.blocks), SweepBlock{});
    int32_t row = b.cellBox[1];
    for (int32_t r = 0; r < b.blockRows; ++r) {
        // The first remainder blocks are one cell larger, so the blocks tile the box without gap
        // or overlap: columns 5..27 start at 5, 8, 11, 14, 16 and so on.
        const int32_t rows = b.cellsPerBlock[1] + (r < b.remainder[1] ? 1 : 0);
        int32_t column = b.cellBox[0];
        for (int32_t c = 0; c < b.blockColumns; ++c) {
            const int32_t columns = b.cellsPerBlock[0] + (c < b.remainder[0] ? 1 : 0);
            SweepBlock& block = b.blocks[r * kMaxBlocks + c];
            block.firstColumn = column, block.firstRow = row;
            block.columns = columns, block.rows = rows;
            column += columns;
        }
        row += rows;
    }
}

void sweepBlockExtendZRange(SweepBlock& block, int32_t a, int32_t b, uint16_t kind)
{
    const KindRange* range = rangeOf(kind == kSweepUserTool ? 0 : kind);
    if (!range)
        return;
    const int32_t lo = std::min(a, b), hi = std::max(a, b);
    int32_t& mn = block.*(range->min);
    int32_t& mx = block.*(range->max);
    // The first pair is taken as it is, later ones widen it: (40, 55) and then (70, 50) give
    // 40..70.
    mn = (block.rangeBits & range->minBit) ? std::min(mn, lo) : lo;
    mx = (block.rangeBits & range->maxBit) ? std::max(mx, hi) : hi;
    block.rangeBits |= range->minBit | range->maxBit;
}

void sweepRasterTriangleToBlocks(SweepBuilder& b, const txpos* t, uint16_t kind)
{
    txpos n = slvec::Cross(slvec::Sub(t[1], t[0]), slvec::Sub(t[2], t[0]));
    const double len = std::sqrt(slvec::Dot(n, n));
    if (len <= 0)
        return;
    // With unit length the limit on n.z below measures the slope alone, whatever the triangle's
    // size.
    n = {n.x / len, n.y / len, n.z / len};
    if (std::fabs(n.z) < 1e-10)
        return;
    for (int32_t r = 0; r < b.blockRows; ++r)
        for (int32_t c = 0; c < b.blockColumns; ++c) {
            SweepBlock& block = b.blocks[r * kMaxBlocks + c];
            // The rectangle ends where the next block starts, so a triangle touching the shared
            // border extends both blocks.
            const std::vector<double> h =
                heightsOver(t, n, block.firstColumn, block.firstRow, block.firstColumn + block.columns,
                            block.firstRow + block.rows);
            if (h.empty())
                continue;
            const auto [lo, hi] = std::minmax_element(h.begin(), h.end());
            sweepBlockExtendZRange(block, static_cast<int32_t>(*lo + 0.5), static_cast<int32_t>(*hi + 0.5), kind);
        }
}

void sweepScreenBlocks(SweepBuilder& b)
{
    const GridStock& g = grdModel();
    const KindRange* range = rangeOf(b.kind);
    b.flaggedCount = 0;
    if (!range)
        return;
    // One cell size in height units, as slack on both ends of the range.
    const auto e = static_cast<int32_t>(g.hs * g.cellSize + 0.5);
    for (int32_t i = 0; i < b.blockRows * kMaxBlocks; ++i) {
        SweepBlock& block = b.blocks[i];
        // Skips the unused columns of the stride and blocks that no triangle of this kind reached.
        if (i % kMaxBlocks >= b.blockColumns || block.rangeBits != (range->minBit | range->maxBit))
            continue;
        const int32_t lo = block.*(range->min) - e, hi = block.*(range->max) + e;
        bool hit = false;
        // The first span that meets the range settles the block; !hit then ends all three loops.
        for (int32_t r = block.firstRow; r < block.firstRow + block.rows && !hit; ++r)
            for (int32_t c = block.firstColumn; c < block.firstColumn + block.columns && !hit; ++c)
                for (int32_t n = grdHeadRecord(g, c, r); n != 0 && !hit;) {
                    const CellRecord* rec = gridCellPtr(n);
                    const int32_t top = rec->span.top & kGridHeightBits, bottom = rec->span.bottom & kGridHeightBits;
                    if (top == 0 && bottom == 0)
                        break;
                    // Closed intervals: with e = 4 a range of 100..120 becomes 96..124, so a span
                    // starting at 124 meets it and one starting at 125 does not.
                    hit = bottom <= hi && top >= lo;
                    // Link bits outside kLinkNumber mark the end of the chain, not a further
                    // record.
                    n = (rec->link & ~kLinkNumber) ? 0 : static_cast<int32_t>(rec->link);
                }
        if (hit) {
            block.flagged = 1;
            ++b.flaggedCount;
        }
    }
}

// Ray and triangle test for a vertical segment from p up to the height of q; q's x and y are not
// used. 1 means p lies below an upward facing triangle, 2 that a downward facing one lies at or
// below the segment's top. On 0 the height is left unwritten, though the touch flag may be raised.
int32_t sweepSegmentHitsTriangle(const txpos& p, const txpos& q, const txpos& v0, const txpos& v1, const txpos& v2,
                                 double* height, double tolerance)
{
    const double len = q.z - p.z;
    const txpos d{0, 0, 1}; // the segment runs upward; a segment of length 0 too
    const txpos e1 = slvec::Sub(v1, v0), e2 = slvec::Sub(v2, v0);
    const txpos pv = slvec::Cross(d, e2);
    const double det = slvec::Dot(e1, pv);
    // With d upward, det is the negated z of the triangle's normal, so this rejects triangles seen
    // edge-on or tiny in plan.
    if (std::fabs(det) <= 0.001)
        return 0;
    const txpos s = slvec::Sub(p, v0);
    const double a = slvec::Dot(s, pv);
    const txpos qv = slvec::Cross(s, e1);
    const double b = slvec::Dot(d, qv);
    // a and b are the barycentric coordinates times det, compared before dividing; hence the
    // mirrored test for negative det. Borders count as inside.
    const bool inside = det > 0 ? (a >= 0 && a <= det && b >= 0 && a + b <= det)
                                : (a <= 0 && a >= det && b <= 0 && a + b >= det);
    if (!inside)
        return 0;
    double t = slvec::Dot(e2, qv) / det;
    if (std::fabs(t) < 1e-10)
        t = 0;
    const double nz = slvec::Cross(e1, e2).z;
    // For a segment from 10 to 20, a surface at 14 gives height 14 and one at 25 is capped to 20.
    // One at 9.5 is no hit, but a touch if the tolerance is at least 0.5.
    if (nz > 0) {
        if (t > 0) {
            *height = t >= len ? q.z : p.z + t;
            return 1;
        }
        if (t >= -tolerance)
            sweepTouchFlag() = 1;
        return 0;
    }
    // For the same segment, a surface at 14 gives 14 and one at 9 is raised to 10. One at 20.3 is
    // no hit, but a touch from a tolerance of about 0.3 on.
    if (nz < 0) {
        if (t <= 0) {
            *height = p.z;
            return 2;
        }
        if (t <= len || t - len <= 1e-10) {
            *height = p.z + t;
            return 2;
        }
        if (t - len <= tolerance)
            sweepTouchFlag() = 1;
    }
    return 0;
}
