// The 3-axis grid's work files. Loading reads the header record, checks every count against
// the others before anything is allocated, reads the cells into a buffer of its own and
// only then replaces the model, so a refused or truncated file leaves the model whole.
#include "gridstock/grid_work_file.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "gridstock/five_axis_work_file.h"
#include "gridstock/grid_header_fields.h"
#include "gridstock/grid_model.h"
#include "gridstock/scan_convert.h"
#include "plat_files.h"
#include "plat_text.h"
#include "sl_timing.h"
#include "core/path_registry.h"
#include "gridstock/assembly_grid.h"
#include "work/assembly.h"
#include "work/assembly_list.h"
#include "gridstock/crop_save.h"
#include "stockengine/stock_engine.h"
#include "work/work_file.h"
#include "core/engine_status.h"

using namespace grid_header;

namespace {

constexpr char kFormatTag[] = "ZP0001D";
constexpr char kOldFormatTag[] = "ZP0001C"; // read only: 4-byte cells
constexpr long kGridErrNoReference = -3102;
constexpr long kGridErrReferenceChanged = -3103;
constexpr char kSolid3[] = "SOLID3";
constexpr char kSolid5[] = "SOLID5";
constexpr int32_t kOldShapeCodes[][2] = {{31, 8451}, {32, 8706}, {33, 13056}, {34, 11904}, {35, 11266}, {36, 11522}};
// The bound is exclusive, so the largest count accepted is 2147483647 and every accepted count
// fits the 32-bit cellCount. A square grid of 46340 by 46340 cells (2147395600) passes; one of
// 46341 by 46341 (2147488281) is refused.
constexpr int64_t kMaxCells = int64_t{1} << 31;

// Copies no terminator of its own: it relies on the field already being zero. A new header is
// zero-filled, and writeThroughTemp clears the 64 date bytes first, so no tail of an earlier,
// longer date is left behind.
void putText(GridHeaderBytes& b, size_t at, size_t width, const char* text)
{
    std::memcpy(b.data() + at, text, strnlen(text, width - 1)); // the field stays terminated
}

// The strnlen test requires a terminator inside the field before strcmp runs; without it a field
// filled to its last byte would be compared on into the bytes of the next one.
bool textIs(const GridHeaderBytes& b, size_t at, size_t width, const char* text)
{
    const char* field = reinterpret_cast<const char*>(b.data() + at);
    return strnlen(field, width) < width && std::strcmp(field, text) == 0;
}

// A text field, cut at its width and terminated.
void getText(const GridHeaderBytes& b, size_t at, size_t width, char* out)
{
    const char* field = reinterpret_cast<const char*>(b.data() + at);
    const size_t n = strnlen(field, width - 1);
    std::memcpy(out, field, n);
    std::memset(out + n, 0, width - n);
}

// Maps an older file's code to the current one, for example 32 to 8706. A code that is not in the
// table passes through unchanged, so current codes survive the same call.
int32_t currentShapeCode(int32_t code)
{
    for (const auto& pair : kOldShapeCodes)
        if (code == pair[0])
            return pair[1];
    return code;
}

// Empty when the date cannot be had. writeThroughTemp then refuses to write, because the date is
// the stamp by which a comparison result recognises its reference file.
std::string dateText()
{
    wchar_t date[64] = {};
    if (slGetDate(date, 64) != 0)
        return {};
    return platToUtf8(date);
}

// The failing path becomes the message detail.
long fail(long code, const wchar_t* path)
{
    ncSetErrorText(path ? path : L"");
    return code;
}

bool readAll(std::FILE* f, void* to, size_t bytes) { return std::fread(to, 1, bytes, f) == bytes; }

// The null test lets a holder exist before its file is open, as OpenedWorkFile does. Keep one
// holder per handle, since each one closes what it holds.
struct FileCloser {
    std::FILE* f;
    ~FileCloser()
    {
        if (f)
            std::fclose(f);
    }
};

using BodyWriter = bool (*)(std::FILE* f, const void* body, int64_t count);

// The cells, then the assembly records of the work's assembly list.
bool writeCells(std::FILE* f, const void* cells, int64_t count)
{
    // The count is in cells here, in bytes for writeBodyBytes, and unused by writeModelRecords.
    // The assembly records must follow the cells directly, because loadSolid3 reads them from
    // where the cells end.
    return std::fwrite(cells, sizeof(GridCell3), static_cast<size_t>(count), f) == static_cast<size_t>(count) &&
           wrkWriteAssemblyRecords(f) == 0;
}

bool writeBodyBytes(std::FILE* f, const void* body, int64_t bytes)
{
    return std::fwrite(body, 1, static_cast<size_t>(bytes), f) == static_cast<size_t>(bytes);
}

bool writeModelRecords(std::FILE* f, const void* model, int64_t /*count*/)
{
    return grdWriteSolid5Records(f, *static_cast<const GridStock*>(model));
}

// The grid header record; the bytes written.
size_t wrkWriteGridRecord(std::FILE* f, const GridHeaderBytes& header)
{
    return std::fwrite(header.data(), 1, header.size(), f);
}

// Writes the form header, the grid record and the body in that order, each part only if the one
// before went out whole. The result is judged by the caller, which also removes the partial file.
long writeFile(const std::wstring& path, const GridHeaderBytes& header, BodyWriter body, const void* data,
               int64_t count)
{
    std::FILE* f = std::fopen(platToUtf8(path).c_str(), "wb");
    if (!f)
        return kEngErrOpen;
    char form[kWrkHeaderBytes];
    wrkComposeGridHeader(engState().ncEngineModeFlags, form);
    bool ok = std::fwrite(form, 1, sizeof form, f) == sizeof form &&
              wrkWriteGridRecord(f, header) == header.size() && body(f, data, count);
    // Buffered data may fail only when it is flushed or closed, for instance on a full disk, so
    // both results count. fclose stands first in its condition so that the file is closed even
    // when an earlier write failed.
    ok = std::fflush(f) == 0 && ok;
    return std::fclose(f) == 0 && ok ? 0 : kEngErrWrite;
}

// Stamps the header with the current date and writes the file through a temporary file
// beside the target, renamed over it only when complete.
long writeThroughTemp(const wchar_t* path, GridHeaderBytes header, BodyWriter body, const void* data, int64_t count)
{
    if (!path || !*path)
        return fail(kEngErrOpen, path);
    const std::string date = dateText();
    if (date.empty())
        return fail(kEngOperationFailed, path);
    // The header is a copy by value, so the stamp goes into the file alone and the caller's header
    // keeps its own date field.
    std::fill(header.begin() + kAtDate, header.begin() + kAtDate + 64, 0);
    putText(header, kAtDate, 64, date.c_str());
    std::wstring temp;
    if (!platMakeTempFile(platFolderOf(path), L".txgrid-", &temp))
        return fail(kEngErrOpen, path);
    const long written = writeFile(temp, header, body, data, count);
    // The move is tried only after a complete write, so a failed write does not touch an existing
    // target. Either failure removes the temporary file; a failed move is reported as a write
    // error.
    if (written != 0 || !platMoveFileOver(temp.c_str(), path)) {
        platRemoveFile(temp.c_str());
        return fail(written != 0 ? written : kEngErrWrite, path);
    }
    return 0;
}

// The "%ldMB" detail of a file that needs more than the budget.
long tooLarge(int64_t bytes)
{
    wchar_t detail[32];
    // Whole binary megabytes plus one, so the figure is above the real need: 314572800 bytes (300
    // << 20) are shown as 301MB.
    swprintf(detail, 32, L"%ldMB", static_cast<long>(bytes >> 20) + 1);
    ncSetErrorText(detail);
    return kMsgGridNoMemory;
}

// Reads the cells into the caller's buffer, leaving the model alone. The budget is checked before
// the allocation, so a header with a huge count is refused with its size as the detail instead of
// being allocated.
long readCells(std::FILE* f, const GridStock& loaded, std::vector<GridCell3>* cells, int64_t budget)
{
    const int64_t bytes = static_cast<int64_t>(loaded.cellCount) * static_cast<int64_t>(sizeof(GridCell3));
    if (bytes > budget)
        return tooLarge(bytes);
    try {
        cells->resize(static_cast<size_t>(loaded.cellCount));
    } catch (const std::bad_alloc&) {
        return kMsgGridNoMemory;
    }
    // A short read has two causes: with the stream's error flag set it is a read error, otherwise
    // the file ended early and counts as malformed.
    const auto failed = [f] { return std::ferror(f) ? kEngErrRead : kEngErrFormat; };
    // Current cells are read as raw memory, just as writeCells writes them, so the layout of
    // GridCell3 is part of the file format. Changing it needs a new format tag.
    if (loaded.formatVersion != 0)
        return readAll(f, cells->data(), static_cast<size_t>(bytes)) ? 0 : failed();
    // Older cells are widened one row at a time, so the extra buffer is only a row long. The last
    // row cannot overrun the cells, because parseSolid3Fields has checked that cellCount is a
    // whole number of rows.
    std::vector<uint8_t> row(static_cast<size_t>(loaded.rowLength) * 4);
    for (size_t at = 0; at < cells->size(); at += static_cast<size_t>(loaded.rowLength)) {
        if (!readAll(f, row.data(), row.size()))
            return failed();
        for (size_t i = 0; i < static_cast<size_t>(loaded.rowLength); ++i)
            (*cells)[at + i] = wrkConvertOldCell(row.data() + 4 * i);
    }
    return 0;
}

// A comparison result names the reference work it was compared with: that file, or the file
// of its name in the engine's work folder, must still carry the stamp.
long wrkCheckReferenceWork(const GridStock& g)
{
    const std::wstring path = platFromUtf8(std::string(g.referencePath, strnlen(g.referencePath, sizeof g.referencePath)));
    std::FILE* f = std::fopen(platToUtf8(path).c_str(), "rb");
    // The part after the last slash or backslash, or the whole text when there is neither:
    // "D:\ref\a.wrk" gives "a.wrk". That name is then tried in the work folder, which finds the
    // reference after it was moved there or when its path came from another system.
    const std::wstring name = path.substr(path.find_last_of(L"/\\") == std::wstring::npos ? 0 : path.find_last_of(L"/\\") + 1);
    if (!f && !name.empty() && !engState().workDirectory.empty())
        f = std::fopen(platToUtf8(engState().workDirectory + L"/" + name).c_str(), "rb");
    if (!f) {
        ncSetErrorText(name.c_str());
        return kGridErrNoReference;
    }
    FileCloser closer{f};
    const long form = wrkCheckFileHeader(f, 0);
    if (form < 0 || (form == 0 && std::fseek(f, 0, SEEK_SET) != 0)) {
        ncSetErrorText(name.c_str());
        pathSetName(kPathWorkFile, 0, L"", kPathEmptyPath);
        return form < 0 ? form : kEngErrRead;
    }
    GridHeaderBytes header{};
    if (!readAll(f, header.data(), header.size()))
        return std::ferror(f) ? kEngErrRead : kEngErrFormat;
    char date[64];
    getText(header, kAtDate, sizeof date, date);
    // The dates are compared as plain text. Each save through writeThroughTemp stamps the file
    // anew, so a reference saved again under another date no longer matches, even if its grid is
    // the same.
    return std::strcmp(date, g.referenceDate) == 0 ? 0 : kGridErrReferenceChanged;
}

// The current model's budget comes first, then the engine's memory setting, then 256 MB (268435456
// bytes). The budget recorded in the file being loaded plays no part here.
int64_t modelBudget()
{
    const GridStock& g = grdModel();
    if (g.budget > 0)
        return g.budget;
    const uint64_t memory = engState().modelMemoryBytes;
    return memory ? static_cast<int64_t>(memory) : int64_t{256} << 20;
}

// The old model is given up here, so callers must have finished reading and checking first. The
// budget and owner are set after the move, which would otherwise leave the file's recorded budget
// in force; the cells are swapped in, not copied.
long installCells(GridStock&& loaded, std::vector<GridCell3>& cells, int64_t budget, int32_t work)
{
    GridStock& g = grdModel();
    grdFreeModel();
    g = std::move(loaded);
    g.cells.swap(cells);
    g.budget = budget;
    g.ownerWork = work;
    return 0;
}

long loadSolid3(std::FILE* f, GridStock&& loaded, int32_t work, const wchar_t* path)
{
    std::vector<GridCell3> cells;
    const int64_t budget = modelBudget();
    if (const long read = readCells(f, loaded, &cells, budget); read != 0)
        return read;
    if (const long assembly = wrkReadAssemblyRecords(f, path); assembly < 0)
        return assembly;
    // An empty reference date marks an ordinary work. For a comparison result the reference is
    // checked before installCells, so a missing or changed one is refused while the old model
    // still stands.
    if (loaded.referenceDate[0] != 0)
        if (const long reference = wrkCheckReferenceWork(loaded); reference != 0)
            return reference;
    // readCells needed the file's version to pick the cell size. The cells in memory now have the
    // current form whatever the file held, so the version must say so.
    loaded.formatVersion = 1;
    installCells(std::move(loaded), cells, budget, work);
    // work 0's parts (its jigs) go back into the grid around it
    return work == 0 ? assemRebuildFromWorkFile(path) : 0;
}

// The records of a "SOLID5" body, once the memory they go to (bytes) fits the engine's.
long readRecords(std::FILE* f, const GridStock& loaded, int64_t bytes, std::vector<CellRecord>* records)
{
    if (bytes > modelBudget())
        return tooLarge(bytes);
    // The second test holds the file to the budget in its own header: a grid that needs more than
    // that contradicts itself and counts as malformed, not as short of memory.
    if (grdSolid5Bytes(loaded) > loaded.budget)
        return kEngErrFormat;
    try {
        return grdReadSolid5Records(f, loaded, records);
    } catch (const std::bad_alloc&) {
        return kMsgGridNoMemory;
    }
}

long loadSolid5(std::FILE* f, GridStock&& loaded, int32_t work)
{
    std::vector<CellRecord> records;
    if (const long read = readRecords(f, loaded, grdSolid5Bytes(loaded), &records); read != 0)
        return read;
    loaded.formatVersion = 1;
    if (const long installed = grdInstallSolid5(std::move(loaded), records); installed != 0)
        return installed;
    // The owner is set on the installed model, because loaded has been moved from by then.
    grdModel().ownerWork = work;
    return 0;
}

// A "SOLID5" body into the 3-axis grid: every cell keeps its top.
long loadSolid5AsCells(std::FILE* f, GridStock&& loaded, int32_t work)
{
    // The cells to be kept and the records to be read are each measured against the budget. The
    // records are counted by nextFresh rather than by grdSolid5Bytes, since no 5-axis grid is
    // installed here.
    const int64_t budget = modelBudget();
    const int64_t cellBytes = static_cast<int64_t>(loaded.cellCount) * static_cast<int64_t>(sizeof(GridCell3));
    const int64_t recordBytes = static_cast<int64_t>(loaded.nextFresh) * static_cast<int64_t>(sizeof(CellRecord));
    if (cellBytes > budget)
        return tooLarge(cellBytes);
    std::vector<CellRecord> records;
    if (const long read = readRecords(f, loaded, recordBytes, &records); read != 0)
        return read;
    std::vector<GridCell3> cells = grdCellsOfRecords(loaded, records);
    // The mode and the kind text must change together: later code chooses its path by the mode,
    // and the grid is no longer what the file's header called it.
    loaded.mode = kGridMode3Axis;
    std::memset(loaded.kind, 0, sizeof loaded.kind);
    std::strncpy(loaded.kind, kSolid3, sizeof loaded.kind - 1);
    installCells(std::move(loaded), cells, budget, work);
    stkConversionWarnings() = kGridConvertedTo3Axis;
    return 0;
}

// A "SOLID3" body into the 5-axis grid: one span per cell from the floor to its height.
long loadSolid3AsRecords(std::FILE* f, GridStock&& loaded, int32_t work)
{
    std::vector<GridCell3> cells;
    const int64_t budget = modelBudget();
    if (const long read = readCells(f, loaded, &cells, budget); read != 0)
        return read;
    loaded.formatVersion = 1;
    loaded.mode = kGridMode5Axis;
    std::memset(loaded.kind, 0, sizeof loaded.kind);
    std::strncpy(loaded.kind, kSolid5, sizeof loaded.kind - 1);
    // The file's own budget is replaced before installing, so the new model keeps the engine's
    // limit. A "SOLID3" header carries only a cell count and a row length, so the 5-axis layout
    // has to be worked out before its size can be checked.
    loaded.budget = budget;
    grdLayoutSolid5(loaded);
    if (const int64_t bytes = grdSolid5Bytes(loaded); bytes > budget)
        return tooLarge(bytes);
    const auto shade = static_cast<uint16_t>(shadeFromNormal(0, 0, -1));
    if (const long installed = grdInstallSolid5(std::move(loaded), grdRecordsOfCells(cells, shade)); installed != 0)
        return installed;
    grdModel().ownerWork = work;
    stkConversionWarnings() = kGridConvertedTo5Axis;
    return 0;
}

// Loads the body of a parsed header into the engine's grid kind, converting the other kind.
long loadBody(std::FILE* f, const GridHeaderBytes& header, GridStock&& loaded, int32_t engineMode, int32_t work,
              const wchar_t* path)
{
    if (loaded.mode == engineMode)
        return engineMode == kGridMode3Axis ? loadSolid3(f, std::move(loaded), work, path)
                                            : loadSolid5(f, std::move(loaded), work);
    // A comparison result belongs to its kind's reference file.
    if (header[kAtReferenceDate] != 0)
        return kGridErrKindOfReference;
    return engineMode == kGridMode3Axis ? loadSolid5AsCells(f, std::move(loaded), work)
                                        : loadSolid3AsRecords(f, std::move(loaded), work);
}

} // namespace

