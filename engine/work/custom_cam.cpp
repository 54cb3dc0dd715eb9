// The custom CAM interface file: its tool list written out as the tool file beside it and
// loaded, and work 0 made the box or bar its stock contour names.
#include "work/custom_cam.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "core/axis_table.h"
#include "core/engine_state.h"
#include "core/path_registry.h"
#include "gui_engine.h"
#include "sl_g2.h"
#include "sl_wireframe.h"
#include "tools/tool_files.h"
#include "tx_file.h"
#include "work/work_build.h"
#include "work/work_units.h"
#include "core/engine_status.h"

namespace {

// Turns an interface file into tools and a stock. trxParseCustom drives it: it reads the file once
// for the tools, which go out as a tool file, and again for the contour, which customCamBox or
// customCamBar turns into the shape, sizes and position of a work record. Only when these steps
// have succeeded are the tools loaded and the work unit set and built, so an unusable file leaves
// the loaded tools and the work alone.
constexpr int kFlagCustomCam = 40;
constexpr int kPathCustomCam = 10;
constexpr int kCodePage = 932;
constexpr const wchar_t* kBoxWord = L"EUKLID.JAPAN.TO.TARVEX=BOX+TOOL";
constexpr const wchar_t* kBarWord = L"EUKLID.JAPAN.TO.TARVEX=BAR+TOOL";
constexpr const wchar_t* kToolFileName = L"Euklid.tol";
constexpr double kSnapStep = 0.01;

using Words = std::vector<std::wstring>;

// The words of a line: blank or tab separated, "#" starting a comment.
Words wordsOf(const std::wstring& line)
{
    Words words;
    std::wstring word;
    // Without a # find gives npos and substr takes the whole line. Runs of separators give no
    // empty words.
    for (const wchar_t c : line.substr(0, line.find(L'#'))) {
        if (c == L' ' || c == L'\t' || c == L'\r') {
            if (!word.empty())
                words.push_back(std::move(word)), word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

bool wordsAt(const Words& w, size_t from, std::initializer_list<const wchar_t*> expected)
{
    size_t i = from;
    for (const wchar_t* e : expected)
        if (i >= w.size() || w[i++] != e)
            return false;
    return true;
}

// The whole text has to be a number: 1.5mm and an empty word are refused. from_chars takes no
// leading plus, so that is skipped first and +1.5 reads as 1.5; it does accept inf and nan, which
// the finite test removes.
std::optional<double> numberOf(const std::wstring& text)
{
    std::string narrow;
    for (const wchar_t c : text) {
        if (c > 0x7F)
            return std::nullopt;
        narrow += static_cast<char>(c);
    }
    const char* first = narrow.data();
    const char* last = first + narrow.size();
    if (first != last && *first == '+')
        ++first;
    double v = 0;
    const auto r = std::from_chars(first, last, v);
    if (first == last || r.ec != std::errc() || r.ptr != last || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool isFirstLineWord(const Words& w) { return !w.empty() && (w[0] == kBoxWord || w[0] == kBarWord); }

// One tool of the list while its values come in.
struct PendingTool {
    std::wstring number, type, radius, corner;
    bool complete() const { return !number.empty() && !type.empty() && !radius.empty() && !corner.empty(); }
    std::wstring line() const
    {
        // The dereference relies on takeToolLine storing a corner only if it reads as a number, so
        // line() is for complete tools. Tool 5, FLAT, radius 10, corner 0.5 gives T5 BULLNOSE 10
        // 20.000 10.000 0.5; with corner 0 it gives T5 FLAT 10 20.000 10.000.
        const bool flatWithCorner = type == L"FLAT" && *numberOf(corner) != 0;
        if (type == L"BULLNOSE" || flatWithCorner)
            return L"T" + number + L" BULLNOSE " + radius + L" 20.000 10.000 " + corner + L"\n";
        return L"T" + number + L" " + type + L" " + radius + L" 20.000 10.000\n";
    }
};

// Takes one "tool" line into the pending tool; false for a repeated or unreadable value.
bool takeToolLine(const Words& w, PendingTool& tool)
{
    std::wstring* slot = nullptr;
    const wchar_t* value = nullptr;
    bool numeric = true;
    if (w.size() > 1 && w[1] == L"number")
        slot = &tool.number;
    else if (w.size() > 1 && w[1] == L"type")
        slot = &tool.type, numeric = false;
    else if (w.size() > 1 && w[1] == L"radius")
        slot = &tool.radius;
    else if (w.size() > 2 && w[1] == L"corner" && w[2] == L"radius")
        slot = &tool.corner;
    if (!slot)
        return true; // another tool line
    // One word between the key and its value is skipped unread, so the value is word 3, or word 4
    // after the two-word key. A filled slot means a key came twice before the tool was complete.
    const size_t index = slot == &tool.corner ? 4 : 3;
    if (index >= w.size() || !slot->empty())
        return false;
    value = w[index].c_str();
    if (numeric && !numberOf(value))
        return false;
    *slot = value;
    return true;
}

std::vector<Words> readLines(const wchar_t* path, bool& opened)
{
    std::vector<Words> lines;
    CTxFile file(kCodePage);
    opened = path && file.Open(path, std::ios_base::in);
    std::wstring line;
    // Blank and comment-only lines stay in as empty entries; the contour reader needs them as the
    // end of the points.
    while (opened && file.ReadLine(line))
        lines.push_back(wordsOf(line));
    file.Close();
    return lines;
}

// "x,y,z)" after any leading "." and "(" characters.
std::optional<txpos> pointOf(const std::wstring& word)
{
    const size_t start = word.find_first_not_of(L".(");
    const size_t close = word.find(L')');
    if (start == std::wstring::npos || close == std::wstring::npos || close < start)
        return std::nullopt;
    // The word .(10,20,0) gives 10, 20, 0. The third number runs to the end of the inner text, so
    // a fourth coordinate makes it unreadable and the point is refused.
    const std::wstring inner = word.substr(start, close - start);
    double v[3];
    size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t comma = i < 2 ? inner.find(L',', from) : inner.size();
        if (comma == std::wstring::npos)
            return std::nullopt;
        const std::optional<double> n = numberOf(inner.substr(from, comma - from));
        if (!n)
            return std::nullopt;
        v[i] = *n;
        from = comma + 1;
    }
    return txpos{v[0], v[1], v[2]};
}

// The level after a "slug top level" line: the first line of exactly one word.
bool readLevel(const std::vector<Words>& lines, size_t& i, double& level)
{
    // i is left behind the number found, so a second call goes on to the next such line; this is
    // how level A and then level B are read.
    while (i < lines.size() && !wordsAt(lines[i], 1, {L"slug", L"top", L"level"}))
        ++i;
    for (++i; i < lines.size(); ++i)
        if (lines[i].size() == 1) {
            const std::optional<double> v = numberOf(lines[i][0]);
            if (!v)
                return false;
            level = *v;
            ++i;
            return true;
        }
    return false;
}

double distance(const txpos& a, const txpos& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The perpendicular bisector of two points in the XY plane.
SLg2line bisector(const txpos& a, const txpos& b)
{
    // For (0, 0) and (10, 0) this is the upright line through (5, 0). The centre of a circle
    // through both points lies on it, so two such lines cross at the centre.
    double vx = 0, vy = 0;
    slG2Vector2Point(a.x, a.y, b.x, b.y, &vx, &vy);
    SLg2line line{};
    slG2BuildLine1Vec1Vrtx(&line, -vy, vx, (a.x + b.x) / 2, (a.y + b.y) / 2);
    return line;
}

} // namespace

double customCamSnap(double v)
{
    // Rounding the magnitude and restoring the sign treats both sides of zero alike: 12.346 gives
    // 12.35 and -12.346 gives -12.35.
    const double steps = std::floor(std::fabs(v) / kSnapStep + 0.5);
    return std::copysign(steps * kSnapStep, v);
}

long customCamWriteTools(const wchar_t* input, const wchar_t* toolFile)
{
    bool opened = false;
    const std::vector<Words> lines = readLines(input, opened);
    if (!opened || lines.empty() || !isFirstLineWord(lines[0]))
        return kEngFailed;
    std::wstring out;
    PendingTool tool;
    bool inList = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        const Words& w = lines[i];
        if (!inList) {
            // The list has no end mark: from here to the end of the file, lines whose first word
            // is tool are taken.
            inList = wordsAt(w, 1, {L"tool", L"list"});
            continue;
        }
        if (w.empty() || w[0] != L"tool")
            continue;
        if (!takeToolLine(w, tool))
            return kEngFailed;
        // The four values may come in any order. A tool still incomplete at the end of the file is
        // not written.
        if (tool.complete()) {
            out += tool.line();
            tool = PendingTool{};
        }
    }
    // written only now, in one go: a failed conversion leaves the old tool file
    CTxFile file(kCodePage);
    if (!file.OpenWrite(toolFile))
        return kEngFailed;
    file.WriteTextStr(out);
    return file.Close() ? 0 : kEngFailed;
}

long customCamReadContour(const wchar_t* input, CustomCamStock& out)
{
    bool opened = false;
    const std::vector<Words> lines = readLines(input, opened);
    size_t i = 0;
    while (i < lines.size() && lines[i].empty())
        ++i;
    if (!opened || i >= lines.size() || !isFirstLineWord(lines[i]))
        return kEngFailed;
    // Filled step by step, so after a later failure out can hold part of the contour; use it only
    // when the result is not negative.
    out = CustomCamStock{};
    out.bar = lines[i][0] == kBarWord;
    while (i < lines.size() && !wordsAt(lines[i], 1, {L"slug", L"contour", L"points"}))
        ++i;
    if (i >= lines.size())
        return kEngFailed;
    for (++i; i < lines.size() && !lines[i].empty(); ++i) {
        const std::optional<txpos> p = pointOf(lines[i][0]);
        if (!p || static_cast<int>(out.points.size()) >= kCustomCamMaxPoints)
            return kEngFailed;
        out.points.push_back(*p);
    }
    if (!readLevel(lines, i, out.levelA) || !readLevel(lines, i, out.levelB) || i >= lines.size())
        return kEngFailed; // a further line must follow level B
    return static_cast<long>(out.points.size());
}

long customCamBox(tagWrkJigInterface& record, const CustomCamStock& stock)
{
    const std::vector<txpos>& p = stock.points;
    if (p.size() != 5 || distance(p[0], p[4]) > 1e-9)
        return kEngFailed;
    tagWireframe* lines = nullptr;
    // Each edge goes in at the head, so building from the last one back leaves the list running
    // p0-p1, p1-p2, p2-p3, p3-p0. The closing edge returns to p0 itself rather than its copy p4.
    for (int k = 3; k >= 0; --k) {
        tagWireframe* line = slBuildWireFrameLine(&p[static_cast<size_t>(k)], &p[static_cast<size_t>((k + 1) % 4)]);
        if (!line) {
            slDestroyWireFrame(lines);
            return kEngFailed;
        }
        line->next = lines;
        lines = line;
    }
    const long direction = slCheckRotOneLineWireFrame(lines);
    slDestroyWireFrame(lines);
    if (direction != kWfCcw && direction != kWfCw)
        return kEngFailed;
    size_t corner = 0;
    for (size_t k = 1; k < 4; ++k)
        if (p[k].x < p[corner].x || (p[k].x == p[corner].x && p[k].y < p[corner].y))
            corner = k;
    const txpos& next = p[(corner + 1) % 4];
    const txpos& previous = p[(corner + 3) % 4];
    const bool ccw = direction == kWfCcw;
    record.shape = kShapeBox;
    // From the corner with the smallest x, then y, the X edge leads to the next point when
    // counter-clockwise and to the previous one when clockwise. (0, 0), (100, 0), (100, 50), (0,
    // 50) gives 100 and 50, and so does the reverse order. Levels 30 and -20 give height 50 at z
    // -20.
    record.dims[0] = distance(p[corner], ccw ? next : previous);
    record.dims[1] = distance(p[corner], ccw ? previous : next);
    record.dims[4] = std::fabs(stock.levelA - stock.levelB);
    record.pos = txpos{p[corner].x, p[corner].y, stock.levelB};
    return 0;
}

long customCamBar(tagWrkJigInterface& record, const CustomCamStock& stock)
{
    const std::vector<txpos>& p = stock.points;
    const long count = static_cast<long>(p.size());
    if (count == 0)
        return kEngFailed;
    // An odd count is taken as a closed contour whose last point repeats the first. For 9 points a
    // is 8 and m is 4, so the triples run from 0-2-4 to 3-5-7, a quarter turn apart if evenly
    // spaced; 8 points give m 3, ending at 2-4-6.
    const long a = count % 2 ? count - 1 : count;
    const long m = count % 2 ? a / 2 : a / 2 - 1;
    std::optional<txpos> centre;
    for (long i = 0; i < m; ++i) {
        const txpos& p1 = p[static_cast<size_t>(i)];
        const txpos& p2 = p[static_cast<size_t>(a / 4 + i)];
        const txpos& p3 = p[static_cast<size_t>(a / 2 + i)];
        if (p1.z != 0 && p2.z != 0 && p3.z != 0)
            return kEngFailed;
        const SLg2line first = bisector(p1, p2), second = bisector(p2, p3);
        SLg2sol sol{};
        if (slG2SolLineXLine(&first, &second, &sol) != 0 || sol.count < 1)
            return kEngFailed;
        // Snapping to 0.01 absorbs small rounding in the coordinates before centres are compared;
        // a triple that disagrees means the points are not on one circle.
        const txpos c{customCamSnap(sol.x[0]), customCamSnap(sol.y[0]), 0};
        if (!centre)
            centre = c;
        else if (!slG2IsSameVrtx(centre->x, centre->y, c.x, c.y))
            return kEngFailed;
    }
    // One or two points form no triple and leave the centre at the origin: a single point (25, 0)
    // gives diameter 50.
    const txpos c = centre.value_or(txpos{0, 0, 0});
    record.shape = kShapeCylinder;
    record.dims[1] = 2 * distance(p[0], c);
    record.dims[5] = std::fabs(stock.levelA - stock.levelB);
    record.pos = c;
    return 0;
}

void trxParseCustom()
{
    const std::wstring& input = engStartup().paths[kPathCustomCam];
    if (!engStartup().flag(kFlagCustomCam) || input.empty())
        return;
    const size_t slash = input.find_last_of(L"/\\");
    const std::wstring toolFile = (slash == std::wstring::npos ? std::wstring() : input.substr(0, slash + 1)) + kToolFileName;
    if (customCamWriteTools(input.c_str(), toolFile.c_str()) != 0)
        return;
    CustomCamStock stock;
    if (customCamReadContour(input.c_str(), stock) < 0)
        return;
    tagWrkJigInterface record{};
    record.id = 0;
    long unit = wrkGetWorkParam(&record);
    if (unit < 0) {
        // a start without a stock (every batch starts from a reset) takes work 0 of unit 0
        // with its defaults, so that the handed-over contour is what the run cuts
        record = tagWrkJigInterface{};
        wrkDefaultWorkParam(&record);
        unit = 0;
    }
    // Starts from the existing work's record, as the shaping functions set only the shape, some
    // sizes and the position; the other fields carry over.
    tagWrkJigInterface shaped = record;
    if ((stock.bar ? customCamBar(shaped, stock) : customCamBox(shaped, stock)) != 0)
        return;
    toolLoadTolFile(toolChannelOfPath(ncCurrentPath()), toolFile.c_str(), 0);
    pathSetName(kPathWorkFile, 0, L"", kPathSetPath);
    if (wrkCreateUnit(static_cast<int32_t>(unit)) == 0)
        wrkSetWorkParam(static_cast<int32_t>(unit), &shaped);
    wrkSetupChanged() = 1;
    wrkBuildWorks(0, 0);
    treset_sw(1);
}
