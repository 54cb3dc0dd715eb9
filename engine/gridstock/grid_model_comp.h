// The model comparison of the 3-axis height grid: the cut stock against a design grid work
// file (as the design-work build writes it), cell by cell at the nearest design cell. The
// tolerances are bound to the grid's precision (its cell size).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gui_types.h"

struct GridCompareState {
    std::wstring designPath;
    double gouge = 0, uncut = 0; // 0: the edition's default
    bool present = false;
    double usedGouge = 0, usedUncut = 0;
    long gougeCells = 0, uncutCells = 0; // cells beyond each tolerance
    double gougeMax = 0, uncutMax = 0;   // the largest depth below and height above the design
    // Per stock cell (row by row, as the grid's cells) of a present result: the design's
    // height in the stock's height units, -1 where the design has no cell, and what the cell
    // is against it.
    std::vector<int32_t> designHeights;
    std::vector<int8_t> deviations;
};
constexpr int8_t kCellWithinTolerance = 0, kCellGouged = 1, kCellUncut = 2;
GridCompareState& compGridState();

// path[0], dbls[0] gouge, dbls[3] uncut, dbls[6]/[7] the largest uncut and gouge taken,
// flags[2] with dbls[8]/[9] the uncut and gouge tolerances of a present result; flags[4] 1
// when the stock is a comparison result (then dbls[8]/[9] are the stock's tolerances).
void compGridGetSettings(tagGUIPackParams* p);
// dbls[0] gouge and dbls[3] uncut; false (nothing changed) when not finite.
bool compGridSetTolerances(const tagGUIPackParams& p);
// The design work file: 0, or -1 after -7 for a file that is no work file.
long compGridSetDesign(const std::wstring& path);
// 0 done; -1 after reporting -3104 (uncut too large), -3105 (gouge too large), -3108 (no
// design) or the design's read failure.
long compGridCompare();
void compGridDiscard();
// The design work of a shape (STL) file: a 3-axis grid over it at the stock's pitch, written
// to workPath; the stock is left as it was. 0, or -1 after -7 (the shape) or -3912.
long compGridBuildDesignWork(const std::wstring& shapePath, const std::wstring& workPath);
