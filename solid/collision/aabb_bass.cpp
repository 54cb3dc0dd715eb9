// The tile-stock tree: tile blocks halved along their longer side down to at most 16
// tiles, empty halves dropped, and per node a chain of boxes, one per Z interval of
// material; the refit rebuilds only the chains over tiles that cutting marked changed.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "collision/aabb_model.h"
#include "sl_containers.h"
#include "sl_geom_status.h"
#include "tilestock/bass_record.h"
#include "tilestock/bass_thread_pool.h"

namespace {

// Builds and refits a box tree over a stock made of tiles. The builder splits the tile rectangle
// into temporary nodes, then copies those with material into one array in which siblings lie side
// by side and a leaf packs its tile block into two words. Its boxes span the stock's full height
// at first; the refitter then works bottom-up, turning the bars of changed leaves into Z intervals
// and merging the children's intervals into each parent. The change bits tie the two together: a
// build sets them, and a successful refit clears them.
constexpr int32_t kLeafTiles = 16;
constexpr double kChainZeroBelow = 1e-7;

enum NodeCode : long { kInner = 0, kEmptyLeaf = 1, kTileLeaf = 2 };

struct BassBuildNode {
    // Centre and half extents; first, below, points at two adjacent children in the builder's
    // pool.
    double c[3], e[3];
    BassBuildNode* first;
    int32_t x0, y0, w, h;
    long code;
};

const BassBarVector* Board(const SLbass* stock, int set, int32_t x, int32_t y)
{
    return BassBoard(stock, set, BassTileNumber(*stock->pTiles, x, y));
}

// Looks only at the tile's own two boards, not at the neighbours' boards that also bound it.
bool TileHasBars(const SLbass* stock, int32_t x, int32_t y)
{
    for (int set = 0; set < 2; ++set) {
        const BassBarVector* b = Board(stock, set, x, y);
        if (b && !b->empty())
            return true;
    }
    return false;
}

// Snaps tiny values to exact zero: -5e-8 becomes 0, while 2e-7 is kept.
double Zero(double v)
{
    return std::fabs(v) < kChainZeroBelow ? 0 : v;
}

// Rewrites a node's chain with one box per interval over the x/y square of `xy`.
void RewriteChain(tagaabbtreemodel* model, tagoptaabbtreenode& node, const tagaabbnodebox& xy,
                  const IntervalList& intervals)
{
    // The head box stays even without intervals, because Inner reads the head box of both
    // children.
    if (intervals.empty()) {
        AabbReleaseBoxChain(model, node.box->next);
        node.box->next = nullptr;
        return;
    }
    // Existing boxes are reused in order, new ones allocated when the chain runs out, and the
    // surplus released after the loop.
    tagaabbnodebox** link = &node.box;
    for (size_t k = 0; k + 1 < intervals.size(); k += 2) {
        if (!*link)
            *link = AabbAllocBox(model);
        tagaabbnodebox* b = *link;
        // Leaf passes the node's own head box as xy, so b and xy can be the same object. That
        // works because each x/y field is then written only from itself.
        b->cx = Zero(xy.cx);
        b->cy = Zero(xy.cy);
        b->hx = Zero(xy.hx);
        b->hy = Zero(xy.hy);
        // An interval from 2 to 6 becomes centre 4 and half height 2.
        b->cz = Zero((intervals[k] + intervals[k + 1]) / 2);
        b->hz = Zero((intervals[k + 1] - intervals[k]) / 2);
        link = &b->next;
    }
    AabbReleaseBoxChain(model, *link);
    *link = nullptr;
}

class BassTreeBuilder {
public:
    explicit BassTreeBuilder(SLbass* stock) : stock_(stock), tiles_(*stock->pTiles) {}

