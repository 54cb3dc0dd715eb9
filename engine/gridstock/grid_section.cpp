// The section of the grid stock along a line. The line is sampled at a step; at each sample
// the material column (segments of the grid cell there) is compared with the previous
// sample's, and every vertical run where material begins or ends between the two is sampled
// upwards into profile points. The points go to the message list, a text file or an IGES
// file of point entities (the parameter records through a scratch file appended at the end).
#include "gui_section.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "core/engine_status.h"
#include "core/message_list.h"
#include "core/run_state.h"
#include "gridstock/cell_spans.h"
#include "gridstock/cell_walks.h"
#include "gridstock/grid_cut3.h"
#include "gridstock/grid_model.h"
#include "gridstock/scan_convert.h"
#include "plat_files.h"
#include "plat_text.h"
#include "sl_timing.h"
#include "work/section_snapshots.h"
#include "work/work_file.h"
#include "work/work_units.h"

namespace {

constexpr int32_t kSectionFunction = 308;
constexpr long kKindCompute = 0, kKindMessages = 1, kKindNewFile = 2, kKindAppend = 3, kKindCut = 4, kKindIges = 5;

struct SectionSettings {
    long kind = kKindMessages;
    long step = 1;
    txpos first{0, 0, 0}, second{0, 0, 0};
    std::wstring name = L"POLYGON ", separator = L"2c", lineEnd = L"5c", lineFeed = L"0a", path;
};

SectionSettings& settings()
{
    static SectionSettings s;
    return s;
}

std::wstring cut(const wchar_t* text, size_t chars)
{
    std::wstring s = text ? text : L"";
    return s.size() > chars ? s.substr(0, chars) : s;
}

// A character given by its hexadecimal code; the fallback for anything else.
wchar_t codeChar(const std::wstring& hex, wchar_t fallback)
{
    wchar_t* end = nullptr;
    const unsigned long v = std::wcstoul(hex.c_str(), &end, 16);
    return end != hex.c_str() && v > 0 && v < 0x10000 ? static_cast<wchar_t>(v) : fallback;
}

struct Segment {
    int32_t bottom, top;
};
using Column = std::vector<Segment>;

// The material of the 3-axis grid's cell (ix, iy): one run from the floor, or none.
Column sectionColumn3(const GridStock& g, int32_t ix, int32_t iy)
{
    Column out;
    const int32_t h = g.cells[static_cast<size_t>(iy) * g.rowLength + ix].height & kGridHeightBits;
    if (h > 0)
        out.push_back({0, h});
    return out;
}

// The material of the 5-axis grid's cell (ix, iy): its stack of spans, bottom to top.
Column sectionColumn5(int32_t ix, int32_t iy)
{
    Column out;
    static thread_local std::vector<CellSpan> spans(kMaxCellSpans);
    CellRecord pending{};
    const int32_t n = gridGetCellStack(ix, iy, spans.data(), &pending);
    for (int32_t i = 0; i < std::max(n, 0); ++i)
        out.push_back({spans[i].bottom, spans[i].top});
    return out;
}

// The material of the grid column at (x, y), bottom to top; empty outside the grid.
Column columnAt(const GridStock& g, double x, double y)
{
    const double fx = (x - g.originX) * g.sx, fy = (y - g.originY) * g.sx;
    if (!(fx > -1) || !(fy > -1) || fx >= g.nx + 1 || fy >= g.ny + 1)
        return {};
    const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    return g.mode == kGridMode3Axis ? sectionColumn3(g, ix, iy) : sectionColumn5(ix, iy);
}

// v moved by by; v itself without a move, so that -0 stays -0 in the written figures.
double shifted(double v, double by) { return by != 0 ? v + by : v; }

// Where the points of one comparison go: the grid's points taken back to where the work
// stands (placed: the grid's origin at the work's origin).
class PointSink {
public:
    PointSink(const GridStock& g, double pitch, const txpos& placed) : g_(g), pitch_(pitch), placed_(placed) {}
    std::vector<txpos> points;
    double z(int64_t h) const { return h / g_.hs + g_.originZ; }
    void point(const txpos& at, int64_t h)
    {
        points.push_back({shifted(at.x, placed_.x), shifted(at.y, placed_.y), shifted(z(h), placed_.z)});
    }
    // The run from a up to b sampled at the pitch, its top always included.
    void sectionVerticalRun(const txpos& at, int64_t a, int64_t b)
    {
        const auto count = static_cast<int64_t>((z(b) - z(a)) / pitch_) + 1;
        const int64_t e = (b - a) * 1000 / count;
        int64_t f = a;
        for (int64_t i = 0; i < count; ++i) {
            f = (1000 * a + i * e) / 1000;
            point(at, f);
        }
        if (f < b)
            point(at, b);
    }

private:
    const GridStock& g_;
    double pitch_;
    txpos placed_;
};

// The runs between the previous column (at prev) and the current one (at cur).
void sectionCompare(const Column& previous, const Column& current, const txpos& prev, const txpos& cur, PointSink& out)
{
    const size_t before = out.points.size();
    if (current.empty()) {
        for (const Segment& p : previous)
            out.sectionVerticalRun(prev, p.bottom, p.top);
        if (previous.empty())
            out.point(cur, 0);
        return;
    }
    int64_t last = 0, reached = 0, previousTop = 0, fallback = 0;
    for (const Segment& s : current) {
        const int64_t lastBefore = last;
        if (s.bottom > last) { // a gap below this segment: the previous column's material in it
            for (const Segment& p : previous) {
                if (p.bottom <= last && p.top >= s.bottom) {
                    out.sectionVerticalRun(prev, last, s.bottom);
                    break;
                }
                if (p.bottom > s.bottom || p.top < last)
                    continue;
                if (p.bottom > last)
                    out.sectionVerticalRun(prev, p.bottom, s.bottom);
                else
                    out.sectionVerticalRun(prev, last, p.top);
            }
        }
        last = s.top;
        if (s.top > s.bottom)
            fallback = s.top;
        else if (s.bottom > lastBefore)
            fallback = s.bottom;
        if (s.top <= s.bottom)
            continue;
        reached = s.bottom;
        for (const Segment& p : previous) {
            previousTop = p.top;
            if (p.bottom > reached) {
                if (p.bottom >= s.top) {
                    out.sectionVerticalRun(cur, reached, s.top);
                    reached = s.top;
                    break;
                }
                out.sectionVerticalRun(cur, reached, p.bottom);
                reached = std::min<int64_t>(p.top, s.top);
            } else if (p.top >= reached) {
                reached = std::min<int64_t>(p.top, s.top);
                out.point(cur, reached);
            }
        }
        if (s.top > reached)
            out.sectionVerticalRun(cur, reached, s.top);
    }
    if (previousTop > reached)
        out.sectionVerticalRun(prev, reached, previousTop);
    if (out.points.size() == before)
        out.point(cur, fallback);
}

// One 80-column IGES record: data, section letter, sequence number.
bool igesRecord(std::FILE* f, const std::string& data, char section, long sequence)
{
    char line[96];
    std::snprintf(line, sizeof line, "%-72.72s%c%07ld\n", data.c_str(), section, sequence);
    return std::fputs(line, f) >= 0;
}

class SectionOutput {
public:
    SectionOutput(const SectionSettings& s) : s_(s), separator_(codeChar(s.separator, L',')), end_(codeChar(s.lineEnd, L'\\'))
    {
    }
    ~SectionOutput()
    {
        for (std::FILE* f : {file_, scratch_})
            if (f)
                std::fclose(f);
        if (!scratchPath_.empty())
            platRemoveFile(scratchPath_.c_str());
    }
    long open()
    {
        if (s_.kind != kKindNewFile && s_.kind != kKindAppend && s_.kind != kKindIges)
            return 0;
        file_ = std::fopen(platToUtf8(s_.path).c_str(), s_.kind == kKindAppend ? "ab" : "wb");
        if (file_ && s_.kind == kKindIges &&
            platMakeTempFile(platFolderOf(s_.path), L"TXwrk", &scratchPath_))
            scratch_ = std::fopen(platToUtf8(scratchPath_).c_str(), "wb");
        if (!file_ || (s_.kind == kKindIges && !scratch_)) {
            ncSetErrorText(s_.path.c_str());
            return kEngErrOpen;
        }
        return s_.kind == kKindIges ? igesWriteHeader() : 0;
    }
    void points(const std::vector<txpos>& points)
    {
        for (const txpos& p : points) {
            if (!headerDone_)
                header();
            line(p);
        }
    }
    // The text file closed or the IGES file finished; the number of points or a negative code.
    long finish()
    {
        const long ok = s_.kind == kKindIges ? igesFinish() : 0;
        if (file_ && std::fclose(file_) != 0 && ok == 0) {
            file_ = nullptr;
            return kEngErrWrite;
        }
        file_ = nullptr;
        return ok != 0 ? ok : (failed_ ? kEngErrWrite : count_);
    }

private:
    void text(const std::wstring& t)
    {
        if (file_ && std::fputs((platToUtf8(t) + "\n").c_str(), file_) < 0)
            failed_ = true;
    }
    void header()
    {
        headerDone_ = true;
        wchar_t head[160];
        std::swprintf(head, 160, L"\n%ls %lc", s_.name.c_str(), static_cast<wint_t>(end_));
        if (s_.kind == kKindMessages) {
            msgReport(0, 0, 0, kMsgLogOnly, std::wstring(head));
            msgReport(0, 0, 0, kMsgNoLog, s_.name);
        } else if (s_.kind == kKindNewFile || s_.kind == kKindAppend) {
            text(head);
        }
    }
    void line(const txpos& p)
    {
        ++count_;
        const auto sep = static_cast<wint_t>(separator_), end = static_cast<wint_t>(end_);
        wchar_t full[160], brief[160];
        std::swprintf(full, 160, L" %7.3lf%lc %7.3lf%lc %7.3lf%lc%lc", p.x, sep, p.y, sep, p.z, sep, end);
        if (s_.kind == kKindMessages) {
            std::swprintf(brief, 160, L" %7.3lf%lc %7.3lf%lc %7.3lf", p.x, sep, p.y, sep, p.z);
            msgReport(0, 0, 0, kMsgLogOnly, std::wstring(full));
            msgReport(0, 0, 0, kMsgNoLog, std::wstring(brief));
        } else if (s_.kind == kKindNewFile || s_.kind == kKindAppend) {
            text(full);
        } else if (s_.kind == kKindIges) {
            igesWritePoints(p);
        }
    }
    long igesWriteHeader()
    {
        wchar_t date[64] = {};
        slGetDateIges(date, 64);
        const std::string kindWord = wrkEngineKindWord(engState().ncEngineModeFlags);
        const bool ok = igesRecord(file_, "SECTION DATA IN IGES FORMAT BY TARVEX", 'S', 1) &&
                        igesRecord(file_, "Solid modeller is TARVEX/" + kindWord, 'S', 2) &&
                        igesRecord(file_, ",,6HTARVEX,8HTXPOINTS,6HHALVEK,5HIGES3,32,8,", 'G', 1) &&
                        igesRecord(file_, "24,16,48,6HDEDODI,1.0,2,2HMM,32767,3.2767D1,", 'G', 2) &&
                        igesRecord(file_, platToUtf8(date) + ",0.001,65.0,6HQUELMA,6HHALVEK;", 'G', 3);
        return ok ? 0 : kEngErrWrite;
    }
    void igesWritePoints(const txpos& p)
    {
        const long k = count_;
        char d1[96], d2[96], pd[96];
        std::snprintf(d1, sizeof d1, "%8ld%8ld%8ld%8ld%8ld                        00000000", 116L, k, 1L, 1L, 2L);
        std::snprintf(d2, sizeof d2, "%8ld                %8ld", 116L, 1L);
        std::snprintf(pd, sizeof pd, "%-64.64s %7ld", (std::to_string(116) + "," + fixed(p.x) + "," + fixed(p.y) + "," +
                                                       fixed(p.z) + ";").c_str(), 2 * k - 1);
        failed_ = !igesRecord(file_, d1, 'D', 2 * k - 1) || !igesRecord(file_, d2, 'D', 2 * k) ||
                  !igesRecord(scratch_, pd, 'P', k) || failed_;
    }
    static std::string fixed(double v)
    {
        char text[48];
        std::snprintf(text, sizeof text, "%.3f", v);
        return text;
    }
    long igesFinish()
    {
        const bool closed = std::fclose(scratch_) == 0;
        scratch_ = std::fopen(platToUtf8(scratchPath_).c_str(), "rb");
        if (!closed || !scratch_) {
            ncSetErrorText(scratchPath_.c_str());
            return kEngErrOpen;
        }
        char line[256];
        while (std::fgets(line, sizeof line, scratch_))
            if (line[0] != '\n' && std::fputs(line, file_) < 0)
                failed_ = true;
        char terminate[80];
        std::snprintf(terminate, sizeof terminate, "S%07ldG%07ldD%07ldP%07ld", 2L, 3L, 2 * count_, count_);
        if (!igesRecord(file_, terminate, 'T', 1))
            failed_ = true;
        return failed_ ? kEngErrWrite : 0;
    }

