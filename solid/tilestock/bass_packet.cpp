// Bar packets and the first half of turning a cell into bars: ordering the pieces,
// collecting the heights where they meet the board's two tile edges, mending an unpaired
// height, and merging the edge heights into intervals of material.
#include "tilestock/bass_packet.h"
#include "sl_geom_status.h"

#include <algorithm>

namespace {

// Gathers mesh pieces per tile and board, then converts one cell at a time into a board's bars.
// The conversion sorts the pieces, collects the heights of ends that lie on the two tile edges,
// repairs a list of odd length by shifting an end, joins the heights into intervals and leaves the
// bars themselves to BassBoardEmitBars. The working lists carry results from step to step, so the
// order of the steps is fixed. Mending edits the cell itself, so after a conversion it may differ
// from what was pushed.
constexpr int32_t kLastInnerZ = static_cast<int32_t>(kBassZMax) - 1;

// Which edge list an end belongs to: L holds heights at the board's start edge, U at its
// far edge; ends inside the tile belong to neither.
enum class EdgeList { None, L, U };

// A signed position counts from the start edge and an unsigned one from the far edge, so the same
// number names opposite edges depending on the sign. An unsigned end at full width, for instance,
// lies on the start edge and goes to L.
EdgeList ListOf(const BassPacketEnd& e)
{
    if (e.position == 0)
        return e.Signed() ? EdgeList::L : EdgeList::U;
    if (e.position == kBassFullWidth)
        return e.Signed() ? EdgeList::U : EdgeList::L;
    return EdgeList::None;
}

// Mending walks the pieces in this order and expects rises and falls to alternate, so another
// order could report breaks that are not there.
bool PieceOrder(const BassPacketItem& x, const BassPacketItem& y)
{
    if (x.a.z != y.a.z)
        return x.a.z < y.a.z;
    if (x.b.z != y.b.z)
        return x.b.z < y.b.z;
    return x.a.position > y.a.position;
}

// Rising or falling, by the first non-zero vertical normal component in the end's order.
bool Rises(const BassPacketItem& item, bool endA)
{
    const BassPacketEnd& self = endA ? item.a : item.b;
    const BassPacketEnd& other = endA ? item.b : item.a;
    // The bytes are reread as signed, since 251 stands for -5 and must count as falling.
    for (int8_t c : {static_cast<int8_t>(self.bar[5]), static_cast<int8_t>(self.bar[2]),
                     static_cast<int8_t>(other.bar[5]), static_cast<int8_t>(other.bar[2])})
        if (c != 0)
            return c > 0;
    // With all four components zero the positions decide. End A rises when A is at position 0 or B
    // at full width; end B falls when B is at position 0 or A at full width.
    if (endA)
        return item.a.position == 0 || item.b.position == kBassFullWidth;
    return !(item.b.position == 0 || item.a.position == kBassFullWidth);
}

// An end one unit inside an edge that would belong to the list once moved onto that edge.
bool MendCandidate(const BassPacketEnd& e, bool listU)
{
    const bool nearStart = e.position == 1, nearFar = e.position == kBassFullWidth - 1;
    // This mirrors ListOf after the move: an unsigned end at 1 becomes 0 and a signed end one
    // short of full width becomes full width, and both of those belong to U.
    if (listU)
        return (!e.Signed() && nearStart) || (e.Signed() && nearFar);
    return (e.Signed() && nearStart) || (!e.Signed() && nearFar);
}

void AppendInterval(std::vector<BassBoardInterval>& out, int32_t kind, int32_t from, int32_t to)
{
    out.push_back(BassBoardInterval{kind, 0, from, to});
}

// Drops and clamps raw intervals and marks the runs.
void FinishIntervals(BassBoardWork& work)
{
    const auto& raw = work.rawIntervals;
    auto& kept = work.intervals;
    for (size_t i = 0; i < raw.size(); ++i) {
        BassBoardInterval iv = raw[i];
        // Intervals outside the height range are dropped whole and the others are cut to it: -5 to
        // 30 becomes 0 to 30, while -5 to 0 disappears.
        if (iv.zFrom > kLastInnerZ || iv.zTo < 1)
            continue;
        iv.zFrom = std::max(iv.zFrom, 0);
        iv.zTo = std::min(iv.zTo, static_cast<int32_t>(kBassZMax));
        if (iv.zTo <= iv.zFrom) {
            bool touchesBefore = !kept.empty() && iv.zFrom == kept.back().zTo;
            bool touchesAfter = i + 1 < raw.size() && iv.zTo == raw[i + 1].zFrom;
            if (!touchesBefore && !touchesAfter)
                continue;
        }
        // A gap starts a new run and closes the one before it. For 10-20, 20-35 and 50-60 the
        // marks end up as first, last, and both.
        if (kept.empty() || kept.back().zTo < iv.zFrom) {
            iv.marks |= kIntervalRunFirst;
            if (!kept.empty())
                kept.back().marks |= kIntervalRunLast;
        }
        kept.push_back(iv);
    }
    if (!kept.empty())
        kept.back().marks |= kIntervalRunLast;
}

// The pair index of the first pair at or after `from` that has height, or -1.
int NonEmptyPair(const std::vector<int32_t>& list, int from)
{
    // Pairs of equal heights enclose nothing and are skipped: {10, 10, 20, 30} searched from 0
    // gives pair 1.
    for (int k = from; 2 * k + 1 < static_cast<int>(list.size()); ++k)
        if (list[2 * k] < list[2 * k + 1])
            return k;
    return kSlNoIndex;
}

// Sweeps both edge lists upward and records where material lies at one or both edges.
bool SweepBothLists(BassBoardWork& work)
{
    const auto& L = work.edgeL;
    const auto& U = work.edgeU;
    int cl = NonEmptyPair(L, 0), cu = NonEmptyPair(U, 0);
    // Both lists must be non-empty and of even length here. With L {10, 30} and U {20, 40} the
    // sweep records start edge 10-20, full width 20-30 and far edge 30-40.
    int32_t d = std::min(L[0], U[0]);
    for (;;) {
        // One step forward is enough, because the next pair with height ends above d. After the
        // last pair the index stays put and the done test below holds.
        if (cl >= 0 && d >= L[2 * cl + 1]) {
            int next = NonEmptyPair(L, cl + 1);
            if (next >= 0)
                cl = next;
        }
        if (cu >= 0 && d >= U[2 * cu + 1]) {
            int next = NonEmptyPair(U, cu + 1);
            if (next >= 0)
                cu = next;
        }
        const bool doneL = cl < 0 || d >= L[2 * cl + 1];
        const bool doneU = cu < 0 || d >= U[2 * cu + 1];
        if (doneL && doneU)
            return true;
        const bool inL = cl >= 0 && L[2 * cl] <= d && d < L[2 * cl + 1];
        const bool inU = cu >= 0 && U[2 * cu] <= d && d < U[2 * cu + 1];
        bool found = false;
        int32_t f = 0;
        for (int32_t bound : {cl >= 0 ? L[2 * cl] : d, cl >= 0 ? L[2 * cl + 1] : d, cu >= 0 ? U[2 * cu] : d,
                              cu >= 0 ? U[2 * cu + 1] : d}) {
            // The nearest bound above d ends the current stretch, so the edges with material
            // cannot change within it.
            if (bound > d && (!found || bound < f)) {
                f = bound;
                found = true;
            }
        }
        if (!found)
            return false;
        if (inL || inU)
            AppendInterval(work.rawIntervals, inL && inU ? kIntervalFullWidth : (inL ? kIntervalStartEdge : kIntervalFarEdge),
                           d, f);
        d = f;
    }
}

} // namespace

