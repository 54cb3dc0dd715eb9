// Reading another grid work file beside the engine's model: the file is opened, its header
// checked and its header record parsed, and it is left positioned at its first cell.
#pragma once
#include <cstdio>
#include <string>

#include "gridstock/grid_model.h"
#include "gridstock/grid_work_file.h"

struct GridFileReader {
    std::FILE* f = nullptr;
    GridHeaderBytes record{};
    GridStock model; // the header record's fields; no cells

    GridFileReader() = default;
    GridFileReader(const GridFileReader&) = delete;
    GridFileReader& operator=(const GridFileReader&) = delete;
    ~GridFileReader();

    // 0, -5 (open), -7 (read or rewind), -1700 (empty, short or inconsistent record), -1707
    // (unknown format tag) or the header check's code (strict as wrkCheckFileHeader). The
    // path of the file is the detail of a failure.
    long open(const std::wstring& path, int strict);
    // The next row of the file's cells, the older 4-byte cells converted. 0, -7 or -1700.
    long readRow(GridCell3* cells);
};
