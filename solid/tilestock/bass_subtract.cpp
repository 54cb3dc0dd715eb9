// The subtraction pipeline: a move's triangles are placed, its tile window is cut into
// blocks, every block is shaded and its tool bars built on any worker, and the built move is
// handed to the lanes (bass_subtract_lanes.cpp) in push order. Records circulate through
// free lists.
#include "tilestock/bass_subtract.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <memory>

#include "sl_matrix.h"
#include "sl_vec.h"
#include "tilestock/bass_raster.h"

namespace {

constexpr double kPostureEpsilon = 1e-10;
constexpr long kWindowMargin = 2;
constexpr float kSmoothNormalTolerance = 0.001f;
constexpr int kRasterModeSubtract = 2;
constexpr uint32_t kBarEndCollapsed = 0x02;
constexpr int kPriorityShade = 1;
// Tool bars built and not yet applied, per stock: a share for each worker, so that shading
// runs as far ahead of the lanes as the workers can use, from a small pool's 4 MB up to
// 16 MB, beyond which the lanes, not shading, hold the moves back.
constexpr size_t kHeldBarBudgetPerWorker = size_t{2} << 20;
constexpr size_t kHeldBarBudgetLeast = size_t{4} << 20;
constexpr size_t kHeldBarBudgetMost = size_t{16} << 20;

// Tiles per side and count of blocks along one axis for unit u.
void PlanAxis(long extent, long unit, long& count, long& width)
{
    count = extent / unit;
    width = unit;
    if (count * unit < extent) {
        ++count;
        width = (extent + count - 1) / count;
    }
}

uint32_t FlagWord(const tagNrm8x2s& e)
{
    return static_cast<uint32_t>(e.flags) | static_cast<uint32_t>(e.zero[0]) << 8 |
           static_cast<uint32_t>(e.zero[1]) << 16 | static_cast<uint32_t>(e.zero[2]) << 24;
}

bool SmoothTriangle(const float* n)
{
    for (int k = 0; k < 3; ++k)
        if (std::fabs(n[3 + k] - n[k]) > kSmoothNormalTolerance || std::fabs(n[6 + k] - n[k]) > kSmoothNormalTolerance)
            return false;
    return true;
}

// A cut flattens a vertex it leaves, and fixes the neighbouring tile's normal at that
// height, only where the tool's bars have a vertex of no width.
bool HasVertexOfNoWidth(const BassBarVector& tool)
{
    return std::any_of(tool.begin(), tool.end(), [](const BassBar& b) { return b.Position() == 0; });
}

} // namespace

// Blocks are as large as a packet holds whatever the window: every block reads all of the
// volume's triangles and scan-converts again those crossing its borders, and the moves in
// flight keep the workers busy without cutting a small window finer.
BassBlockPlan BassPlanBlocks(long w, long h)
{
    BassBlockPlan plan{};
    plan.unit = kBassBlockMax;
    PlanAxis(w, plan.unit, plan.countX, plan.widthX);
    PlanAxis(h, plan.unit, plan.countY, plan.widthY);
    return plan;
}

void BassReleaseFacetsAndFree(tagfacets* facets)
{
    if (!facets)
        return;
    slReleaseFacets(facets);
    std::free(facets);
}

BassSubtract::BassSubtract(SLbass* stock)
    : zRanges(stock, static_cast<size_t>(stock->pTiles->nTileCount) + 1), pool_(BassThreadPool::Instance()),
      stock_(stock), buildRecords_(std::make_unique<BuildRecords[]>(kBassMaxWorkers + 1)), lanes_(static_cast<size_t>((stock->pTiles->nTileCntY + kBassLaneRows - 1) / kBassLaneRows) + 1),
      barBudget_(std::clamp<size_t>(kHeldBarBudgetPerWorker * pool_.Size(), kHeldBarBudgetLeast, kHeldBarBudgetMost)),
      kickGate_(std::make_shared<KickGate>())
{
    kickGate_->engine = this;
}

BassSubtract::TaskScope::TaskScope(BassSubtract& engine) : engine_(engine)
{
    std::lock_guard<std::mutex> lock(engine_.taskLock_);
    ++engine_.runningTasks_;
}

