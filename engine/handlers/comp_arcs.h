// Arcs under cutter-radius compensation: the look-ahead record of an arc and the
// tool-centre path of an arc block.
#pragma once
#include <cstdint>

#include "core/nc_word_defs.h"
#include "handlers/arc_geometry.h"
#include "sl_types.h"

// Look-ahead pass: the arc handler describes its arc in the move window.
void ncRecordLookAheadArc(const BlockWords& words, int32_t motionCode, const KeywordDefinition* def);
// Puts what waits before an arc: the line from the last corner to the arc's offset start.
void ncCompFlushPending(const BlockWords& words);
// The offset arc of an arc block under compensation and the corner to the next move;
// programmed is the arc as put, programmedStart its start (with the move shift).
void ncCompArc(const BlockWords& words, const ArcRecord& programmed, int32_t motionCode, const txpos& programmedStart);
// Puts the offset arc of a compensated arc from start (its record code and record): in
// five-axis pieces when its block turned rotary axes, else as one arc record.
void ncCompArcRotary(const BlockWords& words, int32_t lineKind, const txpos& start, int32_t code, ArcRecord& arc);
// The corner arc of a corner-arc block under compensation: about the corner point from the
// offset the move before it ends on to the offset of the next move, or of the direction
// (u, v) when the block gives one.
void ncCompCornerArc(const BlockWords& words, const double* direction);
