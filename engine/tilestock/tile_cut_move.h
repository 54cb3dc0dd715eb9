// The cut slot of the tile stock engine: for every work and move it decides from the current
// tool and the engine settings what the move does to the work's stock, hands milling moves to
// the cutting library (which queues the subtraction on the worker pool) and raises the
// per-work warning states that the after-move report turns into messages.
#pragma once
#include <cstdint>

#include "sl_types.h"

class tagToolList;
struct TXLstock;
struct StockCutMove; // stockengine/stock_engine.h

// One call's request, built on the stack and passed to the branches.
struct TileCutRequest {
    int32_t work = 0;
    int16_t motionType = 0; // 3 cutting feed, 5 rapid
    int16_t reportBits = 0; // 1 tool, 2 holder, 4 attachment collided
    txpos start{0, 0, 0}, end{0, 0, 0};
    tagToolList* tool = nullptr;
    TXLstock* stock = nullptr;
    // A turning arc may cut only every few of its steps; not while the cutting-load analysis
    // accounts every spindle revolution of this tool's cutting moves.
    bool thinSteps = true;
    bool checkCollisions = false; // the tool and holder are checked against the stock
};

// The cut slot: -1 for a work index outside 0..7, else 1 when a warning state or a
// reportable cut was raised (the caller then marks the work modified), 0 otherwise.
int32_t wrkTileCutMove(int32_t work, const StockCutMove& move);
long wrkTileMillMove(TileCutRequest& request);
// The turning branch: a turning tool's move cuts the work's stock as it spins (its revolved
// profile when it keeps one, and its tile stock by revolution); 1 when the stock changed or
// a touch was reported.
long wrkTileTurnMove(TileCutRequest& request);
// The cut flags word of a request (the flags of every per-move cutting call).
long wrkCutFlags(const TileCutRequest& request, bool turning);

// Cut-flag bits the slot composes.
constexpr long kCutFlagRemove = 0x3;
constexpr long kCutFlagCheckOnly = 0x2;
constexpr long kCutFlagRapidEdge = 0x800;
constexpr long kCutFlagShankHolder = 0x1000;
constexpr long kCutFlagProtrusion = 0x4000;
constexpr long kCutFlagFeature = 0x8000;
constexpr long kCutFlagBackBore = 0x20000;
constexpr long kCutFlagAnyCheck = 0x5800;

// Motion kind of the measuring-cycle move: never a rapid-edge check, never a collision state.
constexpr int32_t kMotionKindMeasuring = 5040;
