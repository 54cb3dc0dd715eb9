#include "tx_allocation_watch.h"

#include <atomic>
#include <new>

namespace {

std::atomic<int64_t> g_failedAllocations{0};

void countAndThrow()
{
    g_failedAllocations.fetch_add(1, std::memory_order_relaxed);
    throw std::bad_alloc();
}

} // namespace

void txWatchFailedAllocations() { std::set_new_handler(countAndThrow); }

void txNoteFailedAllocation() { g_failedAllocations.fetch_add(1, std::memory_order_relaxed); }

int64_t txFailedAllocations() { return g_failedAllocations.load(std::memory_order_relaxed); }
