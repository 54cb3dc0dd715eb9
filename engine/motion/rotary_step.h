// The angular step of rotary moves and the settings it reads.
#pragma once
#include <cstdint>

// The start-up flag that divides rapid rotary moves too.
constexpr int kFlagDivideRapidRotary = 60;

// The configured rotary step is the user's "RotateDivideAngle" (the first double of the
// temporary environment settings); below 0.1 the fallback 1.2 degrees.
struct RotaryStepSettings {
    bool divideRapid = false;      // rapid rotary moves are divided too
    bool batchOptimize = false;    // the batch runner optimises: rapids take the configured step
    bool mofReplayActive = false;  // a stored tool path is being executed again
    bool ncToolChangeMark = false; // a tool change was executed since the run or replay began
};
RotaryStepSettings& motRotaryStepSettings();

// Settles *step (degrees) for a move of the motion type under the five-axis mode code: 360
// or more stays, 0 becomes 360 (one step), the tip-turning modes take the configured step.
// A replayed cutting move takes the configured step, five times it outside the tile-stock
// modes once a tool change was replayed.
long motRotaryStepAngle(double* step, int16_t motionType, int32_t code);
