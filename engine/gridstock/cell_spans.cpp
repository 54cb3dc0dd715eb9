// The 5-axis grid's span chains: allocating span and hit records in the row blocks and pools,
// reading a cell's stack and merging a move's swept column into it.
#include "gridstock/cell_spans.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "core/message_list.h"
#include "core/engine_status.h"

namespace {

// Keeps every grid cell as a linked chain of span records from a shared pool and cuts a move's
// swept column out of it. Flag bits in the link word separate a plain span link, the link to a hit
// record and the link to the next touched cell. The merge copies the chain out, reads the lower
// and upper boundary from two hit records, splits the spans by bands and stores the result,
// reusing old records before allocating. Free list, touched list, abort flag and changed rectangle
// all live in the GridStock returned by grdModel.
constexpr long kMsgGridMemoryOver = -7001;
constexpr int32_t kSpanFunction = 0x10F;

// The next record of a chain through a plain or pending link; 0 at its end or at the
// touched-cell link, whose number belongs to another cell.
uint32_t chainNext(const CellRecord* r) { return (r->link & kLinkTouched) ? 0 : r->link & kLinkNumber; }

// Counts hit records as well as spans, since a store can reuse both.
int64_t chainLength(uint32_t first)
{
    int64_t n = 0;
    for (uint32_t k = first; k != 0; k = chainNext(gridCellPtr(static_cast<int32_t>(k))))
        ++n;
    return n;
}

void releaseChain(uint32_t first)
{
    if (first == 0)
        return;
    GridStock& g = grdModel();
    uint32_t last = first;
    int64_t count = 1;
    for (uint32_t k = chainNext(gridCellPtr(static_cast<int32_t>(first))); k != 0;
         k = chainNext(gridCellPtr(static_cast<int32_t>(k)))) {
        last = k;
        ++count;
    }
    // Splices the whole chain in front of the free list. This overwrites the last record's link,
    // so a touched-cell link held there must have been read before.
    gridCellPtr(static_cast<int32_t>(last))->link = g.freeHead;
    g.freeHead = first;
    g.freeCount += count;
}

void reportPoolExhausted()
{
    GridStock& g = grdModel();
    // The abort flag doubles as the "already reported" mark: later failed allocations stay silent
    // while it is set.
    if (g.abort)
        return;
    wchar_t detail[48];
    swprintf(detail, 48, L"overed %ldMB", static_cast<long>(g.budget / 1048576));
    msgReport(kMsgGridMemoryOver, 0, msgLocation(kSpanFunction, 1), 0, detail);
    g.abort = 1;
}

// Joins touching spans of equal side attribute and drops empty ones.
int32_t compactSpans(int32_t count, const CellSpan* in, CellSpan* out)
{
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        const CellSpan& s = in[i];
        // Needs the input in ascending height. Spans 10..20 and 20..35 with equal sideAttr become
        // 10..35, with the bottom face of the first and the top face of the second.
        if (n > 0 && out[n - 1].sideAttr == s.sideAttr && out[n - 1].top == s.bottom) {
            out[n - 1].top = s.top;
            out[n - 1].topAttr = s.topAttr;
        } else if (s.top != s.bottom && n < kMaxCellSpans) {
            out[n++] = s;
        }
    }
    return n;
}

} // namespace

int32_t zmapAllocCellRecord()
{
    GridStock& g = grdModel();
    // Recycled records go out before fresh ones. Such a record still holds its old span and its
    // free-list link, so the caller must set both before anyone walks the chain.
    if (g.freeHead != 0) {
        const uint32_t n = g.freeHead;
        g.freeHead = gridCellPtr(static_cast<int32_t>(n))->link & kLinkNumber;
        --g.freeCount;
        return static_cast<int32_t>(n);
    }
    if (g.freshLeft > 0) {
        --g.freshLeft;
        return g.nextFresh++;
    }
    reportPoolExhausted();
    return 0;
}

void zmapAppendTouchedCell(int32_t head, int32_t lastHit)
{
    GridStock& g = grdModel();
    // An empty list has no hit record to link from, so the first cell is kept in touchedFirst
    // instead.
    if (g.touchedCount == 0)
        g.touchedFirst = head;
    else
        gridCellPtr(g.touchedLastHit)->link = kLinkTouched | static_cast<uint32_t>(head);
    g.touchedLastHit = lastHit;
    ++g.touchedCount;
}

