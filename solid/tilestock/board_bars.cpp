// Board vector rules: the check every stored board obeys, the tidying that brings a freshly
// built board into that shape, sorted insertion and chain erasure.
#include "tilestock/board_bars.h"

namespace {

bool IsWall(const BassBar& b) { return b.Aux & kBarWall; }
bool Signed(const BassBar& b) { return b.Aux & kBarSign; }
bool FullWidth(const BassBar& b) { return b.Position() >= kBassFullWidth; }
void SetSign(BassBar& b, bool sign) { b.Aux = sign ? (b.Aux | kBarSign) : (b.Aux & ~kBarSign); }
void DropWall(BassBar& b) { b.Aux &= ~kBarWall; }

int ForBoard(int code, bool yBoard) { return yBoard ? code + kBoardYBoardOffset : code; }

// The rules between two consecutive bars of one board.
int CheckPair(const BassBar& prev, const BassBar& bar, bool signKnown, bool yBoard)
{
    // Heights may repeat only between two walls or two bars at position 0: heights 10, 10 at
    // positions 3 and 0 fail unless both are walls.
    if (bar.Z() < prev.Z() ||
        (bar.Z() == prev.Z() && !(IsWall(prev) && IsWall(bar)) && !(prev.Position() == 0 && bar.Position() == 0)))
        return ForBoard(kBoardZOrder, yBoard);
    // A full-width bar matches either sign. After a chain end a change matters only where walls
    // join the two chains.
    bool signChange = signKnown && !FullWidth(prev) && !FullWidth(bar) && Signed(prev) != Signed(bar);
    switch (prev.Class()) {
    case kBarUpperSolid:
        if (bar.Class() != kBarLowerSolid && bar.Class() != kBarClassMask)
            return ForBoard(kBoardAfterStart, yBoard);
        if (signChange)
            return ForBoard(kBoardSignAfterStart, yBoard);
        break;
    case kBarLowerSolid:
        if (bar.Class() != kBarUpperSolid)
            return ForBoard(kBoardAfterEnd, yBoard);
        break;
    default:
        if (bar.Class() != kBarLowerSolid && bar.Class() != kBarClassMask)
            return ForBoard(kBoardAfterMiddle, yBoard);
        if (signChange)
            return ForBoard(kBoardSignAfterMiddle, yBoard);
        break;
    }
    // The switch lets a start follow only an end, so here a wall joins two chains and its bars
    // must differ in position.
    if (IsWall(prev) && IsWall(bar) && bar.Class() == kBarUpperSolid) {
        if (prev.Position() == bar.Position())
            return ForBoard(kBoardWallSamePosition, yBoard);
        if (signChange)
            return ForBoard(kBoardWallSign, yBoard);
    }
    return kBoardOk;
}

// Merges bar j into bar j-1's place: the later bar stays with the larger position.
void MergeWithPrevious(BassBarVector& bars, uint32_t j)
{
    BassBar& earlier = bars[j - 1];
    BassBar& later = bars[j];
    if (earlier.Position() > later.Position())
        later.SetWord(earlier.Position(), later.Z());
    bars.erase(j - 1, j);
}

constexpr uint32_t kChainVanished = UINT32_MAX;

// Walks the chain that starts at index `start`; returns the index of its end bar, the
// vector size when the chain never closes, or kChainVanished when it had no height.
uint32_t TidyChain(BassBarVector& bars, uint32_t start)
{
    uint32_t j = start + 1;
    while (j < bars.size()) {
        BassBar& r = bars[j];
        if (r.Class() == kBarUpperSolid) {
            bars.erase(j, j + 1);
            continue;
        }
        bool closes = r.Class() == kBarLowerSolid;
        if (!closes) {
            if (r.Position() != kBassFullWidth)
                SetSign(r, Signed(bars[j - 1]));
            DropWall(r);
        }
        // A merge never swallows the chain start: a bar level with it is dropped instead.
        if (r.Z() == bars[j - 1].Z()) {
            if (j - 1 == start) {
                if (closes) {
                    bars.erase(start, j + 1); // a chain without height holds no material
                    return kChainVanished;
                }
                if (r.Position() > bars[start].Position())
                    bars[start].SetWord(r.Position(), bars[start].Z());
                bars.erase(j, j + 1);
                continue;
            }
            MergeWithPrevious(bars, j);
            --j;
        }
        if (closes) {
            // Fetched again because a merge moves the end to the new j and leaves r on the slot
            // after it.
            BassBar& end = bars[j];
            // A wall needs a bar on both sides: without a wall start next, the end's flag would
            // leave an odd run, which BassCheckBars rejects.
            bool nextIsOpenWall = j + 1 < bars.size() && IsWall(bars[j + 1]) && !(bars[j + 1].Aux & kBarLowerSolid);
            if (!nextIsOpenWall)
                DropWall(end);
            return j;
        }
        ++j;
    }
    return bars.size();
}

} // namespace

