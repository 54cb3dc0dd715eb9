// The process-wide worker pool: hand-off to idle workers, priority queues, serial tickets,
// and a stop that lets every handed-over and pending task run so that no queued cut is lost.
#include "tilestock/bass_thread_pool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <new>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "sl_geom_status.h"

namespace {

// While busy, a worker finds its next task within a few microseconds; parking and waking
// it again costs about as long as a small task. An idle pool stops spinning soon after.
constexpr auto kSpinBeforeParking = std::chrono::microseconds(30);
// A thread that finds a brief mutex held retries this long before it sleeps on it.
constexpr auto kSpinBeforeSleeping = std::chrono::microseconds(10);
// Moves handed on and not yet applied, per worker: enough for the lanes of tile rows to run
// several moves apart without one waiting for the slowest at every move, and for shading
// to keep the workers the lanes leave idle busy.
constexpr size_t kOpenTicketsPerWorker = 8;

// Tells the core the thread only waits, so that its sibling hyper-thread runs meanwhile.
inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

thread_local int32_t currentWorker = -1;
std::atomic<bool> waitersSpin{false};

} // namespace

BassBriefMutex::BassBriefMutex()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
#ifdef PTHREAD_ADAPTIVE_MUTEX_INITIALIZER_NP
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ADAPTIVE_NP);
#endif
    pthread_mutex_init(&mutex_, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

BassBriefMutex::~BassBriefMutex() { pthread_mutex_destroy(&mutex_); }

// Holders keep the mutex for well under a microsecond, but a waiter that sleeps takes tens
// of microseconds to wake and costs the holder a system call to wake it: a waiter retries
// for a while first. Between tries it only pauses, so that waiters do not keep taking the
// mutex's cache line from the holder.
void BassBriefMutex::lock()
{
    if (pthread_mutex_trylock(&mutex_) == 0)
        return;
    if (!waitersSpin.load(std::memory_order_relaxed)) {
        pthread_mutex_lock(&mutex_);
        return;
    }
    const auto until = std::chrono::steady_clock::now() + kSpinBeforeSleeping;
    for (long k = 1;; ++k) {
        CpuRelax();
        if (k % 8 != 0)
            continue;
        if (pthread_mutex_trylock(&mutex_) == 0)
            return;
        if (k % 64 == 0 && std::chrono::steady_clock::now() >= until)
            break;
    }
    pthread_mutex_lock(&mutex_);
}

void BassBriefMutex::unlock() { pthread_mutex_unlock(&mutex_); }
bool BassBriefMutex::try_lock() { return pthread_mutex_trylock(&mutex_) == 0; }
void BassBriefMutex::SetWaitersSpin(bool on) { waitersSpin.store(on, std::memory_order_relaxed); }

int32_t BassThreadPool::CurrentWorker()
{
    return currentWorker;
}

BassThreadPool& BassThreadPool::Instance()
{
    static BassThreadPool pool;
    return pool;
}

// Joining here keeps a process that never called Term from aborting on joinable threads.
BassThreadPool::~BassThreadPool()
{
    Stop();
}

bool BassThreadPool::QueuesEmpty() const
{
    for (const auto& queue : queues)
        if (!queue.empty())
            return false;
    return true;
}

bool BassThreadPool::Quiet() const
{
    return idleWorkers.size() == workers.size() && QueuesEmpty();
}

void BassThreadPool::RunGuarded(const BassTask& task, int worker)
{
    try {
        task(worker);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "worker pool: a task on worker %d failed: %s\n", worker, e.what());
        NoteFailure(dynamic_cast<const std::bad_alloc*>(&e) ? kSlErrNoMemory : kSlErrGeneral);
    } catch (...) {
        std::fprintf(stderr, "worker pool: a task on worker %d failed with an unknown exception\n", worker);
        NoteFailure(kSlErrGeneral);
    }
}

void BassThreadPool::NoteFailure(long code)
{
    std::lock_guard<BassBriefMutex> lock(mutex);
    ++failedTasks;
    if (failure == 0)
        failure = code;
}

long BassThreadPool::TakeFailure()
{
    std::lock_guard<BassBriefMutex> lock(mutex);
    const long code = failure;
    failure = 0;
    return code;
}

// The preferred worker when it is idle, else the one that went idle last (its cache is
// the warmest); kBassNoWorker when none is idle.
int32_t BassThreadPool::TakeIdleWorker(int32_t preferred)
{
    if (idleWorkers.empty())
        return kBassNoWorker;
    auto it = std::find(idleWorkers.begin(), idleWorkers.end(), preferred);
    if (it == idleWorkers.end())
        it = idleWorkers.end() - 1;
    const int32_t w = *it;
    idleWorkers.erase(it);
    return w;
}

