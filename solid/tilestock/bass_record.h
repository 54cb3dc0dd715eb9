// The tile stock record inside txsolid: the stock, its tile table, the tile store with one
// bar vector per board, and the 16-byte bar. Cutting, collision and rendering build on it.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "sl_bass.h"
#include "sl_containers.h"

// Aux flag bits of a bar.
constexpr uint8_t kBarXBoard = 0x80;
constexpr uint8_t kBarSmooth = 0x40;
constexpr uint8_t kBarUpperSolid = 0x20;
constexpr uint8_t kBarLowerSolid = 0x10;
constexpr uint8_t kBarSign = 0x08;
constexpr uint8_t kBarWall = 0x04;
constexpr uint8_t kBarRemoved = 0x02;
constexpr uint8_t kBarJoin = 0x01;
constexpr uint8_t kBarClassMask = kBarUpperSolid | kBarLowerSolid;

constexpr uint32_t kBassZMax = 0x1FFFFF;   // heights are 21-bit
constexpr int32_t kBassFullWidth = 1024;   // a position on the board's far end
constexpr int32_t kBassFullWidthMark = 1025;

// One vertex of a board's section outline.
struct BassBar {
    uint32_t BZ;  // position << 21 | Z
    int8_t U[3];  // upper normal
    int8_t L[3];  // lower normal
    uint8_t CL;
    uint8_t CU;
    uint8_t Aux;
    uint8_t spare;
    uint8_t AttrL;
    uint8_t AttrU;

    uint32_t Z() const { return BZ & kBassZMax; }
    int32_t Position() const { return static_cast<int32_t>(BZ >> 21); }
    uint8_t Class() const { return Aux & kBarClassMask; }
    void SetWord(int32_t position, uint32_t z) { BZ = static_cast<uint32_t>(position) << 21 | (z & kBassZMax); }
};
static_assert(sizeof(BassBar) == 16);

// The bars of one board, kept in ascending Z. One pointer to a block holding the count, the
// room and the bars, so that the ~190,000 tiles of a default grid cost 8 bytes a board and
// no heap until they receive bars. Room grows by a quarter, so that a stock's bar storage
// stays close to the bars it holds.
// A board emptied by an erase carries the erased mark until its bars change again: the
// volume then knows that no material begins inside the tile, which an empty board left by
// a cut cannot tell. An erased board without room points at a shared, never written block.
class BassBarVector {
public:
    BassBarVector() = default;
    BassBarVector(const BassBarVector&) = delete;
    BassBarVector& operator=(const BassBarVector&) = delete;
    BassBarVector(BassBarVector&& o) noexcept : block_(o.block_) { o.block_ = nullptr; }
    BassBarVector& operator=(BassBarVector&& o) noexcept
    {
        if (this != &o) {
            release();
            block_ = o.block_;
            o.block_ = nullptr;
        }
        return *this;
    }
    ~BassBarVector() { release(); }

    uint32_t size() const { return block_ ? block_->size : 0; }
    uint32_t capacity() const { return block_ ? block_->capacity : 0; }
    bool empty() const { return size() == 0; }
    BassBar* begin() { return data(); }
    BassBar* end() { return data() + size(); }
    const BassBar* begin() const { return data(); }
    const BassBar* end() const { return data() + size(); }
    BassBar& operator[](uint32_t i) { return data()[i]; }
    const BassBar& operator[](uint32_t i) const { return data()[i]; }
    BassBar& back() { return data()[size() - 1]; }

    bool erased() const { return block_ && block_->erased; }

    // Empties the vector and keeps its room; emptying an empty one changes nothing.
    void clear()
    {
        if (block_ && block_->size != 0) {
            block_->size = 0;
            block_->erased = 0;
        }
    }
    // Empties the vector, keeps its room and marks it erased.
    void clearAsErased();
    // Frees the storage as well.
    void release();
    void push_back(const BassBar& bar) { insert(size(), &bar, &bar + 1); }
    // Inserts [first, last) before index `at`; returns the index of the first inserted bar.
    uint32_t insert(uint32_t at, const BassBar* first, const BassBar* last);
    // Replaces the bars by [first, last), which must not lie in this vector. Without room for
    // them (std::bad_alloc) the vector keeps its bars. Room more than a quarter above the new
    // count is given back: a cut passing over a board leaves it with far fewer bars than it
    // held while the tool was on it, and a long run would keep that peak on every board.
    void assign(const BassBar* first, const BassBar* last);
    // Removes [from, to), moving the tail up; the room is kept.
    void erase(uint32_t from, uint32_t to);
    void pop_back()
    {
        --block_->size;
        block_->erased = 0;
    }

private:
    struct Block {
        uint32_t size;
        uint32_t capacity : 31;
        uint32_t erased : 1;
    };
    static_assert(sizeof(Block) == 8 && alignof(BassBar) <= 8);
    static Block kErasedEmpty;

    BassBar* data() { return block_ ? reinterpret_cast<BassBar*>(block_ + 1) : nullptr; }
    const BassBar* data() const { return block_ ? reinterpret_cast<const BassBar*>(block_ + 1) : nullptr; }
    bool OwnsRoom() const { return block_ && block_ != &kErasedEmpty; }
    // Makes room for `needed` bars, keeping the bars; throws std::bad_alloc.
    void Grow(uint32_t needed);
    // Replaces the storage by an empty block of exactly `room` bars; false, the storage kept,
    // without memory for it.
    bool Refit(uint32_t room);

    Block* block_ = nullptr;
};
static_assert(sizeof(BassBarVector) == 8);

