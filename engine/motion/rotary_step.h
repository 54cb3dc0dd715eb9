// The angular step of rotary moves and the settings it reads.
#pragma once
#include <cstdint>

// The configured rotary step is the user's "RotateDivideAngle" (the first double of the
// temporary environment settings); below 0.1 the fallback 1.2 degrees.
struct RotaryStepSettings {
    bool divideRapid = false;   // rapid rotary moves are divided too
    bool batchOptimize = false; // the batch runner optimises: rapids take the configured step
};
RotaryStepSettings& motRotaryStepSettings();

// Settles *step (degrees) for a move of the motion type under the five-axis mode code: 360
// or more stays, 0 becomes 360 (one step), the tip-turning modes take the configured step.
long motRotaryStepAngle(double* step, int16_t motionType, int32_t code);
