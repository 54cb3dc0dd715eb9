#include "core/stamped_matrix.h"

#include <atomic>

uint64_t StampedM4::nextStamp()
{
    // the window thread builds records too: every thread draws from the one count
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
