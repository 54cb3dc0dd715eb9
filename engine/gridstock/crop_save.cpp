// Crop save: the base work file supplies the header record and the protected cells, the
// grid in memory every other cell (its height rescaled to the base file's height units).
// Cells of the base rectangle that fall outside the grid keep the base file's cell.
#include "gridstock/crop_save.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "gridstock/grid_header_fields.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_work_file.h"
#include "plat_files.h"
#include "plat_text.h"
#include "work/assembly_list.h"
#include "gridstock/grid_file_reader.h"
#include "work/work_file.h"

namespace {

constexpr const wchar_t* kTempPrefix = L".txcrop-";
constexpr char kCurrentFormatTag[] = "ZP0001D";

long fail(long code, const std::wstring& path)
{
    ncSetErrorText(path.c_str());
    return code;
}

// The crop cell for base cell (i, j): the base cell where the grid holds a jig (or has no
// cell there), else the grid's cell with its height in the base file's units.
GridCell3 cropCell(const GridStock& g, const GridCell3& baseCell, int32_t column, int32_t row, double factor)
{
    if (column < 0 || row < 0 || column > g.nx || row > g.ny)
        return baseCell;
    const GridCell3& c = g.cells[static_cast<size_t>(row) * static_cast<size_t>(g.rowLength) + static_cast<size_t>(column)];
    if (c.height & kGridProtectedBit)
        return baseCell;
    GridCell3 out = c;
    const double h = std::trunc((c.height & kGridHeightBits) * factor + 0.5);
    out.height = static_cast<uint16_t>(std::min<double>(h, kGridMaxHeight3));
    return out;
}

long writeCrop(std::FILE* out, GridFileReader& base)
{
    const GridStock& g = grdModel();
    int32_t column = 0, row = 0;
    wrkAssemblyCrop(&column, &row);
    char form[kWrkHeaderBytes];
    wrkComposeGridHeader(engState().ncEngineModeFlags, form);
    GridHeaderBytes record = base.record;
    if (base.model.formatVersion == 0) // an older base: its cells go out in the current form
        std::memcpy(record.data() + grid_header::kAtTag, kCurrentFormatTag, sizeof kCurrentFormatTag);
    if (std::fwrite(form, 1, sizeof form, out) != sizeof form ||
        std::fwrite(record.data(), 1, record.size(), out) != record.size())
        return kEngErrWrite;
    const GridStock& baseModel = base.model;
    const double factor = baseModel.hs / g.hs;
    std::vector<GridCell3> rowCells(static_cast<size_t>(baseModel.rowLength));
    const int32_t rows = baseModel.cellCount / baseModel.rowLength;
    for (int32_t j = 0; j < rows; ++j) {
        if (const long read = base.readRow(rowCells.data()); read != 0)
            return read;
        for (int32_t i = 0; i < baseModel.rowLength; ++i)
            rowCells[static_cast<size_t>(i)] = cropCell(g, rowCells[static_cast<size_t>(i)], column + i, row + j, factor);
        if (std::fwrite(rowCells.data(), sizeof(GridCell3), rowCells.size(), out) != rowCells.size())
            return kEngErrWrite;
    }
    return wrkWriteAssemblyRecords(out);
}

} // namespace

long wrkCropSaveGrid(const wchar_t* path)
{
    const GridStock& g = grdModel();
    const std::wstring& basePath = wrkAssemblyBasePath();
    if (!path || g.mode != kGridMode3Axis || basePath.empty() || !(g.hs > 0))
        return kEngFailed;
    GridFileReader base;
    if (const long r = base.open(basePath, 0))
        return r;
    std::wstring temp;
    if (!platMakeTempFile(platFolderOf(path), kTempPrefix, &temp))
        return fail(kEngErrOpen, path);
    std::FILE* out = std::fopen(platToUtf8(temp).c_str(), "wb");
    long result = out ? writeCrop(out, base) : kEngErrOpen;
    if (out && std::fclose(out) != 0 && result == 0)
        result = kEngErrWrite;
    if (result == 0 && !platMoveFileOver(temp.c_str(), path))
        result = kEngErrWrite;
    if (result != 0) {
        platRemoveFile(temp.c_str());
        return fail(result, result == kEngErrFormat || result == kEngErrRead ? basePath : path);
    }
    return 0;
}
