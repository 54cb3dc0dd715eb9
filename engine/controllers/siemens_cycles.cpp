// CYCLE and HOLES calls of the SIEMENS dialect: the call text is split into its arguments,
// which the cycle's layout puts into a typed parameter record; the drilling cycles run
// through the shared conversational hole cycle at the end of the block, at each point of a
// hole pattern, or after each move while an MCALL holds them.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "controllers/conv_patterns.h"
#include "controllers/conversational_holes.h"
#include "controllers/heid_state.h"
#include "controllers/siemens_hook.h"
#include "controllers/siemens_state.h"
#include "core/modal_state.h"
#include "cycles/hole_cycles.h"
#include "core/run_state.h"
#include "handlers/handler_support.h"
#include "macro/calculator.h"
#include "mchdef/mch_definition.h"
#include "ncdata/block_words.h"
#include "core/engine_status.h"
#include "ncdata/word_spending.h"

namespace {

constexpr int32_t kSiteCycle = 1;
constexpr int32_t kSiteHoles = 2;
constexpr double kZero = 1e-10;

// Slot codes of a layout: 0-25 the doubles, 100-109 the integers, 200-202 the texts.
constexpr int D(int k) { return k; }
constexpr int I(int k) { return 100 + k; }
constexpr int S(int k) { return 200 + k; }

struct Layout {
    int32_t number;
    std::vector<int> slots;
};

const std::vector<Layout>& cycleLayouts()
{
    static const std::vector<Layout> layouts = {
        {81, {D(0), D(1), D(2), D(3), D(4), D(5), I(0), I(1), I(2)}},
        {82, {D(0), D(1), D(2), D(3), D(4), D(5), I(0), I(1), I(2)}},
        {83, {D(0), D(1), D(2), D(3), D(4), D(6), D(7), D(8), D(5), D(9), D(10), I(3), I(4), D(11), D(12), D(13),
              D(14), I(0), I(1), I(2)}},
        {84, {D(0), D(1), D(2), D(3), D(4), D(5), I(5), D(15), D(16), D(25), D(17), D(18), I(4), I(6), I(7), I(3),
              D(8), D(12), S(0), S(1), S(2), I(0), I(1), I(2)}},
        {85, {D(0), D(1), D(2), D(3), D(4), D(5), D(19), D(20), I(0), I(1), I(2)}},
        {86, {D(0), D(1), D(2), D(3), D(4), D(5), D(21), D(22), D(23), D(24), D(25), I(0), I(1), I(2)}},
        {840, {D(0), D(1), D(2), D(3), D(4), D(5), I(8), I(5), I(9), D(15), D(16), I(4), I(6), I(7), S(0), S(1), S(2),
               I(0), I(1), I(2)}},
    };
    return layouts;
}

const std::vector<Layout>& patternLayouts()
{
    static const std::vector<Layout> layouts = {
        {801, {D(0), D(1), D(5), D(6), D(7), I(5), I(6), I(1), I(2), D(8), D(9), S(0), I(3), I(4)}},
        {10001, {D(0), D(1), D(2), D(3), D(4), I(0), I(1), I(2), S(0), I(3), I(4)}},
        {10002, {D(10), D(11), D(12), D(2), D(13), I(0), I(1), I(2), S(0), I(3), I(4)}},
    };
    return layouts;
}

const Layout* layoutOf(const std::vector<Layout>& layouts, int32_t number)
{
    for (const Layout& l : layouts)
        if (l.number == number)
            return &l;
    return nullptr;
}

int digit(int32_t value, int position)
{
    for (int k = 0; k < position; ++k)
        value /= 10;
    return std::abs(value) % 10;
}

template <size_t ND, size_t NI>
void fill(const Layout& layout, const std::vector<std::wstring>& args, std::array<double, ND>& d,
          std::array<int32_t, NI>& i, std::wstring* texts, size_t textCount)
{
    for (size_t k = 0; k < args.size() && k < layout.slots.size(); ++k) {
        const int slot = layout.slots[k];
        if (slot < 100 && static_cast<size_t>(slot) < ND)
            d[static_cast<size_t>(slot)] = siemensArgumentValue(args[k]);
        else if (slot < 200 && static_cast<size_t>(slot - 100) < NI)
            i[static_cast<size_t>(slot - 100)] = calcToInt32(siemensArgumentValue(args[k]));
        else if (slot >= 200 && static_cast<size_t>(slot - 200) < textCount)
            texts[slot - 200] = siemensArgumentText(args[k]).substr(0, kSiemensArgumentChars);
    }
}


int32_t planeOfDigit(int d) { return d == 1 ? 1100 : d == 2 ? 1101 : d == 3 ? 1102 : 0; }

bool ignored(int32_t number)
{
    const auto& list = mchDef().macro.ignoredSCycles;
    return std::find(list.begin(), list.end(), number) != list.end();
}

double dwellOf(double dwell, int mode)
{
    const double s = ncModal().spindleSpeedModal;
    if (std::fabs(dwell) <= kZero)
        return 0.0;
    if (mode == 1)
        return dwell;
    if (mode == 2)
        return s > kZero ? std::fabs(dwell) / s : 0.0;
    return dwell < 0.0 ? (s > kZero ? -dwell / s : 0.0) : dwell;
}

// The widest stroke of the machine's axes; 0 when the definition gives none.
double widestStroke()
{
    double widest = 0.0;
    for (const AxisRecord& a : mchDef().axes.axisRecords)
        if (a.limitSet)
            widest = std::max(widest, a.limitMax - a.limitMin);
    return widest;
}

// A pattern with more points than the point list holds, or wider than the widest stroke,
// cannot be machined: it is refused whole, before its first point, with one message
// (running the points that fit of a huge count took minutes, each hole failing).
bool patternFits(double points, double extent)
{
    constexpr long kPatternFunction = 33;
    const double stroke = widestStroke();
    if (points <= kPatternPointLimit && (stroke <= 0.0 || extent <= stroke + kZero))
        return true;
    ncReportBlockMessage(kMsgPatternValues, kPatternFunction, kSiteHoles);
    return false;
}

void siemensPatternPoints()
{
    SiemensPatternParams& p = siemensState().pattern;
    patternStartPoints();
    if (p.code == 10002) {
        CirclePatternRequest r;
        r.cx = p.d[10];
        r.cy = p.d[11];
        r.r = p.d[12];
        r.start = p.d[2];
        r.n = p.i[0];
        r.step = p.d[13];
        const int thousands = digit(p.i[1], 3);
        if ((thousands == 1 || (thousands == 0 && std::fabs(p.d[13]) < kZero)) && p.i[0] > 0)
            r.step = (p.d[2] < 0.0 ? -360.0 : 360.0) / p.i[0];
        r.planeCode = planeOfDigit(digit(p.i[4], 0));
        if (patternFits(r.n, 2.0 * std::fabs(r.r)))
            patternCirclePoints(r);
        return;
    }
    GridPatternRequest r;
    r.x0 = p.d[0];
    r.y0 = p.d[1];
    if (p.code == 801) {
        r.nx = p.i[5];
        r.ny = p.i[6];
        r.rotation = p.d[5];
        r.px = p.d[6];
        r.py = p.d[7];
        r.frame = digit(p.i[1], 0) == 1 ? 1 : 0;
    } else {
        r.nx = p.i[0];
        r.ny = 1;
        r.rotation = p.d[2];
        r.ox = p.d[3];
        r.px = p.d[4];
    }
    r.planeCode = planeOfDigit(digit(p.i[4], 0));
    const double nx = std::max(r.nx, 1), ny = std::max(r.ny, 1);
    if (patternFits(nx * ny, std::hypot((nx - 1) * r.px, (ny - 1) * r.py)))
        patternGridPoints(r);
}

void siemensPatternParams(int32_t code, const std::vector<std::wstring>& args)
{
    SiemensPatternParams& p = siemensState().pattern;
    p = SiemensPatternParams{};
    fill(*layoutOf(patternLayouts(), code), args, p.d, p.i, &p.s0, 1);
    p.code = code;
}

wchar_t planeAxis(int index)
{
    wchar_t axes[3];
    siemensPlaneAxes(axes);
    return axes[index];
}

// The held cycle text of an MCALL, parsed again and run at the current position: the move
// has been made, so the block's in-plane words (incremental ones above all) must not place
// the hole again.
void runModalCycle(const BlockWords& words)
{
    SiemensState& s = siemensState();
    if (s.modalKind != kModalCycle)
        return;
    ncSpendWord(planeAxis(0));
    ncSpendWord(planeAxis(1));
    siemensCycleCall(s.modalText);
    if (s.cycle.cycle != 0)
        siemensDrillCycle(words);
}

} // namespace

