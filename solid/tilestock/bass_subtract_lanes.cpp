// The application side of the subtraction: built moves are handed to the lanes in ticket
// order, each lane applies them to its boards in that order, and a move's ticket closes
// once every lane it reached (and every normal fix it aimed across a lane's edge) is done.
// A lane's board sees exactly the moves and fixes it would see one move at a time, so the
// stock comes out the same; lanes run side by side, several moves apart, with one wake-up
// for as many moves as they find ready.
//
// A move is handed on early only when every open ticket before it is a move of this engine
// already handed on: anything else holding a ticket (a wait, a reading of the stock, a move
// of another stock) must find the earlier moves applied and the later ones not begun, so a
// move behind it waits for its turn (a kick left under its ticket).
#include <algorithm>
#include <atomic>
#include <limits>
#include <span>
#include <thread>

#include "tilestock/bass_subtract.h"

namespace {

constexpr int kPriorityLane = 0;
constexpr uint64_t kNoSequence = kBassNoSequence;
constexpr size_t kNoLane = std::numeric_limits<size_t>::max();
// Set while this thread looks for missed work: what fails again meanwhile is looked for by
// the same loop, not beneath it, so that memory that stays short never deepens the stack.
thread_local bool lookingForMissedWork = false;

std::span<const BassLanePiece> PiecesOf(const BassLaneEntry& entry)
{
    return {entry.move->pieces.data() + entry.firstPiece, entry.pieceCount};
}

void Widen(int32_t min[2], int32_t max[2], const int32_t otherMin[2], const int32_t otherMax[2])
{
    if (otherMin[0] < 0)
        return;
    if (min[0] < 0) {
        std::copy(otherMin, otherMin + 2, min);
        std::copy(otherMax, otherMax + 2, max);
        return;
    }
    for (int k = 0; k < 2; ++k) {
        min[k] = std::min(min[k], otherMin[k]);
        max[k] = std::max(max[k], otherMax[k]);
    }
}

} // namespace

size_t BassSubtract::LaneOfTile(int32_t tile) const
{
    const BassTiles& tiles = *stock_->pTiles;
    if (tile < 1 || tile > tiles.nTileCount)
        return kNoLane;
    return static_cast<size_t>((tile - 1) / tiles.nTileCntX / kBassLaneRows);
}

// A fix crosses into the next lane from a board of the lane's bottom or top row: the Y
// board towards the next row, or the X board of a row's end towards the row beyond it.
void BassSubtract::NoteReach(BassLaneEntry& entry, const BassBuiltBlock& block, size_t k, size_t lane) const
{
    const SubtractWorkingTile& tile = *block.tile;
    const long local = tile.tiles[k];
    const uint8_t tips = block.bars->tips[static_cast<size_t>(local)];
    if (tips == 0)
        return;
    const long w = tile.x1 - tile.x0;
    const long row = tile.y0 + (local - 1) / w, column = tile.x0 + (local - 1) % w;
    const long bottom = static_cast<long>(lane) * kBassLaneRows;
    const bool yTip = tips & (1u << 1), xTip = tips & 1u;
    if (row == bottom && (yTip || (xTip && column == 0)))
        entry.reaches[kBassLaneBelow] = true;
    if (row == bottom + kBassLaneRows - 1 && (yTip || (xTip && column == stock_->pTiles->nTileCntX - 1)))
        entry.reaches[kBassLaneAbove] = true;
}

// The lane's next move may run once neither lane beside it holds an earlier entry that may
// post a fix to it: every fix for the moves before has then been posted.
bool BassSubtract::EntryRunnable(size_t lane) const
{
    const BassLane& l = lanes_[lane];
    if (l.entries.empty())
        return false;
    const uint64_t next = l.entries.front().sequence;
    return (lane == 0 || lanes_[lane - 1].firstReaching[kBassLaneAbove] >= next) &&
           (lane + 1 >= lanes_.size() || lanes_[lane + 1].firstReaching[kBassLaneBelow] >= next);
}

// The lane's running entry is done: the first entry that may post fixes is the next one
// queued that does. Under the lane's lock.
unsigned BassSubtract::EntryDone(size_t lane)
{
    BassLane& l = lanes_[lane];
    unsigned changed = 0;
    for (int side : {kBassLaneBelow, kBassLaneAbove}) {
        const auto it = std::find_if(l.entries.begin(), l.entries.end(),
                                     [side](const BassLaneEntry& e) { return e.reaches[side]; });
        const uint64_t first = it == l.entries.end() ? kNoSequence : it->sequence;
        if (l.firstReaching[side].load() != first) {
            l.firstReaching[side].store(first);
            changed |= 1u << side;
        }
    }
    return changed;
}