    long Build(tagaabbtreemodel* model)
    {
        const int32_t count = tiles_.nTileCount;
        // The pool gets its final size before the recursion, as nodes hold pointers into it that a
        // later resize would leave dangling. For 1024 tiles it has 255 entries.
        pool_.resize(static_cast<size_t>(std::max(count / 4 - 1, 0)));
        root_ = MakeNode(0, 0, tiles_.nTileCntX, tiles_.nTileCntY);
        if (BuildNode(root_) < 0)
            return kAabbErrBuildFailed;
        // A root with no material anywhere would give a tree that nothing can meet.
        if (root_.code == kEmptyLeaf)
            return kAabbErrBuildFailed;
        auto* tree = static_cast<tagoptaabbtree*>(std::calloc(1, sizeof(tagoptaabbtree)));
        if (!tree)
            return kSlErrNoMemory;
        // Attached before the node array is allocated, so that on failure the caller's
        // slDestroyAABBTreeModel receives the tree along with the model.
        model->tree = tree;
        tree->nodes = static_cast<tagoptaabbtreenode*>(std::calloc(static_cast<size_t>(kept_),
                                                                   sizeof(tagoptaabbtreenode)));
        if (!tree->nodes)
            return kSlErrGeneral;
        // Slot 0 is the root; counter is the next free slot and ends equal to kept_, the size of
        // the array.
        long counter = 1;
        CopyNode(model, root_, tree->nodes[0], tree->nodes, counter);
        tree->count = counter;
        return 0;
    }

private:
    BassBuildNode MakeNode(int32_t x0, int32_t y0, int32_t w, int32_t h) const
    {
        // With dInvTileSize 0.5 a tile is 2 wide, so x0 = 8, w = 4 and origin 10 give 26 to 34:
        // centre 30, half 4. Z takes the stock's whole range until the refit fits it.
        const double inv = 1 / tiles_.dInvTileSize;
        const txpos& o = stock_->BassOriginInBody;
        BassBuildNode n{};
        n.x0 = x0;
        n.y0 = y0;
        n.w = w;
        n.h = h;
        const double lo[3] = {x0 * inv + o.x, y0 * inv + o.y, stock_->MinInBody.z};
        const double hi[3] = {(x0 + w) * inv + o.x, (y0 + h) * inv + o.y, stock_->MaxInBody.z};
        for (int a = 0; a < 3; ++a) {
            n.c[a] = (lo[a] + hi[a]) / 2;
            n.e[a] = (hi[a] - lo[a]) / 2;
        }
        return n;
    }

    // A node holds the tiles of its block: a leaf when they are few, else the block's upper
    // half along its longer side (first child) and its lower half.
    long BuildNode(BassBuildNode& node)
    {
        if (node.w * node.h <= kLeafTiles) {
            node.code = kEmptyLeaf;
            for (int32_t y = node.y0; y < node.y0 + node.h && node.code == kEmptyLeaf; ++y)
                for (int32_t x = node.x0; x < node.x0 + node.w && node.code == kEmptyLeaf; ++x)
                    if (TileHasBars(stock_, x, y))
                        node.code = kTileLeaf;
            return node.code;
        }
        // A square block is cut across y. With odd sizes the upper half gets the extra tile: 9 by
        // 4 becomes 5 by 4 starting at x0 + 4, and 4 by 4 starting at x0.
        const bool alongX = node.w > node.h;
        const int32_t half = alongX ? node.w / 2 : node.h / 2;
        if (poolNext_ + 2 > pool_.size())
            return kSlErrGeneral;
        BassBuildNode* kids = &pool_[poolNext_];
        poolNext_ += 2;
        kids[0] = alongX ? MakeNode(node.x0 + half, node.y0, node.w - half, node.h)
                         : MakeNode(node.x0, node.y0 + half, node.w, node.h - half);
        kids[1] = alongX ? MakeNode(node.x0, node.y0, half, node.h) : MakeNode(node.x0, node.y0, node.w, half);
        const long a = BuildNode(kids[0]);
        const long b = BuildNode(kids[1]);
        if (a < 0 || b < 0)
            return kSlErrGeneral;
        if (a == kEmptyLeaf && b == kEmptyLeaf) {
            node.code = kEmptyLeaf;
        } else if (a == kEmptyLeaf || b == kEmptyLeaf) {
            // The child with material takes the parent's place, with its smaller block and its own
            // children, so no inner node keeps an empty child. Its code may be kTileLeaf although
            // kInner is returned; the parent only tests for empty, and Build reads root_.code.
            node = kids[a == kEmptyLeaf ? 1 : 0];
            return kInner;
        } else {
            node.first = kids;
            node.code = kInner;
            // Counts only pairs that stay in the tree. An empty child has no kept descendants, so
            // dropping it needs no correction.
            kept_ += 2;
        }
        return node.code == kEmptyLeaf ? kEmptyLeaf : kInner;
    }