double siemensArgumentValue(const std::wstring& text)
{
    if (text.empty())
        return 0.0;
    const tagCalcValue v = calcEvaluate(text.c_str());
    return v.type == kCalcNumber ? v.value : 0.0;
}

std::wstring siemensArgumentText(const std::wstring& text)
{
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"')
        return text.substr(1, text.size() - 2);
    return text;
}

void siemensReportUndefined(int32_t site, const std::wstring& call)
{
    if (engRunState().runKind == kRunPreScan)
        return;
    // The block shows the call itself; a modal call made by a later block is named after it.
    const bool inBlock = ncCurrentBlockText().find(call) != std::wstring::npos;
    siemensReport(kMsgBadWordValue, kSiemensCycleFunction, site, inBlock ? L"" : L":" + call);
}

int siemensParseCall(const std::wstring& call, std::vector<std::wstring>* arguments)
{
    arguments->clear();
    if (call.size() < 5)
        return 0;
    size_t p = 5;
    int32_t number = 0;
    while (p < call.size() && std::iswdigit(call[p]) && number < 100000)
        number = number * 10 + (call[p++] - L'0');
    while (p < call.size() && call[p] == L' ')
        ++p;
    if (p >= call.size() || call[p] != L'(')
        return number;
    std::wstring argument;
    bool quoted = false;
    int depth = 0;
    for (++p; p < call.size(); ++p) {
        const wchar_t c = call[p];
        if (c == L'"')
            quoted = !quoted;
        if (!quoted && (c == L'(' || c == L'['))
            ++depth;
        if (!quoted && (c == L']' || (c == L')' && depth > 0))) {
            --depth;
        } else if (!quoted && c == L')') {
            arguments->push_back(argument);
            return std::all_of(arguments->begin(), arguments->end(),
                               [](const std::wstring& a) { return a.size() <= kSiemensArgumentChars; })
                       ? number
                       : -1;
        }
        if (!quoted && c == L',' && depth == 0) {
            arguments->push_back(argument);
            argument.clear();
        } else if (quoted || (c != L' ' && c != L'\t')) {
            argument.push_back(c);
        }
    }
    return kEngFailed; // an unclosed quote or bracket
}

