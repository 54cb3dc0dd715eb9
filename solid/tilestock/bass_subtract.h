// The subtraction engine of one tile stock: shading of tool triangles into tool bars block
// by block on the worker pool, and their application to the stock's boards lane by lane,
// each lane taking the moves in the order they were pushed (serial tickets).
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "sl_bass_subtract.h"
#include "sl_facets.h"
#include "tilestock/bass_board_boolean.h"
#include "tilestock/bass_line_sweep.h"
#include "tilestock/bass_packet.h"
#include "tilestock/bass_raster.h"
#include "tilestock/bass_record.h"
#include "tilestock/bass_thread_pool.h"
#include "tilestock/bass_z_ranges.h"

struct BassSubtractResult {
    long code = 0;
    bool done = false;
    std::mutex mutex;
    std::condition_variable signal;

    void Combine(long s)
    {
        std::lock_guard<std::mutex> lock(mutex);
        code = BassCombineStatus(code, s);
    }
};

// A rectangle of tiles [x0, x1) x [y0, y1) and the block-local indices (1-based) the tool touched.
struct SubtractWorkingTile {
    long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<long> tiles;
};

// The tool bars of one block, by block-local index, one list after another in one store:
// no allocation per board, and the lists are written and read in order.
struct BassBarMap {
    std::vector<BassBar> bars;
    std::vector<std::pair<uint32_t, uint32_t>> runs[2];  // first bar and count, by set and index
    // By index, a bit per set (1 << set) whose tool bars have a vertex of no width: only
    // there can the cut flatten a vertex and fix the normal of the neighbouring tile.
    std::vector<uint8_t> tips;
    size_t bytes = 0;  // what the map holds, counted against the engine's budget

    BassBarSpan Of(int set, size_t index) const
    {
        const auto [first, count] = runs[set][index];
        return {bars.data() + first, count};
    }
    // Room for the entries of indices below `entries`; a map keeps what it once held.
    void FitEntries(size_t entries)
    {
        for (auto& byIndex : runs)
            if (byIndex.size() < entries)
                byIndex.resize(entries);
        if (tips.size() < entries)
            tips.resize(entries);
    }
};

// A worker's private state: shaded cells, bar-building lists, and what the lane entry it
// runs subtracted.
struct SubtractPacket {
    BassPacket cells;
    BassBoardWork work;
    BassBarVector toolBars;  // one board's tool bars on their way into a map
    BassBlockResult block;
    // A block's tiles and tool bars as they are found, copied into its shared records once
    // it is built. The records' memory was last read by the cores that applied them: writing
    // it bit by bit between the steps of shading stalls this core on every line it takes
    // back, where one copy at the end takes the lines back side by side.
    std::vector<long> tiles;
    BassBarMap bars;
};

// A shaded block whose tool bars are built: read-only from then on, shared by the lanes.
// The map goes back as soon as the last of the block's pieces is applied.
struct BassBuiltBlock {
    BassBarMap* bars;
    SubtractWorkingTile* tile;
    size_t home;  // the packet slot of the thread that built it, whose free lists take it back
    uint32_t piecesLeft = 0;  // counted up before the lanes get it, then down atomically by them
};

struct BassMoveRecord;

// A run of one built block's tiles that lies in one lane.
struct BassLanePiece {
    BassBuiltBlock* block;
    uint32_t begin, end;
    uint32_t lane;
};

// The two lanes beside a lane, as indices of BassLaneEntry::reaches and BassLane::firstReaching.
enum BassLaneSide { kBassLaneBelow = 0, kBassLaneAbove = 1 };
constexpr uint64_t kBassNoSequence = ~uint64_t{0};

// One move's work in one lane: a stretch of the move's pieces. The move record keeps the
// list from move to move, so no list is allocated by the thread splitting the move and freed
// by the lane's.
struct BassLaneEntry {
    uint64_t sequence;
    BassMoveRecord* move;
    uint32_t firstPiece = 0, pieceCount = 0;
    bool reaches[2] = {false, false};  // may post normal fixes to the lane below, above
};

