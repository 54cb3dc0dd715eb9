// The safe monitor's checkpoint store: one copy of the grid stock taken after an
// earlier block, refreshed block by block while nothing happens, from which the stock before
// an error block is written as a work file (the "B" file of a record).
// The copy lives in private anonymous memory of this process, one mapping for the whole
// checkpoint; nothing is named, so no other process can open or change it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct GridStock;

// Bytes one checkpoint of the model takes now (the header record and the work file's body:
// every cell of the 3-axis grid, the issued records of the 5-axis grid); 0 without a grid.
uint64_t smonSnapshotBytes(const GridStock& g);

class CheckpointStore {
public:
    CheckpointStore() = default;
    ~CheckpointStore() { Close(); }
    CheckpointStore(const CheckpointStore&) = delete;
    CheckpointStore& operator=(const CheckpointStore&) = delete;
    CheckpointStore& operator=(CheckpointStore&& other) noexcept;

    // Makes room for a checkpoint of the model, keeping the mapping while the model's layout
    // stays; false without a grid or when the memory cannot be had.
    bool Open(const GridStock& g);
    void Close();
    bool IsOpen() const { return region_ != nullptr; }
    uint64_t Size() const { return size_; }

    // Copies the model into the store, re-sizing it first when the model's size changed. A
    // checkpoint is complete or absent: false (and no checkpoint) when it could not be taken.
    bool Take(const GridStock& g);
    bool HasCheckpoint() const { return complete_; }
    // The grid kind of the last checkpoint: 3 or 5, 0 without one.
    int Kind() const { return complete_ ? kind_ : 0; }
    // Bytes the last checkpoint copied.
    uint64_t CopiedBytes() const { return copied_; }
    // Writes the checkpoint as a work file: 0, 1 without a checkpoint, else the writer's failure.
    long WriteWorkFile(const std::wstring& path) const;

private:
    bool TakeRecords(const GridStock& g);

    uint8_t* region_ = nullptr;
    uint64_t size_ = 0;
    uint64_t bodyBytes_ = 0;
    bool complete_ = false;
    int kind_ = 0;
    uint64_t copied_ = 0;
};

// The safe monitor's own store, as the monitor's control uses it.
// Bytes the store takes for the live grid (the largest checkpoint its layout can need).
uint64_t smonStoreSize();
// 0 when the store exists for the live grid's size (made or kept), 1 on failure.
int smonOpenStore();
void smonCloseStore();
// Write the checkpoint as a work file when it is one of the 3-axis or of the 5-axis grid:
// 0 written, 1 when nothing was written (no checkpoint, another kind, a failed write).
int smonWriteStoreWork3(const std::wstring& path);
int smonWriteStoreWork5(const std::wstring& path);
// The application-data folder without its closing separator: 0, or 1 when the path holds
// no separator (none set).
int smonAppFolder(std::wstring* folder);
