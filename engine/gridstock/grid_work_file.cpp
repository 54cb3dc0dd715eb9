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
#include "gridstock/grid_model.h"
#include "plat_files.h"
#include "plat_text.h"
#include "sl_timing.h"
#include "work/stock_engine_slots.h"
#include "work/work_file.h"

namespace {

constexpr char kFormatTag[] = "ZP0001D";
constexpr char kSolid3[] = "SOLID3";
constexpr int32_t kOldShapeCodes[][2] = {{31, 8451}, {32, 8706}, {33, 13056}, {34, 11904}, {35, 11266}, {36, 11522}};
constexpr int64_t kMaxCells = int64_t{1} << 31;

// Offsets of the header record.
enum : size_t {
    kAtTag = 0,
    kAtKind = 9,
    kAtDate = 25,
    kAtCellCount = 416,
    kAtRowLength = 420,
    kAtOrigin = 568,
    kAtBox = 592,
    kAtSx = 640,
    kAtHs = 648,
    kAtSy = 656,
    kAtSxOverHs = 664,
    kAtHeight = 672,
    kAtNx = 688,
    kAtNy = 692,
    kAtShape = 704,
    kAtPitch = 752,
    kAtColour = 838,
    kAtCellVolume = 896,
    kAtCellCube = 904,
    kAtCellSize = 912,
    kAtHeightUnit = 920,
    kAtBudget = 948,
    kAtWorkCount = 952,
};

template <typename T>
void put(GridHeaderBytes& b, size_t at, T v)
{
    std::memcpy(b.data() + at, &v, sizeof v);
}

template <typename T>
T get(const GridHeaderBytes& b, size_t at)
{
    T v;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

void putText(GridHeaderBytes& b, size_t at, size_t width, const char* text)
{
    std::strncpy(reinterpret_cast<char*>(b.data() + at), text, width - 1);
}

bool textIs(const GridHeaderBytes& b, size_t at, size_t width, const char* text)
{
    const char* field = reinterpret_cast<const char*>(b.data() + at);
    return strnlen(field, width) < width && std::strcmp(field, text) == 0;
}

int32_t currentShapeCode(int32_t code)
{
    for (const auto& pair : kOldShapeCodes)
        if (code == pair[0])
            return pair[1];
    return code;
}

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

struct FileCloser {
    std::FILE* f;
    ~FileCloser()
    {
        if (f)
            std::fclose(f);
    }
};

long writeFile(const std::wstring& path, const GridHeaderBytes& header, const GridCell3* cells, int32_t cellCount)
{
    std::FILE* f = std::fopen(platToUtf8(path).c_str(), "wb");
    if (!f)
        return kGridErrOpen;
    char form[kWrkHeaderBytes];
    wrkComposeGridHeader(engState().modeFlags, form);
    bool ok = std::fwrite(form, 1, sizeof form, f) == sizeof form &&
              std::fwrite(header.data(), 1, header.size(), f) == header.size() &&
              std::fwrite(cells, sizeof(GridCell3), static_cast<size_t>(cellCount), f) ==
                  static_cast<size_t>(cellCount);
    ok = std::fflush(f) == 0 && ok;
    return std::fclose(f) == 0 && ok ? 0 : kGridErrWrite;
}

// Reads the body after the form-A header (or from byte 0 without one) into a model copy.
long readBody(std::FILE* f, GridStock* loaded, std::vector<GridCell3>* cells, int64_t budget, const wchar_t* path)
{
    GridHeaderBytes header{};
    if (!readAll(f, header.data(), header.size()))
        return fail(std::ferror(f) ? kGridErrRead : kGridErrFormat, path);
    if (const long parsed = grdParseHeader(header, loaded); parsed != 0)
        return fail(parsed, path);
    const int64_t bytes = static_cast<int64_t>(loaded->cellCount) * static_cast<int64_t>(sizeof(GridCell3));
    if (bytes > budget) {
        wchar_t detail[32];
        swprintf(detail, 32, L"%ldMB", static_cast<long>(bytes >> 20) + 1);
        ncSetErrorText(detail);
        return kGridErrMemory;
    }
    try {
        cells->resize(static_cast<size_t>(loaded->cellCount));
    } catch (const std::bad_alloc&) {
        return fail(kGridErrMemory, path);
    }
    if (!readAll(f, cells->data(), static_cast<size_t>(bytes)))
        return fail(std::ferror(f) ? kGridErrRead : kGridErrFormat, path);
    return 0;
}

int64_t modelBudget()
{
    const GridStock& g = grdModel();
    if (g.budget > 0)
        return g.budget;
    const uint64_t memory = engState().modelMemoryBytes;
    return memory ? static_cast<int64_t>(memory) : int64_t{256} << 20;
}

} // namespace

GridHeaderBytes grdSerialiseHeader(const GridStock& g, const char* date)
{
    GridHeaderBytes b{};
    putText(b, kAtTag, 9, kFormatTag);
    putText(b, kAtKind, 16, kSolid3);
    putText(b, kAtDate, 64, date ? date : "");
    put<int32_t>(b, kAtCellCount, g.cellCount);
    put<int32_t>(b, kAtRowLength, g.rowLength);
    put(b, kAtOrigin, g.origin);
    const double box[6] = {g.minx, g.miny, g.minz, g.maxx, g.maxy, g.maxz};
    std::memcpy(b.data() + kAtBox, box, sizeof box);
    put(b, kAtSx, g.sx);
    put(b, kAtHs, g.hs);
    put(b, kAtSy, g.sy);
    put(b, kAtSxOverHs, g.hs > 0 ? g.sx / g.hs : 0.0);
    put(b, kAtHeight, g.maxz - g.minz);
    put<int32_t>(b, kAtNx, g.nx);
    put<int32_t>(b, kAtNy, g.ny);
    put<int32_t>(b, kAtShape, g.shapeCode);
    put(b, kAtPitch, g.pitch);
    put<int16_t>(b, kAtColour, static_cast<int16_t>(g.cutColour));
    put(b, kAtCellVolume, g.cellVolume);
    put(b, kAtCellCube, g.cellSize * g.cellSize * g.cellSize);
    put(b, kAtCellSize, g.cellSize);
    put(b, kAtHeightUnit, g.heightUnit);
    put<int32_t>(b, kAtBudget, static_cast<int32_t>(std::min<int64_t>(g.budget, INT32_MAX)));
    put<int32_t>(b, kAtWorkCount, std::max(g.workCount - 1, 0));
    return b;
}

long grdParseHeader(const GridHeaderBytes& b, GridStock* out)
{
    if (!textIs(b, kAtTag, 9, kFormatTag))
        return kGridErrVersion;
    if (!textIs(b, kAtKind, 16, kSolid3))
        return kGridErrFormat;
    double box[6];
    std::memcpy(box, b.data() + kAtBox, sizeof box);
    const double sx = get<double>(b, kAtSx), hs = get<double>(b, kAtHs);
    const int32_t nx = get<int32_t>(b, kAtNx), ny = get<int32_t>(b, kAtNy);
    const int32_t rowLength = get<int32_t>(b, kAtRowLength), cellCount = get<int32_t>(b, kAtCellCount);
    for (double v : box)
        if (!std::isfinite(v))
            return kGridErrFormat;
    if (!(box[3] > box[0]) || !(box[4] >= box[1]) || !(box[5] > box[2]) || !(sx > 0) || !std::isfinite(sx) ||
        !(hs > 0) || !std::isfinite(hs))
        return kGridErrFormat;
    const int64_t cells = (static_cast<int64_t>(nx) + 1) * (static_cast<int64_t>(ny) + 1);
    if (nx < 1 || ny < 1 || rowLength != static_cast<int64_t>(nx) + 1 || cells != cellCount || cells >= kMaxCells)
        return kGridErrFormat;
    GridStock g;
    g.mode = kGridMode3Axis;
    std::strncpy(g.kind, kSolid3, sizeof g.kind - 1);
    g.minx = box[0], g.miny = box[1], g.minz = box[2], g.maxx = box[3], g.maxy = box[4], g.maxz = box[5];
    g.origin = get<txpos>(b, kAtOrigin);
    g.sx = sx;
    g.hs = hs;
    g.sy = get<double>(b, kAtSy);
    g.pitch = 1.0 / sx;
    g.nx = nx, g.ny = ny;
    g.rowLength = rowLength;
    g.cellCount = cellCount;
    g.shapeCode = currentShapeCode(get<int32_t>(b, kAtShape));
    g.cutColour = static_cast<uint16_t>(get<int16_t>(b, kAtColour));
    g.cellSize = 1.0 / sx;
    g.heightUnit = 1.0 / hs;
    g.cellVolume = g.cellSize * g.cellSize * g.heightUnit;
    *out = std::move(g);
    return 0;
}

long grdWriteWorkFile(const wchar_t* path, GridHeaderBytes header, const GridCell3* cells, int32_t cellCount)
{
    if (!path || !*path)
        return fail(kGridErrOpen, path);
    const std::string date = dateText();
    if (date.empty())
        return fail(kEngOperationFailed, path);
    std::fill(header.begin() + kAtDate, header.begin() + kAtDate + 64, 0);
    putText(header, kAtDate, 64, date.c_str());
    std::wstring temp;
    if (!platMakeTempFile(platFolderOf(path), L".txgrid-", &temp))
        return fail(kGridErrOpen, path);
    const long written = writeFile(temp, header, cells, cellCount);
    if (written != 0 || !platMoveFileOver(temp.c_str(), path)) {
        platRemoveFile(temp.c_str());
        return fail(written != 0 ? written : kGridErrWrite, path);
    }
    return 0;
}

long wrkSaveGridWork(int32_t /*work*/, const wchar_t* path)
{
    const GridStock& g = grdModel();
    if (g.mode != kGridMode3Axis || g.cells.size() < static_cast<size_t>(g.cellCount))
        return -1;
    return grdWriteWorkFile(path, grdSerialiseHeader(g, ""), g.cells.data(), g.cellCount);
}

long wrkLoadGridWork(int32_t work, const wchar_t* path, const txpos* /*position*/, const txpos* /*rotation*/)
{
    wrkConversionWarnings() = 0;
    if (!(engState().modeFlags & kModeGrid3Axis))
        return fail(kGridErrFormat, path);
    std::FILE* f = path ? std::fopen(platToUtf8(path).c_str(), "rb") : nullptr;
    if (!f)
        return fail(kGridErrOpen, path);
    FileCloser closer{f};
    const long form = wrkCheckFileHeader(f, 1);
    if (form < 0)
        return fail(form, path);
    if (form == 0 && std::fseek(f, 0, SEEK_SET) != 0)
        return fail(kGridErrRead, path);
    GridStock loaded;
    std::vector<GridCell3> cells;
    const int64_t budget = modelBudget();
    if (const long read = readBody(f, &loaded, &cells, budget, path); read != 0)
        return read;
    GridStock& g = grdModel();
    grdFreeModel();
    g = std::move(loaded);
    g.cells.swap(cells);
    g.budget = budget;
    g.ownerWork = work;
    return 0;
}
