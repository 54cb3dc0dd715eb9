// The angular step by which a move of rotary axes is divided: a record's own step, or the
// configured rotary step for the length-compensation modes that turn the tool about its tip
// (and for rapids when the start-up flag asks for it).
#include "motion/rotary_step.h"

#include "core/engine_state.h"
#include "core/modal_state.h"
#include "core/run_options.h"

namespace {

constexpr double kFallbackStep = 1.2;
constexpr double kSmallestStep = 0.1;
constexpr double kWholeTurn = 360.0;
constexpr int kDivideAngleSetting = 0; // of the temporary environment settings' doubles
constexpr double kReplayCoarseFactor = 5.0;
constexpr int32_t kModesKeepingTheReplayStep = 0x30; // the tile-stock modes

bool turnsAboutTheTip(int32_t code) { return code == 1517 || code == 1518 || code == 1519 || code == 1522; }

} // namespace

RotaryStepSettings& motRotaryStepSettings()
{
    static RotaryStepSettings settings;
    return settings;
}

long motRotaryStepAngle(double* step, int16_t motionType, int32_t code)
{
    const RotaryStepSettings& settings = motRotaryStepSettings();
    const double divide = runOptions().debug.doubles[kDivideAngleSetting];
    const double configured = divide < kSmallestStep ? kFallbackStep : divide;
    if (*step >= kWholeTurn)
        return 0;
    if (*step == 0.0) {
        *step = kWholeTurn; // the move is not divided
        return 0;
    }
    if (settings.divideRapid && motionType == kMotionTypeRapid) {
        if (settings.batchOptimize || turnsAboutTheTip(code))
            *step = configured;
    } else if (motionType == kMotionTypeCutting && settings.mofReplayActive) {
        const bool otherModes = (engState().ncEngineModeFlags & ~kModesKeepingTheReplayStep) != 0;
        *step = otherModes && settings.ncToolChangeMark ? kReplayCoarseFactor * configured : configured;
    } else if (turnsAboutTheTip(code)) {
        *step = configured;
    }
    return 0;
}
