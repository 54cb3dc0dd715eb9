// The rules of the frame's simulation-option and show-element switches: the word a
// switch's command leaves, with the switches that depend on each other kept consistent.
#pragma once
#include "win_types.h"

// The option word after the switch's command toggled it.
DWORD txToggledSimOptions(UINT id, DWORD options);
// The show-element word after the switch's command changed it.
DWORD txToggledShowElements(UINT id, DWORD elements);