// The signal is given under the lock: once the destructor sees no task left it frees the
// engine, so the task must not touch it after releasing the lock.
BassSubtract::TaskScope::~TaskScope()
{
    std::lock_guard<std::mutex> lock(engine_.taskLock_);
    if (--engine_.runningTasks_ == 0)
        engine_.tasksReturned_.notify_all();
}

BassSubtract::~BassSubtract()
{
    {
        std::lock_guard<std::recursive_mutex> gate(kickGate_->mutex);
        kickGate_->engine = nullptr;
    }
    {
        std::unique_lock<std::mutex> lock(taskLock_);
        tasksReturned_.wait(lock, [this] { return runningTasks_ == 0; });
    }
    for (auto& slot : packets_) {
        SubtractPacket* p = slot.load(std::memory_order_acquire);
        if (!p)
            continue;
        p->cells.Release();
        BassPacket::ReleaseLists(p->work);
        delete p;
    }
}

size_t BassSubtract::ThreadSlot()
{
    const int32_t worker = BassThreadPool::CurrentWorker();
    return worker >= 0 ? static_cast<size_t>(worker) : kBassMaxWorkers;
}

SubtractPacket& BassSubtract::PacketOf()
{
    std::atomic<SubtractPacket*>& slot = packets_[ThreadSlot()];
    if (SubtractPacket* p = slot.load(std::memory_order_acquire))
        return *p;
    auto p = std::make_unique<SubtractPacket>();
    BassResizeCellLists(p->cells.xCells, kBassBarMapSize);
    BassResizeCellLists(p->cells.yCells, kBassBarMapSize);
    p->cells.stride = kBassBlockMax;
    BassPacket::InitLists(p->work);
    slot.store(p.get(), std::memory_order_release);
    return *p.release();
}

void BassSubtract::Place(tagfacets* facets, const tagSLm4x4s* matrix) const
{
    const bool tilted = std::fabs(stock_->dRotA) > kPostureEpsilon || std::fabs(stock_->dRotB) > kPostureEpsilon ||
                        std::fabs(stock_->dRotC) > kPostureEpsilon;
    if (tilted) {
        tagSLm4x4s m = stock_->MatPostureInv;
        if (matrix)
            slM4x4pConcate(&m, matrix, &stock_->MatPostureInv);
        slMultiM4x4Facets(facets, &m);
    } else if (matrix) {
        slMultiM4x4Facets(facets, matrix);
    }
}

bool BassSubtract::MeetsStock(const txpos& boxMin, const txpos& boxMax) const
{
    const txpos& lo = stock_->MinInBody;
    const txpos& hi = stock_->MaxInBody;
    return lo.x <= boxMax.x && boxMin.x <= hi.x && lo.y <= boxMax.y && boxMin.y <= hi.y && lo.z <= boxMax.z &&
           boxMin.z <= hi.z;
}

bool BassSubtract::TakesSweeps() const
{
    return std::fabs(stock_->dRotA) <= kPostureEpsilon && std::fabs(stock_->dRotB) <= kPostureEpsilon &&
           std::fabs(stock_->dRotC) <= kPostureEpsilon;
}

namespace {

// The tiles [first, last) that a span of body coordinates covers, with the margin, within
// the grid's `count` tiles. Computed in double so that any finite span is safe.
std::pair<long, long> TileSpan(double lo, double hi, double origin, double inverse, long count)
{
    auto tile = [&](double v, long margin) {
        const double t = std::trunc((v - origin) * inverse) + static_cast<double>(margin);
        return static_cast<long>(std::clamp(t, 0.0, static_cast<double>(count)));
    };
    return {tile(lo, -kWindowMargin), tile(hi, kWindowMargin)};
}

// Beyond a million kilometres a double no longer holds a tool's radius beside its
// position, so the volume's shape is lost: such moves are refused rather than cut wrongly.
constexpr double kVolumeReach = 1e12;

bool VolumeIsPlaceable(const tagfacets& f)
{
    for (int32_t t = 0; t < f.triangleCount; ++t) {
        const double* v = slFacetsVertexSlot(&f, t);
        for (int k = 0; k < 9; ++k)
            if (!(std::fabs(v[k]) <= kVolumeReach))
                return false;
    }
    return true;
}

} // namespace

long BassFailureCode()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    } catch (const std::length_error&) {
        return kSlErrNoMemory;
    } catch (...) {
        return kSlErrGeneral;
    }
}

