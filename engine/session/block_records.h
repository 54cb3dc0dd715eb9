// Block record store: per tool station, the motion records of every executed block,
// copied from the station's work buffer into chained chunks for the motion replay.
#pragma once

#include "core/engine_status.h"
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

constexpr int kToolStations = 12;
constexpr int kBlockHeaderWords = 9;
constexpr size_t kMinChunkBytes = 1048576;
constexpr long kMofOk = 0;

// One stored block: its header words (word 0 the record count, word 8 the text position)
// and its records of 24 bytes each.
struct StoredBlock {
    const int32_t* header;
    const uint8_t* records;
};

// Chunk size: room for a full work buffer of records plus two headers.
size_t mofChunkBytes();
// Adds an empty chunk to the station's chain; null when it cannot be allocated.
std::vector<uint8_t>* mofNewBlockBuffer(int station);
// Appends a block of `recordCount` records from the station's work buffer. `header` gives
// words 1 to 7 (null: zeros). A block without records is not stored. -109 when no chunk can be had, -200 for a station or count
// outside the tables.
long mofAppendBlockRecord(int station, int32_t recordCount, const int32_t* header, int32_t textPosition);
void mofFreeBlockBuffers(int station);
// Frees the block chains of all twelve stations.
void wrkFreeStationBlockLists();
// Calls `visit` for every stored block of the station, in order.
void mofForEachBlock(int station, const std::function<void(const StoredBlock&)>& visit);
