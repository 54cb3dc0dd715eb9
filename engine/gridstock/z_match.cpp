// Z-height matching: each line of a measured-points file names x, y and optionally the
// expected z by column, all where the work stands; the stock's height there is written
// beside the line with "high" or "low" when it is outside the tolerances. Lines that do
// not hold numbers where the columns say are skipped.
#include "gridstock/z_match.h"

#include <cstdio>
#include <cwchar>
#include <vector>

#include "gridstock/cell_spans.h"
#include "gridstock/grid_cut3.h"
#include "gridstock/grid_model.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "gui_work.h"
#include "tx_file.h"

ZMatchSettings& grdZMatchSettings()
{
    static ZMatchSettings settings;
    return settings;
}

namespace {

constexpr int kCodePage = 932;
constexpr size_t kMaxLineChars = 256;
constexpr const wchar_t* kBlankDelimiters = L" \t";
constexpr long kTextHeightAt = 9429;
constexpr long kTextCell3 = 9466, kTextCell5 = 9467;
constexpr int32_t kHeightLocation = msgLocation(324, 0);
// Start-up options that make the height query a cell diagnosis: x and y are cell numbers.
constexpr int kFlagGrid3Diagnosis = 32, kFlagGrid5Diagnosis = 33;
constexpr long kHeightFlags = 1, kDiagnosisHeightFlags = 5;

bool insideGrid(const GridStock& g, int32_t ix, int32_t iy)
{
    return ix >= 0 && iy >= 0 && ix <= g.nx && iy <= g.ny;
}

// The words of a line split at any delimiter character; empty words are not counted.
std::vector<std::wstring> splitWords(const std::wstring& line, const wchar_t* delimiters)
{
    std::vector<std::wstring> words;
    size_t start = 0;
    while (start < line.size()) {
        const size_t end = line.find_first_of(delimiters, start);
        const size_t stop = end == std::wstring::npos ? line.size() : end;
        if (stop > start)
            words.push_back(line.substr(start, stop - start));
        start = stop + 1;
    }
    return words;
}

// The number in column (from 1); false when the column is absent or not a number.
bool columnValue(const std::vector<std::wstring>& words, int32_t column, double* value)
{
    if (column < 1 || static_cast<size_t>(column) > words.size())
        return false;
    const std::wstring& word = words[static_cast<size_t>(column - 1)];
    wchar_t* end = nullptr;
    *value = std::wcstod(word.c_str(), &end);
    return end != word.c_str();
}

std::wstring format(const wchar_t* pattern, const std::wstring& text, double a, double b)
{
    // room for the text, the pattern's words and two %lf of any double (up to 317 characters
    // each: a far point's height difference is one); a failed format gives no text
    std::wstring buffer(text.size() + 2 * 320 + 32, L'\0');
    const int n = std::swprintf(buffer.data(), buffer.size(), pattern, text.c_str(), a, b);
    buffer.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return buffer;
}

} // namespace

double grdStockHeightAt(double x, double y)
{
    const GridStock& g = grdModel();
    if (g.mode != kGridMode3Axis && g.mode != kGridMode5Axis)
        return g.originZ;
    // outside the box (or not a number) before rounding: a far point must not overflow a cell index
    if (!(x >= g.originX && x <= g.maxx && y >= g.originY && y <= g.maxy) || g.hs <= 0)
        return g.originZ;
    const int32_t ix = grdCellX(g, x), iy = grdCellY(g, y);
    if (!insideGrid(g, ix, iy))
        return g.originZ;
    if (g.mode == kGridMode3Axis) {
        const uint16_t height = g.cells[static_cast<size_t>(iy) * static_cast<size_t>(g.rowLength) + static_cast<size_t>(ix)].height & kGridHeightBits;
        return height / g.hs + g.originZ;
    }
    static thread_local std::vector<CellSpan> spans(kMaxCellSpans);
    CellRecord hit{};
    const int32_t count = gridGetCellStack(ix, iy, spans.data(), &hit);
    if (count <= 0)
        return g.originZ;
    return spans[static_cast<size_t>(count - 1)].top / g.hs + g.originZ;
}

namespace {

// The cell words of the column at cell (i, j), one message a segment (none for an empty
// or outside cell).
void reportCellWords(const GridStock& g, int32_t i, int32_t j)
{
    if (!insideGrid(g, i, j))
        return;
    if (g.mode == kGridMode3Axis) {
        const GridCell3& c = g.cells[static_cast<size_t>(j) * static_cast<size_t>(g.rowLength) + static_cast<size_t>(i)];
        if (c.height & kGridHeightBits)
            msgReport(kTextCell3, 0, kHeightLocation, 0, 0L, static_cast<long>(i), static_cast<long>(j),
                      static_cast<long>(c.height), static_cast<long>(c.top), static_cast<long>(c.mark));
        return;
    }
    static thread_local std::vector<CellSpan> spans(kMaxCellSpans);
    CellRecord hit{};
    const int32_t count = gridGetCellStack(i, j, spans.data(), &hit);
    for (int32_t k = 0; k < count; ++k) {
        const CellSpan& c = spans[static_cast<size_t>(k)];
        msgReport(kTextCell5, 0, kHeightLocation, 0, static_cast<long>(k), static_cast<long>(i), static_cast<long>(j),
                  static_cast<long>(c.top), static_cast<long>(c.bottom), static_cast<long>(c.topAttr),
                  static_cast<long>(c.bottomAttr), static_cast<long>(c.sideAttr));
    }
}

// The height at a point given where the work stands: the grid holds the stock where it
// stood unplaced, so the point goes there and its height comes back.
double placedStockHeightAt(const GridStock& g, double x, double y)
{
    const txpos placed = grdWorkOrigin(g.ownerWork);
    return grdStockHeightAt(x - placed.x, y - placed.y) + placed.z;
}

} // namespace

