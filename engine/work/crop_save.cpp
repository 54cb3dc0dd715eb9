// Crop save: the base work file supplies the header record and the protected cells, the
// grid in memory every other cell (its height rescaled to the base file's height units).
// Cells of the base rectangle that fall outside the grid keep the base file's cell.
#include "work/crop_save.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_work_file.h"
#include "plat_files.h"
#include "plat_text.h"
#include "work/assembly_list.h"
#include "work/work_file.h"

namespace {

constexpr const wchar_t* kTempPrefix = L".txcrop-";

struct File {
    std::FILE* f = nullptr;
    ~File()
    {
        if (f)
            std::fclose(f);
    }
};

long fail(long code, const std::wstring& path)
{
    ncSetErrorText(path.c_str());
    return code;
}

// The base file's header record, its model fields and the file positioned at its cells.
long openBase(const std::wstring& path, File* base, GridHeaderBytes* record, GridStock* model)
{
    base->f = std::fopen(platToUtf8(path).c_str(), "rb");
    if (!base->f)
        return fail(kGridErrOpen, path);
    const long header = wrkCheckFileHeader(base->f, 0);
    if (header < 0)
        return fail(header, path);
    if (header == 0 && std::fseek(base->f, 0, SEEK_SET) != 0)
        return fail(kGridErrRead, path);
    const size_t got = std::fread(record->data(), 1, record->size(), base->f);
    if (got == 0)
        return fail(kGridErrFormat, path);
    if (got != record->size())
        return fail(std::ferror(base->f) ? kGridErrRead : kGridErrFormat, path);
    const long parsed = grdParseHeader(*record, model);
    return parsed ? fail(parsed, path) : 0;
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

long writeCrop(std::FILE* out, File& base, const GridHeaderBytes& record, const GridStock& baseModel)
{
    const GridStock& g = grdModel();
    int32_t column = 0, row = 0;
    wrkAssemblyCrop(&column, &row);
    char form[kWrkHeaderBytes];
    wrkComposeGridHeader(engState().modeFlags, form);
    if (std::fwrite(form, 1, sizeof form, out) != sizeof form ||
        std::fwrite(record.data(), 1, record.size(), out) != record.size())
        return kGridErrWrite;
    const double factor = baseModel.hs / g.hs;
    std::vector<GridCell3> rowCells(static_cast<size_t>(baseModel.rowLength));
    const int32_t rows = baseModel.cellCount / baseModel.rowLength;
    for (int32_t j = 0; j < rows; ++j) {
        if (std::fread(rowCells.data(), sizeof(GridCell3), rowCells.size(), base.f) != rowCells.size())
            return std::ferror(base.f) ? kGridErrRead : kGridErrFormat;
        for (int32_t i = 0; i < baseModel.rowLength; ++i)
            rowCells[static_cast<size_t>(i)] = cropCell(g, rowCells[static_cast<size_t>(i)], column + i, row + j, factor);
        if (std::fwrite(rowCells.data(), sizeof(GridCell3), rowCells.size(), out) != rowCells.size())
            return kGridErrWrite;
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
    File base;
    GridHeaderBytes record{};
    GridStock baseModel;
    if (const long r = openBase(basePath, &base, &record, &baseModel))
        return r;
    std::wstring temp;
    if (!platMakeTempFile(platFolderOf(path), kTempPrefix, &temp))
        return fail(kGridErrOpen, path);
    File out;
    out.f = std::fopen(platToUtf8(temp).c_str(), "wb");
    long result = out.f ? writeCrop(out.f, base, record, baseModel) : kGridErrOpen;
    if (out.f) {
        const bool closed = std::fclose(out.f) == 0;
        out.f = nullptr;
        if (result == 0 && !closed)
            result = kGridErrWrite;
    }
    if (result == 0 && !platMoveFileOver(temp.c_str(), path))
        result = kGridErrWrite;
    if (result != 0) {
        platRemoveFile(temp.c_str());
        return fail(result, result == kGridErrFormat || result == kGridErrRead ? basePath : path);
    }
    return 0;
}