void BassSubtract::WakeBeside(size_t lane, unsigned changed, std::vector<size_t>& wake)
{
    for (int side : {kBassLaneBelow, kBassLaneAbove}) {
        const size_t beside = side == kBassLaneBelow ? lane - 1 : lane + 1;
        if (!(changed & (1u << side)) || beside >= lanes_.size())
            continue;
        Lock lock(lanes_[beside].lock);
        Wake(beside, wake);
    }
}

// Fixes of a move apply after the lane's own part of that move and before its next one.
bool BassSubtract::FixesDue(size_t lane) const
{
    const BassLane& l = lanes_[lane];
    const uint64_t next = l.entries.empty() ? kNoSequence : l.entries.front().sequence;
    return std::any_of(l.mailbox.begin(), l.mailbox.end(), [next](const BassLaneFixes& f) { return f.sequence < next; });
}

// Under the lane's lock.
void BassSubtract::Wake(size_t lane, std::vector<size_t>& wake)
{
    if (lane >= lanes_.size())
        return;
    BassLane& l = lanes_[lane];
    if (l.busy || !(EntryRunnable(lane) || FixesDue(lane)))
        return;
    try {
        wake.push_back(lane);
    } catch (...) {
        missedWork_ = true;  // the lane stays idle until RunMissedWork finds it
        return;
    }
    l.busy = true;
}

// Takes from `lanes` the one the calling thread last ran, else the last one.
size_t BassSubtract::TakeOwnLane(std::vector<size_t>& lanes) const
{
    const int32_t self = BassThreadPool::CurrentWorker();
    auto it = std::find_if(lanes.begin(), lanes.end(), [&](size_t lane) { return lanes_[lane].lastWorker.load(std::memory_order_relaxed) == self; });
    if (it == lanes.end() || self < 0)
        it = lanes.end() - 1;
    const size_t lane = *it;
    lanes.erase(it);
    return lane;
}

// A worker that asks runs one lane itself instead of waking another for it; the others go
// to the workers that ran them last where those are free.
void BassSubtract::PushLanes(std::vector<size_t>& lanes, int32_t worker)
{
    size_t own = kNoLane;
    if (worker >= 0 && !lanes.empty())
        own = TakeOwnLane(lanes);
    const auto laneTask = [this](size_t lane) {
        return BassTask([this, lane](int32_t w) {
            TaskScope running(*this);
            RunLane(lane, w);
        });
    };
    if (!lanes.empty()) {
        std::vector<BassTask> tasks;
        std::vector<int32_t> workers;
        try {
            tasks.reserve(lanes.size());
            workers.reserve(lanes.size());
        } catch (...) {
            // No room for a batch: each lane is handed over on its own (its task needs none).
            for (size_t lane : lanes)
                pool_.Push(kPriorityLane, laneTask(lane), lanes_[lane].lastWorker.load(std::memory_order_relaxed));
            lanes.clear();
        }
        for (size_t lane : lanes) {
            tasks.push_back(laneTask(lane));
            workers.push_back(lanes_[lane].lastWorker.load(std::memory_order_relaxed));
        }
        if (!tasks.empty())
            pool_.PushBatch(std::move(tasks), kPriorityLane, workers);
    }
    if (own != kNoLane)
        RunLane(own, worker);
}

void BassSubtract::MoveReady(BassMoveRecord* move, int32_t worker)
{
    SplitIntoLanes(move);
    size_t barBytes = 0;
    for (const BassBuiltBlock& b : move->blocks)
        barBytes += b.bars->bytes;
    Lock lock(laneLock_);
    if (move->shading) {
        --shadingMoves_;
        lastMoveBytes_ = barBytes;
    }
    try {
        ready_.emplace(move->ticket, move);
    } catch (...) {
        // No room to wait in: the move is dropped and only takes its turn.
        Fail(move->result, kSlErrNoMemory);
        for (BassBuiltBlock& b : move->blocks)
            ReleaseBlock(b);
        move->blocks.clear();
        move->shares.clear();
        const BassTicket ticket = move->ticket;
        Recycle(move);
        lock.unlock();
        pool_.PushSerial(ticket, [this](int32_t) { pool_.AdvanceSerial(); });
        AdmitParked();
        return;
    }
    HandOnReady(lock, worker);
}

