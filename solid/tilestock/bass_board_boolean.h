// The per-board bar-list boolean: stock minus tool on one board of one tile, with the
// removed area, the normal fix-ups it queues for this and neighbouring tiles, and the
// bookkeeping of a changed tile. Also the board dump files used to replay one board.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tilestock/bass_record.h"

// Board codes of a normal fix: which board set of the tile it addresses.
constexpr int32_t kBassFixFirstSet = 128;
constexpr int32_t kBassFixSecondSet = 0;

struct BassNormalFixItem {
    int32_t tile;
    int32_t board;
    int32_t z;
};

struct BassNormalFixLists {
    std::vector<BassNormalFixItem> neighbour;
    std::vector<BassNormalFixItem> vertical;
};

// Working lists of the boolean, kept by the caller so that steady-state cuts allocate
// nothing (a worker's own; never thread-local, whose set-up cannot report a lack of memory).
struct BassBooleanScratch;
struct BassBooleanScratchDeleter {
    void operator()(BassBooleanScratch* scratch) const;
};
using BassBooleanScratchPtr = std::unique_ptr<BassBooleanScratch, BassBooleanScratchDeleter>;

// What the subtraction tasks of one move collect on one worker.
struct BassBlockResult {
    BassBooleanScratchPtr scratch;  // made on the first boolean
    long status = 0;
    BassNormalFixLists fixes;
    int32_t dirtyMin[2] = {-1, 0};  // column, row; column -1 while empty
    int32_t dirtyMax[2] = {0, 0};
    double removedArea = 0;  // board-position units x Z units
};

// The one rule by which statuses combine: a later non-zero status replaces the held one,
// except that a positive one never replaces a negative one.
inline long BassCombineStatus(long held, long s)
{
    return (s != 0 && (held >= 0 || s < 0)) ? s : held;
}

// Working context of one boolean call.
struct BassBoardBooleanContext {
    int32_t tile = 1;
    int32_t tilesPerRow = 1;
    bool accumulateArea = false;
    double removedArea = 0;
    bool changed = false;
    BassNormalFixLists* fixes = nullptr;  // null: no fix-ups are queued
    BassBooleanScratch* scratch = nullptr; // null: the call uses lists of its own
};

// Edits `stock` into stock minus tool. Returns 0 (done) or -1 (malformed stock list, which
// is then left as it was).
int BassBoardBooleanRun(BassBarVector& stock, BassBarSpan tool, BassBoardBooleanContext& ctx);

// 0 no change, 1 changed, -1 malformed stock board. Stores the removed area (board-position
// units x Z units) in `removedArea` when one is given: 0 when nothing changed.
long BassBoardSubtract(SLbass* stock, int32_t tile, BassBarVector& stockBars, BassBarSpan toolBars,
                       BassBlockResult& block, double* removedArea);
void BassMarkTileChanged(SLbass* stock, int32_t tile, BassNormalFixLists& fixes, int32_t dirtyMin[2],
                         int32_t dirtyMax[2]);
void BassApplyVerticalNormals(BassNormalFixLists& fixes, SLbass* stock, int32_t tile);
void BassApplyNeighbourNormals(BassNormalFixLists& fixes, SLbass* stock);

// Board dump files: one text line per bar. 0, or -1 when the file cannot be opened.
int BassReadBoardDump(BassBarVector& list, const std::wstring& path);
int BassWriteBoardDump(const BassBar* first, const BassBar* last, const std::wstring& path);
