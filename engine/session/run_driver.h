// The run driver: prepares or rewinds a run, runs the loaded program block by block under
// the engine lock, tests the stop conditions and reports progress and status to the frame.
#pragma once
#include <cstdint>
#include <string>

#include "core/lookahead_queue.h"
#include "core/program_extents.h"
#include "sl_types.h"


void runOneBlock(const wchar_t* text);
long ncResetBlockState();
void prgReleaseStackedBlocks(int32_t index);
long runStopTest();
void runPostProgress(bool force);
long runPreScan();
void runReportPositionExtremes();
void runResetChannelRecords();
