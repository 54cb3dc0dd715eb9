// The hole patterns: a pattern keyword reads its words (and removes them from the block),
// lays out the points in the order the holes are made, and the runner runs the modal cycle
// at each point not left out by the E list, returning to the start afterwards when the
// pattern began where the tool stood.
#include "cycles/tosnuc_patterns.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/status_items.h"
#include "cycles/nc_cycles.h"
#include "handlers/handler_support.h"
#include "handlers/pos_math.h"
#include "handlers/position_transforms.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/keyword_dispatch.h"
#include "ncdata/modal_point.h"
#include "core/engine_status.h"
#include "ncdata/word_spending.h"
#include "tx_math.h"
#include "ncdata/nc_status_items.h"

namespace {

constexpr long kFnPattern = 0;
constexpr long kLocationOmitList = 407;
constexpr int kMaxOmitted = 30;
constexpr int kMaxListWords = 10;
constexpr int32_t kOmitLimit = 999;
constexpr wchar_t kAxisLetters[3] = {L'X', L'Y', L'Z'};
constexpr std::wstring_view kAxisLetterText = L"XYZ";

struct PatternPoint {
    double a = 0.0, b = 0.0;
    bool runEnds = false;
};

struct TosnucPattern {
    int16_t state = 0; // 0 none, 1 defined, 2 running, 3 all points done
    int32_t savedIncremental = 0;
    txpos base{0, 0, 0}; // program X, Y, Z
    CycleAxes axes;
    bool baseGiven = false; // the block placed the pattern: no return to the start
    bool baseIsHole = false, baseDone = false;
    std::vector<int32_t> omitted;
    std::vector<PatternPoint> points;
    size_t next = 0;
    std::vector<wchar_t> taken; // letters removed from the block
};

TosnucPattern& pattern()
{
    static TosnucPattern p;
    return p;
}

double degrees(double value) { return value * kPi / 180.0; }

// Every value of a repeatable word (up to max) as written: in program units, or the count
// itself; the words leave the block.
std::vector<double> takeWords(wchar_t letter, int max, bool counts)
{
    std::vector<double> values;
    const BlockWord* written = &ncBlockWordsAsRead().at(letter);
    const BlockWord* live = ncWord(letter);
    for (int occurrence = 0; written && live && static_cast<int>(values.size()) < max;
         written = written->next, live = live->next, ++occurrence) {
        if (!written->present && !live->present)
            continue;
        const BlockWord& w = written->present ? *written : *live;
        values.push_back(counts ? std::trunc(w.value) : ncScaledValue(w));
        ncSpendWord(letter, occurrence);
    }
    pattern().taken.push_back(letter);
    return values;
}

// A count word: its integer part as written.
bool takeCount(const BlockWords& words, wchar_t letter, double* value)
{
    if (!words.present(letter))
        return false;
    *value = std::trunc(cycWrittenCount(words, letter));
    ncSpendWord(letter);
    pattern().taken.push_back(letter);
    return true;
}

bool tosnucPatternOmitList(const BlockWords& words, int32_t minimum)
{
    TosnucPattern& p = pattern();
    if (!words.present(L'E'))
        return true;
    const BlockWord* w = &ncBlockWordsAsRead().at(L'E');
    int site = 1;
    for (; w && static_cast<int>(p.omitted.size()) < kMaxOmitted; w = w->next) {
        if (!w->present)
            continue;
        const double number = std::trunc(w->value);
        if (number <= minimum || number > kOmitLimit) {
            tosnucReportWord(L"(E)", kLocationOmitList, site);
            return false;
        }
        p.omitted.push_back(static_cast<int32_t>(number));
        site = 2;
    }
    ncSpendEveryWord(L'E');
    std::sort(p.omitted.begin(), p.omitted.end());
    return true;
}

bool isOmitted(int32_t number)
{
    const std::vector<int32_t>& o = pattern().omitted;
    return std::binary_search(o.begin(), o.end(), number);
}

void tosnucPatternBasePoint(const BlockWords& words)
{
    TosnucPattern& p = pattern();
    const ModalState& m = ncModal();
    p.axes = cycPlaneAxes();
    for (int i = 0; i < 3; ++i) {
        double value = 0.0;
        posAt(p.base, i) = tosnucTakeWord(words, kAxisLetters[i], &value)
                               ? value + (m.incrementalMode == 1 ? posAt(m.programPos, i) : 0.0)
                               : posAt(m.programPos, i);
        if (i == p.axes.a || i == p.axes.b)
            p.baseGiven = p.baseGiven || ncBlockWordsAsRead().at(kAxisLetters[i]).present;
    }
}

// The points of a walk by steps (a, b): each run is count steps.
struct Run {
    double count, da, db;
};

// Runs repeated in turn until n points are laid out.
void layOutRuns(const std::vector<Run>& runs, double n)
{
    TosnucPattern& p = pattern();
    const double total = std::min(n, static_cast<double>(kMaxPatternPoints));
    double a = posAt(p.base, p.axes.a), b = posAt(p.base, p.axes.b);
    while (static_cast<double>(p.points.size()) < total) {
        const size_t before = p.points.size();
        for (const Run& r : runs)
            for (double k = 0; k < r.count && static_cast<double>(p.points.size()) < total; k += 1.0) {
                a += r.da;
                b += r.db;
                p.points.push_back({a, b, k + 1.0 >= r.count});
            }
        if (p.points.size() == before)
            break; // runs without a step lay out nothing more
    }
}

void layOutArc(double radius, double startAngle, const std::vector<std::pair<double, double>>& steps)
{
    TosnucPattern& p = pattern();
    double angle = startAngle;
    bool first = true;
    for (const auto& [step, count] : steps)
        for (double k = 0; k < count && p.points.size() < static_cast<size_t>(kMaxPatternPoints); k += 1.0) {
            angle += first ? 0.0 : step;
            first = false;
            p.points.push_back({posAt(p.base, p.axes.a) + radius * std::cos(degrees(angle)),
                                posAt(p.base, p.axes.b) + radius * std::sin(degrees(angle)), k + 1.0 >= count});
        }
}

// The hole's cycle at the point; a negative result when it failed (and said why).
long putHoleAt(double a, double b)
{
    const TosnucPattern& p = pattern();
    return ncRunModalFunctionAt({{kAxisLetters[p.axes.a], kAxisLetters[p.axes.b]}, {a, b}, false, kAxisLetterText, {}});
}

// The hole at the base point, unless 0 is in the omission list: 1 when it was drilled, 0
// when omitted, a negative result when its cycle failed.
long tosnucPatternBaseHole()
{
    const TosnucPattern& p = pattern();
    if (isOmitted(0))
        return 0;
    const long hole = putHoleAt(posAt(p.base, p.axes.a), posAt(p.base, p.axes.b));
    return hole < 0 ? hole : 1;
}

// A hole whose cycle failed ends the pattern there: no later hole is drilled.
long abandonPattern(long failure)
{
    tosnucPatternReset();
    return failure;
}

void tosnucPatternFinish()
{
    TosnucPattern& p = pattern();
    ModalState& m = ncModal();
    if (!p.baseGiven && tosnucNoReturn() == 0) {
        mofPutLine(p.base, kMotionTypeRapid, kLineKindRapid);
        ncSetPositionFromProgram(p.base.x, p.base.y, p.base.z);
    }
    m.incrementalMode = p.savedIncremental;
    ncBlockConsumed() = 1;
    tosnucPatternReset();
}

// A pattern keyword met while another pattern is defined or running: the block's words that
// pattern takes (every repetition of them) are spent, so no ordinary move reads them.
void tosnucPatternClearWords()
{
    for (wchar_t letter : pattern().taken)
        ncSpendEveryWord(letter);
}

using Layout = bool (*)(const BlockWords& words, const KeywordDefinition* def, long location);

// How a pattern treats its base point and the E list.
struct PatternKind {
    int32_t code;
    long location;
    bool baseIsHole;
    bool omitList;
};

long tosnucPatternBegin(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, const PatternKind& kind, Layout layout)
{
    if (ncInPreScan())
        return 0;
    TosnucPattern& p = pattern();
    if (p.state != 0) {
        tosnucPatternCode() = kind.code;
        tosnucPatternPending() = 1;
        tosnucPatternClearWords();
        return 0;
    }
    tosnucPatternReset();
    p.baseIsHole = kind.baseIsHole;
    const bool omitOk = !kind.omitList || tosnucPatternOmitList(words, kind.baseIsHole ? -1 : 0);
    tosnucPatternBasePoint(words);
    if (!omitOk || !layout(words, def, kind.location)) {
        tosnucPatternReset();
        return kEngFailed;
    }
    ModalState& m = ncModal();
    p.savedIncremental = m.incrementalMode;
    m.incrementalMode = 0;
    tosnucShowPatternText(words, address, def);
    p.state = 1;
    tosnucPatternCode() = kind.code;
    tosnucPatternCount() = static_cast<int32_t>(p.points.size());
    tosnucPatternIndex() = 0;
    tosnucPatternPending() = 1;
    return 0;
}

bool required(const BlockWords& words, wchar_t letter, double* value, const wchar_t* detail, long location)
{
    if (tosnucTakeWord(words, letter, value))
        return true;
    tosnucReportWord(detail, location);
    return false;
}

double optional(const BlockWords& words, wchar_t letter)
{
    double value = 0.0;
    tosnucTakeWord(words, letter, &value);
    return value;
}

double countOf(const BlockWords& words, wchar_t letter)
{
    double value = 0.0;
    takeCount(words, letter, &value);
    return value;
}

int priorityOrReport(const KeywordDefinition* def, long location)
{
    const int priority = tosnucPriorityOption(def);
    if (priority < 0)
        tosnucReportWord(L"(Priority Axis)", location);
    return priority;
}

bool tosnucZigzagPoints(const BlockWords& words, const KeywordDefinition* def, long location)
{
    const int priority = priorityOrReport(def, location);
    double i = 0.0, j = 0.0;
    if (priority < 0 || !required(words, L'I', &i, L"(I)", location) || !required(words, L'J', &j, L"(J)", location))
        return false;
    const double k = std::fabs(countOf(words, L'K')), pw = std::fabs(countOf(words, L'P'));
    const double q = optional(words, L'Q'), r = optional(words, L'R');
    if (priority == 1 ? k < 1.0 : pw < 1.0) {
        tosnucReportWord(priority == 1 ? L"(K)" : L"(P)", location, 2);
        return false;
    }
    const double n = 2.0 * (k + 1.0) * (pw + 1.0) - 1.0;
    if (priority == 0)
        layOutRuns({{k, i, 0}, {1, q, r}, {k, -i, 0}, {1, -q, j - r}}, n);
    else
        layOutRuns({{pw, 0, j}, {1, q, r}, {pw, 0, -j}, {1, i - q, -r}}, n);
    return true;
}

bool layOutLaa(const BlockWords& words, const KeywordDefinition*, long location)
{
    const double spacing = std::max(0.0, optional(words, L'I'));
    if (spacing <= kZeroTolerance) {
        tosnucReportWord(L"(I)", location);
        return false;
    }
    const double angle = degrees(optional(words, L'J')), k = countOf(words, L'K');
    if (k <= 0.0) {
        tosnucReportWord(L"(K)", location);
        return false;
    }
    layOutRuns({{k, spacing * std::cos(angle), spacing * std::sin(angle)}}, k);
    return true;
}

bool layOutLaa2(const BlockWords& words, const KeywordDefinition*, long location)
{
    const std::vector<double> spacings = takeWords(L'I', kMaxListWords, false);
    const std::vector<double> counts = takeWords(L'K', kMaxListWords, true);
    const double angle = degrees(optional(words, L'J'));
    if (spacings.size() != counts.size() || spacings.empty()) {
        tosnucReportWord(L"(IK)", location);
        return false;
    }
    std::vector<Run> runs;
    double total = 0.0;
    for (size_t r = 0; r < spacings.size(); ++r) {
        if (spacings[r] <= kZeroTolerance || counts[r] < 0.0) {
            tosnucReportWord(spacings[r] <= kZeroTolerance ? L"(I)" : L"(K)", location);
            return false;
        }
        runs.push_back({counts[r], spacings[r] * std::cos(angle), spacings[r] * std::sin(angle)});
        total += counts[r];
    }
    layOutRuns(runs, total);
    return true;
}

bool tosnucGridPoints(const BlockWords& words, const KeywordDefinition* def, long location)
{
    const int priority = priorityOrReport(def, location);
    double i = 0.0, j = 0.0;
    if (priority < 0 || !required(words, L'I', &i, L"(I)", location) || !required(words, L'J', &j, L"(J)", location))
        return false;
    const double pw = std::fabs(countOf(words, L'P')), k = std::fabs(countOf(words, L'K'));
    if (pw <= 0.0 || k <= 0.0) {
        tosnucReportWord(pw <= 0.0 ? L"(P)" : L"(K)", location);
        return false;
    }
    const TosnucPattern& p = pattern();
    if (ncModal().incrementalMode == 0) {
        i -= posAt(p.base, p.axes.a);
        j -= posAt(p.base, p.axes.b);
    }
    const double s1 = pw < 2.0 ? 0.0 : i / (pw - 1.0), s2 = k < 2.0 ? 0.0 : j / (k - 1.0);
    const double n = pw * k - 1.0;
    if (priority == 0)
        layOutRuns({{pw - 1.0, s1, 0}, {1, 0, s2}, {pw - 1.0, -s1, 0}, {1, 0, s2}}, n);
    else
        layOutRuns({{k - 1.0, 0, s2}, {1, s1, 0}, {k - 1.0, 0, -s2}, {1, s1, 0}}, n);
    return true;
}

bool radiusOf(const BlockWords& words, double* radius, long location)
{
    *radius = std::max(0.0, optional(words, L'I'));
    if (*radius > kZeroTolerance)
        return true;
    tosnucReportWord(L"(I)", location);
    return false;
}

bool layOutArc(const BlockWords& words, const KeywordDefinition*, long location)
{
    double radius = 0.0;
    if (!radiusOf(words, &radius, location))
        return false;
    const double start = optional(words, L'J'), step = optional(words, L'Q'), k = countOf(words, L'K');
    if (k <= 0.0) {
        tosnucReportWord(L"(K)", location);
        return false;
    }
    layOutArc(radius, start, {{step, k}});
    return true;
}

bool layOutArc2(const BlockWords& words, const KeywordDefinition*, long location)
{
    double radius = 0.0;
    if (!radiusOf(words, &radius, location))
        return false;
    const double start = optional(words, L'J');
    const std::vector<double> steps = takeWords(L'Q', kMaxListWords, false);
    const std::vector<double> counts = takeWords(L'K', kMaxListWords, true);
    if (steps.size() != counts.size() || steps.empty()) {
        tosnucReportWord(L"(QK)", location);
        return false;
    }
    // the first point stands at the start angle; the first row makes the rest of its count
    std::vector<std::pair<double, double>> rows = {{0.0, 1.0}};
    for (size_t r = 0; r < steps.size(); ++r) {
        if (counts[r] < 0.0) {
            tosnucReportWord(L"(K)", location);
            return false;
        }
        rows.emplace_back(steps[r], r == 0 ? counts[r] - 1.0 : counts[r]);
    }
    layOutArc(radius, start, rows);
    return true;
}

bool layOutBhc(const BlockWords& words, const KeywordDefinition*, long location)
{
    double radius = 0.0;
    if (!radiusOf(words, &radius, location))
        return false;
    const double start = optional(words, L'J'), k = countOf(words, L'K');
    if (std::fabs(k) < 1.0) {
        tosnucReportWord(L"(K)", location);
        return false;
    }
    layOutArc(radius, start, {{360.0 / k, std::fabs(k)}});
    return true;
}

bool tosnucSquarePoints(const BlockWords& words, const KeywordDefinition* def, long location)
{
    const int priority = priorityOrReport(def, location);
    double i = 0.0, j = 0.0;
    if (priority < 0 || !required(words, L'I', &i, L"(I)", location) || !required(words, L'J', &j, L"(J)", location))
        return false;
    const double k = std::fabs(countOf(words, L'K')), pw = std::fabs(countOf(words, L'P'));
    if (k < 1.0 || pw <= 0.0) {
        tosnucReportWord(k < 1.0 ? L"(K)" : L"(P)", location);
        return false;
    }
    const double n = 2.0 * (k + pw) - 1.0;
    if (priority == 0)
        layOutRuns({{k, i, 0}, {pw, 0, j}, {k, -i, 0}, {pw, 0, -j}}, n);
    else
        layOutRuns({{pw, 0, j}, {k, i, 0}, {pw, 0, -j}, {k, -i, 0}}, n);
    return true;
}

} // namespace