    void CopyNode(tagaabbtreemodel* model, const BassBuildNode& src, tagoptaabbtreenode& dst,
                  tagoptaabbtreenode* nodes, long& counter) const
    {
        dst.box = AabbAllocBox(model);
        *dst.box = tagaabbnodebox{src.c[0], src.c[1], src.c[2], src.e[0], src.e[1], src.e[2], nullptr};
        if (src.code == kEmptyLeaf) {
            dst.data = 1;
            dst.block = 0;
        } else if (src.code == kTileLeaf) {
            // Bit 0 marks a leaf; an inner node stores a pointer here, whose alignment leaves that
            // bit clear. A 4 by 4 block at x0 = 8, y0 = 12 gives data 524305 and block 524300.
            dst.data = static_cast<uintptr_t>(src.w) << 17 | static_cast<uintptr_t>(src.h) << 2 | 1;
            dst.block = static_cast<uintptr_t>(src.x0) << 16 | static_cast<uintptr_t>(src.y0);
        } else {
            // Both slots are taken before descending, so siblings stay adjacent and one pointer
            // finds them both.
            tagoptaabbtreenode* kids = nodes + counter;
            counter += 2;
            dst.data = reinterpret_cast<uintptr_t>(kids);
            dst.block = 0;
            CopyNode(model, src.first[0], kids[0], nodes, counter);
            CopyNode(model, src.first[1], kids[1], nodes, counter);
        }
    }

    SLbass* stock_;
    const BassTiles& tiles_;
    std::vector<BassBuildNode> pool_;
    size_t poolNext_ = 0;
    BassBuildNode root_{};
    long kept_ = 1;
};

enum RefitResult : long { kRefitUnchanged = 0, kRefitEmpty = 1, kRefitChanged = 2 };

// What a leaf's refit reads from the stock: whether its tiles hold material, whether any
// changed, and then the union of its tiles' material intervals.
struct LeafScan {
    bool any = false, changed = false;
    long status = 0;
    // Stays empty unless any and changed are both true.
    IntervalList merged;
};

class BassRefitter {
public:
    BassRefitter(SLbass* stock, tagaabbtreemodel* model) : stock_(stock), tiles_(*stock->pTiles), model_(model) {}

    // Scans every leaf under `root` beforehand, side by side on the pool: the stock is only
    // read there, and Node then applies the scans in its own order, as it would have
    // scanned them one by one. Worth it when most tiles changed (a freshly built stock).
    void ScanLeavesOnThePool(tagoptaabbtreenode& root)
    {
        BassThreadPool& pool = BassThreadPool::Instance();
        const size_t workers = pool.Size();
        CollectLeaves(root);
        // With the list cleared, Leaf finds no prepared scan and reads the tiles itself.
        if (workers < 2 || leaves_.size() < 2) {
            leaves_.clear();
            return;
        }
        scans_.resize(leaves_.size());
        // Integer division makes each part begin where the previous one ended: 100 leaves on 8
        // workers give 32 parts, the first two covering leaves 0 to 2 and 3 to 5.
        const size_t parts = std::min(leaves_.size(), 4 * workers);
        for (size_t part = 0; part < parts; ++part) {
            const size_t begin = leaves_.size() * part / parts, end = leaves_.size() * (part + 1) / parts;
            // Each task writes only its own range of scans_, which already has its full size, so
            // no element is shared.
            pool.Push(0, [this, begin, end](int32_t) {
                for (size_t k = begin; k < end; ++k)
                    try {
                        ScanLeaf(*leaves_[k], scans_[k]);
                    } catch (const std::bad_alloc&) {
                        // Both flags are set so that Leaf gets past its early returns to the
                        // status check.
                        scans_[k] = LeafScan{true, true, kSlErrNoMemory, {}}; // the refit fails there
                    }
            });
        }
        // Node reads scans_ and alters the tree, so the tasks must have finished first.
        pool.WaitAll();
    }

