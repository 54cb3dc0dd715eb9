#include "session/safemon_store.h"

#include <sys/mman.h>

#include <cstring>
#include <utility>

#include "gridstock/grid_model.h"
#include "gridstock/grid_work_file.h"

uint64_t smonSnapshotBytes(const GridStock& g)
{
    if (g.mode != kGridMode3Axis || g.cellCount < 0 || g.cells.size() < static_cast<size_t>(g.cellCount))
        return 0;
    return kGridHeaderBytes + sizeof(GridCell3) * static_cast<uint64_t>(g.cellCount);
}

bool CheckpointStore::Open(const GridStock& g)
{
    const uint64_t bytes = smonSnapshotBytes(g);
    if (bytes == 0)
        return false;
    if (region_ && bytes == size_)
        return true;
    Close();
    void* region = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED)
        return false;
    region_ = static_cast<uint8_t*>(region);
    size_ = bytes;
    return true;
}

CheckpointStore& CheckpointStore::operator=(CheckpointStore&& other) noexcept
{
    if (this != &other) {
        Close();
        std::swap(region_, other.region_);
        std::swap(size_, other.size_);
        std::swap(cellCount_, other.cellCount_);
        std::swap(complete_, other.complete_);
        std::swap(copied_, other.copied_);
    }
    return *this;
}

void CheckpointStore::Close()
{
    if (region_)
        munmap(region_, size_);
    region_ = nullptr;
    size_ = 0;
    cellCount_ = 0;
    complete_ = false;
    copied_ = 0;
}

bool CheckpointStore::Take(const GridStock& g)
{
    complete_ = false;
    copied_ = 0;
    if (!Open(g))
        return false;
    const GridHeaderBytes header = grdSerialiseHeader(g, "");
    std::memcpy(region_, header.data(), header.size());
    std::memcpy(region_ + kGridHeaderBytes, g.cells.data(), sizeof(GridCell3) * static_cast<size_t>(g.cellCount));
    cellCount_ = g.cellCount;
    copied_ = size_;
    complete_ = true;
    return true;
}

long CheckpointStore::WriteWorkFile(const std::wstring& path) const
{
    if (!complete_)
        return 1;
    GridHeaderBytes header;
    std::memcpy(header.data(), region_, header.size());
    return grdWriteWorkFile(path.c_str(), header, reinterpret_cast<const GridCell3*>(region_ + kGridHeaderBytes),
                            cellCount_);
}
