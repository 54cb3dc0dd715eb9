// The hole check: while it is on, every hole a hole cycle drills in a run is recorded with
// the passes (processes) that made it; the report lists them as a CSV file.
#pragma once
#include <cstdint>
#include <vector>

#include "gui_types.h"

// Switches the hole check (bit 0x100 of the simulation settings); it counts from the next
// run on.
GUI_API void guiSetHoleCheck(int16_t on);
GUI_API int16_t guiGetHoleCheck();
// Non-zero when the last run recorded holes.
GUI_API long guiCheckHoleReport();
// Writes the hole-check report of the last run to path: one row per hole and process. 0,
// or a negative code after -1962 was reported with the path (nothing is left at the path
// then).
GUI_API long guiBatchHoleCheckReport(const wchar_t* path);

// The report's item block: leadInts[0] (and [3], [5]) the item count; per item i, ints[i]
// its column (-1 left out), flags[i] its kind (1: the user chooses it), texts[i] its name.
// The getter fills it (-1 for a null block); the setter takes the columns by name: an
// unknown name is reported (-3993) and skipped, an item the block does not name is left
// out. Both give 0, or -1 for a null block.
GUI_API long guiGetHoleReportItem(tagGUIPackParams* items);
GUI_API long guiSetHoleReportItem(tagGUIPackParams* items);

// The hole filters over the holes of the last run: 0 every hole, 1 the holes made in one
// process, 2 those made in several, 3 those a hole check flagged; other filters give -1.
GUI_API int guiGetHoleCount(long filter, long* count);
// One hole of the filter: ints[0] its work coordinate (-1 none); dbls[0..2] its entrance in
// work coordinates, dbls[3..5] its direction; leadInts[3] the number of processes and
// texts[i] the cycle of process i (the first 32). Non-zero when there is no such hole.
GUI_API int guiGetHoleData(long index, long filter, tagGUIPackParams* block);
// Makes hole index of the filter the current one: 0, or -1 (no current hole then) when the
// filter has no such hole. A new run starts without a current hole.
GUI_API int guiSetCurHole(long index, long filter);
// The current hole's index in the filter: 0, or -1 when there is none, it is not in the
// filter or the pointer is null.
GUI_API int guiGetCurHoleIndex(long* index, long filter);
// The processes of the current hole: 0 and the count (0 without a current hole), -1 for a
// null pointer.
GUI_API int guiGetHoleProcessCount(long* count);
// Process index of the current hole: texts[0] the tool name, texts[1] the cycle; dbls[0]
// the feed, dbls[1] the spindle speed, dbls[2] the cycle's Z level, dbls[3] its R level;
// ints[2] the tool number. -1 without a current hole or such a process.
GUI_API int guiGetHoleProcessData(long index, tagGUIPackParams* block);

// ---- Hole display states --------------------------------------------------------------
// Shows (1) or hides (0) the recorded holes in the views.
GUI_API void guiSetShowHole(int16_t on);
GUI_API int16_t guiGetShowHole();
// Sets the display state of every recorded hole: 0, or -1 without holes.
GUI_API long guiInitHoleState(long state);
// With on = 1 marks hole index of the filter (state bit 1): 0, or -1 without such a hole.
GUI_API int guiSetHoleState(long index, long filter, int16_t on);
// The display state of hole index (of all holes), -1 without such a hole.
GUI_API long guiGetHoleState(long index);
// The coordinates the hole data are shown in: 0, 1 or 2 (others are refused).
GUI_API void guiSetCoord(long choice);
GUI_API long guiGetCoord();

// ---- Hole comparison -------------------------------------------------------------------
// One record of a comparison: a simulated hole with the drawing position it matched, a
// simulated hole without one, or a drawing position without a hole.
struct txHoleCompResult {
    int32_t hole;     // index into the recorded holes, -1 none
    int32_t position; // index of the drawing position (circles of the layers in order), -1 none
    int16_t matched;
    double x, y, z;   // the hole's entrance, or the drawing position
};

