// Creating, clearing and destroying a tile stock, its tile-size items and colour change,
// and the growable bar vectors of its boards.
#include "tilestock/bass_record.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

#include "sl_aabb.h"
#include "sl_geom_status.h"
#include "tilestock/bass_nodes.h"
#include "tilestock/bass_subtract.h"
#include "tilestock/tile_grid.h"
#include "tx_allocation_watch.h"

namespace {

// Tile-size divisor of each fineness step 1..14.
constexpr double kStepDivisors[15] = {0,     0.447, 0.632, 0.774, 0.894, 1.0, 1.414, 1.732,
                                      2.0,   2.236, 2.449, 3.0,   4.0,   5.0, 6.0};
constexpr int kFirstStep = 1;
constexpr int kLastStep = 14;
constexpr int kDefaultStep = 5;
constexpr double kMinDivisor = 0.1;
constexpr double kMaxDivisor = 10.0;

// Walks neighbouring pairs of the ascending table as half-open intervals, and a tie goes to the
// lower step. A divisor of 4.5 lies between 4.0 (step 12) and 5.0 (step 13), 0.5 from both, and
// gives 12. From 6.0 upwards no interval matches and the last step is returned.
int NearestStep(double divisor)
{
    for (int s = kFirstStep; s < kLastStep; ++s) {
        double lo = kStepDivisors[s], hi = kStepDivisors[s + 1];
        if (lo <= divisor && divisor < hi)
            return divisor - lo <= hi - divisor ? s : s + 1;
    }
    return kLastStep;
}

} // namespace

double BassStepDivisor(double step)
{
    // The inner clamp comes before the cast because converting a double outside the int range is
    // undefined. The cast then truncates, so 5.9 counts as step 5 and gives 1.0; the outer clamp
    // keeps the index off the unused entry 0.
    int n = std::clamp(static_cast<int>(std::clamp(step, -1e9, 1e9)), kFirstStep, kLastStep);
    return kStepDivisors[n];
}

// Size and capacity are 0, so the readers need no special case for this block, and adding bars has
// to get a block of its own first.
BassBarVector::Block BassBarVector::kErasedEmpty{0, 0, 1};

namespace {

constexpr uint32_t kMaxRoom = 1u << 30; // well inside the room's 31 bits

// Room for `needed` bars when `room` is too small: a quarter more, at least two.
uint32_t GrownRoom(uint32_t room, uint32_t needed)
{
    if (needed > kMaxRoom) {
        txNoteFailedAllocation();
        throw std::bad_alloc();
    }
    // With room for 8 bars, a ninth gives max(9, 10, 2) = 10. Room never exceeds kMaxRoom, so
    // adding the quarter cannot overflow 32 bits.
    const uint64_t grown = std::max<uint64_t>({needed, room + room / 4, 2});
    return static_cast<uint32_t>(std::min<uint64_t>(grown, kMaxRoom));
}

} // namespace

void BassBarVector::Grow(uint32_t needed)
{
    const uint32_t room = GrownRoom(capacity(), needed);
    // A null pointer makes realloc allocate afresh, which keeps the shared static block out of the
    // heap functions. On failure the old block is still valid and block_ still points at it, so
    // the bars survive the exception.
    void* grown = std::realloc(OwnsRoom() ? block_ : nullptr, sizeof(Block) + static_cast<size_t>(room) * sizeof(BassBar));
    if (!grown) {
        txNoteFailedAllocation();
        throw std::bad_alloc();
    }
    // Must run before block_ is replaced, since OwnsRoom tests the old pointer. A reallocated
    // block brings its size and erased mark along; a fresh one has no header yet.
    if (!OwnsRoom())
        *static_cast<Block*>(grown) = Block{0, 0, 0};
    block_ = static_cast<Block*>(grown);
    block_->capacity = room;
}

// Allocates nothing, so marking a board that never held bars costs no heap and cannot fail.
void BassBarVector::clearAsErased()
{
    if (OwnsRoom())
        block_->size = 0, block_->erased = 1;
    else
        block_ = &kErasedEmpty;
}

void BassBarVector::release()
{
    if (OwnsRoom())
        std::free(block_);
    // A null block also reads as not erased, so releasing drops the mark along with the storage.
    block_ = nullptr;
}