// Starts from a zeroed record, so text fields end in zeros. Savers pass an empty date, as
// writeThroughTemp fills it in. The fields must stay in step with grdParseHeader, which reads them
// at the same offsets.
GridHeaderBytes grdSerialiseHeader(const GridStock& g, const char* date)
{
    GridHeaderBytes b{};
    const bool fiveAxis = g.mode == kGridMode5Axis;
    putText(b, kAtTag, 9, kFormatTag);
    putText(b, kAtKind, 16, fiveAxis ? kSolid5 : kSolid3);
    putText(b, kAtDate, 64, date ? date : "");
    putText(b, kAtReferencePath, sizeof g.referencePath, g.referencePath);
    putText(b, kAtReferenceDate, sizeof g.referenceDate, g.referenceDate);
    if (fiveAxis) {
        grdPutSolid5Fields(b, g);
    } else {
        put<int32_t>(b, kAtCellCount, g.cellCount);
        put<int32_t>(b, kAtRowLength, g.rowLength);
    }
    put(b, kAtOrigin, g.origin);
    const double box[6] = {g.originX, g.originY, g.originZ, g.maxx, g.maxy, g.maxz};
    std::memcpy(b.data() + kAtBox, box, sizeof box);
    put(b, kAtSx, g.sx);
    put(b, kAtHs, g.hs);
    put(b, kAtSy, g.sy);
    put(b, kAtSxOverHs, g.hs > 0 ? g.sx / g.hs : 0.0);
    put(b, kAtHeight, g.stockHeight > 0 ? g.stockHeight : g.maxz - g.originZ);
    put<int32_t>(b, kAtNx, g.nx);
    put<int32_t>(b, kAtNy, g.ny);
    put<int32_t>(b, kAtShape, g.shapeCode);
    std::memcpy(b.data() + kAtShapeSizes, g.shapeSizes, sizeof g.shapeSizes);
    put(b, kAtPitch, g.pitch);
    std::memcpy(b.data() + kAtCompareTolerances, g.compareTolerances, sizeof g.compareTolerances);
    std::memcpy(b.data() + kAtViewMatrix, g.viewMatrix, sizeof g.viewMatrix);
    put<int16_t>(b, kAtColourKind, g.colourKind);
    put<int16_t>(b, kAtColour, static_cast<int16_t>(g.cutColour));
    put(b, kAtCellVolume, g.cellVolume);
    put(b, kAtCellCube, g.cellSize * g.cellSize * g.cellSize);
    put(b, kAtCellSize, g.cellSize);
    put(b, kAtHeightUnit, g.heightUnit);
    // The field is 32 bits wide, so a larger budget is stored as 2147483647. grdTakeBuiltAsLoaded
    // relies on seeing that difference.
    put<int32_t>(b, kAtBudget, static_cast<int32_t>(std::min<int64_t>(g.budget, INT32_MAX)));
    put<int32_t>(b, kAtWorkCount, std::max(g.workCount - 1, 0));
    return b;
}

