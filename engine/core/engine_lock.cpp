// Engine lock: a ticket lock. Threads take the lock in the order they asked for it, so a
// thread that releases and asks again at once (a GUI redrawing without pause, a run between
// two blocks) queues behind the threads already waiting instead of starving them.
#include "core/engine_lock.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// The owner's nested levels and the count of waiting threads are read without the mutex:
// a run asks both at every step. Only the owner writes its own id into `owner` and only the
// owner takes it out again, so a thread that reads its own id there holds the lock, and
// `recursion` is touched by the owner alone. The tickets change under the mutex; a reader
// without it sees a count that is at most a moment old, as it would one moment later.
struct LockState {
    std::mutex mutex;                // held only inside the lock's functions
    std::condition_variable changed; // the lock was released or taken
    std::atomic<uint64_t> nextTicket{0}; // the ticket the next asking thread draws
    uint64_t serving = 0;            // the ticket that may take the free lock
    std::atomic<uint64_t> granted{0}; // tickets that have taken the lock
    bool busy = false;
    std::atomic<std::thread::id> owner{}; // default id while free
    int recursion = 0;               // nested Lock calls of the owner beyond the first
};

bool heldBy(const LockState& s, std::thread::id self) { return s.owner.load(std::memory_order_relaxed) == self; }

// Never destroyed, so that threads still running at process exit find it intact.
LockState& state()
{
    static LockState* instance = new LockState;
    return *instance;
}

[[noreturn]] void lockMisuse()
{
    std::fputs("CEngineLock::Unlock called by a thread that does not hold the lock\n", stderr);
    std::abort();
}

} // namespace

void CEngineLock::Lock()
{
    LockState& s = state();
    const std::thread::id self = std::this_thread::get_id();
    if (heldBy(s, self)) {
        ++s.recursion;
        return;
    }
    {
        std::unique_lock lock(s.mutex);
        const uint64_t ticket = s.nextTicket++;
        s.changed.wait(lock, [&] { return !s.busy && s.serving == ticket; });
        s.busy = true;
        s.owner = self;
        s.granted = ticket + 1;
    }
    s.changed.notify_all();
}

void CEngineLock::Unlock(bool handOver)
{
    LockState& s = state();
    if (heldBy(s, std::this_thread::get_id()) && s.recursion > 0) {
        --s.recursion;
        return;
    }
    std::unique_lock lock(s.mutex);
    if (!s.busy)
        return;
    if (s.owner.load(std::memory_order_relaxed) != std::this_thread::get_id())
        lockMisuse();
    s.busy = false;
    s.owner = std::thread::id();
    const uint64_t next = ++s.serving;
    const bool someoneWaits = s.nextTicket > next;
    lock.unlock();
    s.changed.notify_all();
    if (handOver && someoneWaits) {
        lock.lock();
        s.changed.wait(lock, [&] { return s.granted > next; });
    }
}

int CEngineLock::ReleaseAll()
{
    int depth = 0;
    {
        LockState& s = state();
        std::lock_guard lock(s.mutex);
        if (!s.busy || !heldBy(s, std::this_thread::get_id()))
            return 0;
        depth = s.recursion + 1;
        s.recursion = 0;
    }
    Unlock(false);
    return depth;
}

void CEngineLock::Relock(int depth)
{
    if (depth <= 0)
        return;
    Lock();
    LockState& s = state();
    std::lock_guard lock(s.mutex);
    s.recursion = depth - 1;
}

bool CEngineLock::HandOverWithin()
{
    if (WaitingThreads() == 0 || !IsHeldByCaller())
        return false;
    int depth = 0;
    {
        LockState& s = state();
        std::lock_guard lock(s.mutex);
        depth = s.recursion + 1;
        s.recursion = 0;
    }
    Unlock(true);
    Relock(depth);
    return true;
}

bool CEngineLock::IsHeldByCaller() { return heldBy(state(), std::this_thread::get_id()); }

int CEngineLock::WaitingThreads()
{
    const LockState& s = state();
    // granted first: a ticket is drawn before it is granted, so the count never goes below 0
    const uint64_t granted = s.granted.load(std::memory_order_acquire);
    return static_cast<int>(s.nextTicket.load(std::memory_order_acquire) - granted);
}