BassPacket::BassPacket()
{
    xCells.reserve(2);
    yCells.reserve(2);
}

size_t BassPacket::Index(int32_t n) const
{
    // Without offsets the stride is not read and may stay 0; with an offset it must be set. For
    // stride 10, column offset 2 and row offset 1, cell 13 maps to 2 + 2 * 10 + 2 = 24.
    if (columnOffset == 0 && rowOffset == 0)
        return static_cast<size_t>(n - 1);
    return static_cast<size_t>(columnOffset + (rowOffset + (n - 1) / stride) * stride + (n - 1) % stride);
}

void BassResizeCellLists(std::vector<BassPacketCell>& cells, size_t count)
{
    cells.resize(count);
}

void BassPacket::Push(int32_t n, int32_t zA, int32_t posA, const uint8_t barA[8], uint32_t flagsA, int32_t zB,
                      int32_t posB, const uint8_t barB[8], uint32_t flagsB)
{
    // End A's flag picks the board for both ends.
    BassPacketCell& cell = (flagsA & kBarXBoard) ? XCell(n) : YCell(n);
    BassPacketItem item{};
    item.a.z = zA;
    item.a.position = posA;
    std::memcpy(item.a.bar, barA, 8);
    item.a.flags = flagsA;
    item.b.z = zB;
    item.b.position = posB;
    std::memcpy(item.b.bar, barB, 8);
    item.b.flags = flagsB;
    cell.items.push_back(item);
    // The range relies on A being the lower end. BuildBoardBars uses it to pass over cells outside
    // the wanted heights.
    cell.lowZ = std::min(cell.lowZ, zA);
    cell.highZ = std::max(cell.highZ, zB);
}

bool BassPacket::IsEmpty(int32_t n)
{
    return XCell(n).items.empty() && YCell(n).items.empty();
}

void BassPacket::ClearCell(int32_t n)
{
    for (BassPacketCell* cell : {&XCell(n), &YCell(n)}) {
        cell->items.clear();
        // The limits are set the wrong way round on purpose, so that the next push fixes both
        // through min and max.
        cell->lowZ = static_cast<int32_t>(kBassZMax);
        cell->highZ = 0;
    }
}