    long Node(tagoptaabbtreenode& node)
    {
        if (node.IsLeaf())
            return node.IsEmptyBassLeaf() ? kRefitEmpty : Leaf(node);
        tagoptaabbtreenode* kids = node.First();
        // Children come first because a parent is made from their refitted chains.
        const long a = Node(kids[0]);
        const long b = Node(kids[1]);
        if (a < 0 || b < 0)
            return kSlErrGeneral;
        if (a == kRefitEmpty && b == kRefitEmpty) {
            node.data = 1;
            node.block = 0;
            return kRefitEmpty;
        }
        if (a == kRefitEmpty || b == kRefitEmpty) {
            const tagoptaabbtreenode& kept = kids[a == kRefitEmpty ? 1 : 0];
            AabbReleaseBoxChain(model_, node.box);
            // The surviving child's box chain moves up with the copy, so the parent's own chain is
            // released beforehand. The node counts as changed even if the child did not, because
            // the ancestors' boxes may now shrink.
            node = kept;
            return kRefitChanged;
        }
        if (a == kRefitChanged || b == kRefitChanged)
            return Inner(node) < 0 ? -1L : static_cast<long>(kRefitChanged);
        return kRefitUnchanged;
    }

private:
    // The leaf's block plus the column and row beyond it whose boards also close its tiles.
    void ExaminedRange(const AabbTileBlock& b, int32_t& xEnd, int32_t& yEnd) const
    {
        xEnd = b.x0 + b.w + (b.x0 + b.w + 1 < tiles_.nTileCntX ? 1 : 0);
        yEnd = b.y0 + b.h + (b.y0 + b.h + 1 < tiles_.nTileCntY ? 1 : 0);
    }

    // Goes depth first, first child before second, as Node does, since Leaf matches scans to
    // leaves by position.
    void CollectLeaves(tagoptaabbtreenode& node)
    {
        if (node.IsLeaf()) {
            if (!node.IsEmptyBassLeaf())
                leaves_.push_back(&node);
            return;
        }
        CollectLeaves(node.First()[0]);
        CollectLeaves(node.First()[1]);
    }

    void ScanLeaf(const tagoptaabbtreenode& node, LeafScan& scan) const
    {
        const AabbTileBlock b = AabbDecodeBlock(node);
        int32_t xEnd, yEnd;
        ExaminedRange(b, xEnd, yEnd);
        for (int32_t y = b.y0; y < yEnd; ++y)
            for (int32_t x = b.x0; x < xEnd; ++x) {
                // The flags cover neighbours too, as a change recorded beyond the block can alter
                // its tiles' intervals. The intervals below are taken for the block's own tiles
                // only.
                scan.any = scan.any || TileHasBars(stock_, x, y);
                scan.changed = scan.changed || AabbTileChanged(stock_, BassTileNumber(tiles_, x, y));
            }
        if (!scan.any || !scan.changed)
            return;
        IntervalList column, next;
        for (int32_t y = b.y0; y < b.y0 + b.h; ++y)
            for (int32_t x = b.x0; x < b.x0 + b.w; ++x) {
                // The result goes to next and is swapped in, because AabbMergeIntervals refuses an
                // output that is also an input.
                if (AabbTileColumnIntervals(x, y, stock_, &column) < 0 ||
                    AabbMergeIntervals(&column, &scan.merged, &next) < 0) {
                    scan.status = -1;
                    return;
                }
                scan.merged.swap(next);
            }
    }

