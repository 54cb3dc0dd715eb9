// A pool of 5-axis cell records on fresh zero pages: the pool reserves the whole size its
// layout gives it, but the system commits memory only to the pages its records are written
// to, so an unused pool costs neither memory nor the time to clear it.
#pragma once
#include <cstddef>

struct CellRecord;

class RecordPool {
public:
    RecordPool() = default;
    // count zeroed records; throws std::bad_alloc when the system refuses the reservation
    explicit RecordPool(size_t count);
    RecordPool(RecordPool&& other) noexcept;
    RecordPool& operator=(RecordPool&& other) noexcept;
    // a copy writes, and so commits, every page of its own pool
    RecordPool(const RecordPool& other);
    RecordPool& operator=(const RecordPool& other);
    ~RecordPool();

    CellRecord* data() const { return records_; }
    size_t size() const { return count_; }

private:
    void release();

    CellRecord* records_ = nullptr;
    size_t count_ = 0;
};
