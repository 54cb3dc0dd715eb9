// The thickness offset of the 3-axis grid: every cell of material grown into a ball of the
// offset radius, the grid widened to hold it.
#include "gridstock/grid_thicken.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/path_registry.h"
#include "gridstock/grid_image.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_work_file.h"
#include "gridstock/tool_mask.h"
#include "plat_text.h"
#include "work/work_cut.h"
#include "work/work_file.h"
#include "core/engine_status.h"

namespace {

constexpr UINT kMsgProgress = 1527;
constexpr int32_t kGridShapeBar = 8706;

// Where a failure of the thickness offset happened (the cause location's site).
constexpr int32_t kThickenLocation = 0x120;
constexpr int32_t kThickenSiteOpen = 5;
constexpr int32_t kThickenSiteHeader = 6;
constexpr int32_t kThickenSiteRewind = 7;
constexpr int32_t kThickenSiteGridHeader = 8;
constexpr int32_t kThickenSiteNoHeader = 9;
constexpr int32_t kThickenSiteMemory = 10;
constexpr int32_t kThickenSiteRowRead = 12;
constexpr int32_t kThickenSiteRowEnd = 13;
constexpr int32_t kThickenSiteBuffers = 14;

// The ball of radius C cells: per ring the height of its upper surface above the centre.
void wrkBuildBallMask(ToolMask& ball, int32_t c, double cellsPerMm, double heightScale)
{
    ball.radius = c;
    ball.border = c + 1;
    ball.width = 2 * c + 3;
    ball.shadeBase = 0;
    ball.cells.assign(static_cast<size_t>(ball.width) * ball.width, ToolMaskCell{});
    ball.rowExtent.assign(static_cast<size_t>(ball.width), -1);
    for (int32_t i = c; i >= 0; --i) {
        const double rise = std::sqrt(static_cast<double>(c) * c - static_cast<double>(i) * i);
        const auto height = std::min(static_cast<int32_t>(rise * heightScale / cellsPerMm + 0.5), kGridMaxHeight3);
        const MaskNormal n = c > 0 ? MaskNormal{static_cast<double>(i) / c, 0, rise / c} : MaskNormal{0, 0, 1};
        // The outer ring also writes the colour word (the corner shade of a tool mask).
        zmapDrawMaskRing({ball, 0, i == c, i == c ? 0 : 1, height, n, n}, i);
    }
    zmapFixMaskEdges(ball, &ToolMaskCell::cornerShade);
}

// K(i, j): how far below a source its neighbour may lie and still take over the ball there.
std::vector<int32_t> pruneTable(int32_t c, double t, double cellsPerMm, double heightScale)
{
    std::vector<int32_t> k(static_cast<size_t>(c + 1) * (c + 1), 0);
    for (int32_t j = 0; j <= c; ++j)
        for (int32_t i = 0; i <= c; ++i) {
            const double r = std::hypot(i / cellsPerMm, j / cellsPerMm);
            if (r <= t)
                k[static_cast<size_t>(i + j * (c + 1))] =
                    static_cast<int32_t>(static_cast<int32_t>((t - std::sqrt(t * t - r * r)) * heightScale) * 95 / 100);
        }
    return k;
}

struct Thickening {
    GridStock& g;
    const ToolMask& ball;
    const std::vector<int32_t>& prune;
    const std::vector<uint16_t>& source;   // unstamped 14-bit heights
    const std::vector<uint8_t>& coloured;  // the unstamped cell had a colour word
    int32_t c;

    int32_t unstamped(int32_t x, int32_t y) const { return source[static_cast<size_t>(x + y * g.rowLength)]; }
    int32_t k(int32_t i, int32_t j) const { return prune[static_cast<size_t>(std::abs(i) + std::abs(j) * (c + 1))]; }
    bool takesOver(int32_t x, int32_t y, int32_t limit) const
    {
        const int32_t h = unstamped(x, y);
        return h != 0 && h >= limit;
    }

    void stamp(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t v, bool coloured) const
    {
        const ToolMaskCell& b = ball.at(dx, dy);
        if (b.shade == 0)
            return;
        GridCell3& t = g.cells[static_cast<size_t>(x + dx + (y + dy) * g.rowLength)];
        const int32_t h = v + b.height;
        if ((t.height & kGridHeightBits) >= h)
            return;
        t.height = static_cast<uint16_t>((t.height & ~kGridHeightBits) | std::min(h, kGridMaxHeight3));
        t.top = b.shade;
        t.mark = coloured ? b.cornerShade : 0;
    }