// The source bars must not lie in this vector: Grow may move the block, and the tail is shifted
// before the copy.
uint32_t BassBarVector::insert(uint32_t at, const BassBar* first, const BassBar* last)
{
    const auto n = static_cast<uint32_t>(last - first);
    // Leaves before the block is touched, so inserting nothing keeps an erased mark and works
    // without a block.
    if (n == 0)
        return at;
    const uint32_t count = size();
    if (count + n > capacity())
        Grow(count + n);
    // Fetched only after Grow, which may have moved the bars.
    BassBar* bars = data();
    std::memmove(bars + at + n, bars + at, static_cast<size_t>(count - at) * sizeof(BassBar));
    std::memcpy(bars + at, first, static_cast<size_t>(n) * sizeof(BassBar));
    block_->size = count + n;
    block_->erased = 0;
    return at;
}

// With room for 100 bars, 80 new ones stay in the same block (20 spare, a quarter is 20), while 79
// move to a block of exactly 79 (21 spare, a quarter is 19).
void BassBarVector::assign(const BassBar* first, const BassBar* last)
{
    const auto n = static_cast<uint32_t>(last - first);
    if (n == 0) {
        // a board cut away keeps no room; an empty one keeps its erased mark
        if (!empty())
            release();
        return;
    }
    // Without memory for a smaller block the larger room serves as well.
    if ((n > capacity() || capacity() - n > n / 4) && !Refit(n) && n > capacity())
        throw std::bad_alloc();
    std::memcpy(data(), first, static_cast<size_t>(n) * sizeof(BassBar));
    block_->size = n;
    block_->erased = 0;
}

bool BassBarVector::Refit(uint32_t room)
{
    // A fresh block rather than one shrunk in place: the freed block stays whole for the next
    // board of its size, where shrinking would leave a sliver the allocator must merge later.
    auto* fitted = room <= kMaxRoom ? static_cast<Block*>(std::malloc(sizeof(Block) + room * sizeof(BassBar))) : nullptr;
    if (!fitted)
        return false;
    // The old block goes only once the new one exists; this is what lets assign fall back on the
    // larger room.
    release();
    block_ = fitted;
    *block_ = Block{0, room, 0};
    return true;
}

void BassBarVector::erase(uint32_t from, uint32_t to)
{
    if (to <= from)
        return;
    BassBar* bars = data();
    const uint32_t count = size();
    std::memmove(bars + from, bars + to, static_cast<size_t>(count - to) * sizeof(BassBar));
    block_->size = count - (to - from);
    // Removing the last bars this way leaves a plain empty board; the mark is set by clearAsErased
    // alone.
    block_->erased = 0;
}

void BassTileStore::ClearSet(int set)
{
    for (auto& board : sets[set])
        board.release();
    // The set now has no entries, so BassBoard returns null for its tiles until it is resized
    // again.
    sets[set].clear();
}

void BassResizeListVector(BassBoardSet& set, size_t n)
{
    set.resize(n);
}

bool BassHasStore(const SLbass* stock)
{
    return stock && stock->pTiles && stock->pTiles->pStore;
}

namespace {

// Joins two windows of first column, first row, last column, last row: {2,3,4,5} with {6,1,6,1}
// becomes {2,1,6,5}. A negative first entry means empty and the other three are then meaningless,
// so an empty window is skipped or overwritten whole, never compared.
void widenWindow(int32_t* w, const int32_t* by)
{
    if (by[0] < 0)
        return;
    if (w[0] < 0) {
        std::copy(by, by + 4, w);
        return;
    }
    w[0] = std::min(w[0], by[0]);
    w[1] = std::min(w[1], by[1]);
    w[2] = std::max(w[2], by[2]);
    w[3] = std::max(w[3], by[3]);
}

} // namespace

void BassMarkTileEdited(BassTiles& tiles, int32_t tile, int32_t column, int32_t row)
{
    // The bit is optional, but the dirty window below is widened in any case.
    if (tiles.pChangedTiles && tile >= 0 && tile < tiles.pChangedTiles->bitCount)
        slSetBitmem(tiles.pChangedTiles, tile);
    const int32_t own[4] = {column, row, column, row};
    widenWindow(tiles.DirtyWindow, own);
}


