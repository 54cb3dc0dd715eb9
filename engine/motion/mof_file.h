// The motion-record file: every executed motion record is appended to a binary file in
// the work folder so that a run's motion can be executed again without the interpreter
// (redraw, re-cut, finding a block's motion). The writer and the readers keep separate
// handles, so a reader never closes or truncates the file being written.
#pragma once
#include <cstdint>
#include <string>

#include "gui_types.h"
#include "motion/mof_records.h"
#include "core/engine_status.h"

constexpr int32_t kMofHeaderBytes = 6268;
constexpr int32_t kMofRecordBytes = 56;
// Most values a record carries: 25 of its kind and 12 measured values.
constexpr int32_t kMofMaxValues = 25 + 12;
constexpr int32_t kMofMaxRecordBytes = kMofRecordBytes + 8 * kMofMaxValues;
constexpr long kMsgMofWrite = -9002;
constexpr long kMofNoFile = -103;      // the reader has no file open
constexpr long kMofShortRecord = -107; // no whole record (or none at all) to read at that offset
constexpr long kMofWriteFailed = -110; // this write (or the block it completed) fell short

struct mof_path_block {
    char16_t name[256];
    char16_t path[256];
    int32_t zero;
};

// The file header; its texts are UTF-16 whatever the size of wchar_t.
struct mof_infos {
    char16_t version[16];
    char16_t infoMark[10];
    char16_t date[8];
    char16_t blanks[4];
    mof_path_block paths[6];
    char16_t recordMark[12];
};
static_assert(sizeof(mof_infos) == kMofHeaderBytes);

// Appends the record with the values of the record in execution; creates the file and
// its header at the first record after a program load. Records are gathered and written
// in blocks; every reader below first writes what is gathered. 1 put, 0 nothing to write,
// -1 a write failed earlier, -110 this write (or the block it completed) failed.
long mofout_put(const mof_records* record);
// Writes the record with the given values (the current-values array of the writer).
long mofout_putValues(const mof_records* record, const double* values, int32_t count);
// Writes the records gathered so far: 0, or -110 (reported) when the write fell short.
long mofout_flush();
// Closes the written file and deletes it (with the records not yet written).
long mofout_term();
// Forgets an earlier write failure (engine state reset).
void mofout_reset();
// The path of the file being written ("" when none).
const std::wstring& mofout_path();

// Readers. mofin_begin opens the file (an empty path: the file being written) and reads
// its header: 6268, or -1. mofin_get reads the next record: 1, 0 at the end, -1 without a
// file, -9003 for a short or malformed record (the read position then stays). getmofrec
// reads the record at an offset: 0, -103 without a file, -107 for a short record, -9003 for
// a malformed size. values needs room for kMofMaxValues doubles.
GUI_API long mofin_begin(const wchar_t* path, mof_infos* header);
GUI_API long mofin_get(mof_records* record, double* values);
GUI_API long getmofrec(int64_t offset, mof_records* record, double* values);
GUI_API long mofin_init();
// Byte offset of the record mofin_get reads next.
int64_t mofin_offset();

// Executes the file's records again for the current path. Mode 2 replays the whole run
// and mode 3 cuts the works again (cutting on for the replay), both returning the number
// of records executed; mode 1 replays up to the block at blockPosition (its character
// position) and puts that block's first move header in *out: 1 when the block moved, else
// 0. Mode 4 (the hole pick) executes every record without cutting or drawing and hands each
// step to the hole pick's step sink; it returns the number of records executed.
long mofReplayPath(int mode, int64_t blockPosition, mof_records* out);
// The hole pick's replay as the step sink sees it: on while a hole cycle's feed move is
// executed, with the path's tool then and the block of the hole's first record.
struct MofHolePickReplay {
    bool running = false;
    bool inHole = false;
    int32_t toolNumber = 0;
    int32_t holeBlock = -1;
};
// Both replay marks are read at every step, so reached without a call.
extern constinit MofHolePickReplay g_holePick;
inline const MofHolePickReplay& mofHolePickReplay() { return g_holePick; }
// While a replay executes a record: the block that wrote it (its character position), else -1.
int64_t mofReplayedBlock();
// The block whose move is in hand: the replayed record's while a replay runs, else the
// running block's (character positions).
int64_t mofBlockInHand();
// Draws the run's tool path anew from the record file (the views' path cleared first, the
// stock not cut again); 0.
long mofReplayAllPaths();
// True while mofReplayAllPaths replays.
extern constinit bool g_replayingAllPaths;
inline bool mofReplayingAllPaths() { return g_replayingAllPaths; }
