// The 5-axis record pools as anonymous mappings: their pages read as zero until written.
#include "gridstock/record_pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>
#include <utility>

#include "gridstock/grid_model.h"

RecordPool::RecordPool(size_t count)
{
    // mmap refuses a length of zero, so an empty pool keeps its null pointer and zero count.
    if (count == 0)
        return;
    void* pages = mmap(nullptr, count * sizeof(CellRecord), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap signals failure with MAP_FAILED, not null; throwing here leaves both members unset.
    if (pages == MAP_FAILED)
        throw std::bad_alloc();
    records_ = static_cast<CellRecord*>(pages);
    count_ = count;
}

RecordPool::RecordPool(const RecordPool& other) : RecordPool(other.count_)
{
    std::copy_n(other.records_, other.count_, records_);
}

RecordPool& RecordPool::operator=(const RecordPool& other)
{
    // The copy is built in full before the move assignment takes it over, so a bad_alloc leaves
    // this pool's records as they were.
    if (this != &other)
        *this = RecordPool(other);
    return *this;
}

RecordPool::RecordPool(RecordPool&& other) noexcept
    : records_(std::exchange(other.records_, nullptr)), count_(std::exchange(other.count_, 0))
{
}

RecordPool& RecordPool::operator=(RecordPool&& other) noexcept
{
    if (this != &other) {
        release();
        records_ = std::exchange(other.records_, nullptr);
        count_ = std::exchange(other.count_, 0);
    }
    return *this;
}

RecordPool::~RecordPool() { release(); }

void RecordPool::release()
{
    // munmap needs the byte length that was mapped, so count_ is cleared only afterwards.
    if (records_)
        munmap(records_, count_ * sizeof(CellRecord));
    records_ = nullptr;
    count_ = 0;
}
