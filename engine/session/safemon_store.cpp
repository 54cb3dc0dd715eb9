// The safe monitor's checkpoint: a copy of the grid stock refreshed block by block, from which
// the stock before an error block is written as a work file.
#include "session/safemon_store.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "gridstock/five_axis_work_file.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_work_file.h"
#include "core/engine_state.h"
#include "session/safemon_state.h"

namespace {

bool isFiveAxis(const GridStock& g) { return g.mode == kGridMode5Axis && !g.blocks.empty() && g.nextFresh > 0; }

bool isThreeAxis(const GridStock& g)
{
    return g.mode == kGridMode3Axis && g.cellCount >= 0 && g.cells.size() >= static_cast<size_t>(g.cellCount);
}

// Bytes of the largest checkpoint the model's layout can need: the 5-axis records grow as
// cuts issue pool records, up to every record of the layout.
uint64_t capacityBytes(const GridStock& g)
{
    if (isFiveAxis(g))
        return kGridHeaderBytes + static_cast<uint64_t>(grdSolid5Bytes(g));
    return smonSnapshotBytes(g);
}

} // namespace

uint64_t smonSnapshotBytes(const GridStock& g)
{
    // the 5-axis body holds as many records as the next free record number
    if (isFiveAxis(g))
        return kGridHeaderBytes + sizeof(CellRecord) * static_cast<uint64_t>(g.nextFresh);
    if (isThreeAxis(g))
        return kGridHeaderBytes + sizeof(GridCell3) * static_cast<uint64_t>(g.cellCount);
    return 0;
}

bool CheckpointStore::Open(const GridStock& g)
{
    const uint64_t bytes = capacityBytes(g);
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
        std::swap(bodyBytes_, other.bodyBytes_);
        std::swap(complete_, other.complete_);
        std::swap(kind_, other.kind_);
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
    bodyBytes_ = 0;
    complete_ = false;
    copied_ = 0;
}

// The 5-axis records go into the store as the work file holds them, written by the file's
// own writer into the mapping.
bool CheckpointStore::TakeRecords(const GridStock& g)
{
    const uint64_t body = smonSnapshotBytes(g) - kGridHeaderBytes;
    if (kGridHeaderBytes + body > size_)
        return false;
    std::FILE* f = fmemopen(region_ + kGridHeaderBytes, size_ - kGridHeaderBytes, "wb");
    if (!f)
        return false;
    std::setvbuf(f, nullptr, _IONBF, 0);
    const bool written = grdWriteSolid5Records(f, g) && std::ftell(f) == static_cast<long>(body);
    std::fclose(f);
    bodyBytes_ = body;
    return written;
}

bool CheckpointStore::Take(const GridStock& g)
{
    complete_ = false;
    copied_ = 0;
    if (!Open(g))
        return false;
    const GridHeaderBytes header = grdSerialiseHeader(g, "");
    std::memcpy(region_, header.data(), header.size());
    kind_ = isFiveAxis(g) ? 5 : 3;
    if (kind_ == 5) {
        if (!TakeRecords(g))
            return false;
    } else {
        bodyBytes_ = sizeof(GridCell3) * static_cast<uint64_t>(g.cellCount);
        std::memcpy(region_ + kGridHeaderBytes, g.cells.data(), bodyBytes_);
    }
    copied_ = kGridHeaderBytes + bodyBytes_;
    complete_ = true;
    return true;
}

long CheckpointStore::WriteWorkFile(const std::wstring& path) const
{
    if (!complete_)
        return 1;
    GridHeaderBytes header;
    std::memcpy(header.data(), region_, header.size());
    return grdWriteWorkFileBody(path.c_str(), header, region_ + kGridHeaderBytes, bodyBytes_);
}

uint64_t smonStoreSize() { return capacityBytes(grdModel()); }

int smonOpenStore() { return smon().store.Open(grdModel()) ? 0 : 1; }

void smonCloseStore() { smon().store.Close(); }

namespace {

int writeStoreWork(int kind, const std::wstring& path)
{
    const CheckpointStore& store = smon().store;
    return store.Kind() == kind && store.WriteWorkFile(path) == 0 ? 0 : 1;
}

} // namespace

int smonWriteStoreWork3(const std::wstring& path) { return writeStoreWork(3, path); }

int smonWriteStoreWork5(const std::wstring& path) { return writeStoreWork(5, path); }

int smonAppFolder(std::wstring* folder)
{
    const std::wstring& path = engState().engWorkFolder;
    const size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
        return 1;
    *folder = slash == 0 ? path.substr(0, 1) : path.substr(0, slash); // the root keeps its slash
    return 0;
}