// A read-only run of bars: a board's list, or a tool list kept among others in one store.
class BassBarSpan {
public:
    BassBarSpan() = default;
    BassBarSpan(const BassBar* first, uint32_t count) : first_(first), count_(count) {}
    BassBarSpan(const BassBarVector& v) : first_(v.begin()), count_(v.size()) {}  // NOLINT: a list is a run

    uint32_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const BassBar* begin() const { return first_; }
    const BassBar* end() const { return first_ + count_; }
    const BassBar& operator[](uint32_t i) const { return first_[i]; }

private:
    const BassBar* first_ = nullptr;
    uint32_t count_ = 0;
};

using BassBoardSet = std::vector<BassBarVector>;

// The bars of every tile: set 0 holds the X boards, set 1 the Y boards, both indexed by
// tile number (entry 0 unused).
struct BassTileStore {
    BassBoardSet sets[2];
    BassBoardSet& XBoards() { return sets[0]; }
    BassBoardSet& YBoards() { return sets[1]; }

    void ClearSet(int set);
};
// Resizes a set to n entries; new entries are empty and surplus ones are released.
void BassResizeListVector(BassBoardSet& set, size_t n);

struct BassViewSection {
    int32_t nActive;
    int32_t nAxis;
    txpos Pos;
    int32_t nReverse;
    int32_t nColour;
};

// The windows of tiles changed in the last display periods, for views that keep their
// images: a display pass closes a period (the dirty window goes into the log). A stock
// rewritten other than by cutting or marked edits (a new grid, a build step, comparison
// codes) takes a new serial, and views that drew the old one draw it whole again.
constexpr int kBassChangePeriods = 16;
struct BassChangeLog {
    uint64_t serial;
    uint64_t period;
    int32_t windows[kBassChangePeriods][4]; // first column, first row, last column, last row; -1 first: none
};

struct BassNodeLists;
class BassSubtract;
class CBassFeature;
class CBassFeaturePick;
struct tagaabbtreemodel;

struct BassTiles {
    int32_t nTileCntX;
    int32_t nTileCntY;
    std::vector<int32_t> pTouchedNext;
    BassTileStore* pStore;
    BassNodeLists* pNodeLists;
    // One bit per tile number: set when cutting changes a tile, cleared by a tree refit.
    tagBitmem* pChangedTiles;
    int32_t DirtyWindow[4];
    BassChangeLog changeLog;
    double dInvTileSize;
    double dZScale;
    double dZStep;
    int32_t nTileCount;
    int32_t nPickX, nPickY, nPickZ;
    int16_t bPicked;
    BassViewSection* pViewSection;
    int32_t nTouchedHead;
    int32_t nBuildMode;
    int32_t nBuildStatus;
    double dCutAccum;
    int16_t bCutAccum;
    // Optional tiles that a model comparison answers exactly; owned once attached.
    tagBitmem* pExactCheckTiles;
    // Boards of the last build that broke the chain rules and were emptied.
    int32_t nRejectedBoards;
    // The subtraction engine, null until slBassSubtractInit.
    BassSubtract* pSubtract = nullptr;
    // The collision tree over the tile grid, null until built.
    tagaabbtreemodel* pAabbTree = nullptr;
    // Points picked on the drawn stock, made at the first pick.
    std::shared_ptr<CBassFeaturePick> pFeaturePick;
    // The feature search switched on (the pick list), or null.
    CBassFeature* pFeatureTarget = nullptr;
};

struct SLbass {
    char szTag[16];
    double dTileCountFactor;
    double dTileSizeDivisor;
    double dTileSize;
    double dBarUnit;
    txpos BassOriginInBody;
    txpos MinInBody;
    txpos MaxInBody;
    tagSLm4x4s MatPlacement;
    tagSLm4x4s MatPlacementInv;
    tagSLm4x4s MatPostureInv;
    tagSLm4x4s MatPosture;
    tagSLm4x4s MatRotation;
    double dRotA, dRotB, dRotC;
    txpos BodyOriginInWorld;
    txpos BassOriginInWorld;
    txpos FormMin;
    txpos FormMax;
    double dFormTileSizeDivisor;
    txpos FormOrigin;
    txpos FormSpare;
    BassTiles* pTiles;
};

constexpr char kBassTag[] = "BASS20050923";
constexpr double kBassTileCountFactor = 6.0;

// The tile number of (column, row); tile numbers start at 1.
inline int32_t BassTileNumber(const BassTiles& tiles, int32_t column, int32_t row)
{
    return row * tiles.nTileCntX + column + 1;
}
// The board vector of a tile, or null when the stock has no such board.
BassBarVector* BassBoard(SLbass* stock, int set, int32_t tile);
const BassBarVector* BassBoard(const SLbass* stock, int set, int32_t tile);
// True when the stock has a formed grid with a tile store.
bool BassHasStore(const SLbass* stock);
// Marks a tile whose bars an edit (not a cut) changed: its changed bit and the dirty window,
// so that views, collision trees and the next refit take the edit in.
void BassMarkTileEdited(BassTiles& tiles, int32_t tile, int32_t column, int32_t row);
// The stock's bars were rewritten past the dirty window: a serial no view has drawn.
void BassMarkStockRewritten(BassTiles& tiles);
// Closes the display period: the dirty window goes into the change log and is emptied.
void BassCloseChangePeriod(BassTiles& tiles);
// The window of the tiles changed since period `since` began (the logged windows and the open
// one; first column -1 when none); false when the log no longer reaches back that far.
bool BassChangedSince(const BassTiles& tiles, uint64_t since, int32_t window[4]);
