// The motion generator: turns the block's axis words into motion records, moves the modal
// positions on, and the single output through which every line and arc record passes.
#pragma once
#include <cstdint>

#include "core/modal_state.h"
#include "motion/mof_records.h"
#include "motion/motion_record_kinds.h"
#include "sl_types.h"
#include "ncdata/block_words.h"

// Target of one axis under the one-shot position compensation in force; incremental: the move
// is put in incremental mode (a written zero travel then still takes the offset).
double motPositionCompensatedAxis(int16_t negativeWord, double base, double move, bool incremental);
// The same for any move: inline, as nearly every move runs without that compensation.
inline double motPositionCompAxis(int16_t negativeWord, double base, double move, bool incremental)
{
    if (ncModal().posCompMode == kPosCompNone)
        return base + move;
    return motPositionCompensatedAxis(negativeWord, base, move, incremental);
}

// One word a move reads: whether it is given, its value and whether it was written
// negative (the one-shot position compensation turns on the sign of a zero travel).
struct MoveWord {
    bool present = false;
    double value = 0.0;
    int16_t negative = 0;
};

// What a move goes to: the linear axis words X, Y, Z, the rotary ones A, B, C, the tool
// axis I, J, K of 3D compensation, whether an additional axis word moved, and the mode the
// words are read in (incremental: travels from the current position). A block's move takes
// them from its words and the mode in force; a piece of a move (a rapid split at the
// strokes, a 45 degree piece) is a value of its own, with a mode of its own.
struct MoveWords {
    MoveWord linear[3];
    MoveWord rotary[3];
    MoveWord toolAxis[3];
    bool additionalAxis = false;
    bool incremental = false;
    bool Moves() const; // any linear or rotary word, or an additional axis word
};

// What a plain line goes to: its linear words alone, in the mode they are read in.
struct PlainLineWords {
    MoveWord linear[3];
    bool incremental = false;
};

// The move words of a block, in the mode the words are read in.
MoveWords ncBlockMoveWords(const BlockWords& words);
// The same for a block whose only axis words are X, Y and Z (no rotary, tool-axis or
// additional axis word): its linear words alone.
MoveWords ncBlockLineWords(const BlockWords& words);

// Values 3 to 5 of a multi-axis line: the turns of A, B and C that the path's kinematics
// makes of the present rotary words of the block (none without kinematics).
void ncRotaryTurns(const BlockWords& words, double* values);
// Generates the move to words: the target in the words' mode, the records, the modal
// positions moved on; block is the block the move is of (its records and compensation read
// it). Nothing without a word to move, unless a head moved.
void motGenerateMove(const BlockWords& block, const MoveWords& words, int16_t motionType, double motionTag, int32_t lineKind);
// motGenerateMove for a line in a state that puts it as a plain line record: no radius
// compensation (automatic included), machine coordinates, multi-axis record or head move,
// no axis conversion or initial modal block, and no rotary word. In the pre-scan the line
// goes to its end point, length and extents without being put as a record.
void motGeneratePlainLine(const BlockWords& block, const PlainLineWords& words, int16_t motionType, int32_t lineKind);
// Generates the move the block's words give; its rotary words are then spent.
void ncGenerateBlockMove(const BlockWords& words, int16_t motionType, double motionTag, int32_t lineKind);
// Marks the block's rotary words spent once a move turned the axes to them, so that a
// later move of the same block does not turn them again.
void ncSpendRotaryWords();
// A rapid multi-axis record that turns the rotary axes at point: the turns, the length
// compensation, the coordinate offsets and the position of the first rotary axis.
MultiAxisRecordValues ncRotaryTurnRecord(const BlockWords& words, const txpos& point, const txpos& turns);

// Puts a move record (a line, arc or multi-axis move, with the kind's number of values)
// through the axis conversion in force; nothing in run kind 1203. incremental: the move was
// put in incremental mode (the records' header flag).
void motPutArcMotion(const BlockWords& words, MotionRecordKind kind, const double* values, int16_t motionType,
                     int32_t lineKind, bool incremental);

// Move of a canned cycle: bit 0 a cutting line, bits 1/2 an arc (first/other direction)
// with centre (a, b, c), bit 3 a feed change of x, otherwise a rapid line.
void ncOutputCycleMove(int16_t kindFlags, double x, double y, double z, double a, double b, double c);

// The point a move record gives for a programmed point (the move shift added): the frame
// of every record the handlers put, whose origin the last current-position record names.
txpos ncRecordPoint(const txpos& programPoint);