void BassSubtract::TryDistribute(int32_t worker)
{
    Lock lock(laneLock_);
    HandOnReady(lock, worker);
}

void BassSubtract::HandOnReady(Lock& lock, int32_t worker)
{
    std::vector<size_t> wake;
    std::vector<BassMoveRecord*> finished;
    BassTicket kick = 0;
    bool kicked = false;
    while (!ready_.empty()) {
        const auto it = ready_.begin();
        BassMoveRecord* move = it->second;
        if (!OnlyOwnTicketsBefore(it->first)) {
            if (!move->kickPushed) {
                move->kickPushed = kicked = true;
                kick = it->first;
            }
            break;
        }
        try {
            inFlight_.push_back(move);
        } catch (...) {
            missedWork_ = true;  // left ready for RunMissedWork
            break;
        }
        ready_.erase(it);
        Distribute(move, wake, finished);
    }
    lock.unlock();
    if (kicked)
        PushKick(kick);
    PushLanes(wake, worker);
    CloseFinished(finished);
    AdmitParked();
    RunMissedWork(worker);
}

// Leaves a call of TryDistribute under the ticket of the first ready move, for when the
// tickets before it have closed.
void BassSubtract::PushKick(BassTicket ticket)
{
    try {
        pool_.PushSerial(ticket, [gate = kickGate_](int32_t w) {
            std::lock_guard<std::recursive_mutex> hold(gate->mutex);
            if (gate->engine)
                gate->engine->TryDistribute(w);
        });
    } catch (...) {
        // No room for the kick: the move is kicked again by RunMissedWork.
        Lock lock(laneLock_);
        const auto it = ready_.find(ticket);
        if (it != ready_.end())
            it->second->kickPushed = false;
        missedWork_ = true;
    }
}

bool BassSubtract::CollectPieces(BassMoveRecord* move) const
{
    std::vector<BassLanePiece>& pieces = move->pieces;
    pieces.clear();
    bool complete = true;
    try {
        for (BassBuiltBlock& block : move->blocks) {
            const SubtractWorkingTile& tile = *block.tile;
            const long w = tile.x1 - tile.x0;
            const auto laneAt = [&](size_t k) {
                return static_cast<uint32_t>((tile.y0 + (tile.tiles[k] - 1) / w) / kBassLaneRows);
            };
            for (size_t k = 0, n = tile.tiles.size(); k < n;) {
                const uint32_t lane = laneAt(k);
                size_t end = k + 1;
                while (end < n && laneAt(end) == lane)
                    ++end;
                pieces.push_back({&block, static_cast<uint32_t>(k), static_cast<uint32_t>(end), lane});
                k = end;
            }
        }
    } catch (...) {
        complete = false;
    }
    // Stable: a lane's pieces keep the blocks' order, which is the order they are cut in.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const BassLanePiece& a, const BassLanePiece& b) { return a.lane < b.lane; });
    return complete;
}

// A lane's entry holds the runs of the move's blocks that lie in its rows.
void BassSubtract::SplitIntoLanes(BassMoveRecord* move)
{
    std::vector<BassLaneShare>& shares = move->shares;
    shares.clear();
    if (!CollectPieces(move))
        Fail(move->result, kSlErrNoMemory);  // the pieces not split off are not cut
    const std::vector<BassLanePiece>& pieces = move->pieces;
    for (size_t first = 0, n = pieces.size(); first < n;) {
        const size_t lane = pieces[first].lane;
        size_t end = first + 1;
        while (end < n && pieces[end].lane == lane)
            ++end;
        try {
            shares.push_back({lane, {kNoSequence, move, static_cast<uint32_t>(first), static_cast<uint32_t>(end - first)}});
        } catch (...) {
            Fail(move->result, kSlErrNoMemory);  // the lanes not listed are not cut
            return;
        }
        BassLaneEntry& entry = shares.back().entry;
        for (; first < end; ++first) {
            BassBuiltBlock& block = *pieces[first].block;
            ++block.piecesLeft;
            for (size_t k = pieces[first].begin; k < pieces[first].end; ++k)
                NoteReach(entry, block, k, lane);
        }
    }
}

