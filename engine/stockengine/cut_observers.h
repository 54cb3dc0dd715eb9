// Watchers of an engine's cutting sweeps, for the analyses that measure a cut as it happens
// (the cutting-load analysis, the holder optimisation): begin before a cutting move's sweep
// with its ends in the work's model frame and the tool's radius, cell for every cell the
// sweep lowers (its position, heights before and after, millimetres), end after the sweep.
// They only look: the cut is the same with or without them. Null members are skipped; one
// slot per analysis, called in slot order. The 3-axis grid calls them.
#pragma once

#include "sl_types.h"

struct CutObserver {
    void (*begin)(const txpos& a, const txpos& b, double toolRadius) = nullptr;
    void (*cell)(double x, double y, double before, double after) = nullptr;
    void (*end)() = nullptr;
};
enum CutObserverSlot { kCutObserverLoad = 0, kCutObserverHolder = 1, kCutObserverSlots = 2 };
CutObserver& stkCutObserver(CutObserverSlot slot = kCutObserverLoad);