// Makes one pass over a range that may hold X bars followed by Y bars, and returns the first
// broken rule's code; an empty range passes.
int BassCheckBars(const BassBar* first, const BassBar* last)
{
    const BassBar* prev = nullptr;
    bool signKnown = false;
    int wallRun = 0;
    for (const BassBar* bar = first; bar != last; ++bar) {
        if (bar->Class() == 0)
            return kBoardNoSolidFlag;
        bool yBoard = !(bar->Aux & kBarXBoard);
        bool firstOfBoard = !prev;
        if (prev) {
            bool prevY = !(prev->Aux & kBarXBoard);
            if (prevY && !yBoard)
                return kBoardXAfterY;
            if (!prevY && yBoard) {
                if (prev->Class() != kBarLowerSolid)
                    return kBoardXEndsOpen;
                if (wallRun % 2)
                    return kBoardOddWalls;
                wallRun = 0;
                // The pair rules are skipped across the border, so the Y board's heights start
                // afresh.
                firstOfBoard = true;
            }
        }
        if (firstOfBoard) {
            if (bar->Class() != kBarUpperSolid)
                return ForBoard(kBoardFirstNotStart, yBoard);
        } else if (int rule = CheckPair(*prev, *bar, signKnown, yBoard)) {
            return rule;
        }
        if (IsWall(*bar)) {
            ++wallRun;
        } else {
            // Walls come in even runs: two walls and then a plain bar pass, one wall and then a
            // plain bar fails.
            if (wallRun % 2)
                return kBoardOddWalls;
            wallRun = 0;
        }
        // False only after the first Y bar that follows an X board, so the step to the second Y
        // bar is not checked for sign.
        signKnown = !(firstOfBoard && yBoard && prev);
        prev = bar;
    }
    if (wallRun % 2)
        return kBoardOddWalls;
    if (prev && prev->Class() != kBarLowerSolid)
        return kBoardLastNotEnd;
    return kBoardOk;
}

int BassCheckBoardBars(const BassBarVector& bars)
{
    return BassCheckBars(bars.begin(), bars.end());
}

// Works in place and upwards: i is where the next chain must start, and the bars before it are
// settled, except that the wall flag just below may still be dropped.
void BassNormalizeBoardBars(BassBarVector& bars)
{
    if (bars.empty())
        return;
    // Nothing lies below the first bar for its wall to pair with.
    DropWall(bars[0]);
    uint32_t i = 0;
    while (i < bars.size()) {
        while (i < bars.size() && (bars[i].Aux & kBarLowerSolid))
            bars.erase(i, i + 1);
        if (i >= bars.size())
            return;
        if (i + 1 == bars.size()) {
            bars.erase(i, i + 1);
            return;
        }
        BassBar& p = bars[i];
        BassBar& q = bars[i + 1];
        // With no end or middle after it, p has no chain and goes. An end below that shared its
        // wall loses the flag too, unless q is a wall at the same height.
        if (!(q.Aux & kBarLowerSolid)) {
            if (IsWall(p) && i > 0 && bars[i - 1].Z() == p.Z() && IsWall(bars[i - 1]) &&
                (p.Z() != q.Z() || !IsWall(q)))
                DropWall(bars[i - 1]);
            bars.erase(i, i + 1);
            continue;
        }
        // A full-width p takes q's sign; otherwise a full-width q takes p's, but only when it is
        // purely an end. Two narrower bars are left to differ here.
        if (Signed(p) != Signed(q)) {
            if (p.Position() == kBassFullWidth)
                SetSign(p, Signed(q));
            else if (q.Position() == kBassFullWidth && !(q.Aux & kBarUpperSolid))
                SetSign(q, Signed(p));
        }
        if (IsWall(p) && i > 0 && !IsWall(bars[i - 1]) && q.Z() != p.Z())
            DropWall(p);
        uint32_t end = TidyChain(bars, i);
        if (end == kChainVanished)
            continue; // the bar now at i is the next candidate
        if (end == bars.size()) {
            bars.erase(i, bars.size());
            return;
        }
        i = end + 1;
        if (IsWall(bars[end]) && i < bars.size() && !(bars[i].Aux & kBarUpperSolid)) {
            bool keep = i + 1 < bars.size() && IsWall(bars[i + 1]) && !(bars[i + 1].Aux & kBarLowerSolid);
            if (!keep)
                DropWall(bars[i]);
            ++i;
        }
    }
}

// Needs bars in rising height and compares heights alone. Heights 10, 20, 20, 30 with key 20 give
// index 1, the first of the equals; a key above them all gives last.
BassBar* BassLowerBoundByHeight(BassBar* first, BassBar* last, const BassBar& key)
{
    auto count = last - first;
    while (count > 0) {
        auto half = count / 2;
        BassBar* mid = first + half;
        if (mid->Z() < key.Z()) {
            first = mid + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}

void BassInsertBar(BassBarVector& bars, const uint8_t data[12], uint32_t word)
{
    BassBar bar;
    bar.BZ = word;
    std::memcpy(reinterpret_cast<uint8_t*>(&bar) + 4, data, 12);
    BassBar* at = BassLowerBoundByHeight(bars.begin(), bars.end(), bar);
    // At an equal height a start goes behind the bar already there, so a start at 20 follows an
    // end at 20, while a pure end goes in front. One bar at most is stepped over.
    if (at != bars.end() && at->Z() == bar.Z() && (bar.Aux & kBarUpperSolid))
        ++at;
    bars.insert(static_cast<uint32_t>(at - bars.begin()), &bar, &bar + 1);
}

// Erases the first chain whose heights, both ends included, contain z, and leaves the board alone
// when none does. A plain chain from 10 to 20 matches z = 20.
void BassEraseChainAt(BassBarVector& bars, uint32_t z)
{
    bool haveStart = false;
    uint32_t start = 0;
    for (uint32_t i = 0; i < bars.size(); ++i) {
        const BassBar& b = bars[i];
        if (b.Class() == kBarUpperSolid) {
            haveStart = true;
            // A later start replaces this one if the end between them carries the wall flag, since
            // only a plain end closes a chain here.
            start = i;
        } else if ((b.Aux & (kBarClassMask | kBarWall)) == kBarLowerSolid && haveStart) {
            if (bars[start].Z() <= z && z <= b.Z()) {
                bars.erase(start, i + 1);
                return;
            }
            haveStart = false;
        }
    }
}