// A move's entry for one lane, made before the move is handed to the lanes.
struct BassLaneShare {
    size_t lane;
    BassLaneEntry entry;
};

// How a move's tiles turn what their two boards lost into the volume's count, which is half
// the sum over the tiles.
struct BassAreaRule {
    double weights[2] = {1, 1};  // by board set; both 1: the mean of the two sets' volumes
    bool faces = false;          // the lines next to the stock box's faces count the strip out to them
};

// One move from its push until its ticket closes.
struct BassMoveRecord {
    BassTicket ticket = 0;
    BassSubtractResult* result = nullptr;
    tagfacets* facets = nullptr;
    // A move of a tool whose volume is worked out per board instead of shaded from facets.
    BassLineSweep sweep;
    bool swept = false;
    std::atomic<long> blocksPending{0};  // blocks still shading
    // One slot a planned block; a shaded block with bars takes the next one, and the list is
    // cut to those taken when the last block is shaded.
    std::vector<BassBuiltBlock> blocks;
    std::atomic<size_t> blocksBuilt{0};
    // Split out of the blocks by the thread that finished the shading, without the lane lock.
    std::vector<BassLaneShare> shares;
    std::vector<BassLanePiece> pieces;  // by lane, each lane's in block order; read by the entries
    std::atomic<long> pending{0};  // lane entries and fix batches not yet applied
    // The fields below are guarded by the engine's lane lock.
    uint64_t sequence = 0;
    bool kickPushed = false;
    bool finished = false;
    bool shading = false;  // counted among the moves shading
    BassAreaRule areaRule;
    // What its lane entries found, guarded by `outcomeLock` until the last is applied.
    BassBriefMutex outcomeLock;
    long status = 0;
    double removedArea = 0;
    int32_t dirtyMin[2] = {-1, 0};
    int32_t dirtyMax[2] = {0, 0};
};


// Normal fixes a move's cut in one lane aims at the boards of another.
struct BassLaneFixes {
    uint64_t sequence;
    BassMoveRecord* move;
    std::vector<BassNormalFixItem> items;
};

// A band of whole tile rows whose boards one worker at a time changes, move after move in
// push order. A move's normal fixes reach at most the next row, and only from a board its
// tool touches with a vertex of no width: a lane runs a move once neither lane beside it
// holds an earlier entry that may still post a fix to it, so lanes whose moves hand
// nothing across run ahead of each other.
//
// Each lane has its own lock, and a thread holds at most one of them (the engine's lane
// lock may be held outside it): the lanes beside read `firstReaching` without it. A lane
// whose first reaching entry moves on then takes the lock of the lane it gates to wake it,
// so that a lane deciding under its own lock that it has nothing to run either sees the
// new value or is woken after it.
struct alignas(64) BassLane {
    BassBriefMutex lock;
    std::deque<BassLaneEntry> entries;
    std::vector<BassLaneFixes> mailbox;
    bool busy = false;
    // By side, the sequence of the first entry, running or queued, that may post fixes
    // to the lane on that side; kBassNoSequence when none.
    std::atomic<uint64_t> firstReaching[2] = {kBassNoSequence, kBassNoSequence};
    // The worker that ran the lane's last entry (its boards are warm in that core's cache),
    // or kBassNoWorker; only a hint, so read without the lane lock.
    std::atomic<int32_t> lastWorker{kBassNoWorker};
};

// Tile rows per lane. A finishing tool's footprint spans a few dozen rows: four-row lanes
// let about as many workers apply one move side by side, while each lane's share of a move
// stays large against the cost of handing it over.
constexpr long kBassLaneRows = 4;

// Tiles per block side and the block grid of a tile window W x H.
struct BassBlockPlan {
    long unit;
    long countX, widthX;
    long countY, widthY;
};
BassBlockPlan BassPlanBlocks(long w, long h);

