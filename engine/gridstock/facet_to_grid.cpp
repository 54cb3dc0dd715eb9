// Filling the grid stock from facet models: the scan-converted tops of the 3-axis grid, the
// paired hit heights of the 5-axis grid and the wall pass for near-vertical facets.
#include "gridstock/facet_to_grid.h"

#include <algorithm>
#include <cmath>

#include "core/engine_state.h"
#include "core/engine_status.h"

namespace {

constexpr double kSteepLimit = 0.08715574274766; // cos 85 degrees
constexpr double kWallLimit = 0.14;
constexpr double kUprightLimit3 = 0.001;
constexpr UINT kMsgProgress = 1527;

// One crossing of a cell's column; `depth` is how it changes the count of solids the column
// is inside: +1 entering, -1 leaving, 0 for the far end of a steep facet's crossing (one
// crossing stored as two heights) and for upright facets.
struct HitNode {
    uint16_t attr;
    int32_t height;
    int8_t depth = 0;
};

bool looksDown(uint16_t attr) { return attr & kAttrDown; }
bool looksUp(uint16_t attr) { return attr & kAttrUp; }
uint16_t shadeOf(uint16_t attr) { return attr & kAttrShade; }
int8_t depthOf(uint16_t attr) { return looksDown(attr) ? 1 : (looksUp(attr) ? -1 : 0); }

// The hit record a collector writes into: behind the cell's spans, joining the touched list.
CellRecord* newHitRecord(int32_t head)
{
    CellRecord* last = gridCellPtr(head);
    while (last->link != 0 && !(last->link & ~kLinkNumber))
        last = gridCellPtr(static_cast<int32_t>(last->link));
    const int32_t n = zmapAllocCellRecord();
    if (n == 0)
        return nullptr;
    CellRecord* r = gridCellPtr(n);
    if (last->link & kLinkHit) {
        // In front of the cell's other hit records: the touched list keeps its last record.
        r->link = last->link;
    } else {
        r->link = 0;
        zmapAppendTouchedCell(head, n);
    }
    last->link = kLinkHit | static_cast<uint32_t>(n);
    return r;
}

// The first hit record of a cell, or null.
CellRecord* firstHitRecord(int32_t head)
{
    const CellRecord* r = gridCellPtr(head);
    while (r->link != 0 && !(r->link & ~kLinkNumber))
        r = gridCellPtr(static_cast<int32_t>(r->link));
    return (r->link & kLinkHit) ? gridCellPtr(static_cast<int32_t>(r->link & kLinkNumber)) : nullptr;
}

uint16_t clampHeight(int32_t h) { return static_cast<uint16_t>(std::clamp(h, 0, 16383)); }

void collect(int32_t ix, int32_t iy, const int32_t* heights, const uint16_t* shades, uint16_t flags, bool full)
{
    GridStock& g = grdModel();
    if (g.abort)
        return;
    const int32_t head = grdHeadRecord(g, ix, iy);
    const bool twoSided = full && (flags & kFacetVertical);
    const uint16_t attr0 = flags | shades[0], attr1 = flags | shades[1];
    if (!twoSided) {
        CellRecord* first = firstHitRecord(head);
        const bool upperFree = first && (full ? first->span.state == 0 : first->span.topAttr == 0);
        if (upperFree) {
            first->span.top = clampHeight(heights[0]);
            first->span.topAttr = attr0;
            if (full)
                first->span.state = 15;
            return;
        }
    }
    CellRecord* r = newHitRecord(head);
    if (!r)
        return;
    if (twoSided) {
        const bool firstUpper = heights[0] >= heights[1];
        r->span = {clampHeight(firstUpper ? heights[0] : heights[1]), clampHeight(firstUpper ? heights[1] : heights[0]),
                   firstUpper ? attr0 : attr1, firstUpper ? attr1 : attr0, 0, 15};
    } else {
        r->span = {0, clampHeight(heights[0]), 0, attr0, 0, 0};
    }
}

// Gathers a cell's hit nodes; clears the touched link of its last hit record and returns it.
uint32_t gatherHits(int32_t head, bool full, std::vector<HitNode>& nodes)
{
    nodes.clear();
    const CellRecord* r = firstHitRecord(head);
    while (r) {
        const bool vertical = (r->span.bottomAttr & kAttrOrientation) == kAttrVertical;
        if (full && vertical) {
            nodes.push_back({r->span.topAttr, (r->span.top + r->span.bottom) / 2});
        } else if (full && (r->span.bottomAttr & kFacetVertical)) {
            // a steep facet enters material at the low end of its crossing and leaves it at the high end
            const bool down = looksDown(r->span.bottomAttr);
            nodes.push_back({r->span.bottomAttr, r->span.bottom, static_cast<int8_t>(down ? 1 : 0)});
            nodes.push_back({r->span.topAttr, r->span.top, static_cast<int8_t>(down ? 0 : -1)});
        } else {
            nodes.push_back({r->span.bottomAttr, r->span.bottom, depthOf(r->span.bottomAttr)});
            if (full ? r->span.state != 0 : r->span.topAttr != 0)
                nodes.push_back({r->span.topAttr, r->span.top, depthOf(r->span.topAttr)});
        }
        if (r->link == 0 || (r->link & kLinkTouched)) {
            const uint32_t next = r->link & kLinkNumber;
            const_cast<CellRecord*>(r)->link = 0;
            return next;
        }
        r = gridCellPtr(static_cast<int32_t>(r->link & kLinkNumber));
    }
    return 0;
}

CellSpan openSpan(const HitNode& n, uint16_t side)
{
    return {0, static_cast<uint16_t>(n.height), 0, shadeOf(n.attr), side, 0};
}

// Faces looking down paired with faces looking up, steep and vertical ones ignored.
void pairPlain(const std::vector<HitNode>& nodes, std::vector<CellSpan>& spans)
{
    bool open = false, closed = false;
    CellSpan cur{};
    for (const HitNode& n : nodes) {
        const uint16_t kind = n.attr & 0xFF00;
        if (kind == 0x6000) {
            spans.assign(1, CellSpan{static_cast<uint16_t>(n.height), 0, shadeOf(n.attr), 0, 0, 0});
            return;
        }
        if (kind == kAttrDown && !open) {
            cur = openSpan(n, 0);
            open = true;
        } else if (kind == kAttrUp && open) {
            cur.top = static_cast<uint16_t>(n.height);
            cur.topAttr = shadeOf(n.attr);
            spans.push_back(cur);
            open = false;
            closed = true;
        } else if (kind == kAttrUp && closed) {
            spans.back().top = static_cast<uint16_t>(n.height);
            spans.back().topAttr = shadeOf(n.attr);
        }
    }
}

// Vertical hits colour the side of the spans that hold them.
void colourSides(const std::vector<HitNode>& nodes, std::vector<CellSpan>& spans)
{
    if (std::none_of(nodes.begin(), nodes.end(), [](const HitNode& n) { return n.attr & 0x8000; }))
        return;
    for (const HitNode& n : nodes) {
        if ((n.attr & kAttrOrientation) != kAttrVertical)
            continue;
        for (CellSpan& s : spans)
            if (s.sideAttr == 0 && s.bottom <= n.height && n.height <= s.top)
                s.sideAttr = shadeOf(n.attr);
    }
}

std::vector<HitNode>& nodeBuffer()
{
    static thread_local std::vector<HitNode> nodes;
    return nodes;
}

std::vector<CellSpan>& spanBuffer()
{
    static thread_local std::vector<CellSpan> spans;
    return spans;
}

// Ascending height; at one height a node of the same kind is dropped and faces looking down
// go in front of faces looking up.
void sortFull(std::vector<HitNode>& nodes)
{
    std::stable_sort(nodes.begin(), nodes.end(), [](const HitNode& a, const HitNode& b) {
        if (a.height != b.height)
            return a.height < b.height;
        if (looksDown(a.attr) != looksDown(b.attr))
            return looksDown(a.attr);
        // of two equal nodes the one that counts stays
        return a.depth != 0 && b.depth == 0;
    });
    nodes.erase(std::unique(nodes.begin(), nodes.end(),
                            [](const HitNode& a, const HitNode& b) {
                                return a.height == b.height && (a.attr & 0xFF00) == (b.attr & 0xFF00);
                            }),
                nodes.end());
}

// The column's crossings of closed surfaces: every leaving matched by an entering below it.
// Several shells that touch or overlap are then read as their union, which the pairing of
// neighbouring crossings below would cut short or hollow out.
bool closedCrossings(const std::vector<HitNode>& nodes)
{
    int32_t depth = 0;
    bool entered = false;
    for (const HitNode& n : nodes) {
        depth += n.depth;
        entered = entered || n.depth > 0;
        if (depth < 0)
            return false;
    }
    return entered && depth == 0;
}

// Material wherever the column is inside at least one solid; faces looking down come first at
// one height, so a face where two solids meet leaves no gap.
void pairByDepth(const std::vector<HitNode>& nodes, std::vector<CellSpan>& spans)
{
    int32_t depth = 0;
    CellSpan cur{};
    for (const HitNode& n : nodes) {
        if (n.depth == 0)
            continue;
        const bool wasOutside = depth == 0;
        depth += n.depth;
        if (wasOutside) {
            cur = openSpan(n, (n.attr & 0x8000) ? shadeOf(n.attr) : 0);
        } else if (depth == 0 && n.height > cur.bottom) {
            cur.top = static_cast<uint16_t>(n.height);
            cur.topAttr = shadeOf(n.attr);
            cur.sideAttr = (n.attr & 0x8000) ? n.attr : 0;
            spans.push_back(cur);
        }
    }
}

// Faces looking down paired with faces looking up, for crossings that do not close: an open
// surface or a lost hit.
void pairFull(const std::vector<HitNode>& nodes, std::vector<CellSpan>& spans, int32_t t1)
{
    enum { Outside, InMaterial, BetweenSpans } state = Outside;
    int32_t g = 0;
    CellSpan cur{};
    for (size_t i = 0; i < nodes.size(); ++i) {
        const HitNode& n = nodes[i];
        const HitNode* next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
        const bool down = looksDown(n.attr), up = looksUp(n.attr);
        const uint16_t side = (n.attr & 0x8000) ? shadeOf(n.attr) : 0;
        if (state == Outside) {
            if (!down)
                continue;
            cur = openSpan(n, side);
            state = InMaterial;
        } else if (state == InMaterial) {
            if (up) {
                if (n.height == g && (!next || next->height - n.height <= t1 || !looksDown(next->attr)))
                    continue;
                cur.top = static_cast<uint16_t>(n.height);
                cur.topAttr = shadeOf(n.attr);
                cur.sideAttr = (n.attr & 0x8000) ? n.attr : 0;
                spans.push_back(cur);
                state = BetweenSpans;
            } else if (down) {
                if (!next || !looksUp(next->attr) || n.height - g <= 10 * t1)
                    continue;
                // A skin of T1 under a second face looking down far above the first.
                cur.top = static_cast<uint16_t>(g + t1);
                cur.topAttr = shadeOf(n.attr);
                spans.push_back(cur);
                cur = openSpan(n, side);
            } else {
                continue;
            }
        } else {
            if (up) {
                if (n.height - g > 2 * t1)
                    continue;
                spans.back().top = static_cast<uint16_t>(n.height);
                spans.back().topAttr = shadeOf(n.attr);
            } else if (down) {
                if (n.height == g && (!next || next->height - n.height <= t1 || !looksUp(next->attr)))
                    continue;
                cur = openSpan(n, side);
                state = InMaterial;
            } else {
                continue;
            }
        }
        g = n.height;
    }
}

int32_t gridTolerance(double fraction)
{
    const GridStock& g = grdModel();
    return static_cast<int32_t>(grdRound((g.maxz - g.origin.z - g.originZ) * g.hs) * fraction);
}

// Squared distance from a point to an edge, all in grid coordinates.
double edgeDistance2(double px, double py, const txpos& a, const txpos& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    const double fx = a.x + t * dx - px, fy = a.y + t * dy - py;
    return fx * fx + fy * fy;
}

txpos toGrid(const txpos& p)
{
    const GridStock& g = grdModel();
    return {(p.x - g.origin.x - g.originX) * g.sx, (p.y - g.origin.y - g.originY) * g.sx,
            (p.z - g.origin.z - g.originZ) * g.hs};
}

double nearestEdge2(double px, double py, const txpos* c)
{
    return std::min({edgeDistance2(px, py, c[0], c[1]), edgeDistance2(px, py, c[1], c[2]),
                     edgeDistance2(px, py, c[2], c[0])});
}

const std::vector<int32_t>* bucketOf(int32_t ix, int32_t iy)
{
    const WallFacetSet& set = zmapWallFacets();
    const GridStock& g = grdModel();
    if (set.buckets <= 0)
        return nullptr;
    const int32_t k = set.buckets;
    const int32_t bi = std::clamp(static_cast<int32_t>(static_cast<int64_t>(ix) * k / (g.nx + 1)), 0, k - 1);
    const int32_t bj = std::clamp(static_cast<int32_t>(static_cast<int64_t>(iy) * k / (g.ny + 1)), 0, k - 1);
    return &set.bucketFacets[static_cast<size_t>(bi + bj * k)];
}

bool zmapCellNearWall(int32_t ix, int32_t iy)
{
    const std::vector<int32_t>* bucket = bucketOf(ix, iy);
    if (!bucket)
        return false;
    for (int32_t f : *bucket) {
        const WallFacet& w = zmapWallFacets().facets[static_cast<size_t>(f)];
        const txpos c[3] = {toGrid(w.corners[0]), toGrid(w.corners[1]), toGrid(w.corners[2])};
        if (nearestEdge2(ix, iy, c) < 1.0)
            return true;
    }
    return false;
}

bool insideProjection(double px, double py, const txpos* c)
{
    double sign = 0;
    for (int e = 0; e < 3; ++e) {
        const txpos &a = c[e], &b = c[(e + 1) % 3];
        const double cross = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
        if (cross == 0 || (sign != 0 && (cross > 0) != (sign > 0)))
            return false;
        sign = cross;
    }
    return true;
}

// The facet cut by the cell's column line (x = ix) or row line (y = iy), over the cell at
// `cell` along that line.
bool cutFacet(const txpos* c, bool alongColumn, double line, double cell, WallSegment& seg)
{
    double z[2], pos[2];
    int found = 0;
    for (int e = 0; e < 3 && found < 2; ++e) {
        const txpos &a = c[e], &b = c[(e + 1) % 3];
        const double ua = alongColumn ? a.x : a.y, ub = alongColumn ? b.x : b.y;
        if ((ua - line) * (ub - line) > 0 || ua == ub)
            continue;
        const double t = (line - ua) / (ub - ua);
        z[found] = a.z + t * (b.z - a.z);
        pos[found] = alongColumn ? a.y + t * (b.y - a.y) : a.x + t * (b.x - a.x);
        ++found;
    }
    if (found < 2)
        return false;
    // Only the part over the cell's own pitch: a facet that leans off the upright crosses the
    // line far from the cell too, at heights it does not have over the cell.
    if (pos[0] != pos[1]) {
        const double p0 = std::max(std::min(pos[0], pos[1]), cell - 0.5);
        const double p1 = std::min(std::max(pos[0], pos[1]), cell + 0.5);
        if (p0 > p1)
            return false;
        const auto zAt = [&](double q) { return z[0] + (q - pos[0]) / (pos[1] - pos[0]) * (z[1] - z[0]); };
        const double z0 = zAt(p0), z1 = zAt(p1);
        z[0] = z0, z[1] = z1, pos[0] = p0, pos[1] = p1;
    }
    const int lo = z[0] <= z[1] ? 0 : 1;
    seg.lower = grdRound(z[lo]);
    seg.length = grdRound(z[1 - lo]) - seg.lower;
    seg.pos[0] = pos[lo];
    seg.pos[1] = pos[1 - lo];
    return seg.length != 0;
}

std::vector<WallSegment> zmapCollectWallSegments(int32_t ix, int32_t iy)
{
    std::vector<WallSegment> list;
    const std::vector<int32_t>* bucket = bucketOf(ix, iy);
    if (!bucket)
        return list;
    for (int32_t f : *bucket) {
        const WallFacet& w = zmapWallFacets().facets[static_cast<size_t>(f)];
        const txpos c[3] = {toGrid(w.corners[0]), toGrid(w.corners[1]), toGrid(w.corners[2])};
        if (!insideProjection(ix, iy, c) && nearestEdge2(ix, iy, c) > 2.0000000000000004)
            continue;
        WallSegment seg;
        seg.attr = static_cast<uint16_t>(
            shadeFromNormal(std::fabs(w.normal.x), std::fabs(w.normal.y), std::fabs(w.normal.z)) | 0x8000);
        seg.side = static_cast<int16_t>(w.normal.z > 0 ? 2 : (w.normal.z < 0 ? 1 : 0));
        const bool alongColumn = std::fabs(w.normal.x) <= std::fabs(w.normal.y);
        if (cutFacet(c, alongColumn, alongColumn ? ix : iy, alongColumn ? iy : ix, seg))
            zmapAddWallSegment(list, seg);
    }
    return list;
}

// A cell whose walls are a plain single wall on a single span, away from the grid's border.
bool zmapCellIsPlainWall(int32_t ix, int32_t iy, const std::vector<CellSpan>& spans,
                     const std::vector<WallSegment>& segments, uint16_t headSide)
{
    static const int offsets[25][2] = {{0, 0},   {1, 0},  {1, -1},  {0, -1}, {-1, -1}, {-1, 0}, {-1, 1},
                                       {0, 1},   {1, 1},  {2, 0},   {2, -1}, {2, -2},  {1, -2}, {0, -2},
                                       {-1, -2}, {-2, -2}, {-2, -1}, {-2, 0}, {-2, 1},  {-2, 2}, {-1, 2},
                                       {0, 2},   {1, 2},  {2, 2},   {2, 1}};
    const GridStock& g = grdModel();
    const int32_t t1 = zmapSkinTolerance();
    for (const auto& o : offsets) {
        const int32_t x = ix + o[0], y = iy + o[1];
        if (x <= 0 || y <= 0 || x >= g.nx + 1 || y >= g.ny + 1)
            return false;
        for (int32_t n = grdHeadRecord(g, x, y); n != 0;) {
            const CellRecord* r = gridCellPtr(n);
            if ((r->span.top & kGridHeightBits) < t1)
                return false;
            n = (r->link & ~kLinkNumber) ? 0 : static_cast<int32_t>(r->link);
        }
    }
    for (const CellSpan& s : spans)
        if (s.top - s.bottom < t1)
            return false;
    return spans.size() == 1 && segments.size() == 1 && (headSide & 0xE000) == 0xC000 &&
           segments[0].length < spans[0].top - spans[0].bottom;
}

void rebuildWallCell(int32_t ix, int32_t iy)
{
    const GridStock& g = grdModel();
    const int32_t head = grdHeadRecord(g, ix, iy);
    const uint16_t headSide = gridCellPtr(head)->span.sideAttr;
    std::vector<WallSegment> segments = zmapCollectWallSegments(ix, iy);
    zmapJoinWallSegments(segments);
    std::vector<CellSpan>& spans = spanBuffer();
    spans.clear();
    for (int32_t n = head; n != 0;) {
        const CellRecord* r = gridCellPtr(n);
        CellSpan s = r->span;
        s.top &= kGridHeightBits;
        s.bottom &= kGridHeightBits;
        s.topAttr &= kAttrShade;
        s.bottomAttr &= kAttrShade;
        s.sideAttr &= kAttrShade;
        if (s.top != s.bottom)
            spans.push_back(s);
        n = (r->link & ~kLinkNumber) ? 0 : static_cast<int32_t>(r->link);
    }
    zmapMergeWallSegments(spans, segments);
    if (zmapCellIsPlainWall(ix, iy, spans, segments, headSide))
        for (CellSpan& s : spans) {
            s.topAttr &= kAttrShade;
            s.bottomAttr &= kAttrShade;
            s.sideAttr = s.sideAttr ? s.sideAttr & kAttrShade : segments[0].attr & kAttrShade;
        }
    zmapStoreCellSpans(head, static_cast<int32_t>(spans.size()), spans.data());
}

} // namespace