// Queues the move's lane entries; the move is already last in flight. Called under the
// engine's lane lock.
void BassSubtract::Distribute(BassMoveRecord* move, std::vector<size_t>& wake, std::vector<BassMoveRecord*>& done)
{
    move->sequence = ++sequence_;
    move->pending.store(1);  // held until every entry is queued
    for (BassLaneShare& share : move->shares) {
        BassLane& l = lanes_[share.lane];
        share.entry.sequence = move->sequence;
        move->pending.fetch_add(1);  // counted before another thread can apply it
        Lock lock(l.lock);
        try {
            l.entries.push_back(std::move(share.entry));
        } catch (...) {
            move->pending.fetch_sub(1);
            Fail(move->result, kSlErrNoMemory);  // the entries not queued are not cut
            break;
        }
        for (int side : {kBassLaneBelow, kBassLaneAbove})
            if (l.entries.back().reaches[side] && l.firstReaching[side].load() == kNoSequence)
                l.firstReaching[side].store(move->sequence);
        Wake(share.lane, wake);
    }
    move->shares.clear();
    if (move->pending.fetch_sub(1, std::memory_order_acq_rel) == 1)
        Finished(move, done);
}

void BassSubtract::TakeDueFixes(BassLane& l, std::vector<BassLaneFixes>& fixes)
{
    const uint64_t next = l.entries.empty() ? kNoSequence : l.entries.front().sequence;
    fixes.clear();
    try {
        for (auto it = l.mailbox.begin(); it != l.mailbox.end();) {
            if (it->sequence < next) {
                fixes.push_back(std::move(*it));
                it = l.mailbox.erase(it);
            } else {
                ++it;
            }
        }
    } catch (...) {
        missedWork_ = true;  // the fixes not taken stay due
    }
}

void BassSubtract::RunLane(size_t lane, int32_t worker)
{
    std::vector<BassLaneFixes> fixes;
    std::vector<BassNormalFixItem> outgoing;
    // Kept from round to round, so that a worker going on lane after lane allocates no lists.
    std::vector<size_t> wake;
    // The moves a round finished are closed after the next round's entry has run: the next
    // entry is often what the lanes beside wait for, and closing can wait a moment.
    std::vector<BassMoveRecord*> done;
    bool admit = false;
    const auto closeFinished = [&] {
        CloseFinished(done);
        if (admit)
            AdmitParked();
        admit = false;
    };
    // Set when the last round ran an entry: the lane's first reaching entries move on under
    // its lock at the top of the next round, and the lanes beside are woken after it.
    bool ranEntry = false;
    for (;;) {
        BassLane& l = lanes_[lane];
        BassLaneEntry entry{};
        bool run = false, idle = false;
        unsigned changed = 0;
        {
            Lock lock(l.lock);
            if (ranEntry)
                changed = EntryDone(lane);
            TakeDueFixes(l, fixes);
            run = EntryRunnable(lane);
            if (run) {
                entry = std::move(l.entries.front());
                l.entries.pop_front();
                l.lastWorker.store(BassThreadPool::CurrentWorker(), std::memory_order_relaxed);
            }
            idle = !run && fixes.empty();
            if (idle)
                l.busy = false;
        }
        if (ranEntry)
            WakeBeside(lane, changed, wake);
        ranEntry = false;
        if (idle) {
            if (wake.empty()) {
                closeFinished();
                RunMissedWork(worker);
                return;
            }
            // With nothing left here this worker goes on with a lane it woke.
            lane = TakeOwnLane(wake);
        }
        if (!wake.empty()) {
            PushLanes(wake, -1);
            wake.clear();
        }
        if (idle)
            continue;
        ApplyFixBatches(fixes);
        BassBlockResult outcome;
        bool released = false;
        if (run) {
            RunEntry(lane, entry, outcome, outgoing);
            released = ReleaseApplied(entry);
        }
        closeFinished();
        for (BassLaneFixes& batch : fixes)
            Settle(batch.move, done);
        if (run) {
            PostFixes(lane, entry, outcome, outgoing, wake);
            Settle(entry.move, done);
            ranEntry = true;
        }
        admit = released && parkedCount_.load() != 0;
    }
}

void BassSubtract::ApplyFixBatches(std::vector<BassLaneFixes>& batches)
{
    std::stable_sort(batches.begin(), batches.end(),
                     [](const BassLaneFixes& a, const BassLaneFixes& b) { return a.sequence < b.sequence; });
    BassNormalFixLists lists;
    for (BassLaneFixes& batch : batches) {
        lists.neighbour.swap(batch.items);
        BassApplyNeighbourNormals(lists, stock_);
        lists.neighbour.swap(batch.items);
    }
}