namespace {

struct TosnucPatternVars {
    int32_t code = 0;
    int32_t count = -1;
    int32_t index = -1;
    int16_t noReturn = 0;
    int16_t pending = 0;
};

TosnucPatternVars& patternVars()
{
    static TosnucPatternVars vars;
    return vars;
}

} // namespace

int32_t& tosnucPatternCode() { return patternVars().code; }
int32_t& tosnucPatternCount() { return patternVars().count; }
int32_t& tosnucPatternIndex() { return patternVars().index; }
int16_t& tosnucNoReturn() { return patternVars().noReturn; }
int16_t& tosnucPatternPending() { return patternVars().pending; }

void tosnucPatternReset()
{
    pattern() = TosnucPattern{};
    tosnucPatternCode() = 0;
    tosnucPatternCount() = tosnucPatternIndex() = -1;
}

bool tosnucPatternReturnsToStart()
{
    const TosnucPattern& p = pattern();
    return p.state != 0 && !p.baseGiven && tosnucNoReturn() == 0;
}

void tosnucReportWord(const wchar_t* detail, long location, long site)
{
    if (!cycReportsInThisRun())
        return;
    ncSetErrorBlockText(detail);
    msgReport(kMsgCycleWordRefused, 0, msgLocation(location, site), 0);
}

