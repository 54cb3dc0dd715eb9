// Exported functions of txengine for a controller dialect served by a hook: the two
// callbacks such a dialect keeps in the engine. Every machine-definition read destroys
// both, so a dialect stores them again once a definition has selected it.
#pragma once
#include <cstdint>

#include "gui_types.h"

// A stored callback: gets its caller's argument and answers true or false.
using StoredCallback = bool (*)(void* argument);

// The argument of a callback stored for the motion handler: one motion record of the run
// (code = record kind x 100 + the number of values), handed over instead of executed.
struct StoredMotionRecord {
    int32_t code;
    const double* values;
    int16_t motionType;
    int32_t pathClass;
};

// Stores the callback of kind 1 or 2 (null empties the slot). With forMotionHandler the
// callback is pending for the motion handler: every interpreter reset installs it there, so
// that the run's motion records go to it. False, storing nothing, for another kind or when
// no hook serves the selected controller.
GUI_API bool cncSetStoredCallback(int kind, StoredCallback callback, bool forMotionHandler);
// The stored callback of kind 1 or 2 called with the argument: its answer; false when no
// hook serves the selected controller, for another kind or without the callback.
GUI_API bool cncCallStoredCallback(int kind, void* argument);
