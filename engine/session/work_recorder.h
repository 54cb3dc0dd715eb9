// The work recorder inside the engine: the run driver's steps around a block, the reset at
// a run's start and the project hook. The exported calls are in gui_work_recorder.h.
#pragma once
#include <cstdint>
#include <string>

// Before a block of a run: notes the state the block's triggers are seen against.
void wrecBeforeBlock();
// After the block: marks the triggers the block set off and takes a record when one is due.
void wrecAfterBlock();
// The start of a run: the record counter and the pending triggers start again.
void wrecResetForRun();
// A project is loaded: settings to their defaults, the index written and the folder let go.
void wrecResetForProject();
// The program name of the records: the file name without extension, "NewFile" for none.
void wrecSetProgramPath(const std::wstring& path);
// Switches recording on for the program, when a recorder folder is set.
void wrecEnable(const std::wstring& programPath);
// Base name of the record after `count` records ("%02d_%s_%s"); the trigger text may be empty.
std::wstring wrecRecordBaseName(int32_t count, const std::wstring& program, const std::wstring& trigger);
// The largest number of records the free space allows for work files of the sizes given
// in MiB (each at least 1): free MiB / total, -1 without a size.
long wrecCountMaxFor(uint64_t freeBytes, const uint64_t* fileBytes, size_t count);
