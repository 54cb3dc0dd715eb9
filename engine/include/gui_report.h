// Exported machining-report functions of txengine: the report of the recorded run as rows
// of cell texts, its item selection per report kind (0 process, 1 cutting history), and
// its CSV output. Report times are minutes, lengths millimetres.
#pragma once
#include "gui_types.h"

// The report's option bits, as guiGetReportItem gives them and guiSetReportItem takes them.
// The grouping: entries by process, which then split into new processes at M00 or M01.
constexpr long kReportOptionByProcess = 0x1;
constexpr long kReportOptionSplitM00 = 0x2;
constexpr long kReportOptionSplitM01 = 0x4;
// The cells and rows: the diameter cell also gives the radius; rows without cutting are
// left out (the total keeps what they spent); F in mm/rev, cutting feed / spindle speed.
constexpr long kReportOptionDiameterWithRadius = 0x8;
constexpr long kReportOptionOnlyCuttingRows = 0x10;
constexpr long kReportOptionFeedPerRev = 0x20;
// The customer variant's split mode: with it the stops split processes (0x2, 0x4); without
// it they only start a new row of the same process (0x80, 0x100).
constexpr long kReportOptionSplitMode = 0x40;
constexpr long kReportOptionBreakM00 = 0x80;
constexpr long kReportOptionBreakM01 = 0x100;

// Drops the recorded report entries and the tool-change counts.
GUI_API void guiClearReport();
// Frees the rows built for report kind 0 or 1, or prepared for kind 3; kind 2 does nothing.
GUI_API void guiTermReport(long kind);
// Makes the kind (ints[0] of the block) current and gives its option bits, its decimals
// (2 to 4) and its items: leadInts[0], [3], [5] the item count; ints[i] the column of item
// i or -1 when hidden; flags[i] 1; texts[i] the item name.
GUI_API long guiGetReportItem(long* options, long* decimals, tagGUIPackParams* items);
// Stores the item columns (ints[i], shown when not negative), options and decimals of the
// current kind and builds its rows from the recorded run. 0, or -3907 (process) or -3908
// (cutting history) reported when the block is missing.
GUI_API long guiSetReportItem(long options, long decimals, tagGUIPackParams* items);
// Chooses and orders the current kind's columns by the blank-separated item names of the
// text; an unknown name is reported as a warning and skipped. A null text does nothing.
GUI_API void guiSetOutputItem(const wchar_t* text);
// ints[0] the kind: leadInts[0] the column count, ints[c] the width, texts[c] the heading.
GUI_API long guiGetReportHeader(tagGUIPackParams* block);
// ints[0] the kind: the number of rows, the total row included.
GUI_API long guiGetReportListCnt(tagGUIPackParams* block);
// ints[0] the kind, ints[2] 0 to start the row list or -1 to continue it: 1 with the next
// row (leadInts[3] cells, texts[c] the cells, flags[0] 1 on the total row) or 0 at the end.
// Entry rows come newest first, the total row last.
GUI_API long guiGetReport(tagGUIPackParams* block);
// dbls[0] the total time; [1] cutting, [2] rapid, [3] the rest, [4] the tool-change time.
GUI_API long guiGetReportTime(tagGUIPackParams* block);
// Writes the cutting history with the current columns as CSV (header, entry rows oldest
// first, the total row last). A null path is ignored; a failure is reported as -3908 with
// the path and returned.
GUI_API long guiOutputCSVReport(const wchar_t* path);

// ---- Settings of the report dialogs ------------------------------------------------------
// flags[0] 1 the process report, 0 the cutting history: texts[0] the column of every item
// as "%ld" joined by ":" (-1 hidden), ints[0] the decimals. A null block does nothing.
GUI_API void guiGetReportEnv(tagGUIPackParams* block);
// flags[0] as above; leadInts[3] > 0: texts[0] holds an order text (missing values hide
// their items, a value that is no number refuses the text); leadInts[0] >= 1: ints[0] holds
// decimals, taken when 2 to 4.
GUI_API void guiSetReportEnv(const tagGUIPackParams* block);
// The process sheet: the process report's and the cutting history's shown item names in
// column order, each report's joined by commas, the two separated by a blank, into text (at
// most 259 characters and the end); and the sheet's option bits: 0x2 the entries by
// process, 0x80 and 0x100 split at M00 and M01 (the report options 0x1, 0x2, 0x4), the
// other bits as last set. Null pointers are skipped.
GUI_API void guiGetReportItemSetting(wchar_t* text, long* options);
// The process sheet's items by name, separated by blanks or commas (a null or empty text
// keeps a report's items, as does a text without a known name; unknown names are warned as
// -3993 and skipped), and its option bits as above, which also set the next run's grouping.
GUI_API void guiSetReportItemSetting(const wchar_t* processItems, const wchar_t* historyItems, long options);
// 1 switches to the customer variant (33 items, one report section per build); 0 back.
GUI_API void guisetPrsheetCustom(long value);
// Names the report section the last guiSetReportItem added (customer variant).
GUI_API void guiSetCheckedSheet(const wchar_t* programName);
// The row lists of a sheet: the sections built in the customer variant (at least 1), else 1.
GUI_API long guiGetMultipleSheetSize();
// Today as "%Y/%m/%d" (an engine buffer of 32 characters).
GUI_API const wchar_t* guiGetReportDate();
// Kind 3 prepares the holder-optimisation report's rows: what the report calls read until
// guiTermReport (3) is that one computation. Other kinds do nothing; 0.
GUI_API long guiInitReport(long kind);