int32_t gridGetCellStack(int32_t ix, int32_t iy, CellSpan* spans, CellRecord* hit)
{
    const GridStock& g = grdModel();
    // Cleared up front, so that a link still 0 on return tells the caller no hit record was found.
    hit->link = 0;
    int32_t count = 0;
    for (int32_t n = grdHeadRecord(g, ix, iy);;) {
        const CellRecord* r = gridCellPtr(n);
        // The height words carry other bits too; without the mask, comparisons of heights would go
        // wrong.
        spans[count].top = r->span.top & kGridHeightBits;
        spans[count].bottom = r->span.bottom & kGridHeightBits;
        spans[count].topAttr = r->span.topAttr;
        spans[count].bottomAttr = r->span.bottomAttr;
        spans[count].sideAttr = r->span.sideAttr;
        // Fails as soon as the last slot is filled, even if the chain ends there, so the longest
        // stack returned has 8191 spans. An emptied cell still returns 1, with a span of zero
        // height.
        if (++count == kMaxCellSpans)
            return kEngFailed;
        if (r->link == 0 || (r->link & kLinkTouched))
            return count;
        if (r->link & kLinkHit) {
            const CellRecord* h = gridCellPtr(static_cast<int32_t>(r->link & kLinkNumber));
            // Here link is only a yes/no flag for the caller, not a record number.
            hit->link = 1;
            hit->span.top = h->span.top;
            hit->span.bottom = h->span.bottom;
            hit->span.bottomAttr = h->span.bottomAttr;
            return count;
        }
        n = static_cast<int32_t>(r->link);
    }
}

long zmapStoreCellSpans(int32_t head, int32_t count, const CellSpan* spans)
{
    GridStock& g = grdModel();
    // Kept per thread, so the 8192 entries are neither put on the stack nor allocated again for
    // each store.
    static thread_local std::vector<CellSpan> work(kMaxCellSpans);
    const int32_t n = compactSpans(std::min(count, kMaxCellSpans), spans, work.data());
    CellRecord* cur = gridCellPtr(head);
    if (n == 0) {
        const uint32_t rest = chainNext(cur);
        // The head record stays in place because its number encodes the cell's position; equal
        // heights mark the cell as empty. Only the records behind it go back to the pool.
        cur->span.top = cur->span.bottom = cur->span.topAttr = cur->span.bottomAttr = 0;
        cur->link = 0;
        releaseChain(rest);
        return 0;
    }
    // Count first: a store the pool cannot hold leaves the old chain as it was.
    const int64_t needed = n - 1 - chainLength(chainNext(cur));
    // The head is left out on both sides of the count. Two spans over a head with two hit records
    // need 2 - 1 - 2 = -1 records, so one hit record becomes a span and the other is released
    // below.
    if (needed > g.freeCount + g.freshLeft) {
        reportPoolExhausted();
        return 1;
    }
    cur->span = work[0];
    for (int32_t i = 1; i < n; ++i) {
        // Old records are refilled in chain order, and allocation starts only once the old chain
        // has run out.
        uint32_t next = chainNext(cur);
        const bool fresh = next == 0;
        if (fresh)
            next = static_cast<uint32_t>(zmapAllocCellRecord());
        if (next == 0) {
            cur->link = 0;
            return 1;
        }
        // Writing the bare number drops a hit flag, which turns a reused hit record into an
        // ordinary span.
        cur->link = next;
        cur = gridCellPtr(static_cast<int32_t>(next));
        // A recycled record still points into the free list; uncleared, the next pass would walk
        // on into free records. A reused record must keep its link, as it leads to the rest of the
        // old chain.
        if (fresh)
            cur->link = 0;
        cur->span = work[i];
    }
    // Read before the link is cut, otherwise the surplus records would be lost to the pool.
    const uint32_t rest = chainNext(cur);
    cur->link = 0;
    releaseChain(rest);
    return 0;
}