// Gives back the blocks whose last piece the entry applied; true when it gave any back.
bool BassSubtract::ReleaseApplied(const BassLaneEntry& entry)
{
    bool released = false;
    for (const BassLanePiece& piece : PiecesOf(entry))
        if (std::atomic_ref<uint32_t>(piece.block->piecesLeft).fetch_sub(1, std::memory_order_acq_rel) == 1) {
            ReleaseBlock(*piece.block);
            released = true;
        }
    return released;
}

// Applies one move to the lane's tiles. The fixes aimed inside the lane are applied here,
// those aimed at another lane are left in `outgoing`; the packet's outcome is taken into
// `outcome` before anything else can run on this thread.
void BassSubtract::RunEntry(size_t lane, BassLaneEntry& entry, BassBlockResult& outcome,
                            std::vector<BassNormalFixItem>& outgoing)
{
    outgoing.clear();
    SubtractPacket* packet = nullptr;
    const bool applied = Guard(entry.move->result, [&] {
        packet = &PacketOf();
        for (const BassLanePiece& piece : PiecesOf(entry))
            SubtTiles(*packet, *piece.block, piece.begin, piece.end, entry.move->areaRule);
    });
    if (!packet)
        return;
    BassBlockResult& b = packet->block;
    if (!applied)
        b.fixes.vertical.clear();
    std::vector<BassNormalFixItem>& fixes = b.fixes.neighbour;
    const auto away = std::stable_partition(fixes.begin(), fixes.end(), [&](const BassNormalFixItem& f) {
        const size_t target = LaneOfTile(f.tile);
        return target == lane || target == kNoLane;
    });
    try {
        outgoing.assign(away, fixes.end());
    } catch (...) {
        Fail(entry.move->result, kSlErrNoMemory);
    }
    fixes.erase(away, fixes.end());
    BassApplyNeighbourNormals(b.fixes, stock_);
    outcome.status = b.status;
    outcome.removedArea = b.removedArea;
    std::copy(b.dirtyMin, b.dirtyMin + 2, outcome.dirtyMin);
    std::copy(b.dirtyMax, b.dirtyMax + 2, outcome.dirtyMax);
    b.status = 0;
    b.removedArea = 0;
    b.dirtyMin[0] = -1;
}

// Takes an applied entry's outcome into its move and posts the fixes it aimed at the lanes
// beside. Called with no lock held; the entry still counts among the move's pending work.
void BassSubtract::PostFixes(size_t lane, BassLaneEntry& entry, const BassBlockResult& outcome,
                             std::vector<BassNormalFixItem>& outgoing, std::vector<size_t>& wake)
{
    BassMoveRecord* move = entry.move;
    {
        Lock lock(move->outcomeLock);
        move->status = BassCombineStatus(move->status, outcome.status);
        move->removedArea += outcome.removedArea;
        Widen(move->dirtyMin, move->dirtyMax, outcome.dirtyMin, outcome.dirtyMax);
    }
    // Fixes are grouped by the lane they reach; a row step reaches only the next lane.
    for (size_t target : {lane - 1, lane + 1}) {
        if (target >= lanes_.size())
            continue;
        BassLaneFixes batch{entry.sequence, move, {}};
        try {
            for (const BassNormalFixItem& f : outgoing)
                if (LaneOfTile(f.tile) == target)
                    batch.items.push_back(f);
        } catch (...) {
            Fail(move->result, kSlErrNoMemory);
            continue;
        }
        if (batch.items.empty())
            continue;
        move->pending.fetch_add(1);  // counted before the target can apply it
        Lock lock(lanes_[target].lock);
        try {
            lanes_[target].mailbox.push_back(std::move(batch));
        } catch (...) {
            move->pending.fetch_sub(1);
            Fail(move->result, kSlErrNoMemory);
            continue;
        }
        Wake(target, wake);
    }
    outgoing.clear();
}

