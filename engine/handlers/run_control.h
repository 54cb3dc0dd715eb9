// Stops, program end and the run-control flags through which the GUI learns that a run
// stopped or ended.
#pragma once
#include <cstdint>

#include "gui_engine.h"

struct RunControlFlags {
    wchar_t autoDemo = 0;
    wchar_t rewind = 0;
    wchar_t optStart = 0;
    wchar_t optSuspend = 0;
    long verifyStatus = 0;
    int16_t sequenceSeen = 0;
    int32_t programStops = 0;
    int32_t optionalStops = 0;
    int32_t commentReadRequest = 0;
};
RunControlFlags& ncRunControl();

// Machine-definition times of the stops (minutes).
struct StopTimes {
    double m00 = 0.0;
    double m01 = 0.0;
};
StopTimes& ncStopTimes();

constexpr double kStopProgram = 0.0;
constexpr double kStopOptional = 1.0;
constexpr double kStopEndOfProgram = 30.0;