    long Leaf(tagoptaabbtreenode& node)
    {
        LeafScan own;
        // The address check makes sure a prepared scan belongs to this very leaf; otherwise it is
        // scanned on the spot.
        const bool scanned = nextScan_ < leaves_.size() && leaves_[nextScan_] == &node;
        LeafScan& scan = scanned ? scans_[nextScan_++] : own;
        if (!scanned)
            ScanLeaf(node, scan);
        if (!scan.any) {
            AabbReleaseBoxChain(model_, node.box->next);
            node.box->next = nullptr;
            node.data = 1;
            node.block = 0;
            return kRefitEmpty;
        }
        if (!scan.changed)
            return kRefitUnchanged;
        if (scan.status < 0)
            return kSlErrGeneral;
        RewriteChain(model_, node, *node.box, scan.merged);
        return kRefitChanged;
    }

    // Reverses RewriteChain: centre 4 and half height 2 give 2 and 6 again, apart from rounding.
    // Box order is kept, so an ascending chain comes back sorted for the merge.
    static void ChainIntervals(const tagaabbnodebox* b, IntervalList& out)
    {
        out.clear();
        for (; b; b = b->next) {
            out.push_back(b->cz - b->hz);
            out.push_back(b->cz + b->hz);
        }
    }

    long Inner(tagoptaabbtreenode& node)
    {
        const tagoptaabbtreenode* kids = node.First();
        IntervalList a, b, merged;
        ChainIntervals(kids[0].box, a);
        ChainIntervals(kids[1].box, b);
        if (AabbMergeIntervals(&b, &a, &merged) < 0)
            return kSlErrGeneral;
        // The head boxes are enough for x and y, since RewriteChain gives all boxes of a chain the
        // same square. Heights come from the merged intervals, so the z fields of xy stay 0.
        const tagaabbnodebox& p = *kids[0].box;
        const tagaabbnodebox& q = *kids[1].box;
        const double lx = std::min(p.cx - p.hx, q.cx - q.hx), hx = std::max(p.cx + p.hx, q.cx + q.hx);
        const double ly = std::min(p.cy - p.hy, q.cy - q.hy), hy = std::max(p.cy + p.hy, q.cy + q.hy);
        tagaabbnodebox xy{(lx + hx) / 2, (ly + hy) / 2, 0, (hx - lx) / 2, (hy - ly) / 2, 0, nullptr};
        RewriteChain(model_, node, xy, merged);
        return 0;
    }

    SLbass* stock_;
    const BassTiles& tiles_;
    tagaabbtreemodel* model_;
    std::vector<tagoptaabbtreenode*> leaves_;
    std::vector<LeafScan> scans_;
    size_t nextScan_ = 0;
};

int RefitBassTree(SLbass* stock, bool scanOnThePool)
{
    if (!stock || !stock->pTiles || !AabbBassTree(stock) || !(AabbBassTree(stock)->flags & kAabbOverBass) ||
        !AabbBassTree(stock)->tree)
        return kSlErrGeneral;
    tagBitmem* bits = stock->pTiles->pChangedTiles;
    if (!bits)
        return 0;
    // Lets work already queued on the pool finish before the tree, the boards and the bits are
    // read.
    BassThreadPool::Instance().WaitAll();
    tagoptaabbtreenode& root = AabbBassTree(stock)->tree->nodes[0];
    BassRefitter refitter(stock, AabbBassTree(stock));
    if (scanOnThePool)
        refitter.ScanLeavesOnThePool(root);
    const long status = refitter.Node(root);
    if (status < 0)
        return static_cast<int>(status);
    if (status == kRefitEmpty)
        root.block = 0;
    // Reached only on success: after a failure the bits stay set, so the next refit examines the
    // same tiles again.
    slClearBitmem(bits);
    return 0;
}

// Opens and closes material intervals walking one board's bar ends.
void ScanBoard(const BassBarVector* board, bool& open, double zScale, double originZ, IntervalList& out)
{
    if (!board)
        return;
    for (const BassBar& bar : *board) {
        // The open flag belongs to the caller and carries over from board to board. A bar changes
        // it at most once, and wall bars are passed over. With zScale 100 and originZ 5, a Z() of
        // 250 becomes 7.5.
        const bool wall = bar.Aux & kBarWall;
        if (!open && !wall && !(bar.Aux & kBarLowerSolid)) {
            out.push_back(bar.Z() / zScale + originZ);
            open = true;
        } else if (open && !wall && !(bar.Aux & kBarUpperSolid)) {
            out.push_back(bar.Z() / zScale + originZ);
            open = false;
        }
    }
}

} // namespace

