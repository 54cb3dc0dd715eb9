// The axis table as the interpreter uses it: lookups of the machine definition's axes and
// paths, the programmed and current values of the additional (parallel) axes, the start and
// reference values of the axes, and the keywords of the axis set-up (radius or diameter X,
// address change).
#pragma once
#include <array>
#include <cstdint>

#include "core/axis_table.h"
#include "sl_types.h"
#include "ncdata/block_words.h"

constexpr int kAxisSlots = 9; // X, Y, Z, A, B, C, U, V, W
constexpr int kAddAxisKeywords = 9;

// What the interpreter keeps per axis beside the machine definition's record.
struct AxisRunRecord {
    double additionalOffset = 0.0;       // tool-length offset carried by an additional axis
    const double* workOffsetRef = nullptr; // the work-offset column that applies, or null
    int16_t mirrorOn = 0;
    double mirrorCenter = 0.0;
    int16_t warnOnMove = 0; // bit 0: the axis is clamped and must not move
    // The run's values the per-axis system variables show, null where the axis has none:
    // base X, Y, Z point into the modal positions, the skip positions and the length
    // compensation; base A, B, C into the rotary positions; additional axes at their own
    // programmed and current values. The skip's work positions are the compensated one and
    // the one without compensation.
    double* endPositionRef = nullptr;
    double* machinePositionRef = nullptr;
    double* workPositionRef = nullptr;
    std::array<double*, 2> skipPositionWorkRef{};
    double* skipPositionProgramRef = nullptr;
    double* toolLengthCompRef = nullptr;
};

struct AxisValues {
    std::array<double, kAxisCount> current{};     // AxisCurrentValue, by axis index
    std::array<double, kAxisCount> program{};     // AxisProgramValue
    std::array<double, kAxisCount> previous{};    // at the last refresh
    std::array<double, kAxisCount> prePrevious{}; // at the refresh before
    std::array<uint8_t, kAxisCount + 1> axisMoved{};  // by axis number
    std::array<double, kAddAxisKeywords> additionalTravel{};
    txpos parallelAxisShift{0, 0, 0};
    txpos previousParallelShift{0, 0, 0};
    std::array<int32_t, kAxisSlots> axisSlotCodes{};
    std::array<AxisRunRecord, kAxisCount> records{};
    int16_t moveWarningGiven = 0; // a clamped axis moved in this run
    // Some axis clamped and none reported yet: the follow check runs on every step, so the
    // places that clamp, unclamp and report keep this instead of the check looking at every
    // axis.
    bool followWatching = false;
};
AxisValues& ncAxisValues();
// Axes 0 to count - 1 moving from current to target: the first move of 0.001 or more of a
// clamped axis in a run is reported (the move still happens).
void ncAxisFollowCheck(const double* current, const double* target, int count);
// Whether the follow check could still report a clamped axis this run.
bool ncAxisFollowWatching();

// Lookups; an index is the axis number minus 1.
int ncAxisCount();
int32_t ncLastPath();
// Fills the nine indexes (free slots for absent axes) and the slot codes; returns the
// number of slots used.
int ncGetAxisIndexes(int* x, int* y, int* z, int* a, int* b, int* c, int* u, int* v, int* w);
// Index of the axis of the current path in the family of an internal code of X to C, -1
// when none; the last matching axis of the path wins.
int ncFindPathAxis(wchar_t axisCode);
// Index of the first axis with that letter; -1 when none or no additional-axis word was read.
int ncFindAxisByLetter(wchar_t letter);
// The first additional, tool-rotating axis of the current path; 0 when none, or when
// onlyIfWord is set and the block has no word of it.
int ncFindRotaryAxis(const BlockWords& words, int* index, int16_t onlyIfWord);
int ncAdditionalAxisWordPresent(const BlockWords& words);

// The X, Y, Z shift the path's offsets and additional axes add, reading the block's words
// (as travels when incremental).
txpos ncComputePathAdditionalAxes(const BlockWords& words, int path, bool incremental);
// The same from the programmed values, without the block's words.
txpos ncSyncPathAdditionalAxes(const BlockWords& words, int path);
void ncInitPathAdditionalAxes(int path);
// Refreshes every path and queues its current position; returns the last path. The block's
// additional-axis words are read in the mode the words are read in (ncWordsIncremental), or
// as travels when incremental.
int32_t ncRefreshAllPathPositions(const BlockWords& words);
int32_t ncRefreshAllPathPositions(const BlockWords& words, bool incremental);
void ncInitAllPathPositions(const BlockWords& words);
// The run's start: every path's first move starts from its start point (the X, Y, Z of its
// axes' initial values, X halved on a lathe); under the start-point switch the point is a
// machine position from the set-up origin, less the work shift in force.
void ncResetAllPathsPosition();
// The refresh a move runs when its block read an additional-axis word (in the mode given,
// or the words' own mode).
void ncRefreshAfterAdditionalAxisWord(const BlockWords& words);
void ncRefreshAfterAdditionalAxisWord(const BlockWords& words, bool incremental);
// Start and reference values of a path's axes (codes 100-104 read, 200-206 write, 201
// spreads the work-offset columns to the axes); returns the X, Y, Z sum read.
txpos ncSetAxisReferenceValues(int path, ProcessSettings& settings, int code);
void ncSetReferenceAxisValues(double x, double y, double z, int code);
// Interpreter reset of the per-axis values; the axes the definition clamps at the start are
// clamped again, and every declared axis points at the values its variables show.
void ncResetAxisValues();
// The first additional axis whose word the block has takes (on) or drops the axis mirror,
// centred on the word's value; nothing without an additional-axis word.
void ncMirrorAdditionalAxis(const BlockWords& words, bool on);
// Clamps (on) or unclamps axis number n when it exists; false for another number.
bool ncSetAxisClamp(int number, bool on);