void BassMarkStockRewritten(BassTiles& tiles)
{
    // Serials are unique across stocks: a view keeping an image of one never takes another
    // stock made at the same address for it.
    static std::atomic<uint64_t> serials{0};
    tiles.changeLog.serial = ++serials;
}

void BassCloseChangePeriod(BassTiles& tiles)
{
    BassChangeLog& log = tiles.changeLog;
    // The log is a ring: period 17 overwrites the slot of period 1.
    std::copy(tiles.DirtyWindow, tiles.DirtyWindow + 4, log.windows[log.period % kBassChangePeriods]);
    ++log.period;
    tiles.DirtyWindow[0] = -1;
}

bool BassChangedSince(const BassTiles& tiles, uint64_t since, int32_t window[4])
{
    const BassChangeLog& log = tiles.changeLog;
    // With 20 periods closed, since = 4 still works, as its 16 windows fill the ring exactly;
    // since = 3 needs a window already overwritten. A number above the current period is refused
    // too. On false the caller's window is left untouched.
    if (since > log.period || log.period - since > kBassChangePeriods)
        return false;
    window[0] = -1;
    for (uint64_t p = since; p < log.period; ++p)
        widenWindow(window, log.windows[p % kBassChangePeriods]);
    widenWindow(window, tiles.DirtyWindow);
    return true;
}

// The set indexes the array directly and must be 0 or 1. The returned pointer holds only until the
// set is resized or cleared.
BassBarVector* BassBoard(SLbass* stock, int set, int32_t tile)
{
    if (!BassHasStore(stock))
        return nullptr;
    BassBoardSet& boards = stock->pTiles->pStore->sets[set];
    if (tile < 0 || static_cast<size_t>(tile) >= boards.size())
        return nullptr;
    return &boards[tile];
}

const BassBarVector* BassBoard(const SLbass* stock, int set, int32_t tile)
{
    return BassBoard(const_cast<SLbass*>(stock), set, tile);
}

SL_API SLbass* slCreateBass()
{
    SLbass* stock = new (std::nothrow) SLbass{};
    if (!stock)
        return nullptr;
    // Copies the 12 characters without their terminator; the zeroed record supplies it.
    std::memcpy(stock->szTag, kBassTag, sizeof(kBassTag) - 1);
    stock->pTiles = new (std::nothrow) BassTiles{};
    if (stock->pTiles)
        stock->pTiles->pViewSection = new (std::nothrow) BassViewSection{};
    // One exit serves both failures, since deleting a null pointer does nothing.
    if (!stock->pTiles || !stock->pTiles->pViewSection) {
        delete stock->pTiles;
        delete stock;
        return nullptr;
    }
    stock->pTiles->nTouchedHead = -1;
    // The zeroed record would otherwise read as a dirty window covering tile (0, 0).
    stock->pTiles->DirtyWindow[0] = -1;
    stock->dTileCountFactor = kBassTileCountFactor;
    stock->dTileSizeDivisor = 1.0;
    return stock;
}

// Drops the grid's contents but keeps the record, its item settings, the view section and the
// collision tree. The stock itself must not be null.
SL_API void slClearBass(SLbass* stock)
{
    BassTiles* tiles = stock->pTiles;
    if (!tiles)
        return;
    delete tiles->pStore;
    tiles->pStore = nullptr;
    BassMarkStockRewritten(*tiles);
    BassNodeLists::Release(tiles);
    tiles->pChangedTiles = slDestroyBitMem(tiles->pChangedTiles);
    tiles->pExactCheckTiles = slDestroyBitMem(tiles->pExactCheckTiles);
    // Swapping with an empty vector frees the memory, which clear() would keep.
    std::vector<int32_t>().swap(tiles->pTouchedNext);
    tiles->nTouchedHead = -1;
}

