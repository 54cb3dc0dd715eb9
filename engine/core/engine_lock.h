// The one process-wide engine lock: recursive for its owner, taken in the order threads ask
// for it, and able to hand the lock over to a waiting thread so that a run releasing it
// between blocks lets the GUI in before it goes on.
#pragma once

class CEngineLock {
public:
    // Takes the lock for the calling thread, waiting while another thread holds it.
    static void Lock();
    // Releases one level. With handOver and a thread waiting, returns only after that
    // thread has taken the lock. Releasing a free lock does nothing; releasing a lock
    // that another thread holds is a programming error and aborts.
    static void Unlock(bool handOver);
    // For an owner deep inside a long stretch: when a thread waits, releases every level,
    // returns after the waiting threads have had the lock and with the caller holding it
    // again at the same depth. True when the lock was handed over.
    static bool HandOverWithin();
    // Releases every level the caller holds, runs wait (which must not need the lock) and
    // takes the lock again at the same depth; a waiting thread may take it meanwhile.
    template <class Wait>
    static void ReleaseWhile(Wait wait)
    {
        const int depth = ReleaseAll();
        wait();
        Relock(depth);
    }
    // True when the calling thread holds the lock (for checks and tests).
    static bool IsHeldByCaller();
    // Threads waiting to take the lock (for checks and tests).
    static int WaitingThreads();

private:
    // Releases every level the caller holds; their number (0 when it holds none).
    static int ReleaseAll();
    // Takes the lock again with depth levels; nothing for 0.
    static void Relock(int depth);
};

// Scope guard of the locking gui functions: takes the lock, releases it without
// hand-over on every way out.
class CEngineLockGuard {
public:
    CEngineLockGuard() { CEngineLock::Lock(); }
    ~CEngineLockGuard() { CEngineLock::Unlock(false); }
    CEngineLockGuard(const CEngineLockGuard&) = delete;
    CEngineLockGuard& operator=(const CEngineLockGuard&) = delete;
};
