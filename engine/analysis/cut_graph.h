// The cutting graph: one record per accounted cutting move with the volume it removed,
// its time and length, feed, spindle speed, tool and block. The volume is written by the
// move's accounting task once its subtractions have run, so every reader waits for the
// tile-stock pool first. Records and block texts live in paged lists: a long run keeps only
// the newest in memory and the rest in files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "drawing/paged_list.h"

struct CutGraphRecord {
    float volume = 0.0f; // mm3, filled later by the accounting task
    double seconds = 0.0;
    double length = 0.0;
    double feed = 0.0;
    double spindleSpeed = 0.0;
    int32_t tool = 0;
    int64_t blockPosition = 0; // the run buffer's position of the block, as a message names it; 0 unknown
    // where the block's text lies among the graph's texts (graphBlockText)
    uint64_t textStart = 0;
    uint32_t textLength = 0;
};
// Pages of a quarter megabyte: the pool is waited for once a page is full.
using CutGraphRecords = PagedList<CutGraphRecord, 256 * 1024>;

// Appends a record of the current tool with the move's time (minutes) and length; with
// accumulate the amount also counts into the tool's total. False, and nothing appended,
// without a tool on the spindle.
bool graphAddCutRecord(float amount, const wchar_t* block, bool accumulate, double minutes, double length);
// Where the accounting task adds the last record's volume; null without records. Stays
// valid while records are appended, until the graph is cleared: before a record would move
// the newest page of records out, the pool's tasks are waited for.
float* graphLastVolumeSlot();
// Waits for the pool's accounting tasks, then drops every record.
void graphFreeData();
// Records and their totals as CSV: No, Tool, Volume(mm3), Time(s), Length(mm), F, S,
// Block, then the totals line. 0, or the writer's negative code.
long graphSaveCsv(const wchar_t* path);
// The sum of the records' volumes (after the pool's tasks).
double graphTotalVolume();
// The records in the order they were added, once the pool's tasks have written them. A
// record read from a file is a copy: it lasts while the walk or the index that gave it.
const CutGraphRecords& graphRecords();
// The text of the record's block (at most 255 characters).
std::wstring graphBlockText(const CutGraphRecord& record);
// Number of records.
size_t graphRecordCount();