constexpr long kBassBlockMax = 32;
constexpr size_t kBassBarMapSize = kBassBlockMax * kBassBlockMax + 1;

// Records handed between tasks; never freed while the engine lives.
template <class T>
class BassFreeList {
public:
    ~BassFreeList()
    {
        for (T* item : items_)
            delete item;
    }
    T* Take()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!items_.empty()) {
                T* item = items_.back();
                items_.pop_back();
                return item;
            }
        }
        return new T;
    }
    // Never throws: a record the list has no room for is freed instead.
    void Give(T* item)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        try {
            items_.push_back(item);
        } catch (...) {
            delete item;
        }
    }

private:
    std::mutex mutex_;
    std::vector<T*> items_;
};

class BassSubtract {
public:
    explicit BassSubtract(SLbass* stock);
    ~BassSubtract();

    // `along`: a straight move's end minus its start (body coordinates), or zero.
    void Push(BassTicket ticket, tagfacets* facets, const tagSLm4x4s* matrix, BassSubtractResult* result,
              const txpos& along = txpos{0, 0, 0});
    void PushSweep(BassTicket ticket, const tagBassSweepTool& tool, const txpos& from, const txpos& to,
                   BassSubtractResult* result);
    // False when the stock is turned: a sweep is worked out in the stock's own axes.
    bool TakesSweeps() const;
    long GetResult();
    // Records a failed move in its result and the stock's running status.
    void Fail(BassSubtractResult* result, long code);

    // The bytes of tool bars built and not yet applied beyond which a move's shading waits.
    void SetBarBudget(size_t bytes);

    BassSubtractResult ownResult;
    double cutVolumeSum = 0;
    bool cutVolumeOn = false;
    // What shading reads of the boards' heights; changed boards are read again on publishing.
    BassZRanges zRanges;

private:
    struct BuildRecords {
        BassFreeList<BassBarMap> maps;
        BassFreeList<SubtractWorkingTile> tiles;
    };
    struct ShadeItem {
        BassMoveRecord* move;
        long x0, y0, x1, y1;
    };
    // A planned move whose shading waits until the tool bars in flight fall below budget.
    struct ParkedMove {
        BassMoveRecord* move;
        std::vector<BassTask> tasks;
    };
    // Counts a shading or lane task of this engine while it runs: such a task goes on with
    // the engine's lists after closing the ticket a waiter waits for, so the engine is not
    // destroyed until every one has returned.
    class TaskScope {
    public:
        explicit TaskScope(BassSubtract& engine);
        ~TaskScope();
        TaskScope(const TaskScope&) = delete;
        TaskScope& operator=(const TaskScope&) = delete;

    private:
        BassSubtract& engine_;
    };
    // Lets a kick left in the pool's serial queue outlive the engine harmlessly.
    struct KickGate {
        std::recursive_mutex mutex;
        BassSubtract* engine;
    };
    using Lock = std::unique_lock<BassBriefMutex>;

