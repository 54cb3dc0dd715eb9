// The termination signals (SIGTERM, SIGINT, SIGHUP) as a close request: they are blocked
// in every thread and taken by one thread of their own, which asks the program to quit as
// a user closing its window would (a running job is stopped first). A second signal ends
// the process at once.
#pragma once
#include <atomic>
#include <functional>
#include <thread>

class TxQuitSignals {
public:
    // Blocks the signals in the calling thread and in every thread it starts later; make
    // this object before any other thread exists.
    TxQuitSignals();
    ~TxQuitSignals();
    TxQuitSignals(const TxQuitSignals&) = delete;
    TxQuitSignals& operator=(const TxQuitSignals&) = delete;

    // Starts waiting; onQuit runs on the signal thread at the first signal.
    void Start(std::function<void()> onQuit);

private:
    void Wait();

    std::function<void()> onQuit_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
