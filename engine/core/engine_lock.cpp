// Engine lock: a mutex guarding a small state record, one condition variable signalled
// when the lock becomes free and one signalled when a waiter has taken it (hand-over).
#include "core/engine_lock.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

struct LockState {
    std::mutex mutex;              // held only inside Lock and Unlock
    std::condition_variable freed; // the lock became free
    bool busy = false;
    std::condition_variable taken; // a waiting thread took the lock
    bool waiting = false;          // one flag, not a count: the first taker ends a hand-over
    std::thread::id owner;         // default id while free
    int recursion = 0;             // nested Lock calls of the owner beyond the first
};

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
    {
        std::unique_lock lock(s.mutex);
        if (s.busy && s.owner == self) {
            ++s.recursion;
            return;
        }
        s.waiting = true;
        s.freed.wait(lock, [&] { return !s.busy; });
        s.busy = true;
        s.waiting = false;
        s.owner = self;
    }
    s.taken.notify_one();
}

void CEngineLock::Unlock(bool handOver)
{
    LockState& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (!s.busy)
            return;
        if (s.owner != std::this_thread::get_id())
            lockMisuse();
        if (s.recursion > 0) {
            --s.recursion;
            return;
        }
        s.busy = false;
        s.owner = std::thread::id();
    }
    s.freed.notify_one();
    if (handOver) {
        std::unique_lock lock(s.mutex);
        s.taken.wait(lock, [&] { return !s.waiting; });
    }
}

bool CEngineLock::IsHeldByCaller()
{
    LockState& s = state();
    std::lock_guard lock(s.mutex);
    return s.busy && s.owner == std::this_thread::get_id();
}
