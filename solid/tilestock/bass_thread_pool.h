// The worker pool behind the slBassThreadPool exports: one slot and wake signal per worker,
// a stack of idle workers, three FIFO queues by priority and serial tickets. Every field is
// guarded by the one mutex; tasks run without it.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <utility>
#include <vector>

#include "sl_bass_pool.h"

// A mutex for state that many workers touch briefly and often: a thread finding it held
// spins for up to a few microseconds before it sleeps while several workers run, since the
// holder is about to let go, and so spares both threads a sleep and a wake-up.
class BassBriefMutex {
public:
    BassBriefMutex();
    ~BassBriefMutex();
    BassBriefMutex(const BassBriefMutex&) = delete;
    BassBriefMutex& operator=(const BassBriefMutex&) = delete;
    void lock();
    void unlock();
    bool try_lock();
    // Whether waiters spin before they sleep (off by default); the pool sets it.
    static void SetWaitersSpin(bool on);

private:
    pthread_mutex_t mutex_;
};

// Workers beyond this are not started; per-worker records are sized by it.
constexpr int kBassMaxWorkers = 256;
// A worker number that names no worker: no preference, or a thread outside the pool.
constexpr int32_t kBassNoWorker = -1;

class BassThreadPool {
public:
    static constexpr int kPriorityCount = 3;

    static BassThreadPool& Instance();
    ~BassThreadPool();

    void Start(int n);
    void Stop();
    uint32_t Size();
    // The number of the worker running the calling thread, or -1 on any other thread (where
    // tasks that found no room in the queues run under worker 0's number).
    static int32_t CurrentWorker();

    // `worker` names the worker the task would rather run on (its data is warm in that
    // core's cache): it gets the task when idle, or takes it from the queue first when it
    // next looks there; any worker runs it when none is idle, so no task waits for one.
    void Push(int priority, BassTask task, int32_t worker = kBassNoWorker);
    // `workers`, when not empty, holds each task's worker as for Push.
    void PushBatch(std::vector<BassTask> tasks, int priority, const std::vector<int32_t>& workers = {});
    void WaitAll();

    BassTicket TakeSerialTicket();
    void PushSerial(BassTicket ticket, BassTask task);
    void AdvanceSerial();
    // How many tickets older than `ticket` are still open; `oldest` is set to the oldest
    // open one, when there is one. Tickets close oldest first.
    size_t OpenTicketsBefore(BassTicket ticket, BassTicket& oldest);

    // Tasks that let an exception escape since the process started (each is also logged).
    uint64_t FailedTaskCount();
    // The code of the first task failure since the last call (kSlErrNoMemory when it ran
    // out of memory), or 0; clears it.
    long TakeFailure();

    // Runs task(k) for every k in [0, count) on the workers (here when there are none) and
    // returns once all have ended; the first exception a task threw is thrown again here.
    // Waits for the whole pool first and after, so call it only from outside any task.
    void ForEachIndex(int32_t count, const std::function<void(int32_t)>& task);

private:
    BassThreadPool() = default;
    struct QueuedTask {
        // built in place in the queue, so a queue without room leaves the task with its caller
        QueuedTask(BassTask&& queued, int32_t preferred) : task(std::move(queued)), worker(preferred) {}
        BassTask task;
        int32_t worker;
    };
    struct PendingSerial {
        BassTask task;
        BassTicket ticket;
    };
    using Lock = std::unique_lock<BassBriefMutex>;

    void WorkerLoop(int index);
    // Waits a little, unlocked, for a task handed to an idle worker before it parks: a task
    // that comes within that time costs no sleep and wake-up. True when one came.
    bool SpinForTask(int index, Lock& lock);
    BassTask PopTask(int index);
    int32_t TakeIdleWorker(int32_t preferred);
    bool QueuesEmpty() const;
    bool Quiet() const;
    // Hands a task to the last idle worker or queues it; returns false when no worker will
    // ever take it (stopped or stopping), in which case the caller runs it itself, unlocked.
    // With `woken`, a worker handed the task is named there for the caller to wake unlocked.
    bool Dispatch(int priority, BassTask& task, int32_t preferred = kBassNoWorker, int32_t* woken = nullptr);
    void AdvanceSerialLocked();
    // The open-ticket count at which a taker held up by the limit goes on.
    size_t ResumeLevel() const;
    void RunDueSerial(Lock& lock);
    void RunGuarded(const BassTask& task, int worker);
    void NoteFailure(long code);

    std::vector<std::thread> workers;
    std::deque<QueuedTask> queues[kPriorityCount];
    std::vector<int32_t> idleWorkers;
    BassBriefMutex mutex;
    std::vector<std::unique_ptr<std::condition_variable_any>> wakeSignals;
    std::condition_variable_any allIdle;
    std::vector<BassTask> slots;
    // Set when slots[i] is filled for an idle worker, read by that worker while it spins.
    std::unique_ptr<std::atomic<bool>[]> handed;
    bool stopping = false;
    BassTicket nextTicket = 0;
    std::condition_variable_any ticketFreed;
    std::deque<BassTicket> openTickets;
    size_t openTicketLimit = 0;
    std::vector<PendingSerial> pendingSerial;
    uint64_t failedTasks = 0;
    long failure = 0;
};
