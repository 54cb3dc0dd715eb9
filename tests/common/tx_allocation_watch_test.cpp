#include "tx_allocation_watch.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <new>

#include "support/sanitizer_build.h"

// A failed allocation is counted whether the caller meets it as an exception or as a null
// pointer, or turns a failed malloc into one itself; a successful one is not.
TEST(AllocationWatch, EveryFailedAllocationIsCounted)
{
#if defined(TX_ADDRESS_SANITIZED)
    GTEST_SKIP() << "AddressSanitizer stops the program at an allocation that cannot succeed";
#endif
    // more than any address space holds, known only at run time
    volatile std::size_t impossible = std::numeric_limits<std::size_t>::max() / 4;
    txWatchFailedAllocations();
    txWatchFailedAllocations(); // again: the same handler
    const int64_t before = txFailedAllocations();
    EXPECT_THROW(::operator delete(::operator new(impossible)), std::bad_alloc);
    EXPECT_EQ(txFailedAllocations(), before + 1);
    EXPECT_EQ(::operator new(impossible, std::nothrow), nullptr);
    EXPECT_EQ(txFailedAllocations(), before + 2);
    txNoteFailedAllocation();
    EXPECT_EQ(txFailedAllocations(), before + 3);
    ::operator delete(::operator new(16));
    EXPECT_EQ(txFailedAllocations(), before + 3);
    std::set_new_handler(nullptr);
}