    const SectionSettings& s_;
    wchar_t separator_, end_;
    std::FILE* file_ = nullptr;
    std::FILE* scratch_ = nullptr;
    std::wstring scratchPath_;
    bool headerDone_ = false, failed_ = false;
    long count_ = 0;
};

// The section along the settings' line (in the grid's own frame) at the step (mm; 0 or
// less: 1 % of the line's length), its points given where the work is placed; the number
// of points or a negative code.
long sectionRun(const SectionSettings& s, double step, const txpos& placed)
{
    const GridStock& g = grdModel();
    SectionOutput output(s);
    if (const long opened = output.open(); opened != 0)
        return opened;
    const double dx = s.second.x - s.first.x, dy = s.second.y - s.first.y, length = std::hypot(dx, dy);
    const double least = kGridMaxHeight3 / g.hs / 8191;
    double h = step > 0 ? step : length * 0.01;
    if (!(h > 0))
        h = least;
    const double pitch = std::max(h, least);
    const int64_t n = std::max<int64_t>(1, static_cast<int64_t>(std::min(length / h, 1e7)));
    const double sx = dx / n, sy = dy / n;
    wrkFreeSectionSnapshots();
    txpos position{s.first.x, s.first.y, 0};
    Column previous = columnAt(g, s.first.x - sx, s.first.y - sy);
    RunState& run = engRunState();
    for (int64_t k = 0; k <= n + 1; ++k) {
        const txpos before = position;
        if (k > 0) {
            if (run.engStopFlag) { // the user stopped it: the points so far are the section
                run.engStopFlag = 0;
                break;
            }
            position = {position.x + sx, position.y + sy, 0};
        }
        const Column current = columnAt(g, position.x, position.y);
        PointSink sink(g, pitch, placed);
        sectionCompare(previous, current, before, position, sink);
        output.points(sink.points);
        // short of memory only the kept points are lost: the section itself goes on
        wrkPushSectionSnapshot(sink.points.data(), static_cast<int32_t>(sink.points.size()));
        previous = current;
    }
    return output.finish();
}

// The line's row at each of count columns (or column at each row), the line crossing column
// 0 at `start` with a slope of at most 1: the integer walk between its rows at the first and
// the last column, truncated. Rows far outside the grid are held there: a line that far out
// leaves every column wholly on one side.
std::vector<int32_t> lineAcross(double start, double slope, int32_t count)
{
    constexpr double kFarOut = 2e6;
    const auto rowAt = [&](int32_t a) { return static_cast<int32_t>(std::clamp(start + a * slope, -kFarOut, kFarOut)); };
    std::vector<CellStep> steps(static_cast<size_t>(std::max(count, 2)));
    const int32_t n = grdLineSteps(steps.data(), static_cast<int32_t>(steps.size()), 0, rowAt(0), 0, count - 1,
                                   rowAt(count - 1), 0);
    std::vector<int32_t> rows(static_cast<size_t>(count), rowAt(0));
    for (int32_t a = 1; a < count; ++a)
        rows[static_cast<size_t>(a)] = rows[static_cast<size_t>(a - 1)] + (a < n ? steps[static_cast<size_t>(a)].dy : 0);
    return rows;
}

// The settings' line moved into the grid's own frame: the user's points are where the work
// stands, the grid's cells where it stood unplaced.
SectionSettings inGridFrame(const SectionSettings& s, const txpos& placed)
{
    SectionSettings out = s;
    out.first = {shifted(s.first.x, -placed.x), shifted(s.first.y, -placed.y), shifted(s.first.z, -placed.z)};
    out.second = {shifted(s.second.x, -placed.x), shifted(s.second.y, -placed.y), shifted(s.second.z, -placed.z)};
    return out;
}

// Cuts away the stock on the right of the line seen from above (the cells under the line
// too); in the 3-axis grid the wall left along the line takes the colour of a face there.
// 0, or -1 for a line without length.
long sectionCutStock(const SectionSettings& user, const txpos& placed)
{
    GridStock& g = grdModel();
    const SectionSettings s = inGridFrame(user, placed);
    const bool threeAxis = g.mode == kGridMode3Axis;
    const double dx = s.second.x - s.first.x, dy = s.second.y - s.first.y, dz = s.second.z - s.first.z;
    if (!(std::fabs(dx) > 0) && !(std::fabs(dy) > 0))
        return kEngFailed;
    // the first point's cell: rounded in the 3-axis grid, truncated in the 5-axis grid
    const auto cellOf = [&](double v) { return threeAxis ? grdRound(v) : std::trunc(std::clamp(v, -1e9, 1e9)); };
    const double c1 = cellOf((s.first.x - g.originX) * g.sx), r1 = cellOf((s.first.y - g.originY) * g.sx);
    const bool alongX = std::fabs(dx) >= std::fabs(dy);
    // the profile along the line over the whole grid, kept for the view
    SectionSettings along = s;
    along.kind = kKindCompute;
    const double slope = alongX ? dy / dx : dx / dy;
    if (alongX) {
        along.first = {g.originX, s.first.y + (g.originX - s.first.x) * slope, 0};
        along.second = {g.maxx, s.first.y + (g.maxx - s.first.x) * slope, 0};
    } else {
        along.first = {s.first.x + (g.originY - s.first.y) * slope, g.originY, 0};
        along.second = {s.first.x + (g.maxy - s.first.y) * slope, g.maxy, 0};
    }
    const int32_t count = (alongX ? g.nx : g.ny) + 1;
    const double clipped = std::hypot(along.second.x - along.first.x, along.second.y - along.first.y);
    sectionRun(along, count < 2 ? clipped : clipped / (count - 1), placed);
    // the wall's colour: the shade of the plane through the line
    const double l = (2 * user.second.z + 100 - user.first.z) * dy - (2 * user.second.y - user.first.y) * dz;
    const double m = (2 * user.second.x - user.first.x) * dz - (2 * user.second.z + 100 - user.first.z) * dx;
    const double h = dx * (2 * user.second.y - user.first.y) - dy * (2 * user.second.x - user.first.x);
    const double norm = std::sqrt(l * l + m * m + h * h);
    const int32_t shade = norm > 0 ? shadeFromNormal(l / norm, m / norm, h / norm) : shadeFromNormal(0, 0, 0);
    const auto colour = static_cast<uint16_t>(kGridCollisionColour | ((shade + (g.cutColour & 0x1F)) % 32));
    const std::vector<int32_t> rows = lineAcross(alongX ? r1 - c1 * slope : c1 - r1 * slope, slope, count);
    for (int32_t a = 0; a < count; ++a) {
        // the line's row of column a (or column of row a), and which side is the right
        const int32_t line = rows[static_cast<size_t>(a)];
        const bool belowIsRight = alongX ? dx > 0 : dy < 0;
        const int32_t last = alongX ? g.ny : g.nx;
        const int32_t from = belowIsRight ? 0 : std::max(line, 0), to = belowIsRight ? std::min(line, last) : last;
        for (int32_t b = from; b <= to; ++b) {
            const int32_t ix = alongX ? a : b, iy = alongX ? b : a;
            if (!threeAxis) {
                zmapStoreCellSpans(grdHeadRecord(g, ix, iy), 0, nullptr); // its records go back to the pool
                continue;
            }
            GridCell3& c = g.cells[static_cast<size_t>(iy) * g.rowLength + ix];
            c.height = 0;
            c.top = c.mark = colour;
        }
    }
    if (WorkItem* work = wrkFindWork(g.ownerWork))
        wrkMarkModified(work);
    return 0;
}

} // namespace

