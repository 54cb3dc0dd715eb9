// A run that lets other threads have the engine lock inside a block (at a step, while a
// redraw's image renders, while the stock's queued cuts land): the mark it keeps up
// meanwhile tells them that the move in progress is half done.
#pragma once

// At a step inside a block: a thread waiting for the engine lock gets it before the run
// goes on (a view operation need not wait for the block to end).
void runHandOverAtStep();
// Before a step's redraw: the queued cuts land with the lock free for waiting threads.
void runSettleStockForRedraw();
// Inside a block: runs work(data), which must not need the lock, with the lock free for
// waiting threads.
void runReleaseLockInsideBlock(void (*work)(void*), void* data);
// True while a run has handed its lock over inside a block: the move in progress is
// half done, so nothing may replay the recorded path meanwhile.
bool runHandingOverInsideBlock();