// The holes drilled in the run against the circle centres of DXF overlay layers. The holes
// are grouped by direction; a comparison takes the holes of one direction and matches each
// to the nearest centre within the tolerance, measured across the direction, nearest pairs
// first, each centre to at most one hole.
class GUI_API CTxHoleCompare {
public:
    // Compares the current direction's holes with the circle centres of the layers (entries
    // of the overlay's layer table; others are skipped): the number of records, or -1
    // without a current direction.
    long Exec(const std::vector<long>& layers);
    // Per process of the current result's hole its tool number; false without one.
    bool GetCurrentProcessParam(std::vector<long>& values);
    // The run-text position of the block that made process m_nCurrentProcess of the
    // current result's hole (guiGetHoleCompareObj gives its characters); 0 without one.
    int64_t GetCurrentProcessPosition();
    // leadInts[6] = leadInts[0] = the number of directions; trailDbls[3i..3i+2] direction i
    // and ints[i] its number of holes (at most 32 directions are listed).
    long GetHoleDirParam(tagGUIPackParams* block);
    bool GetResult(std::vector<txHoleCompResult>& results);
    // Drops the results; with build 1 also groups the recorded holes by direction anew.
    void Init(int build);
    // Marks the direction's holes (state 1, the highlighted one 3): 0, or -1 for no such
    // direction.
    long SetCurrentHoleDir(long direction, long highlighted);
    // -1 or an index outside the results clears the current result.
    void SetCurrentResult(long index);
    // Takes a tolerance above 1e-10; the tolerance in force (0.01 at first).
    double SetTolerance(double tolerance);

    long m_nCurrentProcess = 0;
    long m_nErrorCount = -1; // mismatched records of the last comparison, -1 before one

private:
    struct Direction {
        txpos axis;
        std::vector<size_t> holes;
    };
    std::vector<Direction> directions_;
    std::vector<txHoleCompResult> results_;
    long currentDirection_ = -1;
    long currentResult_ = -1;
    double tolerance_ = 0.01;
};
GUI_API CTxHoleCompare* guiGetHoleCompareInstance();

// ---- Hole report: the current process and its cycle ---------------------------------------
// Starts the hole report: no current hole, a fresh hole-cycle move object.
GUI_API void guiInitHoleReport();
// Ends it: no current hole, the move object released. 0.
GUI_API long guiTermHoleReport();
// Makes process index of the current hole current and lays out its cycle's moves: 0, or -1
// (no current process then) for no such process.
GUI_API int guiSetCurProcess(long index, int16_t detail);
// The block that made the current hole's current process, in the run text (the NC panes
// show its line); *channel 0, or -1 and null without one.
GUI_API const wchar_t* guiGetHoleObj(int32_t* channel);
// The same for the hole comparison's current process (CTxHoleCompare).
GUI_API const wchar_t* guiGetHoleCompareObj(int32_t* channel);
// Steps the current cycle's tool to its first point, back, forward and to its last point.
GUI_API void guiHoleCycleInit();
GUI_API void guiHoleCyclePre();
GUI_API void guiHoleCycleNext();
GUI_API void guiHoleCycleEnd();
// Non-zero when the current process pecks.
GUI_API int guiHoleIsIntermittent();
// Non-zero when the controller answers that the hole detail is available.
GUI_API int guiEnableHoleDetail();
// The current cycle's initial point I, R point and bottom Z (machine coordinates; with
// option 1 along the hole axis from its entrance: x = y = 0, z the signed distance). Null
// outputs are skipped; without a current process all are zero.
GUI_API void guiGetHoleDetailPos(int16_t option, txpos* i, txpos* r, txpos* z);
// The bottoms of the first three pecks P1, P2, P3 (never past the hole's bottom; the bottom
// for a cycle that does not peck), in the form of guiGetHoleDetailPos.
GUI_API void guiGetHoleDetailOption(int16_t option, txpos* p1, txpos* p2, txpos* p3);
// ints[0] the number of the current process's stops and dbls[i] the program level of stop
// i (each peck's bottom, the hole's bottom last; at most 64). 0, or -1 for a null block.
GUI_API int guiGetHoleMarkPoints(tagGUIPackParams* block);
