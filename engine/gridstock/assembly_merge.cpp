// Merging work 0's work file into an assembled grid: where the file's cell stands higher
// than the assembled one it replaces it, its height taken into the grid's height units.
// File cells that fall outside the grid are skipped.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/engine_status.h"
#include "core/message_list.h"
#include "gridstock/grid_model.h"
#include "gridstock/assembly_grid.h"
#include "work/assembly.h"
#include "gridstock/grid_file_reader.h"

namespace {

constexpr int32_t kFnAssemblyMerge = 173;

long failAt(long code, int32_t site)
{
    msgSetCauseLocation(msgLocation(kFnAssemblyMerge, site));
    return code;
}

void mergeRow(GridStock& g, const std::vector<GridCell3>& row, int32_t column0, int32_t gridRow, double scale)
{
    if (gridRow < 0 || gridRow > g.ny)
        return;
    for (size_t i = 0; i < row.size(); ++i) {
        const int64_t column = column0 + static_cast<int64_t>(i);
        if (column < 0 || column > g.nx)
            continue;
        GridCell3& cell = g.cells[static_cast<size_t>(gridRow) * static_cast<size_t>(g.rowLength) +
                                  static_cast<size_t>(column)];
        const double scaled = std::trunc((row[i].height & kGridHeightBits) * scale + 0.5);
        const auto height = static_cast<uint16_t>(std::min<double>(scaled, kGridMaxHeight3));
        if ((cell.height & kGridHeightBits) >= height)
            continue;
        cell = row[i];
        cell.height = static_cast<uint16_t>((row[i].height & ~kGridHeightBits) | height);
    }
}

} // namespace

long assemMergeWorkFile(const wchar_t* path)
{
    GridStock& g = grdModel();
    if (!path || !path[0] || g.mode != kGridMode3Axis || g.cells.size() < static_cast<size_t>(g.cellCount))
        return 0;
    GridFileReader file;
    if (const long opened = file.open(path, 1); opened != 0)
        return failAt(opened, 1);
    const GridStock& from = file.model;
    if (from.mode != kGridMode3Axis)
        return 0;
    std::vector<GridCell3> row;
    try {
        row.resize(static_cast<size_t>(from.rowLength));
    } catch (const std::bad_alloc&) {
        return failAt(kEngNoMemory, 2);
    }
    // where the file's cell (0, 0) lies in the grid, both grids counting from their minimum corner
    const int32_t column0 = grdRound((from.originX - g.originX) * g.sx);
    const int32_t row0 = grdRound((from.originY - g.originY) * g.sx);
    const double scale = g.hs / from.hs;
    const int32_t rows = from.cellCount / from.rowLength;
    for (int32_t j = 0; j < rows; ++j) {
        if (const long read = file.readRow(row.data()); read != 0) {
            ncSetErrorText(path);
            return failAt(read, 3);
        }
        mergeRow(g, row, column0, row0 + j, scale);
    }
    return 0;
}