int tosnucPriorityOption(const KeywordDefinition* def)
{
    if (cycHasOption(def, L"1"))
        return 0;
    return cycHasOption(def, L"2") ? 1 : -1;
}

bool tosnucTakeWord(const BlockWords& words, wchar_t letter, double* value)
{
    if (!words.present(letter))
        return false;
    *value = cycWordValue(words, letter);
    ncSpendWord(letter);
    pattern().taken.push_back(letter);
    return true;
}

void tosnucShowPatternText(const BlockWords&, const AddressDefinition* address, const KeywordDefinition* def)
{
    cycSetCycleText(static_cast<int>(ncDefCodeValue(def, 0.0)), address, def);
    statTouchItem(kStatMoveMode);
}

long tosnucPatternPoints(int mode)
{
    TosnucPattern& p = pattern();
    if (tosnucPatternCode() == 0) {
        tosnucPatternReset();
        return 0;
    }
    if (p.state == 3) {
        tosnucPatternFinish();
        return 1;
    }
    if (p.state == 0)
        return 0;
    p.state = 2;
    long result = 0;
    if (p.baseGiven && p.baseIsHole && !p.baseDone) {
        p.baseDone = true;
        const long hole = tosnucPatternBaseHole();
        if (hole < 0)
            return abandonPattern(hole);
        if (hole > 0) {
            result |= kPatternHoleMade;
            if (mode == 1)
                return result;
        }
    }
    while (p.next < p.points.size()) {
        const PatternPoint point = p.points[p.next++];
        tosnucPatternIndex() = static_cast<int32_t>(p.next);
        const bool hole = !isOmitted(static_cast<int32_t>(p.next));
        if (hole) {
            if (const long made = putHoleAt(point.a, point.b); made < 0)
                return abandonPattern(made);
            result |= kPatternHoleMade;
        }
        if (p.next == p.points.size()) {
            result |= kPatternLastPassed;
            break;
        }
        if (point.runEnds)
            result |= kPatternRunEnded;
        if (mode == 1 && hole)
            return result;
    }
    p.state = 3;
    if (mode == 0)
        tosnucPatternFinish();
    return result;
}

