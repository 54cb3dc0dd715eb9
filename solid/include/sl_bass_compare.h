// Comparing a cut tile stock with its design: every place where the stock's surface lies
// farther from the design than a tolerance is recorded as a gouge (material removed beyond
// the design, positive value) or an uncut (material left standing, negative value), and the
// stock's bars are coloured in place by deviation level so that the stock can be drawn that
// way. The design comes as a triangle set and as a tile stock on the compared stock's grid.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "sl_types.h"

struct SLbass;
struct tagfacets;
struct BassTileStore;

// Comparison colour code of a bar end: gouge level j (1..4) sets bit j-1, uncut level o
// (1..4) sets bit o+3; 0 means no deviation.
constexpr uint8_t kCompGougeBits = 0x0F;
constexpr uint8_t kCompUncutBits = 0xF0;
SL_API uint8_t slModelCompCode(int gougeLevel, int uncutLevel);

// The records of one comparison, grouped by tile. Filled by the comparison tasks without
// locks (each task through its own pool, each tile by one task), then read on one thread.
class SL_API CBassModelCompInfo {
public:
    CBassModelCompInfo();
    ~CBassModelCompInfo();
    CBassModelCompInfo(const CBassModelCompInfo&) = delete;
    CBassModelCompInfo& operator=(const CBassModelCompInfo&) = delete;

    // Empties the set and sizes it for a grid of nx × ny tiles and `pools` tasks.
    bool Initialize(int nx, int ny, int pools);
    // One record of tile `tile` (1 .. nx·ny; others are dropped) from task `pool`.
    void AppendElm(int pool, int tile, double value, const txpos& from, const txpos& to);

    // Iteration by tile index, then in append order.
    void GetInit();
    bool GetNext(double& value, txpos& from, txpos& to);

    int GetCount();
    double GetGougeMax();
    double GetUncutMax();

    // Drops the records of every tile whose four edge neighbours have none, and clears the
    // comparison colour codes of that tile's bars in `map` (may be null).
    void FilterIsolatedTiles(BassTileStore* map);

    // Whether tile `tile` keeps a record within `tolerance` of `value`: the deviating area
    // of one level is its tile count times the tile's area.
    bool TileHasValue(int tile, double value, double tolerance) const;

private:
    struct Record;
    struct TileData;
    struct Pool;
    struct Aggregate {
        double gougeMax, uncutMax;
        int count;
    };

    void Reset();
    void AggregateResult();
    bool IsIsolatedTile(int tile) const;
    TileData* GetTile(int tile) const;

    int tileCount_ = 0, nx_ = 0, ny_ = 0;
    std::vector<std::unique_ptr<Pool>> pools_;
    std::vector<TileData*> tiles_;
    std::unique_ptr<Aggregate> aggregate_;
    int cursorTile_ = -1;
    const Record* current_ = nullptr;
};

// One comparison: construct, SetParams once, BuildReport, destroy.
class SL_API CBassModelComp {
public:
    CBassModelComp();
    ~CBassModelComp();
    CBassModelComp(const CBassModelComp&) = delete;
    CBassModelComp& operator=(const CBassModelComp&) = delete;

    // Keeps the design (not owned), appends the tolerance lists (each value above 1e-10
    // counts), references the placement (must outlive BuildReport; null: none) and copies
    // the comparison box (world coordinates; null: the whole stock).
    void SetParams(const tagfacets* target, const SLbass* targetStock, const std::vector<double>& gouge,
                   const std::vector<double>& uncut, tagSLm4x4s* placement, const tagMinMax3* area);
    // Compares `stock` with the design on the worker pool, fills `info` and colours the
    // stock's bars: 0; -1 for a missing argument or design, no usable tolerance, or a
    // target stock on another grid (the result set is then untouched); the status of the
    // facet transform or tree build otherwise.
    long BuildReport(SLbass* stock, CBassModelCompInfo* info);

private:
    const tagfacets* target_ = nullptr;
    const SLbass* targetStock_ = nullptr;
    tagSLm4x4s* placement_ = nullptr;
    std::unique_ptr<tagMinMax3> area_;
    std::vector<double> gouge_, uncut_;
};
