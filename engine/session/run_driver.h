// The run driver: prepares or rewinds a run, runs the loaded program block by block under
// the engine lock, tests the stop conditions and reports progress and status to the frame.
#pragma once
#include <cstdint>
#include <string>

#include "core/lookahead_queue.h"
#include "core/program_extents.h"
#include "sl_types.h"


// Text a handler leaves to be run as a follow-on block of the current one.
std::wstring& runFollowOnText();

void runOneBlock(const wchar_t* text);
long ncResetBlockState();
void prgReleaseStackedBlocks(int32_t index);
long runStopTest();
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
void runPostProgress(bool force);
long runPreScan();
void runReportPositionExtremes();
void runResetChannelRecords();
