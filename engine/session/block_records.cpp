// Block record store. A header whose count is 0 ends a chunk; its last word is the index
// of the next chunk of the chain (-1 for none), so the chain needs no stored pointers.
#include "session/block_records.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/engine_state.h"

namespace {

constexpr size_t kHeaderBytes = kBlockHeaderWords * sizeof(int32_t);

struct StationStore {
    std::vector<std::unique_ptr<std::vector<uint8_t>>> chunks;
    size_t used = 0; // bytes used in the last chunk, its end header excluded
};

std::array<StationStore, kToolStations> g_stores;

void writeHeader(uint8_t* at, const int32_t (&words)[kBlockHeaderWords])
{
    std::memcpy(at, words, kHeaderBytes);
}

void writeEndHeader(std::vector<uint8_t>& chunk, size_t at, int32_t next)
{
    const int32_t words[kBlockHeaderWords] = {0, 0, 0, 0, 0, 0, 0, 0, next};
    writeHeader(chunk.data() + at, words);
}

bool validStation(int station) { return station >= 0 && station < kToolStations; }

} // namespace

size_t mofChunkBytes()
{
    const size_t needed = static_cast<size_t>(engState().lookAheadStackSize) * kWorkRecordBytes + 2 * kHeaderBytes;
    return std::max(kMinChunkBytes, needed);
}

std::vector<uint8_t>* mofNewBlockBuffer(int station)
{
    if (!validStation(station))
        return nullptr;
    StationStore& store = g_stores[station];
    std::unique_ptr<std::vector<uint8_t>> chunk;
    try {
        chunk = std::make_unique<std::vector<uint8_t>>(mofChunkBytes(), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!store.chunks.empty())
        writeEndHeader(*store.chunks.back(), store.used, static_cast<int32_t>(store.chunks.size()));
    writeEndHeader(*chunk, 0, -1);
    store.chunks.push_back(std::move(chunk));
    store.used = 0;
    return store.chunks.back().get();
}

long mofAppendBlockRecord(int station, int32_t recordCount, const int32_t* header, int32_t textPosition)
{
    if (!validStation(station) || recordCount < 0 || recordCount > engState().lookAheadStackSize)
        return kNcDataBadArgument;
    const std::vector<uint8_t>& source = engState().workBuffers[station];
    const size_t recordBytes = static_cast<size_t>(recordCount) * kWorkRecordBytes;
    if (source.size() < recordBytes)
        return kNcDataBadArgument;
    if (recordCount == 0)
        return kMofOk; // a count of 0 would read as the chunk's end and cut the chain
    StationStore& store = g_stores[station];
    const size_t blockBytes = kHeaderBytes + recordBytes;
    if (store.chunks.empty() || store.used + blockBytes + kHeaderBytes > store.chunks.back()->size())
        if (!mofNewBlockBuffer(station))
            return kMofNoMemory;
    std::vector<uint8_t>& chunk = *store.chunks.back();
    int32_t words[kBlockHeaderWords] = {recordCount};
    for (int i = 1; i < kBlockHeaderWords - 1 && header; ++i)
        words[i] = header[i - 1];
    words[kBlockHeaderWords - 1] = textPosition;
    writeHeader(chunk.data() + store.used, words);
    if (recordBytes)
        std::memcpy(chunk.data() + store.used + kHeaderBytes, source.data(), recordBytes);
    store.used += blockBytes;
    writeEndHeader(chunk, store.used, -1);
    return kMofOk;
}

void mofFreeBlockBuffers(int station)
{
    if (!validStation(station))
        return;
    g_stores[station] = StationStore{};
}

void wrkFreeStationBlockLists()
{
    for (int station = 0; station < kToolStations; ++station)
        mofFreeBlockBuffers(station);
}

void mofForEachBlock(int station, const std::function<void(const StoredBlock&)>& visit)
{
    if (!validStation(station) || g_stores[station].chunks.empty())
        return;
    const auto& chunks = g_stores[station].chunks;
    for (int32_t index = 0; index >= 0 && index < static_cast<int32_t>(chunks.size());) {
        const uint8_t* at = chunks[index]->data();
        for (;;) {
            const auto* header = reinterpret_cast<const int32_t*>(at);
            if (header[0] == 0) {
                index = header[kBlockHeaderWords - 1];
                break;
            }
            visit({header, at + kHeaderBytes});
            at += kHeaderBytes + static_cast<size_t>(header[0]) * kWorkRecordBytes;
        }
    }
}