long kwTosnucPatternZigzag(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return tosnucPatternBegin(words, address, def, {5590, 399, true, true}, tosnucZigzagPoints);
}
long kwTosnucPatternLaa(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return tosnucPatternBegin(words, address, def, {5591, 400, true, true}, layOutLaa);
}
long kwTosnucPatternLaa2(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return tosnucPatternBegin(words, address, def, {5592, 401, true, false}, layOutLaa2);
}
long kwTosnucPatternGrid(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return tosnucPatternBegin(words, address, def, {5593, 402, true, true}, tosnucGridPoints);
}
long kwTosnucPatternArc(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return tosnucPatternBegin(words, address, def, {5594, 403, false, true}, layOutArc);
}
long kwTosnucPatternArc2(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return tosnucPatternBegin(words, address, def, {5595, 404, false, false}, layOutArc2);
}
long kwTosnucPatternBhc(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return tosnucPatternBegin(words, address, def, {5596, 405, false, true}, layOutBhc);
}
long kwTosnucPatternSquare(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return tosnucPatternBegin(words, address, def, {5597, 406, true, true}, tosnucSquarePoints);
}

long kwTosnucPatternRetstart(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    tosnucNoReturn() = 0;
    return 0;
}

long kwTosnucPatternNoreturn(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    tosnucNoReturn() = 1;
    return 0;
}