bool BassThreadPool::Dispatch(int priority, BassTask& task, int32_t preferred, int32_t* woken)
{
    if (workers.empty() || stopping)
        return false;
    const int32_t w = TakeIdleWorker(preferred);
    if (w >= 0) {
        slots[w] = std::move(task);
        handed[w].store(true, std::memory_order_release);
        if (woken)
            *woken = w;
        else
            wakeSignals[w]->notify_one();
        return true;
    }
    // A queue without room leaves the task to the caller, who runs it at once: it is moved
    // only once the queue has its room.
    try {
        queues[priority].emplace_back(std::move(task), preferred);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// A worker is woken once the lock is given up: woken under it, it would first wait for it.
// Its task is already in its slot, and a worker taken from the idle list keeps the pool from
// stopping before it has run it, so the wake-up cannot be missed.
void BassThreadPool::Push(int priority, BassTask task, int32_t worker)
{
    priority = std::clamp(priority, 0, kPriorityCount - 1);
    Lock lock(mutex);
    int32_t woken = kBassNoWorker;
    if (Dispatch(priority, task, worker, &woken)) {
        lock.unlock();
        if (woken >= 0)
            wakeSignals[static_cast<size_t>(woken)]->notify_one();
        return;
    }
    lock.unlock();
    RunGuarded(task, 0);
}

// The tasks after the first one that finds no worker run here, in order, without being
// copied anywhere first.
void BassThreadPool::PushBatch(std::vector<BassTask> tasks, int priority, const std::vector<int32_t>& workers)
{
    priority = std::clamp(priority, 0, kPriorityCount - 1);
    size_t dispatched = 0;
    const auto preferred = [&](size_t k) { return k < workers.size() ? workers[k] : kBassNoWorker; };
    // Few enough to keep on the stack: a batch is a handful of lanes.
    constexpr size_t kWokenOnStack = 16;
    int32_t woken[kWokenOnStack];
    size_t wokenCount = 0;
    {
        Lock lock(mutex);
        for (; dispatched < tasks.size(); ++dispatched) {
            int32_t w = kBassNoWorker;
            if (!Dispatch(priority, tasks[dispatched], preferred(dispatched), wokenCount < kWokenOnStack ? &w : nullptr))
                break;
            if (w >= 0)
                woken[wokenCount++] = w;
        }
    }
    for (size_t k = 0; k < wokenCount; ++k)
        wakeSignals[static_cast<size_t>(woken[k])]->notify_one();
    for (size_t k = dispatched; k < tasks.size(); ++k)
        RunGuarded(tasks[k], 0);
}

// The first queued task of the highest priority, unless one a little further back would
// rather run on this worker.
BassTask BassThreadPool::PopTask(int index)
{
    constexpr size_t kLookAhead = 8;
    for (auto& queue : queues) {
        if (queue.empty())
            continue;
        const auto end = queue.begin() + static_cast<std::ptrdiff_t>(std::min(kLookAhead, queue.size()));
        auto it = std::find_if(queue.begin(), end, [index](const QueuedTask& q) { return q.worker == index; });
        if (it == end)
            it = queue.begin();
        BassTask task = std::move(it->task);
        queue.erase(it);
        return task;
    }
    return {};
}

void BassThreadPool::WorkerLoop(int index)
{
    currentWorker = index;
    Lock lock(mutex);
    for (;;) {
        if (slots[index]) {
            BassTask task = std::move(slots[index]);
            lock.unlock();
            RunGuarded(task, index);
            // The finished task's captures are released outside the lock.
            task = nullptr;
            lock.lock();
            slots[index] = PopTask(index);
            continue;
        }
        idleWorkers.push_back(index);
        allIdle.notify_all();
        if (SpinForTask(index, lock))
            continue;
        wakeSignals[index]->wait(lock, [&] { return slots[index] || stopping; });
        handed[index].store(false, std::memory_order_relaxed);
        if (stopping)
            return;
    }
}

bool BassThreadPool::SpinForTask(int index, Lock& lock)
{
    if (stopping)
        return false;
    lock.unlock();
    const auto until = std::chrono::steady_clock::now() + kSpinBeforeParking;
    bool came = false;
    for (long k = 1; !(came = handed[index].load(std::memory_order_acquire)); ++k) {
        CpuRelax();
        if (k % 32 == 0 && std::chrono::steady_clock::now() >= until)
            break;
    }
    lock.lock();
    if (!came)
        return false;
    handed[index].store(false, std::memory_order_relaxed);
    return true;
}

void BassThreadPool::WaitAll()
{
    Lock lock(mutex);
    allIdle.wait(lock, [&] { return Quiet(); });
    // Restarting the numbering under an open ticket would hand out its number twice.
    if (openTickets.empty() && pendingSerial.empty())
        nextTicket = 0;
}

BassTicket BassThreadPool::TakeSerialTicket()
{
    Lock lock(mutex);
    // A taker that finds every ticket taken sleeps until a quarter of them have closed:
    // one wake-up for several moves instead of one for each.
    if (openTickets.size() >= openTicketLimit)
        ticketFreed.wait(lock, [&] {
            return openTickets.size() <= ResumeLevel() || workers.empty() || stopping;
        });
    // Every open ticket has room for its pending task before it opens: a task that found
    // none could not be queued and its ticket would never close.
    pendingSerial.reserve(openTickets.size() + 1);
    openTickets.push_back(nextTicket);
    return nextTicket++;
}

size_t BassThreadPool::ResumeLevel() const
{
    return openTicketLimit > 1 ? openTicketLimit - std::max<size_t>(1, openTicketLimit / 4) : 0;
}

void BassThreadPool::PushSerial(BassTicket ticket, BassTask task)
{
    Lock lock(mutex);
    if (!openTickets.empty() && openTickets.front() == ticket) {
        if (Dispatch(0, task))
            return;
        lock.unlock();
        RunGuarded(task, 0);
        return;
    }
    auto at = std::lower_bound(pendingSerial.begin(), pendingSerial.end(), ticket,
                               [](const PendingSerial& e, BassTicket t) { return e.ticket < t; });
    pendingSerial.insert(at, PendingSerial{std::move(task), ticket});
}

size_t BassThreadPool::OpenTicketsBefore(BassTicket ticket, BassTicket& oldest)
{
    Lock lock(mutex);
    if (openTickets.empty())
        return 0;
    oldest = openTickets.front();
    return static_cast<size_t>(std::lower_bound(openTickets.begin(), openTickets.end(), ticket) - openTickets.begin());
}

// Closes the front ticket and hands the pending tasks that became current to idle or
// queued workers. Tasks that find none stay pending, due, for RunDueSerial.
void BassThreadPool::AdvanceSerialLocked()
{
    if (openTickets.empty())
        return;
    openTickets.pop_front();
    if (openTickets.size() == ResumeLevel())
        ticketFreed.notify_all();
    if (pendingSerial.empty() || openTickets.empty())
        return;
    const BassTicket head = openTickets.front();
    auto it = pendingSerial.begin();
    for (; it != pendingSerial.end() && it->ticket <= head; ++it)
        if (!Dispatch(0, it->task))
            break;
    pendingSerial.erase(pendingSerial.begin(), it);
}

// Runs, on the caller's thread, the due pending tasks no worker took, one by one and
// without copying them anywhere, so that running out of memory cannot strand one.
void BassThreadPool::RunDueSerial(Lock& lock)
{
    while (!pendingSerial.empty() && !openTickets.empty() && pendingSerial.front().ticket <= openTickets.front()) {
        BassTask task = std::move(pendingSerial.front().task);
        pendingSerial.erase(pendingSerial.begin());
        lock.unlock();
        RunGuarded(task, 0);
        task = nullptr;
        lock.lock();
    }
}

void BassThreadPool::AdvanceSerial()
{
    Lock lock(mutex);
    AdvanceSerialLocked();
    RunDueSerial(lock);
}

void BassThreadPool::Start(int n)
{
    Stop();
    n = std::clamp(n, 1, kBassMaxWorkers);
    {
        // Workers the system cannot give (no memory, no threads) are left out; with none at
        // all every task runs on the caller's thread.
        Lock lock(mutex);
        // A ticket taken while the old pool stopped was never closed; a new pool starts with
        // none open, or its first serial tasks would wait behind it for ever.
        openTickets.clear();
        nextTicket = 0;
        try {
            slots.assign(n, BassTask{});
            handed = std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(n));
            wakeSignals.clear();
            for (int i = 0; i < n; ++i)
                wakeSignals.push_back(std::make_unique<std::condition_variable_any>());
            for (int i = 0; i < n; ++i)
                workers.emplace_back(&BassThreadPool::WorkerLoop, this, i);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "worker pool: started %zu of %d workers: %s\n", workers.size(), n, e.what());
        }
        openTicketLimit = kOpenTicketsPerWorker * workers.size();
        // With one worker the other thread is the one pushing moves, which mostly sleeps on
        // its tickets: spinning for it only takes time from the rest of the machine.
        BassBriefMutex::SetWaitersSpin(workers.size() > 1);
    }
    WaitAll();
}