namespace {

// One boundary of the swept column: a single height or a wall interval.
struct SweepSide {
    // False when the record holds no boundary; sweepBands then leaves the column alone.
    bool face = false;
    bool interval = false;
    int32_t low = 0, high = 0; // equal for a single height
    uint16_t attr = 0;
    bool marked = false;
};

SweepSide readSide(CellRecord* r, bool lower, uint16_t cutColour)
{
    SweepSide side;
    const uint16_t marks = r->span.state & (kHitMarkCutFace | kHitMarkContact);
    side.marked = marks != 0;
    // The marks are taken off first so that the state can be compared as a whole: 0x708 becomes
    // 0x700 and counts as fresh. They are gone from the record afterwards, so side.marked is their
    // only trace.
    r->span.state &= static_cast<uint16_t>(~(kHitMarkCutFace | kHitMarkContact));
    if (r->span.state == kHitFresh)
        return side;
    side.face = true;
    const uint16_t shade = (lower ? r->span.bottomAttr : r->span.topAttr) & kAttrShade;
    // Only the shade bits survive from the hit. A shade of 3 gives 0x603 with the cut-face mark,
    // otherwise 3 combined with the cut colour.
    side.attr = (marks & kHitMarkCutFace) ? shade + kAttrCutFace : shade | cutColour;
    const int32_t top = r->span.top & kGridHeightBits, bottom = r->span.bottom & kGridHeightBits;
    // For a single height the lower boundary uses the bottom word and the upper one the top word.
    // With another state and top not under bottom, the two words span a wall interval.
    if (r->span.state == 0 || top < bottom) {
        side.low = side.high = lower ? bottom : top;
    } else {
        side.interval = true;
        side.low = bottom;
        side.high = top;
    }
    return side;
}

// A band of the column and what a span piece lying in it becomes.
enum class Zone { Below, LowerWall, Removed, UpperWall, Above };
struct Band {
    Zone zone;
    int32_t lo, hi;
};

struct BandAttrs {
    uint16_t belowTop;   // top face where a span is cut by the band above "below"
    uint16_t aboveBottom; // bottom face where a span is cut by the band under "above"
    CellSpan lowerWall;  // attribute template of a lower wall piece (top, bottom, side; 0 keeps)
    CellSpan upperWall;
};

void addPiece(std::vector<CellSpan>& out, const CellSpan& s, const Band& b, const BandAttrs& a)
{
    CellSpan p = s;
    // Clips the span to the band; a span outside it ends with top <= bottom and adds nothing.
    p.bottom = static_cast<uint16_t>(std::max<int32_t>(s.bottom, b.lo));
    p.top = static_cast<uint16_t>(std::min<int32_t>(s.top, b.hi));
    if (p.top <= p.bottom)
        return;
    const auto apply = [&](const CellSpan& t) {
        if (t.topAttr)
            p.topAttr = t.topAttr;
        if (t.bottomAttr)
            p.bottomAttr = t.bottomAttr;
        // The side attribute is replaced even by 0, unlike the two faces, where 0 keeps the old
        // value.
        p.sideAttr = t.sideAttr;
    };
    switch (b.zone) {
    case Zone::Below:
        // Only a piece really cut by the band gets a new top face: 10..50 cut at 20 gives 10..20
        // with belowTop, while a span ending at 15 keeps its own.
        if (p.top < s.top)
            p.topAttr = a.belowTop;
        break;
    case Zone::LowerWall:
        apply(a.lowerWall);
        break;
    case Zone::UpperWall:
        apply(a.upperWall);
        break;
    case Zone::Above:
        if (p.bottom > s.bottom)
            p.bottomAttr = a.aboveBottom;
        break;
    case Zone::Removed:
        return;
    }
    out.push_back(p);
}

CellSpan wallAttrs(uint16_t top, uint16_t bottom, uint16_t side)
{
    CellSpan t{};
    t.topAttr = top, t.bottomAttr = bottom, t.sideAttr = side;
    return t;
}

// Divides the column into bands from the two boundaries; empty when nothing changes.
std::vector<Band> sweepBands(const SweepSide& A, const SweepSide& B, BandAttrs& attrs)
{
    // Both lie outside the 16-bit height range, so the outer bands never clip a span.
    constexpr int32_t kLow = -1, kHigh = 1 << 20;
    // A missing boundary, or a lower one not under the upper one, means there is nothing to sweep.
    if (!A.face || !B.face || A.low >= B.high)
        return {};
    const int32_t L = A.high, U = B.low;
    attrs.belowTop = A.attr;
    attrs.aboveBottom = B.attr;
    attrs.lowerWall = wallAttrs(A.attr, 0, A.attr);
    attrs.upperWall = wallAttrs(0, B.attr, B.attr);
    // A gap under 5 above a lower wall is not removed but joined to the wall. With A 10..40 and B
    // at 43, the band 10..43 becomes wall and no Removed band exists.
    if (A.interval && U - A.high < 5) {
        if (!B.interval) {
            attrs.aboveBottom = A.attr;
            return {{Zone::Below, kLow, A.low}, {Zone::LowerWall, A.low, U}, {Zone::Above, U, kHigh}};
        }
        attrs.lowerWall = wallAttrs(B.attr, A.attr, A.attr);
        return {{Zone::Below, kLow, A.low}, {Zone::LowerWall, A.low, B.high}, {Zone::Above, B.high, kHigh}};
    }
    // The lower height lies inside the upper wall interval, so no gap is left to remove; the part
    // from L up to B.high becomes wall.
    if (!A.interval && B.interval && L >= B.low) {
        attrs.belowTop = B.attr;
        return {{Zone::Below, kLow, L}, {Zone::UpperWall, L, B.high}, {Zone::Above, B.high, kHigh}};
    }
    // The earlier returns leave L < U here, so the Removed band has height. Bands are contiguous
    // and ascending, which keeps the pieces of a span in chain order.
    std::vector<Band> bands{{Zone::Below, kLow, A.low}};
    if (A.interval)
        bands.push_back({Zone::LowerWall, A.low, L});
    bands.push_back({Zone::Removed, L, U});
    if (B.interval)
        bands.push_back({Zone::UpperWall, U, B.high});
    bands.push_back({Zone::Above, B.high, kHigh});
    return bands;
}

bool sameSpans(const std::vector<CellSpan>& a, const CellSpan* b, int32_t n)
{
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i) {
        // Empty spans are skipped because the merge result holds none; state is not compared.
        if (b[i].top == b[i].bottom)
            continue;
        if (k >= static_cast<int32_t>(a.size()))
            return false;
        const CellSpan& x = a[k++];
        if (x.top != b[i].top || x.bottom != b[i].bottom || x.topAttr != b[i].topAttr || x.bottomAttr != b[i].bottomAttr ||
            x.sideAttr != b[i].sideAttr)
            return false;
    }
    return k == static_cast<int32_t>(a.size());
}