void siemensCycleCall(const std::wstring& call)
{
    SiemensState& s = siemensState();
    std::vector<std::wstring> args;
    const int number = siemensParseCall(call, &args);
    if (number < 0) {
        siemensReportTooLong();
        return;
    }
    if (number == 0 || ignored(number))
        return;
    if (number == 800) {
        siemensSwivelCall(args);
        return;
    }
    if (number == 801) {
        siemensPatternParams(801, args);
        siemensPatternPoints();
        return;
    }
    if (const Layout* layout = layoutOf(cycleLayouts(), number)) {
        s.cycle = SiemensCycleParams{};
        fill(*layout, args, s.cycle.d, s.cycle.i, s.cycle.s.data(), s.cycle.s.size());
        s.cycle.cycle = number;
        return;
    }
    siemensReportUndefined(kSiteCycle, call);
}

void siemensHolesCall(const std::wstring& call)
{
    std::vector<std::wstring> args;
    const int number = siemensParseCall(call, &args);
    if (number < 0) {
        siemensReportTooLong();
        return;
    }
    if (number == 1 || number == 2) {
        siemensPatternParams(10000 + number, args);
        siemensPatternPoints();
    } else {
        siemensReportUndefined(kSiteHoles, call);
    }
}

void siemensDrillCycle(const BlockWords& words)
{
    SiemensCycleParams& c = siemensState().cycle;
    if (c.cycle == 0)
        return;
    const auto& d = c.d;
    const auto& i = c.i;
    HoleRequest r;
    r.cycle = c.cycle;
    r.retractType = 5;
    r.surface = d[1];
    r.clearance = d[2];
    const int depthMode = digit(i[2], 0);
    r.depth = depthMode == 1 ? -d[4] : depthMode == 2 ? d[3] - d[1] : std::fabs(d[4]) > kZero ? -d[4] : d[3] - d[1];
    r.dwellSeconds = dwellOf(d[5], digit(i[2], 1));
    r.planeCode = planeOfDigit(digit(i[1], 0));
    // the hole ends at the retract plane d0, whatever return mode the program chose
    HoleCycleState& state = ncHoleCycleState();
    const uint16_t keptMode = state.cycReturnMode;
    const double keptLevel = state.cycReturnHeight, keptRate = state.cycRetractFeed;
    WordOverlay fed = ncOverlayOf(words);
    const BlockWords holeWords(words.table(), &fed);
    if (c.cycle == 85) { // bored in at d19, drawn back at d20; an empty feed keeps the modal one
        if (d[19] > kZero) {
            heidLayWord(fed, words, L'F', d[19]);
            cycApplyFeedWord(holeWords);
        }
        state.cycRetractFeed = d[20];
    }
    state.cycReturnMode = kReturnToSecondLevel;
    state.cycReturnHeight = d[0];
    cycRunHoleCycle(r, holeWords);
    state.cycReturnMode = keptMode;
    state.cycReturnHeight = keptLevel;
    state.cycRetractFeed = keptRate;
    if (c.cycle == 83) {
        const int firstMode = digit(i[2], 4);
        const double first = firstMode == 1 ? d[7] : firstMode == 2 ? d[1] - d[6] : std::fabs(d[7]) > kZero ? d[7] : d[1] - d[6];
        const int degressionMode = digit(i[2], 5);
        const bool noDegression = degressionMode == 2 || (degressionMode != 1 && !(d[8] > kZero));
        r.firstInfeed = std::fabs(first);
        r.minimumInfeed = std::fabs(d[11]);
        r.infeedDecrement = noDegression ? 0.0 : std::fabs(d[8]);
        r.topDwellSeconds = dwellOf(d[9], digit(i[2], 2));
        r.chipBreaking = digit(i[3], 0) == 1 ? 1 : 0;
        r.retractDistance = r.chipBreaking ? d[14] : (std::fabs(d[12]) > kZero ? d[12] : 1.0);
        cycAccountPecks(r);
    }
    c.cycle = 0;
}