namespace {

// The counts of a "SOLID3" record.
long parseSolid3Fields(const GridHeaderBytes& b, GridStock* g)
{
    // With nx 99 and ny 49 the row length must be 100 and the cell count 5000. The products are
    // taken in 64 bits so that bad counts cannot wrap around into matching ones.
    const int32_t rowLength = get<int32_t>(b, kAtRowLength), cellCount = get<int32_t>(b, kAtCellCount);
    const int64_t cells = (static_cast<int64_t>(g->nx) + 1) * (static_cast<int64_t>(g->ny) + 1);
    if (rowLength != static_cast<int64_t>(g->nx) + 1 || cells != cellCount)
        return kEngErrFormat;
    g->rowLength = rowLength;
    g->cellCount = cellCount;
    return 0;
}

// The record's cell format: 0 for the older 4-byte cells, 1 for the current ones, else -1707.
long wrkGridFormatVersion(const GridHeaderBytes& b)
{
    if (textIs(b, kAtTag, 9, kOldFormatTag))
        return 0;
    return textIs(b, kAtTag, 9, kFormatTag) ? 1 : kGridErrVersion;
}

} // namespace

// Fills a local grid and moves it to out only at the end, so a refused header leaves out
// unchanged. Values that size or scale the grid are refused when bad; lesser ones are replaced by
// defaults.
long grdParseHeader(const GridHeaderBytes& b, GridStock* out)
{
    const long version = wrkGridFormatVersion(b);
    if (version < 0)
        return version;
    const bool oldCells = version == 0;
    const bool fiveAxis = textIs(b, kAtKind, 16, kSolid5);
    if (!fiveAxis && !textIs(b, kAtKind, 16, kSolid3))
        return kEngErrFormat;
    double box[6];
    std::memcpy(box, b.data() + kAtBox, sizeof box);
    const double sx = get<double>(b, kAtSx), hs = get<double>(b, kAtHs);
    const int32_t nx = get<int32_t>(b, kAtNx), ny = get<int32_t>(b, kAtNy);
    for (double v : box)
        if (!std::isfinite(v))
            return kEngErrFormat;
    // The comparisons are written negated so that a NaN scale fails them too. The box may have no
    // extent in y, but needs some in x and z.
    if (!(box[3] > box[0]) || !(box[4] >= box[1]) || !(box[5] > box[2]) || !(sx > 0) || !std::isfinite(sx) ||
        !(hs > 0) || !std::isfinite(hs))
        return kEngErrFormat;
    if (nx < 1 || ny < 1 || (static_cast<int64_t>(nx) + 1) * (static_cast<int64_t>(ny) + 1) >= kMaxCells)
        return kEngErrFormat;
    GridStock g;
    g.mode = fiveAxis ? kGridMode5Axis : kGridMode3Axis;
    std::strncpy(g.kind, fiveAxis ? kSolid5 : kSolid3, sizeof g.kind - 1);
    g.originX = box[0], g.originY = box[1], g.originZ = box[2], g.maxx = box[3], g.maxy = box[4], g.maxz = box[5];
    g.origin = get<txpos>(b, kAtOrigin);
    g.sx = sx;
    g.hs = hs;
    g.sy = get<double>(b, kAtSy);
    const double pitch = get<double>(b, kAtPitch);
    // An absent or unusable pitch falls back to the cell size: with sx 4 it becomes 0.25.
    g.pitch = pitch > 0 && std::isfinite(pitch) ? pitch : 1.0 / sx;
    g.nx = nx, g.ny = ny;
    g.budget = get<int32_t>(b, kAtBudget);
    if (const long counts = fiveAxis ? grdParseSolid5Fields(b, &g, oldCells) : parseSolid3Fields(b, &g); counts != 0)
        return counts;
    g.shapeCode = currentShapeCode(get<int32_t>(b, kAtShape));
    std::memcpy(g.shapeSizes, b.data() + kAtShapeSizes, sizeof g.shapeSizes);
    for (double& v : g.shapeSizes)
        v = std::isfinite(v) ? v : 0.0;
    const double height = get<double>(b, kAtHeight);
    g.stockHeight = std::isfinite(height) ? height : 0.0;
    getText(b, kAtReferencePath, sizeof g.referencePath, g.referencePath);
    getText(b, kAtReferenceDate, sizeof g.referenceDate, g.referenceDate);
    std::memcpy(g.compareTolerances, b.data() + kAtCompareTolerances, sizeof g.compareTolerances);
    std::memcpy(g.viewMatrix, b.data() + kAtViewMatrix, sizeof g.viewMatrix);
    g.colourKind = get<int16_t>(b, kAtColourKind);
    // The colour is stored as a signed 16-bit value and cast back, which restores the upper half
    // of the range: 40000 is stored as -25536 and read as 40000.
    g.cutColour = static_cast<uint16_t>(get<int16_t>(b, kAtColour));
    // Cell size, height unit and volume are derived again from the checked scales, so the stored
    // copies cannot disagree with them.
    g.cellSize = 1.0 / sx;
    g.heightUnit = 1.0 / hs;
    g.cellVolume = g.cellSize * g.cellSize * g.heightUnit;
    g.formatVersion = oldCells ? 0 : 1;
    *out = std::move(g);
    return 0;
}