    // One column of the ball, down then up, each walk ending where a neighbour takes over.
    void stampColumn(int32_t x, int32_t y, int32_t dx, int32_t v, bool coloured, bool pruned) const
    {
        for (int32_t step : {-1, 1})
            for (int32_t dy = step < 0 ? 0 : 1; std::abs(dy) <= c; dy += step) {
                if (dy != 0 && takesOver(x + dx, y + dy, pruned ? v - k(dx, dy) : v))
                    break;
                stamp(x, y, dx, dy, v, coloured);
            }
    }

    void wrkStampBall(int32_t x, int32_t y, int32_t v, bool coloured) const
    {
        for (int32_t dx = 0; dx >= -c; --dx) {
            if (dx != 0 && takesOver(x + dx, y, v - k(dx, 0)))
                break;
            stampColumn(x, y, dx, v, coloured, true);
        }
        for (int32_t dx = 1; dx <= c; ++dx) {
            if (takesOver(x + dx, y, v - k(dx, 0)))
                break;
            stampColumn(x, y, dx, v, coloured, false);
        }
    }
};

// The fields of the grid the grown one is laid out from.
struct SourceGrid {
    double minx, miny, minz, maxx, maxy, maxz;
    double sx, hs;
    int32_t rowLength, rows;
};

SourceGrid sourceOf(const GridStock& g)
{
    return {g.originX, g.originY, g.originZ, g.maxx, g.maxy, g.maxz, g.sx, g.hs, g.rowLength, g.ny + 1};
}

// Reads row y of the source grid (rowLength cells); 0 or a negative status.
using RowReader = std::function<long(int32_t y, GridCell3* row)>;

// Lays the source's rows into a grid with C empty cells on each side, heights at the new
// scale: the 14 height bits rescaled, the protection bits kept.
long growCells(const SourceGrid& from, const RowReader& readRow, std::vector<GridCell3>& grown, int32_t c,
               double newScale)
{
    const int32_t newRow = from.rowLength + 2 * c;
    const double ratio = newScale / from.hs;
    std::vector<GridCell3> row(static_cast<size_t>(from.rowLength));
    for (int32_t y = 0; y < from.rows; ++y) {
        if (const long read = readRow(y, row.data()))
            return read;
        for (int32_t x = 0; x < from.rowLength; ++x) {
            GridCell3 cell = row[static_cast<size_t>(x)];
            const auto h = std::min(static_cast<int32_t>((cell.height & kGridHeightBits) * ratio), kGridMaxHeight3);
            cell.height = static_cast<uint16_t>((cell.height & ~kGridHeightBits) | h);
            grown[static_cast<size_t>(x + c + (y + c) * newRow)] = cell;
        }
    }
    return 0;
}

// The stock shape the grown grid stands for: a box grows by 2T across and T on top, a bar
// by 2T along and T across.
void growShape(GridStock& g, double t)
{
    if (g.shapeCode == kGridShapeBox) {
        g.shapeSizes[0] += 2 * t, g.shapeSizes[1] += t, g.shapeSizes[2] += 2 * t;
        g.stockHeight += t;
    } else if (g.shapeCode == kGridShapeBar) {
        g.shapeSizes[3] += 2 * t, g.shapeSizes[4] += t;
    }
}

// The megabytes the offset needs, as the detail of -3000.
long needsMore(int64_t bytes, int32_t site)
{
    wchar_t detail[32];
    swprintf(detail, 32, L"%ldMB", static_cast<long>(static_cast<double>(bytes) * 1e-6 + 0.5) + 1);
    ncSetErrorText(detail);
    msgSetCauseLocation(msgLocation(kThickenLocation, site));
    return kMsgGridNoMemory;
}

// Offsets every cell of material of the model by a ball of radius T.
void offsetCells(GridStock& g, const std::vector<uint16_t>& source, const std::vector<uint8_t>& coloured, int32_t c,
                 double t)
{
    ToolMask ball;
    wrkBuildBallMask(ball, std::max(c, 0), g.sx, g.hs);
    const std::vector<int32_t> prune = pruneTable(c, t, g.sx, g.hs);
    const Thickening th{g, ball, prune, source, coloured, c};
    const int32_t rows = g.ny - 2 * c, pace = std::max(1, rows / 100);
    const auto lift = static_cast<int32_t>(t * g.hs);
    for (int32_t y = c; y <= g.ny - c; ++y) {
        if ((y - c) % pace == 0)
            engPostToFrame(kMsgProgress, static_cast<WPARAM>(rows > 0 ? (y - c) * 100 / rows : 0), 0);
        for (int32_t x = c; x <= g.nx - c; ++x) {
            // A source is its 14 height bits: a protected cell grows like any other.
            const int32_t v = th.unstamped(x, y);
            if (v == 0)
                continue;
            GridCell3& cell = g.cells[static_cast<size_t>(x + y * g.rowLength)];
            if (c < 1) {
                cell.height = static_cast<uint16_t>((cell.height & ~kGridHeightBits) | std::min(v + lift, kGridMaxHeight3));
                cell.top = ball.at(0, 0).shade;
                continue;
            }
            th.wrkStampBall(x, y, v, coloured[static_cast<size_t>(x + y * g.rowLength)] != 0);
        }
    }
}

// Grows the source grid by T into the model: the cells with their margin, the model's
// fields, the offset and the stock shape. The model is replaced only once every row is read.
long thickenFrom(const SourceGrid& from, const RowReader& readRow, double t, int32_t memorySite)
{
    GridStock& g = grdModel();
    const auto c = static_cast<int32_t>(from.sx * t);
    const int64_t e = from.rowLength + 2 * static_cast<int64_t>(c), a = from.rows + 2 * static_cast<int64_t>(c);
    const int64_t needed = 6 * a * e + 24 * static_cast<int64_t>(c + 1) * (c + 1) + 12 * static_cast<int64_t>(c) * e;
    if (needed > g.budget)
        return needsMore(needed, memorySite);
    const double newScale = kGridMaxHeight5 / (from.maxz + t - from.minz);
    std::vector<GridCell3> grown;
    std::vector<uint16_t> source;
    std::vector<uint8_t> coloured;
    try {
        grown.assign(static_cast<size_t>(a * e), GridCell3{});
        if (const long read = growCells(from, readRow, grown, c, newScale))
            return read;
        source.resize(static_cast<size_t>(a * e));
        coloured.resize(source.size());
        for (size_t i = 0; i < source.size(); ++i) {
            source[i] = grown[i].height & kGridHeightBits;
            coloured[i] = grown[i].mark != 0;
        }
    } catch (const std::bad_alloc&) {
        return needsMore(needed, kThickenSiteBuffers);
    }
    g.cells.swap(grown);
    g.originX = from.minx - t, g.originY = from.miny - t, g.originZ = from.minz;
    g.maxx = from.maxx + t, g.maxy = from.maxy + t, g.maxz = from.maxz + t;
    g.rowLength = static_cast<int32_t>(e);
    g.nx = static_cast<int32_t>(e - 1);
    g.ny = static_cast<int32_t>(a - 1);
    g.cellCount = static_cast<int32_t>(a * e);
    g.sx = (e - 1) / (from.maxx - from.minx + 2 * t);
    g.sy = (a - 1) / (from.maxy - from.miny + 2 * t);
    g.hs = newScale;
    g.cellSize = 1 / g.sx, g.heightUnit = 1 / g.hs, g.cellVolume = g.cellSize * g.cellSize * g.heightUnit;
    offsetCells(g, source, coloured, c, t);
    grdImageInvalidate();
    g.thickness = t;
    growShape(g, t);
    return 0;
}

bool usableThickness(double t, double cellsPerMm) { return t > 0 && std::isfinite(t) && t * cellsPerMm <= 1e5; }

struct FileCloser {
    std::FILE* f;
    ~FileCloser() { std::fclose(f); }
};

long failAt(long status, int32_t site)
{
    msgSetCauseLocation(msgLocation(kThickenLocation, site));
    return status;
}

// One row of a work file's cells ("SOLID3", or the older 4-byte cells).
long readFileRow(std::FILE* f, const GridStock& header, GridCell3* row)
{
    const size_t cellBytes = header.formatVersion == 0 ? 4 : sizeof(GridCell3);
    std::vector<uint8_t> bytes(static_cast<size_t>(header.rowLength) * cellBytes);
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
        return std::ferror(f) ? failAt(kEngErrRead, kThickenSiteRowRead) : failAt(kEngErrFormat, kThickenSiteRowEnd);
    for (int32_t x = 0; x < header.rowLength; ++x)
        if (header.formatVersion == 0)
            row[x] = wrkConvertOldCell(bytes.data() + 4 * static_cast<size_t>(x));
        else
            std::memcpy(&row[x], bytes.data() + sizeof(GridCell3) * static_cast<size_t>(x), sizeof(GridCell3));
    return 0;
}

} // namespace