void guiGetSectionInfo(tagGUIPackParams* block)
{
    if (!block)
        return;
    const SectionSettings& s = settings();
    block->ints[0] = static_cast<int32_t>(s.kind);
    block->ints[1] = static_cast<int32_t>(s.step);
    const txpos points[2] = {s.first, s.second};
    for (int i = 0; i < 2; ++i) {
        block->trailDbls[3 * i] = points[i].x;
        block->trailDbls[3 * i + 1] = points[i].y;
        block->trailDbls[3 * i + 2] = points[i].z;
    }
    const std::wstring* texts[4] = {&s.name, &s.separator, &s.lineEnd, &s.lineFeed};
    for (int i = 0; i < 4; ++i)
        std::wcsncpy(block->texts[i], texts[i]->c_str(), kGuiTextChars - 1);
    std::wcsncpy(block->paths[0], s.path.c_str(), kGuiPathChars - 1);
}

void guiSetSectionInfo(const tagGUIPackParams* block)
{
    if (!block)
        return;
    SectionSettings& s = settings();
    s.kind = block->ints[0];
    s.step = block->ints[1];
    s.first = {block->trailDbls[0], block->trailDbls[1], block->trailDbls[2]};
    s.second = {block->trailDbls[3], block->trailDbls[4], block->trailDbls[5]};
    const auto text = [](const wchar_t* t, size_t chars) { return cut(std::wstring(t, wcsnlen(t, kGuiTextChars)).c_str(), chars); };
    s.name = text(block->texts[0], 63);
    s.separator = text(block->texts[1], 7);
    s.lineEnd = text(block->texts[2], 7);
    s.lineFeed = text(block->texts[3], 7);
    s.path = cut(std::wstring(block->paths[0], wcsnlen(block->paths[0], kGuiPathChars)).c_str(), 259);
}