// The cells must number at least cellCount, and the header must carry that same count; neither is
// checked here, and a reader sizes its buffer from the header.
long wrkWriteGrid3File(const wchar_t* path, GridHeaderBytes header, const GridCell3* cells, int32_t cellCount)
{
    return writeThroughTemp(path, header, writeCells, cells, cellCount);
}

long wrkWriteGrid5File(const wchar_t* path, GridHeaderBytes header, const GridStock& g)
{
    return writeThroughTemp(path, header, writeModelRecords, &g, 0);
}

long grdWriteWorkFileBody(const wchar_t* path, GridHeaderBytes header, const void* body, size_t bytes)
{
    return writeThroughTemp(path, header, writeBodyBytes, body, static_cast<int64_t>(bytes));
}

long wrkSaveGridWork(int32_t /*work*/, const wchar_t* path)
{
    const GridStock& g = grdModel();
    if (g.mode == kGridMode5Axis && !g.blocks.empty())
        return wrkWriteGrid5File(path, grdSerialiseHeader(g, ""), g);
    // Also catches a 5-axis model without blocks, which falls through from above. The size test
    // keeps the write from running past the end of the cells.
    if (g.mode != kGridMode3Axis || g.cells.size() < static_cast<size_t>(g.cellCount))
        return kEngFailed;
    if (wrkAssemblyCrop(nullptr, nullptr))
        return wrkCropSaveGrid(path);
    return wrkWriteGrid3File(path, grdSerialiseHeader(g, ""), g.cells.data(), g.cellCount);
}

