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

// Up to five seconds.
inline void waitForFrameJob(const CMainFrame& frame)
{
    for (int i = 0; i < 5000 && frame.HasCurrentJob(); ++i) {
        pumpQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