// Reads back what CopyNode packed. Use it on leaves only, as data is a pointer in an inner node.
AabbTileBlock AabbDecodeBlock(const tagoptaabbtreenode& leaf)
{
    return AabbTileBlock{static_cast<int32_t>(leaf.block >> 16), static_cast<int32_t>(leaf.block & 0xFFFF),
                         static_cast<int32_t>((leaf.data >> 17) & 0x7FFF),
                         static_cast<int32_t>((leaf.data >> 2) & 0x7FFF)};
}

// Tile 13 is bit 5 of byte 1, counted from the lowest. A missing bitmap or a number out of range
// counts as unchanged.
bool AabbTileChanged(const SLbass* stock, int32_t tile)
{
    const tagBitmem* bits = stock->pTiles->pChangedTiles;
    return bits && tile >= 0 && tile < bits->bitCount && (bits->bytes[tile / 8] >> (tile % 8) & 1);
}

// Returns the field by reference, so the build can create or clear the model through it. Neither
// stock nor pTiles may be null.
tagaabbtreemodel*& AabbBassTree(SLbass* stock)
{
    return stock->pTiles->pAabbTree;
}

// Four boards bound a tile: its own two, the set 0 board of the tile at y + 1 and the set 1 board
// of the tile at x + 1. At the far edges there is no such neighbour, so it is skipped.
bool AabbTileBoardsEmpty(const SLbass* stock, int32_t x, int32_t y)
{
    const BassTiles& t = *stock->pTiles;
    auto empty = [](const BassBarVector* b) { return !b || b->empty(); };
    if (!empty(Board(stock, 0, x, y)) || !empty(Board(stock, 1, x, y)))
        return false;
    if (y + 1 < t.nTileCntY && !empty(Board(stock, 0, x, y + 1)))
        return false;
    return !(x + 1 < t.nTileCntX && !empty(Board(stock, 1, x + 1, y)));
}

// Gathers material from the same four boards as AabbTileBoardsEmpty and returns the number of
// values in out, two per interval.
long AabbTileColumnIntervals(int32_t x, int32_t y, const SLbass* stock, IntervalList* out)
{
    const BassTiles& t = *stock->pTiles;
    const double zScale = t.dZScale, oz = stock->BassOriginInBody.z;
    bool open = false;
    out->clear();
    ScanBoard(Board(stock, 0, x, y), open, zScale, oz, *out);
    // kept per thread: fitting a tree asks for every tile's intervals, from several workers
    thread_local IntervalList scratch, merged;
    // Each board's own list is sorted; merging them one at a time keeps the union free of
    // the duplicate intervals that a list carried over from board to board would add.
    auto mergeBoard = [&](const BassBarVector* board) {
        scratch.clear();
        ScanBoard(board, open, zScale, oz, scratch);
        if (AabbMergeIntervals(&scratch, out, &merged) < 0)
            return false;
        out->swap(merged);
        return true;
    };
    if (!mergeBoard(Board(stock, 1, x, y)))
        return kSlErrGeneral;
    if (y + 1 < t.nTileCntY && !mergeBoard(Board(stock, 0, x, y + 1)))
        return kSlErrGeneral;
    if (x + 1 < t.nTileCntX && !mergeBoard(Board(stock, 1, x + 1, y)))
        return kSlErrGeneral;
    return static_cast<long>(out->size());
}

