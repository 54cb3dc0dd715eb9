// Arcs whose block also turns rotary axes: the arc is cut into one-degree pieces, each a
// five-axis record carrying its share of the rotary turn. The turn of the last such arc is
// kept for the compensated arc that follows it.
#pragma once
#include <cstdint>
#include <vector>

#include "handlers/arc_geometry.h"
#include "motion/mof_records.h"
#include "sl_types.h"
#include "ncdata/block_words.h"

// One piece's end and its share of the arc's sweep.
struct ArcPiece {
    txpos point;
    double share;
};
// The one-degree pieces of the arc record (code 512 ... 1112) from start: a point per whole
// degree inside the sweep, then the end with the remaining share. At most 361 pieces; none
// for another code.
std::vector<ArcPiece> ncSplitArcDegreesFrom(const txpos& start, const ArcRecord& arc, int32_t code);
// The same arc run backwards, from its end to start in the opposite sense of rotation.
std::vector<ArcPiece> ncSplitArcDegreesBack(const txpos& start, const ArcRecord& arc, int32_t code);

// The rotary turn of the arc block being run, zero when it turns nothing.
txpos& ncRotaryArcTurn();
// The arc block's rotary words as a turn; false when the block has none or they turn
// nothing (the arc is then an ordinary arc record). programRotary follows the words.
bool ncTakeRotaryArcTurn(const BlockWords& words);
// Puts the arc from start in pieces carrying the stored turn with the step angle; with
// returnPass the pieces also run back (motion type 0) with the turn undone.
void ncPutRotaryArc(const BlockWords& words, const txpos& start, const ArcRecord& arc, int32_t code, int16_t motionType, int32_t lineKind,
                    double stepAngle, bool returnPass);