void BassSubtract::Fail(BassSubtractResult* result, long code)
{
    if (result)
        result->Combine(code);
    ownResult.Combine(code);
}

namespace {

// Each board set measures a wall that crosses its lines exactly, but one that runs along them
// only to within the board pitch: a slot along X would count its width as whole X boards. A
// straight move's side walls run along its direction `along`, so the set whose lines cross
// them counts for the move by the square of the direction's component along those lines (X
// boards by the Y component); a move with no horizontal extent keeps the mean of the two sets,
// and so does one whose extent is rounding left on a plunge. A move that runs sideways may
// run into the stock box's faces, whose strips it then counts out to the face; the volumes
// of other cuts (a plunge, a turned profile) keep the plain strips.
BassAreaRule AreaRule(const txpos& along)
{
    constexpr double kLeast2 = 1e-12;  // a nanometre, squared
    const double dx = along.x, dy = along.y;
    const double length2 = dx * dx + dy * dy;
    if (!(length2 > kLeast2) || !std::isfinite(length2))
        return {};
    return {{2 * dy * dy / length2, 2 * dx * dx / length2}, true};
}

// What each board line of one direction stands for, in board pitches: the board at a line
// samples the strip half a pitch either side of it. The stock's box ends between two lines,
// so the first and the last line inside it stand for the strip out to its face instead: a
// pass running into the box counts the material it finds up to the face, not to the strip's
// end (a pitch at most either way).
class LineShares {
public:
    LineShares() = default;  // every line a pitch
    // Axis 0: the lines x = const of the Y boards (by column); 1: those of the X boards (by row).
    LineShares(const SLbass& stock, int axis)
    {
        const double d = stock.dTileSize;
        const double origin = axis == 0 ? stock.BassOriginInBody.x : stock.BassOriginInBody.y;
        const double lo = axis == 0 ? stock.MinInBody.x : stock.MinInBody.y;
        const double hi = axis == 0 ? stock.MaxInBody.x : stock.MaxInBody.y;
        // A line on the box's lower face samples a hair inside it; one on the upper face, outside.
        const double first = std::ceil((lo - origin) / d), last = std::ceil((hi - origin) / d) - 1;
        if (!(first <= last) || !(std::fabs(first) < 1e9 && std::fabs(last) < 1e9))
            return;  // a box thinner than a pitch between two lines: no line stands for it
        first_ = static_cast<int32_t>(first);
        last_ = static_cast<int32_t>(last);
        const auto share = [&](double line) {
            const double from = line == first ? lo : origin + (line - 0.5) * d;
            const double to = line == last ? hi : origin + (line + 0.5) * d;
            return (to - from) / d;
        };
        firstShare_ = share(first);
        lastShare_ = share(last);
    }
    double Of(int32_t line) const { return line == first_ ? firstShare_ : line == last_ ? lastShare_ : 1.0; }

private:
    int32_t first_ = -1, last_ = -1;
    double firstShare_ = 1, lastShare_ = 1;
};

// Turns what a tile's two boards lost into its share of the volume's count, which is half
// the sum over the tiles.
class TileAreaCount {
public:
    TileAreaCount(const SLbass& stock, const BassAreaRule& rule) : rule_(rule), tilesPerRow_(stock.pTiles->nTileCntX)
    {
        if (rule.faces) {
            columns_ = LineShares(stock, 0);
            rows_ = LineShares(stock, 1);
        }
    }
    double Of(int32_t tile, const double removed[2]) const
    {
        const int32_t column = (tile - 1) % tilesPerRow_, row = (tile - 1) / tilesPerRow_;
        return rule_.weights[0] * rows_.Of(row) * removed[0] + rule_.weights[1] * columns_.Of(column) * removed[1];
    }

private:
    const BassAreaRule& rule_;
    int32_t tilesPerRow_;
    LineShares columns_, rows_;
};

}  // namespace