void grdReportStockHeight(txpos* point)
{
    const GridStock& g = grdModel();
    const StartupSettings& startup = engStartup();
    const bool diagnosis = (g.mode == kGridMode3Axis && startup.flag(kFlagGrid3Diagnosis)) ||
                           (g.mode == kGridMode5Axis && startup.flag(kFlagGrid5Diagnosis));
    if (diagnosis && g.sx > 0) { // cell numbers: the height at the cell's grid point
        reportCellWords(g, static_cast<int32_t>(point->x), static_cast<int32_t>(point->y));
        point->z = grdStockHeightAt(g.originX + point->x / g.sx, g.originY + point->y / g.sx);
    } else {
        point->z = placedStockHeightAt(g, point->x, point->y);
    }
    const long serial = msgReport(kTextHeightAt, 0, kHeightLocation, diagnosis ? kDiagnosisHeightFlags : kHeightFlags,
                                  point->z, point->x, point->y);
    if (serial > 0)
        msgSetPosition(serial, point, kMsgPositionPoint);
}

long zMatchFile(const wchar_t* path, const ZMatchLog& log, std::wstring* failed)
{
    const ZMatchSettings& s = grdZMatchSettings();
    const auto failure = [&](long code, const std::wstring& what) {
        if (failed)
            *failed = what;
        return code;
    };
    const auto logFailure = [&](long code) { return failure(code, log.name ? log.name() : std::wstring()); };
    wchar_t header[kMaxLineChars + 64];
    std::swprintf(header, std::size(header), L"::: M a t c h i n g : %ls", path);
    if (const long r = log.writeLine(header))
        return logFailure(r);
    std::swprintf(header, std::size(header), L"::: Outtol=%lf,Intol=%lf", s.outTolerance, s.inTolerance);
    if (const long r = log.writeLine(header))
        return logFailure(r);
    CTxFile file(kCodePage);
    if (!file.Open(path, std::ios_base::in))
        return failure(kEngErrOpen, path);
    const wchar_t* delimiters = s.delimiter[0] ? s.delimiter : kBlankDelimiters;
    double expected = 0;
    long lineError = 0;
    std::wstring line;
    while (file.ReadLine(line)) {
        if (line.size() > kMaxLineChars)
            line.resize(kMaxLineChars);
        const std::vector<std::wstring> words = splitWords(line, delimiters);
        double x = 0, y = 0, t = 0;
        if (!columnValue(words, s.xColumn, &x) || !columnValue(words, s.yColumn, &y))
            continue;
        const double z = placedStockHeightAt(grdModel(), x, y); // measured where the work stands
        std::wstring out;
        if (!columnValue(words, s.zColumn, &t)) {
            out = format(L"%ls => %lf(%lf)", line, z, z - expected);
        } else {
            expected = t;
            const wchar_t* verdict = z >= t + s.outTolerance   ? L"%ls => %lf(%lf)high"
                                     : z <= t - s.inTolerance ? L"%ls => %lf(%lf)low"
                                                              : L"%ls => %lf(%lf)";
            out = format(verdict, line, z, z - t);
        }
        if (const long r = log.writeLine(out))
            lineError = r;
    }
    const long endError = log.writeLine(L"::: M a t c h i n g   E n d");
    const long reopenError = log.reopen();
    file.Close();
    const long logError = reopenError ? reopenError : endError ? endError : lineError;
    return logError ? logFailure(logError) : 0;
}

void guiGetMeasureCollate(tagGUIPackParams* params)
{
    if (!params)
        return;
    const ZMatchSettings& s = grdZMatchSettings();
    params->dbls[0] = s.outTolerance;
    params->dbls[1] = s.inTolerance;
    params->ints[0] = s.xColumn;
    params->ints[1] = s.yColumn;
    params->ints[2] = s.zColumn;
    std::wcsncpy(params->texts[0], s.delimiter, kGuiTextChars);
}

void guiSetMeasureCollate(const tagGUIPackParams* params)
{
    if (!params)
        return;
    ZMatchSettings& s = grdZMatchSettings();
    s.outTolerance = params->dbls[0];
    s.inTolerance = params->dbls[1];
    s.xColumn = params->ints[0];
    s.yColumn = params->ints[1];
    s.zColumn = params->ints[2];
    std::wcsncpy(s.delimiter, params->texts[0], kZMatchDelimiterChars - 1);
    s.delimiter[kZMatchDelimiterChars - 1] = L'\0';
}
