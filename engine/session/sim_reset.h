// Returning the simulation and the interpreter to their start: the simulation reset
// before a run, the interpreter's modal start state and the call-stack reset.
#pragma once

// Takes the engine lock for its whole run.
void simReset();
// The loaded machine model as a run starts (its axes come to their start positions with
// the motion's run reset): the stations' sub sets empty. Nothing without a model.
void simDetachTurnComponents();
// A dialect's stored callback pending for the motion handler is installed there by the
// reset; one no longer pending is taken out.
void ncResetInterpreterState();
// Takes a stored callback out of the motion handler, where a reset installed it.
void ncDropStoredMotionCallback();
void ncResetCallStack();