void BassSubtract::Push(BassTicket ticket, tagfacets* facets, const tagSLm4x4s* matrix, BassSubtractResult* result,
                        const txpos& along)
{
    if (facets)
        Place(facets, matrix);
    if (facets && !VolumeIsPlaceable(*facets)) {
        // A volume that cannot be placed would be no cut or a wrong one: the move is refused.
        Fail(result, kSlBassErrBadArgument);
        BassReleaseFacetsAndFree(facets);
        facets = nullptr;
    }
    BassMoveRecord* move = nullptr;
    try {
        move = moves_.Take();
    } catch (...) {
        // Without a record the move is reported and dropped; its ticket still closes in turn.
        Fail(result, BassFailureCode());
        BassReleaseFacetsAndFree(facets);
        pool_.PushSerial(ticket, [this](int32_t) { pool_.AdvanceSerial(); });
        return;
    }
    move->ticket = ticket;
    move->result = result;
    move->facets = facets;
    move->swept = false;
    // A turned stock's boards do not lie along the body's axes: its moves keep the mean.
    move->areaRule = TakesSweeps() ? AreaRule(along) : BassAreaRule{};
    Queue(move);
}

void BassSubtract::PushSweep(BassTicket ticket, const tagBassSweepTool& tool, const txpos& from, const txpos& to,
                             BassSubtractResult* result)
{
    BassMoveRecord* move = nullptr;
    try {
        move = moves_.Take();
    } catch (...) {
        Fail(result, BassFailureCode());
        pool_.PushSerial(ticket, [this](int32_t) { pool_.AdvanceSerial(); });
        return;
    }
    move->ticket = ticket;
    move->result = result;
    move->facets = nullptr;
    move->swept = move->sweep.Set(tool, from, to);
    move->areaRule = AreaRule(slvec::Sub(to, from));
    // A volume that cannot be worked out would be no cut or a wrong one: the move is refused.
    if (!move->swept)
        Fail(result, kSlBassErrBadArgument);
    Queue(move);
}

void BassSubtract::Queue(BassMoveRecord* move)
{
    std::vector<BassTask> tasks;
    try {
        if ((move->facets || move->swept) && PlanShading(move, tasks)) {
            StartShading(move, tasks);
            return;
        }
    } catch (...) {
        Fail(move->result, BassFailureCode());
    }
    // Nothing to shade: the move only takes its turn.
    move->blocks.clear();
    BassReleaseFacetsAndFree(move->facets);
    move->facets = nullptr;
    move->swept = false;
    MoveReady(move, -1);
}

// Shading runs ahead of the lanes, and what it has built and they have not yet applied is
// bounded by a budget of tool-bar bytes. A move that finds the budget spent waits, in ticket
// order; one that a built move behind it waits for starts at once, so no move ever waits
// for room that only a later move holds.
void BassSubtract::StartShading(BassMoveRecord* move, std::vector<BassTask>& tasks)
{
    std::vector<std::vector<BassTask>> admitted;
    {
        Lock lock(laneLock_);
        if (parked_.empty() && RoomToShade()) {
            ++shadingMoves_;
            move->shading = true;
            lock.unlock();
            pool_.PushBatch(std::move(tasks), kPriorityShade);
            return;
        }
        parked_.emplace(move->ticket, ParkedMove{move, std::move(tasks)});
        ++parkedCount_;
        TakeAdmitted(admitted);
    }
    StartAdmitted(admitted);
    RunMissedWork(-1);
}

// A move not yet shaded is taken to hold what the last one held; before any, a sixteenth
// of the budget. With nothing held or shading there is always room.
bool BassSubtract::RoomToShade() const
{
    // Not relaxed: a thread giving maps back looks for parked moves after taking its bytes
    // off, and one parking a move looks at the bytes after counting it parked.
    const size_t held = heldBarBytes_.load();
    if (held == 0 && shadingMoves_ == 0)
        return true;
    const size_t perMove = lastMoveBytes_ != 0 ? lastMoveBytes_ : barBudget_ / 16;
    return held + shadingMoves_ * perMove < barBudget_;
}

void BassSubtract::SetBarBudget(size_t bytes)
{
    Lock lock(laneLock_);
    barBudget_ = bytes;
}

void BassSubtract::TakeAdmitted(std::vector<std::vector<BassTask>>& admitted)
{
    try {
        admitted.reserve(parked_.size());
    } catch (...) {
        missedWork_ = true;  // admitted by RunMissedWork
        return;
    }
    while (!parked_.empty()) {
        const auto it = parked_.begin();
        const bool awaited = !ready_.empty() && ready_.begin()->first > it->first;
        if (!awaited && !RoomToShade())
            break;
        admitted.push_back(std::move(it->second.tasks));
        it->second.move->shading = true;
        parked_.erase(it);
        --parkedCount_;
        ++shadingMoves_;
    }
}

