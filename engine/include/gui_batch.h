// Exported functions of txengine that only the batch command runner uses: building stocks
// and jigs from sizes or shape files, the points, axis centres and resolution a batch sets,
// the tool it colours, and keeping the works across a cut (backup before, restore, save
// after).
// Failures are reported through the message list (the batch goes on); the functions that
// return a status give 0 on success.
#pragma once
#include <cstdint>

#include "gui_types.h"

// The detail text (at most 511 characters) of the next message reported.
GUI_API void guiBatchSetDetailString(const wchar_t* text);

// The engine's edition mode bits, as the start-up chose them: the grid stock (3-axis or
// multi-axis), the tool edition, turning, and the tile stock in either of its two bits.
enum EngineModeBits : int32_t {
    kModeGrid3Axis = 1,
    kModeGridMultiAxis = 2,
    kModeToolEdition = 4,
    kModeTurning = 8,
    kModeTileStock = 16,
};
constexpr int32_t kModeMaskTileStock = 0x30; // either tile-stock bit
constexpr int32_t kModeMaskGridStock = 3;    // either grid stock
GUI_API int32_t guiBatchGetModeFlags();

// The grid stock's thickening unit (its cell size): a batch ENTHICK without a thickness
// grows the stock by ten of these, as the thickness dialog proposes.
GUI_API double guiBatchGetEnthick();

// Batch prompting: while set, the engine keeps a batch run's errors for display instead of
// stopping on them.
GUI_API void guiBatchPrompt(int32_t on);

// The works a cut would cut (listed, not marked "do not cut"): a CUT without one is refused.
GUI_API long guiBatchCountCuttableWorks();
// Writes the channel's tool file with the tools used in the run at their optimised length
// (message -1989 on failure): 0, or a negative code; -2 for a missing path.
GUI_API int guiSaveOptimTolFile(long channel, const wchar_t* path);
// The length that file gives channel 0's milling tool of the number (its optimised length
// plus the tool margin); false for a tool not used in the run or not there.
GUI_API bool GetOptLengthOffset(long number, double* length);
// The same for channel 0, as the batch's SAVEOPTTOLFILE does, with the same status.
GUI_API int guiBatchSetSaveOptTolFile(const wchar_t* path);

// --- stocks and jigs --------------------------------------------------------------------
// Each loading call takes its placement as a position (the lower corner on the table) and
// a rotation (three angles in degrees); a group whose flag is 0 is taken as zero. Work and
// jig indices count from 0; a work that does not exist yet is made in unit 0. The loaded
// work is rebuilt at once.

// Work `work` becomes a box of the three sizes. 0, or the failure of storing or building.
GUI_API long guiBatchSetLoadBoxMaterial(long work, double sizeX, double sizeY, double sizeZ, int16_t positionGiven,
                                        txpos position, int16_t rotationGiven, txpos rotation);
// Work `work` becomes a bar (cylinder) of the diameter and length. 0 or the failure.
GUI_API long guiBatchSetLoadBarMaterial(long work, double diameter, double length, int16_t positionGiven,
                                        txpos position, int16_t rotationGiven, txpos rotation);
// Work `work` is loaded from a work file; a file that cannot be loaded is reported as
// -1990 with the file as detail. 0 or the failure.
GUI_API long guiBatchSetLoadWork(long work, const wchar_t* path, int16_t positionGiven, txpos position,
                                 int16_t rotationGiven, txpos rotation);
// Work `work` becomes the shape of a shape file of the kind (STL 11904, revolved solid
// 12160, sweep 12672); a shape the engine cannot build from the file is reported as -1990
// with the file as detail and leaves the work as it was. 0 or the failure.
GUI_API long guiBatchSetLoadWorkEx(long work, long shapeKind, const wchar_t* path, int16_t positionGiven,
                                   txpos position, int16_t rotationGiven, txpos rotation);
// Jig `jig` becomes a file shape, a bar or a box, like the work calls. 0 or the failure
// (-1990 reported for a file shape that cannot be built).
GUI_API long guiBatchSetLoadFileJig(long jig, long shapeKind, const wchar_t* path, int16_t positionGiven,
                                    txpos position, int16_t rotationGiven, txpos rotation);
GUI_API long guiBatchSetLoadBarJig(long jig, double diameter, double length, int16_t positionGiven, txpos position,
                                   int16_t rotationGiven, txpos rotation);