uint16_t zmapClassifyFacet(double nz)
{
    const double a = std::fabs(nz);
    if (a < 1e-10)
        return kFacetVertical;
    if (a < kSteepLimit)
        return nz >= 0 ? kFacetSteepUp : kFacetSteepDown;
    return nz >= kSteepLimit ? kFacetUp : kFacetDown;
}

WallFacetSet& zmapWallFacets()
{
    static WallFacetSet set;
    return set;
}

void wrkBucketWalls(int32_t k)
{
    WallFacetSet& set = zmapWallFacets();
    const GridStock& g = grdModel();
    set.buckets = std::max(1, k);
    set.bucketFacets.assign(static_cast<size_t>(set.buckets) * set.buckets, {});
    const auto bucketIndex = [&](double v, int32_t cells) {
        return std::clamp(static_cast<int32_t>(std::floor(v * set.buckets / cells)), 0, set.buckets - 1);
    };
    for (size_t f = 0; f < set.facets.size(); ++f) {
        double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
        for (const txpos& c : set.facets[f].corners) {
            const txpos p = toGrid(c);
            lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
            lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
        }
        for (int32_t j = bucketIndex(lo[1] - 2, g.ny + 1); j <= bucketIndex(hi[1] + 2, g.ny + 1); ++j)
            for (int32_t i = bucketIndex(lo[0] - 2, g.nx + 1); i <= bucketIndex(hi[0] + 2, g.nx + 1); ++i)
                set.bucketFacets[static_cast<size_t>(i + j * set.buckets)].push_back(static_cast<int32_t>(f));
    }
}

