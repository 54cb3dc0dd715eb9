// Returning the simulation and the interpreter to their start: the simulation reset
// before a run, the interpreter's modal start state and the call-stack reset.
#pragma once

// Takes the engine lock for its whole run.
void simReset();
void ncResetInterpreterState();
void ncResetCallStack();