GUI_API long guiBatchSetLoadBoxJig(long jig, double sizeX, double sizeY, double sizeZ, int16_t positionGiven,
                                   txpos position, int16_t rotationGiven, txpos rotation);
// Work 0 read from an IGES file, at the position. The engine reads no IGES shape yet: the
// call reports -1990 with the file as detail and leaves the work as it was.
GUI_API long guiBatchSetLoadIges(const wchar_t* path, int16_t positionGiven, txpos position);
// Frees the works and jigs of one work unit (0 to 3), or of all four for a negative unit.
GUI_API void guiBatchUnLoadWrkJigAll(long unit);
// Work 0's machine-model shape: the STL file when on (and a path is given), none when off.
GUI_API void guiBatchSetWorkVM(int16_t on, const wchar_t* path);

// --- points, centres and resolution ---------------------------------------------------------
// The current channel's from point and its second from point (U, V, W), applied to the
// channel's start values.
GUI_API void guiBatchSetFromPoint(txpos from, txpos second);
// Return point 1 to 4 of the reference-point set; any other number changes nothing.
GUI_API void guiBatchSetReturnPoint(txpos point, long number);
// A rotary table centre: code 33 (A) takes Y and Z, 34 (B) X and Z, 35 (C) X and Y; other
// codes change nothing. Returns the code.
GUI_API long guiBatchAxisCenter(long code, txpos centre);
// The tolerance of every work; the finest tolerance of the works (0.2 without a work).
GUI_API void guiBatchSetPrecision(double value);
GUI_API double guiBatchGetPrecision();
// The tile stock's fineness step of work 0 moved by the offset, kept within the stock's
// coarsest and finest steps; the setter gives every work that fineness and rebuilds it.
GUI_API int32_t guiBatchGetFinenessSlider(long offset);
GUI_API void guiBatchSetFinenessSlider(long value);
// The holder sizes a batch sets for the holder optimisation (stored; first, second).
GUI_API void guiBatchSetHolderSize(double first, double second);
GUI_API void guiBatchGetHolderSize(double* first, double* second);

// --- the coloured tool ------------------------------------------------------------------
// The colour the batch gives its chosen tool: the colour when on, else -1 (none).
GUI_API void guiBatchSetToolColor(int16_t on, long colour);
GUI_API long guiBatchGetToolColor();
// Set just before a cut's run while the batch colours a tool.
GUI_API void guiBatchSetTool(int16_t on);
GUI_API int16_t guiBatchGetTool();

// The current date and time as text ("%Y/%m/%d %H:%M:%S") in the buffer of size
// characters; nothing for an empty buffer.
GUI_API void guiBatchGetDate(wchar_t* buffer, long size);
// The tool position where the last move ended.
GUI_API void guiBatchGetCurrPos(txpos* position);

// The uncut-work (cutter) check switch, bit 0x8 of the simulation settings.
GUI_API void guiSetCutterCheck(int16_t on);
GUI_API int16_t guiGetCutterCheck();

// While the cut volume is accounted (guiBatchSetCutVolume on): writes the cutting graph
// (one row per cutting move with its volume) as CSV beside the path with its extension
// replaced by ".csv" (-1962 reported when it cannot be written), then switches the
// accounting off.
GUI_API void guiBatchReportCutVolume(const wchar_t* path);

// --- works across a cut ---------------------------------------------------------------------
// Saves every work to a backup file in the engine's work folder ("TXwrk", the run number,
// "_" and the work's identifier) and remembers each work's work-file path; backups of works
// that did not change since are kept as they are. A failed save is reported (-9998).
GUI_API void guiBatchWrkBackup();
// Loads every backed-up work from its backup when the works changed since (-1990 reported
// on failure); with copy set the
// backup is also copied to prefix + suffix (one work) or prefix + its number from 1 +
// suffix (several works); then the backups are deleted and each work's remembered
// work-file path is registered again.
GUI_API void guiBatchWrkRestore(int16_t copy, const wchar_t* prefix, const wchar_t* suffix);
// After a cut: with save set, every work is written to the name guiBatchWrkRestore copies
// to. A failed save is reported (-1991) and leaves any earlier file of that name as it
// was. Returns the first failure, else 0.
GUI_API long guiBatchWrkAfterCut(int16_t save, const wchar_t* prefix, const wchar_t* suffix);
