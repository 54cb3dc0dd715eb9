// The engine's side of the hole check: recording the holes the cycles drill and writing
// the hole-check report.
#pragma once
#include <string>

#include <vector>

#include "analysis/csv_writer.h"
#include "sl_types.h"

// The motion sink of a move the hole cycles marked as drilling a hole.
void holeRecordFromMove(const txpos& start, const txpos& end);
// Empties the hole list; every run starts without holes.
void holResetHoles();
// The hole filters of the report and the hole data: every hole, the holes made in one
// process, the holes made in several, and the holes a hole check flagged.
constexpr long kHoleFilterAll = 0;
constexpr long kHoleFilterOneProcess = 1;
constexpr long kHoleFilterSeveralProcesses = 2;
constexpr long kHoleFilterFlagged = 3;
// The filter's holes as indices into the hole list, in the list's order; false for a
// filter it does not know.
bool holeFilterIndices(long filter, std::vector<size_t>* indices);
// The report's heading row and its rows for the filter; false for a filter it does not know.
bool holeReportOf(long filter, std::vector<CsvRow>* rows);
// Writes the hole-check report as CSV: 0, or a csv_writer code (-1 for an unknown filter).
long holeWriteCsvReport(const std::wstring& path, long filter);
