// The smallest and largest programmed positions of the run: the tool's start position at
// each reset, grown by the end of every move the reset's pre-scan runs.
#pragma once
#include "sl_types.h"

struct ProgramExtents {
    txpos minimum{0, 0, 0};
    txpos maximum{0, 0, 0};

    void startAt(const txpos& p) { minimum = maximum = p; }
    void grow(const txpos& lo, const txpos& hi);
};

// Grown by every move of the pre-scan, so reached without a call.
extern constinit ProgramExtents g_runExtents;
inline ProgramExtents& motRunExtents() { return g_runExtents; }
