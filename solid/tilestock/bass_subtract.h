// The subtraction engine of one tile stock: shading of tool triangles into tool bars block
// by block on the worker pool, and their application to the stock's boards strictly in the
// order the moves were pushed (serial tickets).
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "sl_bass_subtract.h"
#include "sl_facets.h"
#include "tilestock/bass_board_boolean.h"
#include "tilestock/bass_packet.h"
#include "tilestock/bass_raster.h"
#include "tilestock/bass_record.h"
#include "tilestock/bass_thread_pool.h"
#include "tilestock/bass_z_ranges.h"

struct BassSubtractResult {
    long code = 0;
    bool done = false;
    std::mutex mutex;
    std::condition_variable signal;

    void Combine(long s)
    {
        std::lock_guard<std::mutex> lock(mutex);
        code = BassCombineStatus(code, s);
    }
};

// A rectangle of tiles [x0, x1) x [y0, y1) and the block-local indices (1-based) the tool touched.
struct SubtractWorkingTile {
    long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<long> tiles;
};

// The placed tool triangles of one move and its outstanding work.
struct SharedFacet {
    tagfacets* facets = nullptr;
    std::atomic<long> shadePending{0};
    std::atomic<long> blocksPending{0};
};

using BassBarMap = BassTileStore;  // tool bars of one block, by block-local index
using PartCounter = std::atomic<long>;

// A worker's private state: shaded cells, bar-building lists, and what the moves holding
// the serial head subtracted on this worker since the last collection.
struct SubtractPacket {
    BassPacket cells;
    BassBoardWork work;
    BassBarVector scratch;
    BassBlockResult block;
    bool dirty = false;
};

// Tiles per block side and the block grid of a tile window W x H.
struct BassBlockPlan {
    long unit;
    long countX, widthX;
    long countY, widthY;
};
BassBlockPlan BassPlanBlocks(long w, long h);
// How a deferred block of n tiles is split: parts and tiles per pushed part.
std::pair<long, long> BassPlanParts(long n);

constexpr long kBassBlockMax = 32;
constexpr size_t kBassBarMapSize = kBassBlockMax * kBassBlockMax + 1;
constexpr long kBassDivideAbove = 16;

// Records handed between tasks; never freed while the engine lives.
template <class T>
class BassFreeList {
public:
    ~BassFreeList()
    {
        for (T* item : items_)
            delete item;
    }
    T* Take()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!items_.empty()) {
                T* item = items_.back();
                items_.pop_back();
                return item;
            }
        }
        return new T;
    }
    // Never throws: a record the list has no room for is freed instead.
    void Give(T* item)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        try {
            items_.push_back(item);
        } catch (...) {
            delete item;
        }
    }

private:
    std::mutex mutex_;
    std::vector<T*> items_;
};

class BassSubtract {
public:
    explicit BassSubtract(SLbass* stock);
    ~BassSubtract();

    void Push(BassTicket ticket, tagfacets* facets, const tagSLm4x4s* matrix, BassSubtractResult* result);
    long GetResult();
    // Records a failed move in its result and the stock's running status.
    void Fail(BassSubtractResult* result, long code);

    BassSubtractResult ownResult;
    double cutVolumeSum = 0;
    bool cutVolumeOn = false;
    // What shading reads of the boards' heights; changed boards are read again on publishing.
    BassZRanges zRanges;

private:
    struct ShadeItem {
        BassTicket ticket;
        SharedFacet* shared;
        BassSubtractResult* result;
        long x0, y0, x1, y1;
    };

    void Place(tagfacets* facets, const tagSLm4x4s* matrix) const;
    bool MeetsStock(const tagfacets* facets) const;
    SharedFacet* PlanShading(BassTicket ticket, tagfacets* facets, BassSubtractResult* result,
                             std::vector<BassTask>& tasks);
    void AppendShadeItem(BassTicket ticket, long x0, long y0, long x1, long y1, SharedFacet* shared,
                         BassSubtractResult* result, std::vector<BassTask>& tasks);
    void ProcessShadeItem(const ShadeItem& item, int32_t worker);
    void Shade(const tagfacets* facets, SubtractPacket& packet, SubtractWorkingTile& tile);
    void AddShadeBars(SubtractPacket& packet, SubtractWorkingTile& tile, int count, const int* z,
                      const int* position, const tagNrm8x2s* entries, const int* column, const int* row);
    void DeferBlock(const ShadeItem& item, SubtractPacket& packet, SubtractWorkingTile* tile);
    void SubtTilesFromPacket(SubtractPacket& packet, SubtractWorkingTile& tile);
    void SubtTiles(int32_t worker, BassBarMap& bars, const SubtractWorkingTile& tile, size_t begin, size_t end);
    void SubtTilesGuarded(int32_t worker, BassBarMap& bars, const SubtractWorkingTile& tile, size_t begin,
                          size_t end, BassSubtractResult* result);
    long SubtractBoard(SubtractPacket& packet, int32_t tile, int set, const BassBarVector& toolBars);
    void NoteTileResult(SubtractPacket& packet, int32_t tile, long s0, long s1);
    void PushSubt(BassTicket ticket);
    // `bars` null: the block's bars could not be built; it only completes.
    void PushSubt(BassTicket ticket, BassBarMap* bars, SubtractWorkingTile* tile, SharedFacet* shared,
                  BassSubtractResult* result);
    void DivideSubt(int32_t worker, BassBarMap* bars, SubtractWorkingTile* tile, SharedFacet* shared,
                    BassSubtractResult* result);
    void PartDone(PartCounter* counter, BassBarMap* bars, SubtractWorkingTile* tile, SharedFacet* shared,
                  BassSubtractResult* result);
    void BlockFinished(BassBarMap* bars, SubtractWorkingTile* tile, SharedFacet* shared, BassSubtractResult* result);
    void BlockDone(SharedFacet* shared, BassSubtractResult* result);
    // Runs a step that may run out of memory; a failure is recorded and false returned.
    template <class Step>
    bool Guard(BassSubtractResult* result, Step&& step);
    // Forgets the tiles a failed step left in the packet.
    void DropTiles(SubtractPacket* packet, SubtractWorkingTile& tile);
    void FinishSubt(BassSubtractResult* result);
    void ReleaseFacets(SharedFacet* shared);
    int32_t TileIndex(const SubtractWorkingTile& tile, long local) const;
    // The worker's own packet, made on its first use: the pool may grow after the stock is
    // built, and two workers must never share one.
    SubtractPacket& PacketOf(int32_t worker);

    BassThreadPool& pool_;
    SLbass* stock_;
    BassFreeList<BassBarMap> barMaps_;
    BassFreeList<SubtractWorkingTile> workingTiles_;
    BassFreeList<SharedFacet> sharedFacets_;
    BassFreeList<PartCounter> partCounters_;
    std::atomic<SubtractPacket*> packets_[kBassMaxWorkers] = {};
};

// Destroys the engine of a tile record; nothing when there is none.
void BassFreeTableAux(BassTiles* tiles);
// The stock's engine, or null when the stock, its tile record or its engine is missing.
BassSubtract* BassEngineOf(SLbass* stock);
// Frees a set handed to the engine.
void BassReleaseFacetsAndFree(tagfacets* facets);