void guiSetSectionOut(long kind, const wchar_t* path)
{
    settings().kind = kind;
    settings().path = cut(path, 259);
}

void guiSetSectionString(const wchar_t* name, const wchar_t* separator, const wchar_t* lineEnd, const wchar_t* lineFeed)
{
    SectionSettings& s = settings();
    s.name = cut(name, 63);
    s.separator = cut(separator, 7);
    s.lineEnd = cut(lineEnd, 7);
    s.lineFeed = cut(lineFeed, 7);
}

long guiCalcSectionInfo()
{
    const SectionSettings& s = settings();
    const GridStock& g = grdModel();
    const bool model = (g.mode == kGridMode3Axis && !g.cells.empty()) || (g.mode == kGridMode5Axis && !g.blocks.empty());
    const bool cutting = s.kind == kKindCut;
    long result = kEngFailed;
    if (model && s.kind >= kKindCompute && s.kind <= kKindIges) {
        const txpos placed = grdWorkOrigin(g.ownerWork);
        result = cutting ? sectionCutStock(s, placed)
                         : sectionRun(inGridFrame(s, placed), static_cast<double>(s.step), placed);
    }
    if (result < 0)
        msgReport(kMsgSectionFailed, 0, msgLocation(kSectionFunction, cutting ? 1 : 2), kMsgNoBlockPosition);
    return result;
}

void guiTermSectionInfo() { wrkFreeSectionSnapshots(); }