void BassSubtract::StartAdmitted(std::vector<std::vector<BassTask>>& admitted)
{
    for (std::vector<BassTask>& tasks : admitted)
        pool_.PushBatch(std::move(tasks), kPriorityShade);
}

void BassSubtract::AdmitParked()
{
    if (parkedCount_.load() == 0)
        return;
    std::vector<std::vector<BassTask>> admitted;
    {
        Lock lock(laneLock_);
        TakeAdmitted(admitted);
    }
    StartAdmitted(admitted);
}

// The shading tasks of a volume over the blocks of its tile window; false when it meets no
// tile of the stock.
bool BassSubtract::PlanShading(BassMoveRecord* move, std::vector<BassTask>& tasks)
{
    const txpos& boxMin = move->swept ? move->sweep.boxMin : move->facets->boxMin;
    const txpos& boxMax = move->swept ? move->sweep.boxMax : move->facets->boxMax;
    if (!MeetsStock(boxMin, boxMax))
        return false;
    const BassTiles& tiles = *stock_->pTiles;
    const txpos& o = stock_->BassOriginInBody;
    const double r = tiles.dInvTileSize;
    const auto [xl, xh] = TileSpan(boxMin.x, boxMax.x, o.x, r, tiles.nTileCntX);
    const auto [yl, yh] = TileSpan(boxMin.y, boxMax.y, o.y, r, tiles.nTileCntY);
    if (xh <= xl || yh <= yl)
        return false;
    const BassBlockPlan plan = BassPlanBlocks(xh - xl, yh - yl);
    tasks.reserve(static_cast<size_t>(plan.countX * plan.countY));
    move->blocks.assign(static_cast<size_t>(plan.countX * plan.countY), BassBuiltBlock{});
    move->blocksBuilt.store(0, std::memory_order_relaxed);
    for (long j = 0; j < plan.countY; ++j)
        for (long k = 0; k < plan.countX; ++k) {
            ShadeItem item{move, xl + k * plan.widthX, yl + j * plan.widthY, std::min(xl + (k + 1) * plan.widthX, xh),
                           std::min(yl + (j + 1) * plan.widthY, yh)};
            tasks.emplace_back([this, item](int32_t worker) {
                TaskScope running(*this);
                ProcessShadeItem(item, worker);
            });
        }
    move->blocksPending.store(plan.countX * plan.countY);
    return true;
}

int32_t BassSubtract::TileIndex(const SubtractWorkingTile& tile, long local) const
{
    const long w = tile.x1 - tile.x0;
    const long x = tile.x0 + (local - 1) % w, y = tile.y0 + (local - 1) / w;
    return static_cast<int32_t>(y * stock_->pTiles->nTileCntX + x + 1);
}

void BassSubtract::DropTiles(SubtractPacket* packet, SubtractWorkingTile& tile)
{
    if (packet) {
        for (long i : packet->tiles)
            packet->cells.ClearCell(static_cast<int32_t>(i));
        packet->tiles.clear();
    }
    tile.tiles.clear();
}

// A step that fails (no memory) drops its block's tiles and is reported; the block still
// counts as shaded, so the move and every later one go on.
void BassSubtract::ProcessShadeItem(const ShadeItem& item, int32_t worker)
{
    BassMoveRecord* move = item.move;
    SubtractPacket* packet = nullptr;
    SubtractWorkingTile* tile = nullptr;
    BassBarMap* bars = nullptr;
    const size_t home = ThreadSlot();
    BuildRecords& records = buildRecords_[home];
    const bool built = Guard(move->result, [&] {
        packet = &PacketOf();
        tile = records.tiles.Take();
        tile->x0 = item.x0;
        tile->y0 = item.y0;
        tile->x1 = item.x1;
        tile->y1 = item.y1;
        if (move->swept)
            ShadeSweep(move->sweep, *packet, *tile);
        else
            Shade(move->facets, *packet, *tile);
        if (!packet->tiles.empty())
            bars = BuildBlockBars(*packet, *tile, records);
    });
    if (!built && tile)
        DropTiles(packet, *tile);
    if (tile && !bars) {
        records.tiles.Give(tile);
        tile = nullptr;
    }
    BlockShaded(move, {bars, tile, home}, worker);
}