long wrkThickenGrid(double t)
{
    GridStock& g = grdModel();
    if (g.mode != kGridMode3Axis || !usableThickness(t, g.sx))
        return kEngFailed;
    const SourceGrid from = sourceOf(g);
    const std::vector<GridCell3>& cells = g.cells;
    return thickenFrom(
        from,
        [&](int32_t y, GridCell3* row) {
            std::copy_n(cells.begin() + static_cast<ptrdiff_t>(y) * from.rowLength, from.rowLength, row);
            return 0L;
        },
        t, kThickenSiteMemory);
}

long wrkThickenGridFile(const wchar_t* path, double t)
{
    const GridStock& g = grdModel();
    if (g.mode != kGridMode3Axis || !(t > 0) || !std::isfinite(t))
        return kEngFailed;
    std::FILE* f = path ? std::fopen(platToUtf8(path).c_str(), "rb") : nullptr;
    if (!f) {
        ncSetErrorText(path ? path : L"");
        return failAt(kEngErrOpen, kThickenSiteOpen);
    }
    FileCloser closer{f};
    const long form = wrkCheckFileHeader(f, 0);
    if (form < 0)
        return failAt(form, kThickenSiteHeader);
    if (form == 0 && std::fseek(f, 0, SEEK_SET) != 0)
        return failAt(kEngErrRead, kThickenSiteRewind);
    GridHeaderBytes bytes{};
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
        return std::ferror(f) ? failAt(kEngErrRead, kThickenSiteGridHeader) : failAt(kEngErrFormat, kThickenSiteNoHeader);
    GridStock header;
    if (const long parsed = grdParseHeader(bytes, &header); parsed != 0)
        return failAt(parsed, kThickenSiteNoHeader);
    if (header.mode != kGridMode3Axis || !usableThickness(t, header.sx))
        return failAt(kEngErrFormat, kThickenSiteNoHeader);
    return thickenFrom(
        sourceOf(header), [&](int32_t, GridCell3* row) { return readFileRow(f, header, row); }, t,
        kThickenSiteMemory);
}

