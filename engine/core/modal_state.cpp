// The modal state record and its run-start values.
#include "core/modal_state.h"

#include <cmath>

constinit ModalState g_modalState;

int16_t& ncThreadChamfering() { return ncModal().chamferingMode; }

double ncThreadStartPhase(const ModalState& m)
{
    return m.threadPhaseCarry > kZeroTolerance ? m.threadPhaseCarry : m.threadStartAngle;
}

void ncCarryThreadPhase(double travelZ)
{
    constexpr double kDegreesPerTurn = 360.0;
    ModalState& m = ncModal();
    // Without a positive lead there are no turns to count, and the carry stays as it was.
    if (!(m.threadLead > 0))
        return;
    // the groove is cut turning against the angle it starts at
    const double turns = std::fabs(travelZ) / m.threadLead;
    // Starting at 0 degrees with lead 2, a travel of -5 makes 2.5 turns: 0 - 900 leaves -180 after
    // fmod, which the next line turns into 180.
    const double phase = std::fmod(ncThreadStartPhase(m) - kDegreesPerTurn * turns, kDegreesPerTurn);
    m.threadPhaseCarry = phase < 0 ? phase + kDegreesPerTurn : phase;
}

void ncResetModalState(bool turningMachine)
{
    ModalState& m = ncModal();
    // The whole record is overwritten below, so a value that must outlast a reset needs both a
    // copy here and a restore afterwards.
    const int32_t motionCode = m.motionCode;
    const int32_t lookAheadIncrementalMode = m.lookAheadIncrementalMode;
    const double radiusCompRadius = m.radiusCompRadius;
    const double rapidFeedThreshold = m.rapidFeedThreshold; // machine-definition values
    const double rapidExtraTime = m.rapidExtraTime;
    const int32_t interpolationGroup = m.interpolationGroup;
    const int32_t cycleGroup = m.cycleGroup;
    m = ModalState{};
    m.motionCode = motionCode;
    m.lookAheadIncrementalMode = lookAheadIncrementalMode;
    m.radiusCompRadius = radiusCompRadius;
    m.rapidFeedThreshold = rapidFeedThreshold;
    m.rapidExtraTime = rapidExtraTime;
    m.interpolationGroup = interpolationGroup;
    m.cycleGroup = cycleGroup;
    // These come after the overwrite, whose defaults are the XY plane and feedPerRevMode 0; a
    // turning machine starts in ZX with 1.
    m.planeCode = turningMachine ? kPlaneZX : kPlaneXY;
    m.feedPerRevMode = turningMachine ? 1 : 0;
}
