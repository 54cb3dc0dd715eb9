// Spindle, coolant and the other machine-function states that stops, tool changes and the
// motion accounting read and switch.
#pragma once
#include <cstdint>
#include <optional>
#include "ncdata/block_words.h"

enum SpindleTurn : int32_t { kSpindleStopped = 0, kSpindleClockwise = 1, kSpindleCounterClockwise = 2 };

struct MachineFunctionState {
    int32_t ncSpindleState = kSpindleStopped; // the tool spindle's SpindleTurn
    int16_t ncCoolantState = 0; // nonzero while coolant is on
    double ncActionTime = 0.0; // minutes of the machine actions: spindle, coolant, stops, heads
    int32_t cssMode = 0;         // 1 while constant surface speed is on
    double surfaceSpeed = 0.0;   // m/min
    double spindleSpeedClamp = 0.0; // maximum speed under constant surface speed; 0 none
    double gearRangeMin = 0.0;   // 0 none
    double gearRangeMax = 0.0;   // 0 none
    // The cutting check warns once about a stopped spindle, coolant off or a zero feed; a
    // spindle start clears the first, coolant on or a tool unload the second, a tool unload
    // the third.
    int16_t ncSpindleWarned = 0;
    int16_t coolantOffWarned = 0;
    int16_t zeroFeedWarned = 0;
    double chuckTableGap = 0.0;
    int32_t chuckTableGapAddress = -1; // block-word index of the address that sets the gap
    // The block's S word as the speed handler scaled it by its binding's factor, for the
    // surface speed, its cancel and the clamp when they run after it in the block; the word
    // stays as written. Forgotten before the next block (ncHandlerBlockReset).
    std::optional<double> blockSpeed;
};
MachineFunctionState& ncMachineFunctions();

// The machine model's stroke check as the program last switched it (an engine setting: no
// run reset changes it).
int16_t& ncStrokeCheckOn();

// Moves the machine-model axes declared by VMACT_AXIS whose words the block has: mode 0 to
// the programmed value, mode 1 (a reference return) to the reference point of the set 0-3.
long ncMoveVmActAxes(const BlockWords& words, int mode, int referenceSet);
// Whether no X, Y or Z word moves such an axis (no model, or none declared by those letters).
bool ncVmActAxesSkipLinearWords();
void ncResetVmActions();
// Takes out of the machine model what VMACT_ATTACH hung into the stations' sub sets (the
// main tool sets follow the stations themselves).
void ncDetachProgramSubSets();

// The machine definition gives the times of functions in seconds; the totals are minutes.
inline double ncDefinitionMinutes(double seconds) { return seconds / 60.0; }

// The spindle speed (min^-1) that keeps the surface speed at a move between the radii r1
// and r2, limited by the clamp or gear range; report says whether a limit is reported.
double cutSpindleSpeedForDiameter(bool report, double r1, double r2);

constexpr long kMsgZeroFeed = -6002; // a cutting move with zero feed
// The function word of the warnings below: advice before a move, not a collision.
constexpr int32_t kCutCheckFunction = 0x1A3;

// Before a cutting move (motion type 3; other types pass): warns once per run of cutting
// with the coolant off (-6000), with the milling tool's spindle or a turning tool's work
// spindle stopped (-6001), of an insert set for the other spindle direction (-6014) and of
// a zero feed (-6002).
void cutCheckTurningBite(int16_t motionType);

// Whether M03 and M04 turn the work: on a turning machine that is not milling (TURNMILL_ON);
// elsewhere they turn the milling tool's spindle.
bool ncSpindleTurnsWork();

// The stop functions: spindle and coolant off, with their times and status texts.
void ncStopSpindle();
void ncStopCoolant();
