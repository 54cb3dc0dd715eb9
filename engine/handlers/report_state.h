// The machining report's record of a run: one entry per tool load (grouping by tool) or
// per process (grouping by process), each holding the run time and travel it covered.
// An entry takes the run's totals when it opens and again when it closes, so it covers
// exactly the moves between; the entries survive run resets until the report is cleared.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/tool_usage.h"

// Kinds of the events that open or split entries.
constexpr int kReportEntryTool = 1;
constexpr int kReportEntryM00 = 2;
constexpr int kReportEntryM01 = 4;
constexpr int kReportEntryM30 = 8;

// How the report groups the run. Grouping 0: a tool load opens an entry; 1: entries are
// processes, split only at the stops chosen below (a tool load counts a change in it).
struct ReportGrouping {
    int16_t grouping = 0;
    int16_t splitAtM00 = 0;
    int16_t splitAtM01 = 0;
    // Stops that close the row and open the next in the same process.
    int16_t breakAtM00 = 0;
    int16_t breakAtM01 = 0;
};
ReportGrouping& reportGroupingMode();

// What the run spent: times in minutes, lengths in millimetres.
struct ReportFigures {
    double rapidTime = 0.0, cutTime = 0.0, otherTime = 0.0;
    double rapidLength = 0.0, cutLength = 0.0;
    int32_t toolChanges = 0;
};

struct ReportEntry {
    int kind = 0;
    int process = 0;                // counts from 1
    std::vector<int32_t> tools;     // tool numbers in the order they were loaded
    bool toolKnown = false;         // a tool of the entry has a record in the magazine
    std::wstring toolName;          // of the first tool with a record
    double diameter = 0.0;          // of that tool
    int32_t lengthOffset = 0;       // H number in force when the entry closed
    double spindleSpeed = 0.0;      // S in force when the entry closed
    std::wstring processName;       // grouping by process: the sequence number that named it
    std::wstring processComment;    // and the comment of its first line
    uint32_t commentSerial = 0;     // the process comments kept before it opened
    ReportFigures figures;          // closed parts
    bool open = false;
    ReportFigures openedAt;         // the run's totals when it (re)opened
};

// The run's totals as the report counts them (other time: tool changes and auxiliary
// functions).
ReportFigures reportRunFiguresNow();

// Run hooks. A run's start opens an entry for the tool on the spindle; tool loads and
// stops open or split entries by the grouping; nothing happens in a search run.
void reportStartRun();
void reportAddEntry(long toolNumber, int kind);
// Before the run's totals are reset: the open entry takes what it covered and closes.
void reportCloseOpenEntry();

// The entries with the open one brought up to now, oldest first; entries that cover
// nothing (no time, no travel, no tool change) are left out.
std::vector<ReportEntry> reportSettledEntries();
ReportFigures reportSum(const std::vector<ReportEntry>& entries);
// The tool dialog's usage source: the settled entries that began with the tool, summed.
ToolUsage reportToolUsage(int32_t toolNumber);
// The name the next process split gives the closing process (at most 64 characters).
std::wstring& reportProcessName();
// Copies the process name into the open process entry, when there is one.
void reportStoreProcessName();
// Whether the text differs from the process name; also true when a name is set but no
// process entry is open.
bool reportProcessNameDiffers(const std::wstring& text);

// Drops every entry and the tool-change counts.
void reportClearEntries();
