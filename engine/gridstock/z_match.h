// Z-height matching of the grid stock: the settings the set-up dialog edits and the
// matching of a text file of measured points against the cut stock's heights.
#pragma once
#include <cstdint>
#include <string>

#include "sl_types.h"
#include "core/engine_status.h"

constexpr int kZMatchDelimiterChars = 8; // seven characters and the terminator

struct ZMatchSettings {
    double outTolerance = 0.01;
    double inTolerance = 0.01;
    // Columns counted from 1; 0 or a column beyond a line's words means absent. The start
    // values 1, 2, 3 read x, y and the expected z of a plain "x,y,z" file.
    int32_t xColumn = 1, yColumn = 2, zColumn = 3;
    wchar_t delimiter[kZMatchDelimiterChars] = L",";
};

ZMatchSettings& grdZMatchSettings();

// Where the matching writes its lines: the run log, or a test's collector; name says which
// file that is when a line cannot be written (null: the log has no name to give).
struct ZMatchLog {
    long (*writeLine)(const std::wstring& line);
    long (*reopen)();
    std::wstring (*name)() = nullptr;
};


// The cut stock's height at (x, y) in the grid modes: the top of the cell's highest
// segment, or the stock's min z for an empty cell, a point outside the grid and any other
// engine mode.
double grdStockHeightAt(double x, double y);
// The query of one point: its z becomes the stock height at its x and y, reported as a
// message that carries the point. Under the grid's diagnosis start-up option x and y are
// cell numbers and each segment of that cell is reported with its cell words first.
void grdReportStockHeight(txpos* point);
// Matches every line of the code-page-932 file against the stock heights, its points taken
// where the work stands as the height query takes them, and writes the verdicts. 0, -5
// when the file cannot be opened, or the first failure of the log. failed, when given,
// names what failed: the measured file or the log.
long zMatchFile(const wchar_t* path, const ZMatchLog& log, std::wstring* failed = nullptr);