    void Place(tagfacets* facets, const tagSLm4x4s* matrix) const;
    bool MeetsStock(const txpos& boxMin, const txpos& boxMax) const;
    // Plans and starts the shading of a move that has its volume, or hands it on unshaded.
    void Queue(BassMoveRecord* move);
    bool PlanShading(BassMoveRecord* move, std::vector<BassTask>& tasks);
    // Starts the shading of a planned move now or parks it.
    void StartShading(BassMoveRecord* move, std::vector<BassTask>& tasks);
    // Whether the tool bars held and those the moves shading will hold leave room for one
    // more move, under the lane lock.
    bool RoomToShade() const;
    // Takes the parked moves that may start, under the lane lock.
    void TakeAdmitted(std::vector<std::vector<BassTask>>& admitted);
    void StartAdmitted(std::vector<std::vector<BassTask>>& admitted);
    // Starts what the tool bars just given back make room for; any thread, unlocked.
    void AdmitParked();
    void ProcessShadeItem(const ShadeItem& item, int32_t worker);
    void Shade(const tagfacets* facets, SubtractPacket& packet, SubtractWorkingTile& tile);
    void ShadeSweep(const BassLineSweep& sweep, SubtractPacket& packet, SubtractWorkingTile& tile);
    BassRasterTarget ShadeTarget(SubtractPacket& packet, SubtractWorkingTile& tile);
    void AddShadeBars(SubtractPacket& packet, SubtractWorkingTile& tile, int count, const int* z,
                      const int* position, const tagNrm8x2s* entries, const int* column, const int* row);
    BassBarMap* BuildBlockBars(SubtractPacket& packet, SubtractWorkingTile& tile, BuildRecords& records);
    void BuildBars(SubtractPacket& packet, const SubtractWorkingTile& tile, size_t entries);
    void BlockShaded(BassMoveRecord* move, const BassBuiltBlock& built, int32_t worker);
    void SubtTiles(SubtractPacket& packet, const BassBuiltBlock& block, size_t begin, size_t end,
                   const BassAreaRule& areaRule);
    void PrefetchTile(const BassBuiltBlock& block, size_t k) const;
    // Gives a block's map and tile back.
    void ReleaseBlock(BassBuiltBlock& block);
    long SubtractBoard(SubtractPacket& packet, int32_t tile, int set, BassBarSpan toolBars, double& removedArea);
    void NoteTileResult(SubtractPacket& packet, int32_t tile, long s0, long s1);
    // Runs a step that may run out of memory; a failure is recorded and false returned.
    template <class Step>
    bool Guard(BassSubtractResult* result, Step&& step);
    // Forgets the tiles a failed step left in the packet.
    void DropTiles(SubtractPacket* packet, SubtractWorkingTile& tile);
    int32_t TileIndex(const SubtractWorkingTile& tile, long local) const;
    // The calling thread's own packet, made on its first use: the pool may grow after the
    // stock is built, and two threads must never share one. It goes by the thread, not by
    // the worker number a task is given: a task run where it was queued has worker 0's.
    SubtractPacket& PacketOf();
    // The calling thread's slot among the packets and the build records.
    static size_t ThreadSlot();

    // Lanes (bass_subtract_lanes.cpp).
    // `worker` is the pool worker calling, or -1 from any other thread.
    void MoveReady(BassMoveRecord* move, int32_t worker);
    void TryDistribute(int32_t worker);
    // Hands on the ready moves whose turn has come, lets go of the lane lock held by `lock`
    // and starts the lanes that woke.
    void HandOnReady(Lock& lock, int32_t worker);
    void PushKick(BassTicket ticket);
    // Splits a shaded move's blocks into its lane entries; the move is the caller's alone.
    void SplitIntoLanes(BassMoveRecord* move);
    // Lists the runs of the move's blocks by lane; false when memory ran out on the way (those
    // listed are kept).
    bool CollectPieces(BassMoveRecord* move) const;
    void Distribute(BassMoveRecord* move, std::vector<size_t>& wake, std::vector<BassMoveRecord*>& done);
    size_t LaneOfTile(int32_t tile) const;
    // Notes where a queued entry's tiles may post fixes to the lanes beside.
    void NoteReach(BassLaneEntry& entry, const BassBuiltBlock& block, size_t k, size_t lane) const;
    // Returns, by bit (1 << side), the sides whose first reaching entry moved on.
    unsigned EntryDone(size_t lane);
    // Wakes the lanes beside that the sides in `changed` gate; no lane lock held.
    void WakeBeside(size_t lane, unsigned changed, std::vector<size_t>& wake);
    // Takes the fix batches due into `fixes`, under the lane's lock.
    void TakeDueFixes(BassLane& l, std::vector<BassLaneFixes>& fixes);
    bool EntryRunnable(size_t lane) const;
    bool FixesDue(size_t lane) const;
    void Wake(size_t lane, std::vector<size_t>& wake);
    size_t TakeOwnLane(std::vector<size_t>& lanes) const;
    void PushLanes(std::vector<size_t>& lanes, int32_t worker);
    void RunLane(size_t lane, int32_t worker);
    void ApplyFixBatches(std::vector<BassLaneFixes>& batches);
    bool ReleaseApplied(const BassLaneEntry& entry);
    void RunEntry(size_t lane, BassLaneEntry& entry, BassBlockResult& outcome,
                  std::vector<BassNormalFixItem>& outgoing);
    void PostFixes(size_t lane, BassLaneEntry& entry, const BassBlockResult& outcome,
                   std::vector<BassNormalFixItem>& outgoing, std::vector<size_t>& wake);
    // Settle takes the engine's lane lock when the move is done; Finished is called under it.
    void Settle(BassMoveRecord* move, std::vector<BassMoveRecord*>& done);
    void Finished(BassMoveRecord* move, std::vector<BassMoveRecord*>& done);
    void FinishMove(BassMoveRecord* move);
    void CloseFinished(std::vector<BassMoveRecord*>& done);
    void TryAdvance();
    // Looks again, without lists, for what a thread could not hand on for want of memory.
    void RunMissedWork(int32_t worker);
    void Recycle(BassMoveRecord* move);
    // Whether every open ticket older than the ready move's `ticket` is one of this engine's
    // moves in flight or closing. Called under the lane lock.
    bool OnlyOwnTicketsBefore(BassTicket ticket) const;

