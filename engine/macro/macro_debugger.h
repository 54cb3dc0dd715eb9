// The engine side of the macro debugger's variable and watch panes: the variable lists the
// controller object fills, two watch lists of expressions, and the refresh after each block
// that marks what changed and tells the frame. Rows point into the storage of the
// controller that filled them, so every list is dropped when the controller changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "macro/macro_debug_lists.h"

// After each executed block: rows and watches re-read, changes marked, the frame told.
void mdbgUpdateStackVars();
// Called by whatever may give a pane rows to show (a list filled, a watch, the stack asked
// for): the update after each block looks again.
void mdbgNoteShown();
// False while the updates skip their work: no pane showed anything at the last look.
bool mdbgMayShowSomething();
// The call level the debugger's step over and step out count: the depth of HEIDENHAIN's own
// call stack, else the macro call level.
int32_t mdbgStepLevel();
// On an interpreter reset: shown values taken as they are, changes cleared.
void mdbgResetView(bool post);
// What a dialect drops at that reset (TOSNUC: the variable names the last run bound); the
// dialect installs it when the engine starts, since the dialects sit above the macro layer.
void mdbgSetDialectViewReset(void (*reset)());
