// Corner engines of the move keywords: a block may ask for a chamfer or a rounding between
// its move and the next one (",C" / ",R" words, L under a chamfer or fillet request), or, on
// lathes, give its move by one end coordinate and an angle (A). The engine in force turns
// such a block into up to two generated blocks (the move up to the corner, and the corner)
// that the move handler runs in order.
#pragma once
#include <array>
#include <cstdint>

#include "core/nc_word_defs.h"
#include "handlers/arc_geometry.h"
#include "sl_types.h"

// One generated block. words: [0] unused (the motion code says what runs), [1] X, [2] Y,
// [3] Z, [4] arc radius, [5] and [6] arc centre in the first and second plane coordinate.
struct GeneratedWord {
    int16_t present = 0;
    double value = 0.0;
};
struct GeneratedBlock {
    int32_t kind = 0;       // 0 generated; 2 the programmed move taken over unchanged (or angle-resolved)
    int64_t blockText = -1; // position of the block it was made from
    int32_t motionCode = 0; // 5011 cutting line, 5020 / 5021 arcs
    std::array<GeneratedWord, 7> words{};
    ArcRecord arcData{};
};
constexpr int kGeneratedBlockCapacity = 6;
struct GeneratedBlockQueue {
    std::array<GeneratedBlock, kGeneratedBlockCapacity> blocks{};
    int32_t generatedBlockCount = 0;
};
GeneratedBlockQueue& ncGeneratedBlocks();

// An engine: the count of generated blocks (1 or 2), 0 when the handler runs the block
// itself, or a negative message number (the block then moves nothing).
using CornerEngine = int (*)(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, int incremental, GeneratedBlock* out0,
                             GeneratedBlock* out1);

int cornerEngineFmill(const BlockWords& words, AddressDefinition*, KeywordDefinition*, int, GeneratedBlock*, GeneratedBlock*);
int cornerEngineOmill(const BlockWords& words, AddressDefinition*, KeywordDefinition*, int, GeneratedBlock*, GeneratedBlock*);
int cornerEngineTmill(const BlockWords& words, AddressDefinition*, KeywordDefinition*, int, GeneratedBlock*, GeneratedBlock*);
int cornerEngineSiemens(const BlockWords& words, AddressDefinition*, KeywordDefinition*, int, GeneratedBlock*, GeneratedBlock*);
int cornerEngineOturn(const BlockWords& words, AddressDefinition*, KeywordDefinition*, int, GeneratedBlock*, GeneratedBlock*);
int cornerEngineSturn(const BlockWords& words, AddressDefinition*, KeywordDefinition*, int, GeneratedBlock*, GeneratedBlock*);

struct CornerEngineState {
    CornerEngine activeCornerEngine = nullptr;
    int32_t definitionSerial = -1; // the definition load the choice belongs to
    int32_t handlerSerial[3] = {-1, -1, -1}; // the load each move handler last saw
    int16_t chamferRequest = 0;    // set by the chamfer and fillet modes for one block
    int16_t filletRequest = 0;
    int32_t siemensCornerKind = 0; // 1 CHF, 2 CHR, 3 RND
    double siemensCornerValue = 0.0;
    // Hand-over between a corner and the following move (block numbers -1 for none).
    txpos cornerNextPos{0, 0, 0};
    int32_t cornerNextBlock = -1;
    double cornerNextArc[2] = {0, 0};
    int32_t cornerEndBlock = -1;
    txpos cornerStartPos{0, 0, 0};
    int32_t cornerStartBlock = -1;
    double cornerStartArc[2] = {0, 0};
    int32_t cornerIncrCount = 0;
    txpos cornerIncrPos{0, 0, 0};
    // While the chamfer or rounding an engine made runs: it starts where the shortened move
    // ended, whatever the block's own hand-over says.
    bool runningCornerPiece = false;
};
CornerEngineState& ncCornerEngines();
// Run start: the engine is chosen again by the run's first move keyword (a definition
// load always leaves the same serial, so the serial alone cannot tell a new load), and
// nothing is handed over from an earlier run.
void ncResetCornerEngines();

// Chooses the engine from the move keyword's first option; null def changes nothing.
void ncSelectCornerEngine(const KeywordDefinition* def);
bool ncIsMillingCornerEngine();
void ncGenQueueDropFirst(int32_t* count, GeneratedBlock* queue);
// c strictly between a and b, both widened by 1e-10.
bool ncValueWithin(double a, double b, double c);

// The move handlers' part: the engine the handler uses for its move (selected on the
// first move after a definition load); null when none.
CornerEngine ncCornerEngineFor(int32_t motionCode, const KeywordDefinition* def);
// Runs the engine on the words given; true when the block was handled (its generated blocks
// ran, each laid over those words, or the engine refused it), false when the handler runs
// the block itself.
bool ncRunCornerEngine(const BlockWords& words, CornerEngine engine, int32_t motionCode, AddressDefinition* address, KeywordDefinition* def);
// Look-ahead pass of a milling engine: the move handler records its move as the next move.
bool ncRecordCornerNextMove(const BlockWords& words, int32_t motionCode, const KeywordDefinition* def);
// Compensation look-ahead of a turning engine: the move handler records the move the engine
// makes of its block (an angle-resolved end, or the move up to a corner); false when the
// handler records its block as written.
bool ncRecordTurnEngineMove(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def);
// The programmed start of an arc block that a corner shortened (the corner ends on it);
// programPos for the corner piece itself.
txpos ncCornerArcStart(const txpos& programPos);

// The missing coordinate of a line at angle a from (z0, x0): the first (Z) from the second
// (X) and the reverse; -2052 when the line runs along the wanted axis' normal.
int ncAngleEndFirst(double x0, double* out, double a, double xe, double z0);
int ncAngleEndSecond(double x0, double* out, double a, double ze, double z0);

constexpr long kMsgCornerOutside = -2050;
constexpr long kMsgCornerInLine = -2051;
constexpr long kMsgCornerAngle = -2052;
