// The worker table: each worker's thread and object, its live count, reaping and joining.
#include "win_thread.h"

#include <atomic>
#include <cstdio>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace {

struct Worker {
    CWinThread object;
    std::thread thread;
    std::atomic<bool> ended{false};
};

struct WorkerTable {
    std::mutex mutex;
    std::list<std::unique_ptr<Worker>> workers;
    std::atomic<int> live{0};

    // A program that never called AfxJoinAllThreads still waits for its workers instead
    // of being aborted by a thread object left joinable.
    ~WorkerTable()
    {
        for (const auto& worker : workers)
            if (worker->thread.joinable())
                worker->thread.join();
    }
};

WorkerTable& workerTable()
{
    static WorkerTable table;
    return table;
}

// Joins and frees ended workers; the caller holds the table's lock.
void reapEnded(WorkerTable& table)
{
    table.workers.remove_if([](const std::unique_ptr<Worker>& worker) {
        if (!worker->ended.load())
            return false;
        worker->thread.join();
        return true;
    });
}

} // namespace

CWinThread* AfxBeginThread(AFX_THREADPROC proc, void* param)
{
    if (!proc)
        return nullptr;
    WorkerTable& table = workerTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    reapEnded(table);
    auto worker = std::make_unique<Worker>();
    Worker* raw = worker.get();
    table.live.fetch_add(1);
    try {
        raw->thread = std::thread([raw, proc, param, &table] {
            raw->object.m_nExitCode = proc(param);
            table.live.fetch_sub(1);
            raw->ended.store(true);
        });
    } catch (const std::system_error&) {
        table.live.fetch_sub(1);
        return nullptr;
    }
    table.workers.push_back(std::move(worker));
    return &raw->object;
}

int AfxLiveThreadCount()
{
    return workerTable().live.load();
}

int AfxJoinAllThreads()
{
    WorkerTable& table = workerTable();
    std::list<std::unique_ptr<Worker>> workers;
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        workers.swap(table.workers);
    }
    int stillRunning = 0;
    for (const auto& worker : workers)
        stillRunning += worker->ended.load() ? 0 : 1;
    if (stillRunning)
        std::fprintf(stderr, "%d worker thread(s) still running at exit; waiting for them\n", stillRunning);
    for (const auto& worker : workers)
        worker->thread.join();
    return stillRunning;
}
