// The cutting-condition check of a cutting move: its feed and spindle speed against the
// recommended values and ranges of the tool's cutting conditions, reported in messages that
// quote the tool, the compared feed and the speed.
#pragma once
#include <cstdint>

class tagToolList;
struct tagSLm4x4s;
struct txpos;

constexpr long kMsgFeedOffRecommendation = -6003;
constexpr long kMsgSpindleOffRecommendation = -6004;
constexpr long kMsgFeedWithinRange = -6005;
constexpr long kMsgSpindleWithinRange = -6006;

// Compares the feed (per minute, or per revolution when the tool's recommendations are) and
// the spindle speed with the tool's cutting conditions; a non-zero axis class (a plunge or a
// retract along the tool axis) takes the finishing values where the tool has them. Each
// message is given once per block, however many steps and works the block's moves cut.
// The result is the axis class while the cutting-load analysis runs (no check), else the
// spindle step's: 0, the in-range flag, or the reporter's result after a report.
long motCheckCuttingCondition(const tagToolList* tool, long axisClass, const wchar_t* blockText, double feedPerRev,
                              double spindleSpeed, double feed);

// The run reset: a block of the new run gives its messages again.
void anlResetCuttingConditionState();

// Whether a move is checked: a cutting move with a tool, when the start-up option asks for
// the check (a caller that works out the axis class only for the check asks first).
bool anlCuttingConditionsAsked(const tagToolList* tool, int16_t motionType);
// A move of a stock engine's cut slot: a move the check is asked for is checked with the
// block and the modal feed and speed.
void anlCheckCuttingMove(const tagToolList* tool, int16_t motionType, long axisClass);
// 1 a plunge along the tool axis, -1 a retract, 0 any other move (and any move that also
// turns a rotary axis); oblique is 1 when the move is neither purely along nor purely across
// the axis. m is a tool-orientation matrix (tool frame to stock, row vectors).
long wrkClassifyMoveAxis(const txpos& start, const txpos& end, const tagSLm4x4s& m, uint8_t* oblique);
// anlCheckCuttingMove with the move's class along the current path's tool axis, worked out
// only when the check is asked for.
void anlCheckCuttingMoveBetween(const tagToolList* tool, int16_t motionType, const txpos& start, const txpos& end);
