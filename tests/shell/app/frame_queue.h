// The test thread's queue run by hand: everything queued and due handled in order, and a
// wait for the frame's job to end (its worker posts the end to this queue).
#pragma once
#include <chrono>
#include <thread>

#include "app/main_frame.h"

inline void pumpQueue()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

// Up to a minute: a project load builds the stock, which a sanitizer build on a busy
// machine takes its time over.
inline void waitForFrameJob(const CMainFrame& frame)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (frame.HasCurrentJob() && std::chrono::steady_clock::now() < give_up) {
        pumpQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