    BassThreadPool& pool_;
    SLbass* stock_;
    // By packet slot: a block's map and tile go back to the lists of the thread that built
    // them, so that its next block writes memory still in its own core's cache instead of
    // lines another core wrote last.
    std::unique_ptr<BuildRecords[]> buildRecords_;
    BassFreeList<BassMoveRecord> moves_;
    std::atomic<SubtractPacket*> packets_[kBassMaxWorkers + 1] = {};  // the last for other threads

    // Guards the moves on their way to and through the lanes, the shading budget and the
    // stock's running results; each lane's queues have a lock of their own.
    BassBriefMutex laneLock_;
    std::vector<BassLane> lanes_;
    std::map<BassTicket, BassMoveRecord*> ready_;    // built, waiting for the moves before
    std::map<BassTicket, ParkedMove> parked_;        // planned, waiting for room to shade
    std::atomic<size_t> parkedCount_{0};
    std::atomic<size_t> heldBarBytes_{0};  // the maps of built blocks not yet given back
    size_t shadingMoves_ = 0;   // moves started and not yet shaded
    size_t lastMoveBytes_ = 0;  // what the last shaded move's maps held
    size_t barBudget_;
    std::deque<BassMoveRecord*> inFlight_;          // handed to the lanes, ticket still open
    std::vector<BassTicket> advancing_;             // finished, their tickets being closed
    bool advancer_ = false, advanceAgain_ = false;
    uint64_t sequence_ = 0;
    std::shared_ptr<KickGate> kickGate_;
    // Set when a lane to wake, a finished move or a built move to hand on could not be
    // listed for want of memory: the next thread through the lanes looks for them.
    std::atomic<bool> missedWork_{false};

    std::mutex taskLock_;
    std::condition_variable tasksReturned_;
    long runningTasks_ = 0;  // guarded by taskLock_
};

// The code a failed step reports; called inside a catch block.
long BassFailureCode();

template <class Step>
bool BassSubtract::Guard(BassSubtractResult* result, Step&& step)
{
    try {
        step();
        return true;
    } catch (...) {
        Fail(result, BassFailureCode());
        return false;
    }
}

// Destroys the engine of a tile record; nothing when there is none.
void BassFreeTableAux(BassTiles* tiles);
// The stock's engine, or null when the stock, its tile record or its engine is missing.
BassSubtract* BassEngineOf(SLbass* stock);
// Frees a set handed to the engine.
void BassReleaseFacetsAndFree(tagfacets* facets);