// One piece of a move's work is done; the move is finished when none is left.
void BassSubtract::Settle(BassMoveRecord* move, std::vector<BassMoveRecord*>& done)
{
    if (move->pending.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    Lock lock(laneLock_);
    Finished(move, done);
}

void BassSubtract::Finished(BassMoveRecord* move, std::vector<BassMoveRecord*>& done)
{
    FinishMove(move);
    try {
        done.push_back(move);
    } catch (...) {
        missedWork_ = true;  // its ticket is closed by RunMissedWork
    }
}

// The move's results, under the engine's lane lock: its status, removed volume and changed window.
void BassSubtract::FinishMove(BassMoveRecord* move)
{
    BassTiles& tiles = *stock_->pTiles;
    int32_t* window = tiles.DirtyWindow;
    int32_t windowMax[2] = {window[2], window[3]};
    Widen(window, windowMax, move->dirtyMin, move->dirtyMax);
    window[2] = windowMax[0];
    window[3] = windowMax[1];
    if (cutVolumeOn)
        cutVolumeSum += move->removedArea;
    if (tiles.bCutAccum)
        tiles.dCutAccum += move->removedArea;
    if (move->status != 0) {
        if (move->result)
            move->result->Combine(move->status);
        ownResult.Combine(move->status);
    }
    // Blocks with pieces that could not be queued are still held.
    for (BassBuiltBlock& b : move->blocks)
        ReleaseBlock(b);
    move->blocks.clear();
    move->finished = true;
}

void BassSubtract::CloseFinished(std::vector<BassMoveRecord*>& done)
{
    if (done.empty())
        return;
    done.clear();
    TryAdvance();
    AdmitParked();  // a finished move may have given back blocks it still held
}

// Closes the tickets of the finished moves at the front, in order; one thread at a time.
void BassSubtract::TryAdvance()
{
    Lock lock(laneLock_);
    if (advancer_) {
        advanceAgain_ = true;
        return;
    }
    advancer_ = true;
    for (;;) {
        // A closing ticket still counts as this engine's until the pool has closed it.
        advancing_.clear();
        while (!inFlight_.empty() && inFlight_.front()->finished) {
            BassMoveRecord* move = inFlight_.front();
            try {
                advancing_.push_back(move->ticket);
            } catch (...) {
                missedWork_ = true;  // the rest are closed by RunMissedWork
                break;
            }
            inFlight_.pop_front();
            Recycle(move);
        }
        if (advancing_.empty() && !advanceAgain_)
            break;
        advanceAgain_ = false;
        const size_t n = advancing_.size();
        lock.unlock();
        for (size_t k = 0; k < n; ++k)
            pool_.AdvanceSerial();
        lock.lock();
    }
    advancing_.clear();
    advancer_ = false;
    if (!ready_.empty())
        HandOnReady(lock, -1);
}

// Runs on the calling thread, so that nothing need be listed: closing finished moves'
// tickets hands on the ready moves, then every idle lane with work due is run. What fails
// again meanwhile is looked for a few times more, the thread giving way between, then left
// for the next thread through.
void BassSubtract::RunMissedWork(int32_t worker)
{
    constexpr int kPasses = 8;
    if (lookingForMissedWork)
        return;
    struct Looking {
        Looking() { lookingForMissedWork = true; }
        ~Looking() { lookingForMissedWork = false; }
    } looking;
    for (int pass = 0; pass < kPasses && missedWork_.load(std::memory_order_relaxed) && missedWork_.exchange(false);
         ++pass) {
        if (pass > 0)
            std::this_thread::yield();
        TryAdvance();
        for (size_t lane = 0; lane < lanes_.size(); ++lane) {
            {
                BassLane& l = lanes_[lane];
                Lock lock(l.lock);
                if (l.busy || !(EntryRunnable(lane) || FixesDue(lane)))
                    continue;
                l.busy = true;
            }
            RunLane(lane, worker);
        }
        AdmitParked();
    }
}

// Moves are handed on in ticket order, so every move in flight or closing is older than the
// ready one asked about, and all of them are listed oldest first; a move in flight keeps its
// ticket open, a closing one only until the pool has closed it, oldest first. The open
// tickets before the ready one are then all this engine's exactly when there are as many of
// them as there are of its own still open: counting spares comparing every open ticket with
// every move in flight, under both locks, once a move.
bool BassSubtract::OnlyOwnTicketsBefore(BassTicket ticket) const
{
    BassTicket oldest = 0;
    const size_t open = pool_.OpenTicketsBefore(ticket, oldest);
    if (open == 0)
        return true;
    const auto closing = advancing_.end() - std::lower_bound(advancing_.begin(), advancing_.end(), oldest);
    return open == inFlight_.size() + static_cast<size_t>(closing);
}

void BassSubtract::Recycle(BassMoveRecord* move)
{
    move->finished = move->kickPushed = move->shading = false;
    move->status = 0;
    move->removedArea = 0;
    move->dirtyMin[0] = -1;
    move->result = nullptr;
    moves_.Give(move);
}
