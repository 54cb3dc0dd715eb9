// A move under a modal macro call (G66 kind) hands control to the macro program flow when
// its block ends. The macro layer sits above the move handlers and the cycles, so it
// installs that entry point when the engine starts; without one a move ends with no call.
#pragma once

using AfterMoveCall = long (*)();
void ncSetAfterMoveCall(AfterMoveCall call);
// After a move block: runs the installed call; 1 when it sent a modal call, else 0.
long ncCallAfterMove();