// Before the workers go, everything already handed over runs: queued tasks, and pending
// serial tasks in ticket order. A ticket whose holder never closed it is closed here so
// that the tasks behind it still run, one ticket at a time.
void BassThreadPool::Stop()
{
    Lock lock(mutex);
    if (workers.empty())
        return;
    for (;;) {
        allIdle.wait(lock, [&] { return Quiet(); });
        if (pendingSerial.empty())
            break;
        if (openTickets.empty()) {
            // Tasks under tickets that were never taken: nothing else can release them.
            for (auto& entry : pendingSerial)
                Dispatch(0, entry.task);
            pendingSerial.clear();
            continue;
        }
        AdvanceSerialLocked();
        RunDueSerial(lock);
    }
    stopping = true;
    for (int32_t w : idleWorkers)
        wakeSignals[w]->notify_one();
    idleWorkers.clear();
    // Ticket takers blocked on the limit get their tickets; their tasks then run inline.
    openTickets.clear();
    ticketFreed.notify_all();
    std::vector<std::thread> joining = std::move(workers);
    workers.clear();
    lock.unlock();

    for (auto& worker : joining)
        worker.join();

    lock.lock();
    wakeSignals.clear();
    slots.clear();
    for (auto& queue : queues)
        queue.clear();
    stopping = false;
    openTicketLimit = 0;
    BassBriefMutex::SetWaitersSpin(false);
}

