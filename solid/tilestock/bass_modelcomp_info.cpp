// The result set of a model comparison: records in per-task pools of 512-entry blocks,
// linked per tile, so that concurrent tasks append without a lock and reading needs no sort.
#include <cmath>

#include "sl_bass_compare.h"
#include "tilestock/bass_record.h"

namespace {
constexpr int kBlockEntries = 512;
} // namespace

// A positive value is a gouge and a negative one an uncut; from and to coincide for a face sample.
struct CBassModelCompInfo::Record {
    Record* next;
    double value;
    txpos from, to;
};

// Keeping the last record makes appending constant-time and preserves the order of arrival.
struct CBassModelCompInfo::TileData {
    Record* first;
    Record* last;
};

// Storage of one task: blocks are never freed one by one, only with the pool.
struct CBassModelCompInfo::Pool {
    // Growing this vector moves only the block pointers, so the raw links between records stay
    // valid.
    std::vector<std::unique_ptr<Record[]>> records;
    std::vector<std::unique_ptr<TileData[]>> heads;
    // Starting as full makes the first Take allocate a block; the 513th call allocates the second.
    int recordFill = kBlockEntries, headFill = kBlockEntries;

    template <typename T>
    static T* Take(std::vector<std::unique_ptr<T[]>>& blocks, int& fill)
    {
        if (fill == kBlockEntries) {
            blocks.push_back(std::make_unique<T[]>(kBlockEntries));
            fill = 0;
        }
        return &blocks.back()[fill++];
    }
};

// Gouge levels 1 to 4 use the low four bits and uncut levels the high four, so gouge 2 gives 2 and
// uncut 2 gives 32. Higher levels share the fourth bit, and gouge wins if both are set.
SL_API uint8_t slModelCompCode(int gougeLevel, int uncutLevel)
{
    if (gougeLevel > 0)
        return static_cast<uint8_t>(1u << (std::min(gougeLevel, 4) - 1));
    if (uncutLevel > 0)
        return static_cast<uint8_t>(1u << (std::min(uncutLevel, 4) + 3));
    return 0;
}

CBassModelCompInfo::CBassModelCompInfo() = default;
CBassModelCompInfo::~CBassModelCompInfo() { Reset(); }

void CBassModelCompInfo::Reset()
{
    // The tile heads point into the pools, so both are dropped together.
    pools_.clear();
    tiles_.clear();
    tiles_.shrink_to_fit();
    tileCount_ = 0;
    aggregate_.reset();
    cursorTile_ = -1;
    current_ = nullptr;
}

bool CBassModelCompInfo::Initialize(int nx, int ny, int pools)
{
    Reset();
    nx_ = std::max(nx, 0);
    ny_ = std::max(ny, 0);
    tileCount_ = nx_ * ny_;
    pools_.resize(static_cast<size_t>(std::max(pools, 1)));
    // Tile numbers start at 1, so there is one extra slot and slot 0 stays empty.
    tiles_.assign(static_cast<size_t>(tileCount_) + 1, nullptr);
    return true;
}

// Runs without a lock only while each pool number belongs to one task and each tile is written by
// one task. A tile or pool out of range is ignored.
void CBassModelCompInfo::AppendElm(int pool, int tile, double value, const txpos& from, const txpos& to)
{
    if (tile <= 0 || tile > tileCount_ || pool < 0 || pool >= static_cast<int>(pools_.size()))
        return;
    if (!pools_[pool])
        pools_[pool] = std::make_unique<Pool>();
    Pool& p = *pools_[pool];
    TileData*& head = tiles_[tile];
    if (!head) {
        head = Pool::Take(p.heads, p.headFill);
        *head = TileData{nullptr, nullptr};
    }
    Record* r = Pool::Take(p.records, p.recordFill);
    *r = Record{nullptr, value, from, to};
    if (head->last)
        head->last->next = r;
    else
        head->first = r;
    head->last = r;
}

void CBassModelCompInfo::GetInit()
{
    cursorTile_ = -1;
    current_ = nullptr;
}

// Delivers records by ascending tile number and, within a tile, in the order appended. After the
// end it keeps returning false until GetInit.
bool CBassModelCompInfo::GetNext(double& value, txpos& from, txpos& to)
{
    if (current_)
        current_ = current_->next;
    while (!current_) {
        if (cursorTile_ > tileCount_)
            return false;
        ++cursorTile_;
        if (const TileData* t = GetTile(cursorTile_))
            current_ = t->first;
    }
    value = current_->value;
    from = current_->from;
    to = current_->to;
    return true;
}

CBassModelCompInfo::TileData* CBassModelCompInfo::GetTile(int tile) const
{
    return tile >= 1 && tile <= tileCount_ ? tiles_[tile] : nullptr;
}

// Computed once and kept until Reset, so a record appended or filtered out later does not change
// the totals. Uncut values are negated to give a positive maximum.
void CBassModelCompInfo::AggregateResult()
{
    if (aggregate_)
        return;
    aggregate_ = std::make_unique<Aggregate>(Aggregate{0, 0, 0});
    for (int t = 1; t <= tileCount_; ++t)
        for (const Record* r = tiles_[t] ? tiles_[t]->first : nullptr; r; r = r->next) {
            if (r->value > 0)
                aggregate_->gougeMax = std::max(aggregate_->gougeMax, r->value);
            else
                aggregate_->uncutMax = std::max(aggregate_->uncutMax, -r->value);
            ++aggregate_->count;
        }
}

int CBassModelCompInfo::GetCount()
{
    AggregateResult();
    return aggregate_->count;
}

double CBassModelCompInfo::GetGougeMax()
{
    AggregateResult();
    return aggregate_->gougeMax;
}

double CBassModelCompInfo::GetUncutMax()
{
    AggregateResult();
    return aggregate_->uncutMax;
}

bool CBassModelCompInfo::IsIsolatedTile(int tile) const
{
    if (nx_ == 0 || ny_ == 0)
        return false;
    // With 5 columns, tile 7 is column 1, row 1, and its left neighbour is tile 6. Diagonal
    // neighbours do not count.
    const int column = (tile - 1) % nx_, row = (tile - 1) / nx_;
    static constexpr int kSteps[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
    for (const auto& s : kSteps) {
        const int c = column + s[0], r = row + s[1];
        if (c >= 0 && c < nx_ && r >= 0 && r < ny_ && GetTile(r * nx_ + c + 1))
            return false;
    }
    return true;
}

// Removing tiles during the pass does not depend on the order: an isolated tile has no neighbour
// with records, so dropping it cannot isolate another.
void CBassModelCompInfo::FilterIsolatedTiles(BassTileStore* map)
{
    for (int t = 1; t <= tileCount_; ++t) {
        if (!tiles_[t] || !IsIsolatedTile(t))
            continue;
        // Only the link goes; the records stay in their pool until Reset.
        tiles_[t] = nullptr;
        if (!map)
            continue;
        for (BassBoardSet& set : map->sets) {
            if (static_cast<size_t>(t) >= set.size())
                continue;
            for (BassBar& b : set[t])
                b.AttrL = b.AttrU = 0;
        }
    }
}

// The sign takes part in the comparison, so a search for 0.1 does not match an uncut of -0.1 at a
// small tolerance.
bool CBassModelCompInfo::TileHasValue(int tile, double value, double tolerance) const
{
    const TileData* t = GetTile(tile);
    for (const Record* r = t ? t->first : nullptr; r; r = r->next)
        if (std::fabs(r->value - value) <= tolerance)
            return true;
    return false;
}