namespace {

int32_t engineGridMode()
{
    const int32_t modeFlags = engState().ncEngineModeFlags;
    // The 3-axis flag wins when both are set; 0 means the engine has no height grid, and
    // openWorkFile then refuses every file.
    return (modeFlags & kModeGrid3Axis) ? kGridMode3Axis : (modeFlags & kModeGridMultiAxis) ? kGridMode5Axis : 0;
}

// An open work file with its header read: the file at the body.
struct OpenedWorkFile {
    FileCloser file{nullptr};
    GridHeaderBytes header{};
    GridStock loaded;
};

// Opens a work file and reads its header; 0, or the failure with the path as detail.
long openWorkFile(const wchar_t* path, OpenedWorkFile& w)
{
    if (engineGridMode() == 0)
        return fail(kEngErrFormat, path);
    std::FILE* f = path ? std::fopen(platToUtf8(path).c_str(), "rb") : nullptr;
    if (!f)
        return fail(kEngErrOpen, path);
    w.file.f = f;
    const long form = wrkCheckFileHeader(f, 1);
    if (form < 0)
        return fail(form, path);
    // A form of 0 means the grid record begins at the very start of the file, so the bytes read by
    // the check must be read again.
    if (form == 0 && std::fseek(f, 0, SEEK_SET) != 0)
        return fail(kEngErrRead, path);
    if (!readAll(f, w.header.data(), w.header.size()))
        return fail(std::ferror(f) ? kEngErrRead : kEngErrFormat, path);
    if (const long parsed = grdParseHeader(w.header, &w.loaded); parsed != 0)
        return fail(parsed, path);
    return 0;
}

// Reads a grid work file into the engine's grid for the work; 0 or the failure.
long wrkReadGridFile(const wchar_t* path, int32_t work)
{
    OpenedWorkFile w;
    if (const long opened = openWorkFile(path, w); opened != 0)
        return opened;
    const long read = loadBody(w.file.f, w.header, std::move(w.loaded), engineGridMode(), work, path);
    // The megabytes detail of a file too large and the missing reference's name stay; other
    // failures name the file.
    return read == 0 || read == kMsgGridNoMemory || read == kGridErrNoReference ? read : fail(read, path);
}

} // namespace

