// The motion generator: turns the block's axis words into motion records, moves the modal
// positions on, and the single output through which every line and arc record passes.
#pragma once
#include <cstdint>

#include "motion/mof_records.h"
#include "motion/motion_record_kinds.h"
#include "sl_types.h"

// Target of one axis under the one-shot position compensation.
double motPositionCompAxis(int16_t negativeWord, double base, double move);

// Generates the block's move; values is the caller's buffer of 25 doubles.
// Values 3 to 5 of a multi-axis line: the turns of A, B and C that the path's kinematics
// makes of the present rotary words (none without kinematics).
void motRotaryTurns(double* values);
void motGenerateMove(double* values, int16_t motionType, double motionTag, int32_t lineKind);
// A rapid multi-axis record that turns the rotary axes at point: the turns, the length
// compensation, the coordinate offsets and the position of the first rotary axis.
MultiAxisRecordValues motRotaryTurnRecord(const txpos& point, const txpos& turns);

// Puts a move record (a line, arc or multi-axis move, with the kind's number of values)
// through the axis conversion in force; nothing in run kind 1203.
void motPutArcMotion(MotionRecordKind kind, const double* values, int16_t motionType, int32_t lineKind);

// Move of a canned cycle: bit 0 a cutting line, bits 1/2 an arc (first/other direction)
// with centre (a, b, c), bit 3 a feed change of x, otherwise a rapid line.
void ncOutputCycleMove(int16_t kindFlags, double x, double y, double z, double a, double b, double c);

// The point a move record gives for a programmed point (the move shift added): the frame
// of every record the handlers put, whose origin the last current-position record names.
txpos motRecordPoint(const txpos& programPoint);
