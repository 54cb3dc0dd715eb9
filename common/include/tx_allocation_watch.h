// Counts the allocations that failed in the process. Code that meets a failed allocation
// does not always say so in its own result (a stock operation may report only that it
// failed), so a run's results are suspect whenever this count grew during it.
#pragma once
#include <cstdint>

// Installs the counting handler of failed allocations (operator new still throws
// std::bad_alloc after counting). Called once at start-up; calling again changes nothing.
void txWatchFailedAllocations();
// For allocations made without operator new (malloc, realloc) that the caller turns into
// std::bad_alloc itself.
void txNoteFailedAllocation();
// Failed allocations counted since the process started.
int64_t txFailedAllocations();