// The block's tool bars, board by board, in a map the lanes read; the tiles are left in
// row order, so that each lane's share of them is one run.
BassBarMap* BassSubtract::BuildBlockBars(SubtractPacket& packet, SubtractWorkingTile& tile, BuildRecords& records)
{
    // A map is as large as the largest block it served: most blocks are far smaller than the
    // largest plan. Only the entries of this block's tiles are read.
    const auto entries = static_cast<size_t>((tile.x1 - tile.x0) * (tile.y1 - tile.y0) + 1);
    std::sort(packet.tiles.begin(), packet.tiles.end());
    BuildBars(packet, tile, entries);
    BassBarMap* map = records.maps.Take();
    try {
        map->FitEntries(entries);
        map->bars.assign(packet.bars.bars.begin(), packet.bars.bars.end());
        for (long i : packet.tiles) {
            const auto k = static_cast<size_t>(i);
            map->runs[0][k] = packet.bars.runs[0][k];
            map->runs[1][k] = packet.bars.runs[1][k];
            map->tips[k] = packet.bars.tips[k];
        }
        tile.tiles.assign(packet.tiles.begin(), packet.tiles.end());
        map->bytes = map->bars.capacity() * sizeof(BassBar) + 2 * map->runs[0].capacity() * sizeof(map->runs[0][0]) +
                     map->tips.capacity();
    } catch (...) {
        records.maps.Give(map);
        throw;
    }
    packet.tiles.clear();
    return map;
}

// Builds the block's tool bars into the packet's own map and empties the cells.
void BassSubtract::BuildBars(SubtractPacket& packet, const SubtractWorkingTile& tile, size_t entries)
{
    BassBarMap& staged = packet.bars;
    staged.FitEntries(entries);
    staged.bars.clear();
    BassBarVector& out = packet.toolBars;
    for (long i : packet.tiles) {
        const int32_t t = TileIndex(tile, i);
        uint8_t& tips = staged.tips[static_cast<size_t>(i)];
        tips = 0;
        for (int set = 0; set < 2; ++set) {
            out.clear();
            BassPacketCell& cell = set == 0 ? packet.cells.XCell(static_cast<int32_t>(i))
                                            : packet.cells.YCell(static_cast<int32_t>(i));
            const auto [lo, hi] = zRanges.Get(set, static_cast<size_t>(t));
            if (BassPacket::BuildBoardBars(cell, packet.work, static_cast<int32_t>(lo), static_cast<int32_t>(hi),
                                           out) != 0)
                out.clear();
            if (HasVertexOfNoWidth(out))
                tips |= static_cast<uint8_t>(1u << set);
            staged.runs[set][static_cast<size_t>(i)] = {static_cast<uint32_t>(staged.bars.size()), out.size()};
            staged.bars.insert(staged.bars.end(), out.begin(), out.end());
        }
        packet.cells.ClearCell(static_cast<int32_t>(i));
    }
}

