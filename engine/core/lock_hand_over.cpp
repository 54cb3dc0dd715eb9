// The engine lock handed over inside a block, and the mark that says so.
#include "core/lock_hand_over.h"

#include <atomic>

#include "core/engine_lock.h"
#include "sl_bass_pool.h"

namespace {

std::atomic<bool> g_handingOverInsideBlock{false};

// Keeps the mark up while the run thread waits without its lock inside a block.
class InsideBlockMark {
public:
    InsideBlockMark() { g_handingOverInsideBlock = true; }
    ~InsideBlockMark() { g_handingOverInsideBlock = false; }
    InsideBlockMark(const InsideBlockMark&) = delete;
    InsideBlockMark& operator=(const InsideBlockMark&) = delete;
};

} // namespace

void runHandOverAtStep()
{
    if (CEngineLock::WaitingThreads() == 0)
        return;
    InsideBlockMark mark;
    CEngineLock::HandOverWithin();
}

void runReleaseLockInsideBlock(void (*work)(void*), void* data)
{
    InsideBlockMark mark;
    CEngineLock::ReleaseWhile([&] { work(data); });
}

void runSettleStockForRedraw()
{
    runReleaseLockInsideBlock([](void*) { slBassThreadPoolWait(); }, nullptr);
}

bool runHandingOverInsideBlock() { return g_handingOverInsideBlock; }