SL_API SLbass* slDestroyBass(SLbass* stock)
{
    if (!stock)
        return nullptr;
    // Everything reached through pTiles has to go before the table itself is deleted. The null
    // result lets a caller overwrite its pointer in the same statement.
    slClearBass(stock);
    BassFreeTableAux(stock->pTiles);
    if (stock->pTiles)
        stock->pTiles->pAabbTree = slDestroyAABBTreeModel(stock->pTiles->pAabbTree);
    if (stock->pTiles)
        delete stock->pTiles->pViewSection;
    delete stock->pTiles;
    delete stock;
    return nullptr;
}

SL_API long slGetBassStructSize(long flag)
{
    return flag ? kBassStructSizeCurrent : kBassStructSizeOlder;
}

SL_API long slCheckCompatibleBass(long size)
{
    if (size == kBassStructSizeCurrent)
        return 0;
    if (size == kBassStructSizeOlder)
        return 1;
    return kSlErrGeneral;
}

SL_API void slResetBassItems(SLbass* stock, int which)
{
    if (!stock)
        return;
    if (which == 0 || which == 99)
        stock->dTileCountFactor = kBassTileCountFactor;
    if (which == 1 || which == 99)
        stock->dTileSizeDivisor = 1.0;
}

SL_API long slSetBassItems(SLbass* stock, int which, double value)
{
    if (!stock)
        return kSlErrGeneral;
    switch (which) {
    case 0:
        // Item 0 is fixed: the value passed in is ignored.
        stock->dTileCountFactor = kBassTileCountFactor;
        return kSlOk;
    case 1:
        stock->dTileSizeDivisor = std::clamp(value, kMinDivisor, kMaxDivisor);
        return kSlOk;
    case 2:
        stock->dTileSizeDivisor = BassStepDivisor(value);
        return kSlOk;
    default:
        return kSlErrGeneral;
    }
}

SL_API long slGetBassItems(SLbass* stock, int which, double* out)
{
    if (!out)
        return kSlErrGeneral;
    // Items 3 to 5 are constants of the step table and are answered before the stock is checked,
    // so a null stock is fine for them.
    switch (which) {
    case 3:
        *out = kFirstStep;
        return kSlOk;
    case 4:
        *out = kLastStep;
        return kSlOk;
    case 5:
        *out = kDefaultStep;
        return kSlOk;
    default:
        break;
    }
    if (!stock)
        return kSlErrGeneral;
    switch (which) {
    case 0:
        *out = stock->dTileCountFactor;
        return kSlOk;
    case 1:
        *out = stock->dTileSizeDivisor;
        return kSlOk;
    // A divisor set directly need not be in the table: 1.2 is nearer to 1.0 than to 1.414 and
    // reports step 5.
    case 2:
        *out = NearestStep(stock->dTileSizeDivisor);
        return kSlOk;
    case 6:
        *out = stock->dTileSizeDivisor * stock->dTileSizeDivisor * 33;
        return kSlOk;
    default:
        return kSlErrGeneral;
    }
}

SL_API long slSetBassAllItems(SLbass* stock, tagBassItems* items)
{
    stock->dTileCountFactor = kBassTileCountFactor;
    // A negative dItem1 selects the step in dStep instead of a direct divisor.
    stock->dTileSizeDivisor = items->dItem1 < 0 ? BassStepDivisor(items->dStep) : items->dItem1;
    return 2;
}

SL_API long slGetBassAllItems(SLbass* stock, tagBassItems* items)
{
    items->dItem0 = kBassTileCountFactor;
    items->dItem1 = stock->dTileSizeDivisor;
    return 2;
}

SL_API long slChangeColorBass(SLbass* stock, int colour)
{
    if (!stock)
        return kSlErrGeneral;
    if (!BassHasStore(stock))
        return kSlOk;
    // Only the low byte is kept, so 0x105 becomes 5.
    uint8_t code = static_cast<uint8_t>(colour & 0xFF);
    for (auto& set : stock->pTiles->pStore->sets) {
        for (auto& board : set) {
            for (BassBar& bar : board) {
                // A zero colour stays zero, so each side is recoloured only where it already had a
                // code.
                if (bar.CL)
                    bar.CL = code;
                if (bar.CU)
                    bar.CU = code;
            }
        }
    }
    BassMarkStockRewritten(*stock->pTiles); // views that keep their images draw it again
    return kSlOk;
}