// Reads the header only and leaves the model alone, so a body that is cut short shows up only in
// the load itself.
long grdCheckWorkFile(const wchar_t* path)
{
    OpenedWorkFile w;
    if (const long opened = openWorkFile(path, w); opened != 0)
        return opened;
    // a comparison result belongs to its kind's reference file
    if (w.loaded.mode != engineGridMode() && w.header[kAtReferenceDate] != 0)
        return fail(kGridErrKindOfReference, path);
    return 0;
}

long wrkLoadGridWork(int32_t work, const wchar_t* path, const txpos* /*position*/, const txpos* /*rotation*/)
{
    // Cleared before reading, so a warning found afterwards belongs to this load. The assembly
    // list is emptied first as well, before loadSolid3 reads the file's records.
    stkConversionWarnings() = 0;
    wrkResetAssemblyList(nullptr);
    return wrkReadGridFile(path, work);
}

// Gives a freshly built 5-axis grid the state a save and load would, without a file: the header
// fields go through the record and back, and the body is moved across. The tests come before the
// first move, so false leaves the model whole.
bool grdTakeBuiltAsLoaded(int32_t work)
{
    GridStock& g = grdModel();
    if (g.mode != kGridMode5Axis || engineGridMode() != kGridMode5Axis || g.blocks.empty())
        return false;
    GridStock loaded;
    if (grdParseHeader(grdSerialiseHeader(g, ""), &loaded) != 0 || loaded.budget != g.budget)
        return false;
    stkConversionWarnings() = 0;
    wrkResetAssemblyList(nullptr);
    loaded.formatVersion = 1;
    loaded.workCount = g.workCount; // of the same budget
    loaded.blocks = std::move(g.blocks);
    loaded.rows = std::move(g.rows);
    loaded.pool1 = std::move(g.pool1);
    loaded.pool2 = std::move(g.pool2);
    loaded.ownerWork = work;
    g = std::move(loaded);
    return true;
}

// An older file's 4-byte cell: two colour bytes, then the height with their flags in bits 14
// and 15.
GridCell3 wrkConvertOldCell(const uint8_t* b)
{
    // The height word has its low byte first. Bytes 0x34 and 0x52 give 0x5234: bit 14 is set for
    // the first colour, bit 15 is clear for the second, and the height is 0x1234, or 4660.
    const uint16_t word = static_cast<uint16_t>(b[2] | (b[3] << 8));
    return {grdOldColourWord(b[0], word & 0x4000), grdOldColourWord(b[1], word & 0x8000),
            static_cast<uint16_t>(word & kGridHeightBits)};
}

uint16_t grdOldColourWord(uint8_t byte, bool flag)
{
    // The top three bits choose the group, with 0 and 1 both giving group 0; the flag adds 7,
    // except to group 6. Byte 0x45 gives group 1 and low bits 5, so 261, or 2053 with the flag.
    int k = byte >> 5;
    k = k ? k - 1 : 0;
    if (flag && k != 6)
        k += 7;
    return static_cast<uint16_t>(k * 256 + (byte & 31));
}