void BassThreadPool::ForEachIndex(int32_t count, const std::function<void(int32_t)>& task)
{
    WaitAll();
    std::mutex caughtLock;
    std::exception_ptr caught;
    const auto guarded = [&](int32_t k) {
        try {
            task(k);
        } catch (...) {
            std::lock_guard<std::mutex> lock(caughtLock);
            if (!caught)
                caught = std::current_exception();
        }
    };
    for (int32_t k = 0; k < count; ++k) {
        // an index that cannot be queued (no memory for its task) runs here: the queued ones
        // hold references to this frame and must all end before it does
        try {
            Push(0, [&guarded, k](int32_t) { guarded(k); });
        } catch (...) {
            guarded(k);
        }
    }
    WaitAll();
    if (caught)
        std::rethrow_exception(caught);
}

uint32_t BassThreadPool::Size()
{
    Lock lock(mutex);
    return static_cast<uint32_t>(workers.size());
}

uint64_t BassThreadPool::FailedTaskCount()
{
    Lock lock(mutex);
    return failedTasks;
}

namespace {
BassTask TaskFromJob(BassJob job)
{
    return [job = std::move(job)](int32_t) { job(); };
}
} // namespace

SL_API void slBassThreadPoolInit(int32_t n) { BassThreadPool::Instance().Start(n); }

SL_API void slBassThreadPoolReset()
{
    BassThreadPool& pool = BassThreadPool::Instance();
    pool.Start(static_cast<int>(pool.Size()));
}

SL_API void slBassThreadPoolTerm() { BassThreadPool::Instance().Stop(); }
SL_API void slBassThreadPoolWait() { BassThreadPool::Instance().WaitAll(); }
SL_API uint32_t slBassThreadPoolGetSize() { return BassThreadPool::Instance().Size(); }
SL_API void slBassThreadPoolPush(BassTask task) { BassThreadPool::Instance().Push(0, std::move(task)); }
SL_API void slBassThreadPoolPush(BassJob job) { slBassThreadPoolPush(TaskFromJob(std::move(job))); }
SL_API BassTicket slBassThreadPoolPushSerialTarget() { return BassThreadPool::Instance().TakeSerialTicket(); }

SL_API void slBassThreadPoolPushSerial(BassTicket ticket, BassTask task)
{
    BassThreadPool::Instance().PushSerial(ticket, std::move(task));
}

// The ticket is closed even when the task fails, so the tasks behind it are not stranded.
SL_API void slBassThreadPoolPushSerial(BassTask task)
{
    BassThreadPool& pool = BassThreadPool::Instance();
    // Made before the ticket is taken: without memory for it, no ticket is left open.
    BassTask closing = [&pool, task = std::move(task)](int32_t worker) {
        try {
            task(worker);
        } catch (...) {
            pool.AdvanceSerial();
            throw;
        }
        pool.AdvanceSerial();
    };
    pool.PushSerial(pool.TakeSerialTicket(), std::move(closing));
}

SL_API void slBassThreadPoolPushSerial(BassJob job) { slBassThreadPoolPushSerial(TaskFromJob(std::move(job))); }

SL_API void slBassThreadPoolAdvanceSerial() { BassThreadPool::Instance().AdvanceSerial(); }
SL_API long slBassThreadPoolForEach(int32_t count, const std::function<void(int32_t)>& task)
{
    try {
        BassThreadPool::Instance().ForEachIndex(count, task);
        return kSlOk;
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    } catch (...) {
        return kSlErrGeneral;
    }
}
SL_API long slBassThreadPoolTakeFailure() { return BassThreadPool::Instance().TakeFailure(); }