void BassPacket::Release()
{
    std::vector<BassPacketCell>().swap(xCells);
    std::vector<BassPacketCell>().swap(yCells);
}

void BassPacket::InitLists(BassBoardWork& work)
{
    work.intervals.reserve(2);
    work.edgeL.reserve(2);
    work.edgeU.reserve(2);
    work.rawIntervals.reserve(2);
    work.pieces.reserve(2);
}

void BassPacket::ReleaseLists(BassBoardWork& work)
{
    work = BassBoardWork{};
}

bool BassCollectEdgeLists(const BassPacketCell& cell, BassBoardWork& work)
{
    work.edgeL.clear();
    work.edgeU.clear();
    for (const BassPacketItem& item : cell.items) {
        for (const BassPacketEnd* e : {&item.a, &item.b}) {
            EdgeList list = ListOf(*e);
            if (list == EdgeList::L)
                work.edgeL.push_back(e->z);
            else if (list == EdgeList::U)
                work.edgeU.push_back(e->z);
        }
    }
    std::sort(work.edgeL.begin(), work.edgeL.end());
    std::sort(work.edgeU.begin(), work.edgeU.end());
    // Heights pair up as bottom and top, so an odd count means that one is missing.
    return work.edgeL.size() % 2 == 0 && work.edgeU.size() % 2 == 0;
}

// Finds where the rising/falling alternation of the list's ends breaks and moves an end
// that lies one unit off the edge onto it, supplying the missing height.
bool BassMendEdgeList(BassPacketCell& cell, bool listU)
{
    const EdgeList wanted = listU ? EdgeList::U : EdgeList::L;
    bool open = false;
    size_t remembered = 0, last = cell.items.empty() ? 0 : cell.items.size() - 1;
    bool broken = false;
    for (size_t i = 0; i < cell.items.size() && !broken; ++i) {
        for (bool endA : {true, false}) {
            const BassPacketEnd& e = endA ? cell.items[i].a : cell.items[i].b;
            if (ListOf(e) != wanted)
                continue;
            const bool rising = Rises(cell.items[i], endA);
            if (rising != open) {
                open = rising;
                remembered = i;
            } else {
                // Two rises or two falls in a row show where a height is missing, so the search
                // covers just the stretch from the remembered item to this one. Rises in items 0
                // and 3 with nothing between them mean items 0 to 3 are tried.
                last = i;
                broken = true;
                break;
            }
        }
    }
    for (size_t i = remembered; i <= last && i < cell.items.size(); ++i) {
        for (BassPacketEnd* e : {&cell.items[i].a, &cell.items[i].b}) {
            if (MendCandidate(*e, listU)) {
                e->position = e->position == 1 ? 0 : kBassFullWidth;
                return true;
            }
        }
    }
    return false;
}

bool BassMergeEdgeIntervals(BassBoardWork& work)
{
    work.rawIntervals.clear();
    work.intervals.clear();
    const auto& L = work.edgeL;
    const auto& U = work.edgeU;
    if (L.empty() && U.empty())
        return true;
    if (L.size() % 2 || U.size() % 2)
        return false;
    if (L.empty() || U.empty()) {
        const auto& list = L.empty() ? U : L;
        const int32_t kind = L.empty() ? kIntervalFarEdge : kIntervalStartEdge;
        for (size_t k = 0; k + 1 < list.size(); k += 2)
            if (list[k] != list[k + 1])
                AppendInterval(work.rawIntervals, kind, list[k], list[k + 1]);
    } else if (!SweepBothLists(work)) {
        return false;
    }
    FinishIntervals(work);
    return true;
}

int BassPacket::BuildBoardBars(BassPacketCell& cell, BassBoardWork& work, int32_t zLow, int32_t zHigh,
                               BassBarVector& out)
{
    // A cell without pieces in the range counts as success and leaves the output untouched.
    if (cell.items.empty() || cell.lowZ > zHigh || cell.highZ < zLow)
        return 0;
    std::sort(cell.items.begin(), cell.items.end(), PieceOrder);
    // Each mend moves one end onto an edge, so the ends bound the number of rounds.
    size_t rounds = 2 * cell.items.size() + 1;
    while (!BassCollectEdgeLists(cell, work)) {
        const bool oddU = work.edgeU.size() % 2;
        if (work.edgeL.size() % 2 && !BassMendEdgeList(cell, false))
            return kSlErrGeneral;
        if (oddU && !BassMendEdgeList(cell, true))
            return kSlErrGeneral;
        if (--rounds == 0)
            return kSlErrGeneral;
    }
    if (!BassMergeEdgeIntervals(work))
        return kSlErrGeneral;
    return BassBoardEmitBars(work, cell, work.pieces, out);
}
