// The tool against the jigs and chucks during a run: every step of the current path's tool,
// holder and mounted attachment is swept past the jigs and chucks of the path's work unit; each item is
// reported once per block for each part that touches it, marked in the machine model and
// drawn red.
#pragma once
#include "sl_types.h"

constexpr long kMsgToolHitsJig = -5006;
constexpr long kMsgHolderHitsJig = -5007;
constexpr long kMsgAttachmentHitsJig = -5008;
constexpr long kLocationJigCheck = 49;

// Checks the step from start to end (tool tip, machine coordinates) while the jig collision
// setting is on; the number of hits reported for the step.
long vmCheckToolAgainstJigs(const txpos& start, const txpos& end);
// Whether the jig and chuck check is on for this run's steps.
bool vmJigCheckWatching();