long wrkThickenStock(const wchar_t* path, double t)
{
    // The current work goes through a work file of its own, removed once the grid is grown:
    // in the engine's work folder, or the system's temporary folder when that cannot hold it.
    std::string temp;
    int fd = -1;
    for (const std::string& folder : {platToUtf8(engState().workDirectory), std::filesystem::temp_directory_path().string()}) {
        temp = (folder.empty() ? std::string(".") : folder) + "/TXwrkXXXXXX";
        if ((fd = mkstemp(temp.data())) >= 0)
            break;
    }
    if (fd < 0) {
        ncSetErrorText(platFromUtf8(temp).c_str());
        return failAt(kEngErrOpen, kThickenSiteOpen);
    }
    close(fd);
    const std::wstring tempPath = platFromUtf8(temp);
    long status = wrkSaveWorkFile(0, 0, tempPath.c_str(), 0);
    if (status >= 0) {
        // The work file kind names the grown grid's source while it is read; the user's
        // own work file name comes back afterwards.
        wchar_t before[kRegistryPathChars] = {};
        pathGetName(kPathWorkFile, 0, before);
        pathSetName(kPathWorkFile, 0, tempPath.c_str(), kPathSetPath | kPathSetFolder);
        status = wrkThickenGridFile(tempPath.c_str(), t);
        pathSetName(kPathWorkFile, 0, before, kPathSetPath);
    }
    std::remove(temp.c_str());
    if (status < 0 || !path || !*path)
        return status;
    return wrkSaveWorkFile(0, 0, path, 0);
}