void BassSubtract::BlockShaded(BassMoveRecord* move, const BassBuiltBlock& built, int32_t worker)
{
    if (built.bars) {
        heldBarBytes_.fetch_add(built.bars->bytes, std::memory_order_relaxed);
        move->blocks[move->blocksBuilt.fetch_add(1, std::memory_order_relaxed)] = built;
    }
    if (move->blocksPending.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    move->blocks.resize(move->blocksBuilt.load(std::memory_order_relaxed));
    BassReleaseFacetsAndFree(move->facets);
    move->facets = nullptr;
    move->swept = false;
    MoveReady(move, worker);
}

BassRasterTarget BassSubtract::ShadeTarget(SubtractPacket& packet, SubtractWorkingTile& tile)
{
    return BassRasterTarget(kRasterModeSubtract, static_cast<int32_t>(tile.x0), static_cast<int32_t>(tile.y0),
                            static_cast<int32_t>(tile.x1), static_cast<int32_t>(tile.y1),
                            [this, &packet, &tile](SLbass*, int count, int* const z, int* const position,
                                                   tagNrm8x2s* const entries, int* column, int* row) {
                                AddShadeBars(packet, tile, count, z, position, entries, column, row);
                            });
}

void BassSubtract::ShadeSweep(const BassLineSweep& sweep, SubtractPacket& packet, SubtractWorkingTile& tile)
{
    packet.tiles.clear();
    BassShadeLineSweep(ShadeTarget(packet, tile), stock_, sweep, zRanges);
}

void BassSubtract::Shade(const tagfacets* facets, SubtractPacket& packet, SubtractWorkingTile& tile)
{
    packet.tiles.clear();
    if (!facets || facets->triangleCount <= 0)
        return;
    const uint8_t attribute = facets->attributes ? facets->attributes[0] : 0;
    const BassRasterTarget target = ShadeTarget(packet, tile);
    const double d = stock_->dTileSize;
    const txpos& o = stock_->BassOriginInBody;
    const double X0 = tile.x0 * d + o.x, X1 = tile.x1 * d + o.x, Y0 = tile.y0 * d + o.y, Y1 = tile.y1 * d + o.y;
    for (int32_t t = 0; t < facets->triangleCount; ++t) {
        const double* v = slFacetsVertexSlot(facets, t);
        const float* n = slFacetsNormalSlot(facets, t);
        auto allBelow = [v](int axis, double bound) { return v[axis] < bound && v[3 + axis] < bound && v[6 + axis] < bound; };
        auto allAbove = [v](int axis, double bound) { return v[axis] > bound && v[3 + axis] > bound && v[6 + axis] > bound; };
        if (allBelow(0, X0) || allAbove(0, X1) || allBelow(1, Y0) || allAbove(1, Y1))
            continue;
        txpos vertices[3], normals[3];
        for (int k = 0; k < 3; ++k) {
            vertices[k] = txpos{v[3 * k], v[3 * k + 1], v[3 * k + 2]};
            normals[k] = txpos{n[3 * k], n[3 * k + 1], n[3 * k + 2]};
        }
        BassScanConvertFacets(target, stock_, vertices, normals, attribute, SmoothTriangle(n) ? 0 : kBarSmooth);
    }
}

void BassSubtract::AddShadeBars(SubtractPacket& packet, SubtractWorkingTile& tile, int count, const int* z,
                                const int* position, const tagNrm8x2s* entries, const int* column, const int* row)
{
    const long w = tile.x1 - tile.x0;
    const int32_t nx = stock_->pTiles->nTileCntX;
    for (int k = 0; k + 1 < count; k += 2) {
        const long x = column[k], y = row[k];
        if (x < tile.x0 || x >= tile.x1 || y < tile.y0 || y >= tile.y1)
            continue;
        const uint32_t flagsA = FlagWord(entries[k]);
        const int set = (flagsA & kBarXBoard) ? 0 : 1;
        const auto [lo, hi] = zRanges.Get(set, static_cast<size_t>(y * nx + x + 1));
        if (lo == hi)
            continue;
        int zB = z[k + 1], posB = position[k + 1];
        uint32_t flagsB = FlagWord(entries[k + 1]);
        const tagNrm8x2s* endB = &entries[k + 1];
        if (flagsB & kBarEndCollapsed) {
            zB = z[k];
            posB = 0;
            flagsB = flagsA;
            endB = &entries[k];
        }
        const auto i = static_cast<int32_t>((y - tile.y0) * w + (x - tile.x0) + 1);
        if (packet.cells.IsEmpty(i))
            packet.tiles.push_back(i);
        packet.cells.Push(i, z[k], position[k], reinterpret_cast<const uint8_t*>(&entries[k]), flagsA, zB, posB,
                          reinterpret_cast<const uint8_t*>(endB), flagsB);
    }
}

long BassSubtract::SubtractBoard(SubtractPacket& packet, int32_t tile, int set, BassBarSpan toolBars,
                                 double& removedArea)
{
    BassBarVector* board = BassBoard(stock_, set, tile);
    if (!board || board->empty() || toolBars.empty())
        return 0;
    // The removed area is measured for either count: the engine's and the stock's own.
    const bool measured = cutVolumeOn || stock_->pTiles->bCutAccum;
    return BassBoardSubtract(stock_, tile, *board, toolBars, packet.block, measured ? &removedArea : nullptr);
}

void BassSubtract::NoteTileResult(SubtractPacket& packet, int32_t tile, long s0, long s1)
{
    if (s0 <= 0 && s1 <= 0) {
        // A boolean that left its board as it was may still have queued fix-ups of the
        // tile's other board: they belong to this tile, not to the next one this worker cuts.
        BassApplyVerticalNormals(packet.block.fixes, stock_, tile);
        return;
    }
    BassMarkTileChanged(stock_, tile, packet.block.fixes, packet.block.dirtyMin, packet.block.dirtyMax);
    const long statuses[2] = {s0, s1};
    for (int set = 0; set < 2; ++set) {
        if (statuses[set] == 0)
            continue;
        zRanges.Update(set, static_cast<size_t>(tile));
    }
}

namespace {

constexpr size_t kLine = 64;

void PrefetchRange(const void* from, const void* to)
{
    for (auto line = static_cast<const char*>(from); line < static_cast<const char*>(to); line += kLine)
        __builtin_prefetch(line);
}

}  // namespace

// A lane's tiles read memory other cores wrote last: the block's tool bars come from the
// core that shaded it, a board from the core that cut it before. Each tile's lines, asked for
// a few tiles ahead, arrive while the tiles before are cut, instead of one miss after another
// at the start of every tile.
void BassSubtract::PrefetchTile(const BassBuiltBlock& block, size_t k) const
{
    const SubtractWorkingTile& tile = *block.tile;
    const long i = tile.tiles[k];
    const int32_t t = TileIndex(tile, i);
    for (int set = 0; set < 2; ++set) {
        const BassBarSpan tool = block.bars->Of(set, static_cast<size_t>(i));
        if (tool.empty())
            continue;
        PrefetchRange(tool.begin(), tool.end());
        // The board's own count is not read here: that is the miss being asked for.
        const BassBarVector* board = BassBoard(stock_, set, t);
        const char* bars = board ? reinterpret_cast<const char*>(board->begin()) : nullptr;
        if (!bars)
            continue;
        // The count and the first bars share a line; the last bar, read as the board's top, is near.
        __builtin_prefetch(bars - sizeof(uint64_t));
        __builtin_prefetch(bars + kLine - sizeof(uint64_t));
    }
}

void BassSubtract::SubtTiles(SubtractPacket& packet, const BassBuiltBlock& block, size_t begin, size_t end,
                             const BassAreaRule& areaRule)
{
    // Tiles asked for ahead of the one cut: enough to cover a miss, few enough to stay cached.
    constexpr size_t kAhead = 2;
    const SubtractWorkingTile& tile = *block.tile;
    const TileAreaCount count(*stock_, areaRule);
    for (size_t k = begin; k < std::min(end, begin + kAhead); ++k)
        PrefetchTile(block, k);
    for (size_t k = begin; k < end; ++k) {
        if (k + kAhead < end)
            PrefetchTile(block, k + kAhead);
        const long i = tile.tiles[k];
        const int32_t t = TileIndex(tile, i);
        long s[2] = {0, 0};
        double removed[2] = {0, 0};
        for (int set = 0; set < 2; ++set) {
            const BassBarSpan tool = block.bars->Of(set, static_cast<size_t>(i));
            if (tool.empty())
                continue; // the board's bars are not even read
            const auto [lo, hi] = BassZRanges::Of(BassBoard(stock_, set, t));
            if (lo == hi || hi < tool[0].Z() || tool[tool.size() - 1].Z() < lo)
                continue;
            s[set] = SubtractBoard(packet, t, set, tool, removed[set]);
        }
        packet.block.removedArea += count.Of(t, removed);
        packet.block.status = BassCombineStatus(BassCombineStatus(packet.block.status, s[0]), s[1]);
        NoteTileResult(packet, t, s[0], s[1]);
    }
}

void BassSubtract::ReleaseBlock(BassBuiltBlock& block)
{
    if (!block.bars)
        return;
    heldBarBytes_.fetch_sub(block.bars->bytes);
    block.bars->bytes = 0;
    BuildRecords& records = buildRecords_[block.home];
    records.maps.Give(block.bars);
    records.tiles.Give(block.tile);
    block.bars = nullptr;
    block.tile = nullptr;
}

void BassFreeTableAux(BassTiles* tiles)
{
    if (!tiles || !tiles->pSubtract)
        return;
    delete tiles->pSubtract;
    tiles->pSubtract = nullptr;
}

BassSubtract* BassEngineOf(SLbass* stock)
{
    return (stock && stock->pTiles) ? stock->pTiles->pSubtract : nullptr;
}