// Forms the union of two ascending lists of disjoint lo, hi pairs, holding one pending interval
// from each. Merging 1 to 4 with 3 to 6 and 8 to 9 gives 1 to 6 and 8 to 9, and returns 4, the
// number of values.
long AabbMergeIntervals(const IntervalList* a, const IntervalList* b, IntervalList* out)
{
    // The output is cleared before the inputs are read, so it must be a separate list.
    if (out == a || out == b)
        return kSlErrGeneral;
    out->clear();
    size_t i = 0, j = 0;
    const size_t na = a->size() & ~size_t{1}, nb = b->size() & ~size_t{1};
    bool haveA = false, haveB = false;
    double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    auto emit = [out](double lo, double hi) {
        out->push_back(lo);
        out->push_back(hi);
    };
    for (;;) {
        if (!haveA && i < na) {
            a0 = (*a)[i];
            a1 = (*a)[i + 1];
            i += 2;
            haveA = true;
        }
        if (!haveB && j < nb) {
            b0 = (*b)[j];
            b1 = (*b)[j + 1];
            j += 2;
            haveB = true;
        }
        if (!haveA || !haveB)
            break;
        // With equal starts the shorter interval is dropped because the longer covers it;
        // identical ones are emitted once.
        if (a0 == b0) {
            if (a1 == b1) {
                emit(a0, a1);
                haveA = haveB = false;
            } else if (a1 < b1) {
                haveA = false;
            } else {
                haveB = false;
            }
        } else if (a0 < b0) {
            // The test is strict, so intervals that just touch are joined: 1 to 3 and 3 to 5
            // become 1 to 5.
            if (b0 > a1) {
                emit(a0, a1);
                haveA = false;
            } else if (a1 >= b1) {
                haveB = false;
            } else {
                // On partial overlap b takes over a's start and stays pending, since the next
                // interval of a may still reach into it.
                b0 = a0;
                haveA = false;
            }
        } else {
            if (a0 > b1) {
                emit(b0, b1);
                haveB = false;
            } else if (b1 >= a1) {
                haveA = false;
            } else {
                a0 = b0;
                haveB = false;
            }
        }
    }
    // One list is used up here, so at most one interval is pending. Whatever is left in its own
    // list lies above it and can be copied unchanged.
    if (haveA)
        emit(a0, a1);
    if (haveB)
        emit(b0, b1);
    for (; i < na; i += 2)
        emit((*a)[i], (*a)[i + 1]);
    for (; j < nb; j += 2)
        emit((*b)[j], (*b)[j + 1]);
    return static_cast<long>(out->size());
}

SL_API long slBuildAABBTreeModelBass(SLbass* stock)
{
    if (!stock || !stock->pTiles)
        return kAabbErrNullStock;
    tagaabbtreemodel*& field = AabbBassTree(stock);
    if (!field && !(field = slCreateAABBTreeModel()))
        return kSlErrNoMemory;
    slClearAABBTreeModel(field);
    // A stock of a single tile or without a store gets no tree, and the model is destroyed rather
    // than left empty.
    if (stock->pTiles->nTileCount <= 1 || !BassHasStore(stock)) {
        field = slDestroyAABBTreeModel(field);
        return kSlErrGeneral;
    }
    const long status = BassTreeBuilder(stock).Build(field);
    if (status != 0) {
        field = slDestroyAABBTreeModel(field);
        return status;
    }
    // Must come before the refit, which refuses a model without this flag.
    field->flags = kAabbOverBass;
    // Fresh boxes still span the full height, so the refit has to fit every leaf. Without a bitmap
    // it returns at once and those boxes stay.
    if (tagBitmem* bits = stock->pTiles->pChangedTiles)
        std::fill(bits->bytes, bits->bytes + bits->byteCount, uint8_t{0xFF});
    // every tile counts as changed: the whole tree is fitted, its leaves scanned in parallel
    const int refit = RefitBassTree(stock, true);
    return refit < 0 ? refit : 0;
}

// Needs a tree from slBuildAABBTreeModelBass. Leaves are scanned one by one on the calling thread,
// and those without changes keep their boxes.
SL_API int slRefitAABBTreeModelBass(SLbass* stock)
{
    return RefitBassTree(stock, false);
}
