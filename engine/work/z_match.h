// Z-height matching of the grid stock: the settings the set-up dialog edits and the
// matching of a text file of measured points against the cut stock's heights.
#pragma once
#include <cstdint>
#include <string>

constexpr int kZMatchDelimiterChars = 8; // seven characters and the terminator

struct ZMatchSettings {
    double outTolerance = 0.01;
    double inTolerance = 0.01;
    // Columns counted from 1; 0 or a column beyond a line's words means absent. The start
    // values 1, 2, 3 read x, y and the expected z of a plain "x,y,z" file.
    int32_t xColumn = 1, yColumn = 2, zColumn = 3;
    wchar_t delimiter[kZMatchDelimiterChars] = L",";
};

ZMatchSettings& wrkZMatchSettings();