namespace {

// The pattern's plane, when it has one, for as long as the object lives.
class PatternPlane {
public:
    PatternPlane() : kept_(ncModal().planeCode)
    {
        const int32_t plane = patternPlaneCode();
        if (plane != 0)
            ncModal().planeCode = plane == 1101 ? kPlaneZX : plane == 1102 ? kPlaneYZ : kPlaneXY;
    }
    ~PatternPlane() { ncModal().planeCode = kept_; }
    PatternPlane(const PatternPlane&) = delete;
    PatternPlane& operator=(const PatternPlane&) = delete;

private:
    int32_t kept_;
};

// A rapid move to a point of the pattern: the two in-plane axis words become the point, the
// third is dropped.
void rapidToPatternPoint(int32_t k)
{
    const PatternPoint p = patternPointAt(k);
    const BlockWords& words = ncCurrentBlockWords();
    WordOverlay point = ncOverlayOf(words);
    heidLayWord(point, words, planeAxis(0), p.x);
    heidLayWord(point, words, planeAxis(1), p.y);
    ncSpendWord(planeAxis(2));
    heidCallKeywordWith(BlockWords(words.table(), &point), L"RAPID_MOVE", L'G', 0);
}

} // namespace

// A program held by MCALL runs at each point in turn: the call goes to the next point when
// the program returns, at the end of its returning block.
bool siemensPatternCallNext()
{
    SiemensState& s = siemensState();
    if (s.patternNext < 0 || s.patternNext >= patternPointCount() || s.modalKind != kModalProgram) {
        s.patternNext = -1;
        return false;
    }
    {
        const PatternPlane plane;
        rapidToPatternPoint(s.patternNext++);
    }
    const int32_t depth = ncCallDepth() + 1;
    if (siemensCallByName(s.modalText, 1) == 0)
        s.modalProgramDepth = depth;
    else
        s.patternNext = -1;
    return true;
}

void siemensRunPattern(const BlockWords& words)
{
    SiemensState& s = siemensState();
    s.pattern.code = 0;
    if (s.modalKind == kModalProgram) {
        s.patternNext = 0;
        siemensPatternCallNext();
        return;
    }
    const PatternPlane plane;
    for (int32_t k = 0; k < patternPointCount(); ++k) {
        rapidToPatternPoint(k);
        runModalCycle(words);
    }
}

void siemensModalAfterMove(const BlockWords& words)
{
    SiemensState& s = siemensState();
    if (s.modalKind == kModalCycle) {
        runModalCycle(words);
    } else if (s.modalKind == kModalProgram && s.modalProgramDepth < 0) {
        const int32_t depth = ncCallDepth() + 1;
        if (siemensCallByName(s.modalText, 1) == 0)
            s.modalProgramDepth = depth;
    }
    ncBlockState().ncBlockStatus |= kBlockFlagHandlerRan;
}

// A block that moved along an axis while an MCALL holds a cycle drills there, or calls
// the MCALL's program.
bool siemensBlockMoved()
{
    const BlockWordTable& read = ncBlockWordsAsRead();
    for (wchar_t c : {L'X', L'Y', L'Z'})
        if (read.words[c - 32].present)
            return true;
    return false;
}

