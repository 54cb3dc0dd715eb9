// Exported functions of txengine for the holder optimisation of the 3-axis grid: for every
// milling tool of the channel and every holder of its holder list, the shortest stick-out
// at which the holder clears the stock through the run; the result file and its reader.
#pragma once
#include <cstdint>

#include "gui_types.h"

constexpr long kMsgHolderFileBad = -1963; // a holder-optimisation file that cannot be read
constexpr int kOptHolderReportItems = 9;

// Starts the optimisation from the channel's tools and holder list (results cleared).
GUI_API void guiInitOptHolder();
// Drops the tools, candidates and results.
GUI_API void guiResetOptHolder();
GUI_API long guiGetOhToolCnt();
// ints[0] the tool number of the tool index (-1 without a result), ints[1] its best holder,
// dbls[0] that holder's required length; 0, or -1 for a bad index or a null block.
GUI_API long guiGetSafeHolderData(long toolIndex, tagGUIPackParams* block);
// Makes the first (1) or next (2) candidate of the tool current: 0 while one is, else -1.
GUI_API long guiSetNextHolderCmp(long toolIndex, long step);
// 1 when a candidate of the tool needs a length above 0.01, else 0.
GUI_API long guiCheckOptHolder(long toolIndex);
// The current candidate: ints[0] holder number, dbls[0] required length, dbls[1] the tool's
// own stick-out, dbls[2] the holder's length from its list entry, texts[0] its name; -1
// without a current candidate.
GUI_API int guiGetCurHolderCmpData(tagGUIPackParams* block);
// The nearest point of the tool's stock to a holder of its candidates held at a stick-out
// length: value the gap left under the holder's face (negative: it would touch), x how far
// from the tool's axis and y how high over the tip that stock stood. 0, or -1 for a tool
// index or holder that is no candidate (outputs unchanged). A result read from a file
// carries no distance from the axis (x 0).
GUI_API long guiGetOptHolderNearPoint(long holder, long toolIndex, double length, double* value, double* x, double* y);
// The nine report items: texts[k] the name, ints[k] the order (-1 not reported), flags[k] 1.
GUI_API long guiGetOptHolderReportItem(tagGUIPackParams* block);
// Item k is reported when ints[k] >= 0, in that order.
GUI_API long guiSetOptHolderReportItem(tagGUIPackParams* block);
// flags[0..4] report the own holder, the best N, given holders 1-3; ints[0] N, ints[1..3].
GUI_API long guiSetOptHolderReportInfo(tagGUIPackParams* block);
// The clearance added above the stock to every required length (millimetres, >= 0).
GUI_API void guiSetOptHolderMarginZ(double margin);

// What the dialog's preview shows; stored for the preview's drawing.
GUI_API void guiSetPreviewOptHolder(long level, long holder);
GUI_API void guiSetPreviewOptUnderneck(long level, double length);
GUI_API void guiSetPreviewOptHolderNearPoint(long level, double x, double y);
GUI_API void guiSetPreviewOptHolderSafe(long toolIndex);
GUI_API void guiSetPreviewOptHolderTool(long tool);
GUI_API void guiSetPreviewOptHolderUsed(long holder);
GUI_API void guiSetPreviewOptShowUsed(int16_t on);
GUI_API void guiSetPreviewOptShowNear(int16_t on);

// Reads a result file written by optHolderSaveFile into the optimisation's state; 0, or
// -1963 (reported with the path) for a file that is missing, truncated or garbled, with
// the state unchanged.
GUI_API long guiFileOpenHop(const wchar_t* path);
// The batch's SAVEHOPT: completes the optimisation of the last run and writes its result.
GUI_API long guiBatchSetSaveHOpt(const wchar_t* path);