int32_t zmapSkinTolerance() { return gridTolerance(0.01); }
int32_t zmapWallTolerance() { return gridTolerance(0.005); }

void zmapFacetCallback(int32_t kind, uint16_t flags, const txpos* corners, const double* shades,
                       GridCellCallback collector)
{
    GridStock& g = grdModel();
    if (kind == 1) {
        g.touchedFirst = g.touchedLastHit = g.touchedCount = 0;
        return;
    }
    if (kind != 3)
        return;
    const txpos e1{corners[1].x - corners[0].x, corners[1].y - corners[0].y, corners[1].z - corners[0].z};
    const txpos e2{corners[2].x - corners[1].x, corners[2].y - corners[1].y, corners[2].z - corners[1].z};
    double n[3] = {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    const double len = std::max(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1e-10);
    for (double& v : n)
        v /= len;
    GridCorner c[3];
    uint16_t s[3];
    for (int i = 0; i < 3; ++i) {
        c[i] = gridCornerOf(corners[i]);
        s[i] = static_cast<uint16_t>(static_cast<int32_t>(std::isfinite(shades[i]) ? shades[i] : 0));
    }
    gridRasterTriangleCb(c, s, collector, flags, n, 0);
}

void zmapRasterSpanCallback(int32_t ix, int32_t iy, const int32_t* heights, const uint16_t* shades, uint16_t flags,
                            uint16_t)
{
    collect(ix, iy, heights, shades, flags, true);
}

void zmapRasterSpanCallbackB(int32_t ix, int32_t iy, const int32_t* heights, const uint16_t* shades, uint16_t flags,
                             uint16_t)
{
    collect(ix, iy, heights, shades, flags, false);
}

int32_t zmapRasterFinishCallbackB(int32_t mode, int32_t head)
{
    if (mode == 0)
        return 0;
    std::vector<HitNode>& nodes = nodeBuffer();
    const uint32_t next = gatherHits(head, false, nodes);
    // Ties: faces looking up behind equal nodes, the others in front.
    std::stable_sort(nodes.begin(), nodes.end(), [](const HitNode& a, const HitNode& b) {
        return a.height != b.height ? a.height < b.height : (!looksUp(a.attr) && looksUp(b.attr));
    });
    std::vector<CellSpan>& spans = spanBuffer();
    spans.clear();
    pairPlain(nodes, spans);
    colourSides(nodes, spans);
    zmapStoreCellSpans(head, static_cast<int32_t>(spans.size()), spans.data());
    return static_cast<int32_t>(next);
}

int32_t zmapRasterFinishCallback(int32_t mode, int32_t head)
{
    if (mode == 0) {
        if (head == 0)
            zmapWallPass();
        return 0;
    }
    const GridStock& g = grdModel();
    std::vector<HitNode>& nodes = nodeBuffer();
    const uint32_t next = gatherHits(head, true, nodes);
    sortFull(nodes);
    std::vector<CellSpan>& spans = spanBuffer();
    spans.clear();
    if (closedCrossings(nodes))
        pairByDepth(nodes, spans);
    else
        pairFull(nodes, spans, zmapSkinTolerance());
    const int32_t ix = (head - 1) % g.rowLength, iy = (head - 1) / g.rowLength;
    const bool wall = std::any_of(nodes.begin(), nodes.end(), [](const HitNode& n) { return n.attr & 0x8000; }) ||
                      zmapCellNearWall(ix, iy);
    for (CellSpan& s : spans) {
        if (wall)
            s.top |= 0x8000;
        s.state = 0;
    }
    zmapStoreCellSpans(head, static_cast<int32_t>(spans.size()), spans.data());
    return static_cast<int32_t>(next);
}

long zmapRunWithProgress(CellFinisher finisher)
{
    GridStock& g = grdModel();
    const int32_t count = g.touchedCount, stride = count / 10 + 1;
    int32_t calls = 0;
    for (int32_t cell = g.touchedFirst; cell != 0 && count > 0; ++calls) {
        if (calls % stride == 0) {
            engPostToFrame(kMsgProgress, static_cast<WPARAM>(std::min(100, calls / stride * 10)), 0);
            if (stkCancelRequest().exchange(0) != 0) {
                g.abort = 1;
                finisher(0, cell); // frees what the finisher holds, no wall pass
                return kEngFailed;
            }
        }
        cell = finisher(g.finishMode, cell);
    }
    g.touchedFirst = g.touchedLastHit = g.touchedCount = 0;
    finisher(0, 0);
    return g.abort ? kEngFailed : 0;
}

void zmapAddWallSegment(std::vector<WallSegment>& list, WallSegment segment)
{
    segment.lower = std::clamp(segment.lower, 0, 16383);
    if (segment.lower + segment.length > 16383)
        segment.length = 0;
    auto at = std::find_if(list.begin(), list.end(), [&](const WallSegment& s) { return s.lower >= segment.lower; });
    if (at != list.end() && at->lower == segment.lower && at->length == segment.length)
        return;
    list.insert(at, segment);
}

void zmapJoinWallSegments(std::vector<WallSegment>& list)
{
    const int32_t t05 = zmapWallTolerance();
    for (size_t i = 0; i + 1 < list.size();) {
        WallSegment &p = list[i], &s = list[i + 1];
        const int32_t pTop = p.lower + p.length, sTop = s.lower + s.length;
        if (s.lower >= pTop) {
            if (s.lower - pTop > t05) {
                ++i;
                continue;
            }
            p.length = std::max(pTop, sTop) - p.lower;
            if (p.attr == s.attr) {
                p.pos[1] = s.pos[1];
                list.erase(list.begin() + static_cast<long>(i) + 1);
            } else {
                ++i;
            }
        } else if (sTop > pTop) {
            if (p.attr == s.attr) {
                p.length = sTop - p.lower;
                p.pos[1] = s.pos[1];
                list.erase(list.begin() + static_cast<long>(i) + 1);
            } else {
                p.length = s.lower - p.lower;
                ++i;
            }
        } else {
            list.erase(list.begin() + static_cast<long>(i) + 1);
        }
    }
}

namespace {

// How far a segment may raise a span above its old top; -1 for no limit.
int32_t riseLimit(const WallSegment& s)
{
    const double run = s.pos[1] - s.pos[0];
    if (run == 0)
        return kNoIndex;
    const int32_t r = grdRound(std::fabs(s.length / run));
    return r < s.length ? r : kNoIndex;
}

CellSpan makeSpan(int32_t bottom, int32_t top, uint16_t bottomAttr, uint16_t topAttr, uint16_t side)
{
    return {static_cast<uint16_t>(top), static_cast<uint16_t>(bottom), topAttr, bottomAttr, side, 0};
}

void mergeSegment(std::vector<CellSpan>& spans, const WallSegment& seg, int32_t t05)
{
    const int32_t lo = seg.lower, hi = seg.lower + seg.length, limit = riseLimit(seg);
    const uint16_t w = seg.attr & kAttrShade;
    for (size_t i = 0; i < spans.size(); ++i) {
        const CellSpan s = spans[i];
        CellSpan* next = i + 1 < spans.size() ? &spans[i + 1] : nullptr;
        if (lo >= s.bottom && lo < s.top) {
            // Starts inside: the part from lo up becomes a wall span.
            const int32_t reach = limit >= 0 ? std::min(hi, s.top + limit) : hi;
            std::vector<CellSpan> pieces{makeSpan(s.bottom, lo, s.bottomAttr, s.topAttr, s.sideAttr)};
            if (next && reach >= next->bottom) {
                pieces.push_back(makeSpan(lo, reach, s.bottomAttr, s.topAttr, w));
                next->bottom = static_cast<uint16_t>(std::min<int32_t>(reach, next->top));
            } else if (reach < s.top) {
                pieces.push_back(makeSpan(lo, reach, s.bottomAttr, s.topAttr, w));
                pieces.push_back(makeSpan(reach, s.top, s.bottomAttr, s.topAttr, s.sideAttr));
            } else {
                pieces.push_back(makeSpan(lo, reach, s.bottomAttr, s.topAttr, w));
            }
            spans.erase(spans.begin() + static_cast<long>(i));
            spans.insert(spans.begin() + static_cast<long>(i), pieces.begin(), pieces.end());
            return;
        }
        if (lo == s.top) {
            if (next && hi >= next->bottom) {
                spans.insert(spans.begin() + static_cast<long>(i) + 1, makeSpan(lo, next->bottom, w, w, w));
            } else if (limit < 0) {
                spans.insert(spans.begin() + static_cast<long>(i) + 1, makeSpan(lo, hi, w, w, w));
            }
            return;
        }
        if (lo < s.bottom) {
            // In the air under this span: a wall only when the span starts close above it.
            if (s.bottom - hi < t05)
                spans.insert(spans.begin() + static_cast<long>(i), makeSpan(lo, s.bottom, s.bottomAttr, s.topAttr, w));
            return;
        }
    }
}

} // namespace

int32_t zmapMergeWallSegments(std::vector<CellSpan>& spans, const std::vector<WallSegment>& segments)
{
    if (segments.empty()) {
        for (CellSpan& s : spans) {
            s.topAttr &= kAttrShade;
            s.bottomAttr &= kAttrShade;
        }
        return static_cast<int32_t>(spans.size());
    }
    const int32_t t05 = zmapWallTolerance();
    for (const WallSegment& seg : segments)
        mergeSegment(spans, seg, t05);
    return static_cast<int32_t>(spans.size());
}

void zmapWallPass()
{
    const GridStock& g = grdModel();
    for (int32_t ix = 0; ix <= g.nx; ++ix)
        for (int32_t iy = 0; iy <= g.ny; ++iy)
            if (gridCellPtr(grdHeadRecord(g, ix, iy))->span.top & 0x8000)
                rebuildWallCell(ix, iy);
}

namespace {

// The shade of a triangle's unit normal, for all three of its corners.
void stlGridSetShade(const txpos& n, double shades[3])
{
    shades[0] = shades[1] = shades[2] = shadeFromNormal(n.x, n.y, n.z);
}

// A 5-axis facet standing all but upright is kept for the wall pass, which fixes the columns
// its scan conversion could miss.
void stlGridCollectWall(const txpos& n, const txpos* c)
{
    if (std::fabs(n.z) < kWallLimit)
        zmapWallFacets().facets.push_back({n, {c[0], c[1], c[2]}});
}

// One triangle with its normal and shades into the cells: the 3-axis grid keeps the highest
// surface, the 5-axis grid collects the span crossings of a solid's closed surface.
void stlGridRasterCorners(const txpos* c, const txpos& n, const double* shades, bool fiveAxis, bool boxOrBar)
{
    if (!fiveAxis) {
        gridRasterFacet(n.z > 0 ? kFacetUp : kFacetVertical, c, shades);
        return;
    }
    zmapFacetCallback(3, zmapClassifyFacet(n.z), c, shades, boxOrBar ? zmapRasterSpanCallbackB : zmapRasterSpanCallback);
}

// Each triangle of the list into the grid, with the progress posted and the cancel request
// answered every twentieth of the list; a cancel leaves the grid's abort flag set.
void wrkRasterFacetList(const std::vector<txpos>& triangles, bool boxOrBar)
{
    GridStock& g = grdModel();
    const bool fiveAxis = g.mode == kGridMode5Axis;
    const size_t count = triangles.size() / 3, stride = std::max<size_t>(1, count / 20);
    for (size_t t = 0; t < count && !g.abort; ++t) {
        if (t % stride == 0) {
            engPostToFrame(kMsgProgress, static_cast<WPARAM>(t * 100 / count), 0);
            if (stkCancelRequest().exchange(0) != 0) {
                g.abort = 1;
                break;
            }
        }
        const txpos* c = &triangles[3 * t];
        if (!std::all_of(c, c + 3, [](const txpos& p) {
                return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
            }))
            continue;
        const txpos e1{c[1].x - c[0].x, c[1].y - c[0].y, c[1].z - c[0].z};
        const txpos e2{c[2].x - c[0].x, c[2].y - c[0].y, c[2].z - c[0].z};
        txpos n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (len > 1e-10)
            n = {n.x / len, n.y / len, n.z / len};
        if (!fiveAxis) {
            // the highest surface is all the 3-axis grid keeps: every facet faces up, and one
            // standing all but upright only colours its cells
            if (std::fabs(n.z) < kUprightLimit3)
                n.z = 0;
            if (n.z < 0)
                n = {-n.x, -n.y, -n.z};
        }
        double shades[3];
        stlGridSetShade(n, shades);
        if (fiveAxis)
            stlGridCollectWall(n, c);
        stlGridRasterCorners(c, n, shades, fiveAxis, boxOrBar);
    }
}

} // namespace

long wrkRasterFacets(const std::vector<txpos>& triangles, bool boxOrBar)
{
    GridStock& g = grdModel();
    const bool fiveAxis = g.mode == kGridMode5Axis;
    WallFacetSet& walls = zmapWallFacets();
    walls.facets.clear();
    if (fiveAxis)
        zmapFacetCallback(1, 0, nullptr, nullptr, nullptr);
    wrkRasterFacetList(triangles, boxOrBar);
    if (!fiveAxis)
        return g.abort ? kEngFailed : 0;
    // a box or a bar has no walls that a column could miss: the plain pair, no wall pass
    const CellFinisher finisher = boxOrBar ? zmapRasterFinishCallbackB : zmapRasterFinishCallback;
    if (g.abort) {
        finisher(0, 1); // frees without the wall pass
        return kEngFailed;
    }
    wrkBucketWalls(std::clamp(static_cast<int32_t>(std::sqrt(static_cast<double>(walls.facets.size()))), 1, 64));
    g.finishMode = 1;
    const long result = zmapRunWithProgress(finisher);
    if (result == 0 && !boxOrBar)
        zmapTrimFacingWalls();
    walls.facets.clear();
    walls.bucketFacets.clear();
    walls.buckets = 0;
    return result;
}