void widenChanged(GridStock& g, int32_t head)
{
    // Head numbers start at 1 and run row by row: with rowLength 100, head 205 is ix 4, iy 2.
    const int32_t ix = (head - 1) % g.rowLength, iy = (head - 1) / g.rowLength;
    // The first change sets both corners, since the old rectangle has no meaning while changed is
    // 0.
    if (!g.changed) {
        g.changedMin[0] = g.changedMax[0] = ix;
        g.changedMin[1] = g.changedMax[1] = iy;
    }
    g.changed = 1;
    g.changedMin[0] = std::min(g.changedMin[0], ix);
    g.changedMin[1] = std::min(g.changedMin[1], iy);
    g.changedMax[0] = std::max(g.changedMax[0], ix);
    g.changedMax[1] = std::max(g.changedMax[1], iy);
}

} // namespace

int32_t zmapMergeSweepIntoCells(int32_t head)
{
    GridStock& g = grdModel();
    static thread_local std::vector<CellSpan> spans(kMaxCellSpans);
    int32_t count = 0;
    uint32_t hitLink = 0;
    for (uint32_t n = static_cast<uint32_t>(head); n != 0 && count < kMaxCellSpans;) {
        const CellRecord* r = gridCellPtr(static_cast<int32_t>(n));
        spans[count] = r->span;
        spans[count].top &= kGridHeightBits;
        spans[count].bottom &= kGridHeightBits;
        ++count;
        if (r->link & kLinkHit) {
            hitLink = r->link & kLinkNumber;
            break;
        }
        n = (r->link & kLinkTouched) ? 0 : r->link;
    }
    // Without hits the store still rewrites the stack with masked heights and joined spans.
    if (hitLink == 0) {
        zmapStoreCellSpans(head, count, spans.data());
        return 0;
    }
    CellRecord* recA = gridCellPtr(static_cast<int32_t>(hitLink));
    CellRecord* recB = gridCellPtr(static_cast<int32_t>(recA->link & kLinkNumber));
    // Take the next touched cell first: the store below reuses the hit records.
    int32_t next = 0;
    if (recB->link == 0 || (recB->link & kLinkTouched)) {
        next = static_cast<int32_t>(recB->link & kLinkNumber);
        recB->link = 0;
    }
    // The lower boundary comes first in the hit chain, the upper one second.
    const SweepSide A = readSide(recA, true, g.cutColour);
    const SweepSide B = readSide(recB, false, g.cutColour);
    BandAttrs attrs{};
    const std::vector<Band> bands = sweepBands(A, B, attrs);
    static thread_local std::vector<CellSpan> result;
    result.clear();
    bool removed = false;
    for (int32_t i = 0; i < count; ++i) {
        const CellSpan& s = spans[i];
        if (s.top == s.bottom)
            continue;
        if (bands.empty()) {
            result.push_back(s);
            continue;
        }
        for (const Band& b : bands) {
            // Set only if material is really taken. Span 0..100 with boundaries 40 and 60 overlaps
            // in 40..60 and leaves 0..40 and 60..100.
            if (b.zone == Zone::Removed && std::min<int32_t>(s.top, b.hi) > std::max<int32_t>(s.bottom, b.lo))
                removed = true;
            addPiece(result, s, b, attrs);
        }
    }
    // A stack that would pass the span limit keeps its old spans.
    if (static_cast<int32_t>(result.size()) > kMaxCellSpans || sameSpans(result, spans.data(), count)) {
        // Storing the unchanged spans is still needed: it takes the hit records off the chain and
        // returns them to the pool.
        zmapStoreCellSpans(head, count, spans.data());
        return next;
    }
    if (removed && (A.marked || B.marked))
        g.nonCuttingContact = 1;
    zmapStoreCellSpans(head, static_cast<int32_t>(result.size()), result.data());
    widenChanged(g, head);
    return next;
}
